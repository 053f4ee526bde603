#pragma once
// The names the program asks for (src/data/resource_names.h), with the numbered families
// filled in from the numbers the tables use: what --verify checks against the built data.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "world.h"

namespace content {

struct CNeededName {
    int kind = 1;        // the catalogue's kinds
    std::string name;    // a catalogue name, or a pack entry or file when `entry` is set
    bool entry = false;  // loaded without the catalogue: an image pack entry (kind 1) or a
                         // file of the sound folder (kind 2) or of the music folder (kind 3)
    std::string family;  // the family that makes it (for the unfinished families)
    int width = 0, height = 0;
    int rate = 0;  // sounds and music: the rate the caller plays it at
};

std::vector<CNeededName> NeededNames(const CWorld& world);

// The size the screens lay a catalogue name out for, {0, 0} when any size will do.
std::pair<int, int> ExpectedSize(std::string_view name);

}  // namespace content
