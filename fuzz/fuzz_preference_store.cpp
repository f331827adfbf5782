// The preference store's file reader. Whatever the text, reading never throws or
// crashes; what it reads writes back and reads again as exactly the same values.
#include "engine/prefs/preference_store.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = velox::PreferenceStore::parse(text);
    if (!parsed.fileProblem.empty()) {
        if (!parsed.values.empty() || !parsed.keyProblems.empty()) std::abort();
        return 0;
    }
    for (const auto& [key, problem] : parsed.keyProblems)
        if (parsed.values.count(key) || problem.empty()) std::abort();
    const auto again = velox::PreferenceStore::parse(velox::PreferenceStore::serialise(parsed.values));
    if (!again.fileProblem.empty() || !again.keyProblems.empty() || again.values != parsed.values) std::abort();
    return 0;
}
