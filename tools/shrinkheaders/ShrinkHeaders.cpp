// Drops the DOS program from the headers of an exe linked by GNU ld, which
// puts the PE header behind a 64-byte DOS program at 0x80. Moved up to 0x40,
// right behind the DOS header, the headers of Dozwell.exe's five sections
// fit the file's first 512-byte block instead of needing two, and every
// section's data moves one block towards the start. Nothing Windows reads
// changes: addresses in memory stay as they are, and only the header size,
// the sections' file offsets and the checksum are rewritten, and the DOS
// header's own size fields, which then describe a DOS image that is the
// 64-byte header alone.
//
//   ShrinkHeaders FILE.exe       rewrites FILE.exe in place
//
// It refuses, leaving the file as it is, anything but the layout it expects.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t OldHeaderOffset = 0x80;
constexpr uint32_t NewHeaderOffset = 0x40;  // the DOS header's own size
constexpr uint32_t Block = 0x200;           // the file alignment

uint32_t Get16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xFF;
}

// The image checksum: 16-bit words added with end-around carry, the
// checksum field itself counted as zero, plus the file's length.
uint32_t Checksum(const Bytes& b, size_t checksumAt)
{
    uint64_t sum = 0;
    for (size_t at = 0; at < b.size(); at += 2) {
        if (at >= checksumAt && at < checksumAt + 4)
            continue;
        sum += at + 1 < b.size() ? Get16(b, at) : b[at];
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + b.size());
}

int Refuse(const std::string& path, const std::string& why)
{
    std::fprintf(stderr, "ShrinkHeaders: %s: %s; left as it is\n", path.c_str(), why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ShrinkHeaders FILE.exe\n");
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refuse(path, "cannot open it");
    const Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    if (old.size() < 0x400 || old[0] != 'M' || old[1] != 'Z')
        return Refuse(path, "not an exe");
    if (Get32(old, 0x3C) != OldHeaderOffset)
        return Refuse(path, "its PE header is not at 0x80");
    // The DOS header: 4 paragraphs long, no DOS relocations.
    if (Get16(old, 8) != NewHeaderOffset / 16 || Get16(old, 6) != 0)
        return Refuse(path, "its DOS header is not the 64 bytes it should be");
    const size_t pe = OldHeaderOffset;
    if (Get32(old, pe) != 0x00004550 || Get16(old, pe + 4) != 0x14C)
        return Refuse(path, "not a 32-bit x86 PE file");
    const uint32_t sections = Get16(old, pe + 6);
    const uint32_t optionalSize = Get16(old, pe + 20);
    const size_t optional = pe + 24;
    if (Get32(old, pe + 8) != 0 || Get16(old, optional) != 0x10B)
        return Refuse(path, "not a stripped PE32 image");
    if (Get32(old, optional + 36) != Block || Get32(old, optional + 60) != 2 * Block)
        return Refuse(path, "its headers do not take two 512-byte blocks");
    // The certificate table is the one directory that holds a file offset.
    if (Get32(old, optional + 92) < 5 || Get32(old, optional + 96 + 4 * 8) != 0)
        return Refuse(path, "it is signed");
    const size_t table = optional + optionalSize;
    const size_t end = table + 40 * sections;
    if (end - OldHeaderOffset + NewHeaderOffset > Block)
        return Refuse(path, std::to_string(sections) + " sections: the headers would not fit one block");
    for (size_t at = end; at < 2 * Block; ++at)
        if (old[at] != 0)
            return Refuse(path, "something lies behind the section table");
    for (uint32_t i = 0; i < sections; ++i) {
        const size_t header = table + 40 * i;
        const uint32_t data = Get32(old, header + 20);
        if (data != 0 && data < 2 * Block)
            return Refuse(path, "a section's data lies within the headers");
        if (Get32(old, header + 24) != 0 || Get32(old, header + 28) != 0)
            return Refuse(path, "a section has COFF relocations or line numbers");
    }

    Bytes shrunk(old.begin(), old.begin() + NewHeaderOffset);
    Put32(shrunk, 0x3C, NewHeaderOffset);
    // The DOS image's length: one 512-byte page, of which 64 bytes are used.
    Put16(shrunk, 2, NewHeaderOffset);
    Put16(shrunk, 4, 1);
    shrunk.insert(shrunk.end(), old.begin() + pe, old.begin() + end);
    shrunk.resize(Block, 0);
    shrunk.insert(shrunk.end(), old.begin() + 2 * Block, old.end());

    const size_t moved = NewHeaderOffset;  // where the PE header is now
    const size_t movedOptional = moved + 24;
    Put32(shrunk, movedOptional + 60, Block);
    for (uint32_t i = 0; i < sections; ++i) {
        const size_t header = movedOptional + optionalSize + 40 * i;
        const uint32_t data = Get32(shrunk, header + 20);
        if (data != 0)
            Put32(shrunk, header + 20, data - Block);
    }
    Put32(shrunk, movedOptional + 64, Checksum(shrunk, movedOptional + 64));

    // A new file renamed over the old one: a failed write leaves the old.
    const std::string temporary = path + ".shrinking";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(shrunk.data()), static_cast<std::streamsize>(shrunk.size()));
        if (!out)
            return Refuse(path, "cannot write " + temporary);
    }
    std::error_code error;
    std::filesystem::permissions(temporary, std::filesystem::status(path).permissions(), error);
    if (!error)
        std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return Refuse(path, "cannot replace it");
    }
    return 0;
}
