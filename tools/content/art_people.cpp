// Portraits and figures of the warriors, built from a library of parts (head shapes, eyes,
// brows, noses, mouths, hair, beards, helmets, crowns, hoods, armour, robes) with light and
// shadow. A warrior's face and figure come from the same look, so they match.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "art_sprites.h"
#include "data/resource_names.h"
#include "look.h"
#include "picture.h"
#include "scene.h"

namespace content {
namespace {

// ------------------------------------------------------------------------ the parts

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // cairo_save and cairo_restore cover the matrix but not the current path, so the unit circle
    // stays in the path as an rx by ry ellipse, and a later stroke keeps an even width. The arc
    // joins onto a current point if one exists, so call this with an empty path. Neither radius
    // may be zero, because that makes the matrix singular and puts the context in an error state.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Fills the current path from a light point at (lx, ly): the 1.25 shade there, the plain colour at
// 55% of r and the 0.62 shade at r. Cairo pads gradients, so the dark tone carries on beyond r.
// The path survives the fill so that Outline can stroke the same shape; a caller that doesn't
// outline has to call cairo_new_path before starting the next shape.
void ShadedFill(CCanvas& c, C base, double lx, double ly, double r) {
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0, lx, ly, r);
    C hi = Shade(base, 1.25), lo = Shade(base, 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, base.a);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    // The context took its own reference in cairo_set_source, so this drops only the local one.
    cairo_pattern_destroy(p);
}

// Strokes the path left by a fill and uses it up, which ends the shape. The width is in user
// units, so it grows and shrinks with the figure or head being drawn.
void Outline(CCanvas& c, double w = 0.9, C col = {0.12, 0.07, 0.05, 0.85}) {
    cairo_set_line_width(c.cr(), w);
    c.Colour(col);
    cairo_stroke(c.cr());
}

// The head, in a 76 x 92 portrait frame of reference: centre (38, 40).
void HeadShape(CCanvas& c, const CLook& k) {
    // Builds the path only; callers fill, stroke or clip it, and have to call again once a stroke
    // or clip has used it up. A jaw of 1 on a man gives a half-width of 16.5 and a chin at y 61,
    // while a woman has a fixed 14.5 and 58 whatever her jaw.
    cairo_t* cr = c.cr();
    double w = k.sex == "female" ? 14.5 : 15.5 + k.jaw, top = 20, cheek = 46,
           chin = 60 + (k.sex == "female" ? -2 : k.jaw);
    // The outline goes from the crown down the right side to the chin and back up the left,
    // mirrored about x = 38, with its widest points at y 40, the height of the eyes.
    cairo_move_to(cr, 38, top);
    cairo_curve_to(cr, 38 + w * 1.25, top, 38 + w, cheek - 14, 38 + w, cheek - 6);
    cairo_curve_to(cr, 38 + w, cheek + 4, 38 + w * 0.55, chin - 1, 38, chin);
    cairo_curve_to(cr, 38 - w * 0.55, chin - 1, 38 - w, cheek + 4, 38 - w, cheek - 6);
    cairo_curve_to(cr, 38 - w, cheek - 14, 38 - w * 1.25, top, 38, top);
    cairo_close_path(cr);
}

// Paints an eye from the back forward: socket shadow, white, iris, pupil and catchlight, then lid
// and brow on top. The side factor of -1 or 1 mirrors positions about x = 38. The colours and
// slants come from the look alone, so portrait and figure get the same expression.
void Eyes(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    double fierce = (k.ideology - 3) / 2.0;  // -1 calm .. 1 fierce
    for (int side = -1; side <= 1; side += 2) {
        double ex = 38 + side * 6.3, ey = 40;
        // The half-height shrinks with eyeShape and with a fierce temper, but a calm temper
        // doesn't widen it because negative values are cut to 0. A man with eyeShape 0 and
        // ideology 5 gets 1.6 - 0.3 = 1.3.
        double ew = k.sex == "female" ? 3.6 : 3.2, eh = (k.sex == "female" ? 2.1 : 1.6) -
                                                        0.25 * k.eyeShape -
                                                        0.3 * std::max(0.0, fierce);
        // Socket shadow.
        Ellipse(cr, ex, ey - 0.5, ew + 1.6, eh + 1.8);
        c.Colour({0.35, 0.18, 0.1, 0.18});
        cairo_fill(cr);
        // The floor of 0.9 applies to the white alone and keeps a very narrow eye from closing;
        // the lid and socket still follow the raw height.
        Ellipse(cr, ex, ey, ew, std::max(0.9, eh));
        c.Colour({0.96, 0.94, 0.9, 1});
        cairo_fill_preserve(cr);
        // The white's path was preserved so that it can become the clip here. The iris is 1.9 high
        // at half-height, often more than the eye, and the clip trims it at the lids. The matching
        // restore must come before the lid and brow, which lie outside the white and would be cut
        // off.
        cairo_save(cr);
        cairo_clip(cr);
        Ellipse(cr, ex + side * 0.2, ey, 1.7, 1.9);
        c.Colour(k.eyes);
        cairo_fill(cr);
        Ellipse(cr, ex + side * 0.2, ey, 0.8, 0.9);
        c.Colour({0.03, 0.02, 0.02, 1});
        cairo_fill(cr);
        // The -0.9 offset isn't multiplied by side, so the catchlight sits on the left of both
        // pupils, as one light from the left would put it.
        c.FillRect(ex + side * 0.2 - 0.9, ey - 1.2, 0.8, 0.8, {1, 1, 1, 0.9});
        cairo_restore(cr);
        // Upper lid, heavier for women (lashes) and the old.
        cairo_move_to(cr, ex - ew - 0.4, ey + 0.2);
        // Only the right-hand end of the lid moves with temper. On the right eye that is the outer
        // corner, which rises by 0.3 at full fierceness; on the left eye it is the inner corner,
        // which drops by 0.3. Both give the same inward slant.
        cairo_curve_to(cr, ex - ew * 0.5, ey - eh - 0.9, ex + ew * 0.5, ey - eh - 0.9,
                       ex + ew + 0.4, ey + 0.2 - side * 0.3 * fierce);
        Outline(c, k.sex == "female" ? 1.3 : 1.0, {0.1, 0.05, 0.03, 0.95});
        if (k.age == "old") {
            cairo_move_to(cr, ex - ew, ey + eh + 1.5);
            cairo_curve_to(cr, ex - 1, ey + eh + 2.6, ex + 1, ey + eh + 2.6, ex + ew,
                           ey + eh + 1.4);
            Outline(c, 0.6, {0.3, 0.15, 0.1, 0.5});
        }
        // Brow: lowered toward the nose for a fierce temper, raised and soft for a calm one.
        double inner = ey - 4.6 + 1.8 * fierce, outer = ey - 5.4 - 0.6 * fierce;
        cairo_move_to(cr, ex - side * 3.5 * -1 + 0 * side, 0);
        cairo_new_path(cr);
        // At fierce = 1 the brow runs from y 37.2 beside the nose to 34.8 at its outer end, a
        // scowl. At -1 it runs from 33.6 to 36.0, so the inner end is the higher one.
        double ix = 38 + side * 2.4, ox = 38 + side * 10.2;
        cairo_move_to(cr, ix, inner);
        cairo_curve_to(cr, ix + side * 2.5, inner - 1.6, ox - side * 2.5, outer - 1.2, ox,
                       outer + 0.8);
        C browC = Shade(k.hair, 0.7);
        // The cap style stays set on the context after this function, so strokes that follow keep
        // round ends until an enclosing restore.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // A man's brow is between 1.6 and 2.2 thick for tempers from -1 to 1; a woman's stays at
        // 1.1 because the temper term belongs to the second branch only.
        Outline(c, k.sex == "female" ? 1.1 : 1.9 + 0.3 * fierce, browC);
    }
}

void NoseMouth(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    double fierce = (k.ideology - 3) / 2.0;
    // Nose: a shadow down its side and the nostrils.
    double nl = k.nose == 2 ? 9 : 7.5;
    // Only the right side of the nose gets a line, since the light comes from the left. The tip
    // sits at 41.5 + nl, which is y 49 for most noses and 50.5 for nose 2.
    cairo_move_to(cr, 39.2, 41.5);
    cairo_curve_to(cr, 40.5, 44, 41.2, 46 + nl * 0.2, 40.6, 41.5 + nl);
    Outline(c, 0.9, {0.35, 0.18, 0.1, 0.55});
    cairo_move_to(cr, 36, 41.5 + nl);
    cairo_curve_to(cr, 37, 42.6 + nl, 39.5, 42.6 + nl, 41, 41.5 + nl);
    Outline(c, 0.9, {0.3, 0.14, 0.08, 0.7});
    // Mouth: a smile for the calm, a hard line or a snarl for the fierce.
    double my = 54 + (k.sex == "female" ? -1.5 : 0), mw = k.sex == "female" ? 4.2 : 5.2,
           curve = -1.2 * fierce + 0.4;
    // The lips are filled first so that the mouth line below runs across them instead of being
    // covered.
    if (k.sex == "female") {
        cairo_move_to(cr, 38 - mw, my);
        cairo_curve_to(cr, 38 - mw / 2, my + 2.6, 38 + mw / 2, my + 2.6, 38 + mw, my);
        cairo_curve_to(cr, 38 + mw / 2, my - 0.8, 38 - mw / 2, my - 0.8, 38 - mw, my);
        c.Colour(Hex("#b8484a"));
        cairo_fill(cr);
    }
    // The corners and the middle move in opposite directions. A calm -1 gives curve = 1.6, so the
    // corners go up by 0.48 and the middle is pulled down into a smile. A fierce 1 gives -0.8,
    // which lowers the corners by 0.24 and lifts the middle.
    cairo_move_to(cr, 38 - mw, my - curve * 0.3);
    cairo_curve_to(cr, 38 - mw / 3, my + curve, 38 + mw / 3, my + curve, 38 + mw, my - curve * 0.3);
    Outline(c, 1.0, {0.28, 0.1, 0.06, 0.9});
    if (k.ideology == 5) {
        cairo_move_to(cr, 38 - mw + 1, my + 0.5);
        cairo_line_to(cr, 38 + mw - 1, my + 0.5);
        Outline(c, 0.7, {1, 1, 1, 0.5});
    }
    // The line passes through the eye on the viewer's left. It shows over the eye because Eyes
    // runs before this function.
    if (k.scar) {
        cairo_move_to(cr, 28, 33);
        cairo_line_to(cr, 33.5, 47);
        Outline(c, 1.1, {0.55, 0.2, 0.15, 0.8});
    }
    // Cheeks: a touch of warmth.
    Ellipse(cr, 29, 49, 3.5, 2.2);
    // The colour set here serves both cheeks, as a fill leaves the source in place.
    c.Colour({0.85, 0.35, 0.3, k.sex == "female" ? 0.22 : 0.1});
    cairo_fill(cr);
    Ellipse(cr, 47, 49, 3.5, 2.2);
    cairo_fill(cr);
}

void Beard(CCanvas& c, const CLook& k) {
    // The beard level is cumulative: 0 draws nothing, 1 a moustache, and 2 or more adds the chin
    // beard. It has to follow NoseMouth, because the moustache and beard lie over the lips and
    // lower cheeks.
    if (!k.beard) return;
    cairo_t* cr = c.cr();
    C col = Shade(k.hair, 0.9);
    if (k.beard >= 1) {  // moustache
        cairo_move_to(cr, 38, 51);
        cairo_curve_to(cr, 34, 50, 31, 52, 30, 55);
        cairo_curve_to(cr, 33, 53.5, 36, 53, 38, 53);
        cairo_curve_to(cr, 40, 53, 43, 53.5, 46, 55);
        cairo_curve_to(cr, 45, 52, 42, 50, 38, 51);
        c.Colour(col);
        cairo_fill(cr);
    }
    if (k.beard >= 2) {  // beard around the chin, long for the old
        // Age overrides the level: an old man's beard hangs 16 below the chin line whatever its
        // level, while others get 12 at level 2 and 15 at level 3. The tip is at y 60 + len, so
        // the old man's reaches 76.
        double len = k.age == "old" ? 16 : 6 + 3 * k.beard;
        cairo_move_to(cr, 25, 46);
        cairo_curve_to(cr, 26, 56, 32, 60 + len * 0.4, 38, 60 + len);
        cairo_curve_to(cr, 44, 60 + len * 0.4, 50, 56, 51, 46);
        cairo_curve_to(cr, 48, 52, 44, 57, 38, 57);
        cairo_curve_to(cr, 32, 57, 28, 52, 25, 46);
        c.Colour(col);
        ShadedFill(c, col, 34, 52, 18);
        // ShadedFill kept the beard's outline in the path. Without this reset the strands' stroke
        // would also trace the edge of the beard.
        cairo_new_path(cr);
        for (int i = 0; i < 9; ++i) {
            double bx = 29 + i * 2.2;
            cairo_move_to(cr, bx, 56);
            cairo_line_to(cr, bx + 0.8, 58 + len * 0.7);
        }
        Outline(c, 0.5, Shade(col, 0.6));
    }
}

void HairBack(CCanvas& c, const CLook& k) {
    // Closed or wrapped headgear hides the hair, so nothing is drawn for it. Crowns, circlets,
    // open helmets, fur caps, horns, bandanas and leaves let it show. Callers draw this before the
    // body or head, so that the face and shoulders cover its middle.
    if (k.head == "helm" || k.head == "hood" || k.head == "bald" || k.head == "turban" ||
        k.head == "kabuto")
        return;
    cairo_t* cr = c.cr();
    // The length is the y at which the hair ends: 80 for most women and 64 for hairStyle 3, and 48
    // for most men and 68 for hairStyle 4. The shoulders begin near y 64, so the longer styles
    // fall behind them.
    double len = k.sex == "female" ? (k.hairStyle == 3 ? 64 : 80) : k.hairStyle == 4 ? 68 : 48;
    cairo_move_to(cr, 20, 36);
    cairo_curve_to(cr, 14, 6, 62, 6, 56, 36);
    cairo_curve_to(cr, 58, 50, 58, len - 8, 55, len);
    cairo_line_to(cr, 21, len);
    cairo_curve_to(cr, 18, len - 8, 18, 50, 20, 36);
    c.Colour(k.hair);
    ShadedFill(c, k.hair, 30, 24, 50);
    cairo_new_path(cr);
}

void HairFront(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    // A bald head gets a pale glint on the upper left of the scalp and nothing else.
    if (k.head == "bald") {
        Ellipse(cr, 33, 24, 5, 2);
        c.Colour({1, 1, 1, 0.25});
        cairo_fill(cr);
        return;
    }
    // An open helmet isn't in this list, so its wearer still gets a fringe, which Headgear then
    // partly covers.
    if (k.head == "helm" || k.head == "hood" || k.head == "turban" || k.head == "kabuto") return;
    // The hairline and the fringe, by style.
    cairo_move_to(cr, 21.5, 40);
    // The arc over the top is common to the styles and ends at the right temple, (54.5, 40). A
    // style draws only its hairline back to the left temple, (21.5, 40). A new style has to end
    // there too, or the closing line will cut across the forehead.
    cairo_curve_to(cr, 17, 8, 59, 8, 54.5, 40);
    switch (k.hairStyle) {
        case 0:  // swept
            cairo_curve_to(cr, 52, 30, 44, 26, 33, 30);
            cairo_curve_to(cr, 28, 31, 24, 34, 21.5, 40);
            break;
        case 1:  // parted
            cairo_curve_to(cr, 52, 28, 42, 25, 40, 28);
            cairo_curve_to(cr, 36, 25, 26, 28, 21.5, 40);
            break;
        case 2:  // fringe
            // Six points step leftward from x 54 to 22.5 while y alternates between 31 and 34,
            // which gives the jagged fringe.
            for (int i = 0; i < 6; ++i) cairo_line_to(cr, 54 - i * 6.3, 31 + (i % 2) * 3);
            cairo_line_to(cr, 21.5, 40);
            break;
        default:  // high forehead
            // Styles without a case of their own land here, including 3 and 4, which HairBack
            // treats separately for length.
            cairo_curve_to(cr, 50, 27, 26, 27, 21.5, 40);
    }
    cairo_close_path(cr);
    c.Colour(k.hair);
    ShadedFill(c, k.hair, 32, 22, 26);
    cairo_new_path(cr);
    // Strands of light.
    for (int i = 0; i < 5; ++i) {
        // The path was cleared just above, so only these five strands are stroked, in thin white
        // at 18% opacity over the shaded hair.
        cairo_move_to(cr, 28 + i * 4, 22 + (i % 2));
        cairo_curve_to(cr, 27 + i * 4, 26, 26 + i * 4, 29, 25 + i * 4.5, 32);
    }
    Outline(c, 0.6, {1, 1, 1, 0.18});
}

void Headgear(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    // The kind of headgear is chosen by its name, and a name without a branch, such as "bald",
    // draws nothing. This comes after the face and the front hair because most pieces are meant to
    // cover part of them.
    const std::string& h = k.head;
    C metal = k.metal;
    if (h == "crown" || h == "circlet") {
        bool crown = h == "crown";
        cairo_move_to(cr, 22, 27);
        cairo_curve_to(cr, 30, 29.5, 46, 29.5, 54, 27);
        cairo_line_to(cr, 54, crown ? 22 : 25);
        if (crown)
            for (int i = 0; i < 5; ++i) {
                // The points run from right to left because the path has just come up the right
                // edge. For i = 0 the peak is at x 52 and the notch at 48; the third peak rises to
                // y 12 instead of 16. A circlet skips this and stays a thin band between y 25 and
                // 29.
                double px = 54 - i * 8;
                cairo_line_to(cr, px - 2, 16 - (i == 2 ? 4 : 0));
                cairo_line_to(cr, px - 6, 22.5);
            }
        cairo_line_to(cr, 22, crown ? 22 : 25);
        cairo_close_path(cr);
        c.Colour(pal::kGold);
        ShadedFill(c, pal::kGold, 32, 18, 26);
        Outline(c, 0.7, {0.3, 0.2, 0.05, 1});
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 30 + i * 8, 25.5, 1.4, 0, 2 * M_PI);
            c.Colour(i == 1 ? Hex("#c02030") : Hex("#2a8a5a"));
            cairo_fill(cr);
        }
    } else if (h == "helm" || h == "openhelm" || h == "kabuto") {
        // Both kinds share the dome. A closed helm adds cheek plates down to y 62 around an
        // opening from x 26 to 50, while the open ones end at y 44 with an arch over the forehead.
        bool closed = h == "helm";
        cairo_move_to(cr, 18, 44);
        cairo_curve_to(cr, 14, 8, 62, 8, 58, 44);
        if (closed) {
            cairo_line_to(cr, 56, 60);
            cairo_line_to(cr, 50, 62);
            cairo_line_to(cr, 50, 36);
            cairo_line_to(cr, 26, 36);
            cairo_line_to(cr, 26, 62);
            cairo_line_to(cr, 20, 60);
        } else {
            cairo_line_to(cr, 54, 44);
            cairo_curve_to(cr, 54, 30, 22, 30, 22, 44);
        }
        cairo_close_path(cr);
        // A kabuto has its own dark lacquer colour and ignores the look's metal.
        C m = h == "kabuto" ? Hex("#2a2a30") : metal;
        c.Colour(m);
        ShadedFill(c, m, 30, 16, 34);
        Outline(c, 0.8, {0.08, 0.06, 0.05, 1});
        // A ridge, and a crest or the horns of the kabuto.
        cairo_move_to(cr, 38, 12);
        cairo_line_to(cr, 38, 30);
        Outline(c, 1.4, Shade(m, 1.4));
        if (h == "kabuto") {
            cairo_move_to(cr, 38, 24);
            cairo_curve_to(cr, 30, 14, 22, 10, 18, 2);
            cairo_curve_to(cr, 26, 8, 32, 14, 38, 20);
            cairo_curve_to(cr, 44, 14, 50, 8, 58, 2);
            cairo_curve_to(cr, 54, 10, 46, 14, 38, 24);
            c.Colour(pal::kGold);
            cairo_fill(cr);
        } else if (k.ruler || k.ideology >= 4) {
            // The red crest marks rulers and warriors with an ideology of 4 or 5. A kabuto never
            // reaches this branch and wears its gold horns instead.
            cairo_move_to(cr, 38, 11);
            cairo_curve_to(cr, 44, 2, 58, 2, 66, 12);
            cairo_curve_to(cr, 56, 8, 46, 9, 38, 14);
            c.Colour(pal::kCinnabar);
            cairo_fill(cr);
        }
        // The dark band spans the opening from y 40 to 42.2, right across the eyes that HumanHead
        // has already painted, so it must come last.
        if (closed) c.FillRect(26, 40, 24, 2.2, {0.02, 0.02, 0.02, 0.9});
    } else if (h == "hood") {
        // The hood is one band: down the outer edge, then back along the inner one. The face stays
        // visible because the opening is outside the path, not because of any clip.
        cairo_move_to(cr, 14, 70);
        cairo_curve_to(cr, 10, 12, 66, 12, 62, 70);
        cairo_line_to(cr, 54, 70);
        cairo_curve_to(cr, 56, 40, 52, 28, 38, 27);
        cairo_curve_to(cr, 24, 28, 20, 40, 22, 70);
        cairo_close_path(cr);
        C hc = k.armour == "ninja" ? Hex("#1a1a22") : Shade(k.cloth, 0.8);
        c.Colour(hc);
        ShadedFill(c, hc, 30, 18, 50);
        cairo_new_path(cr);
        if (k.armour == "ninja") {  // the mask over the mouth
            // The mask starts at y 47, below the eyes at 40, and covers the mouth and beard area
            // already painted underneath.
            cairo_move_to(cr, 22, 47);
            cairo_curve_to(cr, 30, 45, 46, 45, 54, 47);
            cairo_line_to(cr, 52, 62);
            cairo_curve_to(cr, 44, 66, 32, 66, 24, 62);
            cairo_close_path(cr);
            c.Colour(Hex("#22222a"));
            cairo_fill(cr);
        }
    } else if (h == "fur") {
        cairo_move_to(cr, 19, 30);
        cairo_curve_to(cr, 16, 6, 60, 6, 57, 30);
        cairo_curve_to(cr, 50, 27, 26, 27, 19, 30);
        c.Colour(Hex("#5a3a22"));
        ShadedFill(c, Hex("#6a4a2a"), 32, 14, 30);
        cairo_new_path(cr);
        // The fur brim is a separate pale shape laid over the lower edge of the cap, and the grain
        // then roughens cap and brim together.
        cairo_move_to(cr, 18, 30);
        cairo_curve_to(cr, 28, 34, 48, 34, 58, 30);
        cairo_line_to(cr, 58, 25);
        cairo_curve_to(cr, 48, 29, 28, 29, 18, 25);
        cairo_close_path(cr);
        c.Colour(Hex("#d8c8a8"));
        cairo_fill(cr);
        // The grain takes its seed from the look, so redrawing the same warrior gives the same
        // fur. The cast keeps only the low 32 bits.
        c.Grain(16, 4, 44, 32, 0.4, static_cast<std::uint32_t>(k.seed), 1.5, 1.5, 2);
    } else if (h == "turban") {
        cairo_move_to(cr, 18, 34);
        cairo_curve_to(cr, 12, 6, 64, 6, 58, 34);
        cairo_curve_to(cr, 48, 28, 28, 28, 18, 34);
        // A ruler's turban is a fixed pale cloth with a red stone; others take a half-and-half mix
        // of their own cloth with cream and a blue stone.
        C tc = k.ruler ? Hex("#e8e0d0") : Mix(k.cloth, Hex("#f0e8d8"), 0.5);
        c.Colour(tc);
        ShadedFill(c, tc, 32, 12, 36);
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 20, 30 - i * 5);
            cairo_curve_to(cr, 30, 20 - i * 4, 46, 22 - i * 3, 56, 32 - i * 5);
        }
        Outline(c, 0.7, {0, 0, 0, 0.25});
        cairo_arc(cr, 38, 24, 2.2, 0, 2 * M_PI);
        c.Colour(k.ruler ? Hex("#c02030") : Hex("#2a6a8a"));
        cairo_fill(cr);
    } else if (h == "horns") {
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, 38 + s * 10, 24);
            cairo_curve_to(cr, 38 + s * 20, 18, 38 + s * 24, 8, 38 + s * 18, 0);
            cairo_curve_to(cr, 38 + s * 20, 10, 38 + s * 15, 16, 38 + s * 6, 22);
            c.Colour(Hex("#e8dcc0"));
            ShadedFill(c, Hex("#d8ccb0"), 38 + s * 14, 10, 14);
            Outline(c, 0.6);
        }
    } else if (h == "bandana") {
        cairo_move_to(cr, 20, 32);
        cairo_curve_to(cr, 18, 14, 58, 14, 56, 32);
        cairo_curve_to(cr, 46, 28, 30, 28, 20, 32);
        C bc = Hex("#a82a2a");
        c.Colour(bc);
        ShadedFill(c, bc, 32, 18, 26);
        cairo_new_path(cr);
        cairo_move_to(cr, 56, 28);
        cairo_line_to(cr, 66, 36);
        cairo_line_to(cr, 60, 40);
        cairo_close_path(cr);
        c.Colour(bc);
        cairo_fill(cr);
    } else if (h == "leaves") {
        for (int i = 0; i < 9; ++i) {
            // The angles run from 1.05 pi to 1.85 pi, where the sine is negative, so the leaves
            // arch upward over the brow. The first sits near (21, 30), the middle one near (41,
            // 22) and the last near (53, 27).
            double a = M_PI * (1.05 + i * 0.1), lx = 38 + std::cos(a) * 17,
                   ly = 32 + std::sin(a) * 10;
            Ellipse(cr, lx, ly, 3, 1.6);
            c.Colour(i % 2 ? Hex("#5a9a4a") : Hex("#3a7a3a"));
            cairo_fill(cr);
        }
    }
}

// The bust in the portrait frame. The neck goes down first so that the shoulders cover its base,
// and the head is drawn over its top afterwards. The shoulder shape overshoots the 76 x 92 frame
// on three sides, which leaves no gap at the edges.
void Body(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    // Neck.
    c.Rect(32, 54, 12, 14);
    c.Colour(Shade(k.skin, 0.8));
    cairo_fill(cr);
    // Shoulders.
    cairo_move_to(cr, -2, 94);
    cairo_curve_to(cr, -2, 74, 14, 66, 30, 64);
    cairo_line_to(cr, 46, 64);
    cairo_curve_to(cr, 62, 66, 78, 74, 78, 94);
    cairo_close_path(cr);
    const std::string& a = k.armour;
    C base = a == "plate" || a == "samurai" ? k.metal
             : a == "ninja"                 ? Hex("#22222a")
             : a == "peasant"               ? Hex("#8a7a5a")
             : a == "leather"               ? Mix(Hex("#6a4a2a"), k.cloth, 0.35)
                                            : k.cloth;
    // Samurai leave the choice above with the metal colour and get a fixed dark red here. It has
    // to happen before the fill, because the pauldrons and the chest line are also shaded from
    // this base.
    if (a == "samurai") base = Hex("#6a1a1a");
    c.Colour(base);
    ShadedFill(c, base, 24, 68, 60);
    cairo_new_path(cr);
    if (a == "plate" || a == "samurai") {
        for (int s = -1; s <= 1; s += 2) {  // pauldrons
            Ellipse(cr, 38 + s * 27, 76, 14, 9);
            c.Colour(Shade(base, 1.05));
            ShadedFill(c, base, 38 + s * 24, 70, 16);
            Outline(c, 0.8);
            if (a == "samurai")
                for (int l = 0; l < 3; ++l) {
                    // Three gold lines across the pauldron stand for the lacing, 4 units apart
                    // from y 78.
                    cairo_move_to(cr, 38 + s * 16, 78 + l * 4);
                    cairo_line_to(cr, 38 + s * 38, 78 + l * 4);
                    Outline(c, 0.8, pal::kGold);
                }
        }
        cairo_move_to(cr, 30, 66);
        cairo_line_to(cr, 38, 80);
        cairo_line_to(cr, 46, 66);
        Outline(c, 1.2, Shade(base, 1.5));
    } else if (a == "robe" || a == "monk") {
        // The crossed collar with its trim.
        cairo_move_to(cr, 28, 64);
        cairo_line_to(cr, 42, 94);
        cairo_move_to(cr, 48, 64);
        cairo_line_to(cr, 36, 88);
        Outline(c, 3, k.cloth2);
        if (a == "monk")
            for (int i = 0; i < 8; ++i) {
                // Eight beads run from x 24 to 52 and sink from y 70 to about 81.5, which gives a
                // string hanging across the chest.
                cairo_arc(cr, 24 + i * 4, 70 + std::sin(i * 0.4) * 3 + i * 1.5, 1.6, 0, 2 * M_PI);
                c.Colour(Hex("#5a2a1a"));
                cairo_fill(cr);
            }
    } else if (a == "leather") {
        cairo_move_to(cr, 20, 70);
        cairo_line_to(cr, 56, 94);
        Outline(c, 3, Hex("#3a2414"));
        c.FillRect(34, 76, 5, 5, pal::kGold);
    } else if (a == "peasant") {
        cairo_move_to(cr, 32, 64);
        cairo_curve_to(cr, 36, 70, 40, 70, 44, 64);
        Outline(c, 1.2, Shade(base, 0.6));
    }
    if (k.ruler) {  // the mantle of a ruler
        // The mantle is two separate panels in one path, filled and edged in gold together. The
        // gap between them keeps the collar or breastplate visible.
        cairo_move_to(cr, -2, 94);
        cairo_curve_to(cr, -2, 76, 8, 70, 20, 67);
        cairo_line_to(cr, 14, 94);
        cairo_close_path(cr);
        cairo_move_to(cr, 78, 94);
        cairo_curve_to(cr, 78, 76, 68, 70, 56, 67);
        cairo_line_to(cr, 62, 94);
        cairo_close_path(cr);
        c.Colour(Hex("#8a1414"));
        ShadedFill(c, Hex("#8a1414"), 20, 70, 40);
        Outline(c, 1.2, pal::kGold);
    }
}

// ---- non-human heads

void Creature(CCanvas& c, const CLook& k) {
    // Draws a non-human head in the same 76 x 92 frame as the human one, so portraits, figures and
    // beasts can all place it. The smaller families return as soon as they are done, and a species
    // that matches no branch falls through to the beast head at the end. A new upright creature
    // therefore needs a branch before that point.
    cairo_t* cr = c.cr();
    const std::string& s = k.species;
    double fierce = (k.ideology - 3) / 2.0;
    // A halo 2.5 times the eye's radius goes down first and fades to nothing, then a flattened
    // solid eye at 70% height on top of it.
    auto glowEyes = [&](C col, double y, double gap, double r) {
        for (int side = -1; side <= 1; side += 2) {
            c.RadialGlow(38 + side * gap, y, r * 2.5, {col.r, col.g, col.b, 0.6},
                         {col.r, col.g, col.b, 0});
            Ellipse(cr, 38 + side * gap, y, r, r * 0.7);
            c.Colour(col);
            cairo_fill(cr);
        }
    };
    if (s == "skeleton") {
        HeadShape(c, k);
        c.Colour(Hex("#e8e0c8"));
        ShadedFill(c, Hex("#e0d8c0"), 32, 28, 34);
        Outline(c);
        // The sockets are painted dark before glowEyes, which puts small red points of radius 1.1
        // inside them.
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, 38 + side * 6.5, 40, 4.2, 3.8);
            c.Colour({0.05, 0.03, 0.03, 1});
            cairo_fill(cr);
        }
        glowEyes(Hex("#ff4020"), 40.5, 6.5, 1.1);
        cairo_move_to(cr, 38, 44);
        cairo_line_to(cr, 36, 49);
        cairo_line_to(cr, 40, 49);
        cairo_close_path(cr);
        c.Colour({0.05, 0.03, 0.03, 1});
        cairo_fill(cr);
        // The comma makes the two FillRect calls one statement, so the loop without braces runs
        // both. A tooth is 1.4 wide and its dark gap 0.6, which gives a step of 2 and a row from x
        // 31 to 45.
        for (int i = 0; i < 7; ++i)
            c.FillRect(31 + i * 2, 53, 1.4, 3.4, {0.95, 0.92, 0.8, 1}),
                c.FillRect(31 + i * 2 + 1.4, 53, 0.6, 3.4, {0.1, 0.05, 0.05, 1});
        return;
    }
    if (s == "goblin" || s == "demon" || s == "frog" || s == "cat" || s == "angel") {
        C skin = s == "goblin"  ? Hex("#6a8a3a")
                 : s == "demon" ? Hex("#8a2a3a")
                 : s == "frog"  ? Hex("#5a9a4a")
                 : s == "cat"   ? Hex("#c89048")
                                : k.skin;
        // Ears come before the head so that the head covers their roots. A cat's point up to y 8,
        // while a goblin's reach sideways to 26 units from the centre.
        if (s == "cat" || s == "goblin") {  // ears
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, 38 + side * 10, 26);
                cairo_line_to(cr, 38 + side * (s == "cat" ? 16 : 26), s == "cat" ? 8 : 30);
                cairo_line_to(cr, 38 + side * 17, 36);
                cairo_close_path(cr);
                c.Colour(skin);
                ShadedFill(c, skin, 38 + side * 14, 20, 14);
                Outline(c);
            }
        }
        // Either branch leaves only a path behind, and the fill and outline below are shared. The
        // frog's head is wider than it is tall, 44 by 30.
        if (s == "frog")
            Ellipse(cr, 38, 44, 22, 15);
        else
            HeadShape(c, k);
        c.Colour(skin);
        ShadedFill(c, skin, 30, 28, 36);
        Outline(c);
        if (s == "frog") {
            // The frog's eyes bulge above the skull, so they are skin-coloured domes with their
            // own outline, and the yellow iris and slit go on top.
            for (int side = -1; side <= 1; side += 2) {
                cairo_arc(cr, 38 + side * 11, 31, 6, 0, 2 * M_PI);
                c.Colour(skin);
                ShadedFill(c, skin, 36 + side * 11, 28, 8);
                Outline(c);
                cairo_arc(cr, 38 + side * 11, 31, 3.6, 0, 2 * M_PI);
                c.Colour(Hex("#f0d040"));
                cairo_fill(cr);
                c.FillRect(38 + side * 11 - 0.8, 28, 1.6, 6, {0.05, 0.05, 0.05, 1});
            }
            cairo_move_to(cr, 22, 50);
            // Temper flattens the frog's mouth: the control points lie at y 58 for a calm one and
            // 52 for a fierce one, with the corners fixed at 50.
            cairo_curve_to(cr, 30, 55 - fierce * 3, 46, 55 - fierce * 3, 54, 50);
            Outline(c, 1.2);
            return;
        }
        if (s == "angel") {
            // The halo hangs above the crown of the head, which starts at y 20. An angel then
            // takes the human eyes, nose, mouth and front hair, but not the ears, beard or
            // headgear that human heads get.
            Ellipse(cr, 38, 12, 14, 3.5);
            Outline(c, 2.2, pal::kGoldLight);
            CLook human = k;
            human.species = "human";
            Eyes(c, human);
            NoseMouth(c, human);
            HairFront(c, human);
            return;
        }
        // Eyes: slit pupils for cats and demons, beady for goblins.
        for (int side = -1; side <= 1; side += 2) {
            // Only cats, goblins and demons reach this point, as the frog and the angel have
            // returned. The brow below tilts with temper: from y 36.5 inside to 32.5 outside when
            // fierce, and from 33.5 to 34.5 when calm.
            Ellipse(cr, 38 + side * 6.5, 40, 3.4, 2.2);
            c.Colour(s == "demon" ? Hex("#ffd040") : s == "cat" ? Hex("#a0d040") : Hex("#f0e060"));
            cairo_fill(cr);
            c.FillRect(38 + side * 6.5 - 0.6, 38, 1.2, 4, {0.05, 0.03, 0.02, 1});
            cairo_move_to(cr, 38 + side * 2.5, 35 + fierce * 1.5);
            cairo_line_to(cr, 38 + side * 10, 33.5 - fierce);
            Outline(c, 1.6, Shade(skin, 0.5));
        }
        if (s == "cat") {
            cairo_move_to(cr, 36, 46);
            cairo_line_to(cr, 40, 46);
            cairo_line_to(cr, 38, 48.5);
            cairo_close_path(cr);
            c.Colour(Hex("#5a2a2a"));
            cairo_fill(cr);
            // Three whiskers a side start 1.5 apart and end 3 apart, so they fan out. They share
            // one stroke after both loops.
            for (int side = -1; side <= 1; side += 2)
                for (int i = 0; i < 3; ++i) {
                    cairo_move_to(cr, 38 + side * 5, 50 + i * 1.5);
                    cairo_line_to(cr, 38 + side * 18, 47 + i * 3);
                }
            Outline(c, 0.5, {1, 1, 1, 0.7});
            cairo_move_to(cr, 38, 48.5);
            cairo_curve_to(cr, 36, 52, 33, 52, 32, 50);
            cairo_move_to(cr, 38, 48.5);
            cairo_curve_to(cr, 40, 52, 43, 52, 44, 50);
            Outline(c, 0.8);
        } else {
            cairo_move_to(cr, 35, 42);
            cairo_curve_to(cr, 36, 50, 42, 50, 41, 42);
            Outline(c, 1.0, Shade(skin, 0.5));
            cairo_move_to(cr, 30, 54);
            cairo_curve_to(cr, 34, 57 - fierce * 2, 42, 57 - fierce * 2, 46, 54);
            Outline(c, 1.2);
            // The lower fangs stand on the mouth line at y 55 and point up to 51.5. The triangles
            // are left open because cairo_fill closes them by itself.
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, 38 + side * 5, 55);
                cairo_line_to(cr, 38 + side * 6, 51.5);
                cairo_line_to(cr, 38 + side * 7, 55);
                c.Colour({1, 1, 0.9, 1});
                cairo_fill(cr);
            }
        }
        // The demon is the only creature whose headgear is drawn in here, so it appears in both
        // the portrait and the figure. HeadAt adds a skeleton's separately.
        if (s == "demon") Headgear(c, k);
        return;
    }
    if (s == "golem") {
        cairo_move_to(cr, 20, 24);
        cairo_line_to(cr, 56, 22);
        cairo_line_to(cr, 58, 58);
        cairo_line_to(cr, 18, 60);
        cairo_close_path(cr);
        c.Colour(Hex("#8a8070"));
        ShadedFill(c, Hex("#8a8478"), 28, 28, 40);
        Outline(c, 1.2);
        // The coarse grain, seeded by the look, gives a golem the same stone pattern whenever it
        // is redrawn.
        c.Grain(16, 20, 44, 44, 0.35, static_cast<std::uint32_t>(k.seed), 4, 4, 3);
        cairo_move_to(cr, 22, 44);
        cairo_line_to(cr, 54, 42);
        Outline(c, 1, {0.2, 0.15, 0.1, 0.7});
        glowEyes(Hex("#40d0ff"), 37, 8, 2.2);
        return;
    }
    // Beasts and dragons in three-quarter view.
    C hide = s == "dragon" ? k.culture == "dark" ? Hex("#2a2a3a") : Hex("#3a6a3a")
             : s == "wolf" ? Hex("#6a6a70")
             : s == "bear" ? Hex("#5a3a22")
                           : Hex("#a87a3a");
    // The seed modulo 5 picks one of five steps from red to blue: a seed ending in 3 gives 3 / 4,
    // or 75% of the way to blue. Beast uses the same formula and colours, so a beast's head
    // matches its body; change both together.
    if (s == "dragon")
        hide = Mix(Hex("#8a2a1a"), Hex("#2a4a6a"), static_cast<double>(k.seed % 5) / 4.0);
    cairo_move_to(cr, 14, 30);
    cairo_curve_to(cr, 22, 14, 46, 14, 54, 26);
    cairo_curve_to(cr, 64, 32, 74, 40, 74, 52);
    cairo_curve_to(cr, 66, 60, 52, 62, 42, 66);
    cairo_curve_to(cr, 30, 72, 16, 66, 12, 52);
    cairo_close_path(cr);
    c.Colour(hide);
    ShadedFill(c, hide, 30, 26, 50);
    Outline(c, 1.1);
    if (s == "dragon") {
        // The four spikes lean back to the left and get shorter toward the brow: the first tip is
        // at y 2 and the last at y 8.
        for (int i = 0; i < 4; ++i) {  // horns and spines
            cairo_move_to(cr, 20 + i * 7, 20 - i);
            cairo_line_to(cr, 12 + i * 6, 2 + i * 2);
            cairo_line_to(cr, 26 + i * 7, 19 - i);
            c.Colour(Hex("#e8dcc0"));
            cairo_fill(cr);
        }
        c.Grain(12, 14, 64, 56, 0.35, static_cast<std::uint32_t>(k.seed), 2.5, 2.5, 2);
        for (int i = 0; i < 5; ++i) c.FillRect(58 + i * 3, 52, 1.4, 5, {1, 1, 0.9, 1});
    } else if (s == "wolf" || s == "bear") {
        for (int side = 0; side < 2; ++side) {
            // Two triangles serve as ears, with tips at y 6 for a wolf and 14 for a bear, which
            // makes the bear's low and blunt.
            cairo_move_to(cr, 18 + side * 16, 22);
            cairo_line_to(cr, 20 + side * 16, s == "wolf" ? 6 : 14);
            cairo_line_to(cr, 28 + side * 16, 20);
            c.Colour(hide);
            cairo_fill(cr);
        }
    }
    glowEyes(s == "dragon" ? Hex("#ffb020") : Hex("#ffd060"), 36, 0, 2.2);
    cairo_arc(cr, 70, 46, 2.2, 0, 2 * M_PI);
    c.Colour({0.05, 0.03, 0.02, 1});
    cairo_fill(cr);
    cairo_move_to(cr, 44, 60);
    cairo_curve_to(cr, 54, 56, 64, 56, 72, 54);
    Outline(c, 1.2);
}

// A human head in its 76 x 92 portrait frame: ears (pointed for the forest folk), the shaded
// face with its outline and shadowed side, eyes, nose and mouth, beard and the front hair.
// Portraits and figures draw the same head; the figure's smaller one takes a heavier line and
// a deeper shadow.
void HumanHead(CCanvas& c, const CLook& k, double outlineWidth, double outlineAlpha, double shadowX,
               double shadowAlpha) {
    // Layers run from ears to front hair, and later ones rely on covering earlier ones. The ears
    // sit 16 units from the centre, so the head drawn next hides their inner halves and they look
    // attached.
    cairo_t* cr = c.cr();
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, 38 + side * 16, 43, 2.6, 4.5);
        c.Colour(Shade(k.skin, 0.88));
        cairo_fill(cr);
        // The point is added to the round ear rather than replacing it, in the same skin shade so
        // that the two merge.
        if (k.culture == "forest") {
            cairo_move_to(cr, 38 + side * 15, 40);
            cairo_line_to(cr, 38 + side * 23, 33);
            cairo_line_to(cr, 38 + side * 16, 46);
            c.Colour(Shade(k.skin, 0.88));
            cairo_fill(cr);
        }
    }
    HeadShape(c, k);
    c.Colour(k.skin);
    ShadedFill(c, k.skin, 32, 32, 30);
    Outline(c, outlineWidth, {0.3, 0.15, 0.08, outlineAlpha});
    // The outline's stroke used up the first head path, so it is built again to act as a clip. The
    // shadow is a plain rectangle 20 wide starting at shadowX, and the clip gives it the curve of
    // the cheek.
    HeadShape(c, k);
    cairo_save(cr);
    cairo_clip(cr);
    c.FillRect(shadowX, 18, 20, 50, {0.25, 0.1, 0.05, shadowAlpha});
    cairo_restore(cr);
    cairo_new_path(cr);
    // The mouth must be down before the beard that covers it, and the front hair comes last so
    // that a fringe can fall over the brows.
    Eyes(c, k);
    NoseMouth(c, k);
    Beard(c, k);
    HairFront(c, k);
}

void DrawPortrait(CCanvas& c, const CLook& k) {
    // Paints a complete 76 x 92 portrait from the backdrop forward: wings, back hair, body, head,
    // headgear and frame. The backdrop covers the whole frame, so no earlier content shows
    // through.
    cairo_t* cr = c.cr();
    // Background: the culture's colour with a light behind the head.
    c.VGradient(0, 0, 76, 92, Shade(k.back, 1.4), Shade(k.back, 0.6));
    c.RadialGlow(40, 36, 46, {1, 0.9, 0.7, 0.22}, {1, 0.9, 0.7, 0});
    // Adding 1 gives the backdrop a different seed from the one used for fur, stone and scales, so
    // the textures don't repeat one another.
    c.Grain(0, 0, 76, 92, 0.1, static_cast<std::uint32_t>(k.seed) + 1, 10, 10, 3);
    bool human = k.species == "human" || k.species == "angel";
    if (k.species == "angel") {
        // Angel wings go in before the body, which then hides the place where they meet at the
        // centre line.
        for (int side = -1; side <= 1; side += 2) {  // wings behind
            cairo_move_to(cr, 38, 70);
            cairo_curve_to(cr, 38 + side * 30, 40, 38 + side * 40, 20, 38 + side * 38, 6);
            cairo_curve_to(cr, 38 + side * 34, 30, 38 + side * 30, 60, 38, 80);
            c.Colour({0.97, 0.96, 0.92, 0.9});
            cairo_fill(cr);
        }
    }
    if (human || k.species == "skeleton" || k.species == "goblin" || k.species == "demon" ||
        k.species == "cat") {
        // The back hair must come before the body so that long hair falls behind the shoulders.
        if (human) HairBack(c, k);
        Body(c, k);
    } else if (k.species != "dragon" && k.species != "wolf" && k.species != "bear" &&
               k.species != "scorpion") {
        // Golems and frogs come this way. Dragons, wolves, bears and scorpions get no body at all,
        // because their head fills the frame.
        Body(c, k);
    }
    if (human && k.species != "angel") {
        // Ears, face, features, hair and headgear.
        HumanHead(c, k, 0.8, 0.8, 44, 0.12);
        Headgear(c, k);
    } else if (k.species == "angel") {
        HairBack(c, k);
        Body(c, k);
        CLook h = k;
        h.species = "human";
        HeadShape(c, h);
        c.Colour(k.skin);
        ShadedFill(c, k.skin, 32, 32, 30);
        Outline(c, 0.8, {0.3, 0.15, 0.08, 0.8});
        Creature(c, k);
    } else {
        Creature(c, k);
    }
    // A light rim and the darkened edge of the frame.
    c.Vignette(0, 0, 76, 92, 0.45);
    // The vignette and border go over everything else. The half-unit inset puts the middle of a
    // one-unit line at 0.5, so at scale 1 it covers whole pixels along the edge instead of
    // blurring over two.
    cairo_set_line_width(cr, 1);
    c.Colour({0, 0, 0, 0.6});
    c.Rect(0.5, 0.5, 75, 91);
    cairo_stroke(cr);
}

// ------------------------------------------------------------------------ the full figure
//
// A posed body under the portrait's own head, in a 160 x 240 frame with the feet on y = 232.
// The body is a small skeleton (neck, shoulders, elbows, hands, hips, knees, ankles) posed by
// the soldier type's stance and solved with two-bone reach; every part is shaded for a light
// from the upper left, then dressed by the armour and the culture.

struct P {
    // Serves both as a position and as an offset or direction. The y axis points down, so a
    // negative y in an offset means up.
    double x = 0, y = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double s) { return {a.x * s, a.y * s}; }
// t isn't limited: 0 gives a, 1 gives b, and a value outside that range runs on past the ends.
P Lerp(P a, P b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double Len(P a) { return std::hypot(a.x, a.y); }
P Unit(P a) {
    // Two joints at the same spot have no direction, so this falls back to straight down rather
    // than dividing by zero.
    double l = Len(a);
    return l < 1e-9 ? P{0, 1} : P{a.x / l, a.y / l};
}
// A point at an angle from a: 0 straight down, 90 toward +x, 180 straight up.
P At(P a, double deg, double len) {
    // Sine goes with x and cosine with y because 0 degrees points down. A length of 10 at 90
    // degrees moves 10 to the right; a blade at 168 points almost straight up and leans slightly
    // right, and beyond 180 it leans left.
    double r = deg * M_PI / 180;
    return {a.x + std::sin(r) * len, a.y + std::cos(r) * len};
}
P Dir(double deg) { return At({0, 0}, deg, 1); }

// Two-bone reach: the middle joint of a limb from a to the target b, bent toward the hint.
// The end is pulled in when the target is out of reach.
P Reach(P a, P& b, double l1, double l2, P hint) {
    // The cosine rule gives the joint: x is how far along the line from a to b it lies, and h how
    // far to the side. Bones of 3 and 4 with the target 5 away give x = (9 - 16 + 25) / 10 = 1.8
    // and h = sqrt(9 - 3.24) = 2.4.
    P d = b - a;
    double dist = Len(d);
    double maxd = (l1 + l2) * 0.995;
    if (dist > maxd) {
        // b is a reference, so the caller's hand or ankle really moves to where the limb can
        // reach. The 0.995 leaves a trace of bend: a thigh of 44 and a shin of 42 reach 85.57
        // instead of 86.
        b = a + Unit(d) * maxd;
        d = b - a;
        dist = maxd;
    }
    // A target closer than the difference of the two bones has no solution. Raising the distance
    // keeps the division below away from zero, even for equal bones, while b itself stays where it
    // was.
    dist = std::max(dist, std::fabs(l1 - l2) + 0.5);
    P u = Unit(d);
    double x = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist);
    // The cut at 0 stops rounding from passing a tiny negative number to the square root when the
    // limb is almost straight.
    double h = std::sqrt(std::max(0.0, l1 * l1 - x * x));
    P perp{-u.y, u.x};
    // Two mirrored solutions exist, and a negative dot product means this one bends away from the
    // hint, so the other is taken. This is what keeps knees and elbows from folding inward.
    if (perp.x * hint.x + perp.y * hint.y < 0) perp = perp * -1;
    return a + u * x + perp * h;
}

void Capsule(cairo_t* cr, P a, P b, double ra, double rb) {
    // A half circle round each end, turned to the limb's direction, and cairo joins the two arcs
    // with the straight sides. Different radii give a taper. The new subpath stops a line from
    // being drawn from an earlier shape. If a and b coincide the angle is 0 and the result is
    // still a closed round shape.
    double ang = std::atan2(b.y - a.y, b.x - a.x);
    cairo_new_sub_path(cr);
    cairo_arc(cr, a.x, a.y, ra, ang + M_PI / 2, ang + 3 * M_PI / 2);
    cairo_arc(cr, b.x, b.y, rb, ang - M_PI / 2, ang + M_PI / 2);
    cairo_close_path(cr);
}

// Light from the upper left: a linear ramp across the shape (centre, radius).
void LitFill(CCanvas& c, C base, double cx, double cy, double r, double contrast = 1) {
    // The ramp runs from the upper left to the lower right, r to either side of the centre. Its
    // darkest stop is at 88%, and the last one is a little lighter, like light thrown back onto
    // the far edge. A contrast of 0.5 narrows the range from 1.38 and 0.58 to 1.19 and 0.79. The
    // path is kept for Ink.
    const double lx = 0.74, ly = 0.67;
    cairo_pattern_t* p =
        cairo_pattern_create_linear(cx - lx * r, cy - ly * r, cx + lx * r, cy + ly * r);
    C hi = Shade(base, 1 + 0.38 * contrast), lo = Shade(base, 1 - 0.42 * contrast);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.42, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.88, lo.r, lo.g, lo.b, base.a);
    C rim = Shade(base, 1 - 0.3 * contrast);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, base.a);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(p);
}

// Polished metal: a bright streak on the lit side, a dark core and reflected light at the rim.
void MetalFill(CCanvas& c, C base, double cx, double cy, double r) {
    // The streak at 22% is mixed 70% toward white and the dark core sits at 75%, a much harder
    // jump than in LitFill, which is what reads as metal. The stops are opaque, so any alpha in
    // base is dropped.
    const double lx = 0.8, ly = 0.6;
    cairo_pattern_t* p =
        cairo_pattern_create_linear(cx - lx * r, cy - ly * r, cx + lx * r, cy + ly * r);
    C s0 = Shade(base, 1.05), s1 = Mix(base, {1, 1, 1, 1}, 0.7), s2 = Shade(base, 1.0),
      s3 = Shade(base, 0.5), s4 = Shade(base, 0.82);
    cairo_pattern_add_color_stop_rgba(p, 0, s0.r, s0.g, s0.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.22, s1.r, s1.g, s1.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, s2.r, s2.g, s2.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.75, s3.r, s3.g, s3.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, s4.r, s4.g, s4.b, 1);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(p);
}

void Ink(CCanvas& c, double w = 1.0) { Outline(c, w, {0.1, 0.06, 0.05, 0.9}); }

// A fold in cloth: a shadow crease with a lit edge beside it.
void Fold(CCanvas& c, P a, P m, P b, C base, double w = 1.4) {
    // The light line goes 1.1 to the left, on the lit side, and the crease is stroked second so
    // that it stays crisp. Both tones come from base, so pass the colour the cloth was really
    // filled with. m serves as both control points and pulls the curve toward itself without the
    // curve touching it.
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, a.x - 1.1, a.y);
    cairo_curve_to(cr, m.x - 1.1, m.y, m.x - 1.1, m.y, b.x - 1.1, b.y);
    C hi = Shade(base, 1.45);
    Outline(c, w * 0.7, {hi.r, hi.g, hi.b, 0.45});
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, m.x, m.y, m.x, m.y, b.x, b.y);
    C lo = Shade(base, 0.45);
    Outline(c, w, {lo.r, lo.g, lo.b, 0.55});
}

// A soft patch that survives the magenta key: in a keyed picture the fade is an ordered
// stipple of solid pixels, elsewhere a smooth gradient. Drawn in device space.
void SoftPatch(CCanvas& c, bool keyed, double cx, double cy, double rx, double ry, C col,
               double core) {
    cairo_t* cr = c.cr();
    // The centre and radii are converted to device units because a stipple cell has to be exactly
    // one pixel of the picture, whatever the figure's scale. Radii are converted as distances,
    // which leaves out the translation.
    double dx = cx, dy = cy, ux = rx, uy = ry, zero = 0;
    cairo_user_to_device(cr, &dx, &dy);
    cairo_user_to_device_distance(cr, &ux, &zero);
    // The call above writes back both of its arguments, so the variable is cleared before it is
    // used again as the zero x distance.
    zero = 0;
    cairo_user_to_device_distance(cr, &zero, &uy);
    // A mirrored figure has a negative x scale, which would make the radius negative; the sizes
    // are needed without sign.
    ux = std::fabs(ux);
    uy = std::fabs(uy);
    cairo_save(cr);
    // From here on coordinates are pixels. The surrounding save and restore brings the figure's
    // own matrix back.
    cairo_identity_matrix(cr);
    if (!keyed) {
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, ux, uy);
        // A unit circle stretched by the matrix gives the elliptical fade: full colour in the
        // middle, 80% of its alpha at core, and none at the edge.
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, col.a);
        cairo_pattern_add_color_stop_rgba(p, core, col.r, col.g, col.b, col.a * 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        static const int kBayer[4][4] = {
            {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        // Alpha is forced to 1 because a keyed pixel is either there or not. A half-transparent
        // pixel would blend with the key colour and no longer match it, so col.a has no effect in
        // this branch.
        c.Colour({col.r, col.g, col.b, 1});
        for (int py = static_cast<int>(dy - uy); py <= static_cast<int>(dy + uy) + 1; ++py)
            for (int px = static_cast<int>(dx - ux); px <= static_cast<int>(dx + ux) + 1; ++px) {
                double ex = (px + 0.5 - dx) / ux, ey = (py + 0.5 - dy) / uy;
                double d = std::sqrt(ex * ex + ey * ey);
                if (d >= 1) continue;
                // Density is full inside core and falls in a straight line to 0 at the edge. With
                // core 0.6, a pixel at distance 0.8 gets 0.2 / 0.4 = 0.5.
                double density = d < core ? 1 : (1 - d) / (1 - core);
                // A density of 0.5 gives 8, which beats the thresholds 0 to 7 and so fills 8 of 16
                // cells; a density of 1 gives 16 and fills them all. The table is indexed by the
                // pixel's own position, so neighbouring patches share one grid. The squares pile
                // up in a single path for the one fill after the loops.
                if (density * 16 > kBayer[py & 3][px & 3] + 0.5) cairo_rectangle(cr, px, py, 1, 1);
            }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

struct CFig {
    // Borrowed, not owned: the figure points at the caller's look, which must outlive it. The
    // drawing functions read it without a null check, so a figure has to come from PoseFigure.
    const CLook* k = nullptr;
    ERole role = ERole::Guard;
    int type = 0;
    const CSoldierDress* dress = nullptr;
    bool keyed = true;
    // G is the y of the ground. hf scales lengths along the body, bulk scales widths, and headS is
    // the size of the 76 x 92 head frame when it is set on the neck.
    double G = 232, hf = 1, bulk = 1, headS = 0.92;
    // Bone lengths at hf = 1. Reach needs the same pair that the limb was built with, so they are
    // stored here for ApplyPose to solve the joints again.
    double thigh = 44, shin = 42, upper = 30, fore = 28;
    // The three body widths are half-widths, measured from the middle to one side, and the limb
    // sizes are radii.
    double shW = 22, waistW = 15, hipW = 17, armR = 5.2, legR = 6.5;
    double sway = 0;  // how far the hem of a robe or cape drifts (+x)
    // Degrees in the sense used by At: 180 is straight up and 90 is toward +x.
    double bladeAng = 150;
    int variant = 0;
    // Kept from PlaceHands because ApplyPose moves the shoulders and hands and then needs the same
    // bending direction again.
    P hint[2];          // which way the elbows bend
    bool back = false;  // seen from behind: the back of the head instead of the face
    // In the pairs, 0 is the limb on the viewer's left and 1 the one on the right before any
    // mirroring. Most weapons are held in hand 1, and hand 0 takes the shield, bow, staff or
    // reins.
    P neck, chest, waist, hip, sh[2], el[2], ha[2], hj[2], kn[2], an[2];
    // These flags are set before the proportions are worked out, since furs and skeleton change
    // the bulk. longRobe and skirt are never both true.
    bool skeleton = false, furs = false, bareArms = false, longRobe = false, skirt = false;
    bool hooves = false, tabard = false;
    C cloth, cloth2, trouser, boot, metal, skin, limb;
};

bool Is(const CLook& k, const char* armour) { return k.armour == armour; }

// The proportions of the build: height and bulk by sex, age, armour and creature.
void Proportion(CFig& f, const CLook& k, CRng& rng) {
    // Adjustments add up, so their order matters only where something is replaced. A woman in
    // plate with ideology 3 starts from 1 - 0.14 + 0.1 = 0.96 before the random part, which makes
    // her half-waist 11.5 * 0.96 = 11.04.
    const std::string& sp = k.species;
    bool female = k.sex == "female";
    f.hf = 1.0 + rng.Range(-0.03, 0.03);
    f.bulk = 1.0 + rng.Range(-0.05, 0.06) + (k.ideology - 3) * 0.025;
    if (female) f.hf -= 0.04, f.bulk -= 0.14;
    if (k.age == "young") f.hf -= 0.06, f.bulk -= 0.06;
    if (k.age == "old") f.hf -= 0.02, f.bulk -= 0.04;
    if (Is(k, "plate") || Is(k, "samurai")) f.bulk += 0.1;
    if (f.furs) f.bulk += 0.14;
    if (Is(k, "robe")) f.bulk -= 0.04;
    if (f.skeleton) f.bulk -= 0.16;
    if (const CCreature* cr = CreatureOf(sp)) {
        // A zero in the creature table means "no value of its own". A height or bulk given there
        // replaces what sex, age and armour have added up so far, while bulkChange is added on top
        // of it.
        if (cr->height != 0) f.hf = cr->height;
        f.bulk = cr->bulk != 0 ? cr->bulk : f.bulk + cr->bulkChange;
        if (cr->head != 0) f.headS = cr->head;
    }
    // Applied after the creature's own head size, so a young creature's head grows too.
    if (k.age == "young") f.headS += 0.03;
    // Lengths follow the height factor and widths follow the bulk. These must be set before Stand,
    // which works out the hips from the leg bones and the shoulders from shW.
    f.thigh = 44 * f.hf;
    f.shin = 42 * f.hf;
    f.upper = 30 * f.hf;
    f.fore = 28 * f.hf;
    f.shW = 21 * f.bulk;
    f.waistW = (female ? 11.5 : 14) * f.bulk;
    f.hipW = (female ? 17 : 15) * f.bulk;
    f.armR = 4.8 * f.bulk;
    f.legR = 6.2 * f.bulk;
    // A skeleton's limbs are bare bone, so fixed radii replace the ones derived from bulk.
    if (f.skeleton) f.armR = 2.4, f.legR = 2.8;
}

// The stance: where the feet stand, how low the hips sit, how the body leans.
void Stand(CFig& f, const CLook& k, CRng& rng) {
    const std::string& sp = k.species;
    bool female = k.sex == "female";
    const CStance& st = StanceOf(f.role);
    double cx = st.cx, s0 = st.s0, s1 = st.s1, crouch = st.crouch, lean = st.lean, tilt = st.tilt;
    // The feet are shifted by up to 3 units either way, so that warriors of the same role don't
    // stand exactly alike.
    s0 += rng.Range(-3, 3);
    s1 += rng.Range(-3, 3);
    if (k.age == "old") crouch += 0.01, lean -= 2;
    if (female) s0 *= 0.85, s1 *= 0.85;
    // The ankle stays 5 above the ground line; Legs draws the foot or hoof to fill that gap.
    double ankleY = f.G - 5;
    f.an[0] = {cx - s0 * f.hf, ankleY};
    f.an[1] = {cx + s1 * f.hf, ankleY};
    // The hip height comes from Pythagoras on the wider-set leg, so both feet stay on the ground.
    // Legs of 44 and 42, a foot 20 out and a half-hip of 15 give a spread of 11.75 and a height of
    // about 85.06, which puts the hips at y 141.9 before any crouch. The 0.997 keeps the knees off
    // full stretch and the floor of 1 keeps the root real.
    double legLen = f.thigh + f.shin, spread = std::max(s0, s1) * f.hf - f.hipW * 0.55;
    double hipY =
        ankleY - std::sqrt(std::max(1.0, legLen * legLen * 0.997 - spread * spread)) * (1 - crouch);
    // The hips shift by 15% of the difference between the feet, toward the foot that stands
    // further out.
    f.hip = {cx + (s1 - s0) * 0.15, hipY};
    // The hips tilt against the shoulders: a positive tilt lowers the left hip by half of it and
    // raises the left shoulder by all of it, as in a body resting its weight on one leg.
    f.hj[0] = {f.hip.x - f.hipW * 0.55, hipY + tilt * 0.5};
    f.hj[1] = {f.hip.x + f.hipW * 0.55, hipY - tilt * 0.5};
    // Knees bend outward and slightly up. Reach may also pull an ankle in if a leg can't stretch
    // that far.
    for (int i = 0; i < 2; ++i)
        f.kn[i] = Reach(f.hj[i], f.an[i], f.thigh, f.shin, {i ? 1.0 : -1.0, -0.15});
    double torso = 54 * f.hf * (sp == "goblin" ? 0.9 : 1);
    f.neck = {f.hip.x + lean, hipY - torso};
    // Waist and chest lie at 32% and 75% of the line from hip to neck. ApplyPose repeats the two
    // fractions, so a change here has to be made there as well.
    f.waist = Lerp(f.hip, f.neck, 0.32);
    f.chest = Lerp(f.hip, f.neck, 0.75);
    double shY = f.neck.y + 7 * f.hf;
    f.sh[0] = {f.neck.x - f.shW, shY - tilt};
    f.sh[1] = {f.neck.x + f.shW, shY + tilt};
}

// Where the hands go for the role, and the weapon's angle.
void PlaceHands(CFig& f, CRng& rng) {
    // Targets are mostly offsets from the shoulders, so they follow the build and the lean. A hint
    // with positive y lets the elbow hang down. The defaults, outward and a little down, apply to
    // roles that set none, such as Brute.
    P h0, h1, hint0{-1, 0.4}, hint1{1, 0.4};
    switch (f.role) {
        case ERole::Guard:
            h0 = f.sh[0] + P{-2, 36};
            hint0 = {-1, 0.2};
            // In variant 0 the guard raises the blade beside the head; otherwise the hand is low
            // and the blade slants out at 140 degrees.
            if (f.variant == 0) {
                h1 = f.sh[1] + P{22, -24};
                hint1 = {1, 0.8};
                f.bladeAng = 168;
            } else {
                h1 = f.sh[1] + P{14, 40};
                hint1 = {1, -0.1};
                f.bladeAng = 140;
            }
            break;
        case ERole::Archer:
            // The bow arm takes 98% of its full length, almost straight but still under the 99.5%
            // at which Reach would begin to pull the hand in.
            h0 = f.sh[0] + P{-(f.upper + f.fore) * 0.98, -6};
            hint0 = {0, 1};
            // The string hand is placed from the neck rather than the shoulder, which brings it up
            // near the jaw for any width of shoulder.
            h1 = {f.neck.x + 9, f.sh[1].y + 1};
            hint1 = {0.6, -1};
            break;
        case ERole::Mage:
            h0 = f.sh[0] + P{-16, 40};
            hint0 = {-1, 0.2};
            h1 = f.sh[1] + P{18, -28};
            hint1 = {1, 0.6};
            // The variant adds to the drift of the robe, so the hem moves by 9, 12 or 15.
            f.sway = 9 + f.variant * 3;
            break;
        case ERole::Spear: {
            f.bladeAng = 162 + rng.Range(-6, 6);
            // Both hands are set on one line through q at the blade's angle, 8 up the shaft and 30
            // down it, so that the spear appears to pass through both fists.
            P q{f.neck.x + 16, f.chest.y + 12};
            h1 = q + Dir(f.bladeAng) * 8;
            h0 = q - Dir(f.bladeAng) * 30;
            hint0 = {-1, 0.3};
            hint1 = {1, 0.2};
            break;
        }
        case ERole::Monk:
            h0 = {f.neck.x - 20, f.neck.y + 2};
            hint0 = {-1, 0.5};
            h1 = {f.waist.x + f.waistW + 4, f.waist.y - 2};
            hint1 = {1, -0.3};
            break;
        case ERole::Ninja:
            h0 = f.sh[0] + P{-34, 12};
            hint0 = {0, 1};
            h1 = f.sh[1] + P{12, 38};
            hint1 = {1, -0.2};
            f.sway = 14;
            break;
        case ERole::Samurai:
            // The left hand is measured from the right one, which keeps the two together on the
            // grip whatever the shoulders do.
            h1 = f.sh[1] + P{4, -2};
            h0 = h1 + P{-5, 8};
            hint0 = {-1, 0.8};
            hint1 = {1, 0.4};
            f.bladeAng = 166 + f.variant * 4;
            break;
        case ERole::Barbarian:
            if (f.variant == 1) {  // the axe held low across the body, both hands
                h1 = f.sh[1] + P{8, 44};
                h0 = f.sh[0] + P{22, 40};
                hint0 = {-1, 0.2};
                hint1 = {1, 0};
                f.bladeAng = 128;
            } else {  // raised, or resting on the shoulder
                // Variant 0 lifts the axe well above the shoulder, and the remaining one keeps the
                // hand close to it. Angles above 180 tip the weapon back over the head.
                h1 = f.variant == 0 ? f.sh[1] + P{14, -36} : f.sh[1] + P{10, -4};
                hint1 = {1, 0.5};
                h0 = f.sh[0] + P{-12, 50};
                hint0 = {-1, 0};
                f.bladeAng = f.variant == 0 ? 194 : 210;
            }
            break;
        case ERole::Cavalry:
            h0 = f.sh[0] + P{-22, 34};
            hint0 = {-1, 0.3};
            h1 = f.sh[1] + P{12, 30};
            hint1 = {1, -0.2};
            break;
        case ERole::Duelist:
            h0 = {f.waist.x - f.waistW - 1, f.waist.y + 2};
            hint0 = {-1, -0.4};
            h1 = f.sh[1] + P{30, 8};
            hint1 = {0.2, 1};
            f.bladeAng = 138;
            break;
        case ERole::Greatsword:
            // Hands are stacked 9 apart on the body's centre line. No blade angle is set here
            // because Weapons plants this sword straight down.
            h0 = {f.hip.x - 1, f.hip.y - 18};
            h1 = {f.hip.x + 1, f.hip.y - 27};
            hint0 = {-1, 0.2};
            hint1 = {1, 0.2};
            break;
        case ERole::Brute:
            h0 = f.sh[0] + P{-12, 54};
            h1 = f.sh[1] + P{12, 54};
            break;
        case ERole::Demon:
            h0 = f.sh[0] + P{-26, -10};
            h1 = f.sh[1] + P{28, -4};
            hint0 = {-0.3, 1};
            hint1 = {0.3, 1};
            break;
        case ERole::Goblin:
            h0 = f.sh[0] + P{-22, 20};
            hint0 = {0, 1};
            h1 = f.sh[1] + P{14, -20};
            hint1 = {1, 0.5};
            f.bladeAng = 196;
            break;
        case ERole::Angel:
            h0 = f.sh[0] + P{-8, 44};
            h1 = f.sh[1] + P{10, 20};
            hint1 = {1, -0.2};
            f.bladeAng = 178;
            f.sway = 6;
            break;
    }
    // The hands have to be stored before the elbows are solved, because Reach takes them by
    // reference and may shorten the arm's target. The hand drawn later is then the one the forearm
    // really ends in.
    f.ha[0] = h0;
    f.ha[1] = h1;
    f.hint[0] = hint0;
    f.hint[1] = hint1;
    f.el[0] = Reach(f.sh[0], f.ha[0], f.upper, f.fore, hint0);
    f.el[1] = Reach(f.sh[1], f.ha[1], f.upper, f.fore, hint1);
}

// The colours of skin, cloth, trousers, boots and limbs.
void Colour(CFig& f, const CLook& k) {
    const std::string& sp = k.species;
    const CCreature* creature = CreatureOf(sp);
    // The creature pointer is tested before its skin colour, so a species without a table entry,
    // or with an entry but no colour, falls back to the look's own skin.
    f.skin = creature && creature->skin ? Hex(creature->skin) : k.skin;
    // Ninja and peasants, and samurai on the next line, wear fixed colours, so the look's own
    // cloth doesn't show in their main garment.
    f.cloth = Is(k, "ninja") ? Hex("#24242c") : Is(k, "peasant") ? Hex("#8a7a5a") : k.cloth;
    if (Is(k, "samurai")) f.cloth = Hex("#7a1c18");
    f.cloth2 = k.cloth2;
    f.metal = k.metal;
    f.trouser = Is(k, "monk")      ? Mix(k.cloth, Hex("#e8dcc0"), 0.25)
                : Is(k, "ninja")   ? Hex("#1c1c24")
                : Is(k, "samurai") ? Hex("#2a2430")
                : f.furs           ? Hex("#4a3420")
                                   : Mix(Shade(k.cloth, 0.5), Hex("#3a3028"), 0.5);
    f.boot = f.furs ? Hex("#6a5038") : Is(k, "peasant") ? Hex("#7a5a3a") : Hex("#33241a");
    // Bare arms are tested before plate, so a creature that goes bare keeps skin-coloured limbs
    // whatever it wears.
    f.limb = f.bareArms ? f.skin : Is(k, "plate") ? f.metal : f.cloth;
}

// A warrior's figure posed for his soldier type: what he wears, then build, stance, hands and
// colours, all drawing from one random stream seeded by his look.
CFig PoseFigure(const CLook& k, int type, bool keyed) {
    CFig f;
    // Stores the address of the caller's look, not a copy. DrawFigure uses the figure only while
    // its own reference to the look is alive.
    f.k = &k;
    f.type = type;
    f.keyed = keyed;
    f.role = RoleOf(k, type);
    f.dress = &DressOf(type);
    // With a seed from the look alone, the same warrior comes out the same in any picture. The
    // number and order of the draws are part of that result: an extra draw before Stand would
    // shift the feet of every figure.
    CRng rng(k.seed ^ 0x9e3779b97f4a7c15ull);
    f.variant = rng.Int(3);
    const std::string& sp = k.species;
    f.skeleton = sp == "skeleton";
    // Fur goes to barbarians and to steppe warriors in leather. Skeletons and golems are left out,
    // since their bodies are drawn as bones and stone.
    f.furs = (f.role == ERole::Barbarian || (k.culture == "steppe" && Is(k, "leather"))) &&
             !f.skeleton && sp != "golem";
    f.bareArms = f.furs || Is(k, "monk") || sp == "demon" || sp == "golem" || sp == "frog";
    bool female = k.sex == "female";
    // Besides robe wearers, women get a long gown unless they wear plate, ninja or monk dress or
    // furs, or fight as archers.
    f.longRobe =
        (Is(k, "robe") && sp != "demon") || (female && !Is(k, "plate") && !Is(k, "ninja") &&
                                             !Is(k, "monk") && f.role != ERole::Archer && !f.furs);
    // The short skirt is considered only when there is no long robe, so the legs are covered by
    // one garment at most.
    f.skirt = !f.longRobe &&
              (sp == "demon" || Is(k, "leather") || Is(k, "peasant") || Is(k, "samurai") || f.furs);
    f.tabard = Is(k, "plate") && !f.skeleton && (f.dress->tabard || k.ruler);
    f.hooves = sp == "demon";

    // The order is fixed by what the steps read: Stand needs the bone lengths and widths, and
    // PlaceHands needs the shoulders and waist that Stand has set.
    Proportion(f, k, rng);
    Stand(f, k, rng);
    PlaceHands(f, rng);
    Colour(f, k);
    return f;
}

// A battle pose laid over the stance: the ankles and hands moved, the body raised and leant
// toward the march, the weapon turned; knees and elbows are solved again.
void ApplyPose(CFig& f, const CSpritePose& p) {
    // Works on a figure that PoseFigure has finished and adds offsets to it, so applying a pose
    // twice moves it twice. The proportions and colours stay as they were.
    f.back = p.back;
    P body{p.lean, p.bob};
    // Feet move only by their own offsets, while the hips take the whole bob but 30% of the lean.
    // With a lean of 10 the hips shift by 3 and the neck by 10, so the body tips forward instead
    // of sliding.
    for (int i = 0; i < 2; ++i) {
        f.an[i] = f.an[i] + P{p.foot[i][0], p.foot[i][1]};
        f.hj[i] = f.hj[i] + P{p.lean * 0.3, p.bob};
        f.kn[i] = Reach(f.hj[i], f.an[i], f.thigh, f.shin, {i ? 1.0 : -1.0, -0.15});
    }
    f.hip = f.hip + P{p.lean * 0.3, p.bob};
    f.neck = f.neck + body;
    f.waist = Lerp(f.hip, f.neck, 0.32);
    f.chest = Lerp(f.hip, f.neck, 0.75);
    for (int i = 0; i < 2; ++i) {
        f.sh[i] = f.sh[i] + body;
        // A hand travels with the body first and then by its own offset, so a pose describes the
        // arm relative to the shoulders. The elbow has to be solved after both have moved.
        f.ha[i] = f.ha[i] + body + P{p.hand[i][0], p.hand[i][1]};
        f.el[i] = Reach(f.sh[i], f.ha[i], f.upper, f.fore, f.hint[i]);
    }
    f.bladeAng += p.bladeTurn;
}

// ---- pieces of the figure

void Hand(CCanvas& c, const CFig& f, int i, double r = 0) {
    cairo_t* cr = c.cr();
    // Gauntlets come before the species test, but a skeleton in plate still shows bare bone hands.
    C col = Is(*f.k, "plate") && !f.skeleton ? Shade(f.metal, 0.9)
            : f.k->species == "skeleton"     ? f.skin
            : Is(*f.k, "ninja")              ? Hex("#2a2a32")
                                             : f.skin;
    // A radius of 0 means "work it out from the arm": an armR of 4.8 gives 5.36. Fighters with
    // bare fists are given a larger one by DrawFigure.
    double rr = r > 0 ? r : f.armR * 0.95 + 0.8;
    cairo_arc(cr, f.ha[i].x, f.ha[i].y, rr, 0, 2 * M_PI);
    LitFill(c, col, f.ha[i].x, f.ha[i].y, rr);
    Ink(c, 0.8);
    if (f.k->species == "demon" || f.k->species == "cat" || f.k->species == "goblin") {
        // The claws follow the forearm's direction, and the vector (-d.y, d.x) across it spreads
        // the three over the knuckles. The elbow must therefore be solved before hands are drawn.
        P d = Unit(f.ha[i] - f.el[i]);
        for (int t = -1; t <= 1; ++t) {  // claws
            P base = f.ha[i] + P{-d.y * t * rr * 0.6, d.x * t * rr * 0.6} + d * rr * 0.7;
            cairo_move_to(cr, base.x - d.y * 1.1, base.y + d.x * 1.1);
            cairo_line_to(cr, base.x + d.x * 5.5, base.y + d.y * 5.5);
            cairo_line_to(cr, base.x + d.y * 1.1, base.y - d.x * 1.1);
            cairo_close_path(cr);
        }
        c.Colour(Hex("#f0e8d0"));
        cairo_fill(cr);
    }
}

void Bone(CCanvas& c, P a, P b, double r) {
    // The knobs go on after the shaft and are 35% thicker than it, so they cover its ends, and two
    // bones meeting at a joint share one round end.
    cairo_t* cr = c.cr();
    Capsule(cr, a, b, r, r * 0.85);
    LitFill(c, Hex("#e6dcc2"), (a.x + b.x) / 2, (a.y + b.y) / 2, Len(b - a) / 2 + r);
    Ink(c, 0.8);
    for (P e : {a, b}) {
        cairo_arc(cr, e.x, e.y, r * 1.35, 0, 2 * M_PI);
        LitFill(c, Hex("#ece2c8"), e.x, e.y, r * 1.4);
        Ink(c, 0.7);
    }
}

void Limb(CCanvas& c, P a, P b, double ra, double rb, C col, bool metal) {
    Capsule(c.cr(), a, b, ra, rb);
    // The light ramp is sized by the limb's thickness rather than its length. Sized by length, it
    // would leave a long arm almost one flat tone across its width.
    double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2, r = std::max(ra, rb) * 1.2;
    if (metal)
        MetalFill(c, col, cx, cy, r);
    else
        LitFill(c, col, cx, cy, r);
    Ink(c, 0.9);
}

void Legs(CCanvas& c, const CFig& f) {
    cairo_t* cr = c.cr();
    const CLook& k = *f.k;
    for (int i = 0; i < 2; ++i) {
        P h = f.hj[i], kn = f.kn[i], an = f.an[i];
        if (f.skeleton) {
            // Bones replace cloth, armour and boots altogether, and the foot is just a thick
            // stroke on the ground line pointing outward.
            Bone(c, h, kn, f.legR);
            Bone(c, kn, an, f.legR * 0.9);
            cairo_move_to(cr, an.x - 6, f.G);
            cairo_line_to(cr, an.x + (i ? 9 : -9), f.G);
            Outline(c, 3.2, Hex("#ddd2b6"));
            continue;
        }
        bool plate = Is(k, "plate") || k.species == "golem";
        C leg = k.species == "golem"                                   ? f.skin
                : plate                                                ? f.metal
                : f.bareArms && !Is(k, "monk") && k.species != "human" ? f.skin
                                                                       : f.trouser;
        // These three species show their own hide on the legs whatever armour the look names,
        // replacing the colour chosen above.
        if (k.species == "demon" || k.species == "frog" || k.species == "cat") leg = f.skin;
        double r0 = f.legR * 1.05, r1 = f.legR * 0.82;
        if (Is(k, "monk") || Is(k, "samurai")) r0 *= 1.25, r1 *= 1.15;  // loose trousers
        if (f.hooves) {
            // Goat legs: thick thigh, a hock bent backward, hooves.
            P hock = Lerp(kn, an, 0.55) + P{i ? 5.0 : -5.0, 0};
            Limb(c, h, kn, r0 * 1.15, r1, leg, false);
            Limb(c, kn, hock, r1, r1 * 0.7, leg, false);
            Limb(c, hock, an, r1 * 0.7, r1 * 0.6, leg, false);
            cairo_move_to(cr, an.x - 6, f.G);
            cairo_line_to(cr, an.x - 4, an.y - 2);
            cairo_line_to(cr, an.x + 4, an.y - 2);
            cairo_line_to(cr, an.x + 6, f.G);
            cairo_close_path(cr);
            LitFill(c, Hex("#2a1a1a"), an.x, an.y, 6);
            Ink(c);
            continue;
        }
        // The thigh goes first, then the shin, and in plate the knee cop last, because it has to
        // hide the seam between the two.
        Limb(c, h, kn, r0, r1 * 1.05, leg, plate);
        Limb(c, kn, an, r1 * 1.05, r1 * 0.8, leg, plate);
        if (plate) {  // knee cop
            cairo_arc(cr, kn.x, kn.y, r1 * 1.05, 0, 2 * M_PI);
            MetalFill(c, f.metal, kn.x, kn.y, r1 * 1.1);
            Ink(c, 0.8);
            P hl = kn + P{-r1 * 0.35, -r1 * 0.4};
            cairo_arc(cr, hl.x, hl.y, r1 * 0.3, 0, 2 * M_PI);
            c.Colour({1, 1, 1, 0.8});
            cairo_fill(cr);
        }
        // Boots (or greaves' sabatons, bare feet for monks and beasts).
        double dir = i ? 1 : -1;
        bool bare =
            Is(k, "monk") || k.species == "frog" || k.species == "cat" || k.species == "golem";
        C bootC = plate ? Shade(f.metal, 0.85) : bare ? f.skin : f.boot;
        // The boot begins 45% of the way down the shin; armoured and bare feet begin at 70%, so
        // more of the leg stays visible.
        P top = Lerp(kn, an, plate || bare ? 0.7 : 0.45);
        // Bare feet skip the boot's shaft, except for the frog, and go straight to the foot shape
        // below.
        if (!bare || k.species == "frog") {
            Capsule(cr, top, an, r1 * 0.98, r1 * 0.9);
            if (plate)
                MetalFill(c, bootC, an.x, an.y - 6, 10);
            else
                LitFill(c, bootC, an.x, an.y - 8, 12);
            Ink(c, 0.9);
        }
        // The foot goes from the ankle down to the ground line and out to a toe on the leg's own
        // side, 11 units long or 16 for a frog. It is tied to f.G, so a foot lifted by a pose
        // stretches down to the ground line.
        cairo_move_to(cr, an.x - r1 * 0.9, an.y - 2);
        cairo_curve_to(cr, an.x - r1, f.G, an.x - r1, f.G, an.x, f.G);
        cairo_line_to(cr, an.x + dir * (k.species == "frog" ? 16 : 11), f.G);
        cairo_curve_to(cr, an.x + dir * 12, f.G - 4, an.x + dir * 6, an.y - 3, an.x + r1 * 0.9,
                       an.y - 2);
        cairo_close_path(cr);
        if (plate)
            MetalFill(c, bootC, an.x, an.y, 9);
        else
            LitFill(c, bootC, an.x, an.y, 9);
        Ink(c, 0.9);
        if (f.furs) {  // fur wraps at the top of the boots
            cairo_arc(cr, top.x, top.y + 2, r1 * 1.2, 0, 2 * M_PI);
            LitFill(c, Hex("#b89a70"), top.x, top.y, r1 * 1.3);
            Ink(c, 0.6);
        }
        if (Is(k, "ninja") || Is(k, "samurai") || Is(k, "monk")) {  // leg wraps
            // Four slanted bands sit at 45, 57, 69 and 81% of the shin, over the boot or trouser
            // already painted.
            for (int w = 0; w < 4; ++w) {
                P a = Lerp(kn, an, 0.45 + w * 0.12);
                cairo_move_to(cr, a.x - r1, a.y - 1.5);
                cairo_line_to(cr, a.x + r1, a.y + 1.5);
            }
            Outline(c, 0.9, {0.9, 0.88, 0.8, 0.6});
        }
    }
}

void TorsoPath(cairo_t* cr, const CFig& f, double grow = 0) {
    // Traces the trunk clockwise from the left shoulder through neck, right shoulder, waist and
    // hips, using only the joints, so it follows any stance or pose. It only builds the path; grow
    // widens it sideways without changing its height.
    P s0 = f.sh[0] + P{-grow, 0}, s1 = f.sh[1] + P{grow, 0};
    double ww = f.waistW + grow, hw = f.hipW + grow;
    cairo_move_to(cr, s0.x + 2, s0.y - 3);
    cairo_curve_to(cr, s0.x + 8, f.neck.y - 2, s1.x - 8, f.neck.y - 2, s1.x - 2, s1.y - 3);
    cairo_curve_to(cr, s1.x + 4, s1.y + 4, s1.x + 1, f.chest.y + 6, f.waist.x + ww, f.waist.y);
    cairo_curve_to(cr, f.waist.x + ww + 1, f.waist.y + 8, f.hip.x + hw, f.hip.y - 6, f.hip.x + hw,
                   f.hip.y + 4);
    cairo_line_to(cr, f.hip.x - hw, f.hip.y + 4);
    cairo_curve_to(cr, f.hip.x - hw, f.hip.y - 6, f.waist.x - ww - 1, f.waist.y + 8, f.waist.x - ww,
                   f.waist.y);
    cairo_curve_to(cr, s0.x - 1, f.chest.y + 6, s0.x - 4, s0.y + 4, s0.x + 2, s0.y - 3);
    cairo_close_path(cr);
}

// The skirt of a tunic, a robe, or the lamellar of a samurai: from the waist to the hem.
void Skirt(CCanvas& c, const CFig& f, double hemY, double flare, C col, bool folds) {
    cairo_t* cr = c.cr();
    double sway = f.sway;
    P wl{f.waist.x - f.waistW - 1, f.waist.y + 2}, wr{f.waist.x + f.waistW + 1, f.waist.y + 2};
    // The hem reaches past the outer leg on either side, so a wide stance never pokes out of a
    // long robe. The right edge takes the full sway and the left only 40%, which makes the cloth
    // drift to one side instead of shifting whole.
    double left = std::min(f.an[0].x, f.kn[0].x) - flare + sway * 0.4,
           right = std::max(f.an[1].x, f.kn[1].x) + flare + sway;
    if (hemY < f.G - 30) {  // short: follows the thighs
        // A hem above y 202 counts as short. Its width follows a point 60% down the thighs,
        // because the ankles would make a short tunic far too wide.
        left = std::min(f.hip.x - f.hipW - flare, Lerp(f.hj[0], f.kn[0], 0.6).x - flare);
        right = std::max(f.hip.x + f.hipW + flare, Lerp(f.hj[1], f.kn[1], 0.6).x + flare);
    }
    cairo_move_to(cr, wl.x, wl.y);
    cairo_line_to(cr, wr.x, wr.y);
    cairo_curve_to(cr, wr.x + 4, wr.y + 20, right - 2, hemY - 24, right, hemY);
    // A wavy hem.
    int waves = 5;
    // The hem is walked from right to left, since the path has just come down the right side. The
    // last wave has t = 1 and ends at the left edge, where the side seam takes over.
    for (int i = 1; i <= waves; ++i) {
        double t = static_cast<double>(i) / waves;
        double x = right + (left - right) * t, xm = right + (left - right) * (t - 0.5 / waves);
        cairo_curve_to(cr, xm, hemY + 4, xm, hemY + 4, x, hemY - (i % 2) * 1.5);
    }
    cairo_curve_to(cr, left + 2, hemY - 24, wl.x - 4, wl.y + 20, wl.x, wl.y);
    cairo_close_path(cr);
    LitFill(c, col, (left + right) / 2, (wl.y + hemY) / 2, (right - left) * 0.55);
    Ink(c, 1.0);
    if (folds) {
        // Four folds start within the middle of the waist and spread out to the wider hem, so they
        // fan open with the cloth. The last 2 units of hem stay clear.
        for (int i = 0; i < 4; ++i) {
            double t = (i + 0.6) / 4.4;
            P a = Lerp(wl, wr, 0.15 + t * 0.7);
            double hx = left + (right - left) * (0.08 + t * 0.84);
            Fold(c, a, {(a.x + hx) / 2 + sway * 0.2, (a.y + hemY) / 2}, {hx, hemY - 2}, col, 1.3);
        }
    }
}

void Cape(CCanvas& c, const CFig& f, C col, C trim) {
    cairo_t* cr = c.cr();
    // The extra 10 makes a cape hang off-centre to the right even when the role has no sway. It is
    // drawn before the body, so only the parts outside the figure remain visible.
    double sway = f.sway + 10;
    P a = f.sh[0] + P{2, -2}, b = f.sh[1] + P{-2, -2};
    double hem = f.G - 8;
    double left = f.hip.x - f.shW * 1.6 + sway * 0.3, right = f.hip.x + f.shW * 1.6 + sway;
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x - 18, a.y + 40, left - 4, hem - 60, left, hem);
    for (int i = 1; i <= 6; ++i) {
        double t = i / 6.0, x = left + (right - left) * t;
        cairo_curve_to(cr, x - (right - left) / 12, hem + 5, x - (right - left) / 12, hem + 5, x,
                       hem - (i % 2) * 3);
    }
    cairo_curve_to(cr, right + 4, hem - 60, b.x + 18, b.y + 40, b.x, b.y);
    cairo_close_path(cr);
    LitFill(c, col, (left + right) / 2 - 10, (a.y + hem) / 2, (right - left) * 0.7);
    Outline(c, 1.6, trim);
    // Folds run from evenly spaced points between the shoulders to matching points on the hem,
    // starting 12 below the top so that they don't crowd the neck.
    for (int i = 0; i < 5; ++i) {
        double t = (i + 0.5) / 5;
        double x = left + (right - left) * t;
        Fold(c, {a.x + (b.x - a.x) * t, a.y + 12}, {x - 4 + sway * 0.3, (a.y + hem) / 2},
             {x, hem - 4}, col, 2);
    }
}

void Wings(CCanvas& c, const CFig& f, bool feathered) {
    cairo_t* cr = c.cr();
    C col = feathered ? Hex("#f4f0e6") : Hex("#3a1a24");
    for (int side = 0; side < 2; ++side) {
        double s = side ? 1 : -1;
        // The wings grow from the chest joint, so they move with a leaning pose. The tip lies 66
        // out and 70 up from the root, and s mirrors the offsets.
        P root = f.chest + P{s * 6, -6};
        P tip = root + P{s * 66, -70};
        cairo_move_to(cr, root.x, root.y);
        cairo_curve_to(cr, root.x + s * 20, root.y - 50, tip.x - s * 30, tip.y - 8, tip.x, tip.y);
        if (feathered) {
            // The lower edge comes back in five bulging feathers, ending 57, 48, 39, 30 and 21
            // units out while dropping 26 each time.
            for (int i = 1; i <= 5; ++i) {
                P e = root + P{s * (66 - i * 9), -70 + i * 26.0};
                cairo_curve_to(cr, e.x + s * 8, e.y - 16, e.x + s * 4, e.y - 4, e.x, e.y);
            }
        } else {
            // For a bat wing the control point is pulled in to 78% of the span, so the skin
            // between two fingers curves inward instead of bulging.
            for (int i = 1; i <= 4; ++i) {
                P e = root + P{s * (66 - i * 15), -70 + i * 22.0};
                P m = root + P{s * (66 - (i - 0.5) * 15) * 0.78, -70 + (i - 0.5) * 22.0 - 2};
                cairo_curve_to(cr, m.x, m.y, m.x, m.y, e.x, e.y);
            }
        }
        cairo_line_to(cr, root.x, root.y + 14);
        cairo_close_path(cr);
        // White feathers get less contrast, as the full range would turn their shaded side grey.
        LitFill(c, col, root.x + s * 20, root.y - 40, 60, feathered ? 0.6 : 1);
        Ink(c, 1);
        if (!feathered) {
            for (int i = 1; i <= 3; ++i) {  // the fingers of a bat wing
                P e = root + P{s * (66 - i * 15), -70 + i * 22.0};
                cairo_move_to(cr, root.x, root.y);
                cairo_line_to(cr, tip.x, tip.y);
                cairo_move_to(cr, tip.x, tip.y);
                cairo_line_to(cr, e.x, e.y);
            }
            Outline(c, 1.4, Hex("#1a0a10"));
        } else {
            for (int i = 0; i < 6; ++i) {
                P a = root + P{s * (12 + i * 8), -30 - i * 4.0};
                P b = a + P{s * 6, 24 + i * 2.0};
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
            }
            Outline(c, 0.8, {0.6, 0.58, 0.5, 0.7});
        }
    }
}

void Mount(CCanvas& c, const CFig& f) {
    // The mount uses fixed coordinates in the 160 x 240 frame, not the rider's joints, so it looks
    // the same under a tall or a short rider. The reins are the exception: they end at the rider's
    // left hand.
    cairo_t* cr = c.cr();
    // The mount stands behind in profile, its head toward the viewer's left.
    bool dragon = f.dress->mount == EMount::Dragon, winged = f.dress->mount == EMount::Pegasus;
    // The seed modulo 3 gives one of three dragon tones, from green through an even mix to reddish
    // brown.
    C hide = dragon   ? Mix(Hex("#3a6a3a"), Hex("#6a2a1a"), static_cast<double>(f.k->seed % 3) / 2)
             : winged ? Hex("#ece8e0")
             : f.dress->mount == EMount::DesertHorse ? Hex("#b08050")
                                                     : Hex("#6a4428");
    // The wing comes before the body so that the back covers its root.
    if (winged) {
        cairo_move_to(cr, 84, 128);
        cairo_curve_to(cr, 100, 80, 128, 40, 158, 24);
        cairo_curve_to(cr, 146, 50, 156, 56, 142, 72);
        cairo_curve_to(cr, 150, 86, 132, 92, 130, 104);
        cairo_curve_to(cr, 120, 116, 104, 124, 90, 138);
        cairo_close_path(cr);
        LitFill(c, Hex("#f6f2ea"), 120, 80, 60, 0.5);
        Ink(c, 1);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 96 + i * 10, 120 - i * 16);
            cairo_line_to(cr, 118 + i * 10, 110 - i * 18);
        }
        Outline(c, 0.8, {0.6, 0.58, 0.5, 0.7});
    }
    // Hind leg and tail on the far right, behind the body.
    Capsule(cr, {140, 170}, {146, 226}, 9, 5);
    LitFill(c, Shade(hide, 0.75), 142, 200, 24);
    Ink(c, 1);
    cairo_move_to(cr, 156, 142);
    cairo_curve_to(cr, 166, 160, 160, 190, 150, 208);
    Outline(c, dragon ? 7 : 9, dragon ? hide : Shade(hide, 0.4));
    // Body, neck and head in one outline.
    cairo_move_to(cr, 78, 128);
    cairo_curve_to(cr, 64, 100, 56, 72, 46, 58);       // crest of the neck up to the poll
    cairo_curve_to(cr, 40, 56, 36, 58, 33, 61);        // forehead
    cairo_curve_to(cr, 26, 72, 16, 88, 9, 99);         // face
    cairo_curve_to(cr, 4, 106, 6, 113, 14, 113);       // muzzle
    cairo_curve_to(cr, 20, 113, 24, 111, 27, 109);     // mouth and chin
    cairo_curve_to(cr, 34, 110, 44, 104, 43, 93);      // the round of the jaw
    cairo_curve_to(cr, 44, 112, 36, 140, 40, 166);     // throat down to the chest
    cairo_curve_to(cr, 60, 184, 120, 186, 150, 180);   // belly
    cairo_curve_to(cr, 162, 170, 162, 146, 152, 136);  // rump
    cairo_curve_to(cr, 130, 126, 100, 126, 78, 128);   // back
    cairo_close_path(cr);
    LitFill(c, hide, 60, 110, 80);
    Ink(c, 1.2);
    Fold(c, {46, 140}, {52, 120}, {48, 96}, hide, 1.2);  // neck muscle
    // Near foreleg.
    Capsule(cr, {52, 168}, {48, 226}, 9, 5);
    LitFill(c, hide, 50, 196, 24);
    Ink(c, 1);
    // The hooves go over the feet of the near foreleg and the hind leg, from y 223 to 231, just
    // above the ground line at 232.
    for (double lx : {48.0, 146.0}) {
        cairo_rectangle(cr, lx - 6, 223, 12, 8);
        c.Colour(dragon ? Hex("#e8dcc0") : Hex("#2a1a12"));
        cairo_fill(cr);
    }
    // Eye, nostril, ears or horns.
    cairo_arc(cr, 30, 74, 2.3, 0, 2 * M_PI);
    c.Colour(dragon ? Hex("#ffb020") : C{0.05, 0.03, 0.02, 1});
    cairo_fill(cr);
    cairo_arc(cr, 11, 104, 1.6, 0, 2 * M_PI);
    c.Colour({0.05, 0.03, 0.02, 1});
    cairo_fill(cr);
    if (dragon) {
        for (int i = 0; i < 6; ++i) {  // spines along the neck and horns
            P a{48 + i * 5.5, 62 + i * 11.0};
            cairo_move_to(cr, a.x - 2, a.y);
            cairo_line_to(cr, a.x + 12, a.y - 5);
            cairo_line_to(cr, a.x + 3, a.y + 8);
            cairo_close_path(cr);
        }
        LitFill(c, Hex("#e8dcc0"), 60, 80, 30);
        Ink(c, 0.7);
        cairo_move_to(cr, 40, 58);
        cairo_curve_to(cr, 48, 44, 58, 38, 70, 36);
        cairo_curve_to(cr, 58, 44, 52, 52, 46, 62);
        cairo_close_path(cr);
        LitFill(c, Hex("#e8dcc0"), 52, 46, 14);
        Ink(c, 0.8);
        for (int i = 0; i < 4; ++i) c.FillRect(14 + i * 4, 109, 1.6, 4, {1, 1, 0.9, 1});
    } else {
        cairo_move_to(cr, 38, 58);
        cairo_line_to(cr, 42, 42);
        cairo_line_to(cr, 47, 58);
        cairo_close_path(cr);
        LitFill(c, hide, 42, 50, 10);
        Ink(c, 0.8);
        // Mane along the crest.
        C mane = winged ? Hex("#d8d0c0") : Shade(hide, 0.35);
        cairo_move_to(cr, 46, 56);
        // The mane climbs down the neck in eight two-point tufts. The sine lifts the middle of the
        // row by 6 to follow the arch of the crest, and the curve after the loop brings the path
        // back up along the neck.
        for (int i = 0; i < 8; ++i) {
            double t = (i + 1) / 8.0;
            P m{46 + (80 - 46) * t, 56 + (128 - 56) * t - std::sin(t * M_PI) * 6};
            cairo_line_to(cr, m.x + 10, m.y - 4);
            cairo_line_to(cr, m.x + 3, m.y + 3);
        }
        cairo_line_to(cr, 74, 128);
        cairo_curve_to(cr, 62, 100, 54, 74, 46, 56);
        cairo_close_path(cr);
        LitFill(c, mane, 60, 80, 40);
        Ink(c, 0.8);
        // Bridle and reins to the warrior's hand.
        cairo_move_to(cr, 40, 62);
        cairo_line_to(cr, 22, 108);
        cairo_move_to(cr, 24, 84);
        cairo_line_to(cr, 12, 94);
        Outline(c, 1.8, Hex("#3a2414"));
        // The rein ends exactly at hand 0, so it follows the rider if the hand target changes or
        // the arm was shortened.
        cairo_move_to(cr, 22, 108);
        cairo_curve_to(cr, 34, 134, f.ha[0].x - 14, f.ha[0].y + 14, f.ha[0].x, f.ha[0].y);
        Outline(c, 1.2, Hex("#3a2414"));
    }
    // A caparison over the back in the warrior's colours.
    if (!dragon) {
        cairo_move_to(cr, 80, 130);
        cairo_curve_to(cr, 104, 126, 134, 128, 154, 138);
        cairo_line_to(cr, 156, 176);
        // Six scallops of 13 units run from x 156 back to 78, after which the path closes up the
        // front edge.
        for (int i = 1; i <= 6; ++i)
            cairo_curve_to(cr, 156 - i * 13.0 + 6, 184, 156 - i * 13.0 + 6, 184, 156 - i * 13.0,
                           176);
        cairo_close_path(cr);
        LitFill(c, f.k->cult.cloth, 110, 146, 40);
        Outline(c, 1.4, pal::kGold);
        Fold(c, {110, 132}, {112, 150}, {110, 174}, f.k->cult.cloth);
        Fold(c, {136, 134}, {140, 154}, {138, 174}, f.k->cult.cloth);
    } else {
        // A dragon carries a plain dark saddle in place of the cloth.
        cairo_move_to(cr, 100, 128);
        cairo_curve_to(cr, 100, 112, 130, 112, 130, 128);
        c.Colour(Hex("#5a3a1a"));
        cairo_fill(cr);
    }
}

// ---- weapons

void Blade(CCanvas& c, P hand, double ang, double len, double width, C steel, bool curved,
           C guard) {
    cairo_t* cr = c.cr();
    // d runs along the blade and n across it, so the same numbers draw the blade at any angle. The
    // steel begins 5 units out of the fist and its tip is len from the hand, not from the guard.
    P d = Dir(ang), n{-d.y, d.x};
    P base = hand + d * 5, tip = hand + d * len;
    // A curved blade has its middle pushed sideways by 8% of its length, about 6 units for a sword
    // of 76, while base and tip stay in line with the hand.
    double bend = curved ? len * 0.08 : 0;
    P mid = Lerp(base, tip, 0.55) + n * bend;
    cairo_move_to(cr, base.x + n.x * width, base.y + n.y * width);
    // width is a half-width: 3.2 gives a blade 6.4 across at the guard. The far ends of the curves
    // narrow it to a point at the tip.
    cairo_curve_to(cr, mid.x + n.x * width, mid.y + n.y * width, tip.x + n.x * width * 0.6,
                   tip.y + n.y * width * 0.6, tip.x, tip.y);
    cairo_curve_to(cr, tip.x - n.x * width * 0.4, tip.y - n.y * width * 0.4, mid.x - n.x * width,
                   mid.y - n.y * width, base.x - n.x * width, base.y - n.y * width);
    cairo_close_path(cr);
    MetalFill(c, steel, mid.x, mid.y, len * 0.5);
    Ink(c, 0.8);
    cairo_move_to(cr, base.x, base.y);
    cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, tip.x - d.x * 6, tip.y - d.y * 6);
    Outline(c, 0.8, {1, 1, 1, 0.75});
    // Guard, grip and pommel.
    P g0 = base + n * (width + 6), g1 = base - n * (width + 6);
    cairo_move_to(cr, g0.x, g0.y);
    cairo_line_to(cr, g1.x, g1.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Outline(c, 3.2, guard);
    // The pommel lies 8 units behind the hand, so the grip passes through the fist. Hands are
    // drawn after the weapons and close over it.
    P pom = hand - d * 8;
    cairo_move_to(cr, base.x, base.y);
    cairo_line_to(cr, pom.x, pom.y);
    Outline(c, 2.8, Hex("#3a2414"));
    cairo_arc(cr, pom.x, pom.y, 2.4, 0, 2 * M_PI);
    c.Colour(guard);
    cairo_fill(cr);
}

void Shaft(CCanvas& c, P a, P b, double w, C wood) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    // The dark stroke is 1.6 wider than the wood, which leaves a 0.8 edge on either side. It has
    // to come first, with the wood and then a thin highlight on top.
    Outline(c, w + 1.6, {0.1, 0.06, 0.04, 0.95});
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    Outline(c, w, wood);
    // n is the direction along the shaft; swapping its parts and one sign gives the sideways step,
    // a quarter of the width, that moves the highlight off the middle.
    P n = Unit(b - a);
    cairo_move_to(cr, a.x - n.y * w * 0.25 - 0.4, a.y + n.x * w * 0.25);
    cairo_line_to(cr, b.x - n.y * w * 0.25 - 0.4, b.y + n.x * w * 0.25);
    Outline(c, w * 0.3, Shade(wood, 1.5));
}

void SpearHead(CCanvas& c, P tip, double ang, double len, int kind, C steel) {
    cairo_t* cr = c.cr();
    P d = Dir(ang), n{-d.y, d.x};
    if (kind == 1 || kind == 2) {  // pitchfork or trident: prongs
        // The prongs stand on a crossbar at the base and are 8 apart. Kind 1 steps by 2 and so
        // draws only the outer pair, while kind 2 steps by 1 and adds the middle prong.
        P base = tip - d * len;
        cairo_move_to(cr, base.x + n.x * 8, base.y + n.y * 8);
        cairo_line_to(cr, base.x - n.x * 8, base.y - n.y * 8);
        for (int p = -1; p <= 1; p += kind == 1 ? 2 : 1) {
            P a = base + n * (8.0 * p);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, a.x + d.x * len, a.y + d.y * len);
        }
        Outline(c, 2.4, kind == 1 ? Hex("#6a6a66") : steel);
        return;
    }
    // The tip is the outermost point and the head runs back from it by len. Weapons places it 16
    // beyond the shaft's end with a length of 22, so the blade overlaps the wood by 6 and no gap
    // shows.
    P base = tip - d * len;
    cairo_move_to(cr, base.x, base.y);
    cairo_curve_to(cr, base.x + n.x * 6, base.y + n.y * 6, tip.x + n.x * 2 - d.x * len * 0.3,
                   tip.y + n.y * 2 - d.y * len * 0.3, tip.x, tip.y);
    cairo_curve_to(cr, tip.x - n.x * 2 - d.x * len * 0.3, tip.y - n.y * 2 - d.y * len * 0.3,
                   base.x - n.x * 6, base.y - n.y * 6, base.x, base.y);
    cairo_close_path(cr);
    MetalFill(c, steel, (tip.x + base.x) / 2, (tip.y + base.y) / 2, len * 0.6);
    Ink(c, 0.8);
}

void Shield(CCanvas& c, const CFig& f, P centre, bool round) {
    cairo_t* cr = c.cr();
    const CLook& k = *f.k;
    C field = f.skeleton ? Hex("#5a4a3a")
              : f.tabard ? Mix(k.cult.cloth, k.metal, 0.15)
                         : k.cult.cloth;
    C rim = f.skeleton ? Hex("#6a5a48") : Is(k, "plate") ? f.metal : Hex("#8a6a3a");
    // The size grows with bulk only up to 1.15, or 27.6 by 39.1, so a very broad creature doesn't
    // vanish behind its shield.
    double w = 24 * std::min(1.15, f.bulk), h = 34 * std::min(1.15, f.bulk);
    if (round) {
        cairo_arc(cr, centre.x, centre.y, w * 0.95, 0, 2 * M_PI);
        LitFill(c, field, centre.x, centre.y, w);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        cairo_new_path(cr);
        cairo_arc(cr, centre.x, centre.y, w * 0.95, 0, 2 * M_PI);
        cairo_set_line_width(cr, 3.2);
        // The rim gets a plain two-tone gradient from a light upper left to a dark lower right, so
        // the ring looks rounded while the field keeps its own shading.
        cairo_pattern_t* p =
            cairo_pattern_create_linear(centre.x - w, centre.y - w, centre.x + w, centre.y + w);
        C a = Mix(rim, {1, 1, 1, 1}, 0.5), b = Shade(rim, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
        cairo_set_source(cr, p);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        for (int i = 0; i < 8; ++i) {  // rivets
            P r = At(centre, i * 45, w * 0.78);
            cairo_arc(cr, r.x, r.y, 1.2, 0, 2 * M_PI);
        }
        c.Colour(Shade(rim, 1.3));
        cairo_fill(cr);
        cairo_arc(cr, centre.x, centre.y, w * 0.3, 0, 2 * M_PI);
        MetalFill(c, rim, centre.x, centre.y, w * 0.3);
        Ink(c, 0.8);
        if (f.skeleton) {  // a split in the old wood
            cairo_move_to(cr, centre.x + w * 0.4, centre.y - w * 0.9);
            cairo_line_to(cr, centre.x + w * 0.2, centre.y - w * 0.4);
            cairo_line_to(cr, centre.x + w * 0.5, centre.y - w * 0.1);
            Outline(c, 1.2, {0.08, 0.05, 0.03, 1});
        }
        return;
    }
    double x = centre.x, y = centre.y - h * 0.45;
    // g grows the outline outward, or inward when negative. Drawing it at 1.5 for the rim and at
    // -1.5 for the field leaves a border 3 units wide at the sides without a separate shape for
    // it.
    auto path = [&](double g) {
        cairo_move_to(cr, x - w / 2 - g, y - g);
        cairo_curve_to(cr, x - w / 4, y + 3 - g, x + w / 4, y + 3 - g, x + w / 2 + g, y - g);
        cairo_curve_to(cr, x + w / 2 + g, y + h * 0.55, x + w * 0.3, y + h * 0.8, x, y + h + g);
        cairo_curve_to(cr, x - w * 0.3, y + h * 0.8, x - w / 2 - g, y + h * 0.55, x - w / 2 - g,
                       y - g);
        cairo_close_path(cr);
    };
    path(1.5);
    MetalFill(c, rim, x, y + h / 2, h * 0.6);
    Ink(c, 1);
    path(-1.5);
    LitFill(c, field, x, y + h / 2, h * 0.6);
    cairo_new_path(cr);
    // The charge: a cross for the holy, a chevron for the rest.
    C charge = k.culture == "holy" ? Hex("#c02028") : pal::kGold;
    // The cross depends on the culture or on the dress, but its colour on the culture alone: a
    // holy dress worn by someone of another culture shows a gold cross instead of a red one.
    if (k.culture == "holy" || f.dress->holy) {
        c.FillRect(x - 2.5, y + 4, 5, h * 0.72, charge);
        c.FillRect(x - w * 0.32, y + h * 0.28, w * 0.64, 5, charge);
    } else {
        cairo_move_to(cr, x - w * 0.38, y + h * 0.62);
        cairo_line_to(cr, x, y + h * 0.26);
        cairo_line_to(cr, x + w * 0.38, y + h * 0.62);
        Outline(c, 4.5, charge);
    }
    // A sheen across the face.
    path(-1.5);
    // The sheen is a rough triangle, clipped to the field so that it doesn't spill over the rim or
    // past the curved edge.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_move_to(cr, x - w / 2, y + h * 0.1);
    cairo_line_to(cr, x - w * 0.1, y);
    cairo_line_to(cr, x - w / 2, y + h * 0.55);
    cairo_close_path(cr);
    c.Colour({1, 1, 1, 0.22});
    cairo_fill(cr);
    cairo_restore(cr);
}

void Bow(CCanvas& c, const CFig& f) {
    cairo_t* cr = c.cr();
    // Hand 0 holds the bow and hand 1 draws the string, so the bend of the string comes straight
    // from the pose.
    P grip = f.ha[0], draw = f.ha[1];
    double half = 56;
    P top = grip + P{10, -half}, bot = grip + P{10, half};
    cairo_move_to(cr, top.x, top.y);
    // The limbs bow out to the left of the grip, away from the archer, with the tips 56 above and
    // below the hand. The same curve is stroked twice, dark and wide and then in wood, to give it
    // an outline.
    cairo_curve_to(cr, grip.x - 22, grip.y - half * 0.6, grip.x - 22, grip.y + half * 0.6, bot.x,
                   bot.y);
    Outline(c, 4.4, {0.1, 0.06, 0.04, 1});
    cairo_move_to(cr, top.x, top.y);
    cairo_curve_to(cr, grip.x - 22, grip.y - half * 0.6, grip.x - 22, grip.y + half * 0.6, bot.x,
                   bot.y);
    Outline(c, 2.8, f.k->culture == "forest" ? Hex("#8a6a30") : Hex("#6a4020"));
    // The drawn string and the arrow on it.
    cairo_move_to(cr, top.x, top.y);
    // The string runs from one tip through the drawing hand to the other, so it comes to a point
    // at the fingers.
    cairo_line_to(cr, draw.x, draw.y);
    cairo_line_to(cr, bot.x, bot.y);
    Outline(c, 0.8, {0.95, 0.92, 0.82, 1});
    P tip = grip + P{-20, 0};
    tip.y = grip.y + (draw.y - grip.y) * -0.25;
    Shaft(c, draw, tip, 1.6, Hex("#c8a870"));
    // The arrowhead and the feathers are built on the arrow's own direction, so they stay lined up
    // with the shaft when the hands are at different heights.
    P d = Unit(tip - draw), n{-d.y, d.x};
    cairo_move_to(cr, tip.x + d.x * 7, tip.y + d.y * 7);
    cairo_line_to(cr, tip.x + n.x * 3, tip.y + n.y * 3);
    cairo_line_to(cr, tip.x - n.x * 3, tip.y - n.y * 3);
    cairo_close_path(cr);
    c.Colour(Hex("#c8ccd0"));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {  // fletching
        cairo_move_to(cr, draw.x + d.x * 2, draw.y + d.y * 2);
        cairo_line_to(cr, draw.x + d.x * 12 + n.x * s * 3.5, draw.y + d.y * 12 + n.y * s * 3.5);
        cairo_line_to(cr, draw.x + d.x * 14, draw.y + d.y * 14);
    }
    c.Colour(pal::kCinnabar);
    cairo_fill(cr);
}

void Quiver(CCanvas& c, const CFig& f) {
    cairo_t* cr = c.cr();
    P top = f.sh[1] + P{6, -14}, bot = f.waist + P{f.waistW + 8, 6};
    // The feathers go in before the quiver, which then covers their lower ends. The whole quiver
    // is drawn before the body and shows only beside the shoulder.
    for (int i = 0; i < 4; ++i) {
        P a = top + P{-3.0 + i * 2.5, -6.0 + (i % 2) * 3};
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, a.x + 2, a.y + 12);
    }
    Outline(c, 1.4, pal::kCinnabar);
    Capsule(cr, top, bot, 6, 5);
    LitFill(c, Hex("#6a4020"), (top.x + bot.x) / 2, (top.y + bot.y) / 2, 30);
    Ink(c, 0.9);
}

// The held weapons, drawn after the arms; hands go on top of them.
void Weapons(CCanvas& c, const CFig& f) {
    cairo_t* cr = c.cr();
    const CLook& k = *f.k;
    // The cases match those in PlaceHands: a hand set for a weapon there is where that weapon is
    // drawn here. Shields are left to DrawFigure, because they go behind or before the body
    // depending on the view.
    C steel = f.skeleton ? Hex("#8a8478") : Hex("#c8ccd4");
    C guard = k.ruler ? pal::kGold : Mix(f.metal, pal::kGold, 0.5);
    switch (f.role) {
        case ERole::Guard: {
            bool scimitar = k.culture == "desert" || k.culture == "steppe";
            if (f.dress->holy && f.variant == 2) {  // a holy mace
                // The mace replaces the sword for holy guards in variant 2. Its head is a plain
                // ball at the end of a shaft that starts 8 below the hand.
                P top = f.ha[1] + Dir(f.bladeAng) * 46;
                Shaft(c, f.ha[1] - Dir(f.bladeAng) * 8, top, 3, Hex("#5a3a1a"));
                cairo_arc(cr, top.x, top.y, 8, 0, 2 * M_PI);
                MetalFill(c, Hex("#d8c070"), top.x, top.y, 9);
                Ink(c, 1);
            } else {
                Blade(c, f.ha[1], f.bladeAng, 62, 3.2, steel, scimitar, guard);
            }
            break;
        }
        case ERole::Archer:
            Bow(c, f);
            break;
        case ERole::Mage: {
            // The staff stands on the ground and passes close to the left hand with a slight lean,
            // ending 58 above the neck. It ignores the blade angle, so a pose's blade turn doesn't
            // tilt it.
            P foot{f.ha[0].x - 2, f.G - 2}, top{f.ha[0].x + 3, f.neck.y - 58};
            Shaft(c, foot, top, 3.4, Hex("#5a3a1a"));
            // A crook holding a crystal.
            cairo_move_to(cr, top.x, top.y);
            cairo_curve_to(cr, top.x + 4, top.y - 14, top.x + 16, top.y - 12, top.x + 12,
                           top.y + 2);
            Outline(c, 3.4, Hex("#5a3a1a"));
            C glow = f.dress->violetGlow   ? Hex("#c080ff")
                     : k.culture == "dark" ? Hex("#ff5060")
                                           : Hex("#70d0ff");
            // The glow has to be down before the crystal, or its stipple would cover the facets.
            // Passing f.keyed lets the patch choose between dots and a smooth fade.
            SoftPatch(c, f.keyed, top.x + 6, top.y - 4, 15, 15, Mix(glow, {1, 1, 1, 1}, 0.2), 0.25);
            cairo_move_to(cr, top.x + 6, top.y - 12);
            cairo_line_to(cr, top.x + 11, top.y - 4);
            cairo_line_to(cr, top.x + 6, top.y + 4);
            cairo_line_to(cr, top.x + 1, top.y - 4);
            cairo_close_path(cr);
            LitFill(c, glow, top.x + 6, top.y - 4, 8);
            Ink(c, 0.7);
            // The spell in the raised hand.
            SoftPatch(c, f.keyed, f.ha[1].x + 3, f.ha[1].y - 9, 11, 11, glow, 0.3);
            cairo_arc(cr, f.ha[1].x + 3, f.ha[1].y - 9, 4, 0, 2 * M_PI);
            c.Colour(Mix(glow, {1, 1, 1, 1}, 0.7));
            cairo_fill(cr);
            break;
        }
        case ERole::Spear:
        case ERole::Angel: {
            P d = Dir(f.bladeAng);
            P top = f.ha[1] + d * (f.role == ERole::Angel ? 92 : 96),
              bot = f.ha[0] - d * (f.role == ERole::Angel ? 60 : 70);
            if (bot.y > f.G - 2) bot = bot - d * ((bot.y - f.G + 2) / -d.y);
            Shaft(c, bot, top, 3, f.role == ERole::Angel ? Hex("#d8c070") : Hex("#6a4a2a"));
            int kind = f.dress->spearHead;
            // Kind 0 is a leaf-shaped blade of 22; the forks are 16 long, so their crossbar sits
            // right at the end of the shaft.
            SpearHead(c, top + d * 16, f.bladeAng, kind ? 16 : 22, kind, steel);
            if (f.dress->tassel) {  // a tassel under the blade
                P t = top - d * 2;
                cairo_move_to(cr, t.x, t.y);
                cairo_line_to(cr, t.x - 6, t.y + 10);
                cairo_line_to(cr, t.x + 2, t.y + 8);
                cairo_close_path(cr);
                c.Colour(pal::kCinnabar);
                cairo_fill(cr);
            }
            if (f.role == ERole::Angel)
                SoftPatch(c, f.keyed, top.x + d.x * 12, top.y + d.y * 12, 14, 14, Hex("#fff2b0"),
                          0.3);
            break;
        }
        case ERole::Monk:
            break;
        case ERole::Ninja: {
            // The short blade has a fixed angle of 24 degrees, down and slightly outward, so it is
            // not affected by the blade angle.
            Blade(c, f.ha[1], 24, 30, 2.2, Hex("#b8bcc8"), false, Hex("#2a2a2a"));
            P s = f.ha[0] + P{-6, -4};  // a throwing star in the open hand
            // The star's outline alternates between points at radius 6 and notches at 1.6, 45
            // degrees apart, which gives four sharp points.
            for (int i = 0; i < 4; ++i) {
                P a = At(s, 45 + i * 90, 6), b = At(s, 90 + i * 90, 1.6);
                if (i == 0) cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
            }
            cairo_close_path(cr);
            MetalFill(c, Hex("#a0a4b0"), s.x, s.y, 6);
            Ink(c, 0.6);
            break;
        }
        case ERole::Samurai:
            Blade(c, f.ha[1], f.bladeAng, 76, 2.4, Hex("#dce0e8"), true, pal::kGold);
            break;
        case ERole::Barbarian:
        case ERole::Goblin: {
            P d = Dir(f.bladeAng);
            bool goblin = f.role == ERole::Goblin;
            // The club reaches 10 below the fist and 36 above it; the axe needs more handle, 26
            // and 50, to leave room for its head.
            P bot = f.ha[1] - d * (goblin ? 10 : 26), top = f.ha[1] + d * (goblin ? 36 : 50);
            if (goblin) {  // a knotted club
                Capsule(cr, bot, top, 2.6, 7);
                LitFill(c, Hex("#6a4a2a"), top.x, top.y, 20);
                Ink(c, 1);
                for (int i = 0; i < 3; ++i) {
                    P s = Lerp(bot, top, 0.55 + i * 0.15) + P{i % 2 ? 6.0 : -6.0, 0};
                    cairo_move_to(cr, s.x, s.y);
                    cairo_line_to(cr, s.x + (i % 2 ? 4 : -4), s.y - 2);
                }
                Outline(c, 1.6, Hex("#d8d0c0"));
                // And a rusty knife in the other hand.
                Blade(c, f.ha[0], -110, 18, 1.8, Hex("#8a7a6a"), false, Hex("#3a2a1a"));
                break;
            }
            Shaft(c, bot, top, 3.4, Hex("#5a3a1a"));
            P n{-d.y, d.x};
            P hd = top - d * 10;
            // A bearded axe head, both bits.
            for (int s = -1; s <= 1; s += 2) {
                // Variant 0, the raised axe, has a single bit, while the others carry a
                // double-headed one.
                if (s == 1 && f.variant == 0) continue;
                P a = hd + d * 10 + n * (s * 3.0), b = hd - d * 6 + n * (s * 3.0);
                // The edge corners lie 20 out from the handle and spread from 20 above the middle
                // of the head to 16 below it. The roots are much closer together, which gives the
                // flared shape.
                P fa = hd + d * 20 + n * (s * 20.0), fb = hd - d * 16 + n * (s * 20.0);
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, fa.x, fa.y);
                P mid = hd + n * (s * 24.0) + d * 2;
                cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, fb.x, fb.y);
                cairo_line_to(cr, b.x, b.y);
                cairo_close_path(cr);
                MetalFill(c, Hex("#a8acb0"), hd.x + n.x * s * 12, hd.y + n.y * s * 12, 18);
                Ink(c, 1);
            }
            break;
        }
        case ERole::Cavalry: {
            // The lance is held almost upright at a fixed 176 degrees. The pennant hangs from its
            // upper end by plain offsets, so it streams to the right and does not turn with the
            // shaft.
            P d = Dir(176);
            P top = f.ha[1] + d * 120, bot = f.ha[1] - d * 36;
            Shaft(c, bot, top, 3.2, Hex("#8a6a40"));
            SpearHead(c, top + d * 18, 176, 20, 0, steel);
            // Pennant.
            cairo_move_to(cr, top.x, top.y + 4);
            cairo_curve_to(cr, top.x + 14, top.y + 2, top.x + 22, top.y + 10, top.x + 34,
                           top.y + 8);
            cairo_line_to(cr, top.x + 24, top.y + 14);
            cairo_line_to(cr, top.x + 32, top.y + 20);
            cairo_curve_to(cr, top.x + 20, top.y + 22, top.x + 12, top.y + 16, top.x, top.y + 18);
            cairo_close_path(cr);
            LitFill(c, k.cult.cloth, top.x + 14, top.y + 10, 16);
            Ink(c, 0.8);
            break;
        }
        case ERole::Duelist:
            Blade(c, f.ha[1], f.bladeAng, 52, 3.0, steel, true, pal::kGold);
            break;
        case ERole::Greatsword: {
            P d = Dir(0);
            // The length is worked out so that the point touches down near the feet: the blade
            // starts at the hand's y - 6, and adding G - 4 - y + 6 gives exactly G - 4, or y 228,
            // at any height of the hands.
            Blade(c, f.ha[1] + P{0, -6}, 0, f.G - 4 - f.ha[1].y + 6, 5, steel, false, guard);
            (void)d;
            break;
        }
        case ERole::Brute:
        case ERole::Demon:
            break;
    }
}

// ---- the dressed torso and arms

void Torso(CCanvas& c, const CFig& f) {
    cairo_t* cr = c.cr();
    const CLook& k = *f.k;
    const std::string& sp = k.species;
    // The light's centre and reach come from the distance between neck and hips, so the shading
    // fits tall and short bodies alike.
    double cx = f.chest.x, cy = (f.neck.y + f.hip.y) / 2, r = (f.hip.y - f.neck.y) * 0.7;
    // A skeleton without plate shows its bones and returns before any clothing or belt. In plate
    // it goes through the armour branch like anyone else.
    if (f.skeleton && !Is(k, "plate")) {
        // Spine, ribs and pelvis.
        cairo_move_to(cr, f.neck.x, f.neck.y);
        cairo_line_to(cr, f.hip.x, f.hip.y);
        Outline(c, 3.4, Hex("#ddd2b6"));
        // The ribs are drawn in two full passes, dark at 4.2 and bone at 2.4. Doing both rib by
        // rib would let the dark edge of one cut into the rib above. They narrow from 95% to 63%
        // of the shoulder width.
        for (int i = 0; i < 5; ++i) {
            double y = f.neck.y + 10 + i * 6.5, w = f.shW * (0.95 - i * 0.08);
            cairo_move_to(cr, f.neck.x - w, y + 5);
            cairo_curve_to(cr, f.neck.x - w * 0.9, y - 2, f.neck.x - 3, y - 1, f.neck.x, y);
            cairo_curve_to(cr, f.neck.x + 3, y - 1, f.neck.x + w * 0.9, y - 2, f.neck.x + w, y + 5);
        }
        Outline(c, 4.2, {0.1, 0.06, 0.05, 0.9});
        for (int i = 0; i < 5; ++i) {
            double y = f.neck.y + 10 + i * 6.5, w = f.shW * (0.95 - i * 0.08);
            cairo_move_to(cr, f.neck.x - w, y + 5);
            cairo_curve_to(cr, f.neck.x - w * 0.9, y - 2, f.neck.x - 3, y - 1, f.neck.x, y);
            cairo_curve_to(cr, f.neck.x + 3, y - 1, f.neck.x + w * 0.9, y - 2, f.neck.x + w, y + 5);
        }
        Outline(c, 2.4, Hex("#e6dcc2"));
        cairo_move_to(cr, f.sh[0].x, f.sh[0].y);
        cairo_line_to(cr, f.sh[1].x, f.sh[1].y);
        Outline(c, 3, Hex("#ddd2b6"));
        Ellipse(cr, f.hip.x, f.hip.y - 2, f.hipW * 0.8, 7);
        LitFill(c, Hex("#e6dcc2"), f.hip.x, f.hip.y, 14);
        Ink(c, 0.9);
        // Rags of a shroud.
        cairo_move_to(cr, f.hip.x - f.hipW, f.hip.y - 4);
        cairo_line_to(cr, f.hip.x + f.hipW, f.hip.y - 4);
        // The torn hem goes from the right hip to the left in six steps, alternating between 14
        // and 23 below the hip.
        for (int i = 0; i <= 6; ++i)
            cairo_line_to(cr, f.hip.x + f.hipW - i * f.hipW / 3, f.hip.y + 14 + (i % 2) * 9);
        cairo_close_path(cr);
        LitFill(c, Hex("#4a4238"), f.hip.x, f.hip.y + 6, 20);
        Ink(c, 0.8);
        return;
    }
    C body = f.bareArms && !Is(k, "monk") && !f.furs ? f.skin
             : Is(k, "plate") || sp == "golem"       ? (sp == "golem" ? f.skin : f.metal)
             : Is(k, "leather") && !f.furs           ? Mix(Hex("#6a4a2a"), k.cloth, 0.35)
             : f.furs                                ? f.skin
                                                     : f.cloth;
    // Fills one base shape for the trunk; the branches that follow only add details on top of it,
    // so their order relative to this fill matters.
    TorsoPath(cr, f);
    if (Is(k, "plate") && sp != "golem")
        MetalFill(c, body, cx, cy, r);
    else
        LitFill(c, body, cx, cy, r);
    Ink(c, 1.1);
    if (sp == "golem") {  // stone blocks with glowing seams
        // A golem gets cracks and a glowing core and then returns, so it wears no armour details
        // and no belt.
        for (int i = 0; i < 3; ++i) {
            double y = f.neck.y + 14 + i * 14;
            cairo_move_to(cr, f.waist.x - f.shW, y + (i % 2) * 3);
            cairo_line_to(cr, f.waist.x + f.shW, y - (i % 2) * 3);
        }
        cairo_move_to(cr, f.neck.x + 2, f.neck.y + 6);
        cairo_line_to(cr, f.neck.x - 3, f.hip.y);
        Outline(c, 1.2, {0.15, 0.12, 0.1, 0.9});
        cairo_move_to(cr, f.chest.x - 6, f.chest.y);
        cairo_line_to(cr, f.chest.x, f.chest.y - 8);
        cairo_line_to(cr, f.chest.x + 6, f.chest.y);
        cairo_line_to(cr, f.chest.x, f.chest.y + 8);
        cairo_close_path(cr);
        c.Colour(Hex("#40d0ff"));
        cairo_fill(cr);
        return;
    }
    if (f.bareArms && (sp == "demon" || sp == "frog" || f.furs)) {
        // Muscle: pectorals and the line of the belly.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, f.neck.x + s * 2, f.neck.y + 12);
            cairo_curve_to(cr, f.neck.x + s * 10, f.neck.y + 20, f.neck.x + s * 16, f.neck.y + 20,
                           f.neck.x + s * (f.shW - 2), f.neck.y + 12);
        }
        cairo_move_to(cr, f.neck.x, f.neck.y + 20);
        cairo_line_to(cr, f.waist.x, f.waist.y + 4);
        Outline(c, 1.1, {0.2, 0.05, 0.05, 0.45});
    }
    if (Is(k, "plate")) {
        // Ridge and rim of the breastplate; fauld bands below the waist.
        cairo_move_to(cr, f.neck.x, f.neck.y + 4);
        cairo_line_to(cr, f.waist.x, f.waist.y + 2);
        Outline(c, 1.6, Mix(f.metal, {1, 1, 1, 1}, 0.6));
        // Three bands start 5.5 apart below the waist, each 1.2 wider than the one before, so the
        // skirt of the armour flares over the hips.
        for (int i = 0; i < 3; ++i) {
            double y = f.waist.y + 4 + i * 5.5;
            double w = f.waistW + 1 + i * 1.2;
            cairo_move_to(cr, f.waist.x - w, y);
            cairo_curve_to(cr, f.waist.x - w / 2, y + 3, f.waist.x + w / 2, y + 3, f.waist.x + w,
                           y);
            cairo_line_to(cr, f.waist.x + w, y + 5);
            cairo_curve_to(cr, f.waist.x + w / 2, y + 8, f.waist.x - w / 2, y + 8, f.waist.x - w,
                           y + 5);
            cairo_close_path(cr);
            MetalFill(c, f.metal, f.waist.x, y + 3, w);
            Ink(c, 0.7);
        }
        // The gleam on the upper left of the chest.
        Ellipse(cr, f.neck.x - f.shW * 0.45, f.neck.y + 14, 3.5, 7);
        c.Colour({1, 1, 1, 0.55});
        cairo_fill(cr);
        if (f.tabard) {
            // The upper edge follows the neck and the lower one the hips, so the tabard hangs
            // askew when the body leans. It ends 6 above the left knee, with a point 6 lower in
            // the middle.
            double top = f.neck.y + 10, bot = f.kn[0].y - 6, w = f.waistW * 0.75;
            cairo_move_to(cr, f.neck.x - w, top);
            cairo_line_to(cr, f.neck.x + w, top);
            cairo_line_to(cr, f.hip.x + w + 1, bot);
            cairo_line_to(cr, f.hip.x, bot + 6);
            cairo_line_to(cr, f.hip.x - w - 1, bot);
            cairo_close_path(cr);
            C tab = k.culture == "holy" ? Hex("#e8e0cc") : Shade(k.cloth, 0.85);
            LitFill(c, tab, f.neck.x, (top + bot) / 2, (bot - top) * 0.6);
            Outline(c, 1.4, pal::kGold);
            Fold(c, {f.neck.x - 2, f.waist.y + 8}, {f.hip.x - 4, f.hip.y + 8},
                 {f.hip.x - 3, bot - 2}, tab);
            // The cross goes to the holy culture and to holy dress; other tabards carry a cloud in
            // the same place.
            if (k.culture == "holy" || f.dress->holy) {
                c.FillRect(f.neck.x - 1.8, top + 6, 3.6, 18, Hex("#b01c24"));
                c.FillRect(f.neck.x - 6, top + 11, 12, 3.6, Hex("#b01c24"));
            } else {
                c.Cloud(f.neck.x, top + 14, 9, 0);
            }
        }
    } else if (Is(k, "leather") && !f.furs) {
        // Stitched panels, studs and a strap across the chest.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, f.neck.x + s * 6, f.neck.y + 2);
            cairo_curve_to(cr, f.neck.x + s * 8, f.chest.y + 10, f.waist.x + s * 7, f.waist.y - 4,
                           f.waist.x + s * 6, f.waist.y);
        }
        const double dash[] = {1.6, 1.6};
        cairo_set_dash(cr, dash, 2, 0);
        Outline(c, 0.8, {0.95, 0.85, 0.6, 0.6});
        // The dash pattern belongs to the context, so without this reset every later outline of
        // the figure would come out dashed.
        cairo_set_dash(cr, nullptr, 0, 0);
        for (int i = 0; i < 4; ++i)
            for (int s = -1; s <= 1; s += 2) {
                P st{f.neck.x + s * (12 - i), f.neck.y + 14 + i * 8.0};
                cairo_arc(cr, st.x, st.y, 1.1, 0, 2 * M_PI);
                c.Colour(Mix(f.metal, {1, 1, 1, 1}, 0.4));
                cairo_fill(cr);
            }
        // The strap runs from the right shoulder down to the left side of the waist and is drawn
        // after the studs, so it covers those it crosses.
        cairo_move_to(cr, f.sh[1].x - 4, f.sh[1].y - 2);
        cairo_line_to(cr, f.waist.x - f.waistW, f.waist.y + 2);
        Outline(c, 3.4, Hex("#2a1a10"));
    } else if (Is(k, "robe") || Is(k, "monk") || Is(k, "peasant") || Is(k, "ninja")) {
        // Crossed collar, with folds pulled toward the sash.
        C trim = Is(k, "robe") ? f.cloth2 : Is(k, "ninja") ? Hex("#3a3a44") : Shade(f.cloth, 0.7);
        // The two collar lines end at different heights and on opposite sides of the middle, so
        // one front seems to lie over the other.
        cairo_move_to(cr, f.neck.x - 7, f.neck.y);
        cairo_line_to(cr, f.waist.x + 5, f.waist.y);
        cairo_move_to(cr, f.neck.x + 7, f.neck.y);
        cairo_line_to(cr, f.waist.x - 1, f.waist.y - 8);
        Outline(c, Is(k, "robe") ? 3.2 : 2.2, trim);
        Fold(c, f.sh[0] + P{6, 8}, f.chest + P{-6, 4}, f.waist + P{-6, 0}, f.cloth);
        Fold(c, f.sh[1] + P{-6, 8}, f.chest + P{8, 6}, f.waist + P{5, 0}, f.cloth);
    } else if (Is(k, "samurai")) {
        for (int row = 0; row < 5; ++row) {  // laced lamellar
            double y = f.neck.y + 10 + row * 7;
            cairo_move_to(cr, f.waist.x - f.shW * 0.9, y);
            cairo_line_to(cr, f.waist.x + f.shW * 0.9, y);
        }
        Outline(c, 0.9, pal::kGold);
        for (int i = -3; i <= 3; ++i) {
            cairo_move_to(cr, f.neck.x + i * 5, f.neck.y + 10);
            cairo_line_to(cr, f.waist.x + i * 5, f.waist.y + 2);
        }
        Outline(c, 0.6, {0, 0, 0, 0.35});
    }
    // Belt or sash.
    double by = f.waist.y + 1, bw = f.waistW + 1.5;
    bool sash = Is(k, "robe") || Is(k, "monk") || Is(k, "ninja") || Is(k, "samurai") ||
                k.culture == "coast" || k.culture == "east";
    cairo_move_to(cr, f.waist.x - bw, by - 3);
    cairo_curve_to(cr, f.waist.x - bw / 2, by, f.waist.x + bw / 2, by, f.waist.x + bw, by - 3);
    cairo_line_to(cr, f.waist.x + bw, by + 3);
    cairo_curve_to(cr, f.waist.x + bw / 2, by + 6, f.waist.x - bw / 2, by + 6, f.waist.x - bw,
                   by + 3);
    cairo_close_path(cr);
    C beltC = sash ? (Is(k, "monk")    ? Hex("#2a1a14")
                      : Is(k, "ninja") ? k.cult.cloth
                                       : Mix(f.cloth2, pal::kCinnabar, 0.4))
                   : Hex("#3a2414");
    // The coast's red sash overrides the colour chosen by armour just before.
    if (k.culture == "coast") beltC = Hex("#a82a2a");
    LitFill(c, beltC, f.waist.x, by, bw);
    Ink(c, 0.8);
    if (sash) {  // hanging ends
        // The sash ends take a growing share of the sway from knot to tip, so they swing with the
        // robe but stay fixed at the belt.
        P a{f.waist.x + bw * 0.5, by + 3};
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, a.x + 4 + f.sway * 0.3, a.y + 12, a.x + 2 + f.sway * 0.6, a.y + 20,
                       a.x + 6 + f.sway, a.y + 28);
        cairo_line_to(cr, a.x + 10 + f.sway, a.y + 26);
        cairo_curve_to(cr, a.x + 6 + f.sway * 0.6, a.y + 16, a.x + 8, a.y + 10, a.x + 6, a.y + 2);
        cairo_close_path(cr);
        LitFill(c, beltC, a.x + 4, a.y + 14, 14);
        Ink(c, 0.7);
    } else {
        c.FillRect(f.waist.x - 3.5, by - 3.5, 7, 7, k.ruler ? pal::kGold : Hex("#b8a070"));
        c.FillRect(f.waist.x - 1.5, by - 1.5, 3, 3, Hex("#3a2414"));
    }
}

void Arm(CCanvas& c, const CFig& f, int i) {
    cairo_t* cr = c.cr();
    const CLook& k = *f.k;
    P s = f.sh[i], e = f.el[i], h = f.ha[i];
    // A skeleton's arms are bones even when it wears plate, so none of the sleeves or armour below
    // apply.
    if (f.skeleton) {
        Bone(c, s, e, f.armR);
        Bone(c, e, h, f.armR * 0.85);
        return;
    }
    bool plate = Is(k, "plate"), golem = k.species == "golem";
    C sleeve = f.limb;
    // The radii shrink from shoulder to elbow to wrist. A golem reverses the taper a little: its
    // wrist factor is 0.72 * 1.5 = 1.08, against 0.94 for a normal elbow with the same growth left
    // out.
    double r0 = f.armR * 1.08, r1 = f.armR * 0.92, r2 = f.armR * 0.72;
    if (golem) r0 *= 1.3, r1 *= 1.3, r2 *= 1.5;
    Limb(c, s, e, r0, r1, sleeve, plate);
    // A peasant's sleeve stops at the elbow: the upper arm keeps the cloth and only the forearm
    // shows skin.
    bool bareFore = f.bareArms || Is(k, "peasant");
    C foreC = bareFore ? f.skin : sleeve;
    Limb(c, e, h, r1, r2, foreC, plate);
    if (plate) {  // elbow cop and gauntlet cuff
        cairo_arc(cr, e.x, e.y, r1 * 1.1, 0, 2 * M_PI);
        MetalFill(c, f.metal, e.x, e.y, r1 * 1.2);
        Ink(c, 0.7);
        // The cuff covers the forearm from 78 to 90% of its length and is wider than the wrist, so
        // it reads as the flared end of a gauntlet. The hand is drawn over its end later.
        P cuff = Lerp(e, h, 0.78);
        Capsule(cr, cuff, Lerp(e, h, 0.9), r2 * 1.35, r2 * 1.3);
        MetalFill(c, Shade(f.metal, 0.95), cuff.x, cuff.y, 6);
        Ink(c, 0.7);
    } else if (Is(k, "monk") || f.furs) {  // wraps or leather bracers
        P a = Lerp(e, h, 0.55), b = Lerp(e, h, 0.88);
        Capsule(cr, a, b, r2 * 1.2, r2 * 1.15);
        LitFill(c, f.furs ? Hex("#5a3a22") : Hex("#e8e0d0"), (a.x + b.x) / 2, (a.y + b.y) / 2, 8);
        Ink(c, 0.7);
    } else if (Is(k, "robe") || (f.longRobe && !Is(k, "plate"))) {
        // A wide sleeve hanging from the forearm.
        P m = Lerp(e, h, 0.72);
        // The sleeve hangs straight down from a point 72% along the forearm, whatever the arm's
        // angle, and sway adds a little length as well as a drift to the right.
        double drop = 20 + f.sway * 0.3;
        cairo_move_to(cr, e.x - 3, e.y - 2);
        cairo_line_to(cr, m.x - 7, m.y - 3);
        cairo_curve_to(cr, m.x - 9, m.y + drop * 0.5, m.x - 3 + f.sway * 0.4, m.y + drop,
                       m.x + 4 + f.sway * 0.5, m.y + drop);
        cairo_curve_to(cr, m.x + 9, m.y + drop * 0.6, m.x + 8, m.y + 2, m.x + 6, m.y + 3);
        cairo_line_to(cr, e.x + 4, e.y + 3);
        cairo_close_path(cr);
        LitFill(c, sleeve, m.x, m.y + drop * 0.4, drop);
        Ink(c, 0.9);
        cairo_move_to(cr, m.x - 8, m.y + drop * 0.55);
        cairo_curve_to(cr, m.x - 2, m.y + drop + 1, m.x + 4, m.y + drop + 1, m.x + 8,
                       m.y + drop * 0.55);
        Outline(c, 1.8, f.cloth2);
        Fold(c, m + P{-2, 2}, m + P{-3, drop * 0.5}, m + P{0, drop - 3}, sleeve, 1.1);
    }
    if (k.species == "cat" || k.species == "frog") return;
}

void Shoulders(CCanvas& c, const CFig& f) {
    cairo_t* cr = c.cr();
    const CLook& k = *f.k;
    // Fur comes first and returns, so a warrior in furs wears no shoulder plates even if his
    // armour would give him some.
    if (f.furs) {  // a fur mantle over both shoulders
        double y0 = f.neck.y - 2, y1 = f.neck.y + 20;
        cairo_move_to(cr, f.sh[0].x - 9, f.sh[0].y + 6);
        cairo_curve_to(cr, f.sh[0].x - 4, y0 - 6, f.sh[1].x + 4, y0 - 6, f.sh[1].x + 9,
                       f.sh[1].y + 6);
        int n = 9;
        // The lower edge runs from the right shoulder to the left as a zigzag of 6 units, and the
        // sine drops its middle lower so that the mantle sags over the chest.
        for (int i = 1; i <= n; ++i) {
            double t = static_cast<double>(i) / n;
            double x = f.sh[1].x + 9 - (f.sh[1].x - f.sh[0].x + 18) * t;
            double y = y1 + std::sin(t * M_PI) * 6 + (i % 2 ? 5 : -1);
            cairo_line_to(cr, x + 2, y);
        }
        cairo_close_path(cr);
        C fur = k.culture == "steppe" || f.dress->steppeFur ? Hex("#8a6a44") : Hex("#6a5a4a");
        LitFill(c, fur, f.neck.x - 10, y0, 40);
        Ink(c, 1);
        for (int i = 0; i < 10; ++i) {  // tufts
            double x = f.sh[0].x - 4 + i * (f.sh[1].x - f.sh[0].x + 8) / 9;
            cairo_move_to(cr, x, y0 + 4 + (i % 3) * 2);
            cairo_line_to(cr, x + 2, y0 + 12 + (i % 2) * 3);
        }
        Outline(c, 0.9, Shade(fur, 1.5));
        return;
    }
    if (Is(k, "plate") || Is(k, "samurai")) {
        for (int i = 0; i < 2; ++i) {
            double s = i ? 1 : -1;
            P c0 = f.sh[i] + P{s * 3, 1};
            if (Is(k, "samurai")) {  // sode: square laced plates
                cairo_move_to(cr, c0.x - 10, c0.y - 6);
                cairo_line_to(cr, c0.x + 10, c0.y - 6);
                cairo_line_to(cr, c0.x + 10 + s * 4, c0.y + 18);
                cairo_line_to(cr, c0.x - 10 + s * 4, c0.y + 18);
                cairo_close_path(cr);
                LitFill(c, f.cloth, c0.x, c0.y + 6, 16);
                Ink(c, 0.9);
                for (int l = 0; l < 4; ++l) {
                    cairo_move_to(cr, c0.x - 10 + s * l, c0.y - 1 + l * 5);
                    cairo_line_to(cr, c0.x + 10 + s * l, c0.y - 1 + l * 5);
                }
                Outline(c, 0.9, pal::kGold);
                continue;
            }
            // The lowest plate is drawn first and the top one last, so that each overlaps the one
            // below, like real shoulder armour.
            for (int l = 2; l >= 0; --l) {  // layered pauldron
                Ellipse(cr, c0.x + s * l * 1.5, c0.y + l * 4.5, 12.5 - l * 1.2, 8.5 - l);
                MetalFill(c, f.metal, c0.x + s * l, c0.y + l * 4, 13);
                Ink(c, 0.8);
            }
            Ellipse(cr, c0.x - 4, c0.y - 3, 3.2, 1.8);
            c.Colour({1, 1, 1, 0.85});
            cairo_fill(cr);
            // The gilded edge repeats the ellipse of the top plate (l = 0), so the two sets of
            // numbers have to be kept the same.
            if (k.ruler || f.dress->holy) {
                Ellipse(cr, c0.x, c0.y, 12.5, 8.5);
                Outline(c, 1.2, pal::kGold);
            }
        }
    } else if (Is(k, "leather")) {
        for (int i = 0; i < 2; ++i) {
            Ellipse(cr, f.sh[i].x + (i ? 2 : -2), f.sh[i].y + 1, 8, 6);
            LitFill(c, Hex("#5a3a20"), f.sh[i].x, f.sh[i].y, 9);
            Ink(c, 0.7);
        }
    }
}

// The portrait's head, set on the neck. Long hair is drawn earlier, behind the body.
void HeadAt(CCanvas& c, const CFig& f, bool back) {
    cairo_t* cr = c.cr();
    const CLook& k = *f.k;
    double hs = f.headS;
    cairo_save(cr);
    // The shift undoes the scale about one point: (38, 60) in the head's frame, where a plain chin
    // lies, always lands 6 below the neck joint. A different head size therefore grows upward and
    // never lifts the head off the body.
    cairo_translate(cr, f.neck.x - 38 * hs, f.neck.y + 6 - 60 * hs);
    cairo_scale(cr, hs, hs);
    // DrawFigure calls this twice. The first pass draws only the long hair, before the body; the
    // second draws the head itself after the shoulders.
    if (back) {
        if (k.species == "human") HairBack(c, k);
        cairo_restore(cr);
        return;
    }
    if (k.species == "human" && f.back) {
        // From behind: the neck, the back of the head in the hair's colour (skin for the
        // bald), then the headgear over it.
        c.Rect(31, 50, 14, 22);
        c.Colour(Shade(k.skin, 0.7));
        cairo_fill(cr);
        // Seen from behind, the hair must lie over the neck and back, so it is drawn again in this
        // pass, after the neck.
        HairBack(c, k);
        HeadShape(c, k);
        C nape = k.head == "bald" ? k.skin : k.hair;
        ShadedFill(c, nape, 32, 32, 30);
        Outline(c, 0.9, {0.3, 0.15, 0.08, 0.9});
        cairo_new_path(cr);
        // The clip leaves room for crests and points 20 units above the frame and cuts anything
        // below y 72. The restore at the end of the function removes it.
        c.Rect(0, -20, 76, 92);
        cairo_clip(cr);
        Headgear(c, k);
    } else if (k.species == "human") {
        c.Rect(31, 50, 14, 22);
        c.Colour(Shade(k.skin, 0.78));
        cairo_fill(cr);
        HumanHead(c, k, 0.9, 0.9, 45, 0.14);
        c.Rect(0, -20, 76, 92);
        cairo_clip(cr);
        Headgear(c, k);
    } else {
        if (k.species == "skeleton" || k.species == "demon" || k.species == "goblin") {
            c.Rect(33, 52, 10, 18);
            c.Colour(Shade(f.skin, 0.75));
            cairo_fill(cr);
        }
        Creature(c, k);
        // The face has been painted already, so an ellipse from x 23 to 53 and y 25 to 59 covers
        // it. Ears, horns and other parts outside it stay visible.
        if (f.back) {  // from behind: the back of the skull over the face, ears and horns kept
            Ellipse(cr, 38, 42, 15, 17);
            ShadedFill(c, k.species == "angel" ? k.hair : f.skin, 32, 32, 30);
            Outline(c, 0.9, {0.2, 0.1, 0.06, 0.9});
            cairo_new_path(cr);
        }
        // Creature draws headgear only for demons, so a skeleton's is added here. The names left
        // out are those that mean no covering, and horns.
        if (k.species == "skeleton" && k.head != "none" && k.head != "bald" && k.head != "horns")
            Headgear(c, k);
    }
    cairo_restore(cr);
}

void Tail(CCanvas& c, const CFig& f) {
    cairo_t* cr = c.cr();
    const std::string& sp = f.k->species;
    if (sp != "demon" && sp != "cat") return;
    P a = f.hip + P{4, 2};
    cairo_move_to(cr, a.x, a.y);
    // The tail is drawn before the legs, so its root disappears behind the body. The curve is
    // stroked twice, first dark and about 2 units wider, to give it an outline.
    cairo_curve_to(cr, a.x + 40, a.y + 10, a.x + 30, a.y + 60, a.x + 56, a.y + 54);
    Outline(c, sp == "cat" ? 8 : 5, {0.1, 0.06, 0.05, 1});
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x + 40, a.y + 10, a.x + 30, a.y + 60, a.x + 56, a.y + 54);
    Outline(c, sp == "cat" ? 6 : 3.2, f.skin);
    if (sp == "demon") {
        P t{a.x + 56, a.y + 54};
        cairo_move_to(cr, t.x - 4, t.y - 5);
        cairo_line_to(cr, t.x + 10, t.y - 2);
        cairo_line_to(cr, t.x - 2, t.y + 6);
        cairo_close_path(cr);
        LitFill(c, f.skin, t.x, t.y, 8);
        Ink(c, 0.8);
    }
}

void Scarf(CCanvas& c, const CFig& f) {
    cairo_t* cr = c.cr();
    C col = Is(*f.k, "ninja") ? f.k->cult.cloth : Hex("#a82a2a");
    // The scarf starts at the neck joint and so follows a pose, but its tail has a fixed shape
    // that trails to the right whatever the sway.
    P a = f.neck + P{6, 4};
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x + 20, a.y - 6, a.x + 34, a.y + 8, a.x + 56, a.y - 4);
    cairo_line_to(cr, a.x + 50, a.y + 6);
    cairo_curve_to(cr, a.x + 34, a.y + 16, a.x + 20, a.y + 6, a.x, a.y + 8);
    cairo_close_path(cr);
    LitFill(c, col, a.x + 26, a.y, 26);
    Ink(c, 0.8);
}

void Beast(CCanvas& c, const CLook& k, bool keyed) {
    cairo_t* cr = c.cr();
    const std::string& s = k.species;
    // The colours repeat those at the end of Creature, including the seeded dragon tone, because
    // the head added below is drawn by that function.
    C hide = s == "wolf"   ? Hex("#6a6a70")
             : s == "bear" ? Hex("#5a3a22")
             : s == "scorpion"
                 ? Hex("#a87a3a")
                 : Mix(Hex("#8a2a1a"), Hex("#2a4a6a"), static_cast<double>(k.seed % 5) / 4.0);
    SoftPatch(c, keyed, 84, 232, 66, 7, {0.05, 0.04, 0.05, 0.55}, 0.55);
    if (s == "scorpion") {
        // Tail arching over the body, claws in front.
        cairo_move_to(cr, 110, 200);
        cairo_curve_to(cr, 160, 170, 150, 80, 100, 70);
        // A dark stroke of 14 under one of 11 leaves an edge of 1.5 along the thick tail, without
        // building its outline as a shape.
        Outline(c, 14, {0.1, 0.06, 0.04, 1});
        cairo_move_to(cr, 110, 200);
        cairo_curve_to(cr, 160, 170, 150, 80, 100, 70);
        Outline(c, 11, hide);
        for (int i = 0; i < 6; ++i) {
            double t = i / 6.0;
            P p{110 + (100 - 110) * t + std::sin(t * M_PI) * 44, 200 + (70 - 200) * t};
            cairo_arc(cr, p.x, p.y, 5, 0, 2 * M_PI);
            Outline(c, 0.8, Shade(hide, 0.5));
        }
        cairo_move_to(cr, 100, 70);
        cairo_line_to(cr, 82, 76);
        cairo_line_to(cr, 96, 82);
        cairo_close_path(cr);
        c.Colour(Hex("#e8dcc0"));
        cairo_fill(cr);
        for (int l = 0; l < 4; ++l)
            for (int sd = -1; sd <= 1; sd += 2) {
                P a{80.0 + sd * 10, 200.0 + l * 6}, b{80.0 + sd * (40 + l * 6), 226.0};
                Capsule(cr, a, b, 3, 2);
                LitFill(c, Shade(hide, 0.8), (a.x + b.x) / 2, (a.y + b.y) / 2, 20);
                Ink(c, 0.7);
            }
    }
    if (s == "dragon") {  // folded wings over the back
        // The second wing is shifted 26 to the right and shaded darker, which sets it apart from
        // the first.
        for (int w = 0; w < 2; ++w) {
            double ox = w ? 26 : 0;
            cairo_move_to(cr, 96 + ox, 160);
            cairo_curve_to(cr, 100 + ox, 110, 120 + ox, 80, 150 + ox * 0.3, 60 + ox);
            cairo_curve_to(cr, 142 + ox * 0.3, 90 + ox, 150 + ox * 0.3, 110, 140 + ox * 0.5, 130);
            cairo_curve_to(cr, 136 + ox * 0.5, 146, 120 + ox, 150, 96 + ox, 160);
            cairo_close_path(cr);
            LitFill(c, Shade(hide, w ? 0.7 : 0.9), 120 + ox, 110, 50);
            Ink(c, 1);
        }
    }
    if (s != "scorpion") {
        // A beast on four legs, the body turned, the head toward the viewer.
        double bx = 92, by = 176;
        // Layers run from the far legs, darkened to 72%, through the trunk to the near legs in
        // full colour, so that depth comes from order and shade alone.
        for (double lx : {54.0, 128.0}) {  // back pair, darker
            Capsule(cr, {lx + 4, by + 6}, {lx, 228}, 11, 7);
            LitFill(c, Shade(hide, 0.72), lx, 205, 26);
            Ink(c, 1);
        }
        Ellipse(cr, bx, by, 58, 34);
        LitFill(c, hide, bx - 10, by - 8, 62);
        Ink(c, 1.3);
        for (int i = 0; i < 8; ++i) {  // fur strokes
            double x = bx - 40 + i * 11;
            cairo_move_to(cr, x, by - 22 + (i % 2) * 4);
            cairo_curve_to(cr, x + 4, by - 10, x + 2, by, x + 6, by + 8);
        }
        Outline(c, 1, {0, 0, 0, 0.25});
        for (double lx : {66.0, 118.0}) {
            Capsule(cr, {lx, by + 10}, {lx - 2, 228}, 12, 8);
            LitFill(c, hide, lx - 4, 200, 26);
            Ink(c, 1.1);
            // Three short strokes per front paw make the claws. They reach y 233, one unit below
            // the ground line.
            for (int t = 0; t < 3; ++t) {
                cairo_move_to(cr, lx - 8 + t * 5, 229);
                cairo_line_to(cr, lx - 9 + t * 5, 233);
            }
            Outline(c, 1.8, Hex("#e8dcc0"));
        }
        cairo_move_to(cr, bx + 54, by - 8);  // tail
        cairo_curve_to(cr, bx + 70, by - 20, bx + 72, by - 40, bx + 62, by - 56);
        Outline(c, s == "bear" ? 6 : 9, hide);
    }
    cairo_save(cr);
    // The 76 x 92 head frame is enlarged to about 118 x 143 and placed over the front of the body,
    // so the head comes last. A scorpion's sits lower because its body hugs the ground.
    cairo_translate(cr, s == "scorpion" ? 8 : 2, s == "scorpion" ? 96 : 70);
    cairo_scale(cr, 1.55, 1.55);
    Creature(c, k);
    cairo_restore(cr);
}

// The full figure. Drawn in a 160 x 240 frame, feet at the bottom, then placed with its feet at
// (ox, oy). A keyed picture turns soft shading into stipple so it survives the key colour.
void DrawFigure(CCanvas& c, const CLook& k, int soldierType, double ox, double oy, double scale,
                bool mirror, bool keyed = false, const CSpritePose* pose = nullptr) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The calls apply to a point in reverse order: (80, 240), the bottom middle of the frame,
    // moves to the origin, is scaled and perhaps flipped, and lands on (ox, oy). Mirroring
    // therefore turns the figure about its own middle. The ground line lies 8 * scale above oy.
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale * (mirror ? -1 : 1), scale);
    cairo_translate(cr, -80, -240);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    bool beast = k.species == "dragon" || k.species == "wolf" || k.species == "bear" ||
                 k.species == "scorpion";
    // Beasts have no skeleton, role or armour, so the soldier type and the pose have no effect on
    // them.
    if (beast) {
        Beast(c, k, keyed);
        cairo_restore(cr);
        return;
    }
    CFig f = PoseFigure(k, soldierType, keyed);
    // Ground shadow, cast down and to the right by the light from the upper left. A posed
    // battle figure has its shadow drawn by the caller, on the ground whatever the pose.
    double feet = (f.an[0].x + f.an[1].x) / 2;
    // The shadow is as wide as the stance plus a share for the body's bulk. A rider's feet say
    // nothing about the horse, so fixed numbers under the mount replace both values.
    double sw = std::fabs(f.an[1].x - f.an[0].x) / 2 + 26 * f.bulk;
    if (f.role == ERole::Cavalry) sw = 70, feet = 96;
    // ApplyPose has to come before anything is drawn, as the parts below read the joints directly.
    if (pose)
        ApplyPose(f, *pose);
    else
        SoftPatch(c, keyed, feet + 8, f.G, sw + 6, 7, {0.06, 0.05, 0.06, 0.55}, 0.6);

    // Behind the body.
    if (f.role == ERole::Cavalry) Mount(c, f);
    if (f.role == ERole::Angel) Wings(c, f, true);
    if (f.role == ERole::Demon) Wings(c, f, false);
    // A ruler's cape takes precedence, so a ruler in plate doesn't also get the white one.
    if (k.ruler) {
        C capeC = k.culture == "dark" ? Hex("#3a1a3a") : Hex("#8a1414");
        Cape(c, f, capeC, pal::kGold);
    } else if (Is(k, "plate") && f.dress->whiteCape) {
        Cape(c, f, Hex("#e8e4dc"), Hex("#b8a060"));
    }
    Tail(c, f);
    if (f.role == ERole::Archer) Quiver(c, f);
    if (Is(k, "ninja") || f.role == ERole::Duelist) Scarf(c, f);
    HeadAt(c, f, true);
    // A guard's shield is drawn once, either here or at the very end. Seen from behind, the body
    // has to cover it; from the front, it has to cover the arm.
    if (f.back && f.role == ERole::Guard) {  // from behind, the shield is on the far arm
        bool round = f.skeleton || k.culture == "desert" || k.culture == "steppe" ||
                     k.culture == "coast" || k.culture == "marsh";
        Shield(c, f, f.ha[0] + P{-3, 4}, round);
    }

    // The body, back to front.
    Legs(c, f);
    if (f.longRobe) {
        C robe = f.cloth;
        // The robe stops 3 above the ground line, which leaves the tips of the feet visible below
        // the hem.
        Skirt(c, f, f.G - 3, 8 + f.sway * 0.2, robe, true);
        // Trim down the front opening.
        cairo_move_to(cr, f.waist.x + 2, f.waist.y + 4);
        cairo_curve_to(cr, f.hip.x + 4 + f.sway * 0.2, f.hip.y + 30, f.hip.x + 6 + f.sway * 0.5,
                       f.G - 40, f.hip.x + 8 + f.sway * 0.7, f.G - 4);
        Outline(c, 3, f.cloth2);
    } else if (f.skirt) {
        C sk = Is(k, "samurai")   ? f.cloth
               : f.furs           ? Hex("#6a5038")
               : Is(k, "peasant") ? Shade(f.cloth, 0.9)
                                  : Mix(k.cloth, Hex("#000000"), 0.15);
        // The hem is tied to the left thigh, 75% of the way to the knee for samurai and 60% for
        // others, so a crouch or a raised knee changes it too.
        double hem = Lerp(f.hj[0], f.kn[0], Is(k, "samurai") ? 0.75 : 0.6).y;
        Skirt(c, f, hem, 3, sk, !Is(k, "samurai"));
        if (Is(k, "samurai"))
            for (int row = 1; row < 3; ++row) {
                // Two gold rows split the space between waist and hem into thirds. They replace
                // the folds, which are turned off for the stiff samurai skirt.
                double y = f.waist.y + 4 + (hem - f.waist.y) * row / 3;
                cairo_move_to(cr, f.hip.x - f.hipW - 6, y);
                cairo_line_to(cr, f.hip.x + f.hipW + 6, y);
                Outline(c, 1, pal::kGold);
            }
    }
    Torso(c, f);
    // Monks and brutes hold nothing, so their hands are drawn as fists of 1.35 times the arm's
    // radius.
    bool fists = f.role == ERole::Monk || f.role == ERole::Brute;
    Arm(c, f, 0);
    Arm(c, f, 1);
    Weapons(c, f);
    // Hands go over the weapons so that the fingers seem to close round the grip. Hand 0 follows
    // hand 1 and lies on top where both hold one weapon.
    Hand(c, f, 1, fists ? f.armR * 1.35 : 0);
    Hand(c, f, 0, fists ? f.armR * 1.35 : 0);
    Shoulders(c, f);
    // The head comes after the shoulder pieces, so chin and beard overlap the collar and fur
    // rather than being cut off by them.
    HeadAt(c, f, false);
    if (f.role == ERole::Guard && !f.back) {
        bool round = f.skeleton || k.culture == "desert" || k.culture == "steppe" ||
                     k.culture == "coast" || k.culture == "marsh";
        Shield(c, f, f.ha[0] + P{-3, 4}, round);
    }
    cairo_restore(cr);
}

struct CLooks {
    // The flag guards the filling of both maps, which hold the same warrior ids. After that they
    // are only looked up.
    std::once_flag once;
    std::map<int, CLook> byWarrior;
    std::map<int, int> typeOf;
};
CLooks g_Looks;
// Borrowed from the caller of AddPeoplePictures, which has to keep that object alive as long as
// figures are painted by warrior number. It is null until then.
const CArt* g_Art = nullptr;

const CLook* LookOfWarrior(int id) {
    // Returning before the once flag is touched matters: a call made too early gets nothing, but
    // doesn't use up the one chance to fill the maps.
    if (!g_Art) return nullptr;
    // Looks are worked out for all warriors on first use, and call_once makes other threads wait
    // until that is finished. Later changes to g_Art or its world are not picked up, since the
    // block runs only once.
    std::call_once(g_Looks.once, [] {
        for (const auto& w : g_Art->world.warriors) {
            g_Looks.byWarrior[w.id] = LookOf(*g_Art, w);
            g_Looks.typeOf[w.id] = w.soldierType;
        }
    });
    auto it = g_Looks.byWarrior.find(id);
    // The pointer stays valid after the return because nothing is erased from the map, and a
    // std::map doesn't move its elements.
    return it == g_Looks.byWarrior.end() ? nullptr : &it->second;
}

}  // namespace

void PaintFigureOf(CCanvas& c, int warriorId, double x, double y, double height, bool facingLeft) {
    const CLook* k = LookOfWarrior(warriorId);
    // An unknown number, or a call before the pictures have been set up, paints nothing and
    // reports nothing.
    if (!k) return;
    // The frame is 240 high, so height / 240 is the scale: a height of 120 draws at one half. The
    // lookup by operator[] adds nothing to typeOf, because an id with a look also has a type
    // there.
    DrawFigure(c, *k, g_Looks.typeOf[warriorId], x, y, height / 240.0, facingLeft);
}

CLook SoldierLook(const CArt& art, int type, const std::string& species) {
    // The figure of a soldier type is the warrior numbered after the type; a rank-and-file
    // soldier wears no ruler's cape or crown.
    CLook k;
    // If no warrior has the number, the look keeps its default values, and only the ruler flag and
    // the species below are set.
    for (const auto& w : art.world.warriors)
        if (w.id == 250 + type) k = LookOf(art, w);
    k.ruler = false;
    // An empty species means "keep the warrior's own".
    if (!species.empty()) k.species = species;
    return k;
}

void PaintPosedFigure(CCanvas& c, const CLook& k, int type, double x, double y, double scale,
                      const CSpritePose& pose) {
    // DrawFigure puts the bottom of the frame at the given y, but the feet stand at 232 of 240.
    // Adding 8 * scale brings the ground line itself to y. The pose turns off the figure's own
    // shadow, which the caller paints with PaintGroundShadow.
    DrawFigure(c, k, type, x, y + 8 * scale, scale, false, true, &pose);
}

void PaintGroundShadow(CCanvas& c, double cx, double cy, double rx, double ry) {
    // Always stippled, with the same colour and core as the shadow under an unposed figure, so
    // both kinds look alike. The alpha plays no part in a stipple.
    SoftPatch(c, true, cx, cy, rx, ry, {0.06, 0.05, 0.06, 0.55}, 0.6);
}

void AddPeoplePictures(const CArt& art, CPictures& out) {
    // Must happen before PaintFigureOf is of any use. Only the address is kept, so art has to
    // outlive the painting.
    g_Art = &art;
    const std::string cultures = art.Recipe("faces").SectionText("cultures");
    char buf[32];
    // Several warriors may share a picture number. The sets let the first one in the list decide
    // how it looks and skip the rest. The number 999 is passed over, so no picture is made for it.
    std::set<int> faces, figures;
    for (const auto& w : art.world.warriors) {
        if (w.face != 999 && faces.insert(w.face).second) {
            CLook k = LookOf(art, w);
            // The battle loads the portraits by entry name, the screens through the catalogue.
            CPicture p;
            p.entry = valdane::res::EntryOf(valdane::res::kBattleFace, w.face);
            p.pack = packs::kFaces;
            p.family = "faces";
            p.width = valdane::res::kWarriorFace.width;
            p.height = valdane::res::kWarriorFace.height;
            // The text joins the look and the culture settings, so a change to either gives a
            // different recipe for the same entry.
            p.recipe = k.Text() + "|" + cultures;
            // The look is captured by value because the function may run long after this loop's k
            // is gone.
            p.draw = [k](CCanvas& c) { DrawPortrait(c, k); };
            out.push_back(p);
        }
        if (w.figure != 999 && figures.insert(w.figure).second) {
            CLook k = LookOf(art, w);
            int type = w.soldierType;
            // The number is padded to three digits, so figure 7 becomes Figure\007. The buffer of
            // 32 has room for any int, and snprintf would cut the text rather than overrun it.
            std::snprintf(buf, sizeof buf, "Figure\\%03d", w.figure);
            CPicture p;
            p.entry = buf;
            p.pack = packs::kFigures;
            p.family = "figures";
            p.width = 160;
            p.height = 240;
            p.key = EKey::Magenta;
            // The soldier type is part of the recipe because one look gives different poses and
            // weapons for different types.
            p.recipe = k.Text() + "|" + cultures + "|t" + std::to_string(type);
            p.draw = [k, type](CCanvas& c) {
                // The canvas is cleared to full transparency first, since the figure doesn't cover
                // its background as a portrait does.
                c.Clear({0, 0, 0, 0});
                // The scale of 0.98 and the base at y 238 leave a small margin round the figure,
                // with the ground line at 238 - 8 * 0.98, or about 230. The last argument turns
                // shadows and glows into solid dots for the magenta key.
                DrawFigure(c, k, type, 80, 238, 0.98, false, true);
            };
            out.push_back(p);
        }
    }
}

}  // namespace content
