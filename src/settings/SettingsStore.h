// The settings in the current user's registry key, and the repair of loaded corners.
#pragma once

#include "shared/Settings.h"

int SaveSettings();
int LoadSettings();
void NormaliseSettings();
Corner NeighbourCorner(Corner corner);
