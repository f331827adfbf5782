// The input script reader: any text is a script or a "FILE:LINE: problem" message.
#include "engine/input/input_script.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = velox::parseInputScript(text, "fuzz.script", error);
    if (script.has_value() == !error.empty()) std::abort();
    if (!script && error.rfind("fuzz.script:", 0) != 0) std::abort();
    return 0;
}
