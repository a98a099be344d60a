/*
 * Judges the icon's picture, its tip and its presence by one pattern. A reason why nothing can be
 * told gives Skip at once. Otherwise the looks are taken in order, and the first wrong one gives
 * Fail with its time. A list without looks gives Skip too, since nothing was seen to be right.
 */
#include "judges/Tray.h"

namespace check {

// Each test rests on the one before: pixels can identify a picture only if one picture looks the
// same in two places, and only then does it matter that the four differ. The result has the form
// JudgePictures takes as UNAVAILABLE, where an empty text lets it go on.
std::string PicturesUnavailable(const ProbePictures& probe) {
    if (!probe.unplaced.empty()) return probe.unplaced;
    if (!probe.twinsAlike)
        return "the checker's two probe icons, showing one picture, did not look alike in their places, so a picture "
               "cannot be told by its pixels here";
    const std::string apart = NotToldApart(probe.pictures);
    if (!apart.empty()) return "the checker's probe icon showing Dozwell's pictures: " + apart;
    return {};
}

Verdict JudgePictures(const std::string& unavailable, const std::vector<IconSeen>& seen, const std::string& expected) {
    if (!unavailable.empty()) return {Kind::Skip, unavailable};
    std::string whens;
    for (const auto& icon : seen) {
        if (!icon.found) return {Kind::Fail, "no icon of Dozwell's in the tray " + icon.when};
        // The icon is there but matches no known picture. Returning here also keeps *icon.shows
        // below from reading an empty optional.
        if (!icon.shows)
            return {Kind::Fail, "its icon showed none of Dozwell's four pictures " + icon.when + ", where " + expected +
                                    " was expected"};
        if (*icon.shows != expected)
            return {Kind::Fail, "its icon showed " + *icon.shows + " " + icon.when + ", where " + expected +
                                    " was expected"};
        whens += (whens.empty() ? "" : ", ") + icon.when;
    }
    if (seen.empty()) return {Kind::Skip, "the checker saw no state to look at"};
    // Reads, for example, "NowIcon in the Sleep Now corner".
    return {Kind::Pass, expected + " " + whens};
}

Verdict JudgeTips(const std::string& unavailable, const std::string& way, const std::vector<TipSeen>& seen,
                  const std::string& expected) {
    if (!unavailable.empty()) return {Kind::Skip, unavailable};
    std::string whens;
    for (const auto& read : seen) {
        // No tip found is not an empty tip: an empty one goes on to the comparison and is quoted.
        if (!read.tip) return {Kind::Fail, "by " + way + ", no tip of Dozwell's icon " + read.when};
        if (*read.tip != expected)
            return {Kind::Fail, "by " + way + ", the tip read \"" + *read.tip + "\" " + read.when + ", where \"" +
                                    expected + "\" was expected"};
        whens += (whens.empty() ? "" : ", ") + read.when;
    }
    if (seen.empty()) return {Kind::Skip, "the checker saw no state to look at"};
    return {Kind::Pass, "\"" + expected + "\" " + whens + ", by " + way};
}

Verdict JudgePresence(const std::string& unavailable, const std::vector<PresenceSeen>& seen, bool wanted) {
    if (!unavailable.empty()) return {Kind::Skip, unavailable};
    std::string whens;
    for (const auto& look : seen) {
        // With WANTED false this judges absence, so the failure text goes by what was seen.
        if (look.present != wanted)
            return {Kind::Fail, std::string(look.present ? "an icon of Dozwell's was in the tray " : "no icon of Dozwell's in the tray ") + look.when};
        whens += (whens.empty() ? "" : ", ") + look.when;
    }
    if (seen.empty()) return {Kind::Skip, "the checker saw no state to look at"};
    return {Kind::Pass, std::string(wanted ? "there " : "none ") + whens};
}

}  // namespace check
