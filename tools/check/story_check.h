#pragma once
// The story's self-check: every script a table or a rule of the campaign can start exists,
// and everything such a script shows or plays exists too.
//
// The scripts reached are: each faction's opening, second-year, milestone and ending scripts
// and its intro movie (the event table), the six dragon trials (HITSU 20..25), the persuasion
// scripts (STK), the encounter scripts (BATTLE, one per pair) and the reinforcement lines
// (ENGUN), and the victory and defeat scripts a story battle request (OUT_C 10) names. In
// each script: a speaker must be a warrior with a face picture, a picture, a music track and
// a sound effect must be in the catalogue and on disk, a warrior a CHARA_JMP asks for must
// exist, the enemy of a story battle must be a faction, and every text and choice must fit
// the text window.
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/game_main.h"
#include "data/war_tables.h"
#include "script/script_interpreter.h"

namespace valdane {

// Where the story's files are looked up.
struct CStorySources {
    // The lines of a script entry ("OP\001"), nothing when it does not exist.
    ScriptLineSource scripts;
    // Whether a catalogue name of the kind (1 picture, 2 sound, 3 music, 4 movie) names a
    // file that is there.
    std::function<bool(int kind, std::string_view name)> resolves;
    // The script families (1..7) to check; empty checks them all.
    std::set<int> families;
};

// The family number of a script folder name ("op", "BATTLE", ...), 0 when there is none.
int StoryFamily(std::string_view folder);

// The text window holds two lines of 324 pixels in a 16-pixel font: 40 bytes of Big5 (a
// double-byte character is 16 pixels wide, a single byte 8), counting the space each line of
// a text ends with; so 19 characters and that space. A choice label is drawn with a
// one-character marker in front of it in a 64-pixel box.
inline constexpr int kStoryTextLines = 2;
inline constexpr int kStoryLineBytes = 40;
inline constexpr int kStoryChoiceBytes = 6;

struct CStoryCheckResult {
    std::vector<std::string> problems;  // UTF-8, one finding each
    int scripts = 0;                    // scripts read and checked
};

CStoryCheckResult CheckStory(CGameMain& game, std::span<const CEncounterPair> encounters,
                             std::span<const CReinforcementEntry> reinforcements,
                             const CStorySources& sources);

}  // namespace valdane
