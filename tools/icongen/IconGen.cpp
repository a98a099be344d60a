// Writes the program's .ico files into a directory, or with --check tells
// whether the files already there are the ones it would write.

#include "Pictures.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The standard VGA order, as RGB.
constexpr uint8_t Palette[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// Low byte first, as the ICO and BMP formats want it: 0x1234 is appended as 34 12.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void Put32(Bytes& b, unsigned v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Rows of a DIB are padded to whole 32-bit units. At 4 bits a pixel, a width of 16 gives (64 + 31)
// / 32 * 4 = 8 bytes; the mask, at 1 bit, gives (16 + 31) / 32 * 4 = 4.
int ColourStride(int width) { return (width * 4 + 31) / 32 * 4; }
int MaskStride(int width) { return (width + 31) / 32 * 4; }

// A 4-bit DIB of double height (colour rows, then mask rows), both bottom-up.
Bytes EncodeImage(const IconGen::Picture& p)
{
    const int n = p.Size;
    const int colourBytes = ColourStride(n) * n;
    const int maskBytes = MaskStride(n) * n;

    Bytes b;
    // A BITMAPINFOHEADER, whose 40 bytes are written field by field, so the order and width of
    // these calls are the format.
    Put32(b, 40);
    Put32(b, n);
    Put32(b, 2 * n);
    Put16(b, 1);
    Put16(b, 4);
    Put32(b, 0);                           // uncompressed
    // For 16 pixels, 8 * 16 colour bytes and 4 * 16 mask bytes: 192.
    Put32(b, colourBytes + maskBytes);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    for (const auto& rgb : Palette) {
        // A DIB's palette entry is blue, green, red and a reserved zero, the reverse of the
        // table's order.
        b.push_back(rgb[2]);
        b.push_back(rgb[1]);
        b.push_back(rgb[0]);
        b.push_back(0);
    }

    Bytes colour(colourBytes, 0), mask(maskBytes, 0);
    for (int y = 0; y < n; ++y) {
        // Turns the picture over: row 0, its top, becomes the last row stored.
        const int row = n - 1 - y;
        for (int x = 0; x < n; ++x) {
            const uint8_t c = p.Pixels[y * n + x];
            if (c == IconGen::Clear) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's byte 1. A
                // set bit lets the background through.
                mask[row * MaskStride(n) + x / 8] |= 0x80 >> (x % 8);
                continue;                  // colour index 0 under the mask
            }
            // Two pixels share a byte, the left one in the high half: colours 12 and 8 at x = 4
            // and 5 make byte 2 of the row 0xC8. The OR relies on the buffer starting as zeros.
            colour[row * ColourStride(n) + x / 2] |= x % 2 ? c : c << 4;
        }
    }
    b.insert(b.end(), colour.begin(), colour.end());
    b.insert(b.end(), mask.begin(), mask.end());
    return b;
}

Bytes EncodeIconFile(const IconGen::IconFile& f)
{
    std::vector<Bytes> images;
    for (const auto& p : f.Images)
        images.push_back(EncodeImage(p));

    Bytes b;
    Put16(b, 0);
    Put16(b, 1);                           // icon, not cursor
    Put16(b, images.size());
    // Images follow a 6-byte header and a 16-byte entry each. With two, the first starts at 38; if
    // it is 16 pixels wide it takes 40 + 64 + 192 = 296 bytes, and the second starts at 334.
    unsigned offset = 6 + 16 * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        b.push_back(f.Images[i].Size);
        b.push_back(f.Images[i].Size);
        b.push_back(16);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 4);
        Put32(b, images[i].size());
        Put32(b, offset);
        offset += images[i].size();
    }
    for (const auto& image : images)
        b.insert(b.end(), image.begin(), image.end());
    return b;
}

bool ReadFile(const std::string& path, Bytes& out)
{
    // Binary, since text mode on Windows would alter line ends and spoil the comparison byte by
    // byte.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

bool WriteFile(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), data.size());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: icongen OUTDIR\n       icongen --check DIR\n");
        return 2;
    }
    const std::string dir = argv[argc - 1];

    // A failure is counted and the loop goes on, so one run names each file at fault.
    int failures = 0;
    for (const auto& file : IconGen::AllIconFiles()) {
        const std::string path = dir + "/" + file.Name;
        const Bytes data = EncodeIconFile(file);
        if (check) {
            Bytes existing;
            if (!ReadFile(path, existing) || existing != data) {
                std::fprintf(stderr, "%s differs from what icongen writes\n", path.c_str());
                ++failures;
            }
        } else if (!WriteFile(path, data)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
