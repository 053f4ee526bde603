// A staging description's bytes as the script packs hold them: read as line records, parsed
// key by key with made-up images of every size the names ask for, and every object drawn
// onto a screen as the script scene draws them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "script/script_file.h"
#include "script/staging.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace valdane;
    std::span<const unsigned char> bytes(data, size);
    // An image's size follows from its name, so that odd sizes (one pixel, wider than the
    // screen) come up; a name starting with '!' is missing.
    StagingImageSource images = [](int number, const std::string& name) {
        if (number != 0 || name.empty() || name[0] == '!') return std::unique_ptr<CSurface>();
        unsigned h = 0;
        for (char c : name) h = h * 31 + static_cast<unsigned char>(c);
        return std::make_unique<CSurface>(1 + static_cast<int>(h % 700),
                                          1 + static_cast<int>((h / 700) % 500));
    };
    CStaging staging;
    if (!LoadStaging(ReadScriptLines(bytes), images, staging)) {
        if (!staging.images.empty() || !staging.objects.empty()) __builtin_trap();
        return 0;
    }
    if (staging.images.size() > kMaxStagingImages || staging.objects.size() > kMaxStagingObjects)
        __builtin_trap();
    CSurface screen(640, 480);
    for (size_t i = 0; i < staging.objects.size(); ++i) {
        CStagingObject& o = staging.objects[i];
        PrepareObject(o, 1);
        if (i == 3) o.mode = 2;
        DrawObject(screen, staging, o);
    }
    ReleaseStaging(staging);
    return 0;
}
