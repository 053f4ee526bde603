/*
 * Paints one battle frame from back to front, from the battlefield to the technique's name, each
 * layer covering those before it. Compose fixes that order and passes the same surface, state and
 * pictures to the private drawing steps. Drawing also moves the battle on: the flash countdown,
 * the assault's time, the dragon's animation and its dying timer change here, so a second Compose
 * for the same frame would make them run faster. The two free functions draw bars and gauges from
 * plain numbers, without needing a battle state.
 */
#include "battle/battle_draw.h"

#include <algorithm>

#include "core/random.h"

namespace valdane {

namespace {

constexpr CRect kViewRect{0, 0, kViewWidth, kViewHeight};
constexpr Pixel16 kWhite = Rgb565(255, 255, 255);
constexpr Pixel16 kYellow = Rgb565(255, 255, 0);
constexpr Pixel16 kMoraleColour = Rgb565(172, 0, 0);
constexpr Pixel16 kBarBackground = Rgb565(0, 0, 0);

// A missing picture is skipped, so callers can pass the image lookups straight in.
void Keyed(CSurface& back, const CSurface* image, CPoint at) {
    if (image) SpriteCopy(back, at.x, at.y, image->Width(), image->Height(), *image, 0, 0, true);
}

void Opaque(CSurface& back, const CSurface* image, CPoint at) {
    if (image) SpriteCopy(back, at.x, at.y, image->Width(), image->Height(), *image, 0, 0, false);
}

}  // namespace

void CBattleDrawer::Compose(CSurface& back, BattleState& state, const CBattleImages& images,
                            ITechniqueEffects& effects, IBattleHost& host,
                            const CBattleRecords& records, const CComposeInfo& info) {
    DrawBackground(back, state, images);
    DrawSoldiers(back, state, images);
    if (state.IsDragon()) DrawDragon(back, state, images, host);
    // The effects need a side whose phase it is; PhaseSide can be negative, and it is used as an
    // index further down.
    if (state.m_WazaActive > 0 && state.PhaseSide() >= 0)
        effects.Draw(state, state.PhaseSide(), back);
    if (state.IsCastle()) DrawMissiles(back, state, images);
    DrawWeather(back, state);
    DrawPanels(back, state, images);
    DrawMiniMap(back, state, images);

    // The backdrop is centred and comes after the panels, so it covers them as well. Only the name
    // is drawn over it.
    if (info.moviePlaying && images.m_MovieBackdrop) {
        const CSurface& b = *images.m_MovieBackdrop;
        Opaque(back, &b,
               {(kBackBufferWidth - b.Width()) / 2, (kBackBufferHeight - b.Height()) / 2});
    }
    // An announced side takes precedence. Otherwise the side in its phase is named while its
    // technique is active and not yet ending, and only with effects enabled.
    int nameSide = info.announcingSide;
    if (nameSide < 0 && info.effectsEnabled && state.m_WazaActive > 0 && state.m_WazaEnding < 1)
        nameSide = state.PhaseSide();
    if (nameSide >= 0) {
        if (const CMazic* m = records.Mazic(state.m_Side[static_cast<size_t>(nameSide)].m_WazaId))
            host.DrawCentredText(back, {0, 380, 640, 400}, m->m_Name, kWhite);
    }
}

void CBattleDrawer::DrawBackground(CSurface& back, BattleState& state,
                                   const CBattleImages& images) {
    const CSurface* bg = images.m_Background.get();
    CPoint t = state.m_TileOffset;
    // A picture that is missing or does not reach across the view at this offset would leave
    // pixels of the last frame, so the view is cleared first.
    if (!bg || bg->Width() < t.x + kViewWidth || bg->Height() < t.y + kViewHeight)
        back.FillRect(kViewRect, 0);
    if (bg) FastCopy(back, 0, 0, *bg, CRect::FromSize(t.x, t.y, kViewWidth, kViewHeight), false);

    BattleFlash& flash = state.m_Flash;
    if (flash.mode >= 1 && flash.mode <= 3) {
        // The effect shows on one frame and then rests for period frames. With period 2 and a
        // countdown of 0, it shows on frames 0, 3 and 6.
        if (flash.countdown <= 0) {
            if (flash.mode == 1)
                Lighten50(back, kViewRect);
            else if (flash.mode == 2)
                Darken50(back, kViewRect);
            else
                Tint50(back, kViewRect);
            flash.countdown = flash.period;
        } else {
            flash.countdown -= 1;
        }
    }

    if (!state.IsCastle()) return;
    // An index at or past kWallCount means no single wall is fought over. It must not be used as a
    // unit index for a wall, so the whole castle is drawn instead.
    if (state.m_WallIndex < kWallCount) {
        const BattleUnit& wall = state.m_Side[0].m_Units[static_cast<size_t>(state.m_WallIndex)];
        CPoint at = state.EffectToScreen({wall.x, wall.y});
        Keyed(back, images.m_Shadow.get(), at);
        Keyed(back, images.CastlePicture(0), at);
        // The assault's time runs while a wall is fought over.
        if (state.m_IntroPan == 0 && state.m_CollapseTimer < 1) state.m_TimeLeft -= 1;
    } else {
        Keyed(back, images.m_Castle.get(), {0, 0});
    }
}

void CBattleDrawer::DrawSoldiers(CSurface& back, const BattleState& state,
                                 const CBattleImages& images) {
    m_Visible.clear();
    for (int side = 0; side < 2; ++side) {
        // In a castle assault side 0's units hold the walls and missiles, which have their own
        // drawing steps. Drawing them here would show them as soldiers.
        if (side == 0 && !state.IsField()) continue;
        const BattleSide& s = state.m_Side[static_cast<size_t>(side)];
        for (int i = 0; i < s.m_UnitCount; ++i) {
            const BattleUnit& u = s.m_Units[static_cast<size_t>(i)];
            if (u.visible) m_Visible.push_back({side, i, state.Project(u.x, u.y)});
        }
    }
    // Depth order: by screen y, smallest first, keeping side 0 before side 1 and index order
    // among equals (a counting sort over the rows a figure can be drawn at).
    constexpr int kLow = -256, kHigh = 768;
    // The extra element is needed because clamping can give kHigh itself. Figures beyond either
    // limit share the end bucket and keep their order there.
    m_Buckets.assign(static_cast<size_t>(kHigh - kLow + 1), 0);
    auto key = [&](const CDepthEntry& e) {
        return static_cast<size_t>(std::clamp(e.at.y, kLow, kHigh) - kLow);
    };
    for (const auto& e : m_Visible) ++m_Buckets[key(e)];
    int sum = 0;
    // Turns each count into the position of its row's first figure. Counts of 2, 0 and 3 become 0,
    // 2 and 2.
    for (auto& b : m_Buckets) {
        int n = b;
        b = sum;
        sum += n;
    }
    m_Sorted.resize(m_Visible.size());
    // Each placement moves its bucket's position on by one, so figures of the same row stay in the
    // order they were collected.
    for (const auto& e : m_Visible) m_Sorted[static_cast<size_t>(m_Buckets[key(e)]++)] = e;

    for (const auto& e : m_Sorted) {
        const BattleUnit& u =
            state.m_Side[static_cast<size_t>(e.side)].m_Units[static_cast<size_t>(e.index)];
        if (const CKeyedSprite* sprite = images.Soldier(e.side, u.frame))
            sprite->Draw(back, e.at.x, e.at.y);
    }
}

void CBattleDrawer::DrawExplosion(CSurface& back, const CBattleImages& images, int frame,
                                  CPoint centre, bool doubled) {
    // The caller has already drawn its random numbers by now, so returning early does not disturb
    // the sequence.
    if (!images.m_Explosion) return;
    CRect src = images.ExplosionFrame(frame);
    if (src.IsEmpty()) return;
    int w = src.Width(), h = src.Height();
    if (doubled) {
        // The target is twice the size, so the whole source width and height are subtracted to
        // keep the centre. The normal size subtracts half.
        StretchCopy(back, CRect::FromSize(centre.x - w, centre.y - h, 2 * w, 2 * h),
                    *images.m_Explosion, src, true);
    } else {
        Blend50(back, *images.m_Explosion,
                CRect::FromSize(centre.x - w / 2, centre.y - h / 2, w, h), src);
    }
}

void CBattleDrawer::DrawDragon(CSurface& back, BattleState& state, const CBattleImages& images,
                               IBattleHost& host) {
    BattleUnit& d = state.Dragon();
    bool alive = !d.gone && d.hp > 0;
    // A dead dragon stays on screen until its dying timer runs out. Its animation stands still
    // then, and also during the intro.
    if (alive || state.m_DragonDying > 0) {
        if (alive && state.m_DragonIntro <= 0) d.AdvanceFrame();
        CPoint corner = state.DragonTopLeft();
        if (const CSurface* frame = images.DragonFrame(d.frame)) {
            if (state.m_DragonHitFlash || state.m_DragonDying > 0) {
                // The picture belongs to the shared image set, so a copy is brightened. Changing
                // the original would leave the dragon bright in later frames.
                m_Scratch = *frame;
                Brighten2x(m_Scratch, m_Scratch.Rect());
                Keyed(back, &m_Scratch, corner);
            } else {
                Keyed(back, frame, corner);
            }
        }
        // In the dragon's unit, target serves as the breath picture's number, counted from 1.
        // Values outside the range show no breath.
        if (d.target >= 1 && d.target <= kBreathFrames)
            Keyed(back, images.BreathFrame(d.target), state.BreathTopLeft());
    }
    // Cleared after drawing, so a hit brightens the dragon for one frame, even when its picture is
    // missing.
    state.m_DragonHitFlash = 0;

    if (state.m_DragonDying > 0) {
        CPoint p = state.DragonCentre();
        // The limit is drawn again before each pass, so it takes part in the random sequence.
        // There are at least 12 explosions and at most 19.
        for (int n = 0; n < 12 + Rand() % 8; ++n) {
            // Each number is drawn in its own statement to fix the order, since C++ does not fix
            // it between the arguments of a call.
            int frame = 5 + Rand() % 6;
            bool doubled = Rand() % 10 > 4;
            // The constants add up to -50, so x lies from 50 left of the centre to 49 right of it.
            // The same holds for y.
            int x = p.x + 270 + Rand() % 100 - 320;
            int y = p.y + 190 + Rand() % 100 - 240;
            DrawExplosion(back, images, frame, {x, y}, doubled);
        }
        if (Rand() % 10 == 0) host.PlaySound(EBattleSound::CastleSound, Rand() % 4);
        state.m_DragonDying -= 1;
    }
}

void CBattleDrawer::DrawMissiles(CSurface& back, const BattleState& state,
                                 const CBattleImages& images) {
    // While the wall collapses, the missile units serve as explosions: frame selects an explosion
    // picture and a positive dx means double size.
    bool exploding = state.m_CollapseTimer >= 1;
    for (int i = kFirstMissile; i <= kLastMissile; ++i) {
        const BattleUnit& m = state.m_Side[0].m_Units[static_cast<size_t>(i)];
        if (!m.visible) continue;
        CPoint at = state.EffectToScreen({m.x, m.y});
        if (exploding)
            DrawExplosion(back, images, m.frame, at, m.dx > 0);
        else
            Keyed(back, images.CastlePicture(m.frame), at);
    }
}

void CBattleDrawer::DrawWeather(CSurface& back, const BattleState& state) {
    // A negative level means full strength. Level 60 gives the same amounts: 30 strokes of rain or
    // clear light, 10 groups of wind, and fog or darkness over rows 80 to 410.
    int level = state.m_WeatherLevel;
    switch (state.m_Weather) {
        case 1: {  // heavy rain
            int count = level < 0 ? 30 : level / 2;
            for (int i = 0; i < count; ++i) {
                int x = Rand() % 640;
                int y = Rand() % 410;
                int len = 10 + Rand() % 30;
                DrawLine(back, x, y, x - len / 2, y + len, Rgb565(214, 255, 255));
            }
            break;
        }
        case 2:
        case 4:
        case 5: {  // strong wind, hot wind, cold
            Pixel16 pen = state.m_Weather == 2   ? Rgb565(128, 128, 128)
                          : state.m_Weather == 4 ? Rgb565(255, 64, 64)
                                                 : Rgb565(128, 255, 255);
            int count = level < 0 ? 10 : level / 6;
            for (int i = 0; i < count; ++i) {
                int x = Rand() % 600;
                int y = Rand() % 410;
                // Three strokes start close together, each 4 to 13 pixels right of the last and a
                // little lower, so they read as one gust.
                for (int stroke = 0; stroke < 3; ++stroke) {
                    int len = 30 + Rand() % 30;
                    DrawLine(back, x, y, x + len, y + len / 2, pen);
                    int s = 4 + Rand() % 10;
                    x += s;
                    y += 1 + Rand() % 3 + s / 2;
                }
            }
            break;
        }
        case 3: {  // thick fog
            // Fog grows downwards from row 80. Level 20 reaches row 190.
            int bottom = level < 0 ? 410 : 80 + 11 * level / 2;
            Lighten50(back, {0, 80, 640, bottom});
            break;
        }
        case 6: {  // clear
            int count = level < 0 ? 30 : level / 2;
            for (int i = 0; i < count; ++i) {
                int x = Rand() % 640;
                int y = Rand() % 400;
                int len = 40 + Rand() % 40;
                DrawLine(back, x, y, x - len / 2, y + len, Rgb565(255, 212, 64));
            }
            break;
        }
        case 7: {  // pitch dark
            // Darkness grows upwards from row 410. Level 20 starts at row 300.
            int top = level < 0 ? 80 : 410 - 11 * level / 2;
            Darken50(back, {0, top, 640, 410});
            break;
        }
        default:
            break;
    }
}

void DrawMoraleBars(CSurface& back, const int morale[2]) {
    // At most 114 pixels: side 0 grows right from x 147, side 1 left from x 492.
    int m0 = std::clamp(morale[0], 0, 114);
    // Clamping at 0 keeps a negative morale from turning the rectangle inside out. A value above
    // 114 just fills the bar.
    int m1 = std::clamp(morale[1], 0, 114);
    FillHatched(back, {147, 69, 147 + m0, 76}, kMoraleColour, kBarBackground);
    FillHatched(back, {492 - m1, 69, 492, 76}, kMoraleColour, kBarBackground);
}

void DrawTechniqueGauges(CSurface& back, const int gauge[2], int tick) {
    // Three segments a side from thresholds 0, 57 and 109; a full segment blinks.
    static constexpr int kThreshold[3] = {0, 57, 109};
    static constexpr int kLength[3] = {57, 52, 49};
    static constexpr int kStart[2][3] = {{31, 95, 159}, {608, 544, 480}};
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 3; ++k) {
            // Gauge 80 fills the first segment and 80 - 57 = 23 pixels of the second, and skips
            // the third, which is full from 109 + 49 = 158.
            if (gauge[side] <= kThreshold[k]) continue;
            bool full = gauge[side] >= kThreshold[k] + kLength[k];
            int len = full ? kLength[k] : gauge[side] - kThreshold[k];
            Pixel16 colour = full && (tick & 1) ? kWhite : kYellow;
            // Side 1's starts are right edges, since its segments grow to the left.
            int x = kStart[side][k];
            back.FillRect(side == 0 ? CRect{x, 7, x + len, 14} : CRect{x - len, 7, x, 14}, colour);
        }
    }
}

void CBattleDrawer::DrawPanels(CSurface& back, const BattleState& state,
                               const CBattleImages& images) {
    // The faces go first, so the keyed top panel can overlap their edges.
    Opaque(back, images.m_Faces[0].get(), {21, 28});
    Opaque(back, images.m_Faces[1].get(), {550, 28});
    Keyed(back, images.m_TopPanel.get(), {0, 0});
    if (!images.m_BottomPanel)
        back.FillRect({0, kViewHeight, kBackBufferWidth, kBackBufferHeight}, 0);
    Opaque(back, images.m_BottomPanel.get(), {0, kViewHeight});

    const int morale[2] = {state.m_Side[0].m_Morale, state.m_Side[1].m_Morale};
    const int gauge[2] = {state.m_Side[0].wazaGauge, state.m_Side[1].wazaGauge};
    DrawMoraleBars(back, morale);
    DrawTechniqueGauges(back, gauge, state.m_Tick);

    // Troop counters, four digits each.
    for (int side = 0; side < 2; ++side) {
        int v = std::clamp(state.m_Side[static_cast<size_t>(side)].m_Remaining, 0, 9999);
        // Leading zeros are shown: 305 gives 0, 3, 0, 5 at x 51, 72, 93 and 114 for side 0. Side 1
        // starts at x 504.
        int digits[4] = {v / 1000, v / 100 % 10, v / 10 % 10, v % 10};
        for (int d = 0; d < 4; ++d)
            Keyed(back, images.Digit(digits[d]), {51 + 453 * side + 21 * d, 427});
    }
}

void CBattleDrawer::DrawMiniMap(CSurface& back, const BattleState& state,
                                const CBattleImages& images) {
    // Blocks of 16 columns by 4 rows; each of a block's four 4 x 4 parts sets one bit of the
    // side's mark.
    constexpr int kBlockColumns = kFieldColumns / 16, kBlockRows = kFieldRows / 4;
    unsigned char masks[2][kBlockRows][kBlockColumns] = {};
    for (int y = 0; y < kFieldRows; ++y) {
        unsigned char* pos = masks[0][y / 4];
        unsigned char* neg = masks[1][y / 4];
        const int* row = state.m_Grid.Row(y);
        for (int x = 0; x < kFieldColumns; x += 4) {
            // The sign of a grid cell tells the sides apart: positive belongs to side 0, negative
            // to side 1, and zero to neither. One part can therefore mark both sides.
            bool anyPos = row[x] > 0 || row[x + 1] > 0 || row[x + 2] > 0 || row[x + 3] > 0;
            bool anyNeg = row[x] < 0 || row[x + 1] < 0 || row[x + 2] < 0 || row[x + 3] < 0;
            // Column 20 lies in block 1 and part 1, so it sets bit value 2. With row 9, in block
            // row 2, the dot is drawn at 248, 427.
            unsigned bit = 1u << ((x >> 2) & 3);
            if (anyPos) pos[x >> 4] |= static_cast<unsigned char>(bit);
            if (anyNeg) neg[x >> 4] |= static_cast<unsigned char>(bit);
        }
    }
    // Side 1's dots come last and lie over side 0's where both share a block. A mask of 0 draws
    // nothing.
    for (int side = 0; side < 2; ++side)
        for (int by = 0; by < kBlockRows; ++by)
            for (int bx = 0; bx < kBlockColumns; ++bx)
                if (int mask = masks[side][by][bx])
                    Keyed(back, images.Dot(side, mask), {240 + bx * 16 / 2, 423 + by * 4 / 2});
}

}  // namespace valdane
