// The screens: title, new game, map frames, month icons and banners, the load and option
// backgrounds, the war screens' frames, and the script scene's window.
#include <cmath>

#include "picture.h"
#include "scene.h"

namespace content {
namespace {

// Appends one picture to `out`, wrapping MakePicture. The recipe is a plain string written by the
// caller and not derived from `draw`, so editing a drawing leaves it as it was. `family` comes
// after the drawing function, which is why the calls that name one carry it behind the lambda.
void Add(CPictures& out, const std::string& entry, const char* pack, int w, int h, EKey key,
         const std::string& recipe, std::function<void(CCanvas&)> draw,
         const char* family = "screens") {
    out.push_back(MakePicture(entry, pack, family, w, h, key, recipe, std::move(draw)));
}

// A window of the picture left transparent, framed in gold.
void Window(CCanvas& c, double x, double y, double w, double h) {
    // CLEAR zeroes whatever lies under the rectangle, so a window has to be cut after the panel it
    // opens; lacquer painted later would fill the hole again. The save and restore keep that
    // operator from erasing the two border strokes as well.
    cairo_save(c.cr());
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.Rect(x, y, w, h);
    cairo_fill(c.cr());
    cairo_restore(c.cr());
    cairo_set_line_width(c.cr(), 1.5);
    c.Colour({0.05, 0.02, 0.01, 1});
    // Both borders lie wholly outside the opening: the dark line covers 0.75 to 2.25 pixels beyond
    // the edge and the gold one 2.5 to 3.5. A window therefore needs about 4 pixels of frame
    // around it, and its clear area stays exactly w by h.
    c.Rect(x - 1.5, y - 1.5, w + 3, h + 3);
    cairo_stroke(c.cr());
    c.Colour(pal::kGold);
    cairo_set_line_width(c.cr(), 1);
    c.Rect(x - 3, y - 3, w + 6, h + 6);
    cairo_stroke(c.cr());
}

// A red disc with two gold rings, centred on (cx, cy). The inner ring runs at r - 3.5, so r has to
// be larger than that. An empty glyph leaves the disc bare.
void Medallion(CCanvas& c, double cx, double cy, double r, const std::string& glyph) {
    c.SoftShadow(cx - r, cy - r, 2 * r, 2 * r, r, 3, 0.5);
    c.RadialGlow(cx, cy, r, Hex("#a02418"), Hex("#3a0604"));
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(c.cr(), 2);
    c.Colour(pal::kGold);
    cairo_stroke(c.cr());
    cairo_arc(c.cr(), cx, cy, r - 3.5, 0, 2 * M_PI);
    cairo_set_line_width(c.cr(), 0.8);
    // The gold set for the outer ring is still the source here; only the path and the line width
    // are new.
    cairo_stroke(c.cr());
    if (!glyph.empty()) c.Title(glyph, r * 1.1, cx - r, cy - r, 2 * r, 2 * r);
}

// Indexed by month number minus one, by the banners and by the calendar bar alike.
const char* kMonthNames[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                             "七月", "八月", "九月", "十月", "十一月", "十二月"};

// `m` runs from 1 to 12; anything else would read outside kMonthNames. The random numbers are
// seeded from the month alone, so a month's flowers fall in the same places on each run.
void MonthBanner(CCanvas& c, int m) {
    // A hanging scroll of the month with its season's flower.
    c.Clear({1, 1, 1, 0});
    double W = c.W(), H = c.H();
    c.SoftShadow(24, 14, W - 48, H - 28, 3, 5, 0.35);
    c.Parchment(24, 14, W - 48, H - 28, static_cast<std::uint32_t>(m * 97), Hex("#efe2bf"));
    c.GoldFrame(24, 14, W - 48, H - 28, 2.5);
    // The two rods are painted after the parchment because they overlap its ends: with H = 180 the
    // scroll spans y 14 to 166, the rods 6 to 18 and 162 to 174.
    for (double ry : {6.0, H - 18}) {
        c.VGradient(12, ry, W - 24, 12, Hex("#7a4a22"), Hex("#2a1408"));
        c.FillRect(8, ry + 2, 6, 8, pal::kGold);
        c.FillRect(W - 14, ry + 2, 6, 8, pal::kGold);
    }
    // The season: plum (winter), blossom (spring), lotus (summer), maple (autumn).
    int season = (m % 12) / 3;  // 12,1,2 -> 0 winter
    // Indexed by season. The remainder brings December round to the front: 12 gives 0, 2 gives 0,
    // 5 gives 1, 11 gives 3.
    static const C petals[] = {Hex("#c03040"), Hex("#f0a0b8"), Hex("#e87890"), Hex("#c85020")};
    CRng rng(static_cast<std::uint64_t>(m) * 13);
    cairo_t* cr = c.cr();
    // The branch, a curve from the lower left up to (0.42 W, 34), where the title's box has
    // already begun.
    cairo_move_to(cr, 30, H - 40);
    cairo_curve_to(cr, 70, H - 60, 80, 40, W * 0.42, 34);
    c.Colour({0.25, 0.15, 0.08, 0.85});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 14; ++i) {
        // The flowers follow the straight line between the branch's two ends, not the curve
        // itself, with up to 10 pixels of scatter each way: on a 300 by 180 banner t = 0.5 gives
        // (78, 87) before scatter. Each flower draws three numbers in a fixed order (t, x, y), so
        // an extra draw here would move all the flowers after it.
        double t = rng.Uniform(), px = 30 + t * (W * 0.42 - 30) + rng.Range(-10, 10),
               py = H - 40 - t * (H - 74) + rng.Range(-10, 10);
        for (int k = 0; k < 5; ++k) {
            // Five petals 72 degrees apart, 3 pixels from the heart. Adding t as radians turns
            // each flower differently without another random number.
            double a = k * 2 * M_PI / 5 + t;
            cairo_arc(cr, px + std::cos(a) * 3, py + std::sin(a) * 3, season == 3 ? 2.4 : 2.8, 0,
                      2 * M_PI);
            c.Colour(petals[season]);
            cairo_fill(cr);
        }
        // The heart goes on last, or the petals would cover it.
        c.FillRect(px - 0.8, py - 0.8, 1.6, 1.6, Hex("#f0d060"));
    }
    c.Title(kMonthNames[m - 1], 44, W * 0.36, 30, W * 0.6, H - 60, EAlign::Centre, Hex("#7a1a10"));
    // A seal in cinnabar.
    c.FillRect(W - 64, H - 62, 24, 24, pal::kCinnabar);
    // The glyph is given the same 24 by 24 box as the seal, which is what centres it there.
    c.Text("令", EFont::Kai, 18, W - 64, H - 62, 24, 24, EAlign::Centre, Hex("#f4e4c0"));
}

// Paints one 28 by 15 cell of the icon strip, `cell` running from 0 to 5. The cell has the size of
// the month slots sunk into the calendar bar by TopFrame, so the two sizes belong together.
void KindIcon(CCanvas& c, int cell) {
    double x = cell * 28;
    if (cell == 0) {
        // The marker of the current month: a bright ring around the slot.
        c.RoundRect(x + 0.5, 0.5, 27, 14, 3);
        c.Colour(pal::kGoldLight);
        cairo_set_line_width(c.cr(), 2.2);
        cairo_stroke(c.cr());
        return;
    }
    // The first element of both tables is a filler: cell 0 has returned by now, and the others can
    // index without an offset.
    static const char* glyph[] = {"", "稅", "外", "政", "戰", "人"};
    static const C col[] = {
        {}, Hex("#b08a20"), Hex("#2a8a6a"), Hex("#2a5a9a"), Hex("#b0241a"), Hex("#7a3a8a")};
    c.RoundRect(x + 2.5, 2.5, 23, 10, 2);
    c.Colour(col[cell]);
    // The path is kept so that the stroke below can edge the same rounded tag.
    cairo_fill_preserve(c.cr());
    c.Colour(Shade(col[cell], 1.5));
    cairo_set_line_width(c.cr(), 0.8);
    cairo_stroke(c.cr());
    c.Text(glyph[cell], EFont::Kai, 10, x, 1.5, 28, 12, EAlign::Centre, {1, 0.96, 0.85, 1}, 0.8,
           {0.1, 0.03, 0.02, 1});
}

// Fills the whole canvas it is given, taking its size from it, so each entry needs a canvas of its
// own. `hi` selects the bright red bar with a light upper edge and a gold diamond at either end.
void TitleEntry(CCanvas& c, const std::string& label, bool hi) {
    double W = c.W(), H = c.H();
    c.VGradient(0, 0, W, H, hi ? Hex("#b82a18") : Hex("#241410"),
                hi ? Hex("#5a0c06") : Hex("#140a08"));
    if (hi) c.FillRect(0, 0, W, 3, {1, 0.9, 0.7, 0.25});
    c.GoldLine(2, H - 1, W - 2, H - 1, 0.8);
    c.Text(label, EFont::Kai, 15, 0, 0, W, H, EAlign::Centre,
           hi ? pal::kGoldLight : C{0.55, 0.45, 0.3, 1}, 1.2, {0.1, 0.02, 0.01, 1});
    if (hi)
        for (double ex : {16.0, W - 16}) {
            // Three sides are enough, since a fill closes the diamond by itself.
            cairo_move_to(c.cr(), ex - 4, H / 2);
            cairo_line_to(c.cr(), ex, H / 2 - 4);
            cairo_line_to(c.cr(), ex + 4, H / 2);
            cairo_line_to(c.cr(), ex, H / 2 + 4);
            c.Colour(pal::kGold);
            cairo_fill(c.cr());
        }
}

// The first string goes into the names of the button pictures, the second is the label drawn. The
// order is also that of the rows in the title frame.
const char* kEntries[3][2] = {
    {"new_game", "新的征程"}, {"load_game", "讀取進度"}, {"option_game", "遊戲設定"}};

// The bottom panel of the map and of the war screens.
void BottomPanel(CCanvas& c, bool mapPanel) {
    // Both forms share the lacquer and the portrait box and differ only in what lies right of x =
    // 102. The windows are cut after the lacquer has been laid.
    double W = c.W(), H = c.H();
    c.Clear({0, 0, 0, 0});
    c.RoundRect(0, 0, W, H, 6);
    // The clip trims lacquer and gold frame to the rounded corners. It has to be reset afterwards,
    // or it would go on limiting the drawing that follows.
    cairo_clip(c.cr());
    c.Lacquer(0, 0, W, H, pal::kLacquer, 4242);
    c.GoldFrame(0, 0, W, H, 3);
    cairo_reset_clip(c.cr());
    // The portrait box: a frame of 84 by 100 around a well of 76 by 92, leaving 4 pixels on each
    // side. The new game panel repeats these numbers, and the war screens' face frames have the
    // same proportions, so a change here concerns them too.
    c.FillRect(10, 9, 84, 100, {0.02, 0.01, 0.01, 1});
    c.GoldFrame(10, 9, 84, 100, 2);
    c.Well(14, 13, 76, 92, {0.1, 0.08, 0.1, 1}, false);
    if (mapPanel) {
        // Speaker's plaque above the text, a medallion between text and menu.
        c.VGradient(102, 14, 328, 24, Hex("#5a0e0a"), Hex("#2a0604"));
        c.GoldLine(104, 37, 428, 37, 1);
        c.Cloud(118, 26, 12, 0);
        c.Cloud(414, 26, 12, M_PI);
        Window(c, 102, 47, 328, 52);
        // Centred between the text window, which ends at x = 430, and the menu window, which
        // starts at 521.
        Medallion(c, 475, 60, 28, "令");
        c.Title("軍令", 13, 521, 10, 93, 18);
        Window(c, 521, 31, 93, 71);
    } else {
        // One wide window in place of text and menu; it ends at x = 614, just where the menu's
        // window does (521 + 93).
        Window(c, 102, 16, 512, 86);
    }
}

void TopFrame(CCanvas& c) {
    // The bar takes the upper 66 rows only. The rest of the picture stays transparent except for
    // the tassels and scallops hanging into it.
    double W = c.W();
    c.Clear({0, 0, 0, 0});
    cairo_t* cr = c.cr();
    // The calendar bar and the status strip, with a scalloped lower edge over the map.
    c.RoundRect(0, 0, W, 66, 6);
    cairo_clip(cr);
    c.Lacquer(0, 0, W, 66, pal::kLacquer, 99);
    c.GoldFrame(0, 0, W, 66, 2.5);
    cairo_reset_clip(cr);
    for (int i = 1; i <= 12; ++i) {
        // Slots stand 39 pixels apart: month 1 at x = 118, month 12 at 547, ending at 575 within
        // the 599 of the picture.
        double x = 118 + 39 * (i - 1);
        c.Well(x, 9, 28, 15, {0.1, 0.07, 0.06, 1});
        // The name's box is wider than the slot by 6 pixels on each side, which keeps both centred
        // on x + 14.
        c.Text(kMonthNames[i - 1], EFont::Ming, 9, x - 6, 24, 40, 9, EAlign::Centre,
               Shade(pal::kGold, 0.85));
    }
    c.Title("曆", 18, 10, 5, 96, 24, EAlign::Left);
    c.Text("雙河紀年", EFont::Kai, 12, 32, 8, 80, 18, EAlign::Left, Shade(pal::kGold, 0.9));
    // The status strip: the current month's slot on a plaque, then the window for the text.
    c.VGradient(18, 33, 120, 27, Hex("#5a0e0a"), Hex("#2a0604"));
    c.GoldLine(20, 59, 136, 59, 0.8);
    c.Well(54, 44, 28, 15, {0.1, 0.07, 0.06, 1});
    c.Text("本月", EFont::Kai, 11, 22, 44, 30, 15, EAlign::Centre, pal::kGold);
    c.Cloud(100, 50, 10, 0);
    Window(c, 142, 37, 437, 22);
    // Hanging tassels at the ends of the bar.
    for (double tx : {8.0, W - 8}) {
        // The cord starts at y = 62, inside the bar, so no gap shows at the bar's lower edge; the
        // tuft ends at 96, two rows short of the picture's height.
        c.FillRect(tx - 1, 62, 2, 18, pal::kGold);
        cairo_arc(cr, tx, 84, 4, 0, 2 * M_PI);
        c.Colour(pal::kCinnabar);
        cairo_fill(cr);
        c.FillRect(tx - 3, 86, 6, 10, Hex("#8a1a10"));
    }
    // Scallops below the bar.
    for (double sx = 20; sx < W - 20; sx += 24) {
        // With y pointing down, the angles 0 to pi trace the lower half of the circle, so the
        // scallop hangs from the bar.
        cairo_arc(cr, sx + 12, 65, 6, 0, M_PI);
        c.Colour(Hex("#1a0e0a"));
        // The fill closes the half circle but the stroke does not: gold follows the curve only and
        // no line is drawn across the top.
        cairo_fill_preserve(cr);
        c.Colour(pal::kGold);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

}  // namespace

// Registers the pictures of the screens, each with its size, key, recipe and drawing function. The
// functions are handed on as std::function objects, so the loops below capture their variables by
// value; a reference would dangle if a drawing ran after its loop had ended.
void AddScreenPictures(const CArt& art, CPictures& out) {
    (void)art;
    const char* S = packs::kScreens;
    Add(out, "ui\\title_bg", S, 640, 480, EKey::None, "title v1", [](CCanvas& c) {
        PaintScene(c, "dusk mountains castle big lake", 77, 0, 0, 640, 480);
        // Darkens the sky behind the title, fading from 45 percent black at the top to nothing at
        // y = 170, just below the gold line.
        c.VGradient(0, 0, 640, 170, {0, 0, 0, 0.45}, {0, 0, 0, 0});
        c.Title("瓦爾丹戰記", 64, 0, 40, 640, 90);
        c.Text("V A L D A N E", EFont::Ming, 16, 0, 126, 640, 24, EAlign::Centre,
               Shade(pal::kGold, 0.9), 1, {0, 0, 0, 0.8});
        c.GoldLine(200, 156, 440, 156, 1);
        c.Cloud(190, 156, 14, 0);
        c.Cloud(450, 156, 14, M_PI);
    });
    Add(out, "ui\\title_frame", S, 340, 120, EKey::Magenta, "title frame v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(0, 0, 340, 120, 5);
        c.Title("選　單", 15, 0, 10, 340, 26);
        for (int i = 0; i < 3; ++i) {
            // TitleEntry paints a whole canvas, so each row is drawn on a small one of the
            // buttons' size and then copied into the frame.
            CCanvas e(164, 19);
            TitleEntry(e, kEntries[i][1], false);
            // Centres the row, (340 - 164) / 2 = 88, and stacks the three without gaps at y = 43,
            // 62 and 81.
            cairo_set_source_surface(c.cr(), e.surface(), 88, 43 + 19 * i);
            cairo_paint(c.cr());
        }
    });
    for (auto& e : kEntries) {
        std::string name = e[0], label = e[1];
        Add(out, "ui\\" + name + "_hi_btn", S, 164, 19, EKey::Black, label + " hi",
            [label](CCanvas& c) { TitleEntry(c, label, true); });
        Add(out, "ui\\" + name + "_dk_btn", S, 164, 19, EKey::Black, label + " dk",
            [label](CCanvas& c) {
                // The dark button is the plain entry under a 40 percent black veil, so it comes
                // out darker than the same row within the title frame.
                TitleEntry(c, label, false);
                c.FillRect(0, 0, c.W(), c.H(), {0, 0, 0, 0.4});
            });
    }
    Add(out, "ui\\main_up_frame", S, 599, 98, EKey::Magenta, "top v1",
        [](CCanvas& c) { TopFrame(c); });
    Add(out, "ui\\main_down_frame", S, 630, 116, EKey::Magenta, "down v1",
        [](CCanvas& c) { BottomPanel(c, true); });
    Add(out, "ui\\message_frame", S, 630, 116, EKey::Magenta, "message v1",
        [](CCanvas& c) { BottomPanel(c, false); });
    // The width is that of six cells of 28 pixels, so another kind of icon needs a wider picture
    // as well as new table elements in KindIcon.
    Add(out, "ui\\main_icon", S, 168, 15, EKey::Magenta, "icons v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        for (int i = 0; i < 6; ++i) KindIcon(c, i);
    });
    for (int m = 1; m <= 12; ++m) {
        char name[32];
        // The entry's number is padded to two digits ("month\01"), while the one in the recipe is
        // not.
        std::snprintf(name, sizeof name, "month\\%02d", m);
        Add(
            out, name, S, 300, 180, EKey::White, "month v1 " + std::to_string(m),
            [m](CCanvas& c) { MonthBanner(c, m); }, "months");
    }
    Add(out, "ui\\dialog_frame", S, 320, 200, EKey::Magenta, "dialog frame v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(0, 0, 320, 200, 8);
    });
    // No title of its own: the load screen and the item scene both stand on this picture, and
    // each names itself.
    Add(out, "ui\\load_bg", S, 640, 480, EKey::Black, "load v2", [](CCanvas& c) {
        PaintScene(c, "night interior temple", 5, 0, 0, 640, 480);
        c.FillRect(0, 0, 640, 480, {0, 0, 0.05, 0.35});
    });
    Add(out, "ui\\option_bg", S, 640, 480, EKey::Black, "option v1", [](CCanvas& c) {
        PaintScene(c, "dawn mountains lake", 6, 0, 0, 640, 480);
        c.FillRect(0, 0, 640, 480, {0, 0, 0, 0.3});
        c.Title("遊戲設定", 34, 0, 24, 640, 50);
    });
    Add(out, "ui\\construction", S, 640, 480, EKey::None, "construction v1", [](CCanvas& c) {
        c.Parchment(0, 0, 640, 480, 31);
        c.Title("營建中", 48, 0, 170, 640, 70, EAlign::Centre, Hex("#7a1a10"));
        c.Text("此處的圖卷尚未完成", EFont::Kai, 18, 0, 240, 640, 30, EAlign::Centre,
               Hex("#3a2a1a"));
        c.FillRect(296, 290, 48, 48, pal::kCinnabar);
        c.Text("印", EFont::Kai, 32, 296, 290, 48, 48, EAlign::Centre, Hex("#f4e4c0"));
    });
    Add(out, "ui\\newgame_up_frame", S, 640, 100, EKey::Magenta, "ng up v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.RoundRect(0, 0, 640, 64, 6);
        cairo_clip(c.cr());
        c.Lacquer(0, 0, 640, 64, pal::kLacquer, 12);
        c.GoldFrame(0, 0, 640, 64, 2.5);
        cairo_reset_clip(c.cr());
        c.Title("選擇國家", 28, 0, 8, 640, 46);
        c.Cloud(230, 32, 16, 0);
        c.Cloud(410, 32, 16, M_PI);
        // The same scallops as under the map's calendar bar, here without the gold edge. The last
        // one is centred at x = 608.
        for (double sx = 20; sx < 620; sx += 24) {
            cairo_arc(c.cr(), sx + 12, 63, 6, 0, M_PI);
            c.Colour(Hex("#1a0e0a"));
            cairo_fill(c.cr());
        }
    });
    Add(out, "ui\\newgame_down_frame", S, 640, 118, EKey::Magenta, "ng down v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(5, 0, 630, 116, 13, pal::kLacquer, false);
        c.FillRect(10, 9, 84, 100, {0.02, 0.01, 0.01, 1});
        c.GoldFrame(10, 9, 84, 100, 2);
        c.Well(14, 13, 76, 92, {0.1, 0.08, 0.1, 1}, false);
        c.Well(102, 14, 398, 90, {0.05, 0.04, 0.05, 1});
        // OK and cancel at the screen's (512,389)-(601,419) and (512,419)-(601,449).
        for (int i = 0; i < 2; ++i) {
            // Picture coordinates: the screen's y = 389 is 27 here, because a picture 118 tall at
            // the foot of a 480 screen starts at 362. The second button follows 30 pixels lower.
            double y = 27 + 30 * i;
            // The painted button is inset by 2 pixels within its 89 by 30 area, which leaves a gap
            // of 4 between the two.
            c.RoundRect(514, y + 2, 85, 26, 4);
            c.Colour(i ? Hex("#3a0604") : Hex("#8a1a10"));
            cairo_fill_preserve(c.cr());
            c.Colour(pal::kGold);
            cairo_set_line_width(c.cr(), 1.2);
            cairo_stroke(c.cr());
            c.Text(i ? "取消" : "決定", EFont::Kai, 16, 512, y, 89, 30, EAlign::Centre, pal::kGold,
                   1.2, {0.1, 0.02, 0.01, 1});
        }
    });
    // The war screens.
    Add(out, "ui\\select_warrior_stage_bg", S, 640, 480, EKey::None, "stage v1", [](CCanvas& c) {
        PaintScene(c, "day hills battle army camp low", 51, 0, 0, 640, 480);
        c.FillRect(0, 0, 640, 480, {0.05, 0.02, 0, 0.25});
    });
    for (int k = 0; k < 2; ++k)
        Add(out, k ? "ui\\select_warrior_face_frame2" : "ui\\select_warrior_face_frame", S, 84, 100,
            EKey::Magenta, "face frame v1 " + std::to_string(k), [k](CCanvas& c) {
                c.Clear({0, 0, 0, 0});
                c.FillRect(0, 0, 84, 100, k ? Hex("#6a1a10") : Hex("#140c0a"));
                c.GoldFrame(0, 0, 84, 100, k ? 3 : 2);
                // The margin of 4 just holds the window's own border, which reaches 3.5 pixels
                // outward.
                Window(c, 4, 4, 76, 92);
            });
    Add(out, "ui\\select_warrior_exit", S, 96, 32, EKey::Magenta, "exit v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(0, 0, 96, 32, 3, Hex("#3a0a06"), false);
        c.Title("撤退", 16, 0, 0, 96, 32);
    });
    for (int k = 0; k < 2; ++k)
        Add(out, k ? "ui\\select_warrior_right_info_frame" : "ui\\select_warrior_left_info_frame",
            S, 220, 80, EKey::Magenta, "info frame v1 " + std::to_string(k), [k](CCanvas& c) {
                c.Clear({0, 0, 0, 0});
                c.Panel(0, 0, 220, 80, 20 + k);
                // The left frame names the enemy's army and the right one the player's own, each
                // title aligned to its outer side.
                c.Title(k ? "我軍" : "敵軍", 14, 10, 8, 200, 18, k ? EAlign::Right : EAlign::Left);
                c.Well(12, 30, 196, 40);
            });
    Add(out, "ui\\select_tactics_ka-ten", S, 300, 60, EKey::Magenta, "kaiten v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(0, 0, 300, 60, 31, Hex("#3a0a06"));
        c.Title("作戰會議", 22, 0, 0, 300, 60);
    });
    Add(out, "ui\\tactic_sel", S, 200, 160, EKey::Magenta, "tactic sel v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(0, 0, 200, 160, 41);
        c.VGradient(12, 10, 176, 22, Hex("#5a0e0a"), Hex("#2a0604"));
        // Starts 6 pixels under the heading bar, so the window's border does not touch it.
        Window(c, 14, 38, 172, 110);
    });
    Add(out, "ui\\w_03a2", S, 120, 40, EKey::Magenta, "w03 v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(0, 0, 120, 40, 51, pal::kLacquer, false);
        Window(c, 8, 8, 104, 24);
    });
    Add(out, "ui\\pon_dai", S, 180, 140, EKey::Magenta, "pon dai v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(0, 0, 180, 140, 61);
        c.Parchment(10, 10, 160, 120, 62);
        c.GoldFrame(8, 8, 164, 124, 1.5);
    });
    Add(out, "ui\\face_to_face_stage_bg", S, 640, 480, EKey::None, "f2f v1", [](CCanvas& c) {
        PaintScene(c, "dusk hills low army", 71, 0, 0, 640, 480);
        // Both stops have the same colour and only the opacity falls, to nothing at the rim, so
        // the glow ends without a visible edge.
        c.RadialGlow(320, 260, 260, {1, 0.5, 0.2, 0.25}, {1, 0.5, 0.2, 0});
    });
    for (int k = 0; k < 2; ++k)
        Add(out, k ? "ui\\face_to_face_right_frame" : "ui\\face_to_face_left_frame", S, 545, 126,
            EKey::Magenta, "f2f frame v1 " + std::to_string(k), [k](CCanvas& c) {
                c.Clear({0, 0, 0, 0});
                c.Panel(0, 0, 545, 126, 80 + k);
                // The left edge of the 76 pixel wide portrait area; the box around it starts 4
                // pixels earlier. The two frames are not exact reflections (the left box at 19
                // would mirror to 442, the right one stands at 447), so neither layout can be
                // computed from the other.
                double fx = k ? 451 : 23;
                c.FillRect(fx - 4, 19, 84, 100, {0.02, 0.01, 0.01, 1});
                c.GoldFrame(fx - 4, 19, 84, 100, 2);
                if (k)
                    Window(c, 39, 20, 397, 94);
                else
                    Window(c, 107, 20, 397, 94);
            });
    Add(out, "ui\\script_down_w_f", S, 640, 120, EKey::Magenta, "script down v1", [](CCanvas& c) {
        c.Clear({0, 0, 0, 0});
        c.Panel(5, 0, 630, 116, 90);
        c.FillRect(10, 9, 84, 100, {0.02, 0.01, 0.01, 1});
        c.GoldFrame(10, 9, 84, 100, 2);
        Window(c, 102, 16, 520, 86);
    });
    // The script scene's window parts (named by the staging description, black is transparent).
    const char* U = packs::kScriptUi;
    Add(
        out, "script\\window", U, 600, 104, EKey::Black, "script window v1",
        [](CCanvas& c) {
            c.Clear({0, 0, 0, 0});
            c.GoldFrame(0, 0, 600, 104, 3);
            c.Corners(5, 5, 590, 94, 12);
            for (double fx : {14.0, 510.0}) {
                // Each compartment is 80 by 96 and starts 2 pixels left of fx, which puts its
                // centre, and the cloud, at (fx + 38, 52).
                c.FillRect(fx - 2, 4, 80, 96, {0.06, 0.04, 0.04, 1});
                c.GoldFrame(fx - 2, 4, 80, 96, 2);
                c.Cloud(fx + 38, 52, 16, 0);
            }
            // The two rules run between the compartments, 18 pixels clear of each, and lie evenly
            // above and below the middle at y = 52.
            c.GoldLine(110, 14, 490, 14, 0.8);
            c.GoldLine(110, 90, 490, 90, 0.8);
        },
        "entries");
    // The same size as script\window, but painted over its full area and given no key.
    Add(
        out, "script\\window_back", U, 600, 104, EKey::None, "script back v1",
        [](CCanvas& c) {
            c.VGradient(0, 0, 600, 104, Hex("#1a1a3a"), Hex("#08081a"));
            c.Grain(0, 0, 600, 104, 0.15, 7, 30, 4);
        },
        "entries");
    Add(
        out, "script\\face_slot", U, 72, 90, EKey::Black, "face slot v1",
        [](CCanvas& c) {
            c.Clear({0, 0, 0, 0});
            cairo_set_line_width(c.cr(), 1);
            c.Colour(pal::kGold);
            c.Rect(0.5, 0.5, 71, 89);
            cairo_stroke(c.cr());
        },
        "entries");
}

}  // namespace content
