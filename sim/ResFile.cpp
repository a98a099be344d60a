/*
 * Turns the bytes of a compiled Windows resource file into entries, and the data of single entries
 * into menus, dialogs, icon groups, icon images and version information. ParseResFile cuts the
 * file into entries that own their bytes, FindEntry picks one by its numbers, and the caller hands
 * its data to the matching decoder. The decoders read through Reader, which carries the position
 * and a sticky failure flag. Malformed input yields nullopt for the whole result, not a partial
 * one. Alignment is counted from the start of the span a Reader holds, so a decoder needs the
 * entry's data from its first byte.
 */
#include "ResFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Sim::Res {
namespace {

using Bytes = std::span<const uint8_t>;

// Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8.
size_t Align4(size_t offset) { return (offset + 3) & ~size_t(3); }

// Writes one code point as one to four bytes, the lead byte telling how many follow. 0x20AC takes
// the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Bounds-checked little-endian reading. Once a read runs past the end, Ok is
// false and every further read gives 0, so decoders check Ok once at the end
// of a step instead of after every field.
struct Reader {
    Bytes Data;
    size_t Pos = 0;
    bool Ok = true;

    // Pos can lie past the end after Align or a direct assignment, so it is compared first;
    // otherwise the unsigned subtraction would wrap and let the read through.
    bool Has(size_t n) const { return Ok && Pos <= Data.size() && Data.size() - Pos >= n; }

    uint16_t U16() {
        if (!Has(2)) return Fail();
        uint16_t v = uint16_t(Data[Pos] | Data[Pos + 1] << 8);
        Pos += 2;
        return v;
    }

    // The halves are read in separate statements because the low one comes first in the data and
    // the operands of a single expression have no fixed order.
    uint32_t U32() {
        uint32_t lo = U16();
        uint32_t hi = U16();
        return lo | hi << 16;
    }

    int16_t S16() { return int16_t(U16()); }

    uint8_t U8() {
        if (!Has(1)) return Fail();
        return Data[Pos++];
    }

    // A zero-terminated UTF-16 string.
    std::string String() {
        std::string s;
        for (;;) {
            uint32_t c = U16();
            if (!Ok || c == 0) return s;
            // The second half of a surrogate pair is only peeked at, and skipped once it proves to
            // be one; otherwise it stays for the next round. D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600.
            if (c >= 0xD800 && c < 0xDC00 && Has(2)) {
                uint32_t low = uint32_t(Data[Pos] | Data[Pos + 1] << 8);
                if (low >= 0xDC00 && low < 0xE000) {
                    Pos += 2;
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                }
            }
            AppendUtf8(s, c);
        }
    }

    // 0xFFFF then a number, or a string (an empty one for "none").
    NameOrOrdinal NameOrOrd() {
        NameOrOrdinal n;
        // The marker is tested before anything is consumed, since without it the same two bytes
        // are the first character of the string. FF FF 80 00 gives ordinal 128.
        if (Has(2) && Data[Pos] == 0xFF && Data[Pos + 1] == 0xFF) {
            Pos += 2;
            n.IsOrdinal = true;
            n.Ordinal = U16();
        } else {
            n.Text = String();
        }
        return n;
    }

    // Returns a view into Data, not a copy, so it lives only as long as the underlying bytes. On
    // failure the position stays put.
    Bytes Take(size_t n) {
        if (!Has(n)) {
            Fail();
            return {};
        }
        Bytes b = Data.subspan(Pos, n);
        Pos += n;
        return b;
    }

    // May step past the end without failing, which lets padding be absent after the last item; a
    // read that follows will fail in Has.
    void Align() { Pos = Align4(Pos); }

    uint16_t Fail() {
        Ok = false;
        return 0;
    }
};

// Stops at a zero or when the bytes run out. Unlike Reader::String, it accepts text without a
// terminator.
std::string Utf16Text(Bytes b) {
    Reader r{b};
    std::string s;
    while (r.Has(2)) {
        uint16_t c = r.U16();
        if (c == 0) break;
        AppendUtf8(s, c);
    }
    return s;
}

// --- menu ---

bool DecodeMenuItems(Reader& r, std::vector<MenuItem>& items, int depth) {
    // The top level is depth 0. The limit keeps malformed, deeply nested data from exhausting the
    // stack.
    if (depth > 16) return false;
    for (;;) {
        MenuItem item;
        item.Flags = r.U16();
        // A popup has no id in the data; reading one would swallow the first character of its
        // text.
        if (!(item.Flags & MenuPopup)) item.Id = r.U16();
        item.Text = r.String();
        if (!r.Ok) return false;
        // A popup's children follow its text directly. The nested call consumes them up to their
        // own end mark, leaving the reader at the next item of this level.
        if ((item.Flags & MenuPopup) && !DecodeMenuItems(r, item.Children, depth + 1)) return false;
        items.push_back(std::move(item));
        // The end mark sits on the last real item, so it is tested after the item is stored. Data
        // lacking the mark ends the loop through the failed read above.
        if (items.back().Flags & MenuEnd) return true;
    }
}

// --- dialog ---

std::optional<std::string> PredefinedClass(uint16_t atom) {
    switch (atom) {
        case 0x80: return "Button";
        case 0x81: return "Edit";
        case 0x82: return "Static";
        case 0x83: return "ListBox";
        case 0x84: return "ScrollBar";
        case 0x85: return "ComboBox";
        default: return std::nullopt;
    }
}

// --- version block ---

struct VersionNode {
    std::string Key;
    uint16_t Type = 0;  // 1 text, 0 binary
    Bytes Value;        // as its stored length says
    Bytes ValueToEnd;   // from the value to the end of the node
    // Both are offsets into the whole version block, not into this node.
    size_t ChildrenBegin = 0, End = 0;
};

// Takes the whole block and an offset, not a subspan, because padding is counted from the start of
// the block.
std::optional<VersionNode> ReadVersionNode(Bytes data, size_t offset) {
    Reader r{data, offset};
    const uint16_t length = r.U16();
    const uint16_t valueLength = r.U16();
    VersionNode node;
    node.Type = r.U16();
    node.Key = r.String();
    r.Align();
    node.End = offset + length;
    // The stored length must cover its own three 16-bit fields, the key and the padding, and stay
    // inside the block. This also guarantees that VersionChildren moves forward with each child.
    if (!r.Ok || length < 6 || node.End > data.size() || r.Pos > node.End) return std::nullopt;

    const size_t valueBegin = r.Pos;
    // Text lengths count characters, so they are doubled. If a text of 6 bytes is stored with
    // length 6, doubling gives 12, and the clamp below keeps the value inside the node.
    const size_t valueBytes = node.Type == 1 ? size_t(valueLength) * 2 : valueLength;
    const size_t valueEnd = std::min(valueBegin + valueBytes, node.End);
    node.Value = data.subspan(valueBegin, valueEnd - valueBegin);
    node.ValueToEnd = data.subspan(valueBegin, node.End - valueBegin);
    node.ChildrenBegin = std::min(Align4(valueEnd), node.End);
    return node;
}

std::optional<std::vector<VersionNode>> VersionChildren(Bytes data, const VersionNode& parent) {
    std::vector<VersionNode> children;
    size_t pos = parent.ChildrenBegin;
    // Fewer than six bytes cannot hold a node header, so such a remainder is ignored as padding.
    while (pos + 6 <= parent.End) {
        auto child = ReadVersionNode(data, pos);
        if (!child || child->End > parent.End) return std::nullopt;
        // A child's length leaves out the padding before its sibling: a child ending at 70 is
        // followed by one at 72.
        pos = Align4(child->End);
        children.push_back(std::move(*child));
    }
    return children;
}

}  // namespace

std::optional<ResFile> ParseResFile(std::span<const uint8_t> bytes) {
    ResFile file;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // Reads from the whole file, not from the entry, with pos always a multiple of four, so
        // Align matches the file's own padding.
        Reader r{bytes, pos};
        const uint32_t dataSize = r.U32();
        const uint32_t headerSize = r.U32();
        Entry e;
        e.Type = r.NameOrOrd();
        e.Name = r.NameOrOrd();
        r.Align();
        r.U32();  // data version
        e.MemoryFlags = r.U16();
        e.Language = r.U16();
        // The header is checked against the remaining bytes first, so that the last subtraction
        // cannot wrap. 32 is the header's size when type and name are both ordinals.
        if (!r.Ok || headerSize < 32 || headerSize > bytes.size() - pos || dataSize > bytes.size() - pos - headerSize)
            return std::nullopt;
        const size_t dataBegin = pos + headerSize;
        e.Data.assign(bytes.begin() + dataBegin, bytes.begin() + dataBegin + dataSize);
        // For the last entry this may land past the end, which simply ends the loop.
        pos = Align4(dataBegin + dataSize);
        // The file opens with an empty entry of type 0 that only marks the format.
        if (!(e.Type.IsOrdinal && e.Type.Ordinal == 0)) file.Entries.push_back(std::move(e));
    }
    return file;
}

// An unopenable file gives nullopt, but an empty one gives a ResFile without entries.
std::optional<ResFile> LoadResFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return ParseResFile(bytes);
}

// Returns the first match in file order, whatever its language; entries with a text type or name
// never match. The pointer refers into file.Entries and dies with it.
const Entry* FindEntry(const ResFile& file, uint16_t type, uint16_t id) {
    for (const Entry& e : file.Entries)
        if (e.Type.IsOrdinal && e.Type.Ordinal == type && e.Name.IsOrdinal && e.Name.Ordinal == id) return &e;
    return nullptr;
}

// The language must match exactly; there is no fallback to another one.
const Entry* FindEntry(const ResFile& file, uint16_t type, uint16_t id, uint16_t language) {
    for (const Entry& e : file.Entries)
        if (e.Type.IsOrdinal && e.Type.Ordinal == type && e.Name.IsOrdinal && e.Name.Ordinal == id &&
            e.Language == language)
            return &e;
    return nullptr;
}

std::optional<std::vector<MenuItem>> DecodeMenu(std::span<const uint8_t> data) {
    Reader r{data};
    const uint16_t version = r.U16();
    const uint16_t headerSize = r.U16();
    if (!r.Ok || version != 0) return std::nullopt;  // version 1 is the extended form
    // Skips any extra header bytes. If there are too few, the reader fails and DecodeMenuItems
    // reports it.
    r.Take(headerSize);
    std::vector<MenuItem> items;
    if (!DecodeMenuItems(r, items, 0)) return std::nullopt;
    return items;
}

std::optional<DialogTemplate> DecodeDialog(std::span<const uint8_t> data) {
    Reader r{data};
    DialogTemplate d;
    d.Style = r.U32();
    // The extended form begins with the words 1 and 0xFFFF where this form has its style.
    if (!r.Ok || ((d.Style & 0xFFFF) == 1 && d.Style >> 16 == 0xFFFF)) return std::nullopt;  // extended
    d.ExStyle = r.U32();
    const uint16_t count = r.U16();
    d.X = r.S16();
    d.Y = r.S16();
    d.Cx = r.S16();
    d.Cy = r.S16();
    d.Menu = r.NameOrOrd();
    d.ClassName = r.NameOrOrd();
    d.Title = r.String();
    // The font fields exist only when this style bit is set; reading them regardless would shift
    // the items after them.
    if (d.Style & DialogSetFont) {
        d.PointSize = r.U16();
        d.FaceName = r.String();
    }
    if (!r.Ok) return std::nullopt;

    for (uint16_t i = 0; i < count; ++i) {
        r.Align();
        DialogItem item;
        item.Style = r.U32();
        item.ExStyle = r.U32();
        item.X = r.S16();
        item.Y = r.S16();
        item.Cx = r.S16();
        item.Cy = r.S16();
        item.Id = r.U16();
        NameOrOrdinal cls = r.NameOrOrd();
        item.Text = r.NameOrOrd();
        const uint16_t extra = r.U16();
        Bytes creation = r.Take(extra);
        // Checked before the class is looked at, since a failed read leaves zeros that look like
        // real fields.
        if (!r.Ok) return std::nullopt;
        if (cls.IsOrdinal) {
            auto name = PredefinedClass(cls.Ordinal);
            if (!name) return std::nullopt;
            item.ClassName = *name;
        } else {
            item.ClassName = cls.Text;
        }
        item.CreationData.assign(creation.begin(), creation.end());
        d.Items.push_back(std::move(item));
    }
    return d;
}

std::optional<std::vector<IconGroupEntry>> DecodeIconGroup(std::span<const uint8_t> data) {
    Reader r{data};
    const uint16_t reserved = r.U16();
    const uint16_t type = r.U16();
    const uint16_t count = r.U16();
    if (!r.Ok || reserved != 0 || type != 1) return std::nullopt;
    std::vector<IconGroupEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        IconGroupEntry e;
        e.Width = r.U8();
        e.Height = r.U8();
        e.ColourCount = r.U8();
        r.U8();
        e.Planes = r.U16();
        e.BitCount = r.U16();
        e.BytesInRes = r.U32();
        e.Id = r.U16();
        // One byte cannot hold 256, so the format stores it as 0.
        if (e.Width == 0) e.Width = 256;
        if (e.Height == 0) e.Height = 256;
        entries.push_back(e);
    }
    if (!r.Ok) return std::nullopt;
    return entries;
}

std::optional<IconImage> DecodeIconImage(std::span<const uint8_t> data) {
    Reader r{data};
    const uint32_t headerSize = r.U32();
    const int32_t width = int32_t(r.U32());
    const int32_t doubledHeight = int32_t(r.U32());
    r.U16();  // planes
    const uint16_t bitCount = r.U16();
    const uint32_t compression = r.U32();
    r.U32();  // image size
    r.U32();  // pixels per metre, x
    r.U32();  // and y
    const uint32_t coloursUsed = r.U32();
    // The stored height counts the colour bitmap and the mask together, so a 32 by 32 icon says
    // 64; hence the limit of 512 and the test for an even number. The bounds also keep the size
    // calculations below small.
    if (!r.Ok || headerSize < 40 || compression != 0 || width <= 0 || width > 256 || doubledHeight <= 0 ||
        doubledHeight > 512 || doubledHeight % 2 || (bitCount != 1 && bitCount != 4 && bitCount != 8))
        return std::nullopt;

    IconImage img;
    img.Width = width;
    img.Height = doubledHeight / 2;
    img.BitCount = bitCount;
    // Zero colours used means a full palette, such as 16 for 4 bits.
    const uint32_t paletteSize = coloursUsed ? coloursUsed : 1u << bitCount;
    if (paletteSize > 1u << bitCount) return std::nullopt;

    // The palette starts where the header says it ends, which skips the extra fields of headers
    // longer than 40 bytes.
    r.Pos = headerSize;
    for (uint32_t i = 0; i < paletteSize; ++i) {
        Rgb c;
        c.B = r.U8();
        c.G = r.U8();
        c.R = r.U8();
        r.U8();
        img.Palette.push_back(c);
    }

    // Both bitmaps are stored bottom-up, each row padded to four bytes.
    const size_t colourStride = (size_t(width) * bitCount + 31) / 32 * 4;
    // A row of 20 pixels at 4 bits takes 12 bytes in the colour bitmap and 4 in the mask.
    const size_t maskStride = (size_t(width) + 31) / 32 * 4;
    Bytes colour = r.Take(colourStride * img.Height);
    Bytes mask = r.Take(maskStride * img.Height);
    if (!r.Ok) return std::nullopt;

    const size_t pixels = size_t(img.Width) * img.Height;
    img.Colour.resize(pixels);
    img.Mask.resize(pixels);
    const unsigned perByte = 8 / bitCount;
    for (int y = 0; y < img.Height; ++y) {
        // Flips the rows, so that row 0 of the result is the top of the image.
        const size_t row = size_t(img.Height - 1 - y);
        for (int x = 0; x < img.Width; ++x) {
            const uint8_t byte = colour[row * colourStride + x / perByte];
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 4 is in byte 2 with
            // shift 4, and x = 5 in the same byte with shift 0.
            const unsigned shift = 8 - bitCount * (x % perByte + 1);
            const uint8_t index = (byte >> shift) & ((1u << bitCount) - 1);
            // The palette may be shorter than the bit depth allows, so each index is checked;
            // callers can then use Colour to index Palette directly.
            if (index >= img.Palette.size()) return std::nullopt;
            img.Colour[y * img.Width + x] = index;
            img.Mask[y * img.Width + x] = (mask[row * maskStride + x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return img;
}

std::optional<VersionInfo> DecodeVersion(std::span<const uint8_t> data) {
    auto root = ReadVersionNode(data, 0);
    // 52 bytes are the signature and the twelve 32-bit fields read below, so those reads need no
    // check of Ok.
    if (!root || root->Key != "VS_VERSION_INFO" || root->Value.size() < 52) return std::nullopt;

    Reader f{root->Value};
    if (f.U32() != 0xFEEF04BD) return std::nullopt;
    VersionInfo v;
    v.StrucVersion = f.U32();
    v.FileVersionMS = f.U32();
    v.FileVersionLS = f.U32();
    v.ProductVersionMS = f.U32();
    v.ProductVersionLS = f.U32();
    v.FileFlagsMask = f.U32();
    v.FileFlags = f.U32();
    v.FileOS = f.U32();
    v.FileType = f.U32();
    v.FileSubtype = f.U32();
    v.FileDateMS = f.U32();
    v.FileDateLS = f.U32();

    auto blocks = VersionChildren(data, *root);
    if (!blocks) return std::nullopt;
    for (const VersionNode& block : *blocks) {
        // Done for blocks of any name, so a malformed child fails the decoding even in a block
        // that is otherwise ignored.
        auto children = VersionChildren(data, block);
        if (!children) return std::nullopt;
        if (block.Key == "StringFileInfo") {
            for (const VersionNode& table : *children) {
                auto strings = VersionChildren(data, table);
                if (!strings) return std::nullopt;
                StringTable t;
                t.Key = table.Key;
                // Tools disagree on whether a string's length counts bytes or
                // characters, so the text is read up to its terminator.
                for (const VersionNode& s : *strings) t.Strings.emplace_back(s.Key, Utf16Text(s.ValueToEnd));
                v.StringTables.push_back(std::move(t));
            }
        } else if (block.Key == "VarFileInfo") {
            for (const VersionNode& var : *children) {
                if (var.Key != "Translation") continue;
                Reader t{var.Value};
                // Each four bytes make one pair, so a value of 8 bytes gives two; a shorter
                // remainder is dropped.
                while (t.Has(4)) {
                    const uint16_t language = t.U16();
                    const uint16_t codePage = t.U16();
                    v.Translations.emplace_back(language, codePage);
                }
            }
        }
    }
    return v;
}

}  // namespace Sim::Res
