#pragma once
// The state of one battle: two sides of up to 1000 figures each on a 320 x 100 cell field,
// the camera, the technique phases and the castle and dragon fields. One BattleState lives
// for the length of a battle scene; the battle rules and the engine change it tick by tick.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/geometry.h"

namespace valdane {

enum class BattleKind : int {
    FieldBattle = 0,    // side 0 the computer's troop, side 1 the player's
    CastleAssault = 1,  // side 0 the castle (three walls, no figures), side 1 the attacker
    DragonBattle = 2,   // side 0 one dragon, side 1 the player's troop
};

enum class Tactic : int {
    None = 0,  // the attacker of a castle assault
    Attack = 1,
    Defence = 2,
    SpecialWaza = 3,
    Scattered = 4,  // the formation failed
};

// Formations 1..4 of Attack and Defence; a SpecialWaza side keeps its technique slot 1..3 in
// the same field.
enum class Formation : int {
    Dense = 1,     // "密集突破" / "密集防禦" / "　專攻　"
    Encircle = 2,  // "包圍突破" / "包圍防禦" / "　攻守　"
    Centre = 3,    // "中央突破" / "中央防禦" / "　專守　"
    Special = 4,   // "三方不敗" / "波狀防壁" / "背水一戰"
};

// The label the tactic screen shows for a formation (Big5); empty for a formation outside 1..4.
std::string_view FormationLabel(Tactic tactic, int formation, int troop);

inline constexpr int kFieldColumns = 320;
inline constexpr int kFieldRows = 100;
inline constexpr int kMaxUnits = 1000;
inline constexpr int kSoldierHp = 50;
// The ranges a warrior's values are kept in when a side is filled from his record.
inline constexpr int kMaxTroopAbility = 10;  // troop attack and defence, 0..10
inline constexpr int kMaxMorale = 120;       // morale, 0..120
inline constexpr int kMaxWazaGauge = 160;    // technique gauge, 0..160

// Animation frames of a soldier figure.
inline constexpr int kMarchFirst = 0, kMarchLast = 14;
inline constexpr int kFightFirst = 15, kFightLast = 22;
inline constexpr int kFallFirst = 23, kFallLast = 33;
inline constexpr int kEmptyFrame = 33;
inline constexpr int kBlownFirst = 34, kBlownLast = 43;
inline constexpr int kSoldierFrames = 44;

// The drawn battlefield: 640 x 410 pixels above the bottom panel.
inline constexpr int kViewWidth = 640;
inline constexpr int kViewHeight = 410;
// A soldier's pictures are 120 x 90; a figure counts as visible while any of it can be seen.
inline constexpr int kSoldierFrameWidth = 120;
inline constexpr int kSoldierFrameHeight = 90;

struct BattleUnit {
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    int hp = 0;
    int target = -1;  // enemy unit fought; negative: none (the dragon's breath counter)
    int visible = 0;
    int gone = 1;
    int frame = 0;
    int firstFrame = 0;
    int lastFrame = 0;

    void SetLoop(int first, int last, int start) {
        firstFrame = first;
        lastFrame = last;
        frame = start;
    }
    // Advancing past the last frame of the loop returns to its first.
    void AdvanceFrame() {
        if (++frame > lastFrame) frame = firstFrame;
    }
};

struct BattleSide {
    int m_WarriorId = 999;
    int m_Face = 999;
    int m_UnitCount = 0;
    int m_Remaining = 0;
    int m_SoldierType = 0;
    int m_Morale = 0;
    int wazaGauge = 0;
    int m_WazaVoice = 99;
    int merit = 0;
    int m_Attack = 0;
    int m_Defence = 0;
    Tactic m_Tactic = Tactic::Attack;
    int m_Formation = 1;
    int m_WazaId = 0;
    int m_WazaSlot = 0;
    int attackBonus = 0;
    int defenceBonus = 0;
    CPoint m_WazaFocus;
    int m_WasHit = 0;
    int m_HitBonus = 0;    // added to the hit chance of this side's technique strikes
    int m_DrainCount = 0;  // kept for the techniques that drain morale
    int m_ForceScatter = 0;  // a technique made this side's next formation fail
    std::array<BattleUnit, kMaxUnits> m_Units{};
};

// The field: a cell holds 0 (empty), i + 1 for side 0's unit i, -(i + 1) for side 1's unit i;
// in a castle assault a wall line holds the wall number 1..3. Reads outside give 0, writes
// outside are ignored.
class BattleGrid {
  public:
    int At(int x, int y) const { return Inside(x, y) ? m_Cells[Index(x, y)] : 0; }
    void Set(int x, int y, int v) {
        if (Inside(x, y)) m_Cells[Index(x, y)] = v;
    }
    // Clears the cell when it holds v.
    void ClearIf(int x, int y, int v) {
        if (Inside(x, y) && m_Cells[Index(x, y)] == v) m_Cells[Index(x, y)] = 0;
    }
    void Clear() { m_Cells.fill(0); }
    const int* Row(int y) const { return m_Cells.data() + Index(0, y); }
    static bool Inside(int x, int y) {
        return x >= 0 && x < kFieldColumns && y >= 0 && y < kFieldRows;
    }

  private:
    static size_t Index(int x, int y) {
        return static_cast<size_t>(y) * kFieldColumns + static_cast<size_t>(x);
    }
    std::array<int, kFieldColumns * kFieldRows> m_Cells{};
};

// The grid value of a side's unit.
constexpr int UnitCell(int side, int index) { return side == 0 ? index + 1 : -(index + 1); }

// The flash a technique lays over the background: mode 1 lighten, 2 darken, 3 tint, drawn
// once every period + 1 frames.
struct BattleFlash {
    int mode = 0;
    int period = 0;
    int countdown = 0;
    void Clear() { *this = {}; }
};

// Castle records of side 0: the walls 0..2, then stones 3..19 and explosions 3..79.
inline constexpr int kWallCount = 3;
inline constexpr int kFirstMissile = 3;
inline constexpr int kLastStone = 19;
inline constexpr int kLastMissile = 79;
inline constexpr int kCastleTime = 300;
inline constexpr int kMaxWallStrength = 9999;  // a wall's strength, 0..9999

// The terrains 0..5 and weathers 0..7 a battle is fought in.
inline constexpr int kMaxTerrain = 5;
inline constexpr int kMaxWeather = 7;

// The dragon's picture: every dragon frame is drawn from the same top-left corner, so that
// the breath (and its hit boxes) sit at the same place whether or not the pictures exist.
inline constexpr int kDragonFrameWidth = 320;
inline constexpr int kDragonFrameHeight = 240;
inline constexpr int kDragonFrames = 10;
inline constexpr int kBreathFrames = 12;

class BattleState {
  public:
    BattleKind m_Kind = BattleKind::FieldBattle;
    int m_Terrain = 0;
    int m_Weather = 0;
    int m_StartWeather = 0;  // the weather the battle began with
    int m_WeatherLevel = -1;
    int m_Reinforcement = -1;
    std::array<BattleSide, 2> m_Side{};
    BattleGrid m_Grid;
    int m_Scale = 8;
    CPoint m_Camera{320, 240};
    CPoint m_TileOffset;  // the background window's offset, 0..63 on each axis
    int m_MouseX = 320;
    int m_MouseY = 240;
    int m_WazaOrder[2] = {1, 1};
    int m_WazaPhase = 2;
    int m_WazaActive = 0;
    int m_WazaEnding = 0;
    int m_Tick = 0;
    BattleFlash m_Flash;

    // Castle assault.
    int m_WallIndex = 0;
    int m_CollapseTimer = 0;
    int m_IntroPan = 0;
    int m_TimeLeft = kCastleTime;
    std::array<int, kWallCount> m_Walls{};  // the war's wall strengths, lowered as walls are hit

    // Dragon battle.
    int m_DragonKind = 1;
    int m_DragonIntro = 0;
    int m_DragonWait = 0;
    int m_DragonDying = 0;
    int m_DragonHitFlash = 0;

    bool IsField() const { return m_Kind == BattleKind::FieldBattle; }
    bool IsCastle() const { return m_Kind == BattleKind::CastleAssault; }
    bool IsDragon() const { return m_Kind == BattleKind::DragonBattle; }

    // The side whose technique phase is playing, or -1 between phases.
    int PhaseSide() const {
        return m_WazaPhase >= 0 && m_WazaPhase < 2 ? m_WazaOrder[m_WazaPhase] : -1;
    }

    // Screen position of cell (x, y) with the current camera and scale.
    CPoint Project(int x, int y) const {
        int s = m_Scale;
        return {2 * s * (x - 160) - s * (y - 50) + (640 - m_Camera.x),
                s * (x - 160) + 2 * s * (y - 50) + (480 - m_Camera.y)};
    }
    static bool IsOnScreen(CPoint p) {
        return p.x >= -119 && p.x <= 639 && p.y >= -89 && p.y <= 409;
    }

    // Effect space: the 640 x 480 space seen from side 1 whose origin is the screen's
    // top-left corner when the camera is at the field centre.
    CPoint ScreenToEffect(CPoint screen) const {
        return {screen.x - (320 - m_Camera.x), screen.y - (240 - m_Camera.y)};
    }
    CPoint EffectToScreen(CPoint effect) const {
        return {effect.x + (320 - m_Camera.x), effect.y + (240 - m_Camera.y)};
    }

    // The view the melee starts from.
    CPoint MeleeView() const { return IsDragon() ? CPoint{120, 80} : CPoint{320, 240}; }

    // Moves the background window, wrapped into 0..63.
    void MoveTiles(int dx, int dy);

    // The dragon's unit and the top-left corner of its picture on screen.
    BattleUnit& Dragon() { return m_Side[0].m_Units[0]; }
    const BattleUnit& Dragon() const { return m_Side[0].m_Units[0]; }
    CPoint DragonCentre() const;
    CPoint DragonTopLeft() const;
    // Where the breath picture's top-left corner is (the dragon's corner plus the kind's offset).
    CPoint BreathTopLeft() const;
};

// Wraps a tile offset into 0..63.
constexpr int WrapTile(int v) { return ((v % 64) + 64) % 64; }

}  // namespace valdane
