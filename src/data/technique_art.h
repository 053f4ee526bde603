#pragma once
// What a technique shows and sounds like in battle: its movie, up to four sound effects and,
// per side, up to four effect sheets its particles are drawn from. The effect sheet table is
// the one description of every sheet (picture name, size, frame rectangles): the battle cuts
// frames by it and the art tool paints the sheets by it, so the two cannot disagree.
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry.h"
#include "data/param_table.h"

namespace valdane {

class CMazic;

inline constexpr int kTechniqueArtIds = 147;   // technique ids 0..146
inline constexpr int kNoMovie = 99;            // movie number of a technique without one
inline constexpr int kTechniqueSounds = 32;    // sound numbers 1..32, 0 = none
inline constexpr int kEffectSheetCount = 101;  // the sheets of the game's table
inline constexpr int kMaxSheetFrames = 32;     // frames a sheet may hold
inline constexpr int kMaxTechniqueMovie = 63;  // movie files 0..63
inline constexpr int kNoVoiceShout = 108;      // the shout of a warrior without a voice type
inline constexpr int kOwnVoiceTechnique = 92;  // shouts with its own voice whoever casts it

struct CTechniqueArt {
    int movie = kNoMovie;
    int sounds[4] = {};  // 1..32, 0 = none
    // [side][k]: effect sheet numbers, -1 = none. Side 0 fights from the left and shows the
    // mirrored ("_") sheet where the picture has a direction.
    int images[2][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
};

struct CEffectSheet {
    std::string name;  // picture "battle\\_waza\\<name>", colour key black
    int width = 0;
    int height = 0;
    int frameCount = 0;
    CRect frames[kMaxSheetFrames] = {};
};

// A problem found while reading the tables; the loader keeps going and skips what is bad.
struct CTechniqueArtProblem {
    int table;  // resource number
    int key;    // the row's key, -1 for the table as a whole
    std::string message;
};

class CTechniqueArtTable {
  public:
    // Reads the three tables. False when one of them is missing (what was read stays);
    // rows with values out of range are dropped or clamped and reported in Problems().
    bool Load(const ITableSource& tables);

    // The record of a technique; an id outside 0..146 gives a record without any art.
    const CTechniqueArt& Art(int id) const;
    // The sheet with this number, null outside the table.
    const CEffectSheet* Sheet(int number) const;
    int SheetCount() const { return static_cast<int>(m_Sheets.size()); }

    const std::vector<CTechniqueArtProblem>& Problems() const { return m_Problems; }

  private:
    void Problem(int table, int key, std::string message);

    CTechniqueArt m_Art[kTechniqueArtIds];
    std::vector<CEffectSheet> m_Sheets;
    std::vector<CTechniqueArtProblem> m_Problems;
};

// The shout number of a technique for a warrior's voice type (m_WazaVoice): the technique's
// voice for that type; a type outside 0..4 (99: the warrior has none) gives 108, except for
// the technique that always shouts with its own voice of type 0.
int ShoutNumber(const CMazic& technique, int voiceType);
// "<folder>06\\%03d.dat": the shout file in the sound folder.
std::string ShoutFileName(std::string_view soundFolder, const CMazic& technique, int voiceType);
// "<folder>03\\%02d.dat": a technique sound effect (1..32).
std::string TechniqueSoundFileName(std::string_view soundFolder, int number);
// "<folder>02\\%02d.dat": a technique movie (0..63).
std::string TechniqueMovieFileName(std::string_view movieFolder, int number);
// "battle\\_waza\\<name>": the picture of an effect sheet.
std::string EffectSheetImageName(const CEffectSheet& sheet);

}  // namespace valdane
