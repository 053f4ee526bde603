// The animations of technique groups 0..23: sword waves, qi blasts, hands, earth, ice,
// lightning, curses, tidal waves, meteors, ghosts, whirlwinds, fire, spirit flames, draining
// orbs and force bolts.
#include <algorithm>
#include <cstdlib>

#include "battle/technique_groups.h"

namespace valdane {

namespace {

// Most flights begin here. At 32 pixels a frame a particle starting at x 640 passes kPanUntil on
// its 58th move (x -1216) and kFlightEnd on its 83rd (x -2016).
constexpr CPoint kBehindCaster{640, 480};  // the usual start: just in front of side 1
// Keeps the 2:1 slope of the field's diagonal. One-frame sound windows in the steps are as wide as
// this x step, so a change of speed must change those windows too.
constexpr CPoint kTowardsFoe{-32, -16};    // one frame's flight along the field's diagonal
constexpr int kPanUntil = -1200;           // the camera follows a flight until here
constexpr int kFlightEnd = -2000;          // past the opponent's last rank

// 16 directions round a circle, x and y in thousandths.
constexpr CPoint kCircle[16] = {{1000, 0},  {924, 383},   {707, 707},   {383, 924},
                                {0, 1000},  {-383, 924},  {-707, 707},  {-924, 383},
                                {-1000, 0}, {-924, -383}, {-707, -707}, {-383, -924},
                                {0, -1000}, {383, -924},  {707, -707},  {924, -383}};

// SheetFrames is 1 for a sheet without a frame table, so the result is then 0 and a loop over the
// sheet stays on frame 0.
int LastFrame(ITechniqueContext& ctx, int image) { return ctx.SheetFrames(image) - 1; }

// A particle waiting delay frames at `at`, then looping over its sheet's frames.
CParticle& Place(ITechniqueContext& ctx, int i, CPoint at, int image, int delay, int repeat = 0) {
    CParticle& p = ctx.P(i);
    // Clears everything the slot held: inactive, visible, centred, no growth and all aux fields 0.
    // Callers must therefore set velocity, growth and timers after Place, through the reference it
    // returns.
    p = CParticle{};
    p.x = at.x;
    p.y = at.y;
    p.image = image;
    // Started counts this down: with a delay of 3 the particle is skipped for three steps and runs
    // on the fourth; with 0 it runs on the first.
    p.counter = delay;
    p.repeat = repeat;
    p.SetLoop(0, LastFrame(ctx, image), 0);
    return p;
}

// Fly adds aux1 and aux2 to the position each frame. Groups that do not move a particle with Fly
// may keep other values there, as the lightning bolts and the glyphs do.
void SetVelocity(CParticle& p, CPoint v) {
    p.aux1 = v.x;
    p.aux2 = v.y;
}

// Counts the delay down, then animates and moves by (aux1, aux2); true while running.
bool Fly(CParticle& p) {
    // The step that ends the delay also makes the first move, so a particle with delay d has made
    // f - d + 1 moves after frame f.
    if (!p.Started()) return false;
    p.Advance();
    p.x += p.aux1;
    p.y += p.aux2;
    return true;
}

// Plays the particle's frames once after its delay; false (and inactive) once they ran out.
bool PlayOnce(CParticle& p) {
    // Must come before Started, which would set active again and bring a finished particle back.
    // aux4 is thus reserved in a particle played through here.
    if (p.aux4 == 1) return false;  // finished
    if (!p.Started()) return false;
    // Advance runs before the frame is used, so the callers see frames 1 to the last: an
    // eight-frame sheet gives true seven times and ends on the eighth call. A one-frame sheet ends
    // on its first call.
    if (p.Advance()) {
        p.active = 0;
        p.aux4 = 1;
        return false;
    }
    return true;
}

// Valid for particles finished by PlayOnce and for those whose step sets aux4 to 1 itself when a
// flight or grip runs out.
bool Done(const CParticle& p) { return p.aux4 == 1; }

// The camera step that brings the focus a quarter of the way to a point, at most 48 a frame.
CPoint Towards(ITechniqueContext& ctx, CPoint at) {
    // The step shrinks as the focus nears: 400 pixels away gives 100, held to 48; 100 away gives
    // 25; under 4 the division gives 0 and the camera rests.
    CPoint f = ctx.Focus();
    return {std::clamp((at.x - f.x) / 4, -48, 48), std::clamp((at.y - f.y) / 4, -48, 48)};
}

// Half the size of a particle's frame as drawn (grow included).
CPoint DrawnHalf(ITechniqueContext& ctx, const CParticle& p) {
    // The grow values are already half-sizes, so they are added undoubled: a 160 x 120 frame with
    // grow 20, 10 gives 100, 70. Without a sheet only the growth remains.
    CPoint s = ctx.SheetFrameSize(p.image, p.frame);
    return {s.x / 2 + p.growX, s.y / 2 + p.growY};
}

CPoint Offset(CPoint a, int dx, int dy) { return {a.x + dx, a.y + dy}; }

// The middle of the particles now shown; none: no point.
bool ShownCentre(ITechniqueContext& ctx, CPoint& centre) {
    // Inactive and invisible particles are left out, so waiting or finished ones do not pull the
    // mean towards their places.
    long long x = 0, y = 0, n = 0;
    for (int i = 0; i < ctx.Count(); ++i) {
        const CParticle& p = ctx.P(i);
        if (!p.active || !p.visible) continue;
        x += p.x;
        y += p.y;
        ++n;
    }
    // Avoids a division by zero when nothing is shown, and leaves centre unset; callers must test
    // the result before using it.
    if (n == 0) return false;
    centre = {static_cast<int>(x / n), static_cast<int>(y / n)};
    return true;
}

// A spot among the opponent's troop.
CPoint FoeSpot(ITechniqueContext& ctx, CPoint centre, int spreadX, int spreadY) {
    // The + 1 makes both ends reachable: a spread of 260 gives offsets -260 to 260. The braces fix
    // the order of the two draws, x before y, which a replay of the battle depends on.
    return {centre.x - spreadX + ctx.Rand(2 * spreadX + 1),
            centre.y - spreadY + ctx.Rand(2 * spreadY + 1)};
}

// ---------------------------------------------------------------------------------------------
// Group 0 (1-3, 135-136): crescent sword waves, one to five, each a blade and two fading
// after-images, widening as they cut through the troop.

int SwordWaves(int id) { return id <= 3 ? id : id - 131; }

// Lays out each wave as three neighbouring particles, 3w for the blade and the next two for its
// after-images. The step relies on this order to know which one strikes.
void PrepareSwordWaves(ITechniqueContext& ctx) {
    // Ids 1 to 3 give one to three waves, 135 gives 4 and 136 gives 5, so at most 15 particles are
    // used.
    int waves = SwordWaves(ctx.Id());
    ctx.Count() = 3 * waves;
    for (int w = 0; w < waves; ++w) {
        // The waves fan out by turns to either side of the first: y offsets 0, 40, -40, 80, -80
        // for w 0 to 4, each 24 pixels further back in x.
        CPoint start = Offset(kBehindCaster, 24 * w, (w % 2 ? 1 : -1) * 40 * ((w + 1) / 2));
        for (int k = 0; k < 3; ++k) {
            // An after-image starts k steps behind and k frames later, so in flight it trails the
            // blade by 2k steps, 64 or 128 pixels in x. Its blend count is k, while the blade is
            // opaque.
            CParticle& p =
                Place(ctx, 3 * w + k, Offset(start, 32 * k, 16 * k), 0, 6 * w + k, k == 0 ? 0 : k);
            SetVelocity(p, kTowardsFoe);
        }
    }
    ctx.Focus() = kBehindCaster;
}

// Moves and widens the waves, strikes with the blades alone, and lets the first blade drive the
// camera, the flash and the second sound.
CGroupStep StepSwordWaves(ITechniqueContext& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    int waves = ctx.Count() / 3;
    CParticle& first = ctx.P(0);
    bool allPast = true;
    for (int w = 0; w < waves; ++w) {
        for (int k = 0; k < 3; ++k) {
            CParticle& p = ctx.P(3 * w + k);
            if (!Fly(p)) continue;
            // Both directions reach their limit together after 20 moves: 40 in steps of 2, 20 in
            // steps of 1. DrawnHalf includes this growth, so the strike widens with the picture.
            if (p.growX < 40) p.growX += 2;
            if (p.growY < 20) p.growY += 1;
        }
        CParticle& blade = ctx.P(3 * w);
        if (blade.active) ctx.Strike({blade.x, blade.y}, DrawnHalf(ctx, blade));
        // A blade still waiting stands at its start and so keeps the phase alive. With three waves
        // the last one starts on frame 12 at x 688 and is past the end on frame 96.
        if (blade.x >= kFlightEnd) allPast = false;
    }
    // The window is one 32-pixel step wide, so the sound plays once, on the 21st move, when x is
    // -32.
    if (first.active && first.x < 0 && first.x >= -32) ctx.PlaySound(1);
    // Calling StartFlash every frame is harmless, because it leaves a flash of the same mode and
    // period running. From id 3 on the flash comes every second frame, below that every fourth.
    if (first.x < -200 && first.x > -900)
        ctx.StartFlash(1, ctx.Id() >= 3 ? 1 : 3);
    else
        ctx.StopFlash();
    ctx.Attrition(1);
    // Copying the blade's velocity keeps it at the same place on the screen; once it passes
    // kPanUntil the camera stands and the blade flies out of view.
    CPoint pan = first.active && first.x > kPanUntil ? CPoint{first.aux1, first.aux2} : CPoint{};
    return {allPast, pan};
}

// ---------------------------------------------------------------------------------------------
// Group 1 (4-6): qi blasts, g = 2 x id - 7 groups of five: a blast ahead of four puffs of
// smoke.

void PrepareQiBlasts(ITechniqueContext& ctx) {
    // Ids 4, 5 and 6 give 1, 3 and 5 groups, at most 25 particles.
    int groups = 2 * ctx.Id() - 7;
    ctx.Count() = 5 * groups;
    for (int g = 0; g < groups; ++g) {
        int side = g % 2 ? 1 : -1;
        // Groups alternate to both sides of the first: (-20, 56), (20, -56), (-40, 112), (40,
        // -112). Each pair is wider than the last.
        CPoint start = Offset(kBehindCaster, -side * 20 * ((g + 1) / 2), side * 56 * ((g + 1) / 2));
        // Index 4 is the blast at the start point; puffs 3 down to 0 lie 24, 48, 72 and 96 pixels
        // behind in x. All five share one delay, so this spacing holds during the flight.
        for (int k = 0; k < 5; ++k) {
            bool lead = k == 4;
            // The smoke trails behind the blast.
            CParticle& p = Place(ctx, 5 * g + k, Offset(start, 24 * (4 - k), 12 * (4 - k)),
                                 lead ? 0 : 1, 5 * g, lead ? 0 : 2);
            SetVelocity(p, kTowardsFoe);
            // Starts the puffs on different frames so that they do not animate in step.
            // SheetFrames is at least 1, which keeps the remainder defined.
            if (!lead) p.frame = k % ctx.SheetFrames(1);
        }
    }
    ctx.Focus() = kBehindCaster;
}

// Flies all particles, but strikes only around the fifth of each group. The first group's blast
// alone decides the camera and the end of the phase.
CGroupStep StepQiBlasts(ITechniqueContext& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    int groups = ctx.Count() / 5;
    for (int g = 0; g < groups; ++g) {
        for (int k = 0; k < 5; ++k) Fly(ctx.P(5 * g + k));
        CParticle& lead = ctx.P(5 * g + 4);
        // The half-size is fixed, so the struck area stays 160 x 160 whatever the size of the
        // picture.
        if (lead.active) ctx.Strike({lead.x, lead.y}, {80, 80});
    }
    CParticle& lead = ctx.P(4);
    // A window one step wide again: the blast is at x -672 on its 41st move, so the flash and
    // sound of id 6 start once.
    if (ctx.Id() == 6 && lead.x < -640 && lead.x >= -640 - 32 && lead.active) {
        ctx.StartFlash(1, 1);
        ctx.PlaySound(1);
    }
    ctx.Attrition(1);
    CPoint pan = lead.x > kPanUntil ? kTowardsFoe : CPoint{};
    return {lead.x < kFlightEnd, pan};
}

// ---------------------------------------------------------------------------------------------
// Group 2 (7-9): one to three giant hands fly at the troop, seize it and crush it.

void PrepareHands(ITechniqueContext& ctx) {
    // Ids 7 to 9 give one to three hands, each with two after-images, so nine particles at most.
    int hands = ctx.Id() - 6;
    ctx.Count() = 3 * hands;
    CPoint foe = ctx.TargetCentre();
    for (int h = 0; h < hands; ++h) {
        // The targets lie on a slant around the troop's centre: three hands aim at (120, -200),
        // (0, 0) and (-120, 200) from it; a single hand aims at (120, 0).
        CPoint target = Offset(foe, -120 * h + 120, 200 * h - 200 * (hands - 1) / 2);
        for (int k = 0; k < 3; ++k) {
            CPoint start = Offset(kBehindCaster, 40 * k, 20 * k + 60 * h);
            CParticle& p = Place(ctx, 3 * h + k, start, 0, 8 * h + 2 * k, k == 0 ? 0 : 2);
            // 24 frames to the target; then the hand closes (frames 2..3).
            SetVelocity(p, {(target.x - start.x) / 24, (target.y - start.y) / 24});
            // Only the first two frames loop during the flight; StepHands switches to the later
            // ones on arrival. The minimum keeps the loop inside a shorter sheet.
            p.SetLoop(0, std::min(1, LastFrame(ctx, 0)), 0);
            p.aux3 = 24;  // flight frames left
        }
    }
    ctx.Focus() = kBehindCaster;
}

// aux3 tells the state of a hand: above 0 it counts flight frames down, below 0 it counts the grip
// up to 0, and at 0 the hand is finished.
CGroupStep StepHands(ITechniqueContext& ctx) {
    if (ctx.Frame() == 2) ctx.PlaySound(0);
    int hands = ctx.Count() / 3;
    bool all = true;
    for (int h = 0; h < hands; ++h) {
        for (int k = 0; k < 3; ++k) {
            CParticle& p = ctx.P(3 * h + k);
            if (Done(p)) continue;
            all = false;
            if (!p.Started()) continue;
            p.Advance();
            if (p.aux3 > 0) {
                p.x += p.aux1;
                p.y += p.aux2;
                if (--p.aux3 == 0) {
                    // Each image has its own velocity, chosen so that it meets the hand at the
                    // target; from there on only the hand is drawn and strikes.
                    if (k > 0) {  // the after-images fade into the hand
                        p.active = 0;
                        p.aux4 = 1;
                        continue;
                    }
                    int last = LastFrame(ctx, 0);
                    // Leaves the flying frames and loops from frame 2 to the last, or stays on the
                    // last when the sheet is shorter.
                    p.SetLoop(std::min(2, last), last, std::min(2, last));
                    p.aux3 = -20;  // gripping frames
                    ctx.PlaySound(1);
                }
            } else if (p.aux3 < 0) {
                // The landing frame only changes the state, so the first of the 20 grip strikes
                // falls on the next frame.
                ctx.Strike({p.x, p.y}, {120, 100});
                // The remainder of a negative number is 0 or -1, so the growth alternates between
                // 0 and -4 and the hand shrinks on every second frame.
                p.growX = p.growY = 4 * (p.aux3 % 2);  // the grip shakes
                if (++p.aux3 == 0) {
                    p.active = 0;
                    p.aux4 = 1;
                }
            }
        }
    }
    ctx.Attrition(1);
    CParticle& first = ctx.P(0);
    // Follows the first hand only in flight. During the grip aux1 and aux2 still hold the old
    // velocity, hence the test of aux3.
    CPoint pan = first.active && first.aux3 > 0 ? CPoint{first.aux1, first.aux2} : CPoint{};
    return {all, pan};
}

// ---------------------------------------------------------------------------------------------
// Group 3 (10-12): the earth erupts in one, two or three lines running from the caster's
// front into the troop.

void PrepareEarth(ITechniqueContext& ctx) {
    // Ids 10 to 12 give one to three lines of 16 eruptions, at most 48 particles.
    int lines = ctx.Id() - 9;
    int perLine = 16;
    ctx.Count() = lines * perLine;
    CPoint foe = ctx.TargetCentre();
    CPoint from{320, 240};
    for (int l = 0; l < lines; ++l) {
        // The lines spread as they run: starts lie 60 pixels apart in y, ends 160. With two lines
        // the ends are at -180 and -20 from the troop's centre.
        CPoint to = Offset(foe, -200, 160 * l - 160 * (lines - 1) / 2 - 100);
        CPoint start = Offset(from, 0, 60 * l - 60 * (lines - 1) / 2);
        for (int k = 0; k < perLine; ++k) {
            // Dividing by perLine - 1 puts eruption 0 on the start and eruption 15 exactly on the
            // end of the line.
            CPoint at{start.x + (to.x - start.x) * k / (perLine - 1),
                      start.y + (to.y - start.y) * k / (perLine - 1)};
            // The rising delay makes the line run outwards, one eruption every three frames; the
            // last of a line begins after 45 frames plus l.
            Place(ctx, l * perLine + k, at, 0, 3 * k + l);
        }
    }
    ctx.Focus() = from;
}

// Each eruption plays once where it stands; the phase ends on the first frame that finds all of
// them finished.
CGroupStep StepEarth(ITechniqueContext& ctx) {
    if (ctx.Frame() == 0) ctx.PlaySound(0);
    bool all = true;
    int half = ctx.SheetFrames(0) / 2;
    for (int i = 0; i < ctx.Count(); ++i) {
        CParticle& p = ctx.P(i);
        if (Done(p)) continue;
        all = false;
        // Must be read before PlayOnce, which activates the particle; afterwards the first frame
        // could not be told from the later ones.
        bool starting = p.counter == 0 && !p.active;
        if (!PlayOnce(p)) continue;
        if (starting && i % 4 == 0) ctx.PlaySound(1);
        // Only the first half of the animation strikes, in a flat band 40 pixels below the
        // picture's centre.
        if (p.frame <= half) ctx.Strike({p.x, p.y + 40}, {80, 10});
    }
    CPoint centre;
    // The eruptions do not move, so the camera eases towards the middle of those now shown, which
    // shifts along the lines as new ones start and old ones end.
    return {all, ShownCentre(ctx, centre) ? Towards(ctx, centre) : CPoint{}};
}

// ---------------------------------------------------------------------------------------------
// Group 4 (13-16): ice closes in on the troop from every side and freezes it.

void PrepareIce(ITechniqueContext& ctx) {
    // Ids 13 to 16 give 8, 12, 16 and 20 shards, and one more particle for the block of ice.
    int shards = 8 + 4 * (ctx.Id() - 13);
    ctx.Count() = shards + 1;
    CPoint foe = ctx.TargetCentre();
    for (int k = 0; k < shards; ++k) {
        // Spreads the shards over the 16 directions; eight take every second one. With twenty,
        // those from k 16 on are shifted by one: k 19 gives 15 + 1, which the remainder brings
        // back to 0.
        CPoint dir = kCircle[(k * 16 / shards + k / 16) % 16];
        int radius = 420 + 60 * (k % 2);
        // Dividing y by 2000 halves it, so the shards stand on a flattened ring: direction (707,
        // 707) at radius 420 is 296 right and 148 down.
        CPoint start{foe.x + dir.x * radius / 1000, foe.y + dir.y * radius / 2000};
        CParticle& p = Place(ctx, k, start, 0, k % 4, 0);
        SetVelocity(p, {(foe.x - start.x) / 20, (foe.y - start.y) / 20});
        // Replaces the loop over the whole sheet made by Place, since StepIce sets a shard's frame
        // directly from its flight.
        p.SetLoop(0, 0, 0);
        p.aux3 = 20;
    }
    // The block of ice at the centre, grown when the shards meet.
    CParticle& core = Place(ctx, shards, foe, 0, 0, 2);
    core.visible = 0;
    ctx.Focus() = Offset(foe, 0, 40);
}

// The shards come first and the block is the last particle. The block stays invisible until every
// shard has started and used up its 20 flight frames.
CGroupStep StepIce(ITechniqueContext& ctx) {
    int shards = ctx.Count() - 1;
    if (ctx.Frame() == 4) ctx.PlaySound(0);
    bool arrived = true;
    for (int k = 0; k < shards; ++k) {
        CParticle& p = ctx.P(k);
        if (!p.Started()) {
            arrived = false;
            continue;
        }
        if (p.aux3 > 0) {
            p.x += p.aux1;
            p.y += p.aux2;
            // The shard changes its frame every six moves: aux3 20 gives frame 0, 14 gives 1, 8
            // gives 2 and 2 gives 3, held to the last frame of the sheet.
            p.frame = std::min(LastFrame(ctx, 0), (20 - p.aux3) / 6);
            --p.aux3;
            arrived = false;
        }
    }
    CParticle& core = ctx.P(shards);
    core.active = 1;
    if (arrived) {
        // Runs once, because it makes the block visible. The latest shards start on frame 3 and
        // land on frame 22, so the freeze begins on frame 23.
        if (!core.visible) {
            core.visible = 1;
            // Started is not called on the block, so its counter is free to time the freeze. It is
            // counted down from this same frame on, which ends the phase on frame 52.
            core.counter = 30;  // frozen frames
            ctx.PlaySound(1);
        }
        core.frame = LastFrame(ctx, 0);
        core.growX = std::min(core.growX + 12, 120);
        core.growY = std::min(core.growY + 10, 100);
        ctx.StartFlash(3, 1);
        ctx.Strike({core.x, core.y}, {300, 300});
        if (--core.counter <= 0) return {true, {}};
    }
    ctx.Attrition(1);
    return {false, {}};
}

// ---------------------------------------------------------------------------------------------
// Group 5 (17-19): lightning bolts strike among the troop, each lighting up the field.

void PrepareThunder(ITechniqueContext& ctx) {
    static constexpr int kBolts[] = {6, 10, 16};
    // Ids 17, 18 and 19 give 6, 10 and 16 bolts; the clamp keeps any other id inside the table.
    int bolts = kBolts[std::clamp(ctx.Id() - 17, 0, 2)];
    ctx.Count() = bolts;
    CPoint foe = ctx.TargetCentre();
    for (int k = 0; k < bolts; ++k) {
        // The bolt's foot is its strike point; the picture hangs above it.
        CPoint foot = FoeSpot(ctx, foe, 260, 150);
        // Bolt k waits 4k + 4 to 4k + 7 frames. The ranges of neighbours do not overlap, so the
        // bolts start one by one in order.
        CParticle& p = Place(ctx, k, foot, 0, 4 + 4 * k + ctx.Rand(4));
        // The foot is kept here because y is about to be moved. PlayOnce does not use aux1 and
        // aux2, so they do not act as a velocity.
        p.aux1 = foot.x;
        p.aux2 = foot.y;
        // The picture is drawn around its centre, so raising it by half its height puts its lower
        // edge on the foot: for a height of 300, y is 150 above.
        p.y = foot.y - ctx.SheetFrameSize(0).y / 2;
    }
    ctx.Focus() = Offset(foe, 0, -40);
}

// Plays each bolt once and strikes at its foot rather than at the picture's centre. The flash is
// decided once after the loop, so that one bolt cannot switch off the light of another.
CGroupStep StepThunder(ITechniqueContext& ctx) {
    bool all = true, lit = false;
    int peak = ctx.SheetFrames(0) / 2;
    for (int k = 0; k < ctx.Count(); ++k) {
        CParticle& p = ctx.P(k);
        if (Done(p)) continue;
        all = false;
        bool starting = p.counter == 0 && !p.active;
        if (!PlayOnce(p)) continue;
        if (starting) ctx.PlaySound(0);
        // PlayOnce first gives frame 1, so each bolt lights the field on its first shown frame
        // only; period 0 draws the flash without a pause.
        if (p.frame <= 1) lit = true;
        CPoint foot{p.aux1, p.aux2};
        // The bolt itself, and the shock where it meets the ground at its brightest.
        ctx.Strike(foot, {ctx.SheetFrameSize(0, p.frame).x / 2 + 8, 48});
        if (p.frame == peak) {
            // A second and wider strike on the peak frame: for an eight-frame sheet the peak is 4
            // and the half-size 72, 40.
            ctx.Strike(foot, {40 + 8 * peak, 24 + 4 * peak});
            ctx.PlaySound(1);
        }
    }
    if (lit)
        ctx.StartFlash(1, 0);
    else
        ctx.StopFlash();
    ctx.Attrition(1);
    return {all, {}};
}

// ---------------------------------------------------------------------------------------------
// Groups 6, 7, 8 (20, 21, 22 and 142): curse glyphs circle the troop; 20 gathers them into
// a dark sphere, 21 raises pillars of light under them, 22 and 142 raise pillars that close in
// and burst.

constexpr int kGlyphs = 12;

// Sets up twelve particles from index first on, which start one frame after another. They wait at
// the centre, undrawn, until CircleGlyphs gives them a place on the circle.
void PlaceGlyphs(ITechniqueContext& ctx, CPoint centre, int first) {
    for (int k = 0; k < kGlyphs; ++k) {
        CParticle& p = Place(ctx, first + k, centre, 1, k, 1);
        // Twelve glyphs on 16 directions leave gaps: the indices are 0, 1, 2, 4, 5, 6, 8, 9, 10,
        // 12, 13, 14.
        p.aux1 = k * 16 / kGlyphs;  // the glyph's direction
        p.aux2 = 320;               // its radius
        p.frame = k % ctx.SheetFrames(1);
    }
}

// The glyphs circle the centre, drawing in as the radius shrinks.
void CircleGlyphs(ITechniqueContext& ctx, CPoint centre, int first, int shrink) {
    for (int k = 0; k < kGlyphs; ++k) {
        CParticle& p = ctx.P(first + k);
        if (!p.Started()) continue;
        if (ctx.Frame() % 3 == 0) p.Advance();
        // One direction further every three frames, so a full turn takes 48 frames. All glyphs
        // share the frame number and keep their distances.
        int dir = (p.aux1 + ctx.Frame() / 3) % 16;
        // The radius stops at 40 so that the glyphs do not fall together in one point; with a
        // shrink of 5 it gets there from 320 in 56 steps.
        p.aux2 = std::max(40, p.aux2 - shrink);
        // The place is worked out anew from the centre each frame, so rounding does not add up.
        // The y radius is half the x radius.
        p.x = centre.x + kCircle[dir].x * p.aux2 / 1000;
        p.y = centre.y + kCircle[dir].y * p.aux2 / 2000;
    }
}

// Glyphs take slots 0 to 11, the sphere 12 and the burst 13. The delays set the order: the sphere
// starts on frame 16, the burst on frame 40.
void PrepareDarkSphere(ITechniqueContext& ctx) {
    CPoint foe = ctx.TargetCentre();
    ctx.Count() = 14;
    PlaceGlyphs(ctx, foe, 0);
    Place(ctx, 12, foe, 0, 16, 2).visible = 1;
    Place(ctx, 13, foe, 0, 40, 3);
    ctx.Focus() = foe;
}

CGroupStep StepDarkSphere(ITechniqueContext& ctx) {
    // The sphere does not move, so its place serves as the centre. Asking for TargetCentre again
    // would shift the circle as figures fall.
    CPoint centre{ctx.P(12).x, ctx.P(12).y};
    if (ctx.Frame() == 2) ctx.PlaySound(0);
    CircleGlyphs(ctx, centre, 0, 5);
    CParticle& sphere = ctx.P(12);
    if (sphere.Started()) {
        if (ctx.Frame() % 2 == 0) sphere.Advance();
        // The growth reaches its width limit after 34 frames. The strike below waits until frame
        // 25, when the sphere has grown for some frames, and then widens with it.
        sphere.growX = std::min(sphere.growX + 3, 100);
        sphere.growY = std::min(sphere.growY + 2, 70);
        if (ctx.Frame() > 24) ctx.Strike(centre, DrawnHalf(ctx, sphere));
    }
    CParticle& burst = ctx.P(13);
    if (burst.Started()) {
        // The growth is still 0 only on the first running frame, as it rises just below, so the
        // sound plays once.
        if (burst.counter == 0 && burst.growX == 0) ctx.PlaySound(1);
        burst.Advance();
        burst.growX += 10;
        burst.growY += 7;
    }
    ctx.Attrition(1);
    return {ctx.Frame() >= 64, {}};
}

// Shared by the sweeping and the closing pillars. The second pillar starts six frames after the
// first, on the opposite side of the troop's centre.
void PreparePillars(ITechniqueContext& ctx) {
    CPoint foe = ctx.TargetCentre();
    ctx.Count() = 14;
    PlaceGlyphs(ctx, Offset(foe, 0, -120), 0);
    // Two pillars of light under the circle.
    for (int k = 0; k < 2; ++k) {
        CParticle& p = Place(ctx, 12 + k, Offset(foe, k ? 140 : -140, k ? 60 : -60), 0, 10 + 6 * k);
        // The home column, kept because x changes while the pillar moves.
        p.aux3 = p.x;
    }
    ctx.Focus() = Offset(foe, 0, -40);
}

// Pillars of light rise and sweep across the troop; with closing set they meet in the middle
// and burst.
CGroupStep StepPillars(ITechniqueContext& ctx, bool closing) {
    // The homes lie 140 to either side of the troop's centre, so their mean gives its x without
    // asking for the target again; the y comes from where the pillars now stand.
    CPoint centre{(ctx.P(12).aux3 + ctx.P(13).aux3) / 2, (ctx.P(12).y + ctx.P(13).y) / 2};
    if (ctx.Frame() == 2) ctx.PlaySound(0);
    CircleGlyphs(ctx, Offset(centre, 0, -120), 0, closing ? 4 : 2);
    int frame = ctx.Frame();
    for (int k = 12; k < 14; ++k) {
        CParticle& p = ctx.P(k);
        if (!p.Started()) continue;
        p.Advance();
        p.growY = std::min(p.growY + 4, 60);
        int sweep = k == 12 ? 1 : -1;
        if (closing) {
            // A twelfth of the way left each frame: the first step from 140 is 11 pixels, and the
            // steps shrink until the distance is under 12, where the division gives 0.
            p.x += (centre.x - p.x) / 12;
            p.y += (centre.y - p.y) / 12;
        } else {
            // A swing of 120 around the home, 32 frames long and opposite for the two pillars.
            // Measured from the centre they stand at -20 and 20 when closest and at -260 and 260
            // when farthest.
            p.x = p.aux3 + sweep * 120 * kCircle[(frame / 2) % 16].x / 1000;
        }
        ctx.Strike({p.x, p.y}, DrawnHalf(ctx, p));
    }
    if (closing && frame == 50) {
        ctx.PlaySound(1);
        ctx.StartFlash(1, 1);
    }
    // From here the pillars widen by 12 a frame and are blended, and a strike at the centre joins
    // theirs. Its half-size grows from 160, 120 on frame 50 to 304, 216 on frame 62.
    if (closing && frame >= 50) {
        for (int k = 12; k < 14; ++k) {
            ctx.P(k).growX += 12;
            ctx.P(k).repeat = 2;
        }
        ctx.Strike(centre, {160 + 12 * (frame - 50), 120 + 8 * (frame - 50)});
    }
    ctx.Attrition(closing && ctx.Id() == 142 ? 2 : 1);
    return {frame >= (closing ? 62 : 60), {}};
}

// A registered step takes the context alone, so this function and the next bind the closing flag.
CGroupStep StepLightPillars(ITechniqueContext& ctx) { return StepPillars(ctx, false); }
CGroupStep StepClosingPillars(ITechniqueContext& ctx) { return StepPillars(ctx, true); }

// ---------------------------------------------------------------------------------------------
// Group 9 (23-25, 84): a tidal wave rolls over the field, its crest a line of breakers.

void PrepareWave(ITechniqueContext& ctx) {
    static constexpr int kBreakers[] = {5, 7, 9};
    // The counts 5, 7, 9 and 11 are odd, so that one breaker is the middle one, with along 0.
    // StepWave uses it as the lead.
    int breakers = ctx.Id() == 84 ? 11 : kBreakers[std::clamp(ctx.Id() - 23, 0, 2)];
    ctx.Count() = breakers;
    for (int k = 0; k < breakers; ++k) {
        int along = k - breakers / 2;  // along the crest, across the field's diagonal
        // The step (-60, 120) is at right angles to the flight (-28, -14), so the crest lies
        // square to its course.
        CPoint at = Offset(kBehindCaster, -60 * along, 120 * along);
        // The middle starts first and each breaker outwards one frame later, which bends the crest
        // back at its ends. Opaque and blended breakers alternate.
        CParticle& p = Place(ctx, k, at, 0, std::abs(along), std::abs(along) % 2);
        SetVelocity(p, {-28, -14});
        p.frame = k % ctx.SheetFrames(0);
    }
    ctx.Focus() = kBehindCaster;
}

// Every breaker strikes with its drawn size, while the lead alone controls the flash, the camera
// and the end. Sound 0 loops and so has to be stopped when the wave is over.
CGroupStep StepWave(ITechniqueContext& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0, true);
    CParticle& lead = ctx.P(ctx.Count() / 2);
    for (int k = 0; k < ctx.Count(); ++k) {
        CParticle& p = ctx.P(k);
        if (!Fly(p)) continue;
        // The wave rises as it rolls and breaks over the troop.
        if (p.growY < 40 && ctx.Frame() % 2 == 0) p.growY += 2;
        if (p.x < -300 && p.growX < 30) p.growX += 1;
        ctx.Strike({p.x, p.y}, DrawnHalf(ctx, p));
    }
    if (lead.x < -300 && lead.x > -1500) {
        ctx.StartFlash(1, 3);
        // The window is one 28-pixel step wide: the lead is at x -312 on its 34th move, so the
        // breaking sound plays once.
        if (lead.x >= -300 - 28) ctx.PlaySound(1);
    } else {
        ctx.StopFlash();
    }
    ctx.Attrition(1);
    CPoint pan = lead.active && lead.x > kPanUntil ? CPoint{lead.aux1, lead.aux2} : CPoint{};
    // The end lies 100 pixels beyond the usual one, which gives the outer breakers, started later,
    // a few more frames. The lead gets there on frame 97.
    if (lead.x < kFlightEnd - 100) ctx.StopSound(0);
    return {lead.x < kFlightEnd - 100, pan};
}

// ---------------------------------------------------------------------------------------------
// Groups 10, 11 (26; 27-28, 69): meteors fall on the troop from the upper right; each leaves a
// crater and an explosion. 26 drops eight great ones, 27, 28 and 69 a shower of sixteen.

constexpr int kMeteorFall = 18;  // frames from the sky to the ground

// Uses three slots per meteor, rock, crater and explosion, so 24 or 48 particles. A shower starts
// a rock about every two frames, the great meteors one every five.
void PrepareMeteors(ITechniqueContext& ctx, int meteors, bool shower) {
    ctx.Count() = 3 * meteors;
    CPoint foe = ctx.TargetCentre();
    for (int m = 0; m < meteors; ++m) {
        CPoint ground = FoeSpot(ctx, foe, 300, 220);
        int delay = shower ? 2 * m + ctx.Rand(3) : 5 * m;
        CPoint sky = Offset(ground, 360, -540);
        CParticle& rock = Place(ctx, 3 * m, sky, 0, delay);
        // The offset (360, -540) divides by 18 without a rest, giving (-20, 30), so the rock ends
        // exactly on the spot where its crater and explosion wait.
        SetVelocity(rock, {(ground.x - sky.x) / kMeteorFall, (ground.y - sky.y) / kMeteorFall});
        rock.aux3 = kMeteorFall;
        rock.growX = rock.growY = shower ? ctx.Rand(16) : 12;
        // The crater and the explosion wait for the impact.
        CParticle& crater = Place(ctx, 3 * m + 1, ground, 1, 0);
        CParticle& blast = Place(ctx, 3 * m + 2, ground, 2, 0, 1);
        // They have no delay of their own. They stay hidden, and StepMeteors leaves them alone
        // until the rock's aux3 has reached 0.
        crater.visible = blast.visible = 0;
        blast.growX = blast.growY = rock.growX * 2;
    }
    // The view sweeps over the impacts from the lower right to the upper left.
    ctx.Focus() = Offset(foe, 160, 80);
}

void PrepareGreatMeteors(ITechniqueContext& ctx) { PrepareMeteors(ctx, 8, false); }
void PrepareMeteorShower(ITechniqueContext& ctx) { PrepareMeteors(ctx, 16, true); }

// Each meteor goes from waiting to falling to exploding, told apart by the rock's aux3. The phase
// ends when every crater and every explosion has played out.
CGroupStep StepMeteors(ITechniqueContext& ctx, bool shower) {
    if (ctx.Frame() == 2) ctx.PlaySound(0);
    int meteors = ctx.Count() / 3;
    bool all = true;
    for (int m = 0; m < meteors; ++m) {
        CParticle& rock = ctx.P(3 * m);
        CParticle& crater = ctx.P(3 * m + 1);
        CParticle& blast = ctx.P(3 * m + 2);
        if (!Done(blast) || !Done(crater)) all = false;
        if (rock.aux3 > 0 && Fly(rock)) {
            if (--rock.aux3 == 0) {
                rock.active = 0;
                crater.visible = blast.visible = 1;
                ctx.PlaySound(m % 2 ? 1 : 2);
                if (shower && m % 4 == 0) ctx.StartFlash(1, 1);
            }
            continue;
        }
        // Reached with aux3 above 0 only while the rock still waits, as Fly then returned false;
        // its explosion must not start yet.
        if (rock.aux3 > 0) continue;
        // Read before PlayOnce moves the frame on, so frames 0 to 3 count and at most four strikes
        // follow. Done is needed because a finished blast is back on frame 0 and would strike on
        // while the crater still plays.
        bool fresh = blast.frame < 4 && !Done(blast);
        PlayOnce(crater);
        PlayOnce(blast);
        if (fresh) {
            CPoint at{blast.x, blast.y};
            ctx.Strike(at, shower ? DrawnHalf(ctx, blast) : CPoint{160, 160});
        }
    }
    if (shower && ctx.Frame() % 6 == 5) ctx.StopFlash();
    ctx.Attrition(1);
    // Twenty steps move the view by (-320, -160), from (160, 80) on one side of the troop's centre
    // to the same distance on the other.
    CPoint pan = ctx.Frame() < 20 ? CPoint{-16, -8} : CPoint{};
    return {all, pan};
}

CGroupStep StepGreatMeteors(ITechniqueContext& ctx) { return StepMeteors(ctx, false); }
CGroupStep StepMeteorShower(ITechniqueContext& ctx) { return StepMeteors(ctx, true); }

// ---------------------------------------------------------------------------------------------
// Group 12 (29-31): a circle opens under the troop and ghosts rise from it and wander among
// the figures.

void PrepareGhosts(ITechniqueContext& ctx) {
    // Ids 29 to 31 give 7, 11 and 15 ghosts; slot 0 holds the circle, so ghosts count from 1.
    int ghosts = 7 + 4 * (ctx.Id() - 29);
    ctx.Count() = ghosts + 1;
    CPoint foe = ctx.TargetCentre();
    CParticle& ring = Place(ctx, 0, foe, 0, 0, 2);
    ring.growX = 0;
    for (int g = 1; g <= ghosts; ++g) {
        CParticle& p = Place(ctx, g, FoeSpot(ctx, foe, 240, 120), 1, 10 + 3 * g, 1);
        p.aux1 = ctx.Rand(16);  // its drifting phase
        p.counter = 10 + 3 * g;
        p.aux3 = 40;  // frames it haunts
    }
    ctx.Focus() = foe;
}

// The circle opens and strikes during the first 30 frames, while the ghosts come up one by one
// from frame 13 on and each strikes around itself for 40 frames.
CGroupStep StepGhosts(ITechniqueContext& ctx) {
    if (ctx.Frame() == 1) ctx.PlaySound(0);
    CParticle& ring = ctx.P(0);
    // Called for its effect alone: with no delay it makes the circle active at once.
    ring.Started();
    if (ctx.Frame() % 2 == 0) ring.Advance();
    ring.growX = std::min(ring.growX + 8, 200);
    ring.growY = std::min(ring.growY + 3, 70);
    if (ctx.Frame() < 30) ctx.Strike({ring.x, ring.y}, DrawnHalf(ctx, ring));
    bool all = true;
    for (int g = 1; g < ctx.Count(); ++g) {
        CParticle& p = ctx.P(g);
        if (Done(p)) continue;
        all = false;
        bool rising = p.counter == 0 && !p.active;
        if (!p.Started()) continue;
        if (rising) ctx.PlaySound(1);
        p.Advance();
        // Rising and swaying.
        p.y -= 3;
        // Up to 5 pixels a frame to either side. The steps of a full turn of 16 frames cancel out,
        // so the ghost sways without drifting away, while it rises 120 pixels in all.
        p.x += kCircle[(p.aux1 + ctx.Frame()) % 16].x / 200;
        ctx.Strike({p.x, p.y}, {80, 80});
        if (--p.aux3 == 0) {
            p.active = 0;
            p.aux4 = 1;
        }
    }
    ctx.Attrition(1);
    return {all && ctx.Frame() > 30, {}};
}

// ---------------------------------------------------------------------------------------------
// Groups 13, 14, 15 (32; 33; 34, 62-63, 85): whirlwinds sweep across the field dragging dust.

int Whirlwinds(int id) {
    // The prepare and the step both ask this function, so they agree on the number. The default
    // covers the remaining id of these groups, 85, with six.
    switch (id) {
        case 32:
            return 1;
        case 33:
            return 2;
        case 34:
            return 3;
        case 62:
            return 4;
        case 63:
            return 5;
        default:
            return 6;
    }
}

void PrepareWhirlwinds(ITechniqueContext& ctx) {
    int winds = Whirlwinds(ctx.Id());
    // The larger numbers get one dust cloud less each: the totals are 5, 10, 12, 16, 20 and 24
    // particles.
    int per = winds <= 2 ? 5 : 4;  // a whirlwind and its dust
    ctx.Count() = winds * per;
    for (int w = 0; w < winds; ++w) {
        int side = w % 2 ? 1 : -1;
        CPoint start =
            Offset(kBehindCaster, side * -30 * ((w + 1) / 2), side * 64 * ((w + 1) / 2) - 40);
        for (int k = 0; k < per; ++k) {
            bool wind = k == 0;
            // All start together, so that none lags behind the camera; the dust follows.
            CParticle& p = Place(ctx, w * per + k, Offset(start, 28 * k, 14 * k), wind ? 0 : 1, k,
                                 wind ? 0 : 2);
            SetVelocity(p, kTowardsFoe);
            p.aux3 = w * 5;  // the phase of its sway
        }
    }
    ctx.Focus() = kBehindCaster;
}

// Finds the particles per whirlwind by dividing the count, so the layout made by the prepare must
// not change: the wind first, then its dust.
CGroupStep StepWhirlwinds(ITechniqueContext& ctx) {
    int winds = Whirlwinds(ctx.Id());
    int per = ctx.Count() / std::max(1, winds);
    if (ctx.Frame() == 3) ctx.PlaySound(0, true);
    CPoint half = ctx.Id() == 32 || ctx.Id() == 33 ? CPoint{120, 110} : CPoint{110, 100};
    for (int w = 0; w < winds; ++w) {
        for (int k = 0; k < per; ++k) {
            CParticle& p = ctx.P(w * per + k);
            if (!Fly(p)) continue;
            // The wind weaves from side to side as it runs.
            p.y += kCircle[(ctx.Frame() + p.aux3) % 16].y / 125;
            if (k > 0) p.growX = p.growY = std::min(24, p.growX + 1);
        }
        CParticle& wind = ctx.P(w * per);
        if (wind.active) ctx.Strike({wind.x, wind.y}, half);
    }
    CParticle& lead = ctx.P(0);
    if (winds >= 3) {
        if (lead.x < -300 && lead.x > -1400)
            ctx.StartFlash(1, 4);
        else
            ctx.StopFlash();
    }
    ctx.Attrition(1);
    // Tests the last whirlwind. All have delay 0 and the same speed, so they cross the field
    // nearly side by side.
    bool over = ctx.P((winds - 1) * per).x < kFlightEnd;
    if (over) ctx.StopSound(0);
    return {over, lead.x > kPanUntil ? kTowardsFoe : CPoint{}};
}

// ---------------------------------------------------------------------------------------------
// Group 16 (35-37): fireballs fly at the troop, growing, trailing flames.

void PrepareFireballs(ITechniqueContext& ctx) {
    int balls = ctx.Id() - 34;
    ctx.Count() = 4 * balls;
    CPoint foe = ctx.TargetCentre();
    for (int b = 0; b < balls; ++b) {
        CPoint start = Offset(kBehindCaster, 0, 70 * b - 70 * (balls - 1) / 2);
        // The targets lie 160 apart and the starts only 70, so several balls fan out over the
        // troop.
        CPoint target = Offset(foe, 0, 160 * b - 160 * (balls - 1) / 2);
        for (int k = 0; k < 4; ++k) {
            CParticle& p =
                Place(ctx, 4 * b + k, Offset(start, 24 * k, 12 * k), 0, 6 * b + k, k == 0 ? 0 : k);
            // All four particles use the velocity of the ball, so the flames stay in line behind
            // it. Forty moves reach the target and the remaining twelve of aux3 carry on through
            // the troop.
            SetVelocity(p, {(target.x - start.x) / 40, (target.y - start.y) / 40});
            p.aux3 = 52;  // flight frames: through the troop and beyond
        }
    }
    ctx.Focus() = kBehindCaster;
}

// The first of every four particles is the ball: it alone strikes and sounds at the end of its
// flight. The flames only grow and fly.
CGroupStep StepFireballs(ITechniqueContext& ctx) {
    if (ctx.Frame() == 2) ctx.PlaySound(0);
    bool all = true;
    for (int i = 0; i < ctx.Count(); ++i) {
        CParticle& p = ctx.P(i);
        if (Done(p)) continue;
        all = false;
        if (!Fly(p)) continue;
        if (p.growX < 36) p.growX = p.growY = p.growX + 1;
        if (i % 4 == 0) ctx.Strike({p.x, p.y}, DrawnHalf(ctx, p));
        if (--p.aux3 == 0) {
            p.active = 0;
            p.aux4 = 1;
            if (i % 4 == 0) ctx.PlaySound(1);
        }
    }
    ctx.Attrition(1);
    CParticle& first = ctx.P(0);
    CPoint pan = first.active && first.x > kPanUntil ? CPoint{first.aux1, first.aux2} : CPoint{};
    return {all, pan};
}

// ---------------------------------------------------------------------------------------------
// Group 17 (38): a wall of fire rolls across the field and flares up over the troop.

void PrepareFireWall(ITechniqueContext& ctx) {
    ctx.Count() = 16;
    for (int k = 0; k < 8; ++k) {
        // Runs from -4 to 3, so slot 4 is the middle with no delay; StepFireWall takes it as the
        // lead.
        int along = k - 4;
        CPoint at = Offset(kBehindCaster, -50 * along, 100 * along);
        CParticle& front = Place(ctx, k, at, 0, std::abs(along));
        SetVelocity(front, kTowardsFoe);
        // The second row starts 48 pixels behind and three frames later, so it trails the first by
        // 144 in x. It is blended and does not strike.
        CParticle& back = Place(ctx, 8 + k, Offset(at, 48, 24), 0, std::abs(along) + 3, 2);
        SetVelocity(back, kTowardsFoe);
        back.frame = (k * 3) % ctx.SheetFrames(0);
    }
    ctx.Focus() = kBehindCaster;
}

CGroupStep StepFireWall(ITechniqueContext& ctx) {
    if (ctx.Frame() == 4) ctx.PlaySound(0, true);
    CParticle& lead = ctx.P(4);
    // Taken before the particles move, so the flare begins on the frame after the lead passes x
    // -1200, and the camera stops there too.
    bool over = lead.x < -1200;
    for (int k = 0; k < 16; ++k) {
        CParticle& p = ctx.P(k);
        if (!Fly(p)) continue;
        if (k < 8) {
            if (over) p.growX = p.growY = std::min(p.growY + 6, 80);
            ctx.Strike({p.x, p.y}, DrawnHalf(ctx, p));
        }
    }
    if (over) {
        // The flare over the troop's last ranks.
        ctx.StartFlash(1, 1);
        // Comes on top of the front row's own strikes. It widens with the lead's growth, up to a
        // half-size of 360, 320 when the growth reaches 80.
        ctx.Strike({lead.x, lead.y}, {200 + 2 * lead.growX, 160 + 2 * lead.growY});
    }
    ctx.Attrition(1);
    bool finished = lead.x < kFlightEnd;
    if (finished) ctx.StopSound(0);
    return {finished, lead.x > kPanUntil ? kTowardsFoe : CPoint{}};
}

// ---------------------------------------------------------------------------------------------
// Group 18 (39-41): pillars of fire burst out of the ground in a line into the troop.

void PrepareFirePillars(ITechniqueContext& ctx) {
    // Ids 39 to 41 give 8, 12 and 16 pillars.
    int pillars = 8 + 4 * (ctx.Id() - 39);
    ctx.Count() = pillars;
    CPoint foe = ctx.TargetCentre();
    for (int k = 0; k < pillars; ++k) {
        CPoint from{400, 300};
        CPoint at{from.x + (foe.x - from.x) * k / (pillars - 1),
                  from.y + (foe.y - from.y) * k / (pillars - 1)};
        // Moves the pillars by turns to either side of the straight line, which makes a zigzag 80
        // pixels wide.
        at.y += (k % 2 ? 40 : -40);
        CParticle& p = Place(ctx, k, at, 0, 3 * k, k % 3 == 2 ? 1 : 0);
        p.growY = 10;
    }
    ctx.Focus() = {400, 300};
}

// Works like the earth eruptions: one pillar every three frames, each played once, with the camera
// easing after those now shown. Here a pillar strikes during its whole animation.
CGroupStep StepFirePillars(ITechniqueContext& ctx) {
    bool all = true;
    for (int k = 0; k < ctx.Count(); ++k) {
        CParticle& p = ctx.P(k);
        if (Done(p)) continue;
        all = false;
        bool bursting = p.counter == 0 && !p.active;
        if (!PlayOnce(p)) continue;
        if (bursting && k % 3 == 0) ctx.PlaySound(0);
        p.growY = std::min(p.growY + 3, 40);
        ctx.Strike({p.x, p.y}, DrawnHalf(ctx, p));
    }
    CPoint centre;
    return {all, ShownCentre(ctx, centre) ? Towards(ctx, centre) : CPoint{}};
}

// ---------------------------------------------------------------------------------------------
// Group 19 (42-44): a serpent of fire winds through the air and coils into the troop; its
// head, its body and its tail each burn what they pass.

void PrepareFireSerpent(ITechniqueContext& ctx) {
    int length = 8 + 4 * (ctx.Id() - 42);
    ctx.Count() = length;
    for (int k = 0; k < length; ++k) {
        // All segments start from one point, each two frames after the one before. The delay alone
        // therefore makes the length of the body.
        CParticle& p = Place(ctx, k, kBehindCaster, 0, 2 * k, k == 0 ? 0 : 1 + k % 2);
        // Tapers the body: growth 20 at the head, 2 less for each segment, and 0 from segment 10
        // on.
        p.growX = p.growY = std::max(0, 20 - 2 * k);
        p.frame = k % ctx.SheetFrames(0);
    }
    ctx.Focus() = kBehindCaster;
}

CGroupStep StepFireSerpent(ITechniqueContext& ctx) {
    if (ctx.Frame() == 2) ctx.PlaySound(0);
    int length = ctx.Count();
    bool all = true;
    for (int k = 0; k < length; ++k) {
        CParticle& p = ctx.P(k);
        // The velocity is left at 0, so Fly only handles the delay and the frames; the place is
        // set below.
        if (!Fly(p)) {
            all = false;
            continue;
        }
        // Each segment follows the same winding path: along the diagonal, swaying across it.
        int t = ++p.aux3;
        // The sway reaches 140 and repeats every 32 steps. At t 8 it is 140, which puts the
        // segment at (470, 500); the straight line would have it at (400, 360).
        int sway = kCircle[(t / 2) % 16].y * 140 / 1000;
        p.x = kBehindCaster.x - 30 * t + sway / 2;
        p.y = kBehindCaster.y - 15 * t + sway;
        if (p.x >= kFlightEnd) all = false;
    }
    int parts[3] = {0, length / 2, length - 1};
    for (int part : parts) {
        CParticle& p = ctx.P(part);
        if (p.active && p.x > kFlightEnd) ctx.Strike({p.x, p.y}, DrawnHalf(ctx, p));
    }
    // The sway makes the head's steps uneven, yet it falls once into each window: at x -421 on its
    // 37th step and at x -916 on its 51st.
    if (ctx.P(0).x < -400 && ctx.P(0).x >= -430) ctx.PlaySound(1);
    if (ctx.P(0).x < -900 && ctx.P(0).x >= -930) ctx.PlaySound(2);
    ctx.Attrition(1);
    CParticle& head = ctx.P(0);
    // The camera eases after the head and does not copy a velocity, as aux1 and aux2 are 0 here.
    CPoint pan = head.active && head.x > kPanUntil ? Towards(ctx, {head.x, head.y}) : CPoint{};
    return {all, pan};
}

// ---------------------------------------------------------------------------------------------
// Groups 20, 21 (45; 46): spirit flames. 45: fifteen will-o'-the-wisps fly weaving at the
// troop and burst where they land; 46: twenty-four gather over it into a red sphere of doom.

void PrepareWisps(ITechniqueContext& ctx) {
    ctx.Count() = 30;
    CPoint foe = ctx.TargetCentre();
    for (int k = 0; k < 15; ++k) {
        // The wisps start in three rows of five, 20 pixels apart in x and 40 in y.
        CPoint start = Offset({720, 480}, 20 * (k % 5), 40 * (k / 5) - 40);
        CPoint target = FoeSpot(ctx, foe, 260, 180);
        CParticle& wisp = Place(ctx, k, start, 0, 2 * k);
        SetVelocity(wisp, {(target.x - start.x) / 36, (target.y - start.y) / 36});
        wisp.aux3 = 36;
        wisp.aux4 = 0;
        // The burst in slot 15 + k waits at the spot drawn for wisp k and is first played when
        // that wisp's flight frames are used up.
        CParticle& burst = Place(ctx, 15 + k, target, 1, 0, 1);
        burst.visible = 0;
    }
    ctx.Focus() = {720, 480};
}

CGroupStep StepWisps(ITechniqueContext& ctx) {
    if (ctx.Frame() == 2) ctx.PlaySound(0);
    bool all = true;
    for (int k = 0; k < 15; ++k) {
        CParticle& wisp = ctx.P(k);
        CParticle& burst = ctx.P(15 + k);
        if (!Done(burst)) all = false;
        if (wisp.aux3 > 0) {
            if (!Fly(wisp)) continue;
            // Up to 12 pixels up or down a frame, cancelling out over 16 frames, so the wisp still
            // arrives near its target. Adding k gives each its own phase.
            wisp.y += kCircle[(ctx.Frame() + k) % 16].y / 80;
            ctx.Strike({wisp.x, wisp.y}, DrawnHalf(ctx, wisp));
            if (--wisp.aux3 == 0) {
                wisp.active = 0;
                burst.visible = 1;
                ctx.PlaySound(1);
                ctx.StartFlash(1, 2);
            }
            continue;
        }
        // Frames 1 to 4 of the burst strike.
        if (PlayOnce(burst) && burst.frame < 5) ctx.Strike({burst.x, burst.y}, {120, 120});
    }
    if (ctx.Frame() % 8 == 7) ctx.StopFlash();
    ctx.Attrition(1);
    // The camera moves for 28 frames, from (720, 480) to (-176, 32), and does not follow any
    // single wisp.
    return {all, ctx.Frame() < 28 ? kTowardsFoe : CPoint{}};
}

void PrepareDoomWisps(ITechniqueContext& ctx) {
    ctx.Count() = 26;
    CPoint foe = ctx.TargetCentre();
    CPoint over = Offset(foe, 0, -60);
    for (int k = 0; k < 24; ++k) {
        // A ring of radius 125 with 16 places; wisps 16 to 23 use the first eight directions
        // again, 10 pixels lower.
        CPoint start =
            Offset({720, 480}, kCircle[k % 16].x / 8, kCircle[k % 16].y / 8 + 10 * (k / 16));
        CParticle& wisp = Place(ctx, k, start, 0, k);
        SetVelocity(wisp, {(over.x - start.x) / 40, (over.y - start.y) / 40});
        wisp.aux3 = 40;
    }
    // The first sphere forms on frame 56, when the last wisps are still arriving, and the second,
    // blended more, on frame 64 over the same point.
    Place(ctx, 24, over, 1, 56, 1).growX = 0;
    Place(ctx, 25, over, 1, 64, 2).growX = 0;
    ctx.Focus() = {720, 480};
}

CGroupStep StepDoomWisps(ITechniqueContext& ctx) {
    if (ctx.Frame() == 2) ctx.PlaySound(0);
    for (int k = 0; k < 24; ++k) {
        CParticle& wisp = ctx.P(k);
        // The flight counter is tested first, so that Fly is not called for an arrived wisp and
        // cannot make it active again.
        if (wisp.aux3 <= 0 || !Fly(wisp)) continue;
        // The flames spiral in.
        wisp.x += kCircle[(ctx.Frame() + k) % 16].x / 60;
        ctx.Strike({wisp.x, wisp.y}, DrawnHalf(ctx, wisp));
        if (--wisp.aux3 == 0) wisp.active = 0;
    }
    for (int k = 24; k < 26; ++k) {
        CParticle& doom = ctx.P(k);
        bool forming = doom.counter == 0 && !doom.active;
        if (!doom.Started()) continue;
        if (forming) {
            ctx.PlaySound(1);
            // The first sphere lightens the background, the second replaces that with a tint.
            ctx.StartFlash(k == 24 ? 1 : 3, 1);
        }
        if (ctx.Frame() % 2 == 0) doom.Advance();
        doom.growX = std::min(doom.growX + 6, 120);
        doom.growY = std::min(doom.growY + 4, 80);
        // From frame 64 on both spheres strike the same area, so a figure there faces two strikes
        // a frame until the phase ends on frame 96.
        ctx.Strike({doom.x, doom.y}, {160, 160});
    }
    ctx.Attrition(2);
    return {ctx.Frame() >= 96, ctx.Frame() < 44 ? kTowardsFoe : CPoint{}};
}

// ---------------------------------------------------------------------------------------------
// Group 22 (47-49): green orbs of doom drift over the troop, pulsing, draining its spirit
// (the engine takes the morale).

void PrepareDrainOrbs(ITechniqueContext& ctx) {
    static constexpr int kOrbs[] = {3, 5, 8};
    int orbs = kOrbs[std::clamp(ctx.Id() - 47, 0, 2)];
    ctx.Count() = orbs;
    CPoint foe = ctx.TargetCentre();
    for (int k = 0; k < orbs; ++k) {
        CParticle& p = Place(ctx, k, FoeSpot(ctx, foe, 220, 140), 0, 5 * k, 1 + k % 2);
        // Each orb drifts slowly by itself, 2 to 4 pixels left and 1 or 2 up a frame.
        SetVelocity(p, {-2 - ctx.Rand(3), -1 - ctx.Rand(2)});
        p.aux3 = ctx.Rand(16);
    }
    ctx.Focus() = Offset(foe, 60, 30);
}

// Runs for a fixed time, up to frame 72, and the orbs stay active to the end. The camera drifts
// with the first orb.
CGroupStep StepDrainOrbs(ITechniqueContext& ctx) {
    if (ctx.Frame() == 2) ctx.PlaySound(0, true);
    for (int k = 0; k < ctx.Count(); ++k) {
        CParticle& p = ctx.P(k);
        if (!p.Started()) continue;
        if (ctx.Frame() % 3 == 0) p.Advance();
        p.x += p.aux1;
        p.y += p.aux2;
        // Pulsing.
        int pulse = kCircle[(ctx.Frame() + p.aux3) % 16].x;
        // The growth swings between 4 and 28 over 16 frames; the strike below uses it, so its
        // reach pulses too.
        p.growX = p.growY = 16 + pulse * 12 / 1000;
        // Each orb strikes on every fourth frame, and the index spreads the strikes of
        // neighbouring orbs over different frames.
        if (ctx.Frame() % 4 == k % 4) ctx.Strike({p.x, p.y}, DrawnHalf(ctx, p));
    }
    if (ctx.Frame() == 40) ctx.PlaySound(1);
    ctx.Attrition(1);
    CParticle& first = ctx.P(0);
    bool finished = ctx.Frame() >= 72;
    if (finished) ctx.StopSound(0);
    return {finished, first.active ? CPoint{first.aux1, first.aux2} : CPoint{}};
}

// ---------------------------------------------------------------------------------------------
// Group 23 (50-51, 83): a bolt of blue force flies at the troop and swords rain down along its
// path, each raising dust.

void PrepareForceSwords(ITechniqueContext& ctx) {
    int swords = ctx.Id() == 50 ? 4 : ctx.Id() == 51 ? 8 : 12;
    // Three slots hold the bolt and its after-images; then sword and dust alternate, at 3 + 2s and
    // 4 + 2s. The largest set has 27.
    ctx.Count() = 3 + 2 * swords;
    for (int k = 0; k < 3; ++k) {
        CParticle& bolt = Place(ctx, k, Offset(kBehindCaster, 32 * k, 16 * k), 0, k, k);
        SetVelocity(bolt, {-36, -18});
    }
    CPoint foe = ctx.TargetCentre();
    for (int s = 0; s < swords; ++s) {
        CPoint ground = FoeSpot(ctx, foe, 300, 200);
        // Starts 300 above its spot and falls 30 a frame for ten frames, so it stops exactly on
        // the ground. The swords follow each other every three frames.
        CParticle& sword = Place(ctx, 3 + 2 * s, Offset(ground, 0, -300), 1, 14 + 3 * s);
        SetVelocity(sword, {0, 30});
        sword.aux3 = 10;
        CParticle& dust = Place(ctx, 4 + 2 * s, ground, 2, 0, 2);
        dust.visible = 0;
    }
    ctx.Focus() = kBehindCaster;
}

CGroupStep StepForceSwords(ITechniqueContext& ctx) {
    if (ctx.Frame() == 3) ctx.PlaySound(0);
    for (int k = 0; k < 3; ++k) {
        CParticle& bolt = ctx.P(k);
        if (!Fly(bolt)) continue;
        // The bolt goes on flying while the last swords fall, so its strikes are limited to the
        // field.
        if (k == 0 && bolt.x > kFlightEnd) ctx.Strike({bolt.x, bolt.y}, DrawnHalf(ctx, bolt));
    }
    bool all = true;
    int swords = (ctx.Count() - 3) / 2;
    for (int s = 0; s < swords; ++s) {
        CParticle& sword = ctx.P(3 + 2 * s);
        CParticle& dust = ctx.P(4 + 2 * s);
        if (!Done(dust)) all = false;
        if (sword.aux3 > 0) {
            // Started is used in place of Fly, so the falling sword keeps its frame. Once landed
            // it is no longer called, and so the sword can be switched off below.
            if (!sword.Started()) continue;
            sword.y += sword.aux2;
            if (--sword.aux3 == 0) {
                dust.visible = 1;
                ctx.PlaySound(1 + s % 2);
                ctx.StartFlash(1, 2);
            }
            continue;
        }
        // The sword stands in the ground while the dust rises round it.
        if (PlayOnce(dust)) {
            // Strikes on the dust's first two shown frames, 60 pixels below the sword's centre,
            // with the size of the sword's picture.
            if (dust.frame <= 2) ctx.Strike({sword.x, sword.y + 60}, DrawnHalf(ctx, sword));
        } else if (Done(dust)) {
            sword.active = 0;
        }
    }
    if (ctx.Frame() % 6 == 5) ctx.StopFlash();
    ctx.Attrition(1);
    CParticle& bolt = ctx.P(0);
    // Both parts must be over: every dust cloud played out and the bolt past the end, which it
    // reaches on its 74th move.
    return {all && bolt.x<kFlightEnd, bolt.x> kPanUntil ? CPoint{bolt.aux1, bolt.aux2} : CPoint{}};
}

}  // namespace

// The numbers must match those TechniqueGroup gives for the ids, because the functions work out
// their counts from the id. Groups 7 and 8 share a prepare, and 13 to 15 share both functions,
// which tell the techniques apart by id.
void AddTechniqueGroupsA(CTechniqueGroupTable& table) {
    table.Add(0, PrepareSwordWaves, StepSwordWaves);
    table.Add(1, PrepareQiBlasts, StepQiBlasts);
    table.Add(2, PrepareHands, StepHands);
    table.Add(3, PrepareEarth, StepEarth);
    table.Add(4, PrepareIce, StepIce);
    table.Add(5, PrepareThunder, StepThunder);
    table.Add(6, PrepareDarkSphere, StepDarkSphere);
    table.Add(7, PreparePillars, StepLightPillars);
    table.Add(8, PreparePillars, StepClosingPillars);
    table.Add(9, PrepareWave, StepWave);
    table.Add(10, PrepareGreatMeteors, StepGreatMeteors);
    table.Add(11, PrepareMeteorShower, StepMeteorShower);
    table.Add(12, PrepareGhosts, StepGhosts);
    table.Add(13, PrepareWhirlwinds, StepWhirlwinds);
    table.Add(14, PrepareWhirlwinds, StepWhirlwinds);
    table.Add(15, PrepareWhirlwinds, StepWhirlwinds);
    table.Add(16, PrepareFireballs, StepFireballs);
    table.Add(17, PrepareFireWall, StepFireWall);
    table.Add(18, PrepareFirePillars, StepFirePillars);
    table.Add(19, PrepareFireSerpent, StepFireSerpent);
    table.Add(20, PrepareWisps, StepWisps);
    table.Add(21, PrepareDoomWisps, StepDoomWisps);
    table.Add(22, PrepareDrainOrbs, StepDrainOrbs);
    table.Add(23, PrepareForceSwords, StepForceSwords);
}

}  // namespace valdane
