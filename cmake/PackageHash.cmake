# Run by CPack after it has written the package: its size and SHA-256.
cmake_minimum_required(VERSION 3.25)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE ${package} size)
    file(SHA256 ${package} hash)
    cmake_path(GET package FILENAME name)
    message(STATUS "${name}: ${size} bytes")
    message(STATUS "SHA-256 ${hash}  ${name}")
endforeach()
