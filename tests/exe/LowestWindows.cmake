# The lowest Windows that Dozwell.exe runs on, as its imports say: each
# function it imports, with the first Windows of the NT line that has it;
# the newest of those is the lowest Windows. The read-mes state it. A new
# import fails here until it is added with its first Windows, so that what
# they state stays true.
#   cmake -DEXE=Dozwell.exe -DOBJDUMP=i686-w64-mingw32-objdump -P LowestWindows.cmake
cmake_minimum_required(VERSION 3.25)

set(expected "Windows 2000")
set(windows "Windows NT 3.1" "Windows NT 3.51" "Windows NT 4.0" "Windows 2000")
set(first_in
    RegCloseKey 0 RegCreateKeyExA 0 RegOpenKeyExA 0 RegQueryValueExA 0 RegSetValueExA 0
    CreateUpDownControl 1 InitCommonControls 1
    GetStockObject 0
    ExitProcess 0 GetCommandLineA 0 GetModuleHandleA 0 GetProcAddress 0 GetSystemDirectoryA 0 GetTickCount 0
    lstrcmpiA 0 SetThreadExecutionState 3
    ShellExecuteA 0 Shell_NotifyIconA 2
    CheckDlgButton 0 CheckMenuItem 0 CheckRadioButton 0 CreateWindowExA 0 DefWindowProcA 0 DialogBoxParamA 0
    DispatchMessageA 0 EndDialog 0 GetCursorPos 0 GetDlgItem 0 GetDlgItemInt 0 GetMenu 0 GetMessageA 0
    GetSubMenu 0 GetSystemMetrics 0 IsDlgButtonChecked 0 KillTimer 0 LoadCursorA 0 LoadIconA 0 MessageBoxA 0
    PostMessageA 0 PostQuitMessage 0 RegisterClassExA 1 RegisterWindowMessageA 0 SetForegroundWindow 0
    SetTimer 0 ShowWindow 0 SystemParametersInfoA 0 TrackPopupMenu 0 TranslateMessage 0)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${EXE}")
endif()
# The import tables' lines, as binutils 2.40 prints them (hint-table
# address, hint in decimal, name) or 2.44 does (thunk address, <none> for
# the ordinal, hint in hex, name).
string(REGEX MATCHALL "\n\t[0-9a-f]+(\t +[0-9]+|  <none>  [0-9a-f]+)  [A-Za-z_][A-Za-z0-9_]*" imports "${dump}")
list(LENGTH imports count)
if(count EQUAL 0)
    message(FATAL_ERROR "no imported functions found in ${EXE}: the objdump output is not read right")
endif()

set(lowest 0)
set(newest "")
set(unknown "")
foreach(line IN LISTS imports)
    string(REGEX REPLACE ".*  " "" function "${line}")
    list(FIND first_in ${function} at)
    if(at EQUAL -1)
        list(APPEND unknown ${function})
        continue()
    endif()
    math(EXPR at "${at} + 1")
    list(GET first_in ${at} since)
    if(since GREATER lowest)
        set(lowest ${since})
        set(newest ${function})
    elseif(since EQUAL lowest)
        list(APPEND newest ${function})
    endif()
endforeach()
if(unknown)
    message(FATAL_ERROR "Dozwell.exe imports functions whose first Windows this list does not know: ${unknown}; "
                        "add each with it, and state the lowest Windows again where the read-mes do")
endif()
list(GET windows ${lowest} found)
list(JOIN newest ", " newest)
message(STATUS "${count} imported functions; the newest, ${newest}, came with ${found}")
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "Dozwell.exe needs ${found} now, not ${expected}: state it where the read-mes do")
endif()
