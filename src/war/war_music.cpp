/*
 * Keeps one music player in a function-local static, so the tune outlives the scene that started
 * it. Starting another file first stops and destroys the old player.
 */
#include "war/war_music.h"

#include <memory>

#include "present/sound_player.h"

namespace valdane {

namespace {

struct CWarMusic {
    std::unique_ptr<CSoundPlayer> player;
    int slot = 0;
    std::string file;
};

CWarMusic& Music() {
    static CWarMusic music;
    return music;
}

}  // namespace

void PlayWarMusic(const std::string& path) {
    CWarMusic& m = Music();
    // A matching name is not enough: the slot must still be playing, otherwise the file is loaded
    // anew.
    if (m.player && m.file == path && m.player->IsPlaying(m.slot)) return;
    StopWarMusic();
    m.player = std::make_unique<CSoundPlayer>();
    m.slot = m.player->LoadWav(path, 8, 44100);
    m.file = path;
    // The first sample goes to slot 0; a failed load silences the player instead.
    if (m.player->Enabled()) m.player->Play(m.slot, 1);
}

void StopWarMusic() {
    CWarMusic& m = Music();
    if (m.player && m.player->Enabled()) m.player->Stop(m.slot);
    m.player.reset();
    m.slot = 0;
    m.file.clear();
}

bool WarMusicPlaying() {
    const CWarMusic& m = Music();
    return m.player && m.player->Enabled() && m.player->IsPlaying(m.slot);
}

const std::string& WarMusicFile() { return Music().file; }

}  // namespace valdane
