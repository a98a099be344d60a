// The settings loader and the repair over keys of any content: each of the
// five values missing or present with any type and length, extra values,
// failed reads. After the load every key handle is closed, and each field
// holds its stored value when that is exactly 4 bytes, else what it held
// before; the repair leaves usable corners; a save then loads back unchanged.
#include "FuzzCheck.h"

#include "sim/SimDesktop.h"
#include "settings/SettingsStore.h"
#include "tests/ProgramState.h"
#include "tests/StoredBytes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string KeyPath = "Software\\Vantorell\\Dozwell";

// The values in the order the loader reads them, with the field each fills.
struct Stored {
    const char* name;
    std::int32_t SettingsRecord::*field;  // null for "dummy", which fills none
};
const Stored Values[] = {
    {"dummy", nullptr},
    {"Now", &SettingsRecord::NowCorner},
    {"Never", &SettingsRecord::NeverCorner},
    {"CornerSize", &SettingsRecord::CornerSize},
    {"LaunchStart", &SettingsRecord::LaunchStart},
};

// Mostly near 4 bytes, where the loader decides; now and then long.
std::vector<BYTE> ValueData(FuzzedDataProvider& input) {
    const std::size_t length = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::size_t>(0, 8)
                                                   : input.ConsumeIntegralInRange<std::size_t>(0, 600);
    std::vector<BYTE> data = input.ConsumeBytes<BYTE>(length);
    data.resize(length);
    return data;
}

std::int32_t AnyField(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int32_t>(-3, 6)
                               : input.ConsumeIntegral<std::int32_t>();
}

bool SameRecord(const SettingsRecord& a, const SettingsRecord& b) {
    return a.NowCorner == b.NowCorner && a.NeverCorner == b.NeverCorner && a.CornerSize == b.CornerSize &&
           a.LaunchStart == b.LaunchStart;
}

}  // namespace

extern const char FuzzerName[] = "settings fuzzer";

// Each input is one load, repair and save: the message says which step broke.
void PrintWhere() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    ResetProgramState();
    Sim::SetCallLog(false);

    const SettingsRecord before = {AnyField(input), AnyField(input), AnyField(input), AnyField(input)};
    const bool keyExists = input.ConsumeIntegralInRange<int>(0, 7) != 0;
    if (keyExists) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            Fail("cannot make the key");
        RegCloseKey(key);
        for (const Stored& value : Values)
            if (input.ConsumeBool()) {
                const auto type = input.ConsumeIntegral<DWORD>();
                Sim::SeedValue(KeyPath, value.name, type, ValueData(input));
            }
        // Extra values; a name that matches one of the five without regard
        // to case stands in for it.
        const int extras = input.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 0; i < extras; ++i) {
            const std::string name = input.ConsumeRandomLengthString(16);
            const auto type = input.ConsumeIntegral<DWORD>();
            Sim::SeedValue(KeyPath, name, type, ValueData(input));
        }
    }

    const bool openFails = keyExists && input.ConsumeIntegralInRange<int>(0, 15) == 0;
    if (openFails) Sim::FailRegistryCall("RegOpenKeyExA", 1, ERROR_ACCESS_DENIED);
    const bool opened = keyExists && !openFails;
    // Reads that fail whatever the key holds: bit k fails the read of Values[k].
    const auto failedReads = opened ? input.ConsumeIntegralInRange<unsigned>(0, 31) : 0u;
    const LSTATUS readError = input.ConsumeBool() ? ERROR_MORE_DATA : ERROR_ACCESS_DENIED;
    for (int k = 0; k < 5; ++k)
        if (failedReads & (1u << k)) Sim::FailRegistryCall("RegQueryValueExA", k + 1, readError);

    // What each field should hold afterwards, from the key as it now stands.
    SettingsRecord expected = before;
    for (int k = 0; k < 5; ++k) {
        const Stored& value = Values[k];
        const auto stored = Sim::ReadValue(KeyPath, value.name);
        if (opened && value.field && stored && stored->data.size() == 4 && !(failedReads & (1u << k)))
            expected.*value.field = FieldOf(stored->data);
    }

    Settings = before;
    const int result = LoadSettings();
    Check(Sim::OpenKeyHandles() == 0, "a key handle was left open by the load");
    Check(result == (!keyExists  ? ERROR_FILE_NOT_FOUND
                     : openFails ? ERROR_ACCESS_DENIED
                                 : 0),
          "the load returned something other than the error of opening the key");
    Check(SameRecord(Settings, expected), "a field is neither its stored 4-byte value nor what it was");

    const SettingsRecord loaded = Settings;
    NormaliseSettings();
    Check(Settings.NowCorner <= BottomRight && Settings.NeverCorner <= BottomRight,
          "a corner above the last one survived the repair");
    Check(Settings.NowCorner < 0 || Settings.NowCorner != Settings.NeverCorner, "the repair left two corners on one");
    Check(loaded.NowCorner > BottomRight || Settings.NowCorner == loaded.NowCorner, "the repair moved Sleep Now");
    Check(loaded.NeverCorner >= 0 || Settings.NeverCorner == loaded.NeverCorner,
          "the repair changed a negative Sleep Never corner");
    Check(Settings.CornerSize == loaded.CornerSize && Settings.LaunchStart == loaded.LaunchStart,
          "the repair touched a field other than the corners");
    const SettingsRecord repaired = Settings;
    NormaliseSettings();
    Check(SameRecord(Settings, repaired), "a second repair changed the repaired corners");

    // What is saved over whatever the key held loads back as it was.
    Check(SaveSettings() == 1, "the save failed");
    Check(Sim::OpenKeyHandles() == 0, "a key handle was left open by the save");
    Settings = before;
    Check(LoadSettings() == 0, "the load after a save failed");
    Check(SameRecord(Settings, repaired), "the saved settings did not load back unchanged");
    Check(Sim::OpenKeyHandles() == 0, "a key handle was left open by the second load");
    return 0;
}
