/*
 * Judges what Dozwell's Settings dialog shows and stores, and how its corners act, from
 * observations passed in, and words the outcome. Each judge returns at the first check that goes
 * wrong, so later checks can build on earlier ones. An OK or Cancel run that could not be worked
 * gives Skip, not Fail. StoredForm turns expected settings into the key's values, while Mismatch
 * holds one opening of the dialog against them.
 */
#include "judges/Settings.h"

namespace check {

namespace {

// Going through unsigned gives negative numbers a fixed bit pattern to split: NoCorner, -1,
// becomes FF FF FF FF, and a corner size of 3 becomes 03 00 00 00.
RegistryValue Number(const char* name, int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {name,
            RegNone,
            {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
             static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)}};
}

std::string Corners(const std::vector<int>& corners) {
    // No button checked at all is not the same as the None button checked, which is NoCorner in
    // the list and reads "None".
    if (corners.empty()) return "none checked";
    std::string text;
    for (const int corner : corners) text += (text.empty() ? "" : " and ") + CornerName(corner);
    return text;
}

std::string KeyText(const std::optional<std::vector<RegistryValue>>& key) {
    // A missing key and a key without values are worded apart, so a verdict tells which of the two
    // was found.
    if (!key) return "no key";
    if (key->empty()) return "no values";
    std::string text;
    for (const auto& value : *key) text += (text.empty() ? "" : ", ") + value.name + " " + Shown(value);
    return text;
}

// What an opening showed that differs from EXPECTED, in words; empty when
// it showed them.
std::string Mismatch(const DialogShown& shown, const DozwellSettings& expected) {
    std::string wrong;
    const auto add = [&](const std::string& what) { wrong += (wrong.empty() ? "" : "; ") + what; };
    // Compared with a list of exactly one corner, so no button checked, or two, is wrong as well.
    // The differences are all gathered, not just the first.
    if (shown.now != std::vector<int>{expected.now})
        add("Sleep Now shows " + Corners(shown.now) + ", not " + CornerName(expected.now));
    if (shown.never != std::vector<int>{expected.never})
        add("Sleep Never shows " + Corners(shown.never) + ", not " + CornerName(expected.never));
    // Compared as text, so a box showing "03" does not match a size of 3.
    if (shown.size != std::to_string(expected.cornerSize))
        add("the corner size box shows \"" + shown.size + "\", not \"" + std::to_string(expected.cornerSize) + "\"");
    // Only 1 expects a checked box; any other number expects a clear one.
    if (shown.launch != (expected.launchStart == 1))
        add(std::string("the launch check box is ") + (shown.launch ? "checked" : "clear") + ", not " +
            (expected.launchStart == 1 ? "checked" : "clear"));
    return wrong;
}

}  // namespace

std::vector<RegistryValue> StoredForm(const DozwellSettings& settings) {
    return {Number("dummy", settings.never), Number("Never", settings.never), Number("Now", settings.now),
            Number("CornerSize", settings.cornerSize), Number("LaunchStart", settings.launchStart)};
}

std::string CornerName(int corner) {
    switch (corner) {
        case TopLeft: return "Top Left";
        case TopRight: return "Top Right";
        case BottomLeft: return "Bottom Left";
        case BottomRight: return "Bottom Right";
        case NoCorner: return "None";
        // A number outside the enum still gets a text, such as "corner 7".
        default: return "corner " + std::to_string(corner);
    }
}

Verdict JudgeShowsStored(const std::vector<DialogShown>& shown, const std::vector<DozwellSettings>& expected) {
    std::string whens;
    // Opening i is held against EXPECTED[i], so both lists must be in the same order. The loop
    // ends with the shorter one.
    for (std::size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
        if (!shown[i].opened) return {Kind::Fail, "no Settings dialog from the menu's Settings item " + shown[i].when};
        const std::string wrong = Mismatch(shown[i], expected[i]);
        if (!wrong.empty()) return {Kind::Fail, shown[i].when + ", " + wrong};
        whens += (whens.empty() ? "" : ", ") + shown[i].when;
    }
    if (shown.empty()) return {Kind::Skip, "the dialog was not opened"};
    return {Kind::Pass, whens};
}

Verdict JudgeOkStores(const OkSeen& seen, const DozwellSettings& expected, int movedTo) {
    if (!seen.failed.empty()) return {Kind::Skip, seen.failed};
    // Looked at before the key, as the clash came before OK. Exactly MOVEDTO must be checked, with
    // no second corner beside it.
    if (seen.nowAfterClash != std::vector<int>{movedTo})
        return {Kind::Fail, "once Sleep Never took Sleep Now's corner, Sleep Now shows " + Corners(seen.nowAfterClash) +
                                ", not " + CornerName(movedTo)};
    if (!seen.closed) return {Kind::Fail, "the dialog was still open 3 s after OK"};
    const auto stored = StoredForm(expected);
    // In the registry's order, which Wine keeps by name.
    if (!seen.key || !SameValues(*seen.key, stored))
        return {Kind::Fail, "the key holds " + KeyText(seen.key) + ", where " + KeyText(stored) + " were expected"};
    return {Kind::Pass, KeyText(stored)};
}

Verdict JudgeCancel(const CancelSeen& seen) {
    if (!seen.failed.empty()) return {Kind::Skip, seen.failed};
    if (!seen.closed) return {Kind::Fail, "the dialog was still open 3 s after Cancel"};
    // Two missing keys compare equal as optionals, so a key missing before the changes has to fail
    // by a test of its own.
    if (!seen.before || seen.before != seen.after)
        return {Kind::Fail, "the key held " + KeyText(seen.before) + " before the changes and " + KeyText(seen.after) +
                                " after Cancel"};
    if (!seen.reopened.opened) return {Kind::Fail, "no Settings dialog from the menu's Settings item after Cancel"};
    const DialogShown& before = seen.shownBefore;
    const DialogShown& after = seen.reopened;
    // An untouched key does not show that the program dropped the changes, as it could still hold
    // them in memory; the next opening tells. WHEN is left out of the comparison, since it words
    // the time of each opening.
    if (after.now != before.now || after.never != before.never || after.size != before.size ||
        after.launch != before.launch)
        return {Kind::Fail, "the key is as before, but the next opening shows Sleep Now " + Corners(after.now) +
                                ", Sleep Never " + Corners(after.never) + ", \"" + after.size + "\" and the box " +
                                (after.launch ? "checked" : "clear") + ", where the one before showed " +
                                Corners(before.now) + ", " + Corners(before.never) + ", \"" + before.size + "\" and " +
                                (before.launch ? "checked" : "clear")};
    return {Kind::Pass, "the key byte for byte as before, and the next opening as the one before"};
}

// The checks follow the cursor's path: new Sleep Never, new Sleep Now, old Sleep Now. Of BEFORE
// only the Sleep Now corner is used, and it must be neither of the new corners, or the flag
// staying off there would prove nothing.
Verdict JudgeActsAtOnce(const CornersSeen& seen, const DozwellSettings& now, const DozwellSettings& before) {
    const std::string never = CornerName(now.never);
    const std::string sleepNow = CornerName(now.now);
    const std::string old = CornerName(before.now);
    // Tests whether there is a time, not its size: 0 ms counts as gone off. The pass text can read
    // *seen.offAfter only because of this return.
    if (!seen.offAfter)
        return {Kind::Fail, "the screen saver's flag did not go off within 2.5 s of the cursor resting in the new Sleep "
                            "Never corner, " +
                                never};
    if (!seen.heldInNow)
        return {Kind::Fail, "the flag went on again on the first tick after the cursor went from " + never +
                                " straight to " + sleepNow + ": Dozwell took the new Sleep Now corner for no corner"};
    if (!seen.onInOldNow)
        return {Kind::Fail, "the flag stayed off when the cursor went on to " + old +
                                ", the old Sleep Now corner: Dozwell still takes it for Sleep Now"};
    return {Kind::Pass, "the flag off " + std::to_string(*seen.offAfter) + " ms after the rest in " + never +
                            ", held through a tick in " + sleepNow + ", on in " + old};
}

}  // namespace check
