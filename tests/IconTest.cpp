// The six icon images in the compiled resource file, pixel by pixel against
// the pictures drawn below.

#include "res/ResourceIds.h"
#include "CompiledResources.h"
#include "sim/ResFile.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Sim::Res;

const ResFile& Resources() { return CompiledResources(); }

// One letter per pixel; '.' is transparent.
const std::map<char, Rgb> Colours = {
    {'K', {0, 0, 0}},       // black
    {'G', {128, 128, 128}}, // grey
    {'s', {192, 192, 192}}, // silver
    {'B', {0, 0, 255}},     // blue
    {'L', {0, 255, 0}},     // lime
    {'g', {0, 128, 0}},     // green
    {'R', {255, 0, 0}},     // red
    {'m', {128, 0, 0}},     // maroon
    {'Y', {255, 255, 0}},   // yellow
    {'o', {128, 128, 0}},   // olive
};

using Picture = std::vector<std::string>;

// 16 rows of 16 letters; the bottom row and the last column hold the transparent pixels.
const Picture AppSmall = {
    "GGGGGGGGGGGGGGG.",
    "GsssKKKKKKKKKKG.",
    "GsssKKKBKKKKKKG.",
    "GsssKKBBBKKKKKG.",
    "GKKKKKKBKKKKKKG.",
    "GKKKKKKBKKKKKKG.",
    "GKKBKKKKKKKBKKG.",
    "GKBBBBKKKBBBBKG.",
    "GKKBKKKKKKKBKKG.",
    "GKKKKKKBKKKKKKG.",
    "GKKKKKKBKKKKKKG.",
    "GKKKKKBBBKKsssG.",
    "GKKKKKKBKKKsssG.",
    "GKKKKKKKKKKsssG.",
    "GGGGGGGGGGGGLGG.",
    ".....GGGGGG.....",
};

// Drawn on its own at 32 by 32, not scaled up from the small picture, so a change to one does not
// carry over to the other.
const Picture AppLarge = {
    "................................",
    "................................",
    "..GGGGGGGGGGGGGGGGGGGGGGGGGGG...",
    ".GGGGGGGGGGGGGGGGGGGGGGGGGGGGGs.",
    ".GGGKKKKKKKKKKKKKKKKKKKKKKKGGGs.",
    ".GGKsssssKKKKKKKKKKKKKKKKKKKGGs.",
    ".GGKsssssGKKKKKKKKKKKKKKKKKKGGs.",
    ".GGKsssssGKKKKKKKKKKKKKKKKKKGGs.",
    ".GGKsssssGKKKKKBKKKKKKKKKKKKGGs.",
    ".GGKsssssGKKKKBBBKKKKKKKKKKKGGs.",
    ".GGKKGGGGGKKKBBBBBKKKKKKKKKKGGs.",
    ".GGKKKKKKKKKKKKBKKKKKKKKKKKKGGs.",
    ".GGKKKKKKKKKKKKBKKKKKKKKKKKKGGs.",
    ".GGKKKKKKKBKKKKBKKKKBKKKKKKKGGs.",
    ".GGKKKKKKBBKKKKKKKKKBBKKKKKKGGs.",
    ".GGKKKKKBBBBBBKKKBBBBBBKKKKKGGs.",
    ".GGKKKKKKBBKKKKKKKKKBBKKKKKKGGs.",
    ".GGKKKKKKKBKKKKBKKKKBKKKKKKKGGs.",
    ".GGKKKKKKKKKKKKBKKKKKKKKKKKKGGs.",
    ".GGKKKKKKKKKKKKBKKKKKKKKKKKKGGs.",
    ".GGKKKKKKKKKKBBBBBKKKKKKKKKKGGs.",
    ".GGKKKKKKKKKKKBBBKKKKKsssssKGGs.",
    ".GGKKKKKKKKKKKKBKKKKKKsssssGGGs.",
    ".GGKKKKKKKKKKKKKKKKKKKsssssGGGs.",
    ".GGKKKKKKKKKKKKKKKKKKKsssssGGGs.",
    ".GGKKKKKKKKKKKKKKKKKKKsssssGGGs.",
    ".GGGKKKKKKKKKKKKKKKKKKKGGGGGGGs.",
    ".GGGGGGGGGGGGGGGGGGGGGGGGGGGGGs.",
    "..GGGGGGGGGGGGGGGGGGGGGGLLGGG...",
    "...........KKKKKKKK.............",
    "......GGGGGGGGGGGGGGGGGG........",
    "....ssssssssssssssssssssss......",
};

const Picture Inactive = {
    "................",
    ".GGGGGGGGGGGGGG.",
    ".GsssKKKKKKKKKG.",
    ".GsssKYYYKKKKKG.",
    ".GsssYYKYYKKKKG.",
    ".GKKYYKKKYYKKKG.",
    ".GKKYKKKKKYYKKG.",
    ".GKKKKKKKKYYKKG.",
    ".GKKKKKKKYYKKKG.",
    ".GKKKKKKYYKKKKG.",
    ".GKKKKKYYKKKKKG.",
    ".GKKKKKYYKKsssG.",
    ".GKKKKKKKKKsssG.",
    ".GKKKKKYYKKsssG.",
    ".GGGGGGYYGGGLGG.",
    ".....GGGGGG.....",
};

// 'F' is the mark's face colour and 'S' its shadow.
const Picture Exclamation = {
    "................",
    ".GGGGGGGGGGGGGG.",
    ".GsssKKKKKKKKKG.",
    ".GsssKKFFKKKKKG.",
    ".GsssKKFFSKKKKG.",
    ".GKKKKKFFSKKKKG.",
    ".GKKKKKFFSKKKKG.",
    ".GKKKKKFFSKKKKG.",
    ".GKKKKKFFSKKKKG.",
    ".GKKKKKFFSKKKKG.",
    ".GKKKKKKSSKKKKG.",
    ".GKKKKKFFKKsssG.",
    ".GKKKKKFFSKsssG.",
    ".GKKKKKKSSKsssG.",
    ".GGGGGGGGGGGLGG.",
    ".....GGGGGG.....",
};

// Takes its own copy of the drawing, so the shared template stays unchanged for the next caller.
// With 'R' and 'm', the letters "FFS" become "RRm"; all other letters pass through.
Picture Coloured(Picture p, char face, char shadow)
{
    for (std::string& row : p)
        for (char& c : row)
            c = c == 'F' ? face : c == 'S' ? shadow : c;
    return p;
}

// Returns void because the ASSERT macros leave the function with a plain return. They end this
// helper only, not the test that called it.
void ExpectPicture(const IconImage& image, const Picture& expected)
{
    // Both sizes are checked before the pixel loop, which indexes the drawing by the image's width
    // and height; a short row would otherwise be read past its end.
    ASSERT_EQ(image.Height, int(expected.size()));
    for (const std::string& row : expected)
        ASSERT_EQ(image.Width, int(row.size())) << "drawing rows must be as wide as the image";
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            // Names the pixel in every failure reported within this pass of the loop.
            SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            const char want = expected[y][x];
            // A transparent pixel needs mask 1 and colour 0. An icon is drawn by AND with the
            // mask, then XOR with the colour: 1 keeps the background and 0 leaves it unaltered,
            // while another colour would invert parts of it.
            if (want == '.') {
                EXPECT_EQ(image.MaskAt(x, y), 1);
                EXPECT_EQ(image.ColourAt(x, y), 0);
                continue;
            }
            ASSERT_EQ(image.MaskAt(x, y), 0);
            // Guards the palette lookup on the next line; an index past the end stops the
            // comparison here.
            ASSERT_LT(image.ColourAt(x, y), image.Palette.size());
            const Rgb got = image.Palette[image.ColourAt(x, y)];
            // Throws for a letter that has no entry in Colours, such as an 'F' or 'S' that was not
            // replaced by Coloured, so a mistake in a drawing cannot pass as a match.
            const Rgb rgb = Colours.at(want);
            EXPECT_TRUE(got == rgb) << "want '" << want << "', got (" << int(got.R) << ", "
                                    << int(got.G) << ", " << int(got.B) << ")";
        }
    }
}

// One image to check: the group it is reached through, its width in pixels within that group, and
// the drawing it must match.
struct ImageCase {
    const char* Name;
    uint16_t Group;
    int Size;
    Picture Expected;
};

// Three of the icons share the Exclamation drawing and differ only in the mark's two colours: lime
// and green for NowIcon, red and maroon for NeverIcon, yellow and olive for ActiveIcon. A change
// to that drawing therefore alters the expectation for all three.
std::vector<ImageCase> ImageCases()
{
    return {
        {"AppIcon16", AppIcon, 16, AppSmall},
        {"AppIcon32", AppIcon, 32, AppLarge},
        {"InactiveIcon", InactiveIcon, 16, Inactive},
        {"NowIcon", NowIcon, 16, Coloured(Exclamation, 'L', 'g')},
        {"NeverIcon", NeverIcon, 16, Coloured(Exclamation, 'R', 'm')},
        {"ActiveIcon", ActiveIcon, 16, Coloured(Exclamation, 'Y', 'o')},
    };
}

// The image of one size in a group, reached through the group as the loader does.
std::optional<IconImage> ImageOf(uint16_t group, int size)
{
    // A group holds no pixels, only a directory whose entries give each image's size and the id of
    // a separate icon resource. A missing group, an undecodable directory and a size not listed
    // all give nullopt.
    const Entry* groupEntry = FindEntry(Resources(), TypeGroupIcon, group);
    if (!groupEntry) return std::nullopt;
    const auto entries = DecodeIconGroup(groupEntry->Data);
    if (!entries) return std::nullopt;
    for (const IconGroupEntry& e : *entries) {
        // The first entry of the wanted width decides. If its image is missing or cannot be
        // decoded the result is nullopt, and later entries are not tried.
        if (e.Width != size) continue;
        const Entry* image = FindEntry(Resources(), TypeIcon, e.Id);
        return image ? DecodeIconImage(image->Data) : std::nullopt;
    }
    return std::nullopt;
}

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.Name; }

class IconImageTest : public testing::TestWithParam<ImageCase> {};

TEST_P(IconImageTest, MatchesItsDrawing)
{
    const auto image = ImageOf(GetParam().Group, GetParam().Size);
    // Stops before the dereferences below when the image was not found.
    ASSERT_TRUE(image) << "no " << GetParam().Size << " pixel image";
    // Four bits per pixel give palette indexes 0 to 15, which fits the sixteen colours tested
    // below.
    EXPECT_EQ(image->BitCount, 4);
    ExpectPicture(*image, GetParam().Expected);
}

// ExpectPicture compares the resulting colours, so a reordered palette with matching indexes would
// pass there. This test pins the order as well.
TEST_P(IconImageTest, UsesTheStandardSixteenColourPalette)
{
    const auto image = ImageOf(GetParam().Group, GetParam().Size);
    ASSERT_TRUE(image);
    // Position is the palette index: 0 is black, 9 is red, 15 is white. The vectors compare equal
    // only with the same length and the same order.
    const std::vector<Rgb> vga = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    EXPECT_TRUE(image->Palette == vga);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(AllImages, IconImageTest, testing::ValuesIn(ImageCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(IconGroups, OnlyAppIconHasALargeImage)
{
    for (uint16_t group : {AppIcon, InactiveIcon, NowIcon, NeverIcon, ActiveIcon}) {
        SCOPED_TRACE("group " + std::to_string(group));
        EXPECT_TRUE(ImageOf(group, 16));
        // Compares two truth values, so it fails both when AppIcon lacks its 32 pixel image and
        // when another group has gained one.
        EXPECT_EQ(ImageOf(group, 32).has_value(), group == AppIcon);
    }
}

}  // namespace
