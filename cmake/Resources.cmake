# The resource set: res/Dozwell.rc compiled once into ${DOZWELL_RES_FILE},
# which the simulated desktop reads in the native build and which is linked
# into Dozwell.exe in the Windows build.

set(DOZWELL_RC ${CMAKE_SOURCE_DIR}/res/Dozwell.rc)
set(DOZWELL_ICONS
    ${CMAKE_SOURCE_DIR}/res/AppIcon.ico
    ${CMAKE_SOURCE_DIR}/res/InactiveIcon.ico
    ${CMAKE_SOURCE_DIR}/res/NowIcon.ico
    ${CMAKE_SOURCE_DIR}/res/NeverIcon.ico
    ${CMAKE_SOURCE_DIR}/res/ActiveIcon.ico)
# The version, written once in CMakeLists.txt, as the resource scripts read it.
set(DOZWELL_GENERATED ${CMAKE_BINARY_DIR}/generated)
set(DOZWELL_VERSION_HEADER ${DOZWELL_GENERATED}/DozwellVersion.h)
configure_file(${CMAKE_SOURCE_DIR}/res/DozwellVersion.h.in ${DOZWELL_VERSION_HEADER} @ONLY)
set(DOZWELL_RC_DEPENDS ${CMAKE_SOURCE_DIR}/res/ResourceIds.h ${DOZWELL_VERSION_HEADER} ${DOZWELL_ICONS})

# The resource compiler of the toolchain that compiles the program: first
# the one beside the compiler, by its cross name or plain (a MinGW-w64 on
# Windows calls it windres), then the same names on PATH.
cmake_path(GET CMAKE_CXX_COMPILER PARENT_PATH compiler_folder)
find_program(DOZWELL_WINDRES NAMES ${CMAKE_RC_COMPILER} i686-w64-mingw32-windres windres NAMES_PER_DIR
             HINTS ${compiler_folder})
if(NOT DOZWELL_WINDRES)
    message(FATAL_ERROR
        "no resource compiler (i686-w64-mingw32-windres or windres) beside ${CMAKE_CXX_COMPILER} or on PATH: "
        "the one of the 32-bit MinGW-w64 toolchain (Debian: binutils-mingw-w64-i686) compiles res/Dozwell.rc.")
endif()

add_custom_command(
    OUTPUT ${DOZWELL_RES_FILE}
    COMMAND ${DOZWELL_WINDRES} -I ${CMAKE_SOURCE_DIR}/res -I ${DOZWELL_GENERATED}
            --input-format=rc --output-format=res
            -i ${DOZWELL_RC} -o ${DOZWELL_RES_FILE}
    DEPENDS ${DOZWELL_RC} ${DOZWELL_RC_DEPENDS}
    COMMENT "Compiling resources into ${DOZWELL_RES_FILE}"
    VERBATIM)
add_custom_target(dozwell_res ALL DEPENDS ${DOZWELL_RES_FILE})

if(WIN32)
    # dozwell_resources(TARGET SCRIPT): another exe's resource script, with the
    # version header, compiled and linked into TARGET.
    function(dozwell_resources target script)
        set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}.res.o)
        add_custom_command(
            OUTPUT ${object}
            COMMAND ${DOZWELL_WINDRES} -I ${DOZWELL_GENERATED} --input-format=rc --output-format=coff
                    -i ${script} -o ${object}
            DEPENDS ${script} ${DOZWELL_VERSION_HEADER}
            VERBATIM)
        target_sources(${target} PRIVATE ${object})
    endfunction()

    # The same compiled file, as an object the linker takes.
    set(DOZWELL_RES_OBJECT ${CMAKE_BINARY_DIR}/Dozwell.res.o)
    add_custom_command(
        OUTPUT ${DOZWELL_RES_OBJECT}
        COMMAND ${DOZWELL_WINDRES} --input-format=res --output-format=coff
                -i ${DOZWELL_RES_FILE} -o ${DOZWELL_RES_OBJECT}
        DEPENDS ${DOZWELL_RES_FILE}
        VERBATIM)
    return()
endif()

# Draws the icons. Its output is committed in res/, so a build never runs it;
# after changing a picture run `icongen res` from the source root.
add_executable(icongen
    tools/icongen/IconGen.cpp
    tools/icongen/Pictures.cpp)

# The committed icons must be exactly what the generator draws now.
add_test(NAME IconFilesCurrent COMMAND icongen --check ${CMAKE_SOURCE_DIR}/res)
set_tests_properties(IconFilesCurrent PROPERTIES LABELS icons)
