/*
 * Defines the shared state as the program starts: watching on, not leaving.
 */
#include "shared/AppState.h"

HINSTANCE AppInstance = nullptr;
std::int32_t Active = 1;
bool Leaving = false;
