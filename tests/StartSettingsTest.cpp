// The settings that the start leaves for the running program, from every form
// the key may be in: the load takes a value that is there with exactly 4
// bytes, and the repair then moves the corners where they can work.
#include "ProgramRun.h"
#include "sim/SimDesktop.h"
#include "shared/Settings.h"
#include "StoredBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace ProgramRun;

struct StoredValue {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
};

// A key as a save writes it, "dummy" holding Sleep Never again.
std::vector<StoredValue> SavedKey(Fields fields, DWORD type = REG_NONE) {
    return {{"dummy", type, Bytes(fields[1])},
            {"Never", type, Bytes(fields[1])},
            {"Now", type, Bytes(fields[0])},
            {"CornerSize", type, Bytes(fields[2])},
            {"LaunchStart", type, Bytes(fields[3])}};
}

// The key as a save writes it, with one value replaced, or left out.
std::vector<StoredValue> SavedKeyWith(Fields fields, const StoredValue& changed) {
    std::vector<StoredValue> key = SavedKey(fields);
    for (StoredValue& value : key)
        if (std::string(value.name) == changed.name) value = changed;
    return key;
}
std::vector<StoredValue> SavedKeyWithout(Fields fields, const std::string& name) {
    std::vector<StoredValue> key = SavedKey(fields);
    std::erase_if(key, [&](const StoredValue& value) { return value.name == name; });
    return key;
}

struct Failure {
    const char* function;
    int nth;
    LSTATUS error;
};

struct StoredForm {
    const char* name;
    std::vector<StoredValue> key;    // empty: there is no key
    std::optional<Failure> failing;  // a registry call during the start that fails
    Fields settings;                 // Now, Never, CornerSize, LaunchStart in the running program
};
void PrintTo(const StoredForm& form, std::ostream* out) { *out << form.name; }

const StoredForm Forms[] = {
    {.name = "NoKey", .key = {}, .failing = {}, .settings = {TopLeft, BottomRight, 3, 0}},
    {.name = "AsASaveWritesIt",
     .key = SavedKey({BottomLeft, TopRight, 9, 1}),
     .failing = {},
     .settings = {BottomLeft, TopRight, 9, 1}},
    // Sleep Now keeps a corner that both hold; Sleep Never moves to the next index, or from 0 to 1.
    {.name = "BothTopLeft",
     .key = SavedKey({TopLeft, TopLeft, 3, 0}),
     .failing = {},
     .settings = {TopLeft, TopRight, 3, 0}},
    {.name = "BothTopRight",
     .key = SavedKey({TopRight, TopRight, 3, 0}),
     .failing = {},
     .settings = {TopRight, TopLeft, 3, 0}},
    {.name = "BothBottomLeft",
     .key = SavedKey({BottomLeft, BottomLeft, 3, 0}),
     .failing = {},
     .settings = {BottomLeft, TopRight, 3, 0}},
    {.name = "BothBottomRight",
     .key = SavedKey({BottomRight, BottomRight, 3, 0}),
     .failing = {},
     .settings = {BottomRight, BottomLeft, 3, 0}},
    // A corner past the last goes back to the first start's, before the two are compared.
    {.name = "NowPastTheLast",
     .key = SavedKey({7, TopLeft, 3, 0}),
     .failing = {},
     .settings = {TopLeft, TopRight, 3, 0}},
    {.name = "NeverPastTheLast",
     .key = SavedKey({BottomRight, 9, 3, 0}),
     .failing = {},
     .settings = {BottomRight, BottomLeft, 3, 0}},
    {.name = "BothPastTheLast", .key = SavedKey({5, 5, 3, 0}), .failing = {}, .settings = {TopLeft, BottomRight, 3, 0}},
    {.name = "BothNone",
     .key = SavedKey({NoCorner, NoCorner, 3, 0}),
     .failing = {},
     .settings = {NoCorner, NoCorner, 3, 0}},
    {.name = "NegativeCornersStay",
     .key = SavedKey({-2, TopLeft, 3, 0}),
     .failing = {},
     .settings = {-2, TopLeft, 3, 0}},
    {.name = "SizeAndStartAsStored",
     .key = SavedKey({TopLeft, BottomRight, -5, 2}),
     .failing = {},
     .settings = {TopLeft, BottomRight, -5, 2}},
    // The type is never looked at.
    {.name = "DwordValues",
     .key = SavedKey({TopRight, TopRight, 7, 1}, REG_DWORD),
     .failing = {},
     .settings = {TopRight, TopLeft, 7, 1}},
    {.name = "TextValues",
     .key = SavedKey({BottomRight, BottomRight, 5, 0}, REG_SZ),
     .failing = {},
     .settings = {BottomRight, BottomLeft, 5, 0}},
    {.name = "BinaryNever",
     .key = SavedKeyWith({BottomLeft, TopLeft, 3, 0}, {.name = "Never", .type = REG_BINARY, .data = Bytes(BottomLeft)}),
     .failing = {},
     .settings = {BottomLeft, TopRight, 3, 0}},
    // A value of another length, or none, leaves its field as it was.
    {.name = "NowTooShort",
     .key = SavedKeyWith({BottomRight, TopLeft, 3, 0}, {.name = "Now", .type = REG_NONE, .data = {3}}),
     .failing = {},
     .settings = {TopLeft, TopRight, 3, 0}},
    {.name = "NeverTooLong",
     .key = SavedKeyWith({BottomRight, TopLeft, 3, 0},
                         {.name = "Never", .type = REG_NONE, .data = {3, 0, 0, 0, 0, 0, 0, 0}}),
     .failing = {},
     .settings = {BottomRight, BottomLeft, 3, 0}},
    {.name = "NowEmpty",
     .key = SavedKeyWith({BottomRight, TopLeft, 3, 0}, {.name = "Now", .type = REG_SZ, .data = {}}),
     .failing = {},
     .settings = {TopLeft, TopRight, 3, 0}},
    {.name = "NowMissing",
     .key = SavedKeyWithout({BottomRight, TopLeft, 8, 0}, "Now"),
     .failing = {},
     .settings = {TopLeft, TopRight, 8, 0}},
    {.name = "NeverMissing",
     .key = SavedKeyWithout({BottomRight, TopLeft, 8, 0}, "Never"),
     .failing = {},
     .settings = {BottomRight, BottomLeft, 8, 0}},
    {.name = "OnlyDummy",
     .key = {{.name = "dummy", .type = REG_NONE, .data = Bytes(TopLeft)}},
     .failing = {},
     .settings = {TopLeft, BottomRight, 3, 0}},
    // A read that fails leaves its field as it was; a key that cannot be opened, all of them.
    {.name = "ReadOfNowFails",
     .key = SavedKey({BottomRight, TopLeft, 3, 0}),
     .failing = Failure{.function = "RegQueryValueExA", .nth = 2, .error = ERROR_ACCESS_DENIED},
     .settings = {TopLeft, TopRight, 3, 0}},
    {.name = "ReadOfNeverFails",
     .key = SavedKey({TopRight, TopRight, 3, 0}),
     .failing = Failure{.function = "RegQueryValueExA", .nth = 3, .error = ERROR_MORE_DATA},
     .settings = {TopRight, BottomRight, 3, 0}},
    {.name = "ReadOfSizeFails",
     .key = SavedKey({BottomLeft, BottomLeft, 40, 1}),
     .failing = Failure{.function = "RegQueryValueExA", .nth = 4, .error = ERROR_INVALID_HANDLE},
     .settings = {BottomLeft, TopRight, 3, 1}},
    {.name = "KeyCannotBeOpened",
     .key = SavedKey({BottomLeft, BottomLeft, 9, 1}),
     .failing = Failure{.function = "RegOpenKeyExA", .nth = 1, .error = ERROR_ACCESS_DENIED},
     .settings = {TopLeft, BottomRight, 3, 0}},
};

class StartSettingsTest : public ProgramFixture, public testing::WithParamInterface<StoredForm> {};

TEST_P(StartSettingsTest, TheRunningProgramUsesTheStoredValuesAsRepaired) {
    const StoredForm& form = GetParam();
    for (const StoredValue& value : form.key) Sim::SeedValue(SettingsKey, value.name, value.type, value.data);
    if (form.failing) Sim::FailRegistryCall(form.failing->function, form.failing->nth, form.failing->error);
    Fields running{};
    int starts = -1;
    Sim::At(500, [&] {
        running = FieldsOf(Settings);
        starts = Sim::SaverStarts();
    });
    CloseProgram(600);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(running, form.settings);
    // The start-up start follows the repaired settings too.
    EXPECT_EQ(starts, form.settings[3] == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(StoredForms, StartSettingsTest, testing::ValuesIn(Forms),
                         [](const testing::TestParamInfo<StoredForm>& info) { return std::string(info.param.name); });

}  // namespace
