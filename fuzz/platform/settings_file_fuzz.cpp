// The settings file from outside: any bytes as valdane.ini. Reading must never fail, and a
// value the game writes must read back as written, with every other value the file held
// left as it was (the game rewrites the file for each value it keeps).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/file_io.h"
#include "platform/ini_file.h"

using valdane::CIniFile;

namespace {

// The keys the game reads from its section, and two that other sections might hold.
constexpr std::string_view kKeys[] = {"BitmapPath", "SoundPath",   "BgmPath", "MovePath",
                                      "ScriptPath", "HistroyPath", "Num",     "Scaling"};
constexpr std::string_view kSections[] = {"Valdane", "valdane", "Other"};

std::string TempPath() {
    const char* shm = "/dev/shm";
    std::string folder = ::access(shm, W_OK) == 0 ? shm : "/tmp";
    return folder + "/valdane_settings_fuzz_" + std::to_string(::getpid()) + ".ini";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = TempPath();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!valdane::ReplaceFile(path, text)) std::abort();

    CIniFile ini(path);
    std::string before[std::size(kSections)][std::size(kKeys)];
    for (size_t s = 0; s < std::size(kSections); ++s)
        for (size_t k = 0; k < std::size(kKeys); ++k) {
            before[s][k] = ini.GetString(kSections[s], kKeys[k], "\x01missing");
            (void)ini.GetInt(kSections[s], kKeys[k], -7);
        }

    // The game keeps a folder (the input picks which key) and the count of completed games.
    size_t pick = size ? data[0] % std::size(kKeys) : 0;
    const std::string folder = "/home/player/Valdane data/01/";
    if (!ini.SetString("Valdane", kKeys[pick], folder)) std::abort();
    if (!ini.SetInt("Valdane", "Num", 3)) std::abort();

    CIniFile again(path);
    for (size_t s = 0; s < std::size(kSections); ++s)
        for (size_t k = 0; k < std::size(kKeys); ++k) {
            std::string now = again.GetString(kSections[s], kKeys[k], "\x01missing");
            bool written = s < 2 && (k == pick || kKeys[k] == "Num");
            std::string expected = !written            ? before[s][k]
                                   : kKeys[k] == "Num" ? std::string("3")
                                                       : folder;
            if (now != expected) {
                std::fprintf(stderr, "[%s] %s reads \"%s\", expected \"%s\"\n",
                             std::string(kSections[s]).c_str(), std::string(kKeys[k]).c_str(),
                             now.c_str(), expected.c_str());
                std::abort();
            }
        }
    if (again.GetInt("Valdane", "Num", -1) != 3) std::abort();
    return 0;
}
