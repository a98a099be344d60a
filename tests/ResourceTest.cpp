// The compiled resource file read back item by item: menu, dialog templates,
// icon groups and version block.

#include "res/ResourceIds.h"
#include "CompiledResources.h"
#include "sim/ResFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Sim::Res {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// type; moved elsewhere, a failed comparison would print raw bytes. An ordinal prints as #1000, a
// text in quotes, so the two can't be confused in a message.
void PrintTo(const NameOrOrdinal& n, std::ostream* os) {
    if (n.IsOrdinal)
        *os << "#" << n.Ordinal;
    else
        *os << '"' << n.Text << '"';
}
}  // namespace Sim::Res

namespace {

using namespace Sim::Res;

const ResFile& Resources() { return CompiledResources(); }

const std::vector<uint8_t>& Data(uint16_t type, uint16_t id) { return ResourceData(type, id); }

// Style bits with their Win32 values.
constexpr uint32_t WsPopup = 0x80000000, WsChild = 0x40000000, WsVisible = 0x10000000;
// WsCaption already contains the WsBorder bit (0x00C00000 includes 0x00800000), so a dialog with a
// caption must not be expected to lack a border.
constexpr uint32_t WsCaption = 0x00C00000, WsBorder = 0x00800000, WsSysMenu = 0x00080000;
// On a top-level window these two bits mean the minimize and maximize boxes; on a control they
// mean the start of a group and a tab stop.
constexpr uint32_t WsGroup = 0x00020000, WsTabStop = 0x00010000;
constexpr uint32_t DsModalFrame = 0x80, DsSetFont = 0x40, Ds3dLook = 0x04;
// The button kinds are numbers in the low four bits, not flags to combine: 9 also has the bit of 1
// set. To learn the kind of a button, mask its style with 0xF and compare the whole value.
constexpr uint32_t BsPushButton = 0, BsDefPushButton = 1, BsAutoCheckBox = 3, BsGroupBox = 7, BsAutoRadioButton = 9;
constexpr uint32_t SsLeft = 0, SsIcon = 3, EsLeft = 0;
constexpr uint16_t MfGrayed = 0x1, MfDisabled = 0x2, MfChecked = 0x8;
// The id -1 as an unsigned 16-bit field holds it. Several labels share it, so it can't be used to
// look up one control.
constexpr uint16_t NoId = 65535;

TEST(ResourceFile, HoldsExactlyTheItemsOfTheProgramAllLanguageNeutral) {
    // A file that could not be read shows up here as an empty list. Stopping now gives the path
    // instead of a long difference of sets further down.
    ASSERT_FALSE(Resources().Entries.empty()) << "cannot read " << DOZWELL_RES_FILE;

    // Icons 1 to 6 are the single pictures; the group icons are the directories that refer to
    // them. A new resource of either kind needs its own pair here, as the sets are compared for
    // equality and an extra item fails just like a missing one.
    const std::set<std::pair<int, int>> expected = {
        {TypeIcon, 1},         {TypeIcon, 2},         {TypeIcon, 3},         {TypeIcon, 4},
        {TypeIcon, 5},         {TypeIcon, 6},         {TypeMenu, 100},       {TypeDialog, 500},
        {TypeDialog, 600},     {TypeGroupIcon, 1000}, {TypeGroupIcon, 1002}, {TypeGroupIcon, 1003},
        {TypeGroupIcon, 1004}, {TypeGroupIcon, 1005}, {TypeVersion, 1},
    };
    std::set<std::pair<int, int>> found;
    for (const Entry& e : Resources().Entries) {
        // The pair below is built from the ordinals, which say nothing for an item named by a
        // string, so such an item ends the test at once.
        ASSERT_TRUE(e.Type.IsOrdinal && e.Name.IsOrdinal) << "item named by string";
        // A set drops a repeated pair silently; only the flag returned by emplace shows that the
        // same type and id came twice.
        EXPECT_TRUE(found.emplace(e.Type.Ordinal, e.Name.Ordinal).second)
            << "type " << e.Type.Ordinal << " id " << e.Name.Ordinal << " twice";
        EXPECT_EQ(e.Language, 0) << "type " << e.Type.Ordinal << " id " << e.Name.Ordinal;
    }
    EXPECT_EQ(found, expected);
    // Besides being listed, an item must be found by type, id and language, here the neutral
    // language 0.
    EXPECT_NE(FindEntry(Resources(), TypeMenu, 100, 0), nullptr);
}

TEST(TrayMenuResource, OnePopupWithFiveEntriesInOrder) {
    const auto menu = DecodeMenu(Data(TypeMenu, TrayMenu));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 1u);
    const MenuItem& popup = menu->front();
    // MenuEnd marks the last item of its own level. The popup is the only item on the top level,
    // so it is also the last one there and carries both flags.
    EXPECT_EQ(popup.Flags, MenuPopup | MenuEnd);
    EXPECT_EQ(popup.Text, "Dozwell");

    struct Row {
        uint16_t Flags;
        uint16_t Id;
        const char* Text;
    };
    // The third row is the separator: no flags, id 0 and no text. MenuEnd stands only on the last
    // row; an entry added after Exit would have to take the flag over, or the menu would end too
    // early.
    const Row expected[] = {
        {.Flags = 0, .Id = 102, .Text = "&About..."},
        {.Flags = 0, .Id = 103, .Text = "&Settings..."},
        {.Flags = 0, .Id = 0, .Text = ""},
        {.Flags = 0, .Id = 104, .Text = "D&ozwell Active"},
        {.Flags = MenuEnd, .Id = 101, .Text = "&Exit"},
    };
    // The counts must agree before the loop, which indexes the children by the length of the
    // expected table.
    ASSERT_EQ(popup.Children.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        const MenuItem& item = popup.Children[i];
        EXPECT_EQ(item.Flags, expected[i].Flags);
        EXPECT_EQ(item.Id, expected[i].Id);
        EXPECT_EQ(item.Text, expected[i].Text);
        EXPECT_TRUE(item.Children.empty());
    }
}

TEST(TrayMenuResource, ActiveEntryStartsUnchecked) {
    const auto menu = DecodeMenu(Data(TypeMenu, TrayMenu));
    // These checks protect the index 3 below: the separator takes position 2, so the Active entry
    // is the fourth child.
    ASSERT_TRUE(menu && !menu->empty() && menu->front().Children.size() > 3);
    const MenuItem& active = menu->front().Children[3];
    EXPECT_EQ(active.Id, CmdActive);
    // The mask tests only the state bits, so the entry may gain other flags, such as MenuEnd,
    // without failing here.
    EXPECT_EQ(active.Flags & (MfChecked | MfGrayed | MfDisabled), 0);
}

struct ControlRow {
    uint16_t Id;
    const char* Class;
    std::optional<NameOrOrdinal> Text;  // none: our own wording, checked on its own
    uint32_t Style;                     // without WS_CHILD | WS_VISIBLE, which every control has
    // Dialog units, not pixels: Windows scales them by the dialog's font, so the same numbers give
    // another size on screen if the font changes.
    int16_t X, Y, Cx, Cy;
};

NameOrOrdinal Text(const char* s) { return {false, 0, s}; }
NameOrOrdinal Ordinal(uint16_t n) { return {true, n, ""}; }
const std::nullopt_t OwnWording = std::nullopt;

// Returns void because the fatal ASSERT macros need it. Such a failure leaves only this function,
// and the calling test goes on after the call.
void ExpectDialog(const DialogTemplate& d, const char* title, int16_t x, int16_t y, int16_t cx, int16_t cy,
                  const std::vector<ControlRow>& controls) {
    // Compared as a whole, so one extra style bit fails as well as a missing one.
    EXPECT_EQ(d.Style, WsPopup | WsVisible | WsCaption | WsSysMenu | DsModalFrame | DsSetFont | Ds3dLook);
    EXPECT_EQ(d.ExStyle, 0u);
    EXPECT_EQ(d.X, x);
    EXPECT_EQ(d.Y, y);
    EXPECT_EQ(d.Cx, cx);
    EXPECT_EQ(d.Cy, cy);
    EXPECT_EQ(d.Menu, NameOrOrdinal{}) << "no menu";
    EXPECT_EQ(d.ClassName, NameOrOrdinal{}) << "the system's dialog class";
    EXPECT_EQ(d.Title, title);
    EXPECT_EQ(d.PointSize, 8);
    EXPECT_EQ(d.FaceName, "MS Sans Serif");

    // Controls are matched by position, not by id, since labels share NoId. Different counts stop
    // here, before the loop could index past the shorter list.
    ASSERT_EQ(d.Items.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE("control #" + std::to_string(i + 1));
        const DialogItem& item = d.Items[i];
        const ControlRow& row = controls[i];
        EXPECT_EQ(item.Id, row.Id);
        EXPECT_EQ(item.ClassName, row.Class);
        // Only the text is skipped for a row without one; its class, style and place are still
        // compared.
        if (row.Text) {
            EXPECT_EQ(item.Text, *row.Text);
        }
        EXPECT_EQ(item.Style, WsChild | WsVisible | row.Style);
        EXPECT_EQ(item.ExStyle, 0u);
        EXPECT_EQ(item.X, row.X);
        EXPECT_EQ(item.Y, row.Y);
        EXPECT_EQ(item.Cx, row.Cx);
        EXPECT_EQ(item.Cy, row.Cy);
        EXPECT_TRUE(item.CreationData.empty());
    }
}

TEST(SettingsDialogResource, TemplateAsLaidOut) {
    const auto d = DecodeDialog(Data(TypeDialog, SettingsDialog));
    ASSERT_TRUE(d);
    // The order of the rows is part of the layout: it is the order in which Tab moves and the one
    // that decides which controls form a group. In both columns None comes after the four corners
    // although its id is the lowest.
    const std::vector<ControlRow> controls = {
        {1, "Button", Text("OK"), BsDefPushButton | WsTabStop, 64, 161, 42, 14},
        {2, "Button", Text("Cancel"), BsPushButton | WsTabStop, 113, 161, 42, 14},
        {501, "Button", Text("&Sleep Now"), BsGroupBox | WsGroup, 10, 9, 66, 87},
        {551, "Button", Text("Top Left"), BsAutoRadioButton | WsTabStop, 14, 22, 46, 11},
        {552, "Button", Text("Top Right"), BsAutoRadioButton | WsTabStop, 14, 34, 50, 11},
        {553, "Button", Text("Bottom Left"), BsAutoRadioButton | WsTabStop, 14, 46, 52, 11},
        {554, "Button", Text("Bottom Right"), BsAutoRadioButton | WsTabStop, 14, 58, 54, 11},
        {550, "Button", Text("None"), BsAutoRadioButton | WsTabStop, 14, 70, 54, 11},
        {502, "Button", Text("S&leep Never"), BsGroupBox | WsGroup, 86, 9, 66, 87},
        {561, "Button", Text("Top Left"), BsAutoRadioButton | WsTabStop, 92, 22, 46, 11},
        {562, "Button", Text("Top Right"), BsAutoRadioButton | WsTabStop, 92, 34, 48, 11},
        {563, "Button", Text("Bottom Left"), BsAutoRadioButton | WsTabStop, 92, 46, 52, 11},
        {564, "Button", Text("Bottom Right"), BsAutoRadioButton | WsTabStop, 92, 58, 54, 11},
        {560, "Button", Text("None"), BsAutoRadioButton | WsTabStop, 92, 70, 54, 11},
        {514, "Button", Text("Control Options"), BsGroupBox | WsGroup, 9, 100, 143, 50},
        {512, "Button", Text("L&aunch screen saver at startup"), BsAutoCheckBox | WsTabStop, 15, 114, 112, 10},
        {NoId, "Static", Text("Corner Size:"), SsLeft | WsGroup, 15, 130, 39, 10},
        {511, "Edit", Text(""), EsLeft | WsBorder | WsTabStop, 59, 128, 31, 13},
    };
    ExpectDialog(*d, "Settings", 200, 94, 166, 182, controls);
}

TEST(AboutDialogResource, TemplateAsLaidOut) {
    const auto d = DecodeDialog(Data(TypeDialog, AboutDialog));
    ASSERT_TRUE(d);
    // The picture is an icon control whose text is the ordinal 1000, a group icon from the same
    // resource file. The version line is joined from DOZWELL_VERSION at compile time, so a new
    // version needs no change here.
    const std::vector<ControlRow> controls = {
        {1, "Button", Text("OK"), BsDefPushButton | WsTabStop, 70, 110, 50, 14},
        {NoId, "Static", Text("Dozwell " DOZWELL_VERSION), SsLeft | WsGroup, 44, 20, 44, 10},
        {NoId, "Static", OwnWording, SsLeft | WsGroup, 8, 40, 60, 8},
        {NoId, "Static", OwnWording, SsLeft | WsGroup, 8, 50, 106, 18},
        {NoId, "Static", Ordinal(1000), SsIcon | WsBorder, 8, 10, 18, 20},
        {NoId, "Static", Text(""), SsLeft | WsGroup, 8, 72, 106, 26},
    };
    ExpectDialog(*d, "About Dozwell", 225, 96, 129, 133, controls);
}

TEST(AboutDialogResource, CreditAndCopyrightNameTheMaker) {
    const auto d = DecodeDialog(Data(TypeDialog, AboutDialog));
    // The indexes 2 and 3 below are the two rows marked OwnWording in the layout test. If controls
    // are added or reordered, they have to move along.
    ASSERT_TRUE(d && d->Items.size() == 6);
    const std::string credit = d->Items[2].Text.Text;
    const std::string copyright = d->Items[3].Text.Text;
    EXPECT_NE(credit.find("Vantorell"), std::string::npos) << credit;
    EXPECT_NE(copyright.find("Vantorell"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("2026"), std::string::npos) << copyright;
}

// Gives the first control with that id, or null. The pointer leads into the template passed in and
// is valid only as long as that template lives, so don't call this with a temporary.
const DialogItem* ItemById(const DialogTemplate& d, int id) {
    for (const DialogItem& item : d.Items)
        if (item.Id == id) return &item;
    return nullptr;
}

TEST(SettingsDialogResource, RadioButtonIdMinusBaseIsItsCorner) {
    const auto d = DecodeDialog(Data(TypeDialog, SettingsDialog));
    ASSERT_TRUE(d);
    // None is corner -1, so its button must sit directly below the base: with a base of 551, None
    // is 550 and the last corner, 3, is 554.
    EXPECT_EQ(NowRadioBase - 1, 550);
    EXPECT_EQ(NeverRadioBase - 1, 560);

    const char* const cornerNames[] = {"None", "Top Left", "Top Right", "Bottom Left", "Bottom Right"};
    for (int base : {NowRadioBase, NeverRadioBase}) {
        // Corners run from -1 to 3 and the names from 0 to 4, hence the index corner + 1. Corner 2
        // with base 551 is button 553, and cornerNames[3] is "Bottom Left".
        for (int corner = -1; corner <= 3; ++corner) {
            SCOPED_TRACE("base " + std::to_string(base) + " corner " + std::to_string(corner));
            const DialogItem* button = ItemById(*d, base + corner);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->Style & 0xF, BsAutoRadioButton);
            EXPECT_EQ(button->Text.Text, cornerNames[corner + 1]);
            EXPECT_EQ(button->Id - base, corner);
        }
    }
}

// Automatic radio buttons clear the others of their group, and a group lasts until the next
// control with WsGroup. Without that style on 502, both columns would be one group, and a choice
// on the right would clear the one on the left.
TEST(SettingsDialogResource, GroupStylesSplitTheControlsIntoTheirColumns) {
    const auto d = DecodeDialog(Data(TypeDialog, SettingsDialog));
    ASSERT_TRUE(d);
    std::vector<std::vector<int>> groups;
    for (const DialogItem& item : d->Items) {
        // The first control, OK, has no WsGroup, so the test for an empty list opens the first
        // group for it. From then on only the style opens a new one.
        if (groups.empty() || (item.Style & WsGroup)) groups.emplace_back();
        groups.back().push_back(item.Id);
    }
    // The size label opens the last group, which keeps the edit field apart from the checkbox.
    const std::vector<std::vector<int>> expected = {
        {1, 2}, {501, 551, 552, 553, 554, 550}, {502, 561, 562, 563, 564, 560}, {514, 512}, {NoId, 511},
    };
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(ItemById(*d, CornerSizeSpin), nullptr) << "the up-down control is created at run time";
}

// A group only describes pictures that are stored as items of their own. Each entry is therefore
// checked twice: against the expected row, and against the picture it names.
TEST(IconGroupResources, EntriesDescribeTheirImages) {
    struct Row {
        uint16_t Group;
        std::vector<std::pair<int, uint16_t>> SizesAndImages;
    };
    const Row expected[] = {
        {.Group = AppIcon, .SizesAndImages = {{16, 1}, {32, 2}}}, {.Group = InactiveIcon, .SizesAndImages = {{16, 3}}},
        {.Group = NowIcon, .SizesAndImages = {{16, 4}}},          {.Group = NeverIcon, .SizesAndImages = {{16, 5}}},
        {.Group = ActiveIcon, .SizesAndImages = {{16, 6}}},
    };
    for (const Row& row : expected) {
        SCOPED_TRACE("group " + std::to_string(row.Group));
        const auto group = DecodeIconGroup(Data(TypeGroupIcon, row.Group));
        ASSERT_TRUE(group);
        // A fatal failure here ends the whole test, so the groups after this one stay unchecked
        // until it passes.
        ASSERT_EQ(group->size(), row.SizesAndImages.size());
        for (size_t i = 0; i < group->size(); ++i) {
            const IconGroupEntry& e = (*group)[i];
            const auto [size, image] = row.SizesAndImages[i];
            EXPECT_EQ(e.Width, size);
            EXPECT_EQ(e.Height, size);
            // The three values belong together: one plane of 4 bits gives 2 to the power of 4,
            // that is 16 colours.
            EXPECT_EQ(e.ColourCount, 16);
            EXPECT_EQ(e.Planes, 1);
            EXPECT_EQ(e.BitCount, 4);
            EXPECT_EQ(e.Id, image);
            // The group repeats the length of the picture, so it must equal the real size of that
            // item; a picture replaced without its directory entry fails here.
            EXPECT_EQ(e.BytesInRes, Data(TypeIcon, image).size());
            const auto decoded = DecodeIconImage(Data(TypeIcon, image));
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->Width, size);
            // An icon's bitmap header gives twice the height, for picture and mask together; the
            // decoded height is expected to be that of the picture alone.
            EXPECT_EQ(decoded->Height, size);
            EXPECT_EQ(decoded->BitCount, 4);
        }
    }
}

TEST(VersionResource, FixedPartStringsAndTranslation) {
    const auto v = DecodeVersion(Data(TypeVersion, 1));
    ASSERT_TRUE(v);
    // The high word is the major and the low word the minor number: 0x00010000 is 1.0, and with
    // the zero LS half the full version reads 1.0.0.0.
    EXPECT_EQ(v->FileVersionMS, 0x00010000u);
    EXPECT_EQ(v->FileVersionLS, 0u);
    EXPECT_EQ(v->ProductVersionMS, 0x00010000u);
    EXPECT_EQ(v->ProductVersionLS, 0u);
    EXPECT_EQ(v->FileFlagsMask, 0u);
    EXPECT_EQ(v->FileFlags, 0u);
    EXPECT_EQ(v->FileOS, 0x00040004u);  // VOS_NT_WINDOWS32
    EXPECT_EQ(v->FileType, 1u);         // VFT_APP
    EXPECT_EQ(v->FileSubtype, 0u);
    EXPECT_EQ(v->FileDateMS, 0u);
    EXPECT_EQ(v->FileDateLS, 0u);

    ASSERT_EQ(v->StringTables.size(), 1u);
    const StringTable& table = v->StringTables.front();
    // The key is the language and the code page in hex: 0409, then 04E4, which is 1252. Readers
    // build this key from the translation pair checked at the end, so changing one without the
    // other makes the strings unreachable.
    EXPECT_EQ(table.Key, "040904E4");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CompanyName", "Vantorell"},
        {"FileDescription", "Sleep corners program"},
        {"FileVersion", DOZWELL_VERSION},
        {"InternalName", "Dozwell.exe"},
        {"LegalCopyright", ""},  // own wording, checked below
        {"OriginalFilename", "Dozwell.exe"},
    };
    ASSERT_EQ(table.Strings.size(), expected.size());
    // Names and values are compared by position, so reordering the strings in the resource fails
    // too.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table.Strings[i].first, expected[i].first);
        // An empty expected value means that only the name is compared here.
        if (!expected[i].second.empty()) {
            EXPECT_EQ(table.Strings[i].second, expected[i].second) << expected[i].first;
        }
    }
    const std::string& copyright = table.Strings[4].second;
    EXPECT_NE(copyright.find("Vantorell"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("2026"), std::string::npos) << copyright;
    EXPECT_EQ(copyright.find('\n'), std::string::npos) << "one line";

    const std::vector<std::pair<uint16_t, uint16_t>> translation = {{0x0409, 1252}};
    EXPECT_EQ(v->Translations, translation);
}

// Every cut that removes real content must give an empty result, never a read
// past the end (the sanitizer build catches those).
TEST(ResourceDecoders, RejectTruncatedItems) {
    // The full item has to decode first; otherwise a decoder that refuses everything would pass.
    // The fatal check leaves only this lambda, so the other items are still tried.
    const auto cutsFail = [](const std::vector<uint8_t>& full, auto decode) {
        ASSERT_TRUE(decode(std::span<const uint8_t>(full)));
        // Each cut removes at least four bytes, since up to three at the end may be mere padding:
        // an item of 20 bytes is cut to 0 through 16. Writing n + 4 rather than size - 4 keeps the
        // unsigned arithmetic from wrapping on a very short item.
        for (size_t n = 0; n + 4 <= full.size(); ++n)
            EXPECT_FALSE(decode(std::span<const uint8_t>(full.data(), n))) << "cut to " << n << " bytes";
    };
    cutsFail(Data(TypeMenu, TrayMenu), [](auto s) { return DecodeMenu(s).has_value(); });
    cutsFail(Data(TypeDialog, SettingsDialog), [](auto s) { return DecodeDialog(s).has_value(); });
    cutsFail(Data(TypeDialog, AboutDialog), [](auto s) { return DecodeDialog(s).has_value(); });
    cutsFail(Data(TypeGroupIcon, AppIcon), [](auto s) { return DecodeIconGroup(s).has_value(); });
    cutsFail(Data(TypeIcon, 2), [](auto s) { return DecodeIconImage(s).has_value(); });
    cutsFail(Data(TypeVersion, 1), [](auto s) { return DecodeVersion(s).has_value(); });
}

// The extended formats lay out their fields differently from the plain ones. Read as plain
// templates they would give wrong values, so the decoders have to refuse them instead of returning
// something.
TEST(ResourceDecoders, RejectExtendedTemplates) {
    const std::vector<uint8_t> extendedDialog = {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                 0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(DecodeDialog(extendedDialog));
    const std::vector<uint8_t> extendedMenu = {1, 0, 4, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0};
    EXPECT_FALSE(DecodeMenu(extendedMenu));
}

}  // namespace
