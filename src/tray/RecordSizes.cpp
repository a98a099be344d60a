// The records Dozwell hands to Windows, checked against their 32-bit sizes.
#include "platform/Win32.h"
#include "tray/Tray.h"

#include <cstddef>

static_assert(sizeof(void*) == 4, "Dozwell.exe is a 32-bit program");
static_assert(sizeof(WNDCLASSEXA) == 48, "the window class record");
static_assert(sizeof(POINT) == 8 && sizeof(MSG) == 28, "the cursor and message records");
// The tray record's first form: everything up to the end of a 64-byte tip.
static_assert(offsetof(NOTIFYICONDATAA, szTip) + TrayTipSize == TrayRecordSize, "the tray record's first form");
static_assert(NOTIFYICONDATAA_V1_SIZE == TrayRecordSize, "the tray record's first form");
static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4, "registry values are 4 bytes");
