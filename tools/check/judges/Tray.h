// What the tray shows of Dozwell: its icon's picture, its tip, and whether
// it is there at all, each held against the checker's own probe icons
// beside it, which show Dozwell's own pictures. Pure.
#pragma once

#include "judges/Picture.h"
#include "verdicts/Verdict.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

// Dozwell's four tray pictures, by their resource names.
inline constexpr const char* ActivePicture = "ActiveIcon";
inline constexpr const char* InactivePicture = "InactiveIcon";
inline constexpr const char* NowPicture = "NowIcon";
inline constexpr const char* NeverPicture = "NeverIcon";

// What the checker's probe icons showed of Dozwell's pictures.
struct ProbePictures {
    std::string unplaced{};                // why icons cannot be placed on the screen here; empty: they can
    bool twinsAlike = false;               // its two icons, one picture, looked alike in their two places
    std::vector<NamedPicture> pictures{};  // its icon showing each of Dozwell's four
};
// Why Dozwell's icon's picture cannot be told here; empty when it can.
std::string PicturesUnavailable(const ProbePictures& probe);

// What Dozwell's icon showed WHEN: which of the four it was (none: none of
// them), or that it could not be found.
struct IconSeen {
    bool found = false;
    std::optional<std::string> shows{};
    std::string when{};  // "at rest", "in the Sleep Now corner"
};
// That it showed EXPECTED each time.
Verdict JudgePictures(const std::string& unavailable, const std::vector<IconSeen>& seen, const std::string& expected);

// The tip as one way of reading read it WHEN (none: it found none).
struct TipSeen {
    std::optional<std::string> tip{};
    std::string when{};
};
// That each read gave EXPECTED; UNAVAILABLE: why no way reads tips here.
Verdict JudgeTips(const std::string& unavailable, const std::string& way, const std::vector<TipSeen>& seen,
                  const std::string& expected);

// Whether Dozwell's icon was in the tray WHEN.
struct PresenceSeen {
    bool present = false;
    std::string when{};
};
// That it was there (WANTED) each time.
Verdict JudgePresence(const std::string& unavailable, const std::vector<PresenceSeen>& seen, bool wanted);

}  // namespace check
