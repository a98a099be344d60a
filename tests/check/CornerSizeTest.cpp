// A corner's band of 24 pixels: a point 23 in from both edges acts, and
// one 24 in from either edge does not; one that could not be told skips.
#include "judges/CornerSize.h"

#include <gtest/gtest.h>

using namespace check;

namespace {

// Rows of probed points go through JudgeBand, and both the kind of its verdict and a piece of its
// sentence are checked. At builds a point from its distances in from the top right corner: the
// edge's own column is 799, so 23 in gives x = 776 and 24 in gives 775, while y is the distance
// down itself. The expected sentences quote these coordinates.
BandPoint At(int inwardX, int inwardY, std::optional<bool> acted) {
    return {.x = 776 + 23 - inwardX, .y = inwardY, .inwardX = inwardX, .inwardY = inwardY, .acted = acted};
}

TEST(CornerSizeTest, ActsInsideTheBandAlone) {
    const struct {
        const char* what;
        std::vector<BandPoint> points;
        Kind kind;
        const char* in;
    } cases[] = {
        {"as it should", {At(24, 23, false), At(23, 24, false), At(23, 23, true)}, Kind::Pass, "with a size of 24"},
        {"the size of a first start", {At(24, 23, false), At(23, 24, false), At(23, 23, false)}, Kind::Fail,
         "inside the corner's band of 24 pixels, at (776, 23), 23 and 23 pixels in"},
        {"a pixel too wide to the side", {At(24, 23, true)}, Kind::Fail,
         "outside the corner's band of 24 pixels, at (775, 23), 24 and 23 pixels in"},
        {"a pixel too deep", {At(23, 24, true)}, Kind::Fail, "outside the corner's band of 24 pixels, at (776, 24)"},
        {"not told", {At(23, 23, std::nullopt)}, Kind::Skip, "could not be told"},
    };
    for (const auto& c : cases) {
        // Corner, size and action words are the same for each row, so the points alone decide the
        // verdict.
        const Verdict verdict = JudgeBand("Top Right", 24, c.points, "switched the screen saver's flag off");
        EXPECT_EQ(verdict.kind, c.kind) << c.what;
        EXPECT_NE(verdict.text.find(c.in), std::string::npos) << c.what << ": " << verdict.text;
    }
}

}  // namespace
