# Builds Dozwell.exe again from a fresh copy of the sources at another path
# and compares it with the exe of the build tree, byte for byte.
#   cmake -DSOURCE=DIR -DEXE=Dozwell.exe -DWORK=DIR -DGENERATOR=NAME -DBUILD_TYPE=Release
#         -DSHRINK_HEADERS=ON|OFF -P Reproducible.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
# What the Windows build reads; a new top-level folder it needs belongs here.
file(COPY ${SOURCE}/CMakeLists.txt ${SOURCE}/cmake ${SOURCE}/src ${SOURCE}/res ${SOURCE}/tests ${SOURCE}/tools ${SOURCE}/packaging
     DESTINATION ${WORK}/source)

execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${WORK}/source/cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
            -DDOZWELL_SHRINK_HEADERS=${SHRINK_HEADERS}
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring the copy in ${WORK} failed")
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target Dozwell -j ${cores}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the copy in ${WORK} failed")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXE} ${WORK}/build/Dozwell.exe RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${EXE} and ${WORK}/build/Dozwell.exe differ: the build depends on where or when it runs")
endif()
file(SHA256 ${EXE} hash)
message(STATUS "the same file from ${WORK}/source: SHA-256 ${hash}")
file(REMOVE_RECURSE ${WORK})
