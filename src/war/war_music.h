#pragma once
// The war's music: chosen and looped by the war scene, it goes on through the face-to-face
// and tactic screens until the battle's own sounds begin (or its first technique phase
// ends), and stops when the war is over.
#include <string>

namespace valdane {

// Loops the music file (44100 Hz); a file already playing goes on without a restart.
void PlayWarMusic(const std::string& path);
void StopWarMusic();
bool WarMusicPlaying();
// The file that is playing, empty when none.
const std::string& WarMusicFile();

}  // namespace valdane
