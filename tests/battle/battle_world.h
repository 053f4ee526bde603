#pragma once
// Small worlds for battle tests: a few warriors, the soldier types, techniques, a host that
// records what the battle asked of it, and a technique effect that plays for a set number of
// frames.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_engine.h"
#include "core/random.h"

namespace valdane::testing {

class CBattleWorld {
  public:
    CBattleWorld() {
        for (int t = 0; t < 31; ++t) {
            CSoldier s;
            s.m_Id = t;
            soldiers.Records().push_back(s);
        }
        country.m_Id = 0;
        warriors.Records().reserve(64);  // references handed out stay valid
        mazics.Records().reserve(64);
    }

    CWarrior& AddWarrior(int id, int troops, int attack = 3, int defence = 3) {
        CWarrior w;
        w.m_Id = id;
        w.m_Soldiers = troops;
        w.m_SoldierType = 14;
        w.m_TroopAttack = attack;
        w.m_TroopDefence = defence;
        w.m_Morale = 50;
        w.m_WazaAwake = 0;
        w.m_Face = id;
        warriors.Records().push_back(w);
        return warriors.Records().back();
    }

    // A technique usable in every weather and on every terrain.
    CMazic& AddMazic(int id) {
        CMazic m;
        m.m_Id = id;
        for (int& v : m.m_Weather) v = 1;
        for (int& v : m.m_Terrain) v = 1;
        m.m_Name = "waza" + std::to_string(id);
        mazics.Records().push_back(m);
        return mazics.Records().back();
    }

    CBattleRecords Records() { return {&warriors, &soldiers, &mazics, &country}; }

    // An engine set up for a battle between warriors a (side 0) and b (side 1).
    std::unique_ptr<CBattleEngine> Engine(BattleKind kind, int a, int b) {
        auto e = std::make_unique<CBattleEngine>(Records());
        e->SetKind(kind);
        e->SetWarrior(0, a);
        e->SetWarrior(1, b);
        Tactic none = kind == BattleKind::FieldBattle ? Tactic::Attack : Tactic::None;
        e->SetTactic(0, none, none == Tactic::None ? 0 : 1);
        e->SetTactic(1, kind == BattleKind::CastleAssault ? Tactic::None : Tactic::Attack,
                     kind == BattleKind::CastleAssault ? 0 : 1);
        return e;
    }

    CWarriorList warriors;
    CSoldierList soldiers;
    CMazicList mazics;
    CCountry country;
};

// Ticks an entered engine until its battle ends; the number of ticks, or -1 past the limit.
inline int RunToEnd(CBattleEngine& e, int limit = 200000) {
    for (int t = 0; t < limit; ++t) {
        if (!e.IsRunning()) return t;
        e.Tick();
    }
    return -1;
}

// A small picture: a coloured square inside a magenta border.
class CSquareImage final : public IImage {
  public:
    CSquareImage(int w, int h, std::uint32_t colour) : m_W(w), m_H(h), m_Colour(colour) {}
    int Width() const override { return m_W; }
    int Height() const override { return m_H; }
    bool PixelColor(int x, int y, std::uint32_t& c) const override {
        if (x < 0 || y < 0 || x >= m_W || y >= m_H) return false;
        bool border = x < 2 || y < 2 || x >= m_W - 2 || y >= m_H - 2;
        c = border ? 0xFF00FF : m_Colour;
        return true;
    }

  private:
    int m_W, m_H;
    std::uint32_t m_Colour;
};

// Every picture a battle asks for exists (the explosion sheet with its 13 frames); the names
// asked for are kept.
class CEveryImage final : public IImageLoader {
  public:
    std::unique_ptr<IImage> LoadImage(std::string_view name, EImageUse) override {
        names.emplace_back(name);
        std::string n(name);
        if (n.find("bomber") != std::string::npos)
            return std::make_unique<CSquareImage>(13 * 16, 16, 0x3080F0);
        if (n.find("_back") != std::string::npos)
            return std::make_unique<CSquareImage>(704, 474, 0x206020);
        if (auto it = sizes.find(n); it != sizes.end())
            return std::make_unique<CSquareImage>(it->second.x, it->second.y,
                                                  colours.count(n) ? colours[n] : 0x808080);
        return std::make_unique<CSquareImage>(24, 24, 0x40C0C0);
    }
    std::map<std::string, CPoint> sizes;
    std::map<std::string, std::uint32_t> colours;
    std::vector<std::string> names;
};

struct CHostEvent {
    std::string what;
    int side;
    CPoint camera;
};

// Records what the battle asked of its scene.
class CRecordingHost final : public IBattleHost {
  public:
    explicit CRecordingHost(const BattleState* state = nullptr) : m_State(state) {}
    void PlaySound(EBattleSound sound, int index) override {
        if (sound == EBattleSound::TechniqueShout) Add("shout", index);
        if (sound == EBattleSound::DeathCry) ++deaths;
    }
    void StartBattleSounds() override { Add("melee", -1); }
    void StopWarMusic() override { Add("arrive", -1); }
    void WaitAfterAnnouncement() override { Add("wait", -1); }
    bool StartTechniqueMovie(int side, int movie) override {
        Add("movie", side);
        lastMovie = movie;
        return moviesWork;
    }
    bool TechniqueMovieFinished() override { return ++moviePolls >= movieLength; }
    void Present(const CSurface&) override { ++frames; }

    void Add(const std::string& what, int side) {
        events.push_back({what, side, m_State ? m_State->m_Camera : CPoint{}});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.what + (e.side >= 0 ? std::to_string(e.side) : ""));
        return out;
    }

    std::vector<CHostEvent> events;
    int deaths = 0;
    int frames = 0;
    bool moviesWork = false;
    int movieLength = 3;
    int moviePolls = 0;
    int lastMovie = -1;

  private:
    const BattleState* m_State;
};

// A technique that plays for a number of frames, looking at a focus of its own, and then
// ends; optionally it strikes the opponent once on its first frame.
class CScriptedEffects final : public ITechniqueEffects {
  public:
    void Prepare(const CTechniqueServices& services, int side) override {
        BattleState& state = services.state;
        prepared.push_back(side);
        state.m_Side[static_cast<size_t>(side)].m_WazaFocus = focus[side];
    }
    CTechniqueStep Step(const CTechniqueServices& services, int side) override {
        BattleState& state = services.state;
        int& n = steps[side];
        if (n == 0 && strike) services.rules.TechniqueStrike(1 - side, strikeCentre, strikeHalf);
        ++n;
        stepCameras.push_back(state.m_Camera);
        return {n >= length, {}};
    }
    void Draw(const BattleState&, int, CSurface&) override {}
    int MovieNumber(int) const override { return movie; }

    CPoint focus[2] = {{600, 400}, {500, 300}};
    int length = 5;
    bool strike = false;
    CPoint strikeCentre{320, 240};
    CPoint strikeHalf{5000, 5000};
    int movie = 99;
    std::vector<int> prepared;
    int steps[2] = {0, 0};
    std::vector<CPoint> stepCameras;
};

}  // namespace valdane::testing
