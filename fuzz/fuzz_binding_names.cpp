// The decoders of stored bindings: key-code names and pad input names. A name that
// decodes names its code again; numbers stay inside their documented ranges.
#include "engine/input/key_codes.h"
#include "engine/input/pad_input_name.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const velox::KeyCode code = velox::keyCodeFromName(name);
    if (code != velox::Key::None && velox::keyCodeFromName(velox::keyCodeName(code)) != code) std::abort();
    const velox::PadInputName pad = velox::PadInputName::parse(name);
    using K = velox::PadInputName::Kind;
    switch (pad.kind) {
    case K::Invalid: break;
    case K::Axis:
        if (pad.pad < 1 || pad.index < 1 || pad.index > 10) std::abort();
        break;
    case K::Button:
        if (pad.pad < 1 || pad.index < 0 || pad.index > 19) std::abort();
        break;
    case K::AnyPadButton:
        if (pad.pad != 0 || pad.index < 0 || pad.index > 19) std::abort();
        break;
    }
    return 0;
}
