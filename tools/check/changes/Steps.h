// The steps of a change, carried out, each read back: what the restorer
// plans, the door does.
#pragma once

#include "restore/Saved.h"

check::Seen ApplyStep(const check::Step& step);
