# The package target's second ZIP, Dozwell-VERSION-check.zip: dozwell-check.exe
# and its read-me, made by cmake/PackageCheckZip.cmake after CPack's own. Its
# names are not the other ZIP's, so that both unpack into one folder.
# Included by Package.cmake before CPack.
configure_file(${CMAKE_SOURCE_DIR}/packaging/dozwell-check-ReadMe.txt ${CMAKE_BINARY_DIR}/dozwell-check-ReadMe.txt
               @ONLY NEWLINE_STYLE CRLF)
set(CPACK_DOZWELL_CHECK_ZIP_NAME Dozwell-${PROJECT_VERSION}-check.zip)
set(CPACK_DOZWELL_CHECK_FILES ${CMAKE_BINARY_DIR}/dozwell-check${CMAKE_EXECUTABLE_SUFFIX} ${CMAKE_BINARY_DIR}/dozwell-check-ReadMe.txt)
set(CPACK_DOZWELL_CMAKE ${CMAKE_COMMAND})
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageCheckZip.cmake)
