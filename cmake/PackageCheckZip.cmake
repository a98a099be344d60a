# Run by CPack after its own package: Dozwell-VERSION-check.zip with
# dozwell-check.exe and its read-me, dozwell-check-ReadMe.txt; its size and
# SHA-256 are printed. Its files carry the commit's time, as in the other ZIP: the
# SOURCE_DATE_EPOCH that PackageTime.cmake sets reaches `cmake -E tar`, which
# then writes every time of an entry from it (its --mtime would set only one).
cmake_minimum_required(VERSION 3.25)
list(GET CPACK_DOZWELL_CHECK_FILES 0 exe)
list(GET CPACK_DOZWELL_CHECK_FILES 1 readme)
cmake_path(GET CPACK_DOZWELL_CHECK_ZIP PARENT_PATH folder)
set(stage ${folder}/_CPack_Packages/check)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY_FILE ${exe} ${stage}/dozwell-check.exe)
file(COPY_FILE ${readme} ${stage}/dozwell-check-ReadMe.txt)
file(REMOVE ${CPACK_DOZWELL_CHECK_ZIP})
execute_process(COMMAND ${CPACK_DOZWELL_CMAKE} -E tar cf ${CPACK_DOZWELL_CHECK_ZIP} --format=zip
                        dozwell-check.exe dozwell-check-ReadMe.txt
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not write ${CPACK_DOZWELL_CHECK_ZIP}")
endif()
file(SIZE ${CPACK_DOZWELL_CHECK_ZIP} size)
file(SHA256 ${CPACK_DOZWELL_CHECK_ZIP} hash)
cmake_path(GET CPACK_DOZWELL_CHECK_ZIP FILENAME name)
message(STATUS "${name}: ${size} bytes")
message(STATUS "SHA-256 ${hash}  ${name}")
