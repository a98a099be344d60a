# Run by CPack once it has put the package's files together, before it packs
# them. Given a certificate (DOZWELL_SIGN_PKCS12), it signs the staged
# Dozwell.exe with osslsigncode, verifies the signature and keeps a copy of
# the signed exe beside the package, as signed/Dozwell.exe. The build's own
# exe stays unsigned: the header step, which refuses a signed file, has run.
cmake_minimum_required(VERSION 3.25)

set(copy ${CPACK_PACKAGE_DIRECTORY}/signed/Dozwell.exe)
# A signed exe left from an earlier run must not pass for this package's.
file(REMOVE ${copy})
if(NOT CPACK_DOZWELL_SIGN_PKCS12)
    return()
endif()

find_program(osslsigncode osslsigncode)
if(NOT osslsigncode)
    message(FATAL_ERROR "osslsigncode not found (Debian: osslsigncode): cannot sign Dozwell.exe")
endif()
if(NOT DEFINED ENV{DOZWELL_SIGN_PASSWORD})
    message(FATAL_ERROR "DOZWELL_SIGN_PASSWORD is not set: it holds the password of ${CPACK_DOZWELL_SIGN_PKCS12}")
endif()

set(exe ${CPACK_TEMPORARY_DIRECTORY}/Dozwell.exe)
# The password reaches osslsigncode in a file in a folder only this user
# may enter, not on a command line that every user can read.
set(private ${CPACK_TOPLEVEL_DIRECTORY}/signing)
file(REMOVE_RECURSE ${private})
file(MAKE_DIRECTORY ${private})
file(CHMOD ${private} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${private}/password "$ENV{DOZWELL_SIGN_PASSWORD}")

set(timestamp "")
if(CPACK_DOZWELL_SIGN_TIMESTAMP_URL)
    set(timestamp -ts ${CPACK_DOZWELL_SIGN_TIMESTAMP_URL})
endif()
execute_process(
    COMMAND ${osslsigncode} sign -pkcs12 ${CPACK_DOZWELL_SIGN_PKCS12} -readpass ${private}/password
            -h sha256 -n Dozwell ${timestamp} -in ${exe} -out ${private}/Dozwell.exe
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE ${private}/password)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "osslsigncode could not sign Dozwell.exe with ${CPACK_DOZWELL_SIGN_PKCS12}:\n${out}")
endif()

set(ca "")
if(CPACK_DOZWELL_SIGN_CA)
    set(ca -CAfile ${CPACK_DOZWELL_SIGN_CA})
endif()
execute_process(COMMAND ${osslsigncode} verify ${ca} -in ${private}/Dozwell.exe
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the signature of Dozwell.exe does not verify:\n${out}")
endif()
string(REGEX MATCH "Subject: [^\n]*" signer "${out}")
message(STATUS "Dozwell.exe signed and verified (${signer})")

file(COPY_FILE ${private}/Dozwell.exe ${exe})
cmake_path(GET copy PARENT_PATH folder)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${private}/Dozwell.exe ${copy})
file(REMOVE_RECURSE ${private})
