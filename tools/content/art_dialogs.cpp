// The drawn dialogs and their buttons, from content/art/dialogs.txt.
#include <cmath>

#include "data/resource_names.h"
#include "picture.h"
#include "vocabulary.h"

namespace content {

// Builds the dialog panels and their buttons as picture records whose draw closures paint only
// when they are called. AddDialogPictures walks the dialogs recipe: a section with a usable size
// becomes a panel painted by DrawDialog, and the buttons section yields one picture for each state
// a button has, painted by DrawButton. The check box and ability marks are appended with drawings
// fixed in the code. Panels paint their items in recipe order, so a later item covers an earlier
// one where they overlap. Closures own copies of what they need, and seeds come from names or
// positions, so a repeated run asks for the same random marks.
const CVocabulary& DialogAreas() {
    static const CVocabulary kWords("title well rows face picture button rule");
    return kWords;
}

namespace {

void Plaque(CCanvas& c, double x, double y, double w, double h) {
    // A title plaque: deep red lacquer with a gold underline and small end ornaments.
    c.VGradient(x, y, w, h, Hex("#5a0e0a"), Hex("#2a0604"));
    // The grain's seed comes from the position: a plaque at 10, 20 gets 10 * 7 + 20 = 90. The same
    // place therefore asks for the same grain in every run.
    c.Grain(x, y, w, h, 0.18, static_cast<std::uint32_t>(x * 7 + y), 30, 3);
    c.GoldLine(x + 4, y + h - 1.5, x + w - 4, y + h - 1.5, 1.2);
    c.FillRect(x, y, w, 1, {1, 0.9, 0.7, 0.15});
    for (double ex : {x + 3.0, x + w - 3.0}) {
        cairo_arc(c.cr(), ex, y + h / 2, 1.8, 0, 2 * M_PI);
        c.Colour(pal::kGold);
        cairo_fill(c.cr());
    }
}

// Splits a well into n equal rows of whole-pixel height. The rounding down leaves any remainder
// under the last row: 100 high with 3 rows gives 33 each and one spare pixel. A count of zero or
// less leaves just the empty well.
void Rows(CCanvas& c, double x, double y, double w, double h, int n) {
    c.Well(x, y, w, h, {0.07, 0.05, 0.06, 1});
    double rh = std::floor(h / n);
    for (int i = 0; i < n; ++i) {
        double ry = y + i * rh;
        if (i % 2) c.FillRect(x, ry, w, rh, {1, 0.85, 0.6, 0.035});
        // The first row needs no separator because the well's own edge closes it. The others get a
        // gold line with a dark one a pixel below, which reads as a groove.
        if (i) {
            c.FillRect(x + 3, ry - 0.5, w - 6, 1, {0.55, 0.42, 0.2, 0.45});
            c.FillRect(x + 3, ry + 0.5, w - 6, 1, {0, 0, 0, 0.5});
        }
    }
}

// The rectangle given is the face's opening itself. The frame grows 4 pixels outward from it, so
// neighbouring items must leave that much room.
void FaceFrame(CCanvas& c, double x, double y, double w, double h) {
    c.FillRect(x - 4, y - 4, w + 8, h + 8, {0.02, 0.01, 0.01, 1});
    c.GoldFrame(x - 4, y - 4, w + 8, h + 8, 2);
    c.Well(x, y, w, h, {0.12, 0.1, 0.12, 1}, false);
}

// Reaches 2 pixels beyond the button's rectangle on each side, so a ring of the seat still shows
// when a button of that same size lies on top.
void ButtonSeat(CCanvas& c, double x, double y, double w, double h) {
    c.RoundRect(x - 2, y - 2, w + 4, h + 4, 3);
    c.Colour({0, 0, 0, 0.55});
    cairo_fill(c.cr());
    c.RoundRect(x - 1.5, y - 1.5, w + 3, h + 3, 3);
    c.Colour({0.55, 0.42, 0.2, 0.5});
    cairo_set_line_width(c.cr(), 1);
    cairo_stroke(c.cr());
}

void DrawDialog(CCanvas& c, const std::vector<std::pair<std::string, std::string>>& items,
                std::uint32_t seed) {
    // The clear has to come before the clip, because afterwards the corners outside the rounded
    // outline can no longer be painted and must already be transparent.
    const double W = c.W(), H = c.H();
    c.Clear({0, 0, 0, 0});
    // The panel, with rounded outer corners transparent.
    c.RoundRect(0, 0, W, H, 6);
    cairo_clip(c.cr());
    c.Lacquer(0, 0, W, H, pal::kLacquer, seed);
    // A faint cloud pattern pressed into the lacquer.
    CRng rng(seed);
    // The number of clouds follows the area, with two as the least: a 300 x 180 panel gets 54000 /
    // 9000 + 2 = 8.
    for (int i = 0; i < static_cast<int>(W * H / 9000) + 2; ++i) {
        cairo_save(c.cr());
        cairo_t* cr = c.cr();
        // Position and size are drawn in a fixed order from one generator, so an extra draw here
        // would move all the clouds that follow.
        double cx = rng.Range(0, W), cy = rng.Range(0, H), s = rng.Range(14, 26);
        cairo_translate(cr, cx, cy);
        for (int k = 0; k < 3; ++k) {
            // Angles from pi to 2 pi give the upper half circle, since y grows downwards. The
            // three arcs join into one scalloped line because cairo links each arc to the current
            // point.
            cairo_arc(cr, k * s * 0.6 - s * 0.6, 0, s * 0.35, M_PI, 2 * M_PI);
        }
        cairo_set_line_width(cr, 1);
        c.Colour({0.8, 0.6, 0.3, 0.05});
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    c.GoldFrame(0, 0, W, H, 3);
    // Corner ornaments take a tenth of the shorter side, held between 8 and 15: a side of 120
    // gives 12, one of 60 gives 8.
    c.Corners(6, 6, W - 12, H - 12, std::clamp(std::min(W, H) / 10, 8.0, 15.0));
    for (const auto& [key, value] : items) {
        auto v = ParseNumbers(value);
        if (key == "size" || v.size() < 4) continue;
        // The recipe gives two opposite corners, not a size: 10, 8, 110, 28 is a box of 100 x 20
        // at 10, 8. A fifth number counts only for rows, which otherwise have one row.
        double x = v[0], y = v[1], w = v[2] - v[0], h = v[3] - v[1];
        if (key == "title")
            Plaque(c, x, y, w, h);
        else if (key == "well")
            c.Well(x, y, w, h);
        else if (key == "rows")
            Rows(c, x, y, w, h, v.size() > 4 ? static_cast<int>(v[4]) : 1);
        else if (key == "face")
            FaceFrame(c, x, y, w, h);
        else if (key == "picture") {
            c.FillRect(x - 3, y - 3, w + 6, h + 6, {0.02, 0.01, 0.01, 1});
            c.GoldFrame(x - 3, y - 3, w + 6, h + 6, 1.5);
            c.Well(x, y, w, h, {0.1, 0.09, 0.08, 1}, false);
        } else if (key == "button")
            ButtonSeat(c, x, y, w, h);
        else if (key == "rule")
            c.GoldLine(x, y + h / 2, x + w, y + h / 2, 1.2);
    }
    // Lifts the rounded clip again, so that later drawing on this canvas can reach the corners.
    cairo_reset_clip(c.cr());
}

// The states of a button are those the program loads pictures for.
using EState = valdane::res::EButtonState;

// Paints one button in one state. The names data and warrior are hollow frames and return early;
// other names get a filled body, then arrows, studs or the label. A label of a single dash means
// no text.
void DrawButton(CCanvas& c, const std::string& name, const std::string& label, EState st) {
    const double W = c.W(), H = c.H();
    cairo_t* cr = c.cr();
    c.Clear({0, 0, 0, 0});
    if (name == "data" || name == "warrior") {
        // A frame only: the slot's label or the member's face shows through the middle.
        double t = name == "data" ? 3 : 2;
        C col = st == EState::Hilight ? pal::kGoldLight
                : st == EState::Push  ? pal::kCinnabar
                                      : Shade(pal::kGold, 0.75);
        cairo_set_line_width(cr, t);
        // The same rectangle is stroked twice, wide and dark, then narrower in the state's colour,
        // which leaves a dark rim along the frame. For data the widths are 4.5 and 2.5.
        c.Rect(t / 2, t / 2, W - t, H - t);
        c.Colour({0.05, 0.02, 0.01, 1});
        cairo_set_line_width(cr, t + 1.5);
        cairo_stroke(cr);
        // The path must be built again because cairo_stroke used up the first one.
        c.Rect(t / 2, t / 2, W - t, H - t);
        c.Colour(col);
        cairo_set_line_width(cr, t - 0.5);
        cairo_stroke(cr);
        if (st == EState::Hilight)
            for (double cx : {4.0, W - 4})
                for (double cy : {4.0, H - 4}) {
                    cairo_arc(cr, cx, cy, 2.6, 0, 2 * M_PI);
                    c.Colour(pal::kGoldLight);
                    cairo_fill(cr);
                }
        return;
    }
    const bool push = st == EState::Push, hi = st == EState::Hilight;
    // A pushed button moves its arrow or studs one pixel down, and its text one pixel right and
    // down, so it seems to sink.
    double off = push ? 1 : 0;
    C top = hi ? Hex("#c8321e") : push ? Hex("#4a0a06") : Hex("#8a1a10");
    C bottom = hi ? Hex("#6a0e08") : push ? Hex("#2a0402") : Hex("#3a0604");
    // Insetting by half a pixel puts the one-pixel border on whole pixels, which keeps it sharp.
    // The radius shrinks on low buttons: 4 at a height of 18, but 3 at 9.
    c.RoundRect(0.5, 0.5, W - 1, H - 1, std::min(4.0, H / 3));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The path is kept because the border below strokes the same outline. The pattern can be
    // destroyed right after, as the context no longer needs it once the source colour is replaced.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1);
    c.Colour(hi ? pal::kGoldLight : pal::kGold);
    cairo_stroke(cr);
    // A raised button shines over the top 30 percent of its height, 5.4 pixels of 18. A pushed one
    // has a thin shadow under its upper edge instead.
    if (!push)
        c.FillRect(2, 1.5, W - 4, std::max(1.0, H * 0.3), {1, 0.9, 0.75, hi ? 0.22 : 0.12});
    else
        c.FillRect(2, 1.5, W - 4, 1.5, {0, 0, 0, 0.5});
    if (name == "up" || name == "down") {
        bool up = name == "up";
        // The tip lies at the top for up and at the bottom for down, with the 9-pixel base at the
        // opposite end.
        cairo_move_to(cr, W / 2, up ? 1.5 + off : H - 1.5 + off);
        cairo_line_to(cr, W / 2 + 4.5, up ? H - 1.5 + off : 1.5 + off);
        cairo_line_to(cr, W / 2 - 4.5, up ? H - 1.5 + off : 1.5 + off);
        cairo_close_path(cr);
        c.Colour(hi ? pal::kGoldLight : pal::kGold);
        cairo_fill(cr);
        return;
    }
    if (name == "set") {
        // The all-button carries its label from the dialog; only the studs are drawn here.
        for (double cx : {8.0, W - 8}) {
            cairo_arc(cr, cx, H / 2 + off, 2.5, 0, 2 * M_PI);
            c.Colour(pal::kGold);
            cairo_fill(cr);
        }
        return;
    }
    if (label != "-")
        c.Text(label, EFont::Kai, std::min(14.0, H - 3), off, off, W, H, EAlign::Centre,
               hi     ? pal::kGoldLight
               : push ? Shade(pal::kGold, 0.8)
                      : pal::kGold,
               1.2, {0.15, 0.03, 0.01, 1});
}

}  // namespace

// Appends to out without clearing it. Panels come first, then buttons, check boxes and the ability
// marks.
void AddDialogPictures(const CArt& art, CPictures& out) {
    const CRecipeFile& r = art.Recipe("dialogs");
    for (const auto& [name, items] : r.sections) {
        if (name == "buttons") continue;
        // A section yields a picture only if its size has exactly two numbers. If size is given
        // more than once, the last one counts.
        std::vector<double> size;
        for (const auto& kv : items)
            if (kv.first == "size") size = ParseNumbers(kv.second);
        if (size.size() != 2) continue;
        CPicture p;
        p.entry = "dlg\\" + name;
        p.pack = packs::kDialogs;
        p.family = "dialogs";
        p.width = static_cast<int>(size[0]);
        p.height = static_cast<int>(size[1]);
        p.key = EKey::Magenta;
        p.recipe = r.SectionText(name);
        // Hashing the name gives each panel a seed that stays put when sections are reordered or
        // resized.
        auto seed = static_cast<std::uint32_t>(Hash64(name));
        // The closure takes its own copy of the items, so drawing later does not depend on the
        // loop variables or the recipe.
        auto copy = items;
        p.draw = [copy, seed](CCanvas& c) { DrawDialog(c, copy, seed); };
        out.push_back(p);
    }
    if (const auto* buttons = r.Section("buttons")) {
        for (const auto& [name, value] : *buttons) {
            auto f = SplitFields(value);
            // Width, height and label are all required, and an entry with fewer fields is skipped.
            // So is one whose name FindButton does not know.
            if (f.size() < 3) continue;
            int w = static_cast<int>(IntOr(f[0], 69)), h = static_cast<int>(IntOr(f[1], 18));
            std::string label = Trim(f[2]);
            const valdane::res::CButtonName* button = valdane::res::FindButton(name);
            if (!button) continue;
            struct CState {
                std::string suffix;
                EState st;
            };
            std::vector<CState> states;
            for (auto st : {EState::Normal, EState::Push, EState::Hilight})
                if (button->Has(st))
                    states.push_back(
                        {std::string(valdane::res::kButtonStateSuffix[static_cast<int>(st)]), st});
            for (auto s : states) {
                CPicture p;
                p.entry = "btn\\" + name + s.suffix;
                p.pack = packs::kDialogs;
                p.family = "dialogs";
                p.width = w;
                p.height = h;
                p.key = EKey::Magenta;
                p.dither = false;
                // The suffix keeps the recipe texts of a button's states apart, since they share
                // name and value.
                p.recipe = name + "=" + value + s.suffix;
                std::string n = name;
                p.draw = [n, label, s](CCanvas& c) { DrawButton(c, n, label, s.st); };
                out.push_back(p);
            }
        }
    }
    for (bool on : {true, false}) {
        CPicture p;
        p.entry = on ? "btn\\check_button_on" : "btn\\check_button_off";
        p.pack = packs::kDialogs;
        p.family = "dialogs";
        p.width = 16;
        p.height = 16;
        p.key = EKey::Magenta;
        p.dither = false;
        p.recipe = on ? "check on v1" : "check off v1";
        p.draw = [on](CCanvas& c) {
            c.Clear({0, 0, 0, 0});
            c.Well(2, 2, 12, 12, {0.08, 0.06, 0.06, 1}, false);
            cairo_set_line_width(c.cr(), 1.2);
            c.Colour(pal::kGold);
            c.Rect(1.5, 1.5, 13, 13);
            cairo_stroke(c.cr());
            if (on) {
                // The tick comes after the frame because its long stroke ends at 14, 2, on top of
                // the frame's upper right corner.
                cairo_move_to(c.cr(), 4, 8);
                cairo_line_to(c.cr(), 7, 12);
                cairo_line_to(c.cr(), 14, 2);
                cairo_set_line_width(c.cr(), 2.4);
                c.Colour(pal::kCinnabar);
                cairo_stroke(c.cr());
            }
        };
        out.push_back(p);
    }
    {
        // Ability marks: a lit jade pip and an empty one, 12 x 12 each.
        CPicture p;
        p.entry = "btn\\ability_mark";
        p.pack = packs::kDialogs;
        p.family = "dialogs";
        p.width = 24;
        p.height = 12;
        p.key = EKey::Magenta;
        p.dither = false;
        p.recipe = "ability v1";
        p.draw = [](CCanvas& c) {
            c.Clear({0, 0, 0, 0});
            for (int i = 0; i < 2; ++i) {
                // The centres fall at 6 and 18, and each lozenge reaches 5 pixels sideways, so
                // both stay inside their own 12-pixel half.
                double cx = 6 + i * 12;
                cairo_move_to(c.cr(), cx, 1);
                cairo_line_to(c.cr(), cx + 5, 6);
                cairo_line_to(c.cr(), cx, 11);
                cairo_line_to(c.cr(), cx - 5, 6);
                cairo_close_path(c.cr());
                c.Colour(i == 0 ? pal::kJade : C{0.15, 0.12, 0.1, 1});
                cairo_fill_preserve(c.cr());
                c.Colour(pal::kGold);
                cairo_set_line_width(c.cr(), 1);
                cairo_stroke(c.cr());
                if (i == 0) c.FillRect(cx - 1.5, 3.5, 2, 2, {1, 1, 1, 0.7});
            }
        };
        out.push_back(p);
    }
}

}  // namespace content
