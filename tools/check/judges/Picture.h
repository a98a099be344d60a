// What the screen showed in a rectangle, pixel by pixel, and which of
// several known pictures it is. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels{};  // 0xRRGGBB, row by row from the top
    bool operator==(const Picture&) const = default;
};

struct NamedPicture {
    std::string name;
    Picture picture;
};

// The name of the picture among KNOWN that SEEN is, pixel for pixel; none
// when it is none of them.
std::optional<std::string> WhichPicture(const Picture& seen, const std::vector<NamedPicture>& known);

// Why the pictures of KNOWN cannot be told apart by what the screen shows
// (two of them alike, or one empty); empty when they can.
std::string NotToldApart(const std::vector<NamedPicture>& known);

// Where two pictures differ, in words: their sizes, or the rows from the
// top that are not alike ("rows 14 to 19 of 79").
std::string Differences(const Picture& seen, const Picture& expected);

}  // namespace check
