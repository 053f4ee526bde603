#include "shell/option_defaults.h"

#include <climits>

#include "campaign/game_main.h"

namespace valdane {

namespace {

// A value the settings file does not hold, told apart from every value it may hold.
constexpr int kMissing = INT_MIN;

void ReadOne(IProfile& profile, std::string_view key, int first, int second, int& option) {
    int v = profile.GetInt(key, kMissing);
    if (v == first || v == second) option = v;
}

}  // namespace

void ReadOptionDefaults(CGameMain& game) {
    IProfile* profile = game.Profile();
    if (!profile) return;
    ReadOne(*profile, kMusicKey, 0, 1, game.m_MusicOn);
    ReadOne(*profile, kAnimationKey, 0, 1, game.m_PlayMovies);
    ReadOne(*profile, kSpeedKey, 1, 5, game.m_NewsWait);
}

void WriteOptionDefaults(CGameMain& game) {
    IProfile* profile = game.Profile();
    if (!profile) return;
    profile->SetInt(kMusicKey, game.m_MusicOn != 0 ? 1 : 0);
    profile->SetInt(kAnimationKey, game.m_PlayMovies != 0 ? 1 : 0);
    profile->SetInt(kSpeedKey, game.m_NewsWait == 1 ? 1 : 5);
}

}  // namespace valdane
