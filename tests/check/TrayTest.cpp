// What the tray shows of Dozwell, held against the checker's probe icons:
// the probe must show its pictures alike in two places and each of them
// unlike the others before a picture of Dozwell's is judged; the tip and
// the icon's being there, each state in turn.
#include "judges/Tray.h"

#include <gtest/gtest.h>

using namespace check;

namespace {

// Fills all four pixels of a 2 by 2 picture with one value, so two pictures made from different
// values differ in every pixel.
Picture Colour(std::uint32_t colour) { return {2, 2, std::vector<std::uint32_t>(4, colour)}; }

// The values 1 to 4 keep the pictures pairwise unlike. The order counts too: a test below reaches
// into a copy by index.
const std::vector<NamedPicture> Four = {{ActivePicture, Colour(1)},
                                        {InactivePicture, Colour(2)},
                                        {NowPicture, Colour(3)},
                                        {NeverPicture, Colour(4)}};

// An empty string means that the pictures can be judged. Any other string is the reason they
// can't, and the tests look for just a part of it.
TEST(TrayTest, TheProbeMustTellThePicturesApart) {
    EXPECT_EQ(PicturesUnavailable({.twinsAlike = true, .pictures = Four}), "");
    EXPECT_NE(PicturesUnavailable({.unplaced = "Shell_NotifyIconGetRect answers E_NOTIMPL", .pictures = Four})
                  .find("E_NOTIMPL"),
              std::string::npos);
    EXPECT_NE(PicturesUnavailable({.twinsAlike = false, .pictures = Four}).find("did not look alike"),
              std::string::npos);
    // Works on a copy, since Four is shared. Index 2, NowIcon, takes colour 1 from index 0,
    // ActiveIcon, so one pair clashes and the reason has to name both.
    std::vector<NamedPicture> alike = Four;
    alike[2].picture = alike[0].picture;
    EXPECT_NE(PicturesUnavailable({.twinsAlike = true, .pictures = alike}).find("ActiveIcon and NowIcon look alike"),
              std::string::npos);
}

// Each sighting says whether an icon was there, which named picture it matched, if any, and when
// it was seen. One sighting out of step fails the row, even after a good one.
TEST(TrayTest, EachStateShowsItsPicture) {
    const struct {
        const char* what;
        std::vector<IconSeen> seen;
        Kind kind;
        const char* in;
    } cases[] = {
        {"at rest, before and after", {{true, ActivePicture, "at rest"}, {true, ActivePicture, "after the visits"}},
         Kind::Pass, "ActiveIcon at rest, after the visits"},
        {"not back after a visit", {{true, ActivePicture, "at rest"}, {true, NowPicture, "after the visits"}},
         Kind::Fail, "showed NowIcon after the visits, where ActiveIcon was expected"},
        {"none of the four", {{true, std::nullopt, "at rest"}}, Kind::Fail, "none of Dozwell's four pictures at rest"},
        {"no icon", {{false, std::nullopt, "at rest"}}, Kind::Fail, "no icon of Dozwell's in the tray at rest"},
    };
    for (const auto& c : cases) {
        // The empty first argument says that nothing hinders judging; ActivePicture is then
        // expected at every sighting.
        const Verdict verdict = JudgePictures("", c.seen, ActivePicture);
        EXPECT_EQ(verdict.kind, c.kind) << c.what;
        EXPECT_NE(verdict.text.find(c.in), std::string::npos) << c.what << ": " << verdict.text;
    }
    // A reason in the first argument goes before the sightings: NowIcon in place of ActiveIcon
    // would fail, yet the verdict is Skip.
    EXPECT_EQ(JudgePictures("the probe's icons look alike", {{true, NowPicture, "at rest"}}, ActivePicture).kind,
              Kind::Skip);
}

TEST(TrayTest, TheTipInEachState) {
    const std::string way = "the tooltip shown while the cursor rests on the icon";
    EXPECT_EQ(JudgeTips("", way, {{"Dozwell Active", "at rest"}, {"Dozwell Active", "after the visits"}},
                        "Dozwell Active")
                  .kind,
              Kind::Pass);
    const Verdict changed =
        JudgeTips("", way, {{"Dozwell Active", "at rest"}, {"Dozwell Sleep Now", "after the visits"}}, "Dozwell Active");
    EXPECT_EQ(changed.kind, Kind::Fail);
    EXPECT_NE(changed.text.find("\"Dozwell Sleep Now\" after the visits"), std::string::npos) << changed.text;
    // A tip that is missing fails as a wrong one does, but with a reason in the first argument
    // even the right tip gives Skip.
    EXPECT_EQ(JudgeTips("", way, {{std::nullopt, "at rest"}}, "Dozwell Active").kind, Kind::Fail);
    EXPECT_EQ(JudgeTips("no way reads the probe's tip", way, {{"Dozwell Active", "at rest"}}, "Dozwell Active").kind,
              Kind::Skip);
}

TEST(TrayTest, ThereOrNotInEachState) {
    EXPECT_EQ(JudgePresence("", {{false, "at rest from the start on"}}, false).kind, Kind::Pass);
    EXPECT_EQ(JudgePresence("", {{true, "at rest from the start on"}}, false).kind, Kind::Fail);
    // The icon is expected in both sightings; the first agrees, and the second alone makes the
    // verdict Fail.
    EXPECT_EQ(JudgePresence("", {{true, "in the Sleep Never corner"}, {false, "on the Sleep Now corner's first tick"}},
                            true)
                  .kind,
              Kind::Fail);
    // The same sighting value fails two checks earlier; the reason turns it into a Skip.
    EXPECT_EQ(JudgePresence("Wine's tray shows no window", {{true, "at rest"}}, false).kind, Kind::Skip);
}

}  // namespace
