// Item pictures, soldier-type pictures, the tactic screen's formation icons and the battle
// digits.
#include <cmath>

#include "picture.h"
#include "scene.h"

namespace content {
namespace {

// Builds the drawing recipes for item pictures, soldier-type pictures, formation diagrams and
// battle digits, and appends them to the caller's list. AddThingPictures walks the world's items
// and soldiers and then two fixed ranges, pairing a name and size with a closure that holds the
// numbers its painter needs. Each painter works in fixed pixel coordinates, so the size given at
// registration and the numbers inside the painter must change together. Within a painter the cairo
// path, source colour and line width are shared state: a shape is traced first, then filled or
// stroked, and later shapes cover earlier ones.
void Add(CPictures& out, const std::string& entry, const char* family, int w, int h, EKey key,
         const std::string& recipe, std::function<void(CCanvas&)> draw) {
    out.push_back(MakePicture(entry, packs::kThings, family, w, h, key, recipe, std::move(draw)));
}

// On a 128 pixel item the glow's radius is 96, more than the 90.5 from centre to corner, so the
// corners stop just short of the darkest tone. The warm second glow fades to zero alpha and leaves
// the velvet's edge as it was.
void Velvet(CCanvas& c) {
    c.RadialGlow(c.W() / 2.0, c.H() / 2.0, c.W() * 0.75, Hex("#4a1a2a"), Hex("#12060a"));
    c.Grain(0, 0, c.W(), c.H(), 0.15, 3, 2, 2, 2);
    c.RadialGlow(c.W() / 2.0, c.H() * 0.45, c.W() * 0.4, {1, 0.85, 0.6, 0.2}, {1, 0.85, 0.6, 0});
}

// Fills and outlines whatever path the caller has just traced, so the path must be complete before
// the call, and it is gone afterwards. The light sits at (lx, ly), the base colour is reached at
// half of r, and anything beyond r keeps the dark end colour. Destroying the pattern here is fine
// because the context holds its own reference.
void Shaded(CCanvas& c, C base, double lx, double ly, double r) {
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0, lx, ly, r);
    C hi = Shade(base, 1.5), lo = Shade(base, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(p);
    cairo_set_line_width(c.cr(), 1.2);
    c.Colour({0.1, 0.05, 0.02, 0.9});
    cairo_stroke(c.cr());
}

// An id without a case still gives a finished picture, just velvet and frame. Coordinates assume a
// 128 by 128 canvas with its centre at (64, 64).
void Item(CCanvas& c, int id) {
    Velvet(c);
    cairo_t* cr = c.cr();
    switch (id) {
        case 0: {  // a bronze armlet with a tiger's fangs
            cairo_arc(cr, 64, 64, 34, 0, 2 * M_PI);
            // Running the inner circle the opposite way cancels the winding, so the fill leaves a
            // hole of radius 24. With both arcs in the same direction the armlet would be a solid
            // disc.
            cairo_arc_negative(cr, 64, 64, 24, 2 * M_PI, 0);
            Shaded(c, Hex("#b07a30"), 50, 44, 50);
            for (int i = 0; i < 6; ++i) {
                // The angles run from 27 to 153 degrees, and with y pointing down that is the
                // lower half of the ring. Each fang starts inside the band at radius 32 and ends
                // at 48. Its path stays open, so the fill closes it but no outline is drawn across
                // the base.
                double a = M_PI * (0.15 + i * 0.14);
                cairo_move_to(cr, 64 + std::cos(a) * 32, 64 + std::sin(a) * 32);
                cairo_line_to(cr, 64 + std::cos(a + 0.06) * 48, 64 + std::sin(a + 0.06) * 48);
                cairo_line_to(cr, 64 + std::cos(a + 0.12) * 32, 64 + std::sin(a + 0.12) * 32);
                Shaded(c, Hex("#f0e8d0"), 64, 90, 30);
            }
            break;
        }
        case 1:
        case 6:
        case 7:
        case 8: {  // a book or a scroll
            // Id 1 is the book; the three scrolls share one drawing and differ only in the metal
            // of their rods.
            if (id == 1) {
                c.RoundRect(30, 26, 68, 80, 4);
                Shaded(c, Hex("#2a3a7a"), 50, 40, 80);
                c.FillRect(36, 30, 56, 72, {1, 1, 1, 0.06});
                // The step of 1.256 radians is a fifth of a turn, which spaces the five dots
                // evenly on a circle of radius 16.
                for (int i = 0; i < 5; ++i) {
                    cairo_arc(cr, 64 + std::cos(i * 1.256) * 16, 62 + std::sin(i * 1.256) * 16, 2.5,
                              0, 2 * M_PI);
                    c.Colour(pal::kGoldLight);
                    cairo_fill(cr);
                }
                c.GoldFrame(34, 30, 60, 72, 1.5);
            } else {
                C metal = id == 6 ? Hex("#b07a40") : id == 7 ? Hex("#c8ccd4") : Hex("#e8c050");
                c.Rect(34, 40, 60, 48);
                Shaded(c, Hex("#e8dcb8"), 50, 50, 60);
                for (int i = 0; i < 5; ++i)
                    c.FillRect(40, 48 + i * 7, 48, 1.5, {0.2, 0.15, 0.1, 0.5});
                // The rods come after the sheet because they overlap it: the sheet spans y 40 to
                // 88, the rods 34 to 44 and 86 to 96.
                for (double ry : {34.0, 86.0}) {
                    c.RoundRect(26, ry, 76, 10, 5);
                    Shaded(c, metal, 50, ry, 40);
                }
            }
            break;
        }
        case 2: {  // a necklace of moonlight
            // With y down this arc is the lower bowl of the thread. It reaches y 72, while the
            // pearl begins at y 70, so the pearl painted later hides the join.
            cairo_arc(cr, 64, 40, 32, 0.2, M_PI - 0.2);
            cairo_set_line_width(cr, 2);
            c.Colour(Hex("#d8dce8"));
            cairo_stroke(cr);
            c.RadialGlow(64, 82, 30, {0.8, 0.9, 1, 0.6}, {0.8, 0.9, 1, 0});
            cairo_arc(cr, 64, 82, 12, 0, 2 * M_PI);
            Shaded(c, Hex("#c8d8f8"), 60, 78, 14);
            break;
        }
        case 3: {  // a gold seal
            c.RoundRect(38, 58, 52, 40, 4);
            Shaded(c, Hex("#d8a830"), 50, 62, 50);
            // The knob's path is left open along y 58, the top edge of the block, so no extra
            // outline is stroked where the two meet.
            cairo_move_to(cr, 52, 58);
            cairo_curve_to(cr, 48, 30, 80, 30, 76, 58);
            Shaded(c, Hex("#d8a830"), 60, 38, 30);
            c.Text("印", EFont::Kai, 22, 38, 62, 52, 34, EAlign::Centre, Hex("#7a4a10"));
            break;
        }
        case 4: {  // a red jade pendant
            cairo_move_to(cr, 64, 20);
            cairo_line_to(cr, 64, 40);
            c.Colour(pal::kGold);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_arc(cr, 64, 70, 28, 0, 2 * M_PI);
            cairo_arc_negative(cr, 64, 70, 9, 2 * M_PI, 0);
            Shaded(c, Hex("#c02a2a"), 54, 58, 36);
            for (int k = 0; k < 3; ++k)
                c.FillRect(60 + k * 3, 100 + k * 2, 1.5, 14, pal::kCinnabar);
            break;
        }
        case 5: {  // a dragon's scale
            cairo_move_to(cr, 64, 22);
            cairo_curve_to(cr, 104, 40, 100, 90, 64, 108);
            cairo_curve_to(cr, 28, 90, 24, 40, 64, 22);
            Shaded(c, Hex("#2a7a8a"), 52, 44, 70);
            // The arcs shrink from radius 18 to 12 as they go down, following the scale as it
            // narrows to its point.
            for (int i = 0; i < 4; ++i) {
                cairo_arc(cr, 64, 40 + i * 16, 18 - i * 2, 0.3, M_PI - 0.3);
                cairo_set_line_width(cr, 1);
                c.Colour({0.8, 1, 1, 0.4});
                cairo_stroke(cr);
            }
            break;
        }
        default:
            break;
    }
    c.GoldFrame(0, 0, 128, 128, 2);
}

// A small company of the soldier type: three of its warriors' figures in a landscape.
void Soldier(CCanvas& c, int type, const std::string& words) {
    // The seed depends only on the type, so a soldier type keeps its landscape from one run to the
    // next.
    PaintScene(c, words, Hash64("soldier" + std::to_string(type)), 0, 0, c.W(), c.H());
    // Type 3, for example, is shown by warrior 253.
    int warrior = 250 + type;
    PaintFigureOf(c, warrior, 46, 118, 84, false);
    PaintFigureOf(c, warrior, 116, 118, 84, true);
    // The middle figure is larger and painted last, so it stands in front of the other two.
    PaintFigureOf(c, warrior, 80, 124, 100, false);
    c.GoldFrame(0, 0, c.W(), c.H(), 2);
}

// Formation diagrams on the tactic screen: companies as blocks, the enemy drawn mirrored.
void Formation(CCanvas& c, int k, bool enemy) {
    c.Clear({0, 0, 0, 0});
    cairo_t* cr = c.cr();
    C col = enemy ? Hex("#b02418") : Hex("#2a4a9a");
    auto block = [&](double x, double y, double w, double h) {
        // Mirrors about the 180 pixel width. The block's own width is subtracted too, since x
        // names its left edge: x 40 with width 20 becomes 120, and its far edge lands on 140, the
        // mirror of 40.
        if (enemy) x = 180 - x - w;
        c.RoundRect(x, y, w, h, 2);
        c.Colour(col);
        cairo_fill_preserve(cr);
        c.Colour({0.05, 0.02, 0.02, 1});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        c.FillRect(x + 1, y + 1, w - 2, 2, {1, 1, 1, 0.3});
    };
    auto arrow = [&](double x0, double y0, double x1, double y1) {
        if (enemy) x0 = 180 - x0, x1 = 180 - x1;
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        c.Colour(pal::kCinnabar);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The angle is taken after mirroring, so the head turns with the shaft. The tip lies 6
        // pixels past the end of the line and the barbs 8 pixels away, about 137 degrees to either
        // side. The head reuses the colour set for the shaft.
        double a = std::atan2(y1 - y0, x1 - x0);
        cairo_move_to(cr, x1 + std::cos(a) * 6, y1 + std::sin(a) * 6);
        cairo_line_to(cr, x1 + std::cos(a + 2.4) * 8, y1 + std::sin(a + 2.4) * 8);
        cairo_line_to(cr, x1 + std::cos(a - 2.4) * 8, y1 + std::sin(a - 2.4) * 8);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    const char* label = "";
    switch (k) {
        case 1:
            label = "背水";
            block(40, 40, 20, 60);
            block(70, 50, 50, 40);
            arrow(120, 70, 150, 70);
            break;
        case 2:
            label = "專守";
            for (int i = 0; i < 3; ++i) block(40, 28 + i * 30, 36, 22);
            block(84, 40, 14, 60);
            break;
        case 3:
            label = "攻守";
            block(50, 30, 30, 30);
            block(50, 80, 30, 30);
            block(90, 55, 30, 30);
            arrow(120, 70, 146, 70);
            break;
        case 4:
            label = "專攻";
            block(40, 50, 70, 40);
            arrow(110, 70, 150, 70);
            arrow(90, 48, 140, 36);
            arrow(90, 92, 140, 104);
            break;
        case 5:
            label = "失敗";
            {
                // A fixed seed repeats the same scatter on every redraw, and the enemy's version
                // is its mirror image. Blocks start no further right than x 130, so they end by
                // 144.
                CRng rng(5);
                for (int i = 0; i < 7; ++i)
                    block(30 + rng.Range(0, 100), 24 + rng.Range(0, 80), 14, 12);
                break;
            }
        case 6:
            label = "波狀";
            for (int i = 0; i < 4; ++i) block(40 + i * 22, 28 + (i % 2) * 10, 14, 80);
            break;
        case 7:
            label = "三方";
            block(70, 55, 30, 30);
            block(40, 25, 24, 24);
            block(40, 91, 24, 24);
            block(106, 58, 24, 24);
            break;
        case 8:
            label = "必殺";
            {
                // Drawn without the block and arrow helpers, so both sides get the same picture.
                // The rings have radii 18, 32 and 46 and grow fainter outward.
                for (int r = 0; r < 3; ++r) {
                    cairo_arc(cr, 90, 70, 18 + r * 14, 0, 2 * M_PI);
                    c.Colour({0.6, 0.3, 1, 0.8 - r * 0.2});
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                }
                for (int i = 0; i < 6; ++i) {
                    double a = i * M_PI / 3;
                    cairo_move_to(cr, 90 + std::cos(a) * 46, 70 + std::sin(a) * 46);
                    // Each line joins two of six points 120 degrees apart, which makes two crossed
                    // triangles. The six lines gather in one path and are stroked together after
                    // the loop.
                    cairo_line_to(cr, 90 + std::cos(a + 2.09) * 46, 70 + std::sin(a + 2.09) * 46);
                }
                cairo_set_line_width(cr, 1.2);
                c.Colour(pal::kGoldLight);
                cairo_stroke(cr);
                break;
            }
        case 9:
            label = "鶴翼";
            // The distance from the middle row sets the advance: x runs 84, 62, 40, 62, 84, so the
            // wings lead and the centre hangs back. Case 10 subtracts the same distance and puts
            // the centre in front.
            for (int i = 0; i < 5; ++i) block(40 + std::abs(i - 2) * 22, 22 + i * 20, 22, 16);
            arrow(100, 70, 150, 70);
            break;
        case 10:
            label = "鋒矢";
            for (int i = 0; i < 5; ++i) block(110 - std::abs(i - 2) * 22, 22 + i * 20, 22, 16);
            arrow(130, 70, 158, 70);
            break;
        case 11:
            label = "方圓";
            for (int i = 0; i < 8; ++i) {
                double a = i * M_PI / 4;
                // The ring is centred on (80, 62) because a block is placed by its corner; half a
                // block more puts the visual centre at (88, 70).
                block(80 + std::cos(a) * 40, 62 + std::sin(a) * 40, 16, 16);
            }
            break;
    }
    // The label goes on last because some formations reach below its top edge at y 112, such as
    // the blocks of case 6, which end at 118.
    c.Title(label, 16, 10, 112, 160, 20, EAlign::Centre);
}

// The numeral is drawn dark and then gold in the same box, so the dark shows only where the gold
// leaves it uncovered. Both calls must keep the same font, size and box. The digit must be 0 to 9
// to give a numeral.
void Digit(CCanvas& c, int d) {
    c.Clear({0, 0, 0, 0});
    std::string s(1, static_cast<char>('0' + d));
    c.Text(s, EFont::Ming, 24, 0, 0, 18, 24, EAlign::Centre, Hex("#1a0a04"), 2.4,
           {0.1, 0.04, 0.02, 1});
    cairo_t* cr = c.cr();
    // Gold numerals with a light top half.
    cairo_save(cr);
    c.Text(s, EFont::Ming, 24, 0, 0, 18, 24, EAlign::Centre, pal::kGold);
    cairo_restore(cr);
}

}  // namespace

// The closures capture by value, so they depend neither on the loop variables nor on buf, which is
// overwritten for the next name.
void AddThingPictures(const CArt& art, CPictures& out) {
    char buf[64];
    for (const auto& it : art.world.items) {
        std::snprintf(buf, sizeof buf, "item\\%02d", it.id);
        int id = it.id;
        // The item's name goes only into the recipe text; the drawing is chosen by id alone.
        Add(out, buf, "items", 128, 128, EKey::None, "item v1 " + it.name,
            [id](CCanvas& c) { Item(c, id); });
    }
    const CRecipeFile& r = art.Recipe("scenes");
    const std::string faces = art.Recipe("faces").text;
    for (const auto& s : art.world.soldiers) {
        std::snprintf(buf, sizeof buf, "soldier\\%03d", s.id);
        static const char* kLand[] = {"day hills", "dusk hills", "day forest", "dawn hills",
                                      "day mountains"};
        // The default landscape repeats every five ids: id 7 gives 7 % 5 = 2, hence "day forest
        // low". Ids must not be negative, as the remainder indexes the table.
        std::string words =
            r.Get("soldiers", std::to_string(s.id), std::string(kLand[s.id % 5]) + " low");
        int type = s.id;
        Add(out, buf, "soldiers", 160, 128, EKey::None, words + "|" + faces,
            [type, words](CCanvas& c) { Soldier(c, type, words); });
    }
    for (int k = 1; k <= 11; ++k)
        for (int e = 0; e < 2; ++e) {
            // Formation 1 becomes pon01 for one side and pon01a for the enemy. All 22 pictures
            // share one recipe text, so only the entry name tells them apart.
            std::snprintf(buf, sizeof buf, "pon\\pon%02d%s", k, e ? "a" : "");
            Add(out, buf, "battle-icons", 180, 140, EKey::Magenta, "pon v1",
                [k, e](CCanvas& c) { Formation(c, k, e == 1); });
        }
    for (int d = 0; d < 10; ++d) {
        std::snprintf(buf, sizeof buf, "font\\%d", d);
        Add(out, buf, "battle-icons", 18, 24, EKey::Magenta, "digit v1",
            [d](CCanvas& c) { Digit(c, d); });
    }
}

}  // namespace content
