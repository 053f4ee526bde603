// The animations of technique groups 48..70: chain lightning, light pillars, the giant, the
// rabbit stampede, the exploding slash, the fire pillar, the divine sword, the fire tornado,
// the angels, the ghost thunder, the support auras (morale, defence, illusion, rituals), the
// summoning columns, the war-god lightning, the final spells and the dragon's flame.
//
// Every animation is authored from side 1's point of view (the engine mirrors it for side 0):
// the caster stands at the lower right, the opponent at the upper left, and "forward" is
// (-32, -16) per frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "battle/technique_groups.h"

namespace valdane {

namespace {

// Where the caster's troop stands before the melee, for a side with no figure left.
constexpr CPoint kCasterCentre{1570, 860};
// The screen shows the focus +-320 across and -240..+170 down; strikes and hops aimed at
// figures stay inside this box around the focus so that they are seen.
constexpr CPoint kViewHalf{280, 170};

CPoint Add(CPoint a, CPoint b) { return {a.x + b.x, a.y + b.y}; }
CPoint Pos(const CParticle& p) { return {p.x, p.y}; }

int SinR(int r, int degrees) {
    return static_cast<int>(std::lround(r * std::sin(degrees * std::numbers::pi / 180.0)));
}
int CosR(int r, int degrees) {
    return static_cast<int>(std::lround(r * std::cos(degrees * std::numbers::pi / 180.0)));
}

bool Standing(const BattleUnit& u) { return !u.gone && u.firstFrame < kBlownFirst; }

// The centre of a figure's picture in the caster's effect space.
CPoint FigureCentre(ITechniqueContext& ctx, const BattleUnit& u) {
    BattleState& st = ctx.State();
    CPoint e = st.ScreenToEffect(st.Project(u.x, u.y));
    if (ctx.Side() == 0 && st.IsField()) e = {640 - e.x, 480 - e.y};
    return {e.x + kSoldierFrameWidth / 2, e.y + kSoldierFrameHeight / 2};
}

// The centre of the caster's own standing figures; the deployment's centre when none stands.
CPoint CasterCentre(ITechniqueContext& ctx) {
    const BattleSide& s = ctx.Caster();
    long long sx = 0, sy = 0;
    int n = 0;
    for (int i = 0; i < s.m_UnitCount && i < kMaxUnits; ++i) {
        const BattleUnit& u = s.m_Units[static_cast<size_t>(i)];
        if (!Standing(u)) continue;
        CPoint c = FigureCentre(ctx, u);
        sx += c.x;
        sy += c.y;
        ++n;
    }
    if (n == 0) return kCasterCentre;
    return {static_cast<int>(sx / n), static_cast<int>(sy / n)};
}

// A random standing figure of the side within half of around; when there is none, a random
// point of that box.
CPoint FigureNear(ITechniqueContext& ctx, int side, CPoint around, CPoint half) {
    const BattleSide& s = ctx.State().m_Side[static_cast<size_t>(side)];
    int seen = 0;
    CPoint pick{};
    for (int i = 0; i < s.m_UnitCount && i < kMaxUnits; ++i) {
        const BattleUnit& u = s.m_Units[static_cast<size_t>(i)];
        if (!Standing(u)) continue;
        CPoint c = FigureCentre(ctx, u);
        if (std::abs(c.x - around.x) >= half.x || std::abs(c.y - around.y) >= half.y) continue;
        // Keeps each candidate with chance 1 / seen, so every one is equally likely.
        if (ctx.Rand(++seen) == 0) pick = c;
    }
    if (seen > 0) return pick;
    return {around.x - half.x + ctx.Rand(2 * half.x), around.y - half.y + ctx.Rand(2 * half.y)};
}

// Sets a particle up: sheet, loop, start delay, position; visible, centred, not yet active.
void Place(CParticle& p, int image, int first, int last, int delay, CPoint at, int repeat = 0) {
    p = {};
    p.image = image;
    p.SetLoop(first, last, first);
    p.counter = delay;
    p.x = at.x;
    p.y = at.y;
    p.repeat = repeat;
}

// The last frame of a sheet's loop, kept inside the frames the side's sheet has.
int Last(ITechniqueContext& ctx, int image, int wanted) {
    return std::clamp(ctx.SheetFrames(image) - 1, 0, wanted);
}

// A particle that has run its course: no longer drawn or animated.
void Retire(CParticle& p) {
    p.active = 0;
    p.visible = 0;
    p.aux4 = 1;
}
bool Retired(const CParticle& p) { return p.aux4 == 1; }

bool AllRetired(ITechniqueContext& ctx, int from = 0) {
    for (int i = from; i < ctx.Count(); ++i)
        if (!Retired(ctx.P(i))) return false;
    return true;
}

constexpr CGroupStep Running(CPoint camera = {}) { return {false, camera}; }
constexpr CGroupStep Done() { return {true, {}}; }

// Group 48 (88): a bolt jumps from figure to figure, each hop close to the last, with an arc
// stretched between the two points and a spark where it lands. Images: 0 the bolt (thunder4),
// 1 the spark (thunder2), 2 the arc (thunder3).
constexpr int kChainHops = 7;
constexpr int kChainHopFrames = 7;
constexpr int kChainCharge = 6;

void PrepareChain(ITechniqueContext& ctx) {
    ctx.Count() = 3;
    CPoint f = ctx.TargetCentre();
    ctx.Focus() = f;
    CPoint start{f.x + 160, f.y};
    Place(ctx.P(0), 0, 0, Last(ctx, 0, 2), kChainCharge, start, 1);
    Place(ctx.P(1), 1, 0, Last(ctx, 1, 2), kChainCharge, start);
    Place(ctx.P(2), 2, 0, Last(ctx, 2, 3), kChainCharge, start, 2);
    for (int i = 0; i < 3; ++i) ctx.P(i).visible = 0;
}

CGroupStep StepChain(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    if (f == 0) ctx.PlaySound(0);
    CParticle& bolt = ctx.P(0);
    CParticle& spark = ctx.P(1);
    CParticle& arc = ctx.P(2);
    ctx.Attrition(1);
    if (f < kChainCharge) return Running();
    int t = f - kChainCharge;
    int hop = t / kChainHopFrames;
    int k = t % kChainHopFrames;
    if (hop >= kChainHops) {
        for (int i = 0; i < 3; ++i) Retire(ctx.P(i));
        ctx.StopFlash();
        return t >= kChainHops * kChainHopFrames + 4 ? Done() : Running();
    }
    for (int i = 0; i < 3; ++i) ctx.P(i).Started();
    if (k == 0) {
        CPoint from = Pos(bolt);
        // The next figure is searched near the last hop but inside the view.
        CPoint around{std::clamp(from.x, ctx.Focus().x - 160, ctx.Focus().x + 160),
                      std::clamp(from.y, ctx.Focus().y - 100, ctx.Focus().y + 60)};
        CPoint to = FigureNear(ctx, ctx.Opponent(), around, {160, 110});
        bolt.x = to.x;
        bolt.y = to.y - 60;
        bolt.growX = 20 + 6 * hop;
        bolt.growY = 60;
        bolt.visible = 1;
        spark.x = to.x;
        spark.y = to.y;
        spark.frame = spark.firstFrame;
        spark.visible = 1;
        arc.x = (from.x + to.x) / 2;
        arc.y = (from.y + to.y) / 2;
        arc.growX = std::abs(to.x - from.x) / 2;
        arc.growY = std::abs(to.y - from.y) / 4;
        arc.visible = hop > 0 ? 1 : 0;
        ctx.PlaySound(1);
        ctx.StartFlash(1, 0);
        ctx.Strike(to, {40 + bolt.growX, 30 + bolt.growY / 2});
    } else {
        bolt.Advance();
        spark.Advance();
        arc.Advance();
        bolt.growX = std::max(0, bolt.growX - 4);
        if (k >= 3) arc.visible = 0;
        if (k == 2) ctx.StopFlash();
    }
    return Running();
}

// Group 49 (89, 90): red light pillars rise one after another among the opponent's figures;
// 90 raises twice as many, two at a time, taller and wider. Image 0: tube01r.
constexpr int kPillarLife = 24;
constexpr int kPillarRise = 6;

void PreparePillars(ITechniqueContext& ctx) {
    bool great = ctx.Id() == 90;
    int n = great ? 16 : 8;
    ctx.Count() = n;
    ctx.Focus() = ctx.TargetCentre();
    for (int i = 0; i < n; ++i) {
        int delay = 8 + (great ? (i / 2) * 7 : i * 9);
        Place(ctx.P(i), 0, 0, Last(ctx, 0, 1), delay, ctx.Focus(), 2);
        ctx.P(i).aux1 = -1;  // age; -1 until it rises
    }
}

CGroupStep StepPillars(ITechniqueContext& ctx) {
    bool great = ctx.Id() == 90;
    int height = great ? 110 : 60;
    int width = great ? 18 : 10;
    bool rising = false;
    for (int i = 0; i < ctx.Count(); ++i) {
        CParticle& p = ctx.P(i);
        if (Retired(p) || !p.Started()) continue;
        int age = ++p.aux1;
        if (age == 0) {
            CPoint base = FigureNear(ctx, ctx.Opponent(), ctx.Focus(), kViewHalf);
            p.aux2 = base.x;
            p.aux3 = base.y;
            ctx.PlaySound(0);
        }
        if (age < kPillarRise) rising = true;
        int grown = std::min(age + 1, kPillarRise);
        int shrink = std::max(0, age - (kPillarLife - kPillarRise));
        p.growX = width * (kPillarRise - shrink) / kPillarRise;
        p.growY = height * grown / kPillarRise;
        p.x = p.aux2;
        p.y = p.aux3 - p.growY;  // the pillar stands on the figure
        p.Advance();
        if (age >= kPillarRise && age % 3 == 0 && shrink == 0)
            ctx.Strike({p.aux2, p.aux3}, {30 + p.growX, 20 + p.growY / 4});
        if (age >= kPillarLife) Retire(p);
    }
    if (rising)
        ctx.StartFlash(3, 1);
    else
        ctx.StopFlash();
    ctx.Attrition(2);
    return AllRetired(ctx) ? Done() : Running();
}

// Group 50 (91): a stone giant strides towards the opponent; every stride ends in a stomp that
// throws up a shock column at its feet. Images: 0 the giant (giant01; frames 0..1 walking,
// 2 stomping), 1 the shock columns (tube01r).
constexpr int kStride = 12;
constexpr int kStrideWalk = 9;

void PrepareGiant(ITechniqueContext& ctx) {
    ctx.Count() = 18;
    ctx.Focus() = {640, 480};
    Place(ctx.P(0), 0, 0, Last(ctx, 0, 1), 0, {700, 420});
    ctx.P(0).growX = 40;
    ctx.P(0).growY = 60;
    for (int i = 1; i < 18; ++i) {
        Place(ctx.P(i), 1, 0, Last(ctx, 1, 1), 0, {0, 0}, 2);
        ctx.P(i).visible = 0;
        ctx.P(i).aux1 = -1;  // age of the column; -1 while unused
    }
}

CGroupStep StepGiant(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    CParticle& giant = ctx.P(0);
    giant.Started();
    bool walking = giant.x > -2000;
    CPoint camera{};
    if (walking) {
        int k = f % kStride;
        if (k < kStrideWalk) {
            giant.x -= 32;
            giant.y -= 16;
            giant.lastFrame = Last(ctx, 0, 1);
            giant.Advance();
            camera = {-32, -16};
            ctx.StopFlash();
        } else {
            giant.frame = Last(ctx, 0, 2);
            CPoint foot{giant.x - 40, giant.y + 70};
            if (k == kStrideWalk) {
                // Two columns for every stomp, taken in turn from the seventeen.
                int stomp = f / kStride;
                for (int j = 0; j < 2; ++j) {
                    CParticle& c = ctx.P(1 + (2 * stomp + j) % 17);
                    c.x = foot.x + (j == 0 ? -50 : 50);
                    c.y = foot.y + (j == 0 ? 25 : -25);
                    c.aux1 = 0;
                    c.active = 1;
                    c.visible = 1;
                }
                ctx.PlaySound(0);
            }
            ctx.StartFlash(2, 1);
            int spread = 40 * (k - kStrideWalk + 1);
            ctx.Strike(foot, {60 + spread, 40 + spread / 2});
        }
    }
    bool columns = false;
    for (int i = 1; i < 18; ++i) {
        CParticle& c = ctx.P(i);
        if (c.aux1 < 0) continue;
        columns = true;
        c.aux1 += 1;
        c.growX = 10 + 8 * c.aux1;
        c.growY = std::max(0, 90 - 9 * c.aux1);
        c.Advance();
        if (c.aux1 > 10) {
            c.aux1 = -1;
            c.active = 0;
            c.visible = 0;
        }
    }
    ctx.Attrition(1);
    if (!walking && !columns) return Done();
    return Running(camera);
}

// Group 51 (92): rabbits burst out along the caster's front and stampede across the field,
// hopping, with a giant rabbit leading. Images: 0 the running rabbits (rabbit02), 1 the giant
// rabbit (rabbit01).
constexpr int kRabbits = 20;

void PrepareRabbits(ITechniqueContext& ctx) {
    ctx.Count() = kRabbits + 1;
    ctx.Focus() = {640, 480};
    for (int i = 0; i < kRabbits; ++i) {
        // Spread along the front line, which runs at right angles to the march.
        int s = i - kRabbits / 2;
        CPoint at{700 + 14 * s + ctx.Rand(30), 520 - 28 * s + ctx.Rand(30)};
        Place(ctx.P(i), 0, 0, Last(ctx, 0, 3), ctx.Rand(20), at);
        ctx.P(i).aux1 = -(28 + ctx.Rand(10));  // speed across
        ctx.P(i).aux3 = ctx.Rand(180);         // hop phase
    }
    Place(ctx.P(kRabbits), 1, 0, Last(ctx, 1, 19), 10, {720, 500});
    ctx.P(kRabbits).growX = 30;
    ctx.P(kRabbits).growY = 30;
}

CGroupStep StepRabbits(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    if (f == 2) ctx.PlaySound(0);
    if (f == 30) ctx.PlaySound(1);
    bool running = false;
    for (int i = 0; i <= kRabbits; ++i) {
        CParticle& p = ctx.P(i);
        if (Retired(p) || !p.Started()) {
            running = running || !Retired(p);
            continue;
        }
        running = true;
        int vx = i == kRabbits ? -32 : p.aux1;
        // The run along the field, and the hop that lifts the rabbit above its line.
        int before = SinR(24, p.aux3);
        p.aux3 = (p.aux3 + 30) % 180;
        p.x += vx;
        p.y += vx / 2 - (SinR(24, p.aux3) - before);
        p.Advance();
        // Every second rabbit tramples what it runs over every 16 frames, the giant one
        // every 8.
        int every = i == kRabbits ? 8 : 16;
        if (i % 2 == 0 && (f + i) % every == 0) ctx.Strike({p.x, p.y}, {120, 200});
        if (p.x < -2200) Retire(p);
    }
    ctx.Attrition(1);
    if (!running) return Done();
    bool panning = !Retired(ctx.P(kRabbits)) && ctx.P(kRabbits).x > -1700;
    return Running(panning ? CPoint{-32, -16} : CPoint{});
}

// Group 52 (93): a sword stroke sweeps across the opponent's ranks and the ground explodes
// behind it, one blast after another along its path. Images: 0 the stroke (sw01), 1 the
// blasts (bomber).
constexpr int kSlashFrames = 10;
constexpr int kBlasts = 7;

void PrepareSlash(ITechniqueContext& ctx) {
    ctx.Count() = 1 + kBlasts;
    CPoint c = ctx.TargetCentre();
    ctx.Focus() = c;
    CPoint from{c.x + 240, c.y - 150};
    Place(ctx.P(0), 0, 0, Last(ctx, 0, 3), 4, from, 1);
    ctx.P(0).growX = 40;
    ctx.P(0).growY = 20;
    for (int i = 0; i < kBlasts; ++i) {
        // Along the stroke's path, each blast a little after the stroke passed it.
        CPoint at{from.x - 480 * (i + 1) / (kBlasts + 1),
                  from.y + 300 * (i + 1) / (kBlasts + 1) + ctx.Rand(40) - 20};
        int passed = 4 + kSlashFrames * (i + 1) / (kBlasts + 1);
        Place(ctx.P(1 + i), 1, 0, Last(ctx, 1, 12), passed + 4 + ctx.Rand(3), at);
        ctx.P(1 + i).growX = 20;
        ctx.P(1 + i).growY = 20;
        ctx.P(1 + i).aux1 = -1;
    }
}

CGroupStep StepSlash(ITechniqueContext& ctx) {
    if (ctx.Frame() == 0) ctx.PlaySound(0);
    CParticle& stroke = ctx.P(0);
    if (!Retired(stroke) && stroke.Started()) {
        stroke.x -= 480 / kSlashFrames;
        stroke.y += 300 / kSlashFrames;
        stroke.Advance();
        if (++stroke.aux1 >= kSlashFrames) Retire(stroke);
    }
    bool blasting = false;
    for (int i = 1; i <= kBlasts; ++i) {
        CParticle& b = ctx.P(i);
        if (Retired(b) || !b.Started()) continue;
        if (++b.aux1 == 0) {
            ctx.Strike({b.x, b.y}, {160, 160});
            ctx.PlaySound(1);
        }
        if (b.aux1 < 2) blasting = true;
        if (b.aux1 > 0 && b.Advance()) Retire(b);
    }
    if (blasting)
        ctx.StartFlash(1, 0);
    else
        ctx.StopFlash();
    ctx.Attrition(1);
    return AllRetired(ctx) ? Done() : Running();
}

// Group 53 (94): a pillar of fire shoots up in front of the caster, races into the opponent's
// ranks and bursts there into a ring of flames. Images: 0 the flames (fire04), 1 the pillar
// (tube01r).
constexpr int kFlameBursts = 12;
constexpr int kColumnRise = 8;
constexpr int kColumnRun = 40;

void PrepareFirePillar(ITechniqueContext& ctx) {
    ctx.Count() = 1 + kFlameBursts;
    ctx.Focus() = {320, 240};
    Place(ctx.P(0), 1, 0, Last(ctx, 1, 1), 0, {320, 240}, 2);
    ctx.P(0).growX = 16;
    for (int i = 1; i <= kFlameBursts; ++i) {
        Place(ctx.P(i), 0, 0, Last(ctx, 0, 4), 1 << 20, {0, 0});
        ctx.P(i).growX = 30;
        ctx.P(i).growY = 30;
    }
}

CGroupStep StepFirePillar(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    CParticle& column = ctx.P(0);
    column.Started();
    CPoint camera{};
    if (f == 0) ctx.PlaySound(0);
    if (f < kColumnRise) {
        column.growY = 15 * (f + 1);
        column.y = 240 - column.growY;
    } else if (f < kColumnRise + kColumnRun) {
        column.x -= 32;
        column.y -= 16;
        camera = {-32, -16};
        if (f % 8 == 0) ctx.Strike({column.x, column.y + column.growY}, {200, 200});
    } else if (f == kColumnRise + kColumnRun) {
        CPoint base{column.x, column.y + column.growY};
        for (int i = 1; i <= kFlameBursts; ++i) {
            CParticle& b = ctx.P(i);
            int r = 80 + 40 * (i % 4);
            b.x = base.x + CosR(r, 30 * i);
            b.y = base.y + SinR(r / 2, 30 * i);
            b.counter = 2 * (i - 1);
            b.aux1 = -1;
        }
        ctx.PlaySound(1);
    }
    if (f >= kColumnRise + kColumnRun && !Retired(column)) {
        column.growX -= 2;
        if (column.growX <= 0) Retire(column);
    }
    column.Advance();
    for (int i = 1; i <= kFlameBursts; ++i) {
        CParticle& b = ctx.P(i);
        if (f < kColumnRise + kColumnRun || Retired(b) || !b.Started()) continue;
        if (++b.aux1 == 0) ctx.Strike({b.x, b.y}, {200, 200});
        b.Advance();
        if (b.aux1 >= 10) Retire(b);
    }
    ctx.Attrition(1);
    if (f > kColumnRise + kColumnRun && AllRetired(ctx)) return Done();
    return Running(camera);
}

// Group 54 (95): a giant sword falls from the sky into the opponent's centre; rings of red
// light spread from where it struck and the ground bursts around it. Images: 0 the sword
// (sword01), 1 the bursts (doom02r), 2 the rings (ring01r).
constexpr int kSwordRings = 3;
constexpr int kSwordBursts = 8;
constexpr int kRingLife = 20;

void PrepareSword(ITechniqueContext& ctx) {
    ctx.Count() = 1 + kSwordRings + kSwordBursts;
    CPoint c = ctx.TargetCentre();
    ctx.Focus() = c;
    Place(ctx.P(0), 0, 0, 0, 6, {c.x, c.y - 700});
    ctx.P(0).growX = 20;
    ctx.P(0).growY = 80;
    ctx.P(0).aux1 = 8;  // falling speed
    for (int i = 0; i < kSwordRings; ++i) {
        Place(ctx.P(1 + i), 2, 0, Last(ctx, 2, 9), 1 << 20, c, 2);
        ctx.P(1 + i).aux1 = -1;
    }
    for (int i = 0; i < kSwordBursts; ++i) {
        CPoint at{c.x + CosR(130, 45 * i), c.y + SinR(70, 45 * i)};
        Place(ctx.P(1 + kSwordRings + i), 1, 0, Last(ctx, 1, 3), 1 << 20, at);
        ctx.P(1 + kSwordRings + i).aux1 = -1;
    }
}

CGroupStep StepSword(ITechniqueContext& ctx) {
    CParticle& sword = ctx.P(0);
    CPoint c = ctx.Focus();
    if (ctx.Frame() == 0) ctx.PlaySound(0);
    if (sword.Started() && sword.aux2 == 0) {
        sword.y += sword.aux1;
        sword.aux1 += 4;
        if (sword.y >= c.y - sword.growY) {
            // Struck: the point is in the ground, the rings and bursts start.
            sword.y = c.y - sword.growY;
            sword.aux2 = 1;
            ctx.PlaySound(1);
            for (int i = 0; i < kSwordRings; ++i) ctx.P(1 + i).counter = 6 * i;
            for (int i = 0; i < kSwordBursts; ++i) ctx.P(1 + kSwordRings + i).counter = 2 + i;
        }
    }
    if (sword.aux2 >= 1) {
        int since = sword.aux2++;
        if (since < 6)
            ctx.StartFlash(1, 0);
        else
            ctx.StartFlash(3, 2);
    }
    for (int i = 1; i <= kSwordRings; ++i) {
        CParticle& r = ctx.P(i);
        if (sword.aux2 == 0 || Retired(r) || !r.Started()) continue;
        int age = ++r.aux1;
        r.growX = 12 * age;
        r.growY = 6 * age;
        r.Advance();
        if (age % 2 == 0) ctx.Strike(c, {60 + r.growX, 40 + r.growY});
        if (age >= kRingLife) Retire(r);
    }
    for (int i = 1 + kSwordRings; i < ctx.Count(); ++i) {
        CParticle& b = ctx.P(i);
        if (sword.aux2 == 0 || Retired(b) || !b.Started()) continue;
        if (++b.aux1 == 0) ctx.Strike(Pos(b), {70, 50});
        if (b.aux1 > 0 && b.Advance() && b.aux1 > 4) Retire(b);
    }
    ctx.Attrition(2);
    if (sword.aux2 > 0 && AllRetired(ctx, 1)) {
        Retire(sword);
        return Done();
    }
    return Running();
}

// Group 55 (96): a tornado of fire forms in front of the caster and sweeps into the opponent:
// twenty flames spiral around its moving core, wider the higher they are. Image 0: fire01.
constexpr int kTornadoFlames = 20;
constexpr int kTornadoRun = 60;
constexpr int kTornadoFade = 10;

void PrepareTornado(ITechniqueContext& ctx) {
    ctx.Count() = kTornadoFlames;
    ctx.Focus() = {320, 240};
    int last = Last(ctx, 0, 26);
    for (int i = 0; i < kTornadoFlames; ++i) {
        Place(ctx.P(i), 0, 0, last, i, {320, 240}, i % 3 == 0 ? 1 : 0);
        ctx.P(i).frame = (i * 5) % (last + 1);
        ctx.P(i).aux1 = i * 37;  // angle around the core
    }
}

CGroupStep StepTornado(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    if (f == 0) ctx.PlaySound(0, true);
    bool moving = f < kTornadoRun;
    // The core, where the tornado touches the ground: 100 below the camera, which follows it.
    CPoint core{320 - 32 * std::min(f + 1, kTornadoRun), 340 - 16 * std::min(f + 1, kTornadoRun)};
    int fade = std::max(0, f - kTornadoRun);
    int widest = 0;
    for (int i = 0; i < kTornadoFlames; ++i) {
        CParticle& p = ctx.P(i);
        if (Retired(p) || !p.Started()) continue;
        p.aux1 = (p.aux1 + 24) % 360;
        int r = 16 + 5 * i + 12 * fade;
        widest = std::max(widest, r);
        p.x = core.x + CosR(r, p.aux1);
        p.y = core.y - 14 * i + SinR(r / 3, p.aux1);
        p.growX = 4 + i;
        p.growY = 4 + i;
        p.Advance();
        if (fade >= kTornadoFade - i % kTornadoFade) Retire(p);
    }
    if (moving) {
        ctx.StartFlash(3, 2);
        if (f % 3 == 0) ctx.Strike({core.x, core.y - 70}, {40 + widest, 100});
    } else {
        ctx.StopFlash();
    }
    ctx.Attrition(1);
    if (!moving && AllRetired(ctx)) return Done();
    return Running(moving ? CPoint{-32, -16} : CPoint{});
}

// Groups 56 (97, 121) and 63 (122): columns of light fall on the caster's troop and angels
// descend through them, circle above the figures and rise again (the engine adds the soldiers
// they bring). 121 opens four columns and its angels circle wider; 122 brings a whole legion
// down in a wedge. Images: 0 the columns (tube02y), 1 the angels (angel01).
constexpr int kHeavenColumns = 4;
constexpr int kAngels = 20;
constexpr int kAngelFrames = 90;

void PrepareAngels(ITechniqueContext& ctx) {
    int id = ctx.Id();
    ctx.Count() = kHeavenColumns + kAngels;
    CPoint c = CasterCentre(ctx);
    ctx.Focus() = c;
    int columns = id == 97 ? 2 : kHeavenColumns;
    for (int i = 0; i < kHeavenColumns; ++i) {
        CPoint at{c.x - 150 + 100 * i, c.y - 120 + 20 * (i % 2)};
        if (columns == 2) at = {c.x - 90 + 180 * i, c.y - 120};
        Place(ctx.P(i), 0, 0, Last(ctx, 0, 2), i < columns ? 4 * i : 1 << 20, at, 2);
        ctx.P(i).growY = 0;
        if (i >= columns) Retire(ctx.P(i));
    }
    for (int i = 0; i < kAngels; ++i) {
        CParticle& a = ctx.P(kHeavenColumns + i);
        CPoint at{c.x - 200 + ctx.Rand(400), c.y - 420 - ctx.Rand(200)};
        int delay = 10 + 2 * i;
        if (id == 122) {
            // The legion's wedge: a leader, then ranks either side of it.
            int rank = (i + 1) / 2;
            int wing = i % 2 == 0 ? 1 : -1;
            at = {c.x + wing * 40 * rank, c.y - 380 - 30 * rank};
            delay = 10 + rank;
        }
        Place(a, 1, 0, Last(ctx, 1, 2), delay, at, id == 97 ? 0 : 1);
        a.aux1 = i * 18;                                 // circling angle
        a.aux2 = (id == 121 ? 120 : 70) + ctx.Rand(40);  // circle radius
        a.aux3 = c.y - 60 + ctx.Rand(80);                // the height it circles at
    }
}

CGroupStep StepAngels(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    if (f == 2) ctx.PlaySound(0);
    CPoint c = ctx.Focus();
    for (int i = 0; i < kHeavenColumns; ++i) {
        CParticle& col = ctx.P(i);
        if (Retired(col) || !col.Started()) continue;
        // Falls from the sky to the ground, stays, and thins out at the end.
        col.growY = std::min(180, col.growY + 30);
        col.growX = f < kAngelFrames - 10 ? 24 : std::max(0, 24 - 3 * (f - kAngelFrames + 10));
        col.Advance();
        if (f >= kAngelFrames) Retire(col);
    }
    for (int i = 0; i < kAngels; ++i) {
        CParticle& a = ctx.P(kHeavenColumns + i);
        if (Retired(a) || !a.Started()) continue;
        a.Advance();
        if (f < kAngelFrames - 20) {
            // Descend to the circling height, then circle over the troop.
            if (a.y < a.aux3) {
                a.y += 12;
                a.x += (c.x + CosR(a.aux2, a.aux1) - a.x) / 8;
            } else {
                a.aux1 = (a.aux1 + 6) % 360;
                a.x = c.x + CosR(a.aux2, a.aux1);
                a.y = a.aux3 + SinR(a.aux2 / 3, a.aux1);
            }
        } else {
            a.y -= 16;
            if (a.y < c.y - 500) Retire(a);
        }
    }
    ctx.StartFlash(1, 3);
    // The blessing (97, 121) passes attrition 1, the legion (122) none; neither strikes, so
    // neither costs the opponent a figure.
    if (ctx.Id() != 122) ctx.Attrition(1);
    return f >= kAngelFrames && AllRetired(ctx) ? Done() : Running();
}

// Group 57 (98..103): lightning and ghosts sweep over the opponent's troop from its front to
// its rear: in each of sixteen places a dark circle opens on the ground, a bolt strikes it and
// a ghost rises from it. The later techniques strike faster and closer together, so the sweep
// runs quicker and denser; 103's ghosts are larger. Images: 0 the circle (enn01), 1 the ghost
// (ghost01), 2 the bolt (thunder1).
constexpr int kGhostSlots = 16;
constexpr int kGhostLife = 34;

int GhostSpacing(int id) { return 9 - (id - 98); }

void PrepareGhostThunder(ITechniqueContext& ctx) {
    ctx.Count() = 3 * kGhostSlots;
    CPoint c = ctx.TargetCentre();
    ctx.Focus() = {c.x + 500, c.y + 250};
    int spacing = GhostSpacing(ctx.Id());
    bool great = ctx.Id() == 103;
    for (int k = 0; k < kGhostSlots; ++k) {
        int delay = 6 + k * spacing;
        Place(ctx.P(3 * k), 0, 0, Last(ctx, 0, 3), delay, c, 1);
        Place(ctx.P(3 * k + 1), 1, 0, Last(ctx, 1, 9), delay + 8, c, great ? 2 : 1);
        Place(ctx.P(3 * k + 2), 2, 0, Last(ctx, 2, 7), delay + 6, c);
        ctx.P(3 * k + 1).growX = great ? 14 : 0;
        ctx.P(3 * k + 1).growY = great ? 18 : 0;
        ctx.P(3 * k + 2).growY = 40;
        for (int j = 0; j < 3; ++j) ctx.P(3 * k + j).aux1 = -1;
    }
}

CGroupStep StepGhostThunder(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    int spacing = GhostSpacing(ctx.Id());
    int sweep = kGhostSlots * spacing;
    CPoint pan{-1000 / sweep, -500 / sweep};
    if (f == 0) ctx.PlaySound(0);
    bool flash = false;
    for (int k = 0; k < kGhostSlots; ++k) {
        CParticle& circle = ctx.P(3 * k);
        CParticle& ghost = ctx.P(3 * k + 1);
        CParticle& bolt = ctx.P(3 * k + 2);
        if (!Retired(circle) && circle.Started()) {
            if (++circle.aux1 == 0) {
                // Where the sweep is now, somewhere in view.
                CPoint at = FigureNear(ctx, ctx.Opponent(), ctx.Focus(), {240, 140});
                circle.x = at.x;
                circle.y = at.y + 20;
                bolt.x = ghost.x = at.x;
                ghost.y = at.y;
                bolt.y = at.y - 80;
            }
            circle.growX = std::min(40, 8 * circle.aux1);
            circle.growY = circle.growX / 2;
            circle.Advance();
            if (circle.aux1 == 6) ctx.Strike(Pos(circle), {40 + circle.growX, 20 + circle.growY});
            if (circle.aux1 >= 20) Retire(circle);
        }
        if (!Retired(bolt) && bolt.Started()) {
            if (++bolt.aux1 == 0) {
                ctx.Strike({bolt.x, bolt.y + 80}, {60, 40});
                ctx.PlaySound(1);
            }
            if (bolt.aux1 < 2) flash = true;
            if (bolt.Advance() || bolt.aux1 > 6) Retire(bolt);
        }
        if (!Retired(ghost) && ghost.Started()) {
            int age = ++ghost.aux1;
            ghost.y -= 4;
            ghost.x += SinR(6, 20 * age);
            ghost.Advance();
            if (age % 6 == 0) ctx.Strike(Pos(ghost), {80, 80});
            if (age >= kGhostLife) Retire(ghost);
        }
    }
    if (flash)
        ctx.StartFlash(1, 0);
    else
        ctx.StopFlash();
    if (AllRetired(ctx)) return Done();
    return Running(f < sweep ? pan : CPoint{});
}

// Groups 58..61 (104..117): auras over the caster's own troop. Each particle group is a circle
// on the ground, a ring above it and sparkles; the shape of the sparkles' motion tells the
// techniques apart. Images: 0 the circle, 1 the sparkles (effect01), 2 the ring.
enum class EAura {
    Rise,    // sparkles rise from the circle (morale, prayer)
    Shield,  // sparkles orbit close and the ring closes in (defence)
    Mist,    // the ring swells into a blended haze, sparkles spiral inwards (illusion)
    Dance,   // sparkles circle wide around the circle, the ring pulses (dance)
    Stars,   // sparkles fall from high above like stars (divination)
    Oracle,  // a ring descends from the sky onto the circle (oracle)
};

constexpr int kAuraSparkles = 6;
constexpr int kAuraParticles = 2 + kAuraSparkles;

struct CAura {
    EAura kind;
    int groups;    // 1..3 particle groups
    int frames;    // how long the aura lasts
    CPoint drift;  // the groups' slow movement, followed by the camera
};

CAura AuraOf(int id) {
    if (id >= 104 && id <= 107) return {EAura::Rise, id == 105 || id == 107 ? 3 : 1, 80, {-2, -1}};
    if (id >= 108 && id <= 110) return {EAura::Shield, id - 107, 70, {2, 1}};
    if (id >= 111 && id <= 113) return {EAura::Mist, id - 110, 70, {-2, 1}};
    switch (id) {
        case 114:
            return {EAura::Rise, 1, 60, {0, -1}};
        case 115:
            return {EAura::Dance, 1, 72, {1, 0}};
        case 116:
            return {EAura::Stars, 2, 72, {-1, 0}};
        default:
            return {EAura::Oracle, 1, 66, {0, 1}};
    }
}

constexpr CPoint kAuraOffsets[3] = {{0, 0}, {-200, -60}, {200, 60}};

void PrepareAura(ITechniqueContext& ctx) {
    CAura a = AuraOf(ctx.Id());
    ctx.Count() = a.groups * kAuraParticles;
    CPoint c = CasterCentre(ctx);
    ctx.Focus() = c;
    for (int g = 0; g < a.groups; ++g) {
        CPoint at = Add(c, kAuraOffsets[g]);
        int delay = 4 + 10 * g;
        CParticle* p = &ctx.P(g * kAuraParticles);
        Place(p[0], 0, 0, Last(ctx, 0, 3), delay, at, 1);
        p[0].growX = 60;
        p[0].growY = 30;
        CPoint ring = at;
        if (a.kind == EAura::Oracle) ring.y -= 400;
        Place(p[1], 2, 0, Last(ctx, 2, 9), delay + 2, ring, a.kind == EAura::Mist ? 2 : 1);
        for (int s = 0; s < kAuraSparkles; ++s) {
            CParticle& sp = p[2 + s];
            Place(sp, 1, 0, Last(ctx, 1, 15), delay + 3 * s, at);
            sp.frame = (5 * s) % (sp.lastFrame + 1);
            sp.aux1 = 60 * s;  // angle
            sp.aux2 = 0;       // height or distance travelled
            sp.aux3 = g;       // the group the sparkle belongs to
            sp.growX = sp.growY = 0;
        }
    }
}

// Places a sparkle around its group's centre by the aura's motion.
void MoveSparkle(EAura kind, CParticle& sp, CPoint centre) {
    sp.aux2 += 1;
    int t = sp.aux2;
    switch (kind) {
        case EAura::Rise:
            sp.x = centre.x + CosR(50, sp.aux1);
            sp.y = centre.y - 4 * (t % 30);
            break;
        case EAura::Shield:
            sp.aux1 = (sp.aux1 + 10) % 360;
            sp.x = centre.x + CosR(70, sp.aux1);
            sp.y = centre.y - 30 + SinR(35, sp.aux1);
            break;
        case EAura::Mist: {
            sp.aux1 = (sp.aux1 + 12) % 360;
            int r = 120 - 4 * (t % 28);
            sp.x = centre.x + CosR(r, sp.aux1);
            sp.y = centre.y + SinR(r / 2, sp.aux1);
            break;
        }
        case EAura::Dance:
            sp.aux1 = (sp.aux1 + 8) % 360;
            sp.x = centre.x + CosR(110, sp.aux1);
            sp.y = centre.y + SinR(55, sp.aux1) - std::abs(SinR(20, 4 * sp.aux1));
            break;
        case EAura::Stars:
            sp.x = centre.x + CosR(90, sp.aux1) - 3 * (t % 40);
            sp.y = centre.y - 300 + 8 * (t % 40);
            break;
        case EAura::Oracle:
            sp.x = centre.x + CosR(30 + t, sp.aux1);
            sp.y = centre.y - 60 + SinR(15 + t / 2, sp.aux1);
            break;
    }
}

CGroupStep StepAura(ITechniqueContext& ctx) {
    CAura a = AuraOf(ctx.Id());
    int f = ctx.Frame();
    if (f == 2) ctx.PlaySound(0);
    bool ending = f >= a.frames;
    // The morale of 104..107 rises for every group that is up, every 8 x (107 - id) + 1
    // frames.
    bool raise = a.kind == EAura::Rise && ctx.Id() <= 107 && f % (8 * (107 - ctx.Id()) + 1) == 0;
    for (int g = 0; g < a.groups; ++g) {
        CParticle* p = &ctx.P(g * kAuraParticles);
        CParticle& circle = p[0];
        CParticle& ring = p[1];
        if (!Retired(circle) && circle.Started()) {
            circle.x += a.drift.x;
            circle.y += a.drift.y;
            circle.Advance();
            if (raise && !ending) ctx.RaiseCasterMorale();
            if (ending) {
                circle.growX -= 10;
                circle.growY -= 5;
                if (circle.growX <= 0) Retire(circle);
            }
        }
        CPoint centre = Pos(circle);
        if (!Retired(ring) && ring.Started()) {
            int age = ++ring.aux2;
            ring.Advance();
            switch (a.kind) {
                case EAura::Shield:
                    ring.growX = std::max(10, 120 - 4 * (age % 30));
                    break;
                case EAura::Mist:
                    ring.growX = std::min(160, 8 * age);
                    break;
                case EAura::Oracle:
                    ring.y = std::min(centre.y - 40, ring.y + 10);
                    ring.x = centre.x;
                    ring.growX = 40 + SinR(10, 12 * age);
                    break;
                default:
                    ring.growX = 50 + SinR(20, 12 * age);
                    break;
            }
            if (a.kind != EAura::Oracle) {
                ring.x = centre.x;
                ring.y = centre.y - 40;
            }
            ring.growY = ring.growX / 2;
            if (ending) Retire(ring);
        }
        for (int s = 0; s < kAuraSparkles; ++s) {
            CParticle& sp = p[2 + s];
            if (Retired(sp) || !sp.Started()) continue;
            MoveSparkle(a.kind, sp, centre);
            sp.Advance();
            if (ending) Retire(sp);
        }
    }
    if (AllRetired(ctx)) return Done();
    return Running(ending ? CPoint{} : a.drift);
}

// Group 62 (118..120, 139..141): columns of light mark where the summoned soldiers arrive
// behind the caster's troop (the engine adds them after frame 16). The militia (118) comes in
// few narrow columns, the reinforcements in more; skeletons (139) climb out of the ground in
// dark columns, beasts (140) in wide fast ones, heaven's soldiers (141) in shining columns
// from the sky. Image 0: tube02y.
constexpr int kSummonColumns = 24;
constexpr int kSummonFrames = 96;

struct CSummon {
    int columns;  // how many of the 24 columns are used
    int width;
    int life;  // frames one column stays
    bool fromGround;
    int repeat;
};

CSummon SummonOf(int id) {
    switch (id) {
        case 118:
            return {6, 10, 30, false, 1};
        case 119:
            return {12, 14, 26, false, 1};
        case 139:
            return {16, 14, 30, true, 0};
        case 140:
            return {12, 30, 16, false, 1};
        case 141:
            return {24, 16, 24, false, 3};
        default:
            return {24, 14, 22, false, 1};
    }
}

void PrepareSummon(ITechniqueContext& ctx) {
    CSummon s = SummonOf(ctx.Id());
    ctx.Count() = kSummonColumns;
    CPoint c = CasterCentre(ctx);
    CPoint rear{c.x + 160, c.y + 80};
    ctx.Focus() = rear;
    for (int i = 0; i < kSummonColumns; ++i) {
        CParticle& p = ctx.P(i);
        Place(p, 0, 0, Last(ctx, 0, 2), 1 << 20, rear, s.repeat);
        if (i >= s.columns) {
            Retire(p);
            continue;
        }
        p.counter = 4 + i * (kSummonFrames - s.life - 8) / s.columns;
        p.aux1 = -1;
    }
}

CGroupStep StepSummon(ITechniqueContext& ctx) {
    CSummon s = SummonOf(ctx.Id());
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    for (int i = 0; i < kSummonColumns; ++i) {
        CParticle& p = ctx.P(i);
        if (Retired(p) || !p.Started()) continue;
        int age = ++p.aux1;
        if (age == 0) {
            CPoint at = FigureNear(ctx, ctx.Side(), ctx.Focus(), kViewHalf);
            p.aux2 = at.x;
            p.aux3 = at.y + 30;
        }
        int full = std::min(age + 1, 6);
        p.growX = age < s.life - 4 ? s.width : s.width * (s.life - age) / 4;
        p.growY = 120 * full / 6;
        p.x = p.aux2;
        // From the sky the column's foot reaches the ground first; from the ground it grows
        // upwards from its foot.
        p.y = s.fromGround ? p.aux3 - p.growY : p.aux3 - 240 + p.growY;
        p.Advance();
        if (age >= s.life) Retire(p);
    }
    ctx.StartFlash(ctx.Id() == 139 ? 2 : 1, 3);
    return AllRetired(ctx) ? Done() : Running();
}

// Group 64 (123..125): bolts of the war god strike into the caster's own figures and fill them
// with fury: 4, 8 or 12 of them. Image 0: thunder1.
constexpr int kBoltLife = 8;

void PrepareWarGod(ITechniqueContext& ctx) {
    int n = 4 * (ctx.Id() - 122);
    ctx.Count() = n;
    CPoint c = CasterCentre(ctx);
    ctx.Focus() = c;
    for (int i = 0; i < n; ++i) {
        Place(ctx.P(i), 0, 0, Last(ctx, 0, 7), 6 + i * 36 / n + ctx.Rand(4), c, 1);
        ctx.P(i).growY = 60;
        ctx.P(i).aux1 = -1;
    }
}

CGroupStep StepWarGod(ITechniqueContext& ctx) {
    bool flash = false;
    for (int i = 0; i < ctx.Count(); ++i) {
        CParticle& p = ctx.P(i);
        if (Retired(p) || !p.Started()) continue;
        if (++p.aux1 == 0) {
            CPoint at = FigureNear(ctx, ctx.Side(), ctx.Focus(), kViewHalf);
            p.x = at.x;
            p.y = at.y - p.growY;
            ctx.PlaySound(0);
        }
        if (p.aux1 < 2) flash = true;
        p.Advance();
        if (p.aux1 >= kBoltLife) Retire(p);
    }
    if (flash)
        ctx.StartFlash(1, 0);
    else
        ctx.StopFlash();
    return AllRetired(ctx) ? Done() : Running();
}

// Group 68 (143): a vast magic circle opens over the opponent, sparks of power stream into
// it from all sides, and the released power spreads in four rings. Images: 0 the circle
// (doom01m), 1 the rings (ring01m), 2 the sparks (effect01).
constexpr int kEndRings = 4;
constexpr int kEndSparks = 12;
constexpr int kGather = 40;

void PrepareFinalSpell(ITechniqueContext& ctx) {
    ctx.Count() = 1 + kEndRings + kEndSparks;
    CPoint c = ctx.TargetCentre();
    ctx.Focus() = c;
    Place(ctx.P(0), 0, 0, Last(ctx, 0, 3), 2, c, 1);
    for (int i = 0; i < kEndRings; ++i) {
        Place(ctx.P(1 + i), 1, 0, Last(ctx, 1, 9), kGather + 5 * i, c, 2);
        ctx.P(1 + i).aux1 = -1;
    }
    for (int i = 0; i < kEndSparks; ++i) {
        CParticle& s = ctx.P(1 + kEndRings + i);
        Place(s, 2, 0, Last(ctx, 2, 15), 2 * i, c);
        s.aux1 = 30 * i;  // the direction it streams in from
    }
}

CGroupStep StepFinalSpell(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    CPoint c = ctx.Focus();
    if (f == 0) ctx.PlaySound(0);
    if (f == kGather) ctx.PlaySound(1);
    CParticle& circle = ctx.P(0);
    if (!Retired(circle) && circle.Started()) {
        circle.growX = std::min(240, circle.growX + 8);
        circle.growY = circle.growX / 2;
        circle.Advance();
    }
    for (int i = 0; i < kEndSparks; ++i) {
        CParticle& s = ctx.P(1 + kEndRings + i);
        if (Retired(s) || !s.Started()) continue;
        // Streams from the edge of the view to the centre, then starts again further out.
        int t = (++s.aux2) % 16;
        int r = 300 - 18 * t;
        s.x = c.x + CosR(r, s.aux1);
        s.y = c.y + SinR(r / 2, s.aux1);
        s.Advance();
        if (f >= kGather) Retire(s);
    }
    bool burst = false;
    for (int i = 1; i <= kEndRings; ++i) {
        CParticle& r = ctx.P(i);
        if (Retired(r) || !r.Started()) continue;
        int age = ++r.aux1;
        burst = burst || age < 4;
        r.growX = 20 * age;
        r.growY = 10 * age;
        r.Advance();
        if (age % 3 == 0) ctx.Strike(c, {r.growX, r.growY + 40});
        if (age >= 16) Retire(r);
    }
    if (f < kGather)
        ctx.StartFlash(3, 1);
    else if (burst)
        ctx.StartFlash(1, 0);
    else
        ctx.StopFlash();
    ctx.Attrition(2);
    if (f > kGather && AllRetired(ctx, 1)) {
        Retire(circle);
        return Done();
    }
    return Running();
}

// Group 69 (145): the dragon god flies over the field towards the opponent, gathering speed,
// and breathes a stream of flames down onto the ranks below it; the camera flies with it.
// Images: 0 the flames (fire01), 1 the dragon (dragon01).
constexpr int kDragonFlames = 7;
constexpr int kFlameLife = 14;

void PrepareDragonGod(ITechniqueContext& ctx) {
    ctx.Count() = 1 + kDragonFlames;
    ctx.Focus() = {640, 480};
    Place(ctx.P(0), 1, 0, 0, 0, {760, 380});
    ctx.P(0).growX = 60;
    ctx.P(0).growY = 40;
    ctx.P(0).aux1 = -20;  // speed across; down the field at half of it
    int last = Last(ctx, 0, 26);
    for (int i = 0; i < kDragonFlames; ++i) {
        Place(ctx.P(1 + i), 0, 0, last, 14 + 2 * i, {760, 380}, 1);
        ctx.P(1 + i).aux1 = -1;
    }
}

CGroupStep StepDragonGod(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    if (f == 0) ctx.PlaySound(0);
    if (f == 14) ctx.PlaySound(1, true);
    CParticle& dragon = ctx.P(0);
    dragon.Started();
    bool flying = dragon.x > -2000;
    CPoint v{};
    if (flying) {
        if (f % 4 == 0) dragon.aux1 = std::max(-36, dragon.aux1 - 2);
        v = {dragon.aux1, dragon.aux1 / 2};
        dragon.x += v.x;
        dragon.y += v.y;
    }
    bool breathing = false;
    for (int i = 1; i <= kDragonFlames; ++i) {
        CParticle& p = ctx.P(i);
        if (Retired(p) || !p.Started()) continue;
        int age = ++p.aux1;
        if (age == 0) {
            if (!flying) {
                Retire(p);
                continue;
            }
            p.x = dragon.x - 70;
            p.y = dragon.y + 30;
        }
        breathing = true;
        // Thrown forward faster than the dragon flies, and down onto the ranks.
        p.x += dragon.aux1 - 14;
        p.y += dragon.aux1 / 2 + 14;
        p.growX = 3 * age;
        p.growY = 2 * age;
        p.Advance();
        if (age % 4 == 3) ctx.Strike(Pos(p), {50 + p.growX, 40 + p.growY});
        if (age >= kFlameLife) p.aux1 = -1;  // the next flame from the mouth
    }
    if (breathing)
        ctx.StartFlash(3, 1);
    else
        ctx.StopFlash();
    ctx.Attrition(1);
    if (!flying) {
        Retire(dragon);
        if (!breathing) return Done();
    }
    // The camera flies with the dragon over the whole troop.
    return Running(flying ? v : CPoint{});
}

// Group 70 (146): the sealed spell: one circle spreads over the opponent's whole troop while
// the camera sweeps along it; rings burst one after another where the camera looks and sparks
// rain over all of it. Images: 0 the circle (doom01m), 1 the rings (ring01m), 2 the sparks
// (effect01).
constexpr int kSealRings = 10;
constexpr int kSealSparks = 40;
constexpr int kSealSweep = 60;
constexpr CPoint kSealPan{-12, -6};

void PrepareSeal(ITechniqueContext& ctx) {
    ctx.Count() = 1 + kSealRings + kSealSparks;
    CPoint c = ctx.TargetCentre();
    CPoint start{c.x + 360, c.y + 180};
    ctx.Focus() = start;
    Place(ctx.P(0), 0, 0, Last(ctx, 0, 3), 0, c, 2);
    for (int i = 0; i < kSealRings; ++i) {
        Place(ctx.P(1 + i), 1, 0, Last(ctx, 1, 9), 8 + 6 * i, start, 2);
        ctx.P(1 + i).aux1 = -1;
    }
    for (int i = 0; i < kSealSparks; ++i) {
        CParticle& s = ctx.P(1 + kSealRings + i);
        Place(s, 2, 0, Last(ctx, 2, 15), ctx.Rand(kSealSweep), start);
        s.aux1 = -1;
    }
}

CGroupStep StepSeal(ITechniqueContext& ctx) {
    int f = ctx.Frame();
    if (f == 0) ctx.PlaySound(0, true);
    CParticle& circle = ctx.P(0);
    circle.Started();
    circle.growX = std::min(900, circle.growX + 20);
    circle.growY = circle.growX / 2;
    circle.Advance();
    for (int i = 1; i <= kSealRings; ++i) {
        CParticle& r = ctx.P(i);
        if (Retired(r) || !r.Started()) continue;
        int age = ++r.aux1;
        if (age == 0) {
            r.x = ctx.Focus().x;
            r.y = ctx.Focus().y;
            ctx.PlaySound(1);
        }
        r.growX = 16 * age;
        r.growY = 8 * age;
        r.Advance();
        if (age % 3 == 0) ctx.Strike(Pos(r), {r.growX, r.growY + 30});
        if (age >= 14) Retire(r);
    }
    for (int i = 0; i < kSealSparks; ++i) {
        CParticle& s = ctx.P(1 + kSealRings + i);
        if (Retired(s) || !s.Started()) continue;
        if (++s.aux1 == 0) {
            s.x = ctx.Focus().x - 300 + ctx.Rand(600);
            s.y = ctx.Focus().y - 260;
        }
        s.y += 14;
        s.x -= 4;
        s.Advance();
        if (s.aux1 == 16) ctx.Strike(Pos(s), {40, 30});
        if (s.aux1 >= 18) Retire(s);
    }
    ctx.StartFlash(2, 2);
    ctx.Attrition(1);
    if (AllRetired(ctx, 1)) {
        Retire(circle);
        return Done();
    }
    return Running(f < kSealSweep ? kSealPan : CPoint{});
}

}  // namespace

void AddTechniqueGroupsC(CTechniqueGroupTable& table) {
    table.Add(48, PrepareChain, StepChain);
    table.Add(49, PreparePillars, StepPillars);
    table.Add(50, PrepareGiant, StepGiant);
    table.Add(51, PrepareRabbits, StepRabbits);
    table.Add(52, PrepareSlash, StepSlash);
    table.Add(53, PrepareFirePillar, StepFirePillar);
    table.Add(54, PrepareSword, StepSword);
    table.Add(55, PrepareTornado, StepTornado);
    table.Add(56, PrepareAngels, StepAngels);
    table.Add(57, PrepareGhostThunder, StepGhostThunder);
    table.Add(58, PrepareAura, StepAura);
    table.Add(59, PrepareAura, StepAura);
    table.Add(60, PrepareAura, StepAura);
    table.Add(61, PrepareAura, StepAura);
    table.Add(62, PrepareSummon, StepSummon);
    table.Add(63, PrepareAngels, StepAngels);
    table.Add(64, PrepareWarGod, StepWarGod);
    table.Add(68, PrepareFinalSpell, StepFinalSpell);
    table.Add(69, PrepareDragonGod, StepDragonGod);
    table.Add(70, PrepareSeal, StepSeal);
}

}  // namespace valdane
