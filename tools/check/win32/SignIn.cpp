#include "win32/SignIn.h"

#include "win32/Platform.h"

#include <sddl.h>

#include <vector>

std::string SignIn() {
    HANDLE token = nullptr;
    std::string id;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
        std::vector<char> buffer(size);
        if (size > 0 && GetTokenInformation(token, TokenGroups, buffer.data(), size, &size)) {
            const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
            for (DWORD i = 0; i < groups->GroupCount && id.empty(); ++i) {
                char* text = nullptr;
                if ((groups->Groups[i].Attributes & SE_GROUP_LOGON_ID) == SE_GROUP_LOGON_ID &&
                    ConvertSidToStringSidA(groups->Groups[i].Sid, &text)) {
                    id = text;
                    LocalFree(text);
                }
            }
        }
        CloseHandle(token);
    }
    if (!id.empty()) return id;
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return Format("session %lu", session);
}
