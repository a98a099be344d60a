// A program's version block, as Windows shows it in the file's properties.
#pragma once

#include <optional>
#include <string>

// The string KEY ("FileVersion", "FileDescription") of EXE's first string
// table; none where it has no version block or no such string.
std::optional<std::string> VersionString(const std::string& exe, const char* key);
