/*
 * Holds the default settings, which stand wherever the registry lacks a value.
 */
#include "shared/Settings.h"

SettingsRecord Settings = {TopLeft, BottomRight, 3, 0};
