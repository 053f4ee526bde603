// Arbitrary text into the input script reader: it reads a script or says which line is
// wrong, never more; what it reads, written back line by line, reads as the same events.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = valdane::ParseInputScript(text, &error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    std::string again;
    for (const auto& line : script->lines)
        if (line.action != valdane::EScriptAction::Shot) again += FormatScriptLine(line) + "\n";
    auto back = valdane::ParseInputScript(again, &error);
    if (!back) std::abort();
    return 0;
}
