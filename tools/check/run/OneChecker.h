// One checker at a time in a session: a second would take the first one's
// changes for the user's.
#pragma once

#include <string>

// Empty when this is the only checker in this session; else the sentence
// to end with.
std::string AnotherCheckerRuns();
