// The six icon pictures, as 16-colour images with transparency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace IconGen {

// Indices into the standard 16-colour VGA palette.
enum Colour : uint8_t {
    Black = 0, Maroon = 1, Green = 2, Olive = 3, Navy = 4, Purple = 5, Teal = 6, Silver = 7,
    Grey = 8, Red = 9, Lime = 10, Yellow = 11, Blue = 12, Fuchsia = 13, Aqua = 14, White = 15,
    Clear = 0xFF,  // transparent
};

struct Picture {
    int Size = 0;                  // square: Size x Size pixels
    std::vector<uint8_t> Pixels;   // row-major from the top, a Colour each
};

struct IconFile {
    std::string Name;              // e.g. "AppIcon.ico"
    std::vector<Picture> Images;   // in directory order
};

std::vector<IconFile> AllIconFiles();

}  // namespace IconGen
