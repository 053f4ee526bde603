#pragma once
// Composes one battle frame into the 640 x 480 back buffer: battlefield, castle, figures in
// depth order, dragon, explosions, technique particles, weather, faces, panels, bars, gauges,
// mini-map, troop counters and the technique's name. The weather strokes and the dragon's
// dying explosions draw from rand(); they draw the same numbers in the same order whether or
// not the pictures exist.
#include <vector>

#include "battle/battle_host.h"
#include "battle/battle_images.h"
#include "battle/battle_records.h"
#include "battle/battle_state.h"
#include "battle/technique_effects.h"
#include "present/surface.h"

namespace valdane {

inline constexpr int kBackBufferWidth = 640;
inline constexpr int kBackBufferHeight = 480;

// The head-up display's morale bars (rows 69..75) and technique gauges (rows 7..13) of both
// sides; the result screen draws the same over its own background.
void DrawMoraleBars(CSurface& back, const int morale[2]);
void DrawTechniqueGauges(CSurface& back, const int gauge[2], int tick);

struct CComposeInfo {
    bool effectsEnabled = false;
    int announcingSide = -1;  // the side whose technique's name is being announced
    bool moviePlaying = false;
};

class CBattleDrawer {
  public:
    void Compose(CSurface& back, BattleState& state, const CBattleImages& images,
                 ITechniqueEffects& effects, IBattleHost& host, const CBattleRecords& records,
                 const CComposeInfo& info);

  private:
    struct CDepthEntry {
        int side;
        int index;
        CPoint at;
    };
    void DrawBackground(CSurface& back, BattleState& state, const CBattleImages& images);
    void DrawSoldiers(CSurface& back, const BattleState& state, const CBattleImages& images);
    void DrawDragon(CSurface& back, BattleState& state, const CBattleImages& images,
                    IBattleHost& host);
    void DrawExplosion(CSurface& back, const CBattleImages& images, int frame, CPoint centre,
                       bool doubled);
    void DrawMissiles(CSurface& back, const BattleState& state, const CBattleImages& images);
    void DrawWeather(CSurface& back, const BattleState& state);
    void DrawPanels(CSurface& back, const BattleState& state, const CBattleImages& images);
    void DrawMiniMap(CSurface& back, const BattleState& state, const CBattleImages& images);

    std::vector<CDepthEntry> m_Visible;
    std::vector<CDepthEntry> m_Sorted;
    std::vector<int> m_Buckets;
    CSurface m_Scratch;
};

}  // namespace valdane
