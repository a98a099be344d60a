/*
 * Draws the icon pictures in code, as palette indices. A picture starts out transparent from Blank
 * and is painted by Fill, Dot and Outline; later calls cover earlier ones, so their order matters
 * where shapes overlap. The status icons share StatusBackground and add their mark to it.
 * AllIconFiles groups the finished pictures under file names for the encoder.
 */
#include "Pictures.h"

namespace IconGen {
namespace {

Picture Blank(int size)
{
    return Picture{size, std::vector<uint8_t>(size * size, Clear)};
}

// Inclusive ranges, as the drawings are described: x0-x1 on rows y0-y1.
void Fill(Picture& p, int x0, int x1, int y0, int y1, uint8_t c)
{
    // Nothing is clipped, so coordinates must lie within 0 to Size - 1: at size 16, x = 16 on row
    // 2 is index 48, the first pixel of row 3.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            p.Pixels[y * p.Size + x] = c;
}

void Dot(Picture& p, int x, int y, uint8_t c)
{
    Fill(p, x, x, y, y, c);
}

// Takes two corners, x0, y0 and x1, y1, whereas Fill takes both x before both y. All are ints, so
// the compiler does not notice a mix-up.
void Outline(Picture& p, int x0, int y0, int x1, int y1, uint8_t c)
{
    Fill(p, x0, x1, y0, y0, c);
    Fill(p, x0, x1, y1, y1, c);
    Fill(p, x0, x0, y0, y1, c);
    Fill(p, x1, x1, y0, y1, c);
}

Picture AppSmall()
{
    Picture p = Blank(16);
    Outline(p, 0, 0, 14, 14, Grey);
    Fill(p, 1, 13, 1, 13, Black);
    Fill(p, 1, 3, 1, 3, Silver);
    Fill(p, 11, 13, 11, 13, Silver);
    // Replaces a pixel of the casing's bottom row, so it must come after Outline.
    Dot(p, 12, 14, Lime);
    Fill(p, 5, 10, 15, 15, Grey);

    // The arrows mirror each other around (7, 7), the centre of the 15-pixel monitor: their tips
    // lie 5 pixels away, at (7, 2), (7, 12), (2, 7) and (12, 7).
    Dot(p, 7, 2, Blue);                 // up
    Fill(p, 6, 8, 3, 3, Blue);
    Fill(p, 7, 7, 4, 5, Blue);
    Fill(p, 7, 7, 9, 10, Blue);         // down
    Fill(p, 6, 8, 11, 11, Blue);
    Dot(p, 7, 12, Blue);
    Dot(p, 2, 7, Blue);                 // left
    Fill(p, 3, 3, 6, 8, Blue);
    Fill(p, 4, 5, 7, 7, Blue);
    Fill(p, 9, 10, 7, 7, Blue);         // right
    Fill(p, 11, 11, 6, 8, Blue);
    Dot(p, 12, 7, Blue);
    return p;
}

Picture AppLarge()
{
    Picture p = Blank(32);
    Fill(p, 3, 27, 4, 26, Black);       // screen

    Fill(p, 2, 28, 2, 2, Grey);         // casing
    Fill(p, 1, 29, 3, 3, Grey);
    Fill(p, 1, 2, 4, 26, Grey);
    Fill(p, 28, 29, 4, 26, Grey);
    Fill(p, 1, 29, 27, 27, Grey);
    Fill(p, 2, 28, 28, 28, Grey);
    // Greys three corners of the screen. The fourth, (27, 26), turns grey with the shadow of the
    // bottom-right square.
    Dot(p, 3, 4, Grey);
    Dot(p, 27, 4, Grey);
    Dot(p, 3, 26, Grey);
    Fill(p, 30, 30, 3, 27, Silver);     // highlight

    Fill(p, 4, 8, 5, 9, Silver);        // top-left square and its shadow
    Fill(p, 9, 9, 6, 9, Grey);
    Fill(p, 5, 9, 10, 10, Grey);
    Fill(p, 22, 26, 21, 25, Silver);    // bottom-right square and its shadow
    Fill(p, 27, 27, 22, 25, Grey);
    Fill(p, 23, 27, 26, 26, Grey);

    Fill(p, 24, 25, 28, 28, Lime);      // power lamp
    Fill(p, 11, 18, 29, 29, Black);     // stand
    Fill(p, 6, 23, 30, 30, Grey);
    Fill(p, 4, 25, 31, 31, Silver);

    // Mirrored around (15, 15), with the tips 7 pixels away: 15 - 7 = 8 and 15 + 7 = 22.
    Dot(p, 15, 8, Blue);                // up
    Fill(p, 14, 16, 9, 9, Blue);
    Fill(p, 13, 17, 10, 10, Blue);
    Fill(p, 15, 15, 11, 13, Blue);
    Fill(p, 15, 15, 17, 19, Blue);      // down
    Fill(p, 13, 17, 20, 20, Blue);
    Fill(p, 14, 16, 21, 21, Blue);
    Dot(p, 15, 22, Blue);
    Dot(p, 8, 15, Blue);                // left
    Fill(p, 9, 9, 14, 16, Blue);
    Fill(p, 10, 10, 13, 17, Blue);
    Fill(p, 11, 13, 15, 15, Blue);
    Fill(p, 17, 19, 15, 15, Blue);      // right
    Fill(p, 20, 20, 13, 17, Blue);
    Fill(p, 21, 21, 14, 16, Blue);
    Dot(p, 22, 15, Blue);
    return p;
}

// The small monitor shared by the four status icons.
Picture StatusBackground()
{
    Picture p = Blank(16);
    // Starts one pixel further right and down than AppSmall's casing but ends at the same 14, so
    // the lamp and the stand keep their places.
    Outline(p, 1, 1, 14, 14, Grey);
    Fill(p, 2, 13, 2, 13, Black);
    Fill(p, 2, 4, 2, 4, Silver);
    Fill(p, 11, 13, 11, 13, Silver);
    Dot(p, 12, 14, Lime);
    Fill(p, 5, 10, 15, 15, Grey);
    return p;
}

Picture QuestionMark()
{
    Picture p = StatusBackground();
    const uint8_t c = Yellow;
    Fill(p, 6, 8, 3, 3, c);
    Fill(p, 5, 6, 4, 4, c);
    Fill(p, 8, 9, 4, 4, c);
    Fill(p, 4, 5, 5, 5, c);
    Fill(p, 9, 10, 5, 5, c);
    Dot(p, 4, 6, c);
    Fill(p, 10, 11, 6, 6, c);
    Fill(p, 10, 11, 7, 7, c);
    Fill(p, 9, 10, 8, 8, c);
    Fill(p, 8, 9, 9, 9, c);
    Fill(p, 7, 8, 10, 11, c);
    Fill(p, 7, 8, 13, 14, c);           // the dot reaches into the casing
    return p;
}

Picture ExclamationMark(uint8_t face, uint8_t shadow)
{
    Picture p = StatusBackground();
    // The shadow is the face moved one pixel right and down, painted only where the face does not
    // cover it. The bar, columns 7-8 on rows 3-9, would move to columns 8-9 on rows 4-10, of which
    // column 9 and row 10 show.
    Fill(p, 7, 8, 3, 9, face);
    Fill(p, 7, 8, 11, 12, face);
    Fill(p, 9, 9, 4, 9, shadow);
    Dot(p, 9, 12, shadow);
    Fill(p, 8, 9, 10, 10, shadow);
    Fill(p, 8, 9, 13, 13, shadow);
    return p;
}

}  // namespace

// Five files hold the six pictures, as AppIcon.ico carries two sizes. The generator loops over
// this list both to write and to check, so a new entry is covered by both.
std::vector<IconFile> AllIconFiles()
{
    // The order of the resource script's ICON statements numbers the images 1 to 6.
    return {
        {"AppIcon.ico", {AppSmall(), AppLarge()}},
        {"InactiveIcon.ico", {QuestionMark()}},
        {"NowIcon.ico", {ExclamationMark(Lime, Green)}},
        {"NeverIcon.ico", {ExclamationMark(Red, Maroon)}},
        {"ActiveIcon.ico", {ExclamationMark(Yellow, Olive)}},
    };
}

}  // namespace IconGen
