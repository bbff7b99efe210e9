// A map's picture on its card: decoded with GDI+ (which the program starts)
// and scaled down to fit the card's box, its proportions kept. The card
// holds only the scaled pixels; the file's full image lives no longer than
// the scaling and is never copied whole.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace card {

constexpr int kPictureBoxWidth = 200;
constexpr int kPictureBoxHeight = 150;
// Larger files and images are refused unread: a map's picture is a
// preview, and a 32-bit process has no room for a huge one decoded.
constexpr std::uint64_t kPictureFileLimit = 32ull * 1024 * 1024;
constexpr std::uint64_t kPicturePixelLimit = 24000000;
constexpr unsigned kPictureSideLimit = 16384;

// Scaled pixels as 0x00RRGGBB, rows from the top, any transparency already
// laid over the card's background. Empty when there is no picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The size a JPEG, PNG or BMP declares in its header, read without decoding
// anything; false for any other bytes (a renamed text file).
bool declaredSize(const unsigned char* bytes, std::size_t size, unsigned* width, unsigned* height);

// The size of an image of width x height scaled down to fit the box with
// its proportions, at least one pixel each way; a smaller image keeps its
// own size.
SIZE fittedSize(unsigned width, unsigned height);

// Reads, checks, decodes and scales the picture at `path`, laying any
// transparency over `background`. An empty picture for anything it cannot
// read or refuses; never a message.
Picture loadPicture(const std::string& path, COLORREF background);

}  // namespace card
