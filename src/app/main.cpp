#include <optional>
#include <string>

#include "app/game_app.h"
#include "core/options.h"

int main(int argc, char** argv) {
    valdane::CLaunchOptions o;
    valdane::COptionParser options("valdane", "[options]");
    options.Flag("windowed", o.windowed, "play in a window instead of full screen (Alt+Enter)")
        .Number("scale", "N", o.scale, 1, 8,
                "a window N times 640 x 480 (at most what the desktop shows)")
        .Choice<std::optional<valdane::EScaling>>(
            "scaling",
            {{"auto", valdane::EScaling::Auto},
             {"whole", valdane::EScaling::Whole},
             {"fit", valdane::EScaling::Fit}},
            o.scaling,
            "whole steps, fit the screen, or whole steps of 2 or more else fit (default auto)")
        .Flag("headless", o.headless, "no window and no sound (SDL's dummy drivers)")
        .Text("screenshot", "FILE", o.screenshot,
              "write the last picture shown as a PNG when the program ends")
        .Text("catalogue", "FILE", o.catalogue,
              "read the picture catalogue from FILE instead of the built-in table")
        .Number("new", "FACTION", o.map.newFaction, 0, 39,
                "start a new campaign on the map as faction FACTION")
        .Number("load", "SLOT", o.map.loadSlot, 0, 4, "resume the campaign saved in slot SLOT");
    if (auto exit = options.ParseOrExit(argc, argv)) return *exit;
    if (o.scale) o.windowed = true;

    valdane::CGameApp app(std::move(o));
    return app.Run();
}
