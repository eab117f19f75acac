#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace rw::test {

using Bytes = std::vector<uint8_t>;

// Sample pictures, written with the same libraries the decoder uses. The pixel at (x, y) is
// SampleColour(x, y) wherever the format keeps colours exactly.
Bytes PngOf(int width, int height);
Bytes JpegOf(int width, int height);
Bytes GifOf(int width, int height);

// A BMP built by hand: `bits` per pixel (1, 4, 8, 16 (5-5-5), 24 or 32), the core header (12
// bytes) or the info header (40), rows bottom-up unless `topDown`. Palette entry i is the grey i.
struct BmpSpec {
    int width = 96;
    int height = 192;
    int bits = 24;
    bool topDown = false;
    bool coreHeader = false;
};
Bytes BmpOf(const BmpSpec& spec);
// The pixel a sample BMP stores at (x, y): an index or a 24-bit colour pattern.
uint32_t SampleBmpValue(int x, int y, int bits);

}  // namespace rw::test
