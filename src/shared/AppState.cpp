#include "shared/AppState.h"

HINSTANCE AppInstance = nullptr;
std::int32_t IconHidden = 0;
std::int32_t Active = 1;
