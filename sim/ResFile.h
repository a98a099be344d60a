// Reader of a compiled 32-bit resource file (.res) and decoders of the
// standard binary forms of the items the program uses. Malformed input gives
// an empty result, never an exception.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Sim::Res {

// Resource type numbers.
constexpr uint16_t TypeIcon = 3;
constexpr uint16_t TypeMenu = 4;
constexpr uint16_t TypeDialog = 5;
constexpr uint16_t TypeGroupIcon = 14;
constexpr uint16_t TypeVersion = 16;

// A field that holds either a number or a string; an empty string with
// IsOrdinal false is the "none" form (no menu, default class, no text).
struct NameOrOrdinal {
    bool IsOrdinal = false;
    uint16_t Ordinal = 0;
    std::string Text;
    bool operator==(const NameOrOrdinal&) const = default;
};

struct Entry {
    NameOrOrdinal Type;
    NameOrOrdinal Name;
    uint16_t Language = 0;
    uint16_t MemoryFlags = 0;
    std::vector<uint8_t> Data;
};

struct ResFile {
    std::vector<Entry> Entries;  // in file order
};

std::optional<ResFile> ParseResFile(std::span<const uint8_t> bytes);
std::optional<ResFile> LoadResFile(const std::string& path);

// The first entry with this numeric type and id, of any language; null if none.
const Entry* FindEntry(const ResFile& file, uint16_t type, uint16_t id);
// The same, of one language only.
const Entry* FindEntry(const ResFile& file, uint16_t type, uint16_t id, uint16_t language);

// --- Menu template (standard form) ---

constexpr uint16_t MenuPopup = 0x0010;  // MF_POPUP
constexpr uint16_t MenuEnd = 0x0080;    // MF_END

struct MenuItem {
    uint16_t Flags = 0;  // as stored, MenuPopup and MenuEnd included
    uint16_t Id = 0;     // 0 for popups, which have no id in the template
    std::string Text;    // empty for a separator
    std::vector<MenuItem> Children;
};

// The top-level items.
std::optional<std::vector<MenuItem>> DecodeMenu(std::span<const uint8_t> data);

// --- Dialog template (standard form; the extended form is not decoded) ---

constexpr uint32_t DialogSetFont = 0x40;  // DS_SETFONT

struct DialogItem {
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
    uint16_t Id = 0;        // -1 reads as 65535
    std::string ClassName;  // predefined atoms as "Button", "Edit", "Static", ...
    NameOrOrdinal Text;     // text, or an ordinal such as an icon number
    std::vector<uint8_t> CreationData;
};

struct DialogTemplate {
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
    NameOrOrdinal Menu;
    NameOrOrdinal ClassName;  // none: the system's dialog class
    std::string Title;
    uint16_t PointSize = 0;  // only with DialogSetFont
    std::string FaceName;
    std::vector<DialogItem> Items;
};

std::optional<DialogTemplate> DecodeDialog(std::span<const uint8_t> data);

// --- Icons ---

struct IconGroupEntry {
    int Width = 0, Height = 0;  // 0 in the file means 256
    int ColourCount = 0;
    int Planes = 0, BitCount = 0;
    uint32_t BytesInRes = 0;
    uint16_t Id = 0;  // number of the TypeIcon entry
};

std::optional<std::vector<IconGroupEntry>> DecodeIconGroup(std::span<const uint8_t> data);

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};

// A palette-based icon image (1, 4 or 8 bits per pixel). Pixels are row-major
// from the top-left corner.
struct IconImage {
    int Width = 0, Height = 0;  // of the picture, not the doubled DIB height
    int BitCount = 0;
    std::vector<Rgb> Palette;
    std::vector<uint8_t> Colour;  // palette index per pixel
    std::vector<uint8_t> Mask;    // 1 per transparent pixel, else 0

    uint8_t ColourAt(int x, int y) const { return Colour[y * Width + x]; }
    uint8_t MaskAt(int x, int y) const { return Mask[y * Width + x]; }
};

std::optional<IconImage> DecodeIconImage(std::span<const uint8_t> data);

// --- Version block ---

struct StringTable {
    std::string Key;                                           // e.g. "040904E4"
    std::vector<std::pair<std::string, std::string>> Strings;  // in stored order
};

struct VersionInfo {
    uint32_t StrucVersion = 0;
    uint32_t FileVersionMS = 0, FileVersionLS = 0;
    uint32_t ProductVersionMS = 0, ProductVersionLS = 0;
    uint32_t FileFlagsMask = 0, FileFlags = 0;
    uint32_t FileOS = 0, FileType = 0, FileSubtype = 0;
    uint32_t FileDateMS = 0, FileDateLS = 0;
    std::vector<StringTable> StringTables;
    std::vector<std::pair<uint16_t, uint16_t>> Translations;  // language, code page
};

std::optional<VersionInfo> DecodeVersion(std::span<const uint8_t> data);

}  // namespace Sim::Res
