// A registry key that closes whatever path leaves the function.
#pragma once

#include <windows.h>

struct OpenKey {
    HKEY key = nullptr;
    OpenKey() = default;
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() {
        if (key != nullptr) RegCloseKey(key);
    }
};
