// The command line: what WinMain gets of it, and the "-noshow" switch.
#pragma once

// The whole line less the program's name and the blanks behind it.
char* CommandTail(char* commandLine);
bool HasNoShowSwitch(const char* commandLine);
