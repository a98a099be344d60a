// The modes that read a checker's log: held against a list of expected
// verdicts, and printed in that list's form.
#pragma once

#include <string>

int Compare(const std::string& expectedPath, const std::string& logPath);
int Observed(const std::string& logPath);
