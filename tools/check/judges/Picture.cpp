/*
 * Matches screen pictures by exact equality of size and pixels, without tolerance, so a name from
 * WhichPicture is the only one that fits just where NotToldApart finds no two known pictures
 * alike.
 */
#include "judges/Picture.h"

namespace check {

std::optional<std::string> WhichPicture(const Picture& seen, const std::vector<NamedPicture>& known) {
    for (const auto& picture : known)
        if (picture.picture == seen) return picture.name;
    return std::nullopt;
}

std::string NotToldApart(const std::vector<NamedPicture>& known) {
    for (std::size_t i = 0; i < known.size(); ++i) {
        // Comes before the pairs, so two empty pictures are reported as nothing shown, not as
        // alike.
        if (known[i].picture.pixels.empty()) return "the screen showed nothing where " + known[i].name + " was";
        for (std::size_t j = i + 1; j < known.size(); ++j)
            if (known[i].picture == known[j].picture)
                return known[i].name + " and " + known[j].name + " look alike on the screen, pixel for pixel";
    }
    return {};
}

std::string Differences(const Picture& seen, const Picture& expected) {
    // The loop below indexes both pictures by SEEN's width and height, so unequal sizes must
    // return here.
    if (seen.width != expected.width || seen.height != expected.height || seen.pixels.size() != expected.pixels.size())
        return std::to_string(seen.width) + " x " + std::to_string(seen.height) + " pixels where " +
               std::to_string(expected.width) + " x " + std::to_string(expected.height) + " were expected";
    std::string rows;
    int first = -1;
    // Ends the open run of differing rows; FIRST is -1 when none is open. If rows 14 to 19 differ,
    // row 14 sets FIRST and row 20, alike again, closes "14 to 19".
    const auto close = [&](int last) {
        if (first < 0) return;
        rows += (rows.empty() ? "" : ", ") + std::to_string(first) + (last > first ? " to " + std::to_string(last) : "");
        first = -1;
    };
    for (int y = 0; y < seen.height; ++y) {
        bool same = true;
        for (int x = 0; x < seen.width && same; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(seen.width) + x;
            same = seen.pixels[at] == expected.pixels[at];
        }
        if (!same && first < 0) first = y;
        if (same) close(y - 1);
    }
    // A run that reaches the bottom has no like row after it to close it.
    close(seen.height - 1);
    if (rows.empty()) return "no difference";
    return "rows " + rows + " of " + std::to_string(seen.height) + " from the top differ";
}

}  // namespace check
