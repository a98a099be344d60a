// The RunOnce entry that asks for a put-back at the next sign-in, should
// the run end early.
#pragma once

#include <string>

inline constexpr const char* PutBackEntry = "dozwell-check";

// The command it runs.
std::string PutBackCommand();
// Written and read back.
bool AskForPutBack();
void DropPutBack();
