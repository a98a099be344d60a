/*
 * Decides whether dialog texts fit their controls, from sizes and reasons gathered beforehand.
 * JudgeTextFits runs its tests in a fixed order and returns at the first that settles the matter:
 * a failure of Dozwell's, then whatever makes the measuring doubtful, and the labels last. Fits is
 * the one rule for a label, applied to the checker's control labels and the dialogs' alike.
 */
#include "judges/LabelFit.h"

#include <algorithm>
#include <cctype>

namespace check {

namespace {

std::string Folded(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char above 127 may become.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Measured(const Label& label) {
    std::string text = label.dialog + ", " + label.control + ": its text " + std::to_string(label.textWidth) +
                       " px wide, the control's room " + std::to_string(label.roomWidth) + " px";
    if (label.wraps)
        text += ", wrapped " + std::to_string(label.neededWidth) + " x " + std::to_string(label.neededHeight) +
                " px in " + std::to_string(label.roomWidth) + " x " + std::to_string(label.roomHeight);
    return text;
}

// The labels that do not fit, or where all do, the tightest.
std::string Widths(const std::vector<Label>& labels) {
    std::string text;
    for (const auto& label : labels)
        if (!Fits(label)) text += (text.empty() ? "" : "; ") + Measured(label);
    if (!text.empty() || labels.empty()) return text.empty() ? "no labels measured" : "too wide: " + text;
    // Compares spare width: 90 px in 100 leaves 10 and beats 60 in 80, which leaves 20. The return
    // above has dealt with an empty list, so the iterator can be dereferenced.
    const auto tightest = std::min_element(labels.begin(), labels.end(), [](const Label& a, const Label& b) {
        return a.roomWidth - a.textWidth < b.roomWidth - b.textWidth;
    });
    return "every label fits, the tightest " + Measured(*tightest);
}

}  // namespace

// An exact fit counts: 80 px in 80 fits, 81 does not. For a wrapped label the one-line width plays
// no part.
bool Fits(const Label& label) {
    if (!label.wraps) return label.textWidth <= label.roomWidth;
    return label.neededWidth <= label.roomWidth && label.neededHeight <= label.roomHeight;
}

Verdict JudgeTextFits(const TextFitsSeen& seen) {
    if (!seen.dozwellFailed.empty()) return {Kind::Fail, seen.dozwellFailed};
    if (!seen.unavailable.empty()) return {Kind::Skip, seen.unavailable};
    // With a text of 50 px, the label 50 wide must fit and, in the next test, the one 49 wide must
    // not. A missing control label skips as well.
    if (!seen.ownFitted || !Fits(*seen.ownFitted))
        return {Kind::Skip, "the checker's measure does not hold for a label of its own sized to its text as measured" +
                                (seen.ownFitted ? " (" + Measured(*seen.ownFitted) + ")" : std::string())};
    if (!seen.ownNarrower || Fits(*seen.ownNarrower))
        return {Kind::Skip, "the checker's measure does not hold: a label of its own a pixel narrower than its text "
                            "still fits" +
                                (seen.ownNarrower ? " (" + Measured(*seen.ownNarrower) + ")" : std::string())};
    if (!seen.drawnOtherwise.empty())
        return {Kind::Skip, "the checker's measure does not hold for what its own labels draw: " + seen.drawnOtherwise};
    if (!seen.layoutDiffers.empty()) return {Kind::Skip, seen.layoutDiffers};
    // Worked out before the font tests so that their SKIPs still report the widths.
    const std::string widths = Widths(seen.labels);
    // Font names are compared without regard to case. This stands before the labels' own test, so
    // a text too wide in a substitute font gives a SKIP, not a FAIL.
    if (Folded(seen.gotFont) != Folded(seen.wantedFont))
        return {Kind::Skip, "the dialog got the font " + seen.gotFont + ", not the " + seen.wantedFont +
                                " its template names, so the widths are not Windows' (" + widths + ")"};
    if (!seen.notWindows.empty())
        return {Kind::Skip, "the fonts here are not Windows' own (" + seen.notWindows + "), whose widths differ (" +
                                widths + ")"};
    std::string tooWide;
    for (const auto& label : seen.labels)
        if (!Fits(label)) tooWide += (tooWide.empty() ? "" : "; ") + Measured(label);
    if (!tooWide.empty()) return {Kind::Fail, tooWide};
    return {Kind::Pass, widths};
}

}  // namespace check
