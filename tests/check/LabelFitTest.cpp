// Whether a dialog's texts fit, from the widths measured in its own font:
// the checker's own label, sized to its text, must fit and one a pixel
// narrower must not, before any of Dozwell's is judged; and a font that is
// not the template's, or not Windows' own, makes every width a guess.
#include "judges/LabelFit.h"

#include <gtest/gtest.h>

#include <string>

using namespace check;

namespace {

// Leaves wraps and the needed sizes at their defaults, so the text's width against the room's is
// what such a label is judged by.
Label OneLine(const std::string& control, int text, int room) {
    return {.dialog = "Settings", .control = control, .textWidth = text, .roomWidth = room};
}

// A static that wraps: its lines must fit the control's height too.
Label Wrapping(const std::string& control, int text, int room, int neededWidth, int neededHeight, int roomHeight) {
    // The text's width is that of the unwrapped line and may exceed the room. The needed width and
    // height are those of the text once wrapped: 240 px of text in a room of 159 becomes 150 x 26.
    return {.dialog = "Settings",
            .control = control,
            .textWidth = text,
            .roomWidth = room,
            .wraps = true,
            .neededWidth = neededWidth,
            .neededHeight = neededHeight,
            .roomHeight = roomHeight};
}

// Equal counts as fitting: 44 px in 44 passes, 169 in 168 does not. For a static that wraps, the
// unwrapped width does not decide, and both wrapped sizes must fit. 240 px in 159 passes because
// 150 x 26 goes into 159 x 29. A height of 24 in 15 fails although its width of 41 fits, and a
// word of 70 in 60 fails although its height of 13 fits.
TEST(LabelFitTest, ALabelFitsItsRoom) {
    struct Case {
        const char* what;
        Label label;
        bool fits;
    };
    const Case cases[] = {
        {.what = "narrower", .label = OneLine("OK", 12, 57), .fits = true},
        {.what = "exactly as wide", .label = OneLine("\"Top Left\"", 44, 44), .fits = true},
        {.what = "a pixel too wide", .label = OneLine("\"Launch screen saver at startup\"", 169, 168), .fits = false},
        {.what = "two lines in a control two lines tall",
         .label = Wrapping("\"Copyright ...\"", 240, 159, 150, 26, 29),
         .fits = true},
        {.what = "the second line cut off (\"Corner Size:\" as \"Corner\")",
         .label = Wrapping("\"Corner Size:\"", 61, 59, 41, 24, 15),
         .fits = false},
        {.what = "one word wider than the control",
         .label = Wrapping("\"Vantorell\"", 70, 60, 70, 13, 29),
         .fits = false},
    };
    for (const auto& c : cases) EXPECT_EQ(Fits(c.label), c.fits) << c.what;
}

// Each case is a passing observation with something changed. The cases that put the measure in
// doubt also add a label that is too wide, so their Skip shows that the doubt comes before the
// failure: a width that cannot be relied on must not be held against Dozwell.
TEST(LabelFitTest, JudgedOnlyWhereTheMeasureHoldsAndTheFontIsWindowsOwn) {
    // The passing state the cases start from. The checker's own label fits at 61 in 61 and not at
    // 61 in 60, which shows the measure is right to the pixel. Of the two labels judged, "Top
    // Left" has 56 - 40 = 16 px to spare and OK has 57 - 12 = 45, so the Pass text must name the
    // first as the tightest.
    const TextFitsSeen good = {.wantedFont = "MS Sans Serif",
                               .gotFont = "MS Sans Serif",
                               .ownFitted = OneLine("the checker's own \"Corner Size:\"", 61, 61),
                               .ownNarrower = OneLine("the checker's own \"Corner Size:\"", 61, 60),
                               .labels = {OneLine("\"Top Left\" (551)", 40, 56), OneLine("OK (1)", 12, 57)}};
    // Changes a copy, so no case sees what another one changed, and the passing state stays as it
    // was for all of them.
    auto with = [&](auto change) {
        TextFitsSeen seen = good;
        change(seen);
        return seen;
    };
    const Label tooWide = Wrapping("\"Corner Size:\" (static)", 61, 59, 41, 24, 15);
    struct Case {
        const char* what;
        TextFitsSeen seen;
        Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {.what = "everything fits", .seen = good, .kind = Kind::Pass,
         .text = "every label fits, the tightest Settings, \"Top Left\" (551): its text 40 px wide"},
        {.what = "a label too wide",
         .seen = with([&](TextFitsSeen& s) { s.labels.push_back(tooWide); }),
         .kind = Kind::Fail,
         .text = "Settings, \"Corner Size:\" (static): its text 61 px wide, the control's room 59 px, wrapped 41 x 24 "
                 "px in 59 x 15"},
        {.what = "Dozwell's dialog did not open",
         .seen = with([](TextFitsSeen& s) { s.dozwellFailed = "no Settings dialog within 5 s"; }),
         .kind = Kind::Fail,
         .text = "no Settings dialog"},
        {.what = "the checker cannot read the template",
         .seen = with([](TextFitsSeen& s) { s.unavailable = "no dialog 500 in the exe"; }),
         .kind = Kind::Skip,
         .text = "no dialog 500"},
        {.what = "its own label, sized to its text, does not fit",
         .seen = with([&](TextFitsSeen& s) {
             // 61 px in 58: the label sized to its own text is found too narrow, so the same
             // measure could fail labels of Dozwell's that do fit.
             s.ownFitted = OneLine("own", 61, 58);
             s.labels.push_back(tooWide);
         }),
         .kind = Kind::Skip,
         .text = "does not hold for a label of its own sized to its text"},
        {.what = "its own label, a pixel narrower, still fits",
         .seen = with([&](TextFitsSeen& s) {
             // 61 px in 62: the label meant to be too narrow passes, so the measure could let
             // through a text that is cut by a pixel.
             s.ownNarrower = OneLine("own", 61, 62);
             s.labels.push_back(tooWide);
         }),
         .kind = Kind::Skip,
         .text = "a pixel narrower than its text still fits"},
        {.what = "its own check box draws its text cut though the measure has room for it",
         .seen = with([&](TextFitsSeen& s) {
             // Here both measured widths still agree, and it is the drawing that contradicts them:
             // the narrower box stopped at x 150 where the wider one reached x 165, so 15 px of
             // the text were lost.
             s.drawnOtherwise = "a check box of its own 170 px wide drew its text to x 150, one 270 px wide to x 165";
             s.labels.push_back(tooWide);
         }),
         .kind = Kind::Skip,
         .text = "does not hold for what its own labels draw: a check box of its own 170 px wide"},
        {.what = "its copy of the template laid out otherwise",
         .seen = with([&](TextFitsSeen& s) {
             // One layout is 1.5 times the other both ways (330 to 495, 364 to 546), so rooms
             // taken from the copy are not the rooms Dozwell's dialog has.
             s.layoutDiffers = "the checker's copy of the Settings template is 330 x 364, Dozwell's 495 x 546";
             s.labels.push_back(tooWide);
         }),
         .kind = Kind::Skip,
         .text = "Dozwell's 495 x 546"},
        {.what = "another font (as Wine's)",
         .seen = with([&](TextFitsSeen& s) {
             // The label that is too wide is not lost in the Skip: the expected text still names
             // it, in brackets after the reason, for whoever reads the log.
             s.gotFont = "Liberation Sans";
             s.labels.push_back(tooWide);
         }),
         .kind = Kind::Skip,
         .text = "the dialog got the font Liberation Sans, not the MS Sans Serif its template names, so the widths are "
                 "not Windows' (too wide: Settings, \"Corner Size:\" (static): its text 61 px wide"},
        {.what = "a font of the same name, not Windows' own",
         .seen = with([&](TextFitsSeen& s) {
             // The font got still has the name wanted, so comparing names cannot catch this; the
             // note that the fonts are not Windows' own has to be enough for a Skip.
             s.notWindows = "Wine 8.0";
             s.labels.push_back(tooWide);
         }),
         .kind = Kind::Skip,
         .text = "the fonts here are not Windows' own (Wine 8.0)"},
    };
    // The text is looked for inside the verdict's, so the wording around it may change, but the
    // reason and the measured numbers may not.
    for (const auto& c : cases) {
        const Verdict verdict = JudgeTextFits(c.seen);
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.text;
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.what << ": " << verdict.text;
    }
}

}  // namespace
