/*
 * Judges the About box from texts and counts gathered elsewhere, looking at no window itself.
 */
#include "judges/About.h"

#include <algorithm>

namespace check {

Verdict JudgeAboutVersion(const std::optional<std::string>& fileVersion, const std::vector<std::string>& texts) {
    if (!fileVersion || fileVersion->empty())
        return {Kind::Skip, "Dozwell.exe's version block has no FileVersion to hold the box against"};
    const std::string wanted = "Dozwell " + *fileVersion;
    if (std::find(texts.begin(), texts.end(), wanted) != texts.end()) return {Kind::Pass, "\"" + wanted + "\""};
    std::string shown;
    for (const auto& text : texts)
        if (!text.empty()) shown += (shown.empty() ? "\"" : ", \"") + text + "\"";
    return {Kind::Fail, "no text of the box reads \"" + wanted + "\", as the version block's FileVersion " + *fileVersion +
                            " has it; it shows " + (shown.empty() ? std::string("no text") : shown)};
}

// Exactly one box passes. None is a failure too, since asking again must not close the box that
// was open.
Verdict JudgeAboutOnce(int most, const std::string& asked) {
    if (most > 1) return {Kind::Fail, std::to_string(most) + " About boxes showed after " + asked};
    if (most < 1) return {Kind::Fail, "the About box was gone after " + asked};
    return {Kind::Pass, "one box after " + asked};
}

}  // namespace check
