/*
 * Turns colour text into four floats. Exact, case-sensitive names are tried first; other text must
 * be # followed by three or four pairs of hex digits, one pair per channel. The output is written
 * only on success.
 */
#include "engine/core/colour.h"

namespace velox {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool parseColour(std::string_view text, glm::vec4& out) {
    struct Named { const char* name; glm::vec4 colour; };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}}, {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : names)
        if (text == n.name) {
            out = n.colour;
            return true;
        }
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = hexDigit(text[1 + i * 2]), lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        // For "#FF8000" the pairs give 255, 128 and 0, hence 1, about 0.502 and 0.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace velox
