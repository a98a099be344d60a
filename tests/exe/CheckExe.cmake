# Checks of the built Dozwell.exe itself, run by ctest (label exe):
#   cmake -DCHECK=imports|size|headers -DEXE=Dozwell.exe -DOBJDUMP=objdump -P CheckExe.cmake
#   cmake -DCHECK=parser -DEXE=Dozwell.exe -DPYTHON=python3 -P CheckExe.cmake
#   cmake -DCHECK=selfcontained -DOBJECT=Memory.cpp.obj -DOBJDUMP=objdump -P CheckExe.cmake
cmake_minimum_required(VERSION 3.25)

# The DLLs Dozwell.exe may use: documented parts of every Windows.
set(ALLOWED_DLLS ADVAPI32.DLL COMCTL32.DLL GDI32.DLL KERNEL32.DLL SHELL32.DLL USER32.DLL)
set(SIZE_LIMIT 12800)
# The exe's sections. Anything a runtime would have to serve (static
# constructors, thread-local storage, exception tables) comes as a section
# of its own and fails here.
set(ALLOWED_SECTIONS .text .rwdata .rwzero .rsrc .reloc)

function(objdump out)
    execute_process(COMMAND ${OBJDUMP} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} ${ARGN} failed: ${err}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(failed "")

if(CHECK STREQUAL "imports")
    objdump(text -p ${EXE})
    string(REGEX MATCHALL "DLL Name: [^\n]*" lines "${text}")
    set(names "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "DLL Name: *" "" name "${line}")
        string(STRIP "${name}" name)
        string(TOUPPER "${name}" upper)
        list(APPEND names "${name}")
        if(NOT upper IN_LIST ALLOWED_DLLS)
            list(APPEND failed "imports '${name}', which is not one of ${ALLOWED_DLLS}")
        endif()
    endforeach()
    if(NOT names)
        list(APPEND failed "no DLL names in its import table")
    endif()
    message(STATUS "imports: ${names}")

elseif(CHECK STREQUAL "size")
    file(SIZE ${EXE} size)
    message(STATUS "size: ${size} bytes (limit ${SIZE_LIMIT})")
    if(size GREATER SIZE_LIMIT)
        list(APPEND failed "${size} bytes, over the limit of ${SIZE_LIMIT}")
    endif()

elseif(CHECK STREQUAL "headers")
    objdump(text -p ${EXE})
    # No link time: two builds of the same sources are the same file.
    if(NOT text MATCHES "Time/Date[ \t]+Thu Jan  1 00:00:00 1970")
        list(APPEND failed "has a link time stamp")
    endif()
    # Loaded at a random address, data not executable, no exception
    # handlers, no terminal-server compatibility shims.
    string(REGEX MATCH "DllCharacteristics[ \t]+([0-9a-fA-F]+)" _ "${text}")
    set(flags_hex ${CMAKE_MATCH_1})
    math(EXPR flags "0x${flags_hex}")
    foreach(pair "64;DYNAMIC_BASE" "256;NX_COMPAT" "1024;NO_SEH" "32768;TERMINAL_SERVER_AWARE")
        list(GET pair 0 bit)
        list(GET pair 1 name)
        math(EXPR set "${flags} & ${bit}")
        if(set EQUAL 0)
            list(APPEND failed "lacks ${name}")
        endif()
    endforeach()
    # Relocations, without which a random address cannot be taken; no
    # thread-local storage.
    if(NOT text MATCHES "Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory")
        list(APPEND failed "has no relocations")
    endif()
    if(NOT text MATCHES "Entry 9 00000000 00000000 Thread Storage Directory")
        list(APPEND failed "has thread-local storage")
    endif()
    objdump(text -h ${EXE})
    string(REGEX MATCHALL "\n +[0-9]+ [^ ]+" lines "${text}")
    set(sections "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "\n +[0-9]+ " "" name "${line}")
        list(APPEND sections ${name})
        if(NOT name IN_LIST ALLOWED_SECTIONS)
            list(APPEND failed "has a section ${name}")
        endif()
    endforeach()
    message(STATUS "flags 0x${flags_hex}, sections: ${sections}")

elseif(CHECK STREQUAL "parser")
    if(NOT PYTHON)
        message(FATAL_ERROR "no python3 with pefile (Debian: python3-pefile)")
    endif()
    execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ParseExe.py ${EXE}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
    string(STRIP "${text}" text)
    if(rc EQUAL 0)
        message(STATUS "${text}")
    else()
        list(APPEND failed "pefile: ${text}")
    endif()

elseif(CHECK STREQUAL "selfcontained")
    # memset and memcpy stand in for the C library: a call out of them could
    # only be to themselves (the compiler turning their loops back into
    # calls) or to a library that is not there. So: no calls, no jumps to a
    # function's start, and nothing for the linker to fill in.
    objdump(text -d -r ${OBJECT})
    foreach(pattern "[ \t]call[ \t][^\n]*" "[ \t]jmp[ \t]+[^\n<]*<[^+>\n]*>" "R_386_[^\n]*")
        if(text MATCHES "${pattern}")
            list(APPEND failed "refers outside itself: ${CMAKE_MATCH_0}")
        endif()
    endforeach()

else()
    message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()

if(failed)
    list(JOIN failed "\n  " lines)
    message(FATAL_ERROR "${EXE}${OBJECT}:\n  ${lines}")
endif()
