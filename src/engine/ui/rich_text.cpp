/*
 * Turns text with colour tags into coloured runs in one pass, using a stack of open colours whose
 * bottom entry is `base`. Characters collect in `current` until a valid tag changes the colour,
 * and are then flushed as a run; stripping tags is the same parse with the colours ignored.
 */
#include "engine/ui/rich_text.h"

#include "engine/core/colour.h"

namespace velox {

std::vector<TextRun> parseColourTags(std::string_view text, const glm::vec4& base) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> stack{base};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // An empty tag pair must not split text: "a<color=red></color>b" gives the single run "ab"
        // in the base colour.
        if (!runs.empty() && runs.back().colour == stack.back()) runs.back().text += current;
        else runs.push_back({current, stack.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                glm::vec4 c;
                if (tag.size() > 6 && tag.substr(0, 6) == "color=" && parseColour(tag.substr(6), c)) {
                    flush();
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                // The size check keeps `base` on the stack, so `stack.back()` is valid throughout.
                if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string stripColourTags(std::string_view text) {
    std::string out;
    for (const TextRun& run : parseColourTags(text, glm::vec4(1.f))) out += run.text;
    return out;
}

} // namespace velox
