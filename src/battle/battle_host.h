#pragma once
// What a battle asks of the scene that shows it: sounds, the technique movies, the pause
// after a technique's announcement and text drawing. Every operation has a quiet default,
// so a battle run without a window (tests, valdane-battle) uses this class as it is.
#include <string_view>

#include "core/geometry.h"
#include "present/surface.h"

namespace valdane {

enum class EBattleSound {
    DeathCry,        // index: the side whose figure died
    Clash,           // index: the side that started the fight
    Breath,          // the dragon's fire
    CastleSound,     // index 0..3: the four castle and explosion sounds
    TechniqueShout,  // index: the side announcing its technique
};

class IBattleHost {
  public:
    virtual ~IBattleHost() = default;

    virtual void PlaySound(EBattleSound /*sound*/, int /*index*/) {}
    // The war cry and the ambience once, the battle music looped: the melee begins.
    virtual void StartBattleSounds() {}
    // The war scene's music, if it still plays, stops when the first technique phase ends.
    virtual void StopWarMusic() {}
    virtual void StopTechniqueSounds(int /*side*/) {}
    // The shout of a side's technique: file number (1..999, "%s06\\%03d.dat", 44100 Hz).
    // A host that does not look at the number gets the plain shout sound of the side.
    virtual void PlayTechniqueShout(int side, int /*number*/) {
        PlaySound(EBattleSound::TechniqueShout, side);
    }
    // Loads sound effect number (1..32, "%s03\\%02d.dat", 22050 Hz) as the side's technique
    // sound k (0..3) when the battle loads; false when it cannot be loaded (it is then never
    // played).
    virtual bool LoadTechniqueSound(int /*side*/, int /*k*/, int /*number*/) { return false; }
    virtual void PlayTechniqueSound(int /*side*/, int /*k*/, bool /*loop*/) {}
    virtual void StopTechniqueSound(int /*side*/, int /*k*/) {}

    // Starts the technique movie of a side; false when it cannot be shown (the announcement
    // follows instead).
    virtual bool StartTechniqueMovie(int /*side*/, int /*movie*/) { return false; }
    // Polled every tick while a movie plays: true once it stopped or reached its end (the
    // host then closes it).
    virtual bool TechniqueMovieFinished() { return true; }
    // A left click while a movie plays stops it.
    virtual void StopTechniqueMovie() {}

    // The pause after a technique's name was shown; no tick runs during it.
    virtual void WaitAfterAnnouncement() {}

    // The composed frame is ready to be shown (the window uploads the back buffer).
    virtual void Present(const CSurface& /*back*/) {}

    // Draws Big5 text centred in a band of the back buffer with the battle font.
    virtual void DrawCentredText(CSurface& /*back*/, CRect /*band*/, std::string_view /*big5*/,
                                 Pixel16 /*colour*/) {}
};

}  // namespace valdane
