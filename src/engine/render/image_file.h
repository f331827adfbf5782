#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velox {

/// A picture in memory: 8-bit RGBA, rows top first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// The pixel at (x, y) from the top left, as 0xRRGGBBAA (0 outside the picture).
    std::uint32_t pixel(int x, int y) const;
};

/// Reads a PNG (or any picture stb_image knows); false when it cannot.
bool readImage(const std::string& path, PixelImage& out);
/// Writes RGBA rows as a PNG; `bottomUp` when the first row is the bottom one (OpenGL).
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, bool bottomUp);

} // namespace velox
