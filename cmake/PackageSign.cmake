# Run by CPack once it has put the package's files together, before it packs
# them. Given a certificate (DOZWELL_SIGN_PKCS12), it signs the staged
# Dozwell.exe and a copy of dozwell-check.exe with osslsigncode, verifies each
# signature and keeps the signed exes beside the package, in signed/; the
# check ZIP takes its exe from there (PackageCheckZip.cmake). The build's own
# exes stay unsigned: the header step, which refuses a signed file, has run.
cmake_minimum_required(VERSION 3.25)

set(signed ${CPACK_PACKAGE_DIRECTORY}/signed)
# Signed exes left from an earlier run must not pass for this package's.
file(REMOVE_RECURSE ${signed})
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
set(ca "")
if(CPACK_DOZWELL_SIGN_CA)
    set(ca -CAfile ${CPACK_DOZWELL_SIGN_CA})
endif()
if(CPACK_DOZWELL_SIGN_TIMESTAMP_CA)
    if(NOT CPACK_DOZWELL_SIGN_TIMESTAMP_URL)
        message(FATAL_ERROR "DOZWELL_SIGN_TIMESTAMP_CA names the time-stamp server's CA, but no server is named (DOZWELL_SIGN_TIMESTAMP_URL)")
    endif()
    list(APPEND ca -TSA-CAfile ${CPACK_DOZWELL_SIGN_TIMESTAMP_CA})
endif()

# sign(EXE NAME): EXE signed with NAME as the signature's description,
# verified, and copied into signed/; EXE itself is left as it was.
function(sign exe name)
    cmake_path(GET exe FILENAME file)
    execute_process(
        COMMAND ${osslsigncode} sign -pkcs12 ${CPACK_DOZWELL_SIGN_PKCS12} -readpass ${private}/password
                -h sha256 -n ${name} ${timestamp} -in ${exe} -out ${private}/${file}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        file(REMOVE_RECURSE ${private})
        message(FATAL_ERROR "osslsigncode could not sign ${file} with ${CPACK_DOZWELL_SIGN_PKCS12}:\n${out}")
    endif()
    execute_process(COMMAND ${osslsigncode} verify ${ca} -in ${private}/${file}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        file(REMOVE_RECURSE ${private})
        message(FATAL_ERROR "the signature of ${file} does not verify:\n${out}")
    endif()
    string(REGEX MATCH "Subject: [^\n]*" signer "${out}")
    # osslsigncode's exit status passes a signature whose time stamp it
    # could not verify; without a verified one, the signature ends with the
    # certificate.
    if(timestamp)
        string(REGEX MATCH "Timestamp Server Signature verification: [^\n]*" stamp_verified "${out}")
        if(NOT stamp_verified STREQUAL "Timestamp Server Signature verification: ok")
            file(REMOVE_RECURSE ${private})
            message(FATAL_ERROR "the time stamp of ${file}'s signature does not verify (its server's CA may need "
                    "naming, with DOZWELL_SIGN_TIMESTAMP_CA):\n${out}")
        endif()
        string(REGEX MATCH "(The signature is timestamped|Timestamp time): [^\n]*" stamp "${out}")
        string(REGEX REPLACE "^[^:]*: " "" stamp "${stamp}")
        set(signer "${signer}, time-stamped ${stamp}")
    endif()
    message(STATUS "${file} signed and verified (${signer})")
    file(COPY_FILE ${private}/${file} ${signed}/${file})
endfunction()

file(MAKE_DIRECTORY ${signed})
sign(${CPACK_TEMPORARY_DIRECTORY}/Dozwell.exe Dozwell)
list(GET CPACK_DOZWELL_CHECK_FILES 0 checker)
sign(${checker} dozwell-check)
file(REMOVE_RECURSE ${private})
file(COPY_FILE ${signed}/Dozwell.exe ${CPACK_TEMPORARY_DIRECTORY}/Dozwell.exe)
