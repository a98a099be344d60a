// Which sign-in this process runs in, so that a put-back tells the run's own
// sign-in from a later one.
#pragma once

#include <string>

// By the logon SID (S-1-5-5-X-Y), which the elevated and the filtered token
// of one sign-in share; by the session where the token has none.
std::string SignIn();
