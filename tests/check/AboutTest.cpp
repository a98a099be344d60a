// The About box: the version its text shows against the version block's,
// and one box however often it is asked for.
#include "judges/About.h"

#include <gtest/gtest.h>

using namespace check;

namespace {

// The box's texts as Wine reads them (measured): OK, the version, the
// credit, the notice, the icon, and the empty static.
const std::vector<std::string> Texts = {"OK", "Dozwell 1.3", "Vantorell team",
                                        "Copyright (C) 2026 Vantorell. All rights reserved.", "", ""};

TEST(AboutTest, TheVersionIsTheVersionBlocks) {
    EXPECT_EQ(JudgeAboutVersion("1.3", Texts).kind, Kind::Pass);
    const Verdict other = JudgeAboutVersion("1.4", Texts);
    EXPECT_EQ(other.kind, Kind::Fail);
    EXPECT_NE(other.text.find("no text of the box reads \"Dozwell 1.4\""), std::string::npos) << other.text;
    EXPECT_NE(other.text.find("\"Dozwell 1.3\""), std::string::npos) << other.text;
    EXPECT_EQ(JudgeAboutVersion("1.3", {"OK", "Dozwell 1.3.0"}).kind, Kind::Fail);
    EXPECT_EQ(JudgeAboutVersion(std::nullopt, Texts).kind, Kind::Skip);
}

TEST(AboutTest, OneBoxHoweverOftenAskedFor) {
    EXPECT_EQ(JudgeAboutOnce(1, "the menu's About item was chosen again").kind, Kind::Pass);
    EXPECT_EQ(JudgeAboutOnce(2, "the menu's About item was chosen again").kind, Kind::Fail);
    EXPECT_EQ(JudgeAboutOnce(0, "the menu's About item was chosen again").kind, Kind::Fail);
}

}  // namespace
