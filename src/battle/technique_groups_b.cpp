// The animations of technique groups 24..47.
//
// Every animation is authored from side 1's point of view in effect space: the caster's troop
// lies at the lower right, the opponent's at the upper left, and (-32, -16) per frame flies
// along the field's diagonal towards the opponent. Particles that wait for an event (an impact,
// a landing) keep a long start delay until the event starts them; a particle that has played
// its part is "spent" and is never started again.
#include <algorithm>
#include <cstdlib>

#include "battle/technique_groups.h"

namespace valdane {

namespace {

using Ctx = ITechniqueContext;

constexpr CPoint kAhead{-32, -16};   // one frame of flight towards the opponent
constexpr int kCameraStopX = -1200;  // a camera following a flight stops over the rear ranks
constexpr int kGoneX = -2100;        // a flight past this has left the opponent's last rank
constexpr int kSpent = -1000000;     // counter of a particle that has played its part
constexpr int kWaiting = 1000000;    // counter of a particle started by an event
constexpr int kFrameLimit = 600;     // ends a phase whose awaited event never came

// sin(a) x 256 for a in 0..255 (a full turn), from a quarter-wave table.
int ISin(int a) {
    static constexpr int kQuarter[17] = {0,   25,  50,  74,  98,  121, 142, 162, 181,
                                         198, 213, 226, 237, 245, 251, 255, 256};
    a &= 255;
    int q = a / 64, r = a % 64;
    int i = q % 2 == 0 ? r : 64 - r;
    int lo = kQuarter[i / 4], hi = kQuarter[std::min(16, i / 4 + 1)];
    int v = lo + (hi - lo) * (i % 4) / 4;
    return q < 2 ? v : -v;
}
int ICos(int a) { return ISin(a + 64); }

bool Spent(const CParticle& p) { return p.counter == kSpent; }
void Spend(CParticle& p) {
    p.active = 0;
    p.visible = 0;
    p.counter = kSpent;
}
// Runs the start delay; true on the frames the particle plays.
bool Run(CParticle& p) { return !Spent(p) && p.Started(); }
// Starts a particle that waits for an event, at a place.
void Trigger(CParticle& p, CPoint at, int delay = 0) {
    p.x = at.x;
    p.y = at.y;
    p.counter = delay;
    p.visible = 1;
    p.aux3 = 0;
}
// A particle started by an event that has not come yet (its delay counts down from kWaiting).
bool Waiting(const CParticle& p) { return p.counter > kWaiting / 2; }
bool AllSpent(Ctx& ctx) {
    for (int i = 0; i < ctx.Count(); ++i)
        if (!Spent(ctx.P(i))) return false;
    return true;
}

int LastFrame(Ctx& ctx, int image) { return std::max(0, ctx.SheetFrames(image) - 1); }

// A fresh particle of the sheet, looping over all its frames, centred at the point.
CParticle& Put(Ctx& ctx, int i, int image, CPoint at, int delay) {
    CParticle& p = ctx.P(i);
    p = CParticle{};
    p.image = image;
    p.x = at.x;
    p.y = at.y;
    p.counter = delay;
    p.SetLoop(0, LastFrame(ctx, image), 0);
    return p;
}

CPoint At(const CParticle& p) { return {p.x, p.y}; }

// The half-size of the particle's picture as drawn, stretch included.
CPoint DrawnHalf(Ctx& ctx, const CParticle& p) {
    CPoint s = ctx.SheetFrameSize(p.image, p.frame);
    return {std::max(16, s.x / 2 + p.growX), std::max(16, s.y / 2 + p.growY)};
}

// A standing figure of the opponent chosen at random within reach of a point (its picture's
// centre, seen from the caster), so that what lands on it is in view when the camera looks at
// that point; a point near it when no such figure is found.
CPoint FoeSpot(Ctx& ctx, CPoint around, CPoint reach = {280, 150}) {
    BattleState& st = ctx.State();
    BattleSide& t = ctx.Target();
    if (st.IsField() && t.m_UnitCount > 0) {
        for (int tries = 0; tries < 40; ++tries) {
            const BattleUnit& u = t.m_Units[static_cast<size_t>(ctx.Rand(t.m_UnitCount))];
            if (u.gone || u.firstFrame >= kBlownFirst) continue;
            CPoint e = st.ScreenToEffect(st.Project(u.x, u.y));
            CPoint c{e.x + kSoldierFrameWidth / 2, e.y + kSoldierFrameHeight / 2};
            if (ctx.Side() == 0) c = {640 - c.x, 480 - c.y};
            if (std::abs(c.x - around.x) <= reach.x && std::abs(c.y - around.y) <= reach.y)
                return c;
        }
    }
    return {around.x + ctx.Rand(2 * reach.x + 1) - reach.x,
            around.y + ctx.Rand(2 * reach.y + 1) - reach.y};
}

// A spot for a pillar or a bolt, whose picture rises high above where it strikes: in the lower
// part of the view around the point.
CPoint TallSpot(Ctx& ctx, CPoint around) {
    return FoeSpot(ctx, {around.x, around.y + 60}, {280, 90});
}

// A camera step towards a point, at most max on each axis.
CPoint PanTowards(Ctx& ctx, CPoint target, CPoint max) {
    CPoint f = ctx.Focus();
    return {std::clamp(target.x - f.x, -max.x, max.x), std::clamp(target.y - f.y, -max.y, max.y)};
}

// The lead of a flight moving by (aux1, aux2): its velocity while it has not passed stopX.
CPoint Follow(const CParticle& p, int stopX = kCameraStopX) {
    if (Spent(p) || !p.active || p.x <= stopX) return {};
    return {p.aux1, p.aux2};
}

void FlashWhile(Ctx& ctx, bool on, int mode, int period) {
    if (on)
        ctx.StartFlash(mode, period);
    else if (ctx.Flash().mode == mode)
        ctx.StopFlash();
}

// Moves a flying particle one frame; spends it once it has left the field behind.
bool FlyOn(CParticle& p) {
    p.x += p.aux1;
    p.y += p.aux2;
    p.Advance();
    if (p.x < kGoneX) {
        Spend(p);
        return false;
    }
    return true;
}

CGroupStep Done(Ctx& ctx, CPoint camera = {}) {
    return {AllSpent(ctx) || ctx.Frame() >= kFrameLimit, camera};
}

// ---------------------------------------------------------------------------------------
// 24 (52): a barrage of thirty blue energy bolts fired in a stream, each on a slightly
// different line; every bolt blows away what it passes through.
void Prepare24(Ctx& ctx) {
    ctx.Count() = 30;
    ctx.Focus() = {640, 480};
    for (int i = 0; i < 30; ++i) {
        int off = i == 0 ? 0 : ctx.Rand(81) - 40;
        CParticle& p = Put(ctx, i, 0, {640 + off, 480 - 2 * off}, 2 * i);
        p.aux1 = i == 0 ? kAhead.x : -30 - ctx.Rand(6);
        p.aux2 = i == 0 ? kAhead.y : p.aux1 / 2 + ctx.Rand(5) - 2;
        p.frame = ctx.Rand(p.lastFrame + 1);
    }
}
CGroupStep Step24(Ctx& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    for (int i = 0; i < ctx.Count(); ++i) {
        CParticle& p = ctx.P(i);
        if (!Run(p) || !FlyOn(p)) continue;
        ctx.Strike(At(p), {64, 64});
    }
    CParticle& lead = ctx.P(0);
    if (lead.aux3 == 0 && lead.x < -400) {
        lead.aux3 = 1;
        ctx.PlaySound(1);
    }
    ctx.Attrition(1);
    return Done(ctx, Follow(lead));
}

// ---------------------------------------------------------------------------------------
// 25 (53-55): giant worms burst out of the ground among the opponent's figures, rear up,
// slither through the ranks and burrow back in. 53 calls up four worms, 54 seven, 55 ten.
// Even particles are the bursts of earth, odd ones the worms; the camera goes over from the
// field's middle to the troop (the target point is kept in the first burst's aux1, aux2).
int WormCount(int id) { return id == 53 ? 4 : id == 54 ? 7 : 10; }

void Prepare25(Ctx& ctx) {
    int n = WormCount(ctx.Id());
    ctx.Count() = 2 * n;
    ctx.Focus() = {320, 240};
    CPoint centre = ctx.TargetCentre();
    for (int k = 0; k < n; ++k) {
        CPoint s = FoeSpot(ctx, centre);
        int delay = 18 + 6 * k + ctx.Rand(4);
        CParticle& dirt = Put(ctx, 2 * k, 1, s, delay);
        dirt.repeat = 1;
        CParticle& worm = Put(ctx, 2 * k + 1, 0, {s.x, s.y + 40}, delay + 4);
        worm.growX = ctx.Id() == 55 ? 16 : 0;
        worm.growY = worm.growX / 2;
    }
    ctx.P(0).aux1 = centre.x;
    ctx.P(0).aux2 = centre.y;
}
CGroupStep Step25(Ctx& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    bool erupting = false;
    int n = ctx.Count() / 2;
    for (int k = 0; k < n; ++k) {
        CParticle& dirt = ctx.P(2 * k);
        if (Run(dirt)) {
            if (dirt.aux3++ == 0) ctx.PlaySound(1);
            if (dirt.aux3 <= 3) erupting = true;
            if (dirt.Advance()) Spend(dirt);
        }
        CParticle& worm = ctx.P(2 * k + 1);
        if (!Run(worm)) continue;
        int age = ++worm.aux3;
        if (age <= 10) {
            worm.y -= 6;
        } else if (age <= 40) {
            worm.x += -8 + ISin(age * 16 + k * 40) * 6 / 256;
            worm.y += -4 + ISin(age * 16 + k * 40 + 64) * 3 / 256;
        } else if (age <= 48) {
            worm.y += 6;
        } else {
            Spend(worm);
            continue;
        }
        worm.Advance();
        if (age <= 44) ctx.Strike(At(worm), {80, 60});
    }
    FlashWhile(ctx, erupting, 1, 1);
    CPoint target{ctx.P(0).aux1, ctx.P(0).aux2};
    return Done(ctx, PanTowards(ctx, target, {48, 24}));
}

// ---------------------------------------------------------------------------------------
// 26 (56-58, 144): trees shoot up out of the earth under the opponent's troop, one after the
// other, the forest advancing through the ranks. 56 grows them in one file from the front to
// the rear, 57 in a zigzag, 58 closes in from both flanks towards the middle, and 144 drives
// twenty trees in two files. Even particles are trees, odd ones the bursts of earth at their
// roots; the camera follows the newest tree.
constexpr int kTreeRise = 80;  // a tree's picture stands this far above its root

int TreeCount(int id) { return id == 144 ? 20 : 10; }
// Where tree k of 58 stands off the line through the troop's middle: the pairs start wide on
// both flanks and close in.
CPoint FlankOffset(int k) {
    int j = k / 2, flank = k % 2 == 0 ? 1 : -1;
    return {flank * (5 - j) * 20, -flank * (5 - j) * 40};
}

void Prepare26(Ctx& ctx) {
    int id = ctx.Id(), n = TreeCount(id);
    ctx.Count() = 2 * n;
    CPoint c = ctx.TargetCentre();
    CPoint front{c.x + 352, c.y + 176}, rear{c.x - 352, c.y - 176};
    for (int k = 0; k < n; ++k) {
        CPoint s;
        int delay;
        if (id == 58) {
            int j = k / 2;
            CPoint o = FlankOffset(k);
            s = {c.x + o.x + (j - 2) * 24, c.y + o.y + (j - 2) * 12};
            delay = 8 + 6 * j;
        } else {
            int file = id == 144 ? k / 10 : 0, j = id == 144 ? k % 10 : k,
                m = id == 144 ? 9 : n - 1;
            s = {front.x + (rear.x - front.x) * j / m, front.y + (rear.y - front.y) * j / m};
            int side = id == 57 ? (j % 2 == 0 ? 1 : -1) : id == 144 ? (file == 0 ? 1 : -1) : 0;
            s.x += side * 60;
            s.y -= side * 120;
            delay = 8 + 6 * j;
        }
        CParticle& tree = Put(ctx, 2 * k, 0, {s.x, s.y - kTreeRise}, delay);
        tree.aux1 = s.x;
        tree.aux2 = s.y;
        Put(ctx, 2 * k + 1, 1, s, delay);
    }
    ctx.Focus() = id == 58 ? c : front;
}
CGroupStep Step26(Ctx& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    bool growing = false;
    CPoint newest = ctx.Focus();
    int n = ctx.Count() / 2;
    for (int k = 0; k < n; ++k) {
        CParticle& dirt = ctx.P(2 * k + 1);
        if (Run(dirt) && dirt.Advance()) Spend(dirt);
        CParticle& tree = ctx.P(2 * k);
        if (!Run(tree)) continue;
        int age = ++tree.aux3;
        if (age == 1) {
            newest = {tree.aux1, tree.aux2};
            if (ctx.Id() == 58) newest = {newest.x - FlankOffset(k).x, newest.y - FlankOffset(k).y};
            if (k % 3 == 0) ctx.PlaySound(1);
        }
        if (age <= 10) {
            growing = true;
            if (age % 2 == 1) {
                tree.frame = std::min(tree.lastFrame, age / 2);
                ctx.Strike({tree.aux1, tree.aux2}, {240, 120});
            }
        } else if (age > 30) {
            tree.repeat = 2;
            if (age > 36) Spend(tree);
        }
    }
    FlashWhile(ctx, growing, 2, 1);
    ctx.Attrition(1);
    return Done(ctx, PanTowards(ctx, newest, {24, 12}));
}

// ---------------------------------------------------------------------------------------
// 27 (59): a dark circle opens under the opponent's troop inside a ring of flame; ghosts rise
// out of it and others circle round the ranks. The circle strikes as far as it has spread, each
// ghost where it floats.
void Prepare27(Ctx& ctx) {
    ctx.Count() = 16;
    CPoint c = ctx.TargetCentre();
    ctx.Focus() = c;
    Put(ctx, 0, 0, c, 0).repeat = 1;
    Put(ctx, 1, 1, c, 10);
    for (int i = 2; i < 10; ++i) {
        CParticle& g =
            Put(ctx, i, 2, {c.x + ctx.Rand(321) - 160, c.y + ctx.Rand(161) - 80}, 16 + 5 * (i - 2));
        g.aux1 = -4 - ctx.Rand(3);
        g.repeat = 1;
    }
    for (int j = 0; j < 6; ++j) {
        CParticle& g = Put(ctx, 10 + j, 3, c, 30 + 4 * j);
        g.aux1 = j * 256 / 6;
        g.repeat = 1;
    }
}
CGroupStep Step27(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    if (f == 16) ctx.PlaySound(1);
    if (f == 30) ctx.PlaySound(2);
    CPoint c = At(ctx.P(0));
    for (int i = 0; i < 2; ++i) {
        CParticle& p = ctx.P(i);
        if (!Run(p)) continue;
        int age = ++p.aux3;
        p.growX = std::min(age * 6, i == 0 ? 160 : 100);
        p.growY = p.growX / 2;
        if (f % 2 == 0) p.Advance();
        if (i == 0 && age % 4 == 1 && age < 90) ctx.Strike(c, DrawnHalf(ctx, p));
        if (age > 90) p.repeat = 2;
        if (age > 96) Spend(p);
    }
    for (int i = 2; i < 10; ++i) {
        CParticle& g = ctx.P(i);
        if (!Run(g)) continue;
        int age = ++g.aux3;
        g.y += g.aux1;
        g.x += ISin(age * 12 + i * 32) * 4 / 256;
        if (f % 2 == 0) g.Advance();
        ctx.Strike(At(g), {80, 80});
        if (age > 40) Spend(g);
    }
    for (int j = 10; j < 16; ++j) {
        CParticle& g = ctx.P(j);
        if (!Run(g)) continue;
        int age = ++g.aux3, a = g.aux1 + age * 6;
        g.x = c.x + ICos(a) * 220 / 256;
        g.y = c.y + ISin(a) * 110 / 256 - age * 2;
        if (f % 2 == 0) g.Advance();
        ctx.Strike(At(g), {80, 80});
        if (age > 50) Spend(g);
    }
    ctx.Attrition(1);
    return Done(ctx);
}

// ---------------------------------------------------------------------------------------
// 28 (60): three volleys of ten sword waves, each volley fanned out like an arrowhead; the
// background flashes as a volley reaches the front rank.
void Prepare28(Ctx& ctx) {
    ctx.Count() = 30;
    ctx.Focus() = {640, 480};
    for (int i = 0; i < 30; ++i) {
        int volley = i / 10, k = 2 * (i % 10) - 9;
        CParticle& p =
            Put(ctx, i, 0, {640 + 24 * volley, 480 + 12 * volley}, 12 * volley + std::abs(k) / 3);
        p.aux1 = kAhead.x + k / 2;
        p.aux2 = kAhead.y - k;
    }
}
CGroupStep Step28(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    if (f == 12 || f == 24) ctx.PlaySound(1);
    bool impact = false;
    for (int i = 0; i < ctx.Count(); ++i) {
        CParticle& p = ctx.P(i);
        if (!Run(p) || !FlyOn(p)) continue;
        ctx.Strike(At(p), {120, 120});
        if (p.x < -300 && p.x >= -500) impact = true;
    }
    FlashWhile(ctx, impact, 1, 1);
    ctx.Attrition(1);
    return Done(ctx, Follow(ctx.P(4)));
}

// ---------------------------------------------------------------------------------------
// 29 (61, 138): a magic circle opens on the opponent, rings climb and red pillars of light
// burst up out of it. 61 raises one pillar in the circle's middle and four round its rim;
// 138 raises five pillars scattered over the troop, each with its own climbing ring, and wears
// the opponent down twice as fast.
constexpr int kPillarRise = 160;  // a pillar's picture stands this far above its foot

void Prepare29(Ctx& ctx) {
    ctx.Count() = 10;
    bool scattered = ctx.Id() == 138;
    CPoint c = ctx.TargetCentre();
    ctx.Focus() = c;
    Put(ctx, 0, 0, c, 0);
    static constexpr CPoint kRim[5] = {{0, 0}, {240, 0}, {-240, 0}, {0, 120}, {0, -120}};
    for (int j = 0; j < 5; ++j) {
        CPoint s = scattered ? TallSpot(ctx, c) : CPoint{c.x + kRim[j].x, c.y + kRim[j].y};
        int delay = scattered ? 20 + 6 * j : j == 0 ? 20 : 30 + 4 * j;
        CParticle& pillar = Put(ctx, 5 + j, 2, {s.x, s.y - kPillarRise}, delay);
        pillar.growX = -28;
        pillar.repeat = 1;
        if (j < 4) {
            CPoint r = scattered ? s : c;
            CParticle& ring = Put(ctx, 1 + j, 1, r, scattered ? delay + 2 : 12 + 6 * j);
            ring.repeat = 1;
        }
    }
}
CGroupStep Step29(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    if (f == 40) ctx.PlaySound(2);
    CParticle& circle = ctx.P(0);
    if (Run(circle)) {
        int age = ++circle.aux3;
        circle.growX = std::min(age * 6, 120);
        circle.growY = circle.growX / 2;
        if (f % 2 == 0) circle.Advance();
        if (age % 4 == 1) ctx.Strike(At(circle), DrawnHalf(ctx, circle));
        if (age > 70) Spend(circle);
    }
    for (int r = 1; r < 5; ++r) {
        CParticle& ring = ctx.P(r);
        if (!Run(ring)) continue;
        int age = ++ring.aux3;
        ring.y -= 8;
        ring.growX += 4;
        ring.growY += 2;
        ring.Advance();
        if (age > 24) Spend(ring);
    }
    bool standing = false;
    for (int j = 5; j < 10; ++j) {
        CParticle& pillar = ctx.P(j);
        if (!Run(pillar)) continue;
        int age = ++pillar.aux3;
        if (age == 1 && j == 5) ctx.PlaySound(1);
        pillar.growX = age <= 10 ? -28 + age * 44 / 10 : age > 32 ? 16 - (age - 32) * 5 : 16;
        pillar.Advance();
        standing = true;
        ctx.Strike({pillar.x, pillar.y + kPillarRise - 40}, {std::max(8, 32 + pillar.growX), 80});
        if (age > 40) Spend(pillar);
    }
    FlashWhile(ctx, standing, 1, ctx.Id() == 138 ? 0 : 1);
    ctx.Attrition(ctx.Id() == 138 ? 2 : 1);
    return Done(ctx);
}

// ---------------------------------------------------------------------------------------
// 30 (64): one giant sword wave sweeps across the field with a trail of flames behind it.
void Prepare30(Ctx& ctx) {
    ctx.Count() = 8;
    ctx.Focus() = {640, 480};
    CParticle& blade = Put(ctx, 0, 0, {640, 480}, 0);
    blade.growX = 80;
    blade.growY = 48;
    blade.aux1 = kAhead.x;
    blade.aux2 = kAhead.y;
    for (int k = 1; k < 8; ++k) {
        int swing = k % 2 == 0 ? 30 : -30;
        CParticle& flame = Put(ctx, k, 1, {640 + 40 * k + swing, 480 + 20 * k - 2 * swing}, 0);
        flame.aux1 = kAhead.x;
        flame.aux2 = kAhead.y;
        flame.growX = flame.growY = 24 - 4 * k;
        flame.repeat = 1;
        flame.frame = k % (flame.lastFrame + 1);
    }
}
CGroupStep Step30(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    if (f == 40) ctx.PlaySound(1);
    CParticle& blade = ctx.P(0);
    CPoint camera = Follow(blade);
    for (int k = 0; k < ctx.Count(); ++k) {
        CParticle& p = ctx.P(k);
        if (!Run(p)) continue;
        p.x += p.aux1;
        p.y += p.aux2;
        if (k > 0 || f % 2 == 0) p.Advance();
    }
    if (!Spent(blade)) ctx.Strike(At(blade), {360, 420});
    if (blade.x < -2000)
        for (int k = 0; k < ctx.Count(); ++k) Spend(ctx.P(k));
    ctx.Attrition(1);
    return Done(ctx, camera);
}

// ---------------------------------------------------------------------------------------
// 31 (65): a thunderstorm over the opponent: bolt after bolt strikes the ranks, and at its
// height one blinding burst of lightning covers the middle of the troop.
constexpr int kBoltRise = 140;  // a bolt's picture stands this far above where it strikes

void Prepare31(Ctx& ctx) {
    ctx.Count() = 24;
    CPoint c = ctx.TargetCentre();
    ctx.Focus() = c;
    Put(ctx, 0, 0, c, 36).repeat = 1;
    for (int i = 1; i < 24; ++i) {
        CPoint s = TallSpot(ctx, c);
        Put(ctx, i, 1, {s.x, s.y - kBoltRise}, 4 + 2 * i + ctx.Rand(3));
    }
}
CGroupStep Step31(Ctx& ctx) {
    bool storm = false, burst = false;
    for (int i = 1; i < ctx.Count(); ++i) {
        CParticle& b = ctx.P(i);
        if (!Run(b)) continue;
        storm = true;
        if (b.aux4 == 0) {
            b.aux4 = 1;
            if (i == 1) ctx.PlaySound(0);
            ctx.Strike({b.x, b.y + kBoltRise}, {180, 180});
        }
        if (b.Advance() && ++b.aux3 >= 2) Spend(b);
    }
    CParticle& flash = ctx.P(0);
    if (Run(flash)) {
        int age = ++flash.aux3;
        if (age == 1) ctx.PlaySound(1);
        burst = true;
        flash.growX = flash.growY = std::min(64, age * 8);
        if (age % 2 == 1) {
            flash.frame = std::min(flash.lastFrame, age / 2);
            ctx.Strike(At(flash), {384, 384});
        }
        if (age >= 8) Spend(flash);
    }
    if (burst)
        ctx.StartFlash(1, 0);
    else
        FlashWhile(ctx, storm, 1, 1);
    ctx.Attrition(1);
    return Done(ctx);
}

// ---------------------------------------------------------------------------------------
// 32 (66): a firestorm: a blaze flares up in the middle of the opponent's troop and swells
// while fires whirl out of it through the ranks, three at a time in five waves.
void Prepare32(Ctx& ctx) {
    ctx.Count() = 16;
    CPoint c = ctx.TargetCentre();
    ctx.Focus() = c;
    Put(ctx, 0, 0, c, 0).repeat = 1;
    for (int i = 1; i < 16; ++i) {
        int wave = (i - 1) / 3, arm = (i - 1) % 3;
        CParticle& p = Put(ctx, i, 0, c, 8 + 10 * wave);
        p.aux1 = arm * 85 + wave * 20;
        p.repeat = 1;
        p.frame = i % (p.lastFrame + 1);
    }
}
CGroupStep Step32(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    if (f == 30) ctx.PlaySound(1);
    CParticle& blaze = ctx.P(0);
    CPoint c = At(blaze);
    if (Run(blaze)) {
        int age = ++blaze.aux3;
        int g = age <= 70 ? std::min(96, age * 3) : std::max(0, 96 - (age - 70) * 10);
        blaze.growX = blaze.growY = g;
        blaze.Advance();
        if (age % 3 == 1) ctx.Strike(c, DrawnHalf(ctx, blaze));
        if (age > 80) Spend(blaze);
    }
    for (int i = 1; i < ctx.Count(); ++i) {
        CParticle& p = ctx.P(i);
        if (!Run(p)) continue;
        int age = ++p.aux3, a = p.aux1 + age * 4, r = 40 + age * 8;
        p.x = c.x + ICos(a) * r / 256;
        p.y = c.y + ISin(a) * r / 512;
        p.growX = p.growY = 16 + age;
        p.Advance();
        ctx.Strike(At(p), {160, 160});
        if (age > 30) Spend(p);
    }
    FlashWhile(ctx, !AllSpent(ctx), 3, 2);
    ctx.Attrition(1);
    return Done(ctx);
}

// ---------------------------------------------------------------------------------------
// 33 (67): a glowing seal is written in the air before the caster, then eleven sword waves
// burst out of it in quick succession, zigzagging towards the opponent.
void Prepare33(Ctx& ctx) {
    ctx.Count() = 12;
    ctx.Focus() = {640, 480};
    Put(ctx, 0, 1, {640, 480}, 0);
    for (int i = 1; i < 12; ++i) {
        int zig = i % 2 == 0 ? 1 : -1;
        CParticle& p = Put(ctx, i, 0, {640 + 40 * zig, 480 - 80 * zig}, 18 + 3 * (i - 1));
        p.aux1 = kAhead.x;
        p.aux2 = kAhead.y;
    }
}
CGroupStep Step33(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    if (f == 18) ctx.PlaySound(1);
    CParticle& seal = ctx.P(0);
    bool flash = false;
    if (Run(seal)) {
        int age = ++seal.aux3;
        seal.growX = seal.growY = std::min(32, age * 2);
        if (age % 3 == 0) seal.Advance();
        if (age >= 10) flash = true;
        if (age > 20) seal.repeat = 2;
        if (age > 26) Spend(seal);
    }
    for (int i = 1; i < ctx.Count(); ++i) {
        CParticle& p = ctx.P(i);
        if (!Run(p) || !FlyOn(p)) continue;
        ctx.Strike(At(p), {160, 160});
        if (i == 1 && p.x < -300 && p.x >= -460) flash = true;
    }
    FlashWhile(ctx, flash, 1, 1);
    ctx.Attrition(1);
    return Done(ctx, f >= 18 ? Follow(ctx.P(1)) : CPoint{});
}

// ---------------------------------------------------------------------------------------
// 34 (68): a column of force shoots at the opponent's troop; where it lands a seal blazes up
// and flames burst out in every direction. The landing point is where the seal waits.
void Prepare34(Ctx& ctx) {
    ctx.Count() = 16;
    ctx.Focus() = {640, 480};
    CParticle& shot = Put(ctx, 0, 0, {640, 480}, 0);
    shot.aux1 = kAhead.x;
    shot.aux2 = kAhead.y;
    Put(ctx, 1, 2, ctx.TargetCentre(), kWaiting);
    for (int k = 2; k < 16; ++k) {
        CParticle& fire = Put(ctx, k, 1, {}, kWaiting);
        int a = (k - 2) * 256 / 14;
        fire.aux1 = ICos(a) * 12 / 256;
        fire.aux2 = ISin(a) * 6 / 256 - 2;
        fire.repeat = 1;
    }
}
CGroupStep Step34(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    CParticle& shot = ctx.P(0);
    CParticle& seal = ctx.P(1);
    CPoint camera;
    if (Run(shot)) {
        camera = {shot.aux1, shot.aux2};
        shot.x += shot.aux1;
        shot.y += shot.aux2;
        shot.Advance();
        ctx.Strike(At(shot), {120, 180});
        if (shot.x <= seal.x || shot.x < kGoneX) {
            Spend(shot);
            ctx.PlaySound(1);
            Trigger(seal, At(seal));
            for (int k = 2; k < ctx.Count(); ++k) Trigger(ctx.P(k), At(seal), (k - 2) / 2);
        }
    }
    bool landed = false;
    if (Run(seal)) {
        int age = ++seal.aux3;
        if (age == 10) ctx.PlaySound(2);
        landed = age <= 8;
        seal.growX = seal.growY = std::min(48, age * 4);
        if (age % 4 == 0) seal.Advance();
        if (age % 2 == 1) ctx.Strike(At(seal), DrawnHalf(ctx, seal));
        if (age > 24) seal.repeat = 2;
        if (age > 30) Spend(seal);
    }
    for (int k = 2; k < ctx.Count(); ++k) {
        CParticle& fire = ctx.P(k);
        if (!Run(fire)) continue;
        int age = ++fire.aux3;
        fire.x += fire.aux1;
        fire.y += fire.aux2;
        fire.growX = fire.growY = age * 2;
        fire.Advance();
        if (age % 2 == 1) ctx.Strike(At(fire), DrawnHalf(ctx, fire));
        if (age > 24) Spend(fire);
    }
    if (landed)
        ctx.StartFlash(1, 0);
    else
        FlashWhile(ctx, Spent(shot) && !AllSpent(ctx), 3, 3);
    ctx.Attrition(1);
    return Done(ctx, camera);
}

// ---------------------------------------------------------------------------------------
// 35 (70, 71): a firebird flies over the opponent's troop leaving a trail of flames that fall
// on the ranks below. 70 flies straight; 71 swoops up and down across the camera's line. Particle 0
// is the bird, the others the trail, used over and over while the bird flies.
void Prepare35(Ctx& ctx) {
    ctx.Count() = 20;
    ctx.Focus() = {640, 480};
    CParticle& bird = Put(ctx, 0, 0, {700, 510}, 0);
    bird.aux1 = -28;
    bird.aux2 = -14;
    bird.growX = 24;
    bird.growY = 16;
    for (int k = 1; k < 20; ++k) {
        CParticle& fire = Put(ctx, k, 1, {}, 0);
        fire.repeat = 1;
        Spend(fire);
    }
}
CGroupStep Step35(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    CParticle& bird = ctx.P(0);
    CPoint camera;
    bool blaze = false;
    if (Run(bird)) {
        int age = ++bird.aux3;
        int dy = bird.aux2;
        if (ctx.Id() == 71) dy += ISin(age * 8) * 24 / 256;
        if (bird.x > kCameraStopX) camera = {bird.aux1, bird.aux2};
        bird.x += bird.aux1;
        bird.y += dy;
        ctx.Strike(At(bird), {240, 240});
        if (bird.aux4 == 0 && bird.x < -300) {
            bird.aux4 = 1;
            ctx.PlaySound(1);
        }
        blaze = bird.x < -300 && bird.x > -1100;
        if (age % 2 == 0) {
            CParticle& fire = ctx.P(1 + (age / 2) % 19);
            if (Spent(fire)) {
                Trigger(fire, {bird.x + 40, bird.y + 20});
                fire.frame = 0;
            }
        }
        if (bird.x < kGoneX) Spend(bird);
    }
    for (int k = 1; k < ctx.Count(); ++k) {
        CParticle& fire = ctx.P(k);
        if (!Run(fire)) continue;
        int age = ++fire.aux3;
        fire.x += 2;
        fire.y += 3;
        fire.growX = fire.growY = age * 2;
        fire.Advance();
        if (age % 2 == 0) ctx.Strike(At(fire), DrawnHalf(ctx, fire));
        if (age >= 16) Spend(fire);
    }
    FlashWhile(ctx, blaze, 1, 2);
    ctx.Attrition(1);
    return Done(ctx, camera);
}

// ---------------------------------------------------------------------------------------
// 36 (72): a twisting stream of red energy bolts; where the first reaches the troop's middle a
// red circle opens and two rings of force spread from it. The bolts' line runs in aux3, aux4;
// the circle and the rings wait at the middle.
void Prepare36(Ctx& ctx) {
    ctx.Count() = 11;
    ctx.Focus() = {720, 480};
    for (int k = 0; k < 8; ++k) {
        CParticle& p = Put(ctx, k, 0, {720, 480}, 2 * k);
        p.aux1 = kAhead.x;
        p.aux2 = kAhead.y;
        p.aux3 = 720;
        p.aux4 = 480;
    }
    CPoint c = ctx.TargetCentre();
    Put(ctx, 8, 1, c, kWaiting);
    for (int r = 9; r < 11; ++r) Put(ctx, r, 2, c, kWaiting).repeat = 1;
}
CGroupStep Step36(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    CParticle& circle = ctx.P(8);
    for (int k = 0; k < 8; ++k) {
        CParticle& p = ctx.P(k);
        if (!Run(p)) continue;
        p.aux3 += p.aux1;
        p.aux4 += p.aux2;
        int w = ISin(f * 16 + k * 32) * 24 / 256;
        p.x = p.aux3 + w;
        p.y = p.aux4 - 2 * w;
        p.Advance();
        // The circle opens where the lead bolt reaches the troop's middle, or where it leaves
        // the field when the middle lies beyond.
        if (k == 0 && Waiting(circle) && (p.aux3 <= circle.x || p.aux3 < kGoneX)) {
            ctx.PlaySound(1);
            CPoint at{std::max(circle.x, p.aux3), circle.y};
            Trigger(circle, at);
            Trigger(ctx.P(9), at, 4);
            Trigger(ctx.P(10), at, 12);
        }
        if (p.aux3 < kGoneX) {
            Spend(p);
            continue;
        }
        ctx.Strike(At(p), {80, 80});
    }
    bool impact = false;
    if (Run(circle)) {
        int age = ++circle.aux3;
        impact = age <= 12;
        circle.growX = std::min(96, age * 6);
        circle.growY = circle.growX / 2;
        if (f % 2 == 0) circle.Advance();
        if (age % 3 == 1) ctx.Strike(At(circle), DrawnHalf(ctx, circle));
        if (age > 50) Spend(circle);
    }
    for (int r = 9; r < 11; ++r) {
        CParticle& ring = ctx.P(r);
        if (!Run(ring)) continue;
        int age = ++ring.aux3;
        if (age == 1 && r == 10) ctx.PlaySound(2);
        ring.growX += 10;
        ring.growY += 5;
        if (age % 2 == 1) ctx.Strike(At(ring), DrawnHalf(ctx, ring));
        if (age > 20) Spend(ring);
    }
    FlashWhile(ctx, impact, 1, 1);
    ctx.Attrition(1);
    const CParticle& lead = ctx.P(0);
    bool panning = !Spent(lead) && lead.active && lead.aux3 > circle.x;
    return Done(ctx, panning ? kAhead : CPoint{});
}

// ---------------------------------------------------------------------------------------
// 37 (73): eight missiles are fired high over the field, each falling on its own spot in the
// opponent's troop and bursting there in a green circle; a last ring of force spreads over the
// whole troop. Missile k flies aux4 frames by (aux1, aux2) along an arc, its burst waits at
// its spot.
void Prepare37(Ctx& ctx) {
    ctx.Count() = 17;
    ctx.Focus() = {640, 480};
    CPoint c = ctx.TargetCentre();
    for (int k = 0; k < 8; ++k) {
        CPoint from{680 + ctx.Rand(60), 500 + ctx.Rand(30)};
        CPoint to = FoeSpot(ctx, c);
        int flight = 44 + 2 * k;
        CParticle& m = Put(ctx, k, 0, from, 3 * k);
        m.aux1 = (to.x - from.x) / flight;
        m.aux2 = (to.y - from.y) / flight;
        m.aux4 = flight;
        Put(ctx, 8 + k, 1, to, kWaiting);
    }
    Put(ctx, 16, 2, ctx.TargetCentre(), kWaiting).repeat = 1;
}
CGroupStep Step37(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    bool burst = false;
    for (int k = 0; k < 8; ++k) {
        CParticle& m = ctx.P(k);
        if (!Run(m)) continue;
        int t = m.aux3++;
        m.x += m.aux1;
        m.y += m.aux2 - (m.aux4 - 2 * t - 1) / 4;
        if (f % 2 == 0) m.Advance();
        if (m.aux3 >= m.aux4) {
            Spend(m);
            CParticle& d = ctx.P(8 + k);
            if (k == 0) ctx.PlaySound(1);
            Trigger(d, At(d));
            if (k == 7) {
                ctx.PlaySound(2);
                Trigger(ctx.P(16), At(ctx.P(16)), 6);
            }
        }
    }
    for (int i = 8; i < 17; ++i) {
        CParticle& d = ctx.P(i);
        if (!Run(d)) continue;
        int age = ++d.aux3;
        if (age < 3) burst = true;
        d.growX = std::min(i == 16 ? 200 : 40, age * (i == 16 ? 10 : 4));
        d.growY = d.growX / 2;
        if (age % 2 == 0) d.Advance();
        if (age % 2 == 1) ctx.Strike(At(d), DrawnHalf(ctx, d));
        if (age > 24) Spend(d);
    }
    FlashWhile(ctx, burst, 1, 1);
    ctx.Attrition(1);
    bool panning = ctx.Focus().x > ctx.P(16).x;
    return Done(ctx, panning ? kAhead : CPoint{});
}

// ---------------------------------------------------------------------------------------
// 38 (74): a phantom host charges: sixteen translucent warriors in four ranks of four run
// through the opponent's troop.
void Prepare38(Ctx& ctx) {
    ctx.Count() = 16;
    ctx.Focus() = {640, 480};
    for (int i = 0; i < 16; ++i) {
        int rank = i / 4, file = 2 * (i % 4) - 3;
        CParticle& w = Put(ctx, i, 0, {760 + 28 * file, 540 - 56 * file},
                           4 * rank + (i == 0 ? 0 : ctx.Rand(3)));
        w.aux1 = -24;
        w.aux2 = -12;
        w.repeat = 2;
        w.frame = ctx.Rand(w.lastFrame + 1);
    }
}
CGroupStep Step38(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    for (int i = 0; i < ctx.Count(); ++i) {
        CParticle& w = ctx.P(i);
        if (!Run(w)) continue;
        w.x += w.aux1;
        w.y += w.aux2;
        if (f % 2 == 0) w.Advance();
        if (w.x < kGoneX) {
            Spend(w);
            continue;
        }
        ctx.Strike(At(w), {68, 80});
    }
    CParticle& lead = ctx.P(0);
    if (lead.aux3 == 0 && lead.x < -300) {
        lead.aux3 = 1;
        ctx.PlaySound(1);
    }
    FlashWhile(ctx, !AllSpent(ctx), 3, 3);
    ctx.Attrition(1);
    return Done(ctx, Follow(lead));
}

// ---------------------------------------------------------------------------------------
// 39 (75): three waves of four riders gallop at the opponent, the first through its middle,
// the second along one flank, the third along the other.
void Prepare39(Ctx& ctx) {
    ctx.Count() = 12;
    ctx.Focus() = {640, 480};
    static constexpr int kFlank[3] = {0, 1, -1};
    for (int i = 0; i < 12; ++i) {
        int rank = i / 4, m = 2 * (i % 4) - 3, flank = kFlank[rank] * 5;
        CParticle& w = Put(ctx, i, 0, {700 + 24 * (m + flank), 500 - 48 * (m + flank)}, 14 * rank);
        w.aux1 = kAhead.x;
        w.aux2 = kAhead.y;
        w.frame = i % (w.lastFrame + 1);
    }
}
CGroupStep Step39(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    if (f == 14 || f == 28) ctx.PlaySound(1);
    bool charge = false;
    for (int i = 0; i < ctx.Count(); ++i) {
        CParticle& w = ctx.P(i);
        if (!Run(w)) continue;
        w.x += w.aux1;
        w.y += w.aux2;
        if (f % 3 == 0) w.Advance();
        if (w.x < kGoneX) {
            Spend(w);
            continue;
        }
        ctx.Strike(At(w), {68, 80});
        if (i % 4 == 0 && w.x < -300 && w.x >= -460) charge = true;
    }
    FlashWhile(ctx, charge, 1, 1);
    ctx.Attrition(1);
    return Done(ctx, Follow(ctx.P(0)));
}

// ---------------------------------------------------------------------------------------
// 40, 41, 42, 47: beams. A beam is a row of segments that appear one after the other from the
// caster outwards, every `every` frames, and shimmer while the beam stands; at `hold` the beam
// dies away from the caster's end, one segment a frame. The camera runs with the beam's head.
struct CBeam {
    int first, count;
    CPoint start, spacing;
    int every, hold;
};

void PrepareBeam(Ctx& ctx, const CBeam& b, int grow) {
    for (int k = 0; k < b.count; ++k) {
        CParticle& s = Put(ctx, b.first + k, 0,
                           {b.start.x + k * b.spacing.x, b.start.y + k * b.spacing.y}, k * b.every);
        s.frame = k % (s.lastFrame + 1);
        s.growX = grow;
        s.growY = grow / 2;
    }
}
// One frame of the beam; true while it stands at full length.
bool StepBeam(Ctx& ctx, const CBeam& b, CPoint& camera, bool sound = true) {
    int f = ctx.Frame();
    for (int k = 0; k < b.count; ++k) {
        CParticle& s = ctx.P(b.first + k);
        if (!Run(s)) continue;
        s.Advance();
        ctx.Strike(At(s), {160, 160});
        if (f >= b.hold + k) Spend(s);
    }
    int full = (b.count - 1) * b.every;
    if (f < full) camera = {b.spacing.x / b.every, b.spacing.y / b.every};
    if (f == full && sound) ctx.PlaySound(1);
    return f >= full && f < b.hold;
}

// 40 (76, 137): a purple beam reaches across the field into the opponent's rear ranks.
constexpr CBeam kBeam40{0, 16, {656, 448}, {-128, -64}, 2, 60};

void Prepare40(Ctx& ctx) {
    ctx.Count() = 16;
    ctx.Focus() = {720, 480};
    PrepareBeam(ctx, kBeam40, 0);
}
CGroupStep Step40(Ctx& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    CPoint camera;
    FlashWhile(ctx, StepBeam(ctx, kBeam40, camera), 1, 1);
    ctx.Attrition(1);
    return Done(ctx, camera);
}

// 41 (77, 86): twin yellow beams side by side, wider and shorter than the purple one.
constexpr CBeam kBeam41a{0, 10, {680, 412}, {-176, -88}, 3, 56};
constexpr CBeam kBeam41b{10, 10, {632, 508}, {-176, -88}, 3, 56};

void Prepare41(Ctx& ctx) {
    ctx.Count() = 20;
    ctx.Focus() = {720, 480};
    PrepareBeam(ctx, kBeam41a, 16);
    PrepareBeam(ctx, kBeam41b, 16);
}
CGroupStep Step41(Ctx& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    CPoint camera, unused;
    bool full = StepBeam(ctx, kBeam41a, camera);
    StepBeam(ctx, kBeam41b, unused, false);
    FlashWhile(ctx, full, 1, 1);
    ctx.Attrition(1);
    return Done(ctx, camera);
}

// 42 (78): a long purple beam; magic circles burst open one after the other along its far
// half, where it runs through the troop.
constexpr CBeam kBeam42{0, 20, {664, 452}, {-112, -56}, 2, 70};

void Prepare42(Ctx& ctx) {
    ctx.Count() = 26;
    ctx.Focus() = {720, 480};
    PrepareBeam(ctx, kBeam42, 0);
    for (int j = 0; j < 6; ++j) {
        int seg = 9 + 2 * j;
        CParticle& c = Put(ctx, 20 + j, 1, At(ctx.P(seg)), seg * kBeam42.every + 2);
        c.repeat = 1;
    }
}
CGroupStep Step42(Ctx& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    CPoint camera;
    bool full = StepBeam(ctx, kBeam42, camera);
    for (int i = 20; i < ctx.Count(); ++i) {
        CParticle& c = ctx.P(i);
        if (!Run(c)) continue;
        int age = ++c.aux3;
        if (age == 1 && i % 2 == 0) ctx.PlaySound(2);
        c.growX = std::min(60, age * 4);
        c.growY = c.growX / 2;
        if (age % 2 == 0) c.Advance();
        if (age % 3 == 1) ctx.Strike(At(c), DrawnHalf(ctx, c));
        if (age > 24) c.repeat = 2;
        if (age > 30) Spend(c);
    }
    FlashWhile(ctx, full, 1, 1);
    ctx.Attrition(1);
    return Done(ctx, camera);
}

// 47 (87): a long purple beam that sets the troop ablaze: once it stands, fire erupts along
// it from its tip back towards the caster.
constexpr CBeam kBeam47{0, 20, {664, 452}, {-112, -56}, 2, 76};

void Prepare47(Ctx& ctx) {
    ctx.Count() = 26;
    ctx.Focus() = {720, 480};
    PrepareBeam(ctx, kBeam47, 0);
    int full = (kBeam47.count - 1) * kBeam47.every;
    for (int j = 0; j < 6; ++j) {
        int seg = 18 - 2 * j;
        CParticle& fire = Put(ctx, 20 + j, 1, At(ctx.P(seg)), full + 2 + 5 * j);
        fire.growX = fire.growY = 16;
    }
}
CGroupStep Step47(Ctx& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    CPoint camera;
    bool full = StepBeam(ctx, kBeam47, camera);
    bool erupting = false;
    for (int i = 20; i < ctx.Count(); ++i) {
        CParticle& fire = ctx.P(i);
        if (!Run(fire)) continue;
        int age = ++fire.aux3;
        if (age == 1) ctx.PlaySound(2);
        erupting = erupting || age <= 4;
        if (age % 2 == 1) ctx.Strike(At(fire), {200, 240});
        if (age % 2 == 0 && fire.Advance()) Spend(fire);
    }
    if (erupting)
        ctx.StartFlash(1, 0);
    else
        FlashWhile(ctx, full, 1, 1);
    ctx.Attrition(1);
    return Done(ctx, camera);
}

// ---------------------------------------------------------------------------------------
// 43 (79): drills bore up out of the ground under the opponent's figures in clouds of dust and
// the earth erupts in fire behind them. The camera goes over from the field's middle to the
// troop (the target is kept in the first dust cloud's aux1, aux2).
void Prepare43(Ctx& ctx) {
    ctx.Count() = 22;
    ctx.Focus() = {320, 240};
    CPoint c = ctx.TargetCentre();
    for (int k = 0; k < 8; ++k) {
        CPoint s = FoeSpot(ctx, c);
        int delay = 24 + 5 * k;
        CParticle& drill = Put(ctx, k, 0, {s.x, s.y + 60}, delay);
        drill.aux1 = s.x;
        drill.aux2 = s.y;
        Put(ctx, 8 + k, 1, s, kWaiting).growX = 16;
        ctx.P(8 + k).growY = 16;
        if (k < 6) Put(ctx, 16 + k, 2, s, delay).repeat = 1;
    }
    ctx.P(16).aux1 = c.x;
    ctx.P(16).aux2 = c.y;
}
CGroupStep Step43(Ctx& ctx) {
    CPoint target{ctx.P(16).aux1, ctx.P(16).aux2};
    for (int k = 0; k < 8; ++k) {
        CParticle& drill = ctx.P(k);
        if (!Run(drill)) continue;
        int age = ++drill.aux3;
        if (age == 1 && k == 0) ctx.PlaySound(0);
        drill.y -= 10;
        drill.Advance();
        ctx.Strike(At(drill), {160, 120});
        if (age >= 12) {
            Spend(drill);
            if (k % 3 == 0) ctx.PlaySound(1);
            Trigger(ctx.P(8 + k), {drill.aux1, drill.aux2});
        }
    }
    for (int k = 8; k < 16; ++k) {
        CParticle& fire = ctx.P(k);
        if (!Run(fire)) continue;
        int age = ++fire.aux3;
        if (age == 1 && k == 8) ctx.PlaySound(2);
        if (age % 2 == 1) ctx.Strike(At(fire), {200, 240});
        if (age % 2 == 0 && fire.Advance()) Spend(fire);
    }
    for (int k = 16; k < 22; ++k) {
        CParticle& dust = ctx.P(k);
        if (Run(dust) && dust.Advance()) Spend(dust);
    }
    ctx.Attrition(1);
    return Done(ctx, PanTowards(ctx, target, {32, 16}));
}

// ---------------------------------------------------------------------------------------
// 44 (80): a wall of fire as wide as the opponent's front rolls from the field's middle over
// the whole troop, its flames swelling and sinking.
void Prepare44(Ctx& ctx) {
    ctx.Count() = 12;
    ctx.Focus() = {320, 240};
    for (int k = 0; k < 12; ++k) {
        int off = 2 * k - 11;
        CParticle& p = Put(ctx, k, 0, {384 + 33 * off, 272 - 66 * off}, ctx.Rand(4));
        p.aux1 = kAhead.x;
        p.aux2 = kAhead.y;
        p.frame = k % (p.lastFrame + 1);
    }
}
CGroupStep Step44(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    if (f == 30) ctx.PlaySound(1);
    for (int k = 0; k < ctx.Count(); ++k) {
        CParticle& p = ctx.P(k);
        if (!Run(p)) continue;
        p.x += p.aux1;
        p.y += p.aux2;
        p.growX = p.growY = 8 + ISin(f * 16 + k * 40) * 8 / 256;
        if (f % 2 == 0) p.Advance();
        ctx.Strike(At(p), {200, 200});
    }
    const CParticle& middle = ctx.P(5);
    if (middle.x < -2000)
        for (int k = 0; k < ctx.Count(); ++k) Spend(ctx.P(k));
    ctx.Attrition(1);
    return Done(ctx, middle.active && middle.x > -1300 ? kAhead : CPoint{});
}

// ---------------------------------------------------------------------------------------
// 45 (81): red pillars of light rise one after another among the opponent's figures and a
// thunderbolt crashes down inside each at its height.
void Prepare45(Ctx& ctx) {
    ctx.Count() = 12;
    ctx.Focus() = ctx.TargetCentre();
    for (int k = 0; k < 6; ++k) {
        CPoint s = TallSpot(ctx, ctx.Focus());
        CParticle& pillar = Put(ctx, k, 0, {s.x, s.y - kPillarRise}, 6 + 8 * k);
        pillar.growX = -24;
        pillar.repeat = 1;
        Put(ctx, 6 + k, 1, {s.x, s.y - kBoltRise}, 14 + 8 * k);
    }
}
CGroupStep Step45(Ctx& ctx) {
    bool pillars = false, bolts = false;
    for (int k = 0; k < 6; ++k) {
        CParticle& pillar = ctx.P(k);
        if (!Run(pillar)) continue;
        int age = ++pillar.aux3;
        if (age == 1 && k == 0) ctx.PlaySound(0);
        pillars = true;
        pillar.growX = age <= 8 ? -24 + age * 6 : age > 32 ? 24 - (age - 32) * 6 : 24;
        pillar.Advance();
        if (age % 2 == 1)
            ctx.Strike({pillar.x, pillar.y + kPillarRise - 40},
                       {std::max(8, 32 + pillar.growX), 100});
        if (age > 40) Spend(pillar);
    }
    for (int k = 6; k < 12; ++k) {
        CParticle& bolt = ctx.P(k);
        if (!Run(bolt)) continue;
        int age = ++bolt.aux3;
        if (age == 1) ctx.PlaySound(1);
        bolts = true;
        CPoint half = DrawnHalf(ctx, bolt);
        ctx.Strike({bolt.x, bolt.y + kBoltRise - half.y / 2}, {half.x, half.y});
        if (bolt.Advance() && age >= 9) Spend(bolt);
    }
    if (bolts)
        ctx.StartFlash(1, 1);
    else
        FlashWhile(ctx, pillars, 3, 3);
    ctx.Attrition(2);
    return Done(ctx);
}

// ---------------------------------------------------------------------------------------
// 46 (82): six ghosts drift across the field, each homing on a figure of the opponent, and
// where a ghost comes down a thunderbolt strikes. Ghost k flies for aux4 frames; its bolt waits
// at the ghost's target (aux1, aux2).
void Prepare46(Ctx& ctx) {
    ctx.Count() = 12;
    ctx.Focus() = {640, 480};
    CPoint c = ctx.TargetCentre();
    for (int k = 0; k < 6; ++k) {
        CPoint to = FoeSpot(ctx, c);
        CParticle& g =
            Put(ctx, k, 0, {620 + (k == 0 ? 20 : ctx.Rand(80)), 460 + ctx.Rand(40)}, 4 * k);
        g.aux1 = to.x;
        g.aux2 = to.y;
        g.aux4 = 50 + 3 * k;
        g.growX = g.growY = 8;
        g.repeat = 1;
        Put(ctx, 6 + k, 1, {to.x, to.y - kBoltRise}, kWaiting);
    }
}
CGroupStep Step46(Ctx& ctx) {
    int f = ctx.Frame();
    if (f == 4) ctx.PlaySound(0);
    CPoint camera;
    for (int k = 0; k < 6; ++k) {
        CParticle& g = ctx.P(k);
        if (!Run(g)) continue;
        int age = ++g.aux3, left = std::max(1, g.aux4 - age + 1);
        int dx = (g.aux1 - g.x) / left, dy = (g.aux2 - g.y) / left;
        dy += ISin(age * 10 + 40 * k) * 6 / 256;
        g.x += dx;
        g.y += dy;
        if (k == 0) camera = {dx, dy};
        if (age % 3 == 0) g.Advance();
        ctx.Strike(At(g), DrawnHalf(ctx, g));
        if (age >= g.aux4) {
            Spend(g);
            Trigger(ctx.P(6 + k), At(ctx.P(6 + k)));
        }
    }
    bool bolts = false;
    for (int k = 6; k < 12; ++k) {
        CParticle& bolt = ctx.P(k);
        if (!Run(bolt)) continue;
        int age = ++bolt.aux3;
        if (age == 1) ctx.PlaySound(1);
        bolts = true;
        if (age % 2 == 1) ctx.Strike({bolt.x, bolt.y + kBoltRise}, {180, 120});
        if (bolt.Advance()) Spend(bolt);
    }
    FlashWhile(ctx, bolts, 1, 1);
    ctx.Attrition(1);
    return Done(ctx, camera);
}

}  // namespace

void AddTechniqueGroupsB(CTechniqueGroupTable& table) {
    table.Add(24, Prepare24, Step24);
    table.Add(25, Prepare25, Step25);
    table.Add(26, Prepare26, Step26);
    table.Add(27, Prepare27, Step27);
    table.Add(28, Prepare28, Step28);
    table.Add(29, Prepare29, Step29);
    table.Add(30, Prepare30, Step30);
    table.Add(31, Prepare31, Step31);
    table.Add(32, Prepare32, Step32);
    table.Add(33, Prepare33, Step33);
    table.Add(34, Prepare34, Step34);
    table.Add(35, Prepare35, Step35);
    table.Add(36, Prepare36, Step36);
    table.Add(37, Prepare37, Step37);
    table.Add(38, Prepare38, Step38);
    table.Add(39, Prepare39, Step39);
    table.Add(40, Prepare40, Step40);
    table.Add(41, Prepare41, Step41);
    table.Add(42, Prepare42, Step42);
    table.Add(43, Prepare43, Step43);
    table.Add(44, Prepare44, Step44);
    table.Add(45, Prepare45, Step45);
    table.Add(46, Prepare46, Step46);
    table.Add(47, Prepare47, Step47);
}

}  // namespace valdane
