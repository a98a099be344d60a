# Run by CPack after its own package: Dozwell-VERSION-check.zip beside it,
# with dozwell-check.exe (signed, when the package is: PackageSign.cmake) and
# its read-me, dozwell-check-ReadMe.txt; its size and SHA-256 are printed. Its
# files carry the commit's time, as in the other ZIP: the SOURCE_DATE_EPOCH
# that PackageTime.cmake sets reaches `cmake -E tar`, which then writes every
# time of an entry from it (its --mtime would set only one).
cmake_minimum_required(VERSION 3.25)
list(GET CPACK_DOZWELL_CHECK_FILES 0 exe)
list(GET CPACK_DOZWELL_CHECK_FILES 1 readme)
if(CPACK_DOZWELL_SIGN_PKCS12)
    set(exe ${CPACK_PACKAGE_DIRECTORY}/signed/dozwell-check.exe)
    if(NOT EXISTS ${exe})
        message(FATAL_ERROR "the signing step left no ${exe}")
    endif()
endif()
set(zip ${CPACK_PACKAGE_DIRECTORY}/${CPACK_DOZWELL_CHECK_ZIP_NAME})
set(stage ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/check)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY_FILE ${exe} ${stage}/dozwell-check.exe)
file(COPY_FILE ${readme} ${stage}/dozwell-check-ReadMe.txt)
file(REMOVE ${zip})
execute_process(COMMAND ${CPACK_DOZWELL_CMAKE} -E tar cf ${zip} --format=zip
                        dozwell-check.exe dozwell-check-ReadMe.txt
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not write ${zip}")
endif()
file(SIZE ${zip} size)
file(SHA256 ${zip} hash)
message(STATUS "${CPACK_DOZWELL_CHECK_ZIP_NAME}: ${size} bytes")
message(STATUS "SHA-256 ${hash}  ${CPACK_DOZWELL_CHECK_ZIP_NAME}")
