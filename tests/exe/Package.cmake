# Makes the ZIP and checks what is in it: Dozwell.exe and ReadMe.txt and
# nothing else, the exe the same bytes as the build's (or as its signed copy,
# when the package is signed), the read-me with Windows line ends; and the
# package target's check ZIP beside it: dozwell-check.exe (the build's, or its
# signed copy) and its own read-me, no name the first ZIP has, so that both
# unpack into one folder.
#   cmake -DBUILD=DIR -DEXE=Dozwell.exe -DZIP_NAME=NAME.zip -DWORK=DIR [-DSIGN=ON] -P Package.cmake
# Without SIGN it runs the build's package target. With SIGN it makes a
# throw-away self-signed certificate and packs with the package target's
# CPack configuration, given that certificate, into WORK; each signed exe
# must then be the build's exe and a signature, nothing else.
cmake_minimum_required(VERSION 3.25)

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed:\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SIGN)
    find_program(osslsigncode osslsigncode)
    find_program(openssl openssl)
    if(NOT osslsigncode OR NOT openssl)
        message(FATAL_ERROR "signing needs osslsigncode and openssl (Debian: osslsigncode, openssl)")
    endif()
    string(RANDOM LENGTH 24 password)
    set(ENV{DOZWELL_SIGN_PASSWORD} "${password}")
    run("making a test certificate"
        ${openssl} req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Dozwell throw-away test signer"
        -addext extendedKeyUsage=codeSigning -keyout ${WORK}/key.pem -out ${WORK}/cert.pem)
    run("packing the test certificate"
        ${openssl} pkcs12 -export -inkey ${WORK}/key.pem -in ${WORK}/cert.pem -out ${WORK}/signer.p12
        -passout env:DOZWELL_SIGN_PASSWORD)
    run("the signed package"
        ${CMAKE_CPACK_COMMAND} --config ${BUILD}/CPackConfig.cmake -B ${WORK}
        -D CPACK_DOZWELL_SIGN_PKCS12=${WORK}/signer.p12 -D CPACK_DOZWELL_SIGN_CA=${WORK}/cert.pem)
    set(zip ${WORK}/${ZIP_NAME})
else()
    run("the package target" ${CMAKE_COMMAND} --build ${BUILD} --target package)
    set(zip ${BUILD}/${ZIP_NAME})
endif()
string(REGEX MATCHALL "-- ([a-zA-Z-]+\\.exe signed|SHA-256)[^\n]*" lines "${out}")
foreach(line IN LISTS lines)
    string(REPLACE "-- " "" line "${line}")
    message(STATUS "${line}")
endforeach()

# The signing step leaves a signed copy beside the package, and only then.
cmake_path(GET zip PARENT_PATH packed)
set(expected ${EXE})
if(EXISTS ${packed}/signed/Dozwell.exe)
    set(expected ${packed}/signed/Dozwell.exe)
endif()
if(SIGN AND NOT expected STREQUAL "${packed}/signed/Dozwell.exe")
    message(FATAL_ERROR "the signed package left no signed exe in ${packed}/signed")
endif()

set(failed "")

# unpack(ZIP DIR VAR): ZIP unpacked into DIR; its entries, sorted, in VAR.
function(unpack zip dir var)
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    run("unpacking ${zip}" ${CMAKE_COMMAND} -E chdir ${dir} ${CMAKE_COMMAND} -E tar xf ${zip})
    file(GLOB_RECURSE entries RELATIVE ${dir} LIST_DIRECTORIES true ${dir}/*)
    list(SORT entries)
    set(${var} "${entries}" PARENT_SCOPE)
endfunction()

# crlf_throughout(FILE): appends to failed unless FILE has Windows line ends only.
function(crlf_throughout file)
    if(NOT EXISTS ${file})
        return()
    endif()
    # As bytes in hex, one apart, so that a match cannot straddle two.
    file(READ ${file} hex HEX)
    string(REGEX MATCHALL ".." bytes "${hex}")
    list(JOIN bytes " " bytes)
    string(REPLACE "0d 0a" "crlf" bare "${bytes}")
    if(bare STREQUAL bytes OR bare MATCHES "(^| )0[ad]( |$)")
        cmake_path(GET file FILENAME name)
        list(APPEND failed "its ${name} does not have Windows line ends (CR LF) throughout")
        set(failed "${failed}" PARENT_SCOPE)
    endif()
endfunction()

set(unpacked ${WORK}/unpacked)
unpack(${zip} ${unpacked} entries)
if(NOT entries STREQUAL "Dozwell.exe;ReadMe.txt")
    list(APPEND failed "holds ${entries}, not just Dozwell.exe and ReadMe.txt")
endif()
if(EXISTS ${unpacked}/Dozwell.exe)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/Dozwell.exe ${expected} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        list(APPEND failed "its Dozwell.exe is not ${expected}")
    endif()
endif()
crlf_throughout(${unpacked}/ReadMe.txt)

# The package target writes Dozwell-VERSION-check.zip beside Dozwell-VERSION-win32.zip.
set(checker ${BUILD}/dozwell-check.exe)
if(SIGN)
    set(checker ${packed}/signed/dozwell-check.exe)
endif()
string(REPLACE "-win32.zip" "-check.zip" check_zip ${zip})
if(NOT EXISTS ${check_zip})
    list(APPEND failed "no ${check_zip} beside it")
else()
    set(check_unpacked ${WORK}/check-unpacked)
    unpack(${check_zip} ${check_unpacked} check_entries)
    if(NOT check_entries STREQUAL "dozwell-check-ReadMe.txt;dozwell-check.exe")
        list(APPEND failed "${check_zip} holds ${check_entries}, not just dozwell-check.exe and dozwell-check-ReadMe.txt")
    endif()
    foreach(entry IN LISTS check_entries)
        if(entry IN_LIST entries)
            list(APPEND failed "${check_zip} and ${zip} both hold ${entry}: they do not unpack into one folder")
        endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${check_unpacked}/dozwell-check.exe
                            ${checker} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        list(APPEND failed "the dozwell-check.exe in ${check_zip} is not ${checker}")
    endif()
    crlf_throughout(${check_unpacked}/dozwell-check-ReadMe.txt)
endif()

if(SIGN)
    # Take the signatures off again: what is left must be the build's exes.
    foreach(pair "${expected};${EXE}" "${checker};${BUILD}/dozwell-check.exe")
        list(GET pair 0 signed)
        list(GET pair 1 built)
        if(NOT EXISTS ${signed})
            list(APPEND failed "the signed package left no ${signed}")
            continue()
        endif()
        cmake_path(GET signed FILENAME name)
        run("taking the signature off ${name}" ${osslsigncode} remove-signature -in ${signed} -out ${WORK}/unsigned-${name})
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/unsigned-${name} ${built} RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            list(APPEND failed "the signed ${name} without its signature is not ${built}: signing changed more than it adds")
        endif()
    endforeach()
endif()

if(failed)
    list(JOIN failed "\n  " lines)
    message(FATAL_ERROR "${zip}:\n  ${lines}")
endif()
