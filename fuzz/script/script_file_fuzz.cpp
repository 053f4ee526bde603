// A script pack entry's bytes, read from memory and through a file as the game opens them,
// and the reinforcement's line taken from what was read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "script/script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const unsigned char> bytes(data, size);
    auto lines = valdane::ReadScriptLines(bytes);
    (void)valdane::ReinforcementLine(lines);
    if (std::FILE* f = std::tmpfile()) {
        if (size == 0 || std::fwrite(data, 1, size, f) == size) {
            std::rewind(f);
            auto fromFile = valdane::ReadScriptLines(f);
            if (fromFile != lines) __builtin_trap();  // both ways must read alike
        }
        std::fclose(f);
    }
    return 0;
}
