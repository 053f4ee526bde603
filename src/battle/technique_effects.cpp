/*
 * Runs the battle techniques of both sides: loads their art, advances them frame by frame, applies
 * gains and losses to the battle state, and draws the particles. Prepare must come first for a
 * side, since it resets the frame counter and loads what Step and Draw use. Step then either
 * drives the weather itself or calls the group's step function through a CContext, adds the
 * effects tied to the technique's id, and settles the lasting ones once the phase finishes. Id,
 * frame, particles and report live per side in m_Sides and carry over between calls.
 */
#include "battle/technique_effects.h"

#include <algorithm>

#include "battle/battle_images.h"
#include "battle/battle_rules.h"
#include "core/random.h"
#include "data/technique_art.h"

namespace valdane {

namespace {

constexpr int kSilence = 126;            // fades a created weather back to the starting one
constexpr int kFirstWeatherMaker = 127;  // 127..133 create a weather
constexpr int kLastWeatherMaker = 133;
constexpr int kWeatherHold = 134;  // keeps the weather as it is
constexpr int kFullWeather = 60;   // the weather level of a weather at full strength
constexpr int kAttritionTries = 120;
constexpr int kAttritionAnyAfter = 100;  // after this many tries any standing figure is taken
constexpr int kMaxBlendPasses = 6;       // more Blend50 passes no longer change a pixel

bool IsWeatherTechnique(int id) { return id >= kSilence && id <= kWeatherHold; }

// The weather a weather technique creates.
int CreatedWeather(int id) {
    // Indexed from 127, so ids 126 and 134 must be sorted out before the call; 130 gives entry 3,
    // weather 6.
    static constexpr int kWeathers[] = {1, 2, 3, 6, 7, 4, 5};  // 127..133
    return kWeathers[id - kFirstWeatherMaker];
}

// The drain of the opponent's morale, in percent of that morale when the phase starts.
int DrainPercent(int id) {
    switch (id) {
        case 47:
            return 10;
        case 48:
            return 20;
        case 49:
            return 40;
        case 103:
            return 60;
        default:
            return 0;
    }
}

// Soldiers a summoning or healing technique adds on this frame of its phase.
int SoldiersThisFrame(int id, int frame) {
    // Frame 0 counts as even, so 122 alternates 2, 1, 2, 1. Under the frame > 16 condition 119
    // starts on frame 17, but 118 on 18, the first even one.
    bool even = frame % 2 == 0;
    switch (id) {
        case 97:
            return even ? 1 : 0;
        case 121:
            return 2;
        case 122:
            return 1 + (even ? 1 : 0);
        case 118:
            return frame > 16 && even ? 1 : 0;
        case 119:
            return frame > 16 ? 1 : 0;
        case 120:
        case 139:
        case 140:
        case 141:
            return frame > 16 ? 1 + (even ? 1 : 0) : 0;
        default:
            return 0;
    }
}

bool FailsOpponentsFormation(int id) { return (id >= 29 && id <= 31) || id == 73 || id == 103; }

// A unit also counts as out once its firstFrame is kBlownFirst or later, even if hp is left.
bool Unavailable(const BattleUnit& u) { return u.gone || u.hp < 1 || u.firstFrame >= kBlownFirst; }

// dst blended towards src passes times (each pass one Blend50), src scaled nearest-pixel from
// srcRect to dstRect; black source pixels are left out.
void BlendStretched(CSurface& dst, const CSurface& src, CRect dstRect, CRect srcRect, int passes,
                    std::vector<int>& columns) {
    // Clipping covers the destination only, so srcRect must already lie inside src. A non-empty
    // clip also means that w and h are above zero for the divisions below.
    CRect clip = Intersect(dstRect, dst.Rect());
    if (clip.IsEmpty() || srcRect.IsEmpty()) return;
    int w = dstRect.Width(), h = dstRect.Height();
    int sw = srcRect.Width(), sh = srcRect.Height();
    // Source columns are worked out once and reused for every row; a 10-pixel source drawn 20 wide
    // maps offset 7 to column 3.
    columns.resize(static_cast<size_t>(clip.Width()));
    for (int x = clip.left; x < clip.right; ++x)
        columns[static_cast<size_t>(x - clip.left)] = srcRect.left + (x - dstRect.left) * sw / w;
    passes = std::min(passes, kMaxBlendPasses);
    for (int y = clip.top; y < clip.bottom; ++y) {
        int sy = srcRect.top + (y - dstRect.top) * sh / h;
        const Pixel16* in = src.Row(sy);
        Pixel16* out = dst.Row(y) + clip.left;
        for (size_t i = 0; i < columns.size(); ++i) {
            Pixel16 s = in[columns[i]];
            if (s == 0) continue;
            Pixel16 half = static_cast<Pixel16>((s >> 1) & kHalfMask);
            Pixel16 d = out[i];
            // Each pass halves what is left of the destination, so three passes leave about an
            // eighth of it.
            for (int k = 0; k < passes; ++k)
                d = static_cast<Pixel16>(((d >> 1) & kHalfMask) + half);
            out[i] = d;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The context a group step works through

class CTechniqueEffects::CContext final : public ITechniqueContext {
  public:
    // Made for a single prepare or step call. m_S refers to the engine's own side record, so what
    // a group writes there stays for the next frame.
    CContext(CTechniqueEffects& engine, const CTechniqueServices& services, int side)
        : m_Engine(engine),
          m_Services(services),
          m_Side(side),
          m_S(engine.m_Sides[static_cast<size_t>(side)]) {}

    BattleState& State() override { return m_Services.state; }
    int Id() const override { return m_S.id; }
    int Side() const override { return m_Side; }
    int Opponent() const override { return 1 - m_Side; }
    CParticle* Particles() override { return m_S.state.particles.data(); }
    // A group step must keep this within 0 to kTechniqueParticles, since Draw and EndEffects use
    // it as their loop bound over the array; the clamp in Prepare covers only the prepare call.
    int& Count() override { return m_S.state.count; }
    int Frame() const override { return m_S.frame; }

    CPoint TargetCentre() override {
        BattleState& st = m_Services.state;
        if (st.IsDragon() && Opponent() == 0) return {st.Dragon().x, st.Dragon().y};
        const BattleSide& target = st.m_Side[static_cast<size_t>(Opponent())];
        long long sx = 0, sy = 0, n = 0;
        for (int i = 0; i < target.m_UnitCount; ++i) {
            const BattleUnit& u = target.m_Units[static_cast<size_t>(i)];
            if (Unavailable(u)) continue;
            CPoint e = st.ScreenToEffect(st.Project(u.x, u.y));
            sx += e.x + kSoldierFrameWidth / 2;
            sy += e.y + kSoldierFrameHeight / 2;
            ++n;
        }
        // With no one left to aim at, a fixed point replaces the average, which would divide by
        // zero.
        if (n == 0) return {-930, -380};
        CPoint c{static_cast<int>(sx / n), static_cast<int>(sy / n)};
        // DrawParticle turns side 0's particles about the centre of the 640 x 480 picture, so the
        // target is turned beforehand: (400, 200) becomes (240, 280) and is drawn at (400, 200)
        // again, before the camera shift.
        if (m_Side == 0 && st.IsField()) c = {640 - c.x, 480 - c.y};
        return c;
    }

    int Strike(CPoint centre, CPoint half) override {
        BattleSide& target = m_Services.state.m_Side[static_cast<size_t>(Opponent())];
        int before = target.m_Remaining;
        m_Services.rules.TechniqueStrike(Opponent(), centre, half);
        int fell = std::max(0, before - target.m_Remaining);
        m_S.state.report.struckDown += fell;
        return fell;
    }
    void Attrition(int n) override {
        m_S.state.report.attritionLosses +=
            CTechniqueEffects::Attrition(m_Services.state, Opponent(), n);
    }
    void AddSoldier() override {
        if (CTechniqueEffects::AddSoldier(m_Services.state, m_Side))
            m_S.state.report.soldiersAdded += 1;
    }
    void RaiseCasterMorale() override {
        BattleSide& me = Caster();
        // At the cap, morale and report stay put, but merit still rises.
        if (me.m_Morale < kMaxMorale) {
            me.m_Morale += 1;
            m_S.state.report.moraleRaised += 1;
        }
        me.merit += 1;
    }

    void PlaySound(int k, bool loop) override {
        // sounds[k] is true only when LoadArt got the sound, so a missing one is skipped and
        // groups need not check.
        if (k >= 0 && k < 4 && m_S.sounds[k]) m_Services.host.PlayTechniqueSound(m_Side, k, loop);
    }
    void StopSound(int k) override {
        if (k >= 0 && k < 4 && m_S.sounds[k]) m_Services.host.StopTechniqueSound(m_Side, k);
    }
    BattleFlash& Flash() override { return m_Services.state.m_Flash; }

    int SheetFrames(int image) const override {
        const CEffectSheet* sheet = SheetOf(image);
        // Never below 1, so a group may use it as a divisor even when the slot has no sheet.
        return sheet && sheet->frameCount > 0 ? sheet->frameCount : 1;
    }
    CPoint SheetFrameSize(int image, int frame) const override {
        const CEffectSheet* sheet = SheetOf(image);
        if (!sheet || sheet->frameCount < 1) return {};
        if (frame < 0 || frame >= sheet->frameCount) frame = 0;
        const CRect& r = sheet->frames[frame];
        return {r.Width(), r.Height()};
    }
    int Rand() override { return valdane::Rand(); }

  private:
    const CEffectSheet* SheetOf(int image) const {
        if (image < 0 || image >= kTechniqueImages) return nullptr;
        return m_Engine.m_Art.Sheet(m_S.sheets[image].number);
    }

    CTechniqueEffects& m_Engine;
    const CTechniqueServices& m_Services;
    int m_Side;
    CSide& m_S;
};

// ---------------------------------------------------------------------------------------------

CTechniqueEffects::CTechniqueEffects(const CTechniqueArtTable& art,
                                     const CTechniqueGroupTable* groups)
    : m_Art(art), m_Groups(groups) {
    // A table passed in stays the caller's and must outlive this object; without one, the object
    // makes and owns its own.
    if (!m_Groups) {
        m_OwnGroups = std::make_unique<CTechniqueGroupTable>();
        m_Groups = m_OwnGroups.get();
    }
}

CTechniqueEffects::~CTechniqueEffects() = default;

int CTechniqueEffects::MovieNumber(int wazaId) const { return m_Art.Art(wazaId).movie; }

void CTechniqueEffects::LoadArt(const CTechniqueServices& services, int side) {
    CSide& s = m_Sides[static_cast<size_t>(side)];
    const CTechniqueArt& art = m_Art.Art(s.id);
    for (int k = 0; k < kTechniqueImages; ++k) {
        CSheet& sheet = s.sheets[k];
        sheet = {};
        const CEffectSheet* def = m_Art.Sheet(art.images[side][k]);
        if (!def) continue;
        // The number is stored before the loader is tried: without a loader or image, frame sizes
        // still come from the sheet table and only the drawing is skipped.
        sheet.number = art.images[side][k];
        if (!services.loader) continue;
        if (auto image = services.loader->LoadImage(EffectSheetImageName(*def), EImageUse::Plain))
            sheet.surface = SurfaceFromImage(*image, Pixel16{0});
    }
    for (int k = 0; k < 4; ++k) {
        int number = art.sounds[k];
        s.sounds[k] = number >= 1 && number <= kTechniqueSounds &&
                      services.host.LoadTechniqueSound(side, k, number);
    }
}

void CTechniqueEffects::Prepare(const CTechniqueServices& services, int side) {
    BattleState& st = services.state;
    CSide& s = m_Sides[static_cast<size_t>(side)];
    s.state = {};
    s.frame = 0;
    s.id = st.m_Side[static_cast<size_t>(side)].m_WazaId;
    // This counter lives in the battle state, outside s.state, so it needs its own reset or an old
    // drain would carry over.
    st.m_Side[static_cast<size_t>(side)].m_DrainCount = 0;
    LoadArt(services, side);

    if (IsWeatherTechnique(s.id)) {
        if (s.id >= kFirstWeatherMaker && s.id <= kLastWeatherMaker)
            st.m_WeatherLevel = st.m_Weather == CreatedWeather(s.id) ? kFullWeather : 0;
        else
            st.m_WeatherLevel = kFullWeather;
        return;
    }
    const CTechniqueGroup& group = m_Groups->Get(TechniqueGroup(s.id));
    if (!group.prepare) return;
    CContext ctx(*this, services, side);
    group.prepare(ctx);
    s.state.count = std::clamp(s.state.count, 0, kTechniqueParticles);
}

bool CTechniqueEffects::WeatherStep(const CTechniqueServices& services, CSide& s, int side) {
    BattleState& st = services.state;
    CContext ctx(*this, services, side);
    if (s.id == kWeatherHold) return true;
    if (s.id == kSilence) {
        if (s.frame == 2) ctx.PlaySound(0, false);
        // One level goes on each even tick, so a fade from 60 spans about 120 ticks.
        if (st.m_Tick % 2 == 0) st.m_WeatherLevel -= 1;
        if (st.m_WeatherLevel > 0) return false;
        // The country's own weather again, at its usual strength.
        st.m_Weather = st.m_StartWeather;
        st.m_WeatherLevel = -1;
        return true;
    }
    int created = CreatedWeather(s.id);
    if (s.frame == 0) {
        // The level is taken again when the phase begins: the first phase may have changed
        // the weather since the battle loaded.
        st.m_WeatherLevel = st.m_Weather == created ? kFullWeather : 0;
        st.m_Weather = created;
    }
    if (s.frame == 2) ctx.PlaySound(0, s.id == 127 || s.id == 128 || s.id == 132);
    st.m_WeatherLevel += 1;
    // From 0 this takes 61 steps, the last raising the level to 61. If the weather was already
    // there, the level starts at 60 and the phase ends on frame 0, before the sound of frame 2.
    if (st.m_WeatherLevel <= kFullWeather) return false;
    ctx.StopSound(0);
    return true;
}

void CTechniqueEffects::OtherEffects(const CTechniqueServices& services, CSide& s, int side) {
    BattleState& st = services.state;
    BattleSide& me = st.m_Side[static_cast<size_t>(side)];
    BattleSide& target = st.m_Side[static_cast<size_t>(1 - side)];
    if (int percent = DrainPercent(s.id)) {
        // The amount is fixed on frame 0: morale 75 at 20 percent gives 15, taken one per frame.
        // Merit falls with every point counted, even once morale has reached 0.
        if (s.frame == 0) me.m_DrainCount = target.m_Morale * percent / 100;
        if (me.m_DrainCount > 0) {
            me.m_DrainCount -= 1;
            target.merit -= 1;
            if (target.m_Morale > 0) {
                target.m_Morale -= 1;
                s.state.report.moraleDrained += 1;
            }
        }
    }
    // An attempt that AddSoldier turns down is not repeated, so the technique may add fewer
    // soldiers than listed.
    for (int n = SoldiersThisFrame(s.id, s.frame); n > 0; --n)
        if (AddSoldier(st, side)) s.state.report.soldiersAdded += 1;
}

// The bonuses are added to what is already there, so this must run once per phase; the caller has
// to stop stepping when finished comes back true.
void CTechniqueEffects::EndEffects(const CTechniqueServices& services, CSide& s, int side) {
    BattleState& st = services.state;
    BattleSide& me = st.m_Side[static_cast<size_t>(side)];
    BattleSide& target = st.m_Side[static_cast<size_t>(1 - side)];
    // A drain cut short by the end of its animation is taken in full.
    while (DrainPercent(s.id) && me.m_DrainCount > 0) {
        me.m_DrainCount -= 1;
        target.merit -= 1;
        if (target.m_Morale > 0) {
            target.m_Morale -= 1;
            s.state.report.moraleDrained += 1;
        }
    }
    // 108 gives 0 to 7, 109 gives 4 to 11 and 110 gives 8 to 15.
    if (s.id >= 108 && s.id <= 110) me.defenceBonus += 4 * (s.id - 108) + Rand() % 8;
    if (s.id >= 111 && s.id <= 113) target.m_HitBonus -= 30;
    if (s.id >= 123 && s.id <= 125) me.attackBonus += 10 * (s.id - 122);
    if (FailsOpponentsFormation(s.id)) target.m_ForceScatter = 1;
    for (int i = 0; i < s.state.count; ++i) s.state.particles[static_cast<size_t>(i)].active = 0;
}

CTechniqueStep CTechniqueEffects::Step(const CTechniqueServices& services, int side) {
    BattleState& st = services.state;
    CSide& s = m_Sides[static_cast<size_t>(side & 1)];
    side &= 1;
    // Read anew on each step, while sheets and sounds stay those loaded by Prepare, so the id
    // should not change in between.
    s.id = st.m_Side[static_cast<size_t>(side)].m_WazaId;
    if (s.frame == 0) s.state.report.played = s.id;

    CTechniqueStep out;
    if (IsWeatherTechnique(s.id)) {
        out.finished = WeatherStep(services, s, side);
    } else {
        const CTechniqueGroup& group = m_Groups->Get(TechniqueGroup(s.id));
        if (group.step) {
            CContext ctx(*this, services, side);
            CGroupStep r = group.step(ctx);
            out = {r.finished, r.camera};
        }
        // Runs with the same frame number as the group, before the increment below. EndEffects
        // comes last and takes only the drain left after this frame's point.
        OtherEffects(services, s, side);
    }
    s.frame += 1;
    if (out.finished) EndEffects(services, s, side);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Attrition and summoning

int CTechniqueEffects::Attrition(BattleState& state, int targetSide, int n) {
    BattleSide& target = state.m_Side[static_cast<size_t>(targetSide & 1)];
    if (!target.m_WasHit) return 0;
    int lost = 0;
    for (int k = 0; k < n && target.m_Remaining > 0 && target.m_UnitCount > 0; ++k) {
        auto unit = [&](int i) -> BattleUnit& { return target.m_Units[static_cast<size_t>(i)]; };
        int pick = Rand() % target.m_UnitCount;
        int tries = 0;
        while (Unavailable(unit(pick)) && tries < kAttritionTries) {
            ++tries;
            // Each pass walks up from index 0 and takes a standing unit with a chance of one half,
            // so low indices are favoured. If nobody stands, all passes fail and this loss is
            // skipped.
            for (int i = 0; i < target.m_UnitCount; ++i) {
                if (Unavailable(unit(i))) continue;
                if (tries > kAttritionAnyAfter || Rand() % 10 < 5) {
                    pick = i;
                    break;
                }
            }
        }
        if (Unavailable(unit(pick))) continue;
        unit(pick).SetLoop(kBlownFirst, kBlownLast, kBlownFirst);
        target.m_Remaining -= 1;
        ++lost;
    }
    return lost;
}

bool CTechniqueEffects::AddSoldier(BattleState& state, int side) {
    BattleSide& s = state.m_Side[static_cast<size_t>(side & 1)];
    // New units go in at the end of the array; once it is full nobody joins, and no random number
    // is used.
    if (s.m_UnitCount >= kMaxUnits || s.m_UnitCount < 0) return false;
    // Both draws come before the grid test, so a failed attempt still uses two numbers and a
    // success three. Side 0 gets even columns 0 to 158, side 1 their mirror image; rows are even,
    // 0 to 98.
    int a = Rand() % 80;
    int b = 2 * (Rand() % 50);
    int x = side == 0 ? 2 * a : kFieldColumns - 1 - 2 * a;
    if (state.m_Grid.At(x, b) != 0) return false;
    int index = s.m_UnitCount;
    BattleUnit& u = s.m_Units[static_cast<size_t>(index)];
    u = BattleUnit{};
    u.x = x;
    u.y = b;
    u.dx = side == 0 ? 1 : -1;
    u.hp = kSoldierHp;
    u.SetLoop(kMarchFirst, kMarchLast, Rand() % 15);
    u.target = -1;
    u.visible = 1;
    u.gone = 0;
    // The cell must hold the index the unit was stored under, or grid and unit array would
    // disagree.
    state.m_Grid.Set(x, b, UnitCell(side, index));
    s.m_UnitCount += 1;
    s.m_Remaining += 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CTechniqueEffects::Draw(const BattleState& state, int side, CSurface& back) {
    const CSide& s = m_Sides[static_cast<size_t>(side & 1)];
    for (int i = 0; i < s.state.count; ++i) {
        const CParticle& p = s.state.particles[static_cast<size_t>(i)];
        if (p.active && p.visible) DrawParticle(state, s, side & 1, p, back);
    }
}

void CTechniqueEffects::DrawParticle(const BattleState& state, const CSide& s, int side,
                                     const CParticle& p, CSurface& back) {
    if (p.image < 0 || p.image >= kTechniqueImages) return;
    const CSheet& sheet = s.sheets[p.image];
    if (!sheet.surface) return;
    const CSurface& surface = *sheet.surface;
    CRect src = surface.Rect();
    if (const CEffectSheet* def = m_Art.Sheet(sheet.number); def && def->frameCount > 0) {
        // A frame number out of range falls back to frame 0, as in SheetFrameSize. Cutting src to
        // the surface meets the condition BlendStretched sets for srcRect.
        int f = p.frame >= 0 && p.frame < def->frameCount ? p.frame : 0;
        src = Intersect(def->frames[f], surface.Rect());
    }
    if (src.IsEmpty()) return;
    // Growth is per edge: a 32-pixel image with growX 4 becomes 40 wide. Negative growth shrinks
    // it, and at zero or below nothing is drawn.
    int w = src.Width() + 2 * p.growX, h = src.Height() + 2 * p.growY;
    if (w <= 0 || h <= 0) return;
    int left = p.centred ? p.x - w / 2 : p.x - p.growX;
    int top = p.centred ? p.y - h / 2 : p.y - p.growY;
    if (side == 0 && state.IsField()) {
        // Turns the position only; the picture itself is not flipped. With left 100 and w 40 the
        // new left is 500.
        left = 640 - (left + w);
        top = 480 - (top + h);
    }
    left += 320 - state.m_Camera.x;
    top += 240 - state.m_Camera.y;
    CRect dst = CRect::FromSize(left, top, w, h);
    if (Intersect(dst, back.Rect()).IsEmpty()) return;
    // Blending does its own scaling, so it is tested first; the other two paths differ only in
    // whether growth changed the size.
    if (p.repeat > 0)
        BlendStretched(back, surface, dst, src, p.repeat, m_Columns);
    else if (w == src.Width() && h == src.Height())
        FastCopy(back, left, top, surface, src, true);
    else
        StretchCopy(back, dst, surface, src, true);
}

}  // namespace valdane
