#pragma once
// The three game options (music, battle animations, message speed) as the settings file
// remembers them: the options screen writes them, the next run and every new campaign start
// with them. A loaded campaign keeps the options saved with it.
#include <string_view>

namespace valdane {

class CGameMain;

// Keys in the settings file's Valdane section.
inline constexpr std::string_view kMusicKey = "MusicOn";
inline constexpr std::string_view kAnimationKey = "PlayMovies";
inline constexpr std::string_view kSpeedKey = "NewsWait";

// The campaign's three options from the settings file. A missing or unusable value (music
// and animations take 0 or 1, the speed 1 or 5) leaves that option as it was. No settings
// file: nothing changes.
void ReadOptionDefaults(CGameMain& game);
// The campaign's three options into the settings file.
void WriteOptionDefaults(CGameMain& game);

}  // namespace valdane
