// Dozwell's settings as its key stores them and its Settings dialog shows
// them, and what its OK, its Cancel and its corners do. Pure.
#pragma once

#include "restore/RegistryValue.h"
#include "verdicts/Verdict.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

// Corner numbers as the key stores them.
enum Corner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, NoCorner = -1 };

struct DozwellSettings {
    int now = TopLeft;
    int never = BottomRight;
    int cornerSize = 3;
    int launchStart = 0;
    bool operator==(const DozwellSettings&) const = default;
};

// The key's values as Dozwell's Settings dialog writes them: "dummy" (a
// copy of Never) first, then Never, Now, CornerSize and LaunchStart, each
// REG_NONE, 4 bytes, least significant first.
std::vector<RegistryValue> StoredForm(const DozwellSettings& settings);

// "Top Left", ... "None".
std::string CornerName(int corner);

// What an opening of the dialog showed.
struct DialogShown {
    bool opened = false;
    std::vector<int> now{};    // the corners whose Sleep Now buttons are checked
    std::vector<int> never{};  // the same for Sleep Never
    std::string size{};        // the corner size box's text
    bool launch = false;       // the launch check box
    std::string when{};        // "when it first opened"
};
// settings.shows-stored: each opening showed the settings it should.
Verdict JudgeShowsStored(const std::vector<DialogShown>& shown, const std::vector<DozwellSettings>& expected);

// OK after a change of every control.
struct OkSeen {
    std::string failed{};                           // why the dialog could not be worked; empty: it was
    std::vector<int> nowAfterClash{};               // the Sleep Now buttons checked once Sleep Never took its corner
    bool closed = false;                            // the dialog went within 3 s of OK
    std::optional<std::vector<RegistryValue>> key{};  // the key read then
};
// settings.ok-stores: the key holds exactly EXPECTED's stored form, and the
// corners were kept apart in the dialog as they were picked (Sleep Now moved
// to MOVEDTO when Sleep Never took its corner).
Verdict JudgeOkStores(const OkSeen& seen, const DozwellSettings& expected, int movedTo);

// Cancel after a change of every control.
struct CancelSeen {
    std::string failed{};
    bool closed = false;
    std::optional<std::vector<RegistryValue>> before{};  // the key before the changes
    std::optional<std::vector<RegistryValue>> after{};   // and once Cancel closed the dialog
    DialogShown shownBefore{};                           // the opening the changes were made in, as it opened
    DialogShown reopened{};                              // the next opening
};
// settings.cancel-stores-nothing: the key byte for byte as before, and the
// next opening shows what that one showed as it opened.
Verdict JudgeCancel(const CancelSeen& seen);

// The corners right after OK, by the screen saver's flag: off in the new
// Sleep Never corner; held off through a tick after the cursor went from
// there straight into the new Sleep Now corner (a tick in no corner would
// switch it on); on again on the first tick in the old Sleep Now corner,
// now no corner.
struct CornersSeen {
    std::optional<unsigned> offAfter{};  // ms from the cursor's rest in the new Sleep Never corner
    bool heldInNow = false;
    bool onInOldNow = false;
};
// settings.acts-at-once.
Verdict JudgeActsAtOnce(const CornersSeen& seen, const DozwellSettings& now, const DozwellSettings& before);

}  // namespace check
