#include "engine/ui/rich_text.h"

namespace velox {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Reads "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the front of `s`.
bool openingTag(std::string_view s, glm::vec4& colour, std::size_t& length) {
    constexpr std::string_view kStart = "<color=#";
    if (!s.starts_with(kStart)) return false;
    const auto close = s.find('>');
    if (close == std::string_view::npos) return false;
    const std::string_view hex = s.substr(kStart.size(), close - kStart.size());
    if (hex.size() != 6 && hex.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    colour = {c[0], c[1], c[2], c[3]};
    length = close + 1;
    return true;
}

} // namespace

std::vector<TextRun> parseColourTags(std::string_view text, const glm::vec4& base) {
    constexpr std::string_view kEnd = "</color>";
    std::vector<TextRun> runs;
    std::vector<glm::vec4> stack{base};
    std::string current;
    auto flush = [&] {
        if (!current.empty()) runs.push_back(TextRun{std::move(current), stack.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        glm::vec4 c;
        std::size_t len = 0;
        if (text[i] == '<' && openingTag(text.substr(i), c, len)) {
            flush();
            stack.push_back(c);
            i += len;
        } else if (text[i] == '<' && stack.size() > 1 && text.substr(i).starts_with(kEnd)) {
            flush();
            stack.pop_back();
            i += kEnd.size();
        } else {
            current += text[i++];
        }
    }
    flush();
    return runs;
}

std::string stripColourTags(std::string_view text) {
    std::string out;
    for (const TextRun& r : parseColourTags(text, glm::vec4(1.f))) out += r.text;
    return out;
}

} // namespace velox
