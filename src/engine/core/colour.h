#pragma once

#include <glm/glm.hpp>

#include <string_view>

namespace velox {

/// Reads "#RRGGBB" or "#RRGGBBAA" (or a colour name: red, green, blue, white, black,
/// yellow, orange, grey); false when it is neither.
bool parseColour(std::string_view text, glm::vec4& out);

} // namespace velox
