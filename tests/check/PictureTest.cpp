// Pictures read off the screen: which known one a capture is, whether the
// known ones can be told apart at all, and where two differ.
#include "judges/Picture.h"

#include <gtest/gtest.h>

using namespace check;

namespace {

// A W x H picture of one colour, with the pixel at (X, Y) another.
Picture Plain(int width, int height, std::uint32_t colour, int x = -1, int y = -1, std::uint32_t other = 0) {
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour)};
    if (x >= 0) picture.pixels[static_cast<std::size_t>(y * width + x)] = other;
    return picture;
}

TEST(PictureTest, WhichKnownPictureACaptureIs) {
    const std::vector<NamedPicture> known = {{"ActiveIcon", Plain(4, 4, 0x808080, 1, 1, 0xFFFF00)},
                                             {"NowIcon", Plain(4, 4, 0x808080, 1, 1, 0x00FF00)}};
    EXPECT_EQ(WhichPicture(Plain(4, 4, 0x808080, 1, 1, 0x00FF00), known), "NowIcon");
    EXPECT_EQ(WhichPicture(Plain(4, 4, 0x808080, 1, 1, 0xFF0000), known), std::nullopt);
    EXPECT_EQ(WhichPicture(Plain(4, 5, 0x808080, 1, 1, 0xFFFF00), known), std::nullopt);
    EXPECT_EQ(WhichPicture({}, known), std::nullopt);
}

TEST(PictureTest, KnownPicturesMustDifferAndBeThere) {
    EXPECT_EQ(NotToldApart({{"a", Plain(2, 2, 1)}, {"b", Plain(2, 2, 2)}}), "");
    EXPECT_EQ(NotToldApart({{"a", Plain(2, 2, 1)}, {"b", Plain(2, 2, 1)}}),
              "a and b look alike on the screen, pixel for pixel");
    EXPECT_EQ(NotToldApart({{"a", Plain(2, 2, 1)}, {"b", {}}}), "the screen showed nothing where b was");
}

TEST(PictureTest, WhereTwoDiffer) {
    const Picture menu = Plain(10, 79, 0xC0C0C0);
    Picture other = menu;
    for (int y = 14; y < 20; ++y) other.pixels[static_cast<std::size_t>(y * 10 + 3)] = 0;
    other.pixels[static_cast<std::size_t>(60 * 10)] = 0;
    EXPECT_EQ(Differences(other, menu), "rows 14 to 19, 60 of 79 from the top differ");
    EXPECT_EQ(Differences(menu, menu), "no difference");
    EXPECT_EQ(Differences(Plain(10, 60, 0), menu), "10 x 60 pixels where 10 x 79 were expected");
}

}  // namespace
