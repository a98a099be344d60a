// The settings record: read by the watcher, loaded and saved by the store, edited by the Settings dialog.
#pragma once

#include <cstdint>

// A corner of the primary screen. Only TopLeft to BottomRight ever match a
// cursor position; NoCorner, and any other value, match nothing.
typedef std::int32_t Corner;
enum : Corner {
    NoCorner = -1,
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
};

struct SettingsRecord {
    Corner NowCorner;          // resting here starts the screen saver
    Corner NeverCorner;        // resting here holds the screen saver off
    std::int32_t CornerSize;   // in pixels, used as stored
    std::int32_t LaunchStart;  // 1: start the screen saver when the program starts
};

extern SettingsRecord Settings;
