// The settings record in the simulated registry: what a save leaves in the
// key, what a load takes from keys whole, broken or missing, the repair of the
// corners, and the registry behaviour the loader depends on.
#include "sim/SimDesktop.h"
#include "settings/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Runs SaveSettings, LoadSettings, NormaliseSettings and NeighbourCorner against the simulated
// registry and compares the global Settings record, the bytes left in the key and the log of
// registry calls with exact expectations. A typical test seeds values or plans a failure, sets
// Settings, makes the call and then looks at all of these. Settings and the simulated registry
// outlive a single test, so the fixtures reset what their tests use beforehand. Shared tables tie
// the order of writing, the order of reading and the expected record together. The last group
// calls the registry functions directly, since the store tests mean little unless those functions
// answer as expected.
bool operator==(const SettingsRecord& a, const SettingsRecord& b) {
    return a.NowCorner == b.NowCorner && a.NeverCorner == b.NeverCorner && a.CornerSize == b.CornerSize &&
           a.LaunchStart == b.LaunchStart;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SettingsRecord; inside the unnamed namespace below it would not be found and failures would
// print raw bytes.
void PrintTo(const SettingsRecord& s, std::ostream* out) {
    *out << "{Now " << s.NowCorner << ", Never " << s.NeverCorner << ", size " << s.CornerSize << ", launch "
         << s.LaunchStart << "}";
}

namespace Sim {
// Lives in Sim for the same lookup reason, as RegValue is declared there.
void PrintTo(const RegValue& value, std::ostream* out) {
    *out << "{type " << value.type << ",";
    // The cast makes the stream print a number instead of a character. Switching back to decimal
    // after each byte keeps later numbers in the same message, such as the type of a second value,
    // from coming out in hex.
    for (BYTE byte : value.data) *out << ' ' << std::hex << static_cast<int>(byte) << std::dec;
    *out << "}";
}
}  // namespace Sim

namespace {

// Relative to HKEY_CURRENT_USER. The same path is spelled out again in Create and Open, so the
// three must change together.
const std::string KeyPath = "Software\\Vantorell\\Dozwell";
const SettingsRecord Initial = {TopLeft, BottomRight, 3, 0};
// The exact text the simulator logs for the call, compared as a whole string. 0x20006 is
// KEY_WRITE, so a save that asked for other access rights would fail these tests even if it stored
// the right values.
const std::string Create =
    "RegCreateKeyExA(HKEY_CURRENT_USER, \"Software\\Vantorell\\Dozwell\", 0, NULL, 0, 0x20006, NULL)";
// 0x20019 is KEY_READ: a load asks for no right to write.
const std::string Open = "RegOpenKeyExA(HKEY_CURRENT_USER, \"Software\\Vantorell\\Dozwell\", 0, 0x20019)";

// The log keeps the order in which the calls happened, whatever the order of the names here. Calls
// outside this list are dropped, so the expectations cover registry traffic alone.
std::vector<std::string> RegistryCalls() {
    return Sim::CallsNamed({"RegCreateKeyExA", "RegOpenKeyExA", "RegSetValueExA", "RegQueryValueExA", "RegCloseKey"});
}

// The four bytes of a 32-bit number from 0 to 255, lowest byte first: Small(9) is 09 00 00 00.
std::vector<BYTE> Small(BYTE value) { return {value, 0, 0, 0}; }

class SettingsStoreTest : public testing::Test {
protected:
    // Both resets are needed. Settings is a global that would carry one test's record into the
    // next, and a registry left over would bring old keys, planned failures and handle numbers,
    // while the expected logs count handles from key 1.
    void SetUp() override {
        Sim::Reset();
        Settings = Initial;
    }
};

// A key as a save writes it, in the order of writing: Now 3, Never 0,
// CornerSize 9, LaunchStart 1. readPosition is the value's place among the
// load's reads.
struct StoredValue {
    // Also becomes the first part of a generated test name, so it may hold only letters, digits
    // and underscores.
    const char* name;
    std::int32_t SettingsRecord::*field;  // null for "dummy", which fills none
    int readPosition;
    std::vector<BYTE> data;
};
// The array runs in writing order, which differs from reading order at one place: Never is written
// second but read third, and Now is written third but read second. Tests that fail a read must
// therefore use readPosition and not the array index.
const StoredValue WholeKeyValues[] = {
    {.name = "dummy", .field = nullptr, .readPosition = 1, .data = Small(0)},
    {.name = "Never", .field = &SettingsRecord::NeverCorner, .readPosition = 3, .data = Small(0)},
    {.name = "Now", .field = &SettingsRecord::NowCorner, .readPosition = 2, .data = Small(3)},
    {.name = "CornerSize", .field = &SettingsRecord::CornerSize, .readPosition = 4, .data = Small(9)},
    {.name = "LaunchStart", .field = &SettingsRecord::LaunchStart, .readPosition = 5, .data = Small(1)},
};
void PrintTo(const StoredValue& value, std::ostream* out) { *out << value.name; }

// Tests of saving pass REG_DWORD. A save writes REG_NONE, so the type alone tells a rewritten
// value from an untouched one, even where the bytes happen to agree.
void SeedWholeKey(DWORD type = REG_NONE) {
    for (const StoredValue& value : WholeKeyValues) Sim::SeedValue(KeyPath, value.name, type, value.data);
}
// The record that WholeKeyValues decodes to: Now 3 is BottomRight and Never 0 is TopLeft. Change
// one and the other must follow.
const SettingsRecord WholeKey = {BottomRight, TopLeft, 9, 1};
// Differs from WholeKey in every field, so a kept field shows.
const SettingsRecord BeforeLoad = {TopRight, BottomLeft, 40, 0};

// ---- No key yet -------------------------------------------------------------------------

TEST_F(SettingsStoreTest, NoKeyLeavesTheInitialSettings) {
    EXPECT_EQ(LoadSettings(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Settings, Initial);
    // Normalising after a failed load must be harmless: corners 0 and 3 are in range and differ,
    // so there is nothing to repair.
    NormaliseSettings();
    EXPECT_EQ(Settings, Initial);
    EXPECT_FALSE(Sim::KeyExists(KeyPath));
    EXPECT_FALSE(Sim::KeyExists("Software\\Vantorell"));
    // No close is expected, because a failed open hands out no handle.
    EXPECT_THAT(RegistryCalls(), ElementsAre(Open));
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
}

// ---- Saving -------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, SaveWritesFiveFourByteValuesInOrder) {
    // CornerSize has four different bytes so that a wrong byte order or a truncated write shows:
    // 0x0A0B0C0D must be stored as 0D 0C 0B 0A. NoCorner is -1, which gives four FF bytes.
    Settings = {NoCorner, BottomLeft, 0x0A0B0C0D, 1};
    // The two functions report success in opposite ways: SaveSettings returns 1 for success and 0
    // for failure, while LoadSettings returns 0 for success and otherwise the error code of the
    // open.
    EXPECT_EQ(SaveSettings(), 1);
    // "dummy" carries the same bytes as Never, here 02 for BottomLeft, and is written before the
    // real values.
    EXPECT_THAT(RegistryCalls(), ElementsAre(Create, "RegSetValueExA(key 1, \"dummy\", 0, REG_NONE, [02 00 00 00], 4)",
                                             "RegSetValueExA(key 1, \"Never\", 0, REG_NONE, [02 00 00 00], 4)",
                                             "RegSetValueExA(key 1, \"Now\", 0, REG_NONE, [FF FF FF FF], 4)",
                                             "RegSetValueExA(key 1, \"CornerSize\", 0, REG_NONE, [0D 0C 0B 0A], 4)",
                                             "RegSetValueExA(key 1, \"LaunchStart\", 0, REG_NONE, [01 00 00 00], 4)",
                                             "RegCloseKey(key 1)"));
    EXPECT_THAT(Sim::ValueNames(KeyPath), ElementsAre("dummy", "Never", "Now", "CornerSize", "LaunchStart"));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "dummy"), (Sim::RegValue{REG_NONE, {0x02, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "Never"), (Sim::RegValue{REG_NONE, {0x02, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "Now"), (Sim::RegValue{REG_NONE, {0xFF, 0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "CornerSize"), (Sim::RegValue{REG_NONE, {0x0D, 0x0C, 0x0B, 0x0A}}));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "LaunchStart"), (Sim::RegValue{REG_NONE, {0x01, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
    EXPECT_EQ(Settings, (SettingsRecord{NoCorner, BottomLeft, 0x0A0B0C0D, 1}));
}

// The seeded values are REG_DWORD with other data, so the save has to replace the type as well as
// the bytes. The list of names staying at five shows that existing values are overwritten in
// place.
TEST_F(SettingsStoreTest, SaveReplacesEarlierValuesAndAddsNone) {
    SeedWholeKey(REG_DWORD);
    Settings = {TopRight, NoCorner, 5, 0};
    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_THAT(Sim::ValueNames(KeyPath), ElementsAre("dummy", "Never", "Now", "CornerSize", "LaunchStart"));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "dummy"), (Sim::RegValue{REG_NONE, {0xFF, 0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "Never"), (Sim::RegValue{REG_NONE, {0xFF, 0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "Now"), (Sim::RegValue{REG_NONE, Small(1)}));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "CornerSize"), (Sim::RegValue{REG_NONE, Small(5)}));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "LaunchStart"), (Sim::RegValue{REG_NONE, Small(0)}));
}

// Save and load each open the key afresh and close it before returning.
TEST_F(SettingsStoreTest, EachOperationOpensAndClosesItsOwnKey) {
    Settings = {TopLeft, TopRight, 4, 1};
    SaveSettings();
    SaveSettings();
    LoadSettings();
    LoadSettings();
    // The simulator numbers handles upwards and does not reuse a closed number, so two saves and
    // two loads show up as keys 1 to 4, and a handle shared between operations would break the
    // sequence.
    EXPECT_THAT(Sim::CallsNamed({"RegCreateKeyExA", "RegOpenKeyExA", "RegCloseKey"}),
                ElementsAre(Create, "RegCloseKey(key 1)", Create, "RegCloseKey(key 2)", Open, "RegCloseKey(key 3)",
                            Open, "RegCloseKey(key 4)"));
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
}

// ---- Save then load ----------------------------------------------------------------------

class SettingsRoundTripTest : public SettingsStoreTest, public testing::WithParamInterface<SettingsRecord> {};

TEST_P(SettingsRoundTripTest, LoadGivesBackWhatWasSaved) {
    Settings = GetParam();
    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_EQ(Sim::ReadValue(KeyPath, "dummy"), Sim::ReadValue(KeyPath, "Never"));
    // No saved record below contains a 7, so a field that the load fails to fill stands out.
    Settings = {7, 7, 7, 7};
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(Settings, GetParam());
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
}

// Corners such as 9 and -2 are included because neither saving nor loading repairs them; they must
// come back unchanged. INT_MAX and INT_MIN check that all 32 bits survive, sign included.
INSTANTIATE_TEST_SUITE_P(
    Records, SettingsRoundTripTest,
    testing::Values(SettingsRecord{TopLeft, BottomRight, 3, 0}, SettingsRecord{NoCorner, BottomLeft, 0x0A0B0C0D, 1},
                    SettingsRecord{TopRight, NoCorner, -5, -1}, SettingsRecord{NoCorner, NoCorner, 0, 0},
                    SettingsRecord{BottomRight, TopLeft, INT_MAX, INT_MIN}, SettingsRecord{9, -2, 1, 2}));

// ---- Loading --------------------------------------------------------------------------------

// Every read offers room for 4 bytes; "dummy" is read first, then Now before Never.
TEST_F(SettingsStoreTest, LoadReadsTheFiveValuesInOrder) {
    SeedWholeKey();
    Settings = BeforeLoad;
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(Settings, WholeKey);
    EXPECT_THAT(RegistryCalls(),
                ElementsAre(Open, "RegQueryValueExA(key 1, \"dummy\", NULL, buffer, 4)",
                            "RegQueryValueExA(key 1, \"Now\", NULL, buffer, 4)",
                            "RegQueryValueExA(key 1, \"Never\", NULL, buffer, 4)",
                            "RegQueryValueExA(key 1, \"CornerSize\", NULL, buffer, 4)",
                            "RegQueryValueExA(key 1, \"LaunchStart\", NULL, buffer, 4)", "RegCloseKey(key 1)"));
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
}

// Loading leaves the corners as stored; only NormaliseSettings repairs them.
TEST_F(SettingsStoreTest, LoadTakesNegativeAndLargeValuesAsStored) {
    Sim::SeedValue(KeyPath, "dummy", REG_NONE, Small(0));
    // Little-endian two's complement: FE FF FF FF is -2. Likewise 00 00 00 80 below is 0x80000000,
    // read as INT_MIN, and 78 56 34 12 is 0x12345678.
    Sim::SeedValue(KeyPath, "Now", REG_NONE, {0xFE, 0xFF, 0xFF, 0xFF});
    Sim::SeedValue(KeyPath, "Never", REG_NONE, Small(9));
    Sim::SeedValue(KeyPath, "CornerSize", REG_NONE, {0x00, 0x00, 0x00, 0x80});
    Sim::SeedValue(KeyPath, "LaunchStart", REG_NONE, {0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(Settings, (SettingsRecord{-2, 9, INT_MIN, 0x12345678}));
}

class SettingsValueTypeTest : public SettingsStoreTest, public testing::WithParamInterface<DWORD> {};

// The load goes by the length of a value and not by its type, so four bytes stored as REG_SZ count
// as much as a REG_DWORD. This matters because a save itself writes REG_NONE.
TEST_P(SettingsValueTypeTest, FourByteValuesLoadWhateverTheirType) {
    SeedWholeKey(GetParam());
    Settings = BeforeLoad;
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(Settings, WholeKey);
}

// 77 lies outside the types Windows predefines, which shows that unknown types are accepted too.
INSTANTIATE_TEST_SUITE_P(Types, SettingsValueTypeTest, testing::Values(REG_NONE, REG_DWORD, REG_BINARY, REG_SZ, 77u));

// ---- Keys edited by hand, and reads that fail ------------------------------------------------

enum class Damage { Missing, TwoBytes, EightBytes, ReadFails };

// The result ends up in generated test names, so it must stay alphanumeric and differ for each
// kind of damage.
std::string DamageName(Damage damage) {
    switch (damage) {
        case Damage::Missing: return "Missing";
        case Damage::TwoBytes: return "TwoBytes";
        case Damage::EightBytes: return "EightBytes";
        case Damage::ReadFails: return "ReadFails";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}
void PrintTo(Damage damage, std::ostream* out) { *out << DamageName(damage); }

class SettingsDamagedValueTest : public SettingsStoreTest,
                                 public testing::WithParamInterface<std::tuple<StoredValue, Damage>> {};

// The damaged value's field keeps what it had; every other field loads. A
// wrongly taken value would show as 7.
TEST_P(SettingsDamagedValueTest, OnlyItsOwnFieldKeepsItsValue) {
    const auto& [damaged, damage] = GetParam();
    for (const StoredValue& value : WholeKeyValues) {
        std::vector<BYTE> data = value.data;
        // Compares the text, since comparing two char pointers would compare addresses.
        if (std::string(value.name) == damaged.name) {
            // Skipping the seeding is what makes the value missing; the other four still create
            // the key, so the open succeeds.
            if (damage == Damage::Missing) continue;
            // A short value is read successfully with a reported size of 2, so the load has to
            // check the size as well as the result. Eight bytes do not fit the 4-byte buffer and
            // give ERROR_MORE_DATA instead.
            if (damage == Damage::TwoBytes) data = {0x07, 0x00};
            if (damage == Damage::EightBytes) data = {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
            // The data is well formed here, so only the planned failure can keep it out of the
            // record.
            if (damage == Damage::ReadFails) data = Small(7);
        }
        Sim::SeedValue(KeyPath, value.name, REG_NONE, data);
    }
    if (damage == Damage::ReadFails)
        Sim::FailRegistryCall("RegQueryValueExA", damaged.readPosition, ERROR_ACCESS_DENIED);
    Settings = BeforeLoad;

    // One unusable value is not an error for the load as a whole: it still returns 0.
    EXPECT_EQ(LoadSettings(), 0);

    SettingsRecord expected = WholeKey;
    // The null check matters because "dummy" has no field, and applying a null member pointer is
    // undefined. With CornerSize damaged the expected record is {3, 0, 40, 1}: 40 is kept from
    // BeforeLoad and the rest comes from the key.
    if (damaged.field) expected.*damaged.field = BeforeLoad.*damaged.field;
    EXPECT_EQ(Settings, expected);
    EXPECT_EQ(RegistryCalls().size(), 7u);  // the open, all five reads, the close
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
}

// Five values times four kinds of damage give 20 tests, with names such as NeverTwoBytes.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsDamagedValueTest,
    testing::Combine(testing::ValuesIn(WholeKeyValues),
                     testing::Values(Damage::Missing, Damage::TwoBytes, Damage::EightBytes, Damage::ReadFails)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + DamageName(std::get<1>(info.param)); });

TEST_F(SettingsStoreTest, KeyAndValueNamesMatchWithoutCase) {
    // Seeded under a spelling that differs from KeyPath in case alone, so the load finds it only
    // if key names match without case.
    const std::string path = "SOFTWARE\\vantorell\\DOZWELL";
    Sim::SeedValue(path, "DUMMY", REG_NONE, Small(0));
    Sim::SeedValue(path, "nOw", REG_NONE, Small(2));
    Sim::SeedValue(path, "NEVER", REG_NONE, Small(1));
    Sim::SeedValue(path, "cornersize", REG_NONE, Small(12));
    Sim::SeedValue(path, "launchSTART", REG_NONE, Small(1));
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(Settings, (SettingsRecord{BottomLeft, TopRight, 12, 1}));

    Settings = {TopLeft, BottomRight, 6, 0};
    EXPECT_EQ(SaveSettings(), 1);
    // The save wrote through names in other spellings, yet the spelling and the order first seeded
    // remain. Now stays ahead of Never here although a save writes Never first, because
    // overwriting does not move a value.
    EXPECT_THAT(Sim::ValueNames(path), ElementsAre("DUMMY", "nOw", "NEVER", "cornersize", "launchSTART"));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "CornerSize"), (Sim::RegValue{REG_NONE, Small(6)}));
}

// ---- A save that stops ------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::vector<BYTE> before;  // as seeded (REG_DWORD)
    std::vector<BYTE> after;   // from the settings below (REG_NONE)
};
// Every field differs from WholeKey, so each completed write changes the stored bytes. The "dummy"
// entry in Writes follows NeverCorner, hence its 2.
const SettingsRecord Saved = {TopRight, BottomLeft, 5, 0};
// In the order of writing; before is WholeKeyValues' data.
const WriteCase Writes[] = {
    {.name = "dummy", .before = Small(0), .after = Small(2)},
    {.name = "Never", .before = Small(0), .after = Small(2)},
    {.name = "Now", .before = Small(3), .after = Small(1)},
    {.name = "CornerSize", .before = Small(9), .after = Small(5)},
    {.name = "LaunchStart", .before = Small(1), .after = Small(0)},
};

// The parameters are the one-based position of the write that fails and whether a whole key
// existed before the save.
class SettingsFailedWriteTest : public SettingsStoreTest, public testing::WithParamInterface<std::tuple<int, bool>> {};

// The failing write and those after it leave the key as it was, or absent.
TEST_P(SettingsFailedWriteTest, StopsAtTheFailedWriteAndCloses) {
    const auto [failing, seeded] = GetParam();
    if (seeded) SeedWholeKey(REG_DWORD);
    Settings = Saved;
    Sim::FailRegistryCall("RegSetValueExA", failing, ERROR_ACCESS_DENIED);

    EXPECT_EQ(SaveSettings(), 0);

    const std::vector<std::string> calls = RegistryCalls();
    // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "RegCloseKey(key 1)");
    // The failing write is itself logged, so a count equal to its position proves that no further
    // write was tried.
    EXPECT_EQ(Sim::CallsNamed({"RegSetValueExA"}).size(), static_cast<std::size_t>(failing));
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
    std::vector<std::string> present;
    for (int i = 0; i < 5; ++i) {
        const WriteCase& write = Writes[i];
        SCOPED_TRACE(write.name);
        std::optional<Sim::RegValue> expected;
        // The index is zero-based and failing is one-based, so this selects the writes that
        // completed. With failing 3, "dummy" and Never hold the new bytes as REG_NONE, while Now,
        // CornerSize and LaunchStart keep their old REG_DWORD values or are absent. Nothing is
        // rolled back: a failed save can leave a mix of old and new values.
        if (i + 1 < failing)
            expected = Sim::RegValue{REG_NONE, write.after};
        else if (seeded)
            expected = Sim::RegValue{REG_DWORD, write.before};
        // An empty expected optional stands for an absent value, so the same comparison covers
        // both a new key and an old one.
        EXPECT_EQ(Sim::ReadValue(KeyPath, write.name), expected);
        if (seeded || i + 1 < failing) present.push_back(write.name);
    }
    EXPECT_EQ(Sim::ValueNames(KeyPath), present);
    EXPECT_EQ(Settings, Saved);
}

// Range leaves out its end, so the failing position runs from 1 to 5; with both key states that
// makes 10 tests, such as Write3OverOldKey.
INSTANTIATE_TEST_SUITE_P(Writes, SettingsFailedWriteTest, testing::Combine(testing::Range(1, 6), testing::Bool()),
                         [](const auto& info) {
                             return "Write" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "OverOldKey" : "NewKey");
                         });

// ---- A key that cannot be created or opened ------------------------------------------------------

TEST_F(SettingsStoreTest, SaveWritesNothingWhenTheKeyCannotBeCreated) {
    SeedWholeKey(REG_DWORD);
    Settings = Saved;
    Sim::FailRegistryCall("RegCreateKeyExA", 1, ERROR_ACCESS_DENIED);
    EXPECT_EQ(SaveSettings(), 0);
    // Without a handle there is nothing to write to or close, so the create is the whole log.
    EXPECT_THAT(RegistryCalls(), ElementsAre(Create));
    for (const StoredValue& value : WholeKeyValues)
        EXPECT_EQ(Sim::ReadValue(KeyPath, value.name), (Sim::RegValue{REG_DWORD, value.data})) << value.name;
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
}

// Creating the key must also make its missing parents, because a fresh simulated registry has not
// even "Software".
TEST_F(SettingsStoreTest, SaveCreatesTheKeyWhenNoPartOfItExists) {
    ASSERT_FALSE(Sim::KeyExists("Software"));
    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_TRUE(Sim::KeyExists("Software"));
    EXPECT_TRUE(Sim::KeyExists("Software\\Vantorell"));
    EXPECT_TRUE(Sim::KeyExists(KeyPath));
}

class SettingsOpenFailureTest : public SettingsStoreTest, public testing::WithParamInterface<LSTATUS> {};

// Unlike a bad value, a failed open ends the load at once. The key is whole and BeforeLoad differs
// from it in every field, so any value read after the error would show.
TEST_P(SettingsOpenFailureTest, LoadReturnsTheErrorAndChangesNothing) {
    SeedWholeKey();
    Settings = BeforeLoad;
    Sim::FailRegistryCall("RegOpenKeyExA", 1, GetParam());
    EXPECT_EQ(LoadSettings(), GetParam());
    EXPECT_EQ(Settings, BeforeLoad);
    EXPECT_THAT(RegistryCalls(), ElementsAre(Open));
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
}

// Two different codes show that the load passes on what the open returned and not a fixed error.
INSTANTIATE_TEST_SUITE_P(Errors, SettingsOpenFailureTest, testing::Values(ERROR_ACCESS_DENIED, 1018));

// ---- Repairing the corners ----------------------------------------------------------------------

struct NormaliseCase {
    Corner now, never;
    Corner wantNow, wantNever;
};
void PrintTo(const NormaliseCase& c, std::ostream* out) {
    *out << "(" << c.now << ", " << c.never << ") to (" << c.wantNow << ", " << c.wantNever << ")";
}

class SettingsNormaliseTest : public SettingsStoreTest, public testing::WithParamInterface<NormaliseCase> {};

TEST_P(SettingsNormaliseTest, RepairsTheCornersOnly) {
    const NormaliseCase& c = GetParam();
    // 17 and 1 belong to the two fields that are not corners. 17 would be out of range for a
    // corner, so a range check applied to the wrong field would change it.
    Settings = {c.now, c.never, 17, 1};
    NormaliseSettings();
    EXPECT_EQ(Settings, (SettingsRecord{c.wantNow, c.wantNever, 17, 1}));
    // The repair works on the record in memory; storing the result takes a separate save.
    EXPECT_THAT(RegistryCalls(), IsEmpty());
}

// The pairs follow from two steps in this order. A Now above 3 becomes 0 and a Never above 3
// becomes 3; then, if both are equal and not negative, Never moves to the neighbour of Now. So (7,
// 0) becomes (0, 0) and then (0, 1), and (3, 9) becomes (3, 3) and then (3, 2). Negative corners
// are left alone, even when equal.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SettingsNormaliseTest,
    testing::Values(NormaliseCase{.now = 0, .never = 3, .wantNow = 0, .wantNever = 3},
                    NormaliseCase{.now = 0, .never = 0, .wantNow = 0, .wantNever = 1},
                    NormaliseCase{.now = 1, .never = 1, .wantNow = 1, .wantNever = 0},
                    NormaliseCase{.now = 2, .never = 2, .wantNow = 2, .wantNever = 1},
                    NormaliseCase{.now = 3, .never = 3, .wantNow = 3, .wantNever = 2},
                    NormaliseCase{.now = 7, .never = 0, .wantNow = 0, .wantNever = 1},
                    NormaliseCase{.now = 3, .never = 9, .wantNow = 3, .wantNever = 2},
                    NormaliseCase{.now = 5, .never = 5, .wantNow = 0, .wantNever = 3},
                    NormaliseCase{.now = -1, .never = -1, .wantNow = -1, .wantNever = -1},
                    NormaliseCase{.now = -1, .never = 0, .wantNow = -1, .wantNever = 0},
                    NormaliseCase{.now = -2, .never = -2, .wantNow = -2, .wantNever = -2},
                    // Beyond the listed pairs: the bounds of the checks.
                    NormaliseCase{.now = 4, .never = 4, .wantNow = 0, .wantNever = 3},
                    NormaliseCase{.now = 4, .never = 3, .wantNow = 0, .wantNever = 3},
                    NormaliseCase{.now = 3, .never = 4, .wantNow = 3, .wantNever = 2},
                    NormaliseCase{.now = 0, .never = -1, .wantNow = 0, .wantNever = -1},
                    NormaliseCase{.now = INT_MAX, .never = INT_MAX, .wantNow = 0, .wantNever = 3},
                    NormaliseCase{.now = INT_MIN, .never = INT_MIN, .wantNow = INT_MIN, .wantNever = INT_MIN},
                    NormaliseCase{.now = INT_MIN, .never = INT_MAX, .wantNow = INT_MIN, .wantNever = 3}));

struct NeighbourCase {
    Corner given, neighbour;
};
void PrintTo(const NeighbourCase& c, std::ostream* out) { *out << c.given << " to " << c.neighbour; }

class SettingsNeighbourTest : public SettingsStoreTest, public testing::WithParamInterface<NeighbourCase> {};

// Indexes above 0 step down by one, while 0 and -1 step up. The answer thus differs from the given
// corner and lies from 0 to 3 for all five inputs, which lets NormaliseSettings use it to separate
// equal corners.
TEST_P(SettingsNeighbourTest, MovesByOneIndex) { EXPECT_EQ(NeighbourCorner(GetParam().given), GetParam().neighbour); }

INSTANTIATE_TEST_SUITE_P(Corners, SettingsNeighbourTest,
                         testing::Values(NeighbourCase{.given = TopLeft, .neighbour = TopRight},
                                         NeighbourCase{.given = TopRight, .neighbour = TopLeft},
                                         NeighbourCase{.given = BottomLeft, .neighbour = TopRight},
                                         NeighbourCase{.given = BottomRight, .neighbour = BottomLeft},
                                         NeighbourCase{.given = NoCorner, .neighbour = TopLeft}));

// ---- The simulated registry the store depends on ---------------------------------------------------

class SettingsSimRegistryTest : public testing::Test {
protected:
    // Settings needs no reset here, as these tests call the registry functions directly and do not
    // touch the record.
    void SetUp() override { Sim::Reset(); }
};

struct QueryCase {
    const char* label;
    std::optional<std::vector<BYTE>> stored;  // none: the value is missing
    // The room the caller claims, which can be less than the real four-byte buffer.
    DWORD sizeIn;
    LSTATUS result;
    // The size variable after the call: the stored length when the value exists, even if it did
    // not fit, and the unchanged input when it is missing.
    DWORD sizeOut;
    // All four bytes as expected afterwards; 0xAA marks one that the call did not write.
    std::vector<BYTE> buffer;
};
void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.label; }

// The cases cover a full copy, a copy shorter than the buffer, and the refusals. "Fits" leaves the
// fourth byte at 0xAA, so no padding is added, and "TooLong" copies nothing at all instead of the
// first four bytes.
const QueryCase QueryCases[] = {
    {.label = "Fits",
     .stored = std::vector<BYTE>{1, 2, 3},
     .sizeIn = 4,
     .result = ERROR_SUCCESS,
     .sizeOut = 3,
     .buffer = {1, 2, 3, 0xAA}},
    {.label = "FitsExactly",
     .stored = std::vector<BYTE>{1, 2, 3, 4},
     .sizeIn = 4,
     .result = ERROR_SUCCESS,
     .sizeOut = 4,
     .buffer = {1, 2, 3, 4}},
    {.label = "Empty",
     .stored = std::vector<BYTE>{},
     .sizeIn = 4,
     .result = ERROR_SUCCESS,
     .sizeOut = 0,
     .buffer = {0xAA, 0xAA, 0xAA, 0xAA}},
    {.label = "TooLong",
     .stored = std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7, 8},
     .sizeIn = 4,
     .result = ERROR_MORE_DATA,
     .sizeOut = 8,
     .buffer = {0xAA, 0xAA, 0xAA, 0xAA}},
    {.label = "NoRoom",
     .stored = std::vector<BYTE>{1, 2, 3, 4},
     .sizeIn = 0,
     .result = ERROR_MORE_DATA,
     .sizeOut = 4,
     .buffer = {0xAA, 0xAA, 0xAA, 0xAA}},
    {.label = "Missing",
     .stored = std::nullopt,
     .sizeIn = 4,
     .result = ERROR_FILE_NOT_FOUND,
     .sizeOut = 4,
     .buffer = {0xAA, 0xAA, 0xAA, 0xAA}},
    {.label = "MissingNoRoom",
     .stored = std::nullopt,
     .sizeIn = 0,
     .result = ERROR_FILE_NOT_FOUND,
     .sizeOut = 0,
     .buffer = {0xAA, 0xAA, 0xAA, 0xAA}},
};

class SettingsSimQueryTest : public SettingsSimRegistryTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(SettingsSimQueryTest, CopiesReportsTheLengthOrLeavesAlone) {
    const QueryCase& c = GetParam();
    // Keeps the key in existence when "Value" is missing. Without it the open would fail with the
    // same ERROR_FILE_NOT_FOUND and the query would not be reached.
    Sim::SeedValue(KeyPath, "Other", REG_NONE, Small(5));
    if (c.stored) Sim::SeedValue(KeyPath, "Value", REG_BINARY, *c.stored);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    DWORD size = c.sizeIn;
    // A marker that matches no type used here, so an untouched variable can be told from a written
    // one.
    DWORD type = 0xEEEE;
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, &type, buffer, &size), c.result);
    EXPECT_EQ(size, c.sizeOut);
    EXPECT_THAT(buffer, ElementsAreArray(c.buffer));
    if (c.result == ERROR_SUCCESS) {
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    }
    if (c.result == ERROR_FILE_NOT_FOUND) {
        EXPECT_EQ(type, 0xEEEEu);  // untouched
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SettingsSimQueryTest, testing::ValuesIn(QueryCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsSimRegistryTest, NamesMatchWithoutCaseAndKeepTheirSpelling) {
    Sim::SeedValue("SOFTWARE\\vantorell\\DOZWELL", "CornerSIZE", REG_NONE, Small(6));
    EXPECT_TRUE(Sim::KeyExists(KeyPath));
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\VANTORELL\\dozwell", 0, KEY_READ, &reader), ERROR_SUCCESS);
    BYTE buffer[4] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(reader, "cornersize", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_THAT(buffer, ElementsAre(6, 0, 0, 0));

    HKEY writer = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                              nullptr, &writer, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, 2u);  // opened an existing key
    const BYTE seven[4] = {7, 0, 0, 0};
    // A third spelling of the same name: the write must change the existing value and leave its
    // stored spelling as CornerSIZE.
    EXPECT_EQ(RegSetValueExA(writer, "CORNERSIZE", 0, REG_NONE, seven, 4), ERROR_SUCCESS);
    EXPECT_THAT(Sim::ValueNames(KeyPath), ElementsAre("CornerSIZE"));
    EXPECT_EQ(Sim::ReadValue(KeyPath, "cornersize"), (Sim::RegValue{REG_NONE, Small(7)}));
    RegCloseKey(writer);
    RegCloseKey(reader);
}

TEST_F(SettingsSimRegistryTest, OpenCreatesNothingAndCreateMakesEveryLevel) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(Sim::KeyExists("Software"));
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);

    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, 1u);  // created a new key
    EXPECT_TRUE(Sim::KeyExists("Software"));
    EXPECT_TRUE(Sim::KeyExists("Software\\Vantorell"));
    EXPECT_THAT(Sim::ValueNames(KeyPath), IsEmpty());
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The key outlives the handle that created it, even with no values in it.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(SettingsSimRegistryTest, HandlesAreDistinctAndDeadOnceClosed) {
    HKEY first = nullptr, second = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &first, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, KEY_READ, &second), ERROR_SUCCESS);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Two handles to the same key are counted separately, so closing one must leave the other
    // usable.
    EXPECT_EQ(Sim::OpenKeyHandles(), 2);

    EXPECT_EQ(RegCloseKey(first), ERROR_SUCCESS);
    EXPECT_EQ(Sim::OpenKeyHandles(), 1);
    const BYTE data[4] = {};
    DWORD size = 4;
    BYTE buffer[4] = {};
    // A closed handle must be refused by close, write and read alike; otherwise a store that used
    // its key after closing it would still pass the tests above.
    EXPECT_EQ(RegCloseKey(first), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExA(first, "Now", 0, REG_NONE, data, 4), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(first, "Now", nullptr, nullptr, buffer, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
    // Access rights belong to the handle: the key exists and the handle is live, but it was opened
    // with KEY_READ.
    EXPECT_EQ(RegSetValueExA(second, "Now", 0, REG_NONE, data, 4), ERROR_ACCESS_DENIED);  // opened for reading
    EXPECT_EQ(RegCloseKey(second), ERROR_SUCCESS);
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
    // Both refused writes left no trace in the key.
    EXPECT_THAT(Sim::ValueNames(KeyPath), IsEmpty());
}

TEST_F(SettingsSimRegistryTest, APlannedFailureHitsOnlyTheNthCall) {
    HKEY key = nullptr;
    // The handle asks for both rights because it is used for writes first and for reads later.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_READ, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    Sim::FailRegistryCall("RegSetValueExA", 3, ERROR_ACCESS_DENIED);
    const BYTE data[4] = {1, 0, 0, 0};
    std::vector<LSTATUS> results;
    // The third write, "C", fails and "D" succeeds again, so a planned failure is used up by one
    // call. The failed-write tests rely on this: later values stay old there because the save
    // stops, not because later writes would fail too.
    for (const char* name : {"A", "B", "C", "D"}) results.push_back(RegSetValueExA(key, name, 0, REG_NONE, data, 4));
    EXPECT_THAT(results, ElementsAre(ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS));
    EXPECT_THAT(Sim::ValueNames(KeyPath), ElementsAre("A", "B", "D"));

    // A failed read changes neither the buffer nor the size.
    Sim::FailRegistryCall("RegQueryValueExA", 1, ERROR_ACCESS_DENIED);
    BYTE buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    // Too small for the four stored bytes on purpose. An ordinary query would answer
    // ERROR_MORE_DATA and set the size to 4, so an unchanged 2 shows that the planned failure
    // comes before any of that work.
    DWORD size = 2;
    EXPECT_EQ(RegQueryValueExA(key, "A", nullptr, nullptr, buffer, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(size, 2u);
    EXPECT_THAT(buffer, ElementsAre(0xAA, 0xAA, 0xAA, 0xAA));
    size = 4;
    // The same read now succeeds, with the size set back to the full buffer.
    EXPECT_EQ(RegQueryValueExA(key, "A", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_THAT(buffer, ElementsAre(1, 0, 0, 0));
    RegCloseKey(key);
}

}  // namespace
