// Whether the dialogs' texts fit their controls, from what the checker
// measured in the dialog's own font. Pure, so that each control is seen to
// turn the verdict into a SKIP.
#pragma once

#include "verdicts/Verdict.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

// One control's text and the room the control gives it, in pixels.
struct Label {
    std::string dialog{};   // its title
    std::string control{};  // its text and id, as a user would find it
    int textWidth = 0;    // the text on one line
    int roomWidth = 0;    // the control's, less a check box's box and the gap after it
    bool wraps = false;   // a static that breaks its text into lines
    int neededWidth = 0;  // wrapped to the room's width: its widest line (a long word sticks out)
    int neededHeight = 0; // wrapped to the room's width: all its lines
    int roomHeight = 0;
};

bool Fits(const Label& label);

struct TextFitsSeen {
    std::string dozwellFailed{};   // what Dozwell did wrong opening its dialogs
    std::string unavailable{};     // why the checker could not measure here
    std::string wantedFont{};      // as the template names it
    std::string gotFont{};         // the face the dialog got
    std::string notWindows{};      // the system's fonts are not Windows' own: what it is
    std::string layoutDiffers{};   // the checker's copy of the template is laid out other than Dozwell's dialog
    std::optional<Label> ownFitted{};    // a label of the checker's own, sized to its text as measured
    std::optional<Label> ownNarrower{};  // the same a pixel narrower
    std::string drawnOtherwise{};        // what the checker's own labels drew that the measure did not foresee
    std::vector<Label> labels{};
};

// dialogs.text-fits.
Verdict JudgeTextFits(const TextFitsSeen& seen);

}  // namespace check
