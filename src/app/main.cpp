#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    valdane::CLaunchOptions options = valdane::ParseLaunchOptions(args);
    if (!options.error.empty()) {
        std::fprintf(stderr, "valdane: %s\n%s", options.error.c_str(),
                     valdane::LaunchUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(valdane::LaunchUsage().c_str(), stdout);
        return 0;
    }
    valdane::CGameApp app(std::move(options));
    return app.Run();
}
