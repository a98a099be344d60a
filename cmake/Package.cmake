# `cmake --build build/windows --target package`: Dozwell-VERSION-win32.zip
# with Dozwell.exe and the read-me for Windows users; its SHA-256 is printed.

install(TARGETS Dozwell RUNTIME DESTINATION .)
# The read-me names the page that releases come from; the release workflow
# gives its repository's, a build of one's own the placeholder.
set(DOZWELL_RELEASE_ADDRESS https://github.com/OWNER/REPO CACHE STRING
    "The repository's page, https://HOST/OWNER/REPO, that the read-me names as where Dozwell comes from")
if(NOT DOZWELL_RELEASE_ADDRESS MATCHES "^https://([A-Za-z0-9.-]+)/([A-Za-z0-9_.-]+/[A-Za-z0-9_.-]+)$")
    message(FATAL_ERROR "DOZWELL_RELEASE_ADDRESS '${DOZWELL_RELEASE_ADDRESS}' is not a repository's page, https://HOST/OWNER/REPO")
endif()
set(DOZWELL_RELEASE_REPOSITORY ${CMAKE_MATCH_2})
set(DOZWELL_RELEASE_HOSTNAME "")
if(NOT CMAKE_MATCH_1 STREQUAL "github.com")
    set(DOZWELL_RELEASE_HOSTNAME " --hostname ${CMAKE_MATCH_1}")
endif()
# Notepad of older Windows shows a file without CRs as one long line.
configure_file(${CMAKE_SOURCE_DIR}/packaging/ReadMe.txt ${CMAKE_BINARY_DIR}/ReadMe.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/ReadMe.txt DESTINATION .)

# Signing, when a certificate is given (cmake/PackageSign.cmake).
set(DOZWELL_SIGN_PKCS12 "" CACHE FILEPATH
    "PKCS#12 file whose certificate signs Dozwell.exe in the package, its password in the environment variable DOZWELL_SIGN_PASSWORD (empty: unsigned)")
set(DOZWELL_SIGN_CA "" CACHE FILEPATH
    "CA certificates (PEM) the signature is verified against (empty: osslsigncode's default, the system's)")
set(DOZWELL_SIGN_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 time-stamp server for the signature; it needs the network (empty: none)")
set(DOZWELL_SIGN_TIMESTAMP_CA "" CACHE FILEPATH
    "CA certificates (PEM) the time stamp is verified against (empty: osslsigncode's default, the system's)")
set(CPACK_DOZWELL_SIGN_PKCS12 "${DOZWELL_SIGN_PKCS12}")
set(CPACK_DOZWELL_SIGN_CA "${DOZWELL_SIGN_CA}")
set(CPACK_DOZWELL_SIGN_TIMESTAMP_URL "${DOZWELL_SIGN_TIMESTAMP_URL}")
set(CPACK_DOZWELL_SIGN_TIMESTAMP_CA "${DOZWELL_SIGN_TIMESTAMP_CA}")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Dozwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(DOZWELL_PACKAGE_NAME Dozwell-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_FILE_NAME ${DOZWELL_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageTime.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageSign.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageHash.cmake)
set(CPACK_DOZWELL_SOURCE_DIR ${CMAKE_SOURCE_DIR})
include(${CMAKE_SOURCE_DIR}/cmake/CheckPackage.cmake)
include(CPack)
