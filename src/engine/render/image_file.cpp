/*
 * Loads pictures through stb_image and saves them through stb_image_write, with 8-bit RGBA in
 * between: readImage fills a PixelImage that pixel can then sample, and writePng takes bare rows
 * from the caller.
 */
#include "engine/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace velox {

std::uint32_t PixelImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    // Red lands in the top byte and alpha in the lowest: 255, 128, 0, 255 gives 0xFF8000FF.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool readImage(const std::string& path, PixelImage& out) {
    int w = 0, h = 0, n = 0;
    // The final 4 has stb convert whatever channels the file holds to RGBA, so the copy below
    // takes w * h * 4 bytes.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, bool bottomUp) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    // Flip by hand: stb's flip setting is process-wide.
    std::vector<std::uint8_t> rows;
    const std::uint8_t* data = rgba;
    if (bottomUp) {
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        rows.resize(stride * static_cast<std::size_t>(height));
        // With height 3, output rows 0, 1, 2 copy input rows 2, 1, 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(&rows[stride * static_cast<std::size_t>(y)], rgba + stride * static_cast<std::size_t>(height - 1 - y), stride);
        data = rows.data();
    }
    return stbi_write_png(path.c_str(), width, height, 4, data, width * 4) != 0;
}

} // namespace velox
