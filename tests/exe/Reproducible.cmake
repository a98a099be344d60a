# Builds Dozwell.exe again from a fresh copy of the sources at another path,
# and by the route for Windows: no toolchain file, and the toolchain under
# the plain names a MinGW-w64 on Windows gives it (g++, windres, ar, ...),
# with nothing on PATH by its cross name. The exe must be the one
# of the build tree, byte for byte.
#   cmake -DSOURCE=DIR -DEXE=Dozwell.exe -DWORK=DIR -DGENERATOR=NAME -DMAKE=PROGRAM -DBUILD_TYPE=Release
#         -DSHRINK_HEADERS=ON|OFF -DCXX=/usr/bin/i686-w64-mingw32-g++ -DHOST_CXX=c++ -P Reproducible.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
# What the Windows build reads; a new top-level folder it needs belongs here.
file(COPY ${SOURCE}/CMakeLists.txt ${SOURCE}/cmake ${SOURCE}/src ${SOURCE}/res ${SOURCE}/tests ${SOURCE}/tools ${SOURCE}/packaging
     DESTINATION ${WORK}/source)

# The cross toolchain's programs under their plain names, and PATH just
# them; CXX names the toolchain (its programs share the compiler's prefix).
string(REGEX REPLACE "g\\+\\+$" "" prefix ${CXX})
set(tools ${WORK}/tools)
file(MAKE_DIRECTORY ${tools})
foreach(name g++ gcc ar ranlib nm objcopy objdump strip dlltool ld windres)
    if(EXISTS ${prefix}${name})
        file(CREATE_LINK ${prefix}${name} ${tools}/${name} SYMBOLIC)
    endif()
endforeach()

# The host's compiler, which builds the header step's tool, keeps the host's
# PATH for its own assembler and linker (on Windows it is the same g++).
set(host_cxx ${WORK}/host/c++)
file(WRITE ${host_cxx} "#!/bin/sh\nPATH='$ENV{PATH}' exec '${HOST_CXX}' \"$@\"\n")
file(CHMOD ${host_cxx} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# The host is Linux here, so the target system is named; on Windows it is the host.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PATH=${tools}
            ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE}
            -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER=g++ -DDOZWELL_HOST_CXX=${host_cxx}
            -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DDOZWELL_SHRINK_HEADERS=${SHRINK_HEADERS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring the copy in ${WORK} with the plain-named tools failed:\n${out}")
endif()
file(STRINGS ${WORK}/build/CMakeCache.txt chosen REGEX "^(CMAKE_CXX_COMPILER|DOZWELL_WINDRES|CMAKE_OBJDUMP):")
foreach(line IN LISTS chosen)
    if(NOT line MATCHES ":[A-Z]+=${tools}/")
        message(FATAL_ERROR "the copy's configuration took a tool from elsewhere than ${tools}: ${line}")
    endif()
endforeach()
list(JOIN chosen ", " chosen)
message(STATUS "plain-named tools taken: ${chosen}")

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${tools} ${CMAKE_COMMAND} --build ${WORK}/build --target Dozwell -j ${cores}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the copy in ${WORK} with the plain-named tools failed:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXE} ${WORK}/build/Dozwell.exe RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${EXE} and ${WORK}/build/Dozwell.exe differ: the build depends on where or when it "
                        "runs, or on the route (toolchain file or plain-named tools)")
endif()
file(SHA256 ${EXE} hash)
message(STATUS "the same file from ${WORK}/source: SHA-256 ${hash}")
file(REMOVE_RECURSE ${WORK})
