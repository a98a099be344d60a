// Dozwell's ticks, seen from outside through the Sleep Never corner: the
// screen saver's flag goes off on the first tick that finds the cursor
// there, and on again on the first that finds it gone.
#pragma once

#include "judges/Judge.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// When the flag first reads ON (GetTickCount), sampled every 10 ms for up
// to 2.5 s: one tick finds the cursor's move within a second, and a margin.
std::optional<std::uint32_t> FlagTick(bool on);

// A tick of Dozwell's: the cursor into the Sleep Never corner at NEVER
// until the flag goes off, then into the middle until it goes on; the time
// of the last of those two ticks seen, or none.
std::optional<std::uint32_t> SeeTick(POINT never);

// Sleeps until a little before a tick of Dozwell's (check::TickLeadMs), as
// TICK shows them, and no sooner than EARLIEST ms from now; returns at once
// when no tick is known.
void SleepUntilBeforeTick(std::optional<std::uint32_t> tick, unsigned earliest = 0);

// The flag sampled while the cursor rests in the Sleep Never corner, from
// OFFAT on (when it went off), for VISIT's neededMs: when it read on again,
// or how long it was sampled.
void SampleHold(check::FlagVisit& visit, DWORD offAt);

// Why the flag reads off before Dozwell starts, though the checker has just
// switched it on (a policy, say); empty when it reads on.
std::string FlagNotOnBefore();
