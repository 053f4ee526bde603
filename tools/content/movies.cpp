/*
 * Turns the movie recipes and the technique table into NUT files with MPEG-4 pictures and 8-bit
 * sound. ReadMovies parses shots and cues and adds one staged cut-in per movie number, CheckMovies
 * compares the result with the catalogue, and BuildMovies hands the movies to worker threads.
 * Encode mixes the sound first, then draws, converts and writes frame by frame. Workers share one
 * CPictures and a cache named by a hash of the recipe, inputs and program, so the picture pack,
 * music and sounds must be built beforehand.
 */
#include "movies.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "audio.h"
#include "bmp.h"
#include "pack.h"
#include "paint.h"
#include "util.h"

namespace content {

namespace {

// Raised whenever the way a movie is made changes, so the cache encodes it again.
constexpr int kMovieVersion = 1;
// These depend on each other: ToYuv halves width and height, so both must be even, and Encode
// gives each picture kAudioRate / kFps samples, so the division must come out whole (22050 / 15 =
// 1470) or sound and picture drift apart.
constexpr int kWidth = 320, kHeight = 240, kFps = 15, kAudioRate = 22050;
constexpr double kCrossfade = 0.6;

struct CCamera {
    // A smaller view is a closer camera: 0.5 shows half the usable width. It must be above 0,
    // since PaintPicture divides by it.
    double cx = 0.5, cy = 0.5, view = 1.0;  // centre as fractions of the picture, width shown
};

// One stretch of a movie. Times inside it count from its own start, and from and to are equal when
// the camera stands still.
struct CShot {
    double seconds = 0;
    std::string picture;  // an image pack entry
    CCamera from, to;
    std::string effect;  // particles: none, embers, snow, sparks, dust, rain, stars
    std::string title, caption;
    C tint{0, 0, 0, 0};  // a colour laid over the picture (alpha 0: none)
    std::string where;   // "file:line: " of its recipe line
};

struct CCue {
    // Seconds from the start of the movie, not of a shot.
    double at = 0;
    std::string file;  // below the sound folder, without ".dat"
    double gain = 1;
};

// Comes in two kinds. An ordinary movie has one or more shots with pictures; a cut-in has exactly
// one shot, which carries length, effect and title while figure and the two colours supply the
// rest.
struct CMovie {
    std::string file;  // below the movie folder, without ".dat"
    std::vector<CShot> shots;
    std::string music;  // a catalogue music name, or empty
    std::string musicWhere;
    double musicGain = 0.8;
    std::vector<CCue> cues;
    // Goes into the cache key, so whatever shapes the movie but is not hashed as a picture or
    // sound file has to be part of this text.
    std::string source;  // the recipe text the movie is made from
    // A technique cut-in: drawn by the cut-in staging instead of shots.
    bool cutin = false;
    std::string figure;
    C colour1, colour2;
};

// Numbers separated by spaces; nothing when one of them is not a number.
std::vector<double> SpacedNumbers(const std::string& s) {
    std::vector<double> v;
    for (const auto& f : SplitFields(s, ' ')) {
        // Two blanks in a row give an empty field, which is no error.
        if (f.empty()) continue;
        char* end = nullptr;
        double d = std::strtod(f.c_str(), &end);
        // The whole field must be used up, so "12x" is refused. Callers test the size of the
        // result, which also catches the empty list returned here.
        if (!end || *end != '\0') return {};
        v.push_back(d);
    }
    return v;
}

// Keeps empty fields, since their position gives them their meaning: "4 | a | | none" yields four
// fields with the third empty. A text without a bar yields one field.
std::vector<std::string> SplitBar(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = s.find('|', start);
        out.push_back(Trim(s.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// The sites of the countries on the chart, as fractions of the chart.
using CSites = std::map<int, std::pair<double, double>>;

// Dividing by the map's size makes the site independent of the picture's resolution: a centre at
// 320, 120 becomes 0.5, 0.25, which is the form CCamera needs.
CSites CountrySites(const CMapGeometry& map) {
    CSites out;
    for (const auto& c : map.countries)
        out[c.id] = {static_cast<double>(c.centreX) / kMapW,
                     static_cast<double>(c.centreY) / kMapH};
    return out;
}

// "cx cy view", or "@N view" for the site of country N on the chart.
bool ParseCamera(const std::string& text, const CSites& sites, CCamera& c) {
    // Leaves c untouched when it fails. For "@7 0.4" the centre comes from country 7 and 0.4 is
    // the view; a country missing from the map is an error, as is a view of 0 or less.
    std::string s = Trim(text);
    if (!s.empty() && s[0] == '@') {
        auto n = SpacedNumbers(s.substr(1));
        if (n.size() != 2 || n[1] <= 0) return false;
        auto it = sites.find(static_cast<int>(n[0]));
        if (it == sites.end()) return false;
        c = {it->second.first, it->second.second, n[1]};
        return true;
    }
    auto n = SpacedNumbers(s);
    if (n.size() != 3 || n[2] <= 0) return false;
    c = {n[0], n[1], n[2]};
    return true;
}

// "seconds | picture | cx cy view > cx cy view | effect | title | caption [| #tint alpha]"
bool ParseShot(const std::string& v, const CSites& sites, CShot& shot, std::string& why) {
    // The first four fields are required, title, caption and tint are optional. On failure why
    // holds the message, without the place in the file, which ReadMovies puts in front.
    auto f = SplitBar(v);
    if (f.size() < 4) {
        why = "a shot needs seconds | picture | camera | effect";
        return false;
    }
    auto secs = SpacedNumbers(f[0]);
    if (secs.size() != 1 || secs[0] <= 0 || secs[0] > 30) {
        why = "a shot lasts 0 to 30 seconds";
        return false;
    }
    shot.seconds = secs[0];
    shot.picture = f[1];
    // Without an arrow both calls get the whole field, so from and to are the same and the camera
    // rests.
    size_t arrow = f[2].find('>');
    if (!ParseCamera(f[2].substr(0, arrow), sites, shot.from) ||
        !ParseCamera(arrow == std::string::npos ? f[2] : f[2].substr(arrow + 1), sites, shot.to)) {
        why = "a camera is 'cx cy view' or '@country view', once or 'from > to'";
        return false;
    }
    shot.effect = f[3];
    // Each name except "none" needs its branch in PaintParticles; a name added here alone would
    // show dots that do not move.
    static const std::set<std::string> kEffects = {"none", "embers", "snow",  "sparks",
                                                   "dust", "rain",   "stars", "petals"};
    if (!kEffects.count(shot.effect)) {
        why = "unknown effect '" + shot.effect + "'";
        return false;
    }
    if (f.size() > 4) shot.title = f[4];
    if (f.size() > 5) shot.caption = f[5];
    if (f.size() > 6 && !f[6].empty()) {
        // The tint's strength is a percentage: 25 gives alpha 0.25, an unreadable number counts as
        // 30, and a colour alone gets 0.3.
        auto parts = SplitFields(f[6], ' ');
        shot.tint = Hex(parts[0].c_str(),
                        parts.size() > 1 ? static_cast<double>(IntOr(parts[1], 30)) / 100.0 : 0.3);
    }
    return true;
}

// A third field that is not a single number leaves the gain at 1. A negative time or an empty file
// name is refused.
bool ParseCue(const std::string& v, CCue& cue) {
    auto f = SplitBar(v);
    if (f.size() < 2) return false;
    auto t = SpacedNumbers(f[0]);
    if (t.size() != 1 || t[0] < 0) return false;
    cue.at = t[0];
    cue.file = f[1];
    if (f.size() > 2) {
        auto g = SpacedNumbers(f[2]);
        if (g.size() == 1) cue.gain = g[0];
    }
    return !cue.file.empty();
}

// The technique table's cut-ins: for each movie number the first technique that plays it
// and that technique's first sound.
struct CCutinUse {
    int technique = 0;
    int sound = 0;
};
// Used by both ReadMovies and NeededFiles, so the cut-ins that are made and those that are asked
// for come from the same rows. An unreadable table gives no cut-ins. The map is sorted, which
// fixes the order of the movies.
std::map<int, CCutinUse> CutinNumbers(const std::string& contentDir) {
    std::map<int, CCutinUse> out;
    CCsv csv;
    if (!ReadCsv(contentDir + "/tables/technique_art.csv", csv)) return out;
    for (const auto& row : csv.rows) {
        if (row.size() < 3) continue;
        // Missing numbers fall back to values that the next line rejects (-1 and 99), except for
        // the sound, where 0 means none.
        long id = IntOr(row[0], -1), movie = IntOr(row[1], 99), sound = IntOr(row[2], 0);
        if (id < 0 || movie < 0 || movie >= 99) continue;
        // emplace does nothing when the movie number is already there, so the first technique in
        // the table keeps it.
        out.emplace(static_cast<int>(movie),
                    CCutinUse{static_cast<int>(id), static_cast<int>(sound)});
    }
    return out;
}

// For each technique the figure of the first warrior who knows it ("Figure\\NNN").
std::map<int, std::string> Casters(const std::string& contentDir) {
    std::map<int, std::string> out;
    CCsv csv;
    if (!ReadCsv(contentDir + "/tables/warriors.csv", csv)) return out;
    // Returns 0 for a missing header. The caller takes 0 as "not found", so the columns asked for
    // must not be the first of the table.
    auto column = [&](const char* name) {
        auto it = std::find(csv.header.begin(), csv.header.end(), name);
        return it == csv.header.end() ? size_t(0) : static_cast<size_t>(it - csv.header.begin());
    };
    const size_t figure = column("人物圖");
    const size_t skills[3] = {column("技能1"), column("技能2"), column("技能3")};
    if (!figure || !skills[0] || !skills[1] || !skills[2]) return out;
    char buf[32];
    for (const auto& row : csv.rows) {
        // The row must reach the furthest of the four columns, or the reads below would pass its
        // end.
        if (row.size() <= std::max({figure, skills[0], skills[1], skills[2]})) continue;
        long f = IntOr(row[figure], 999);
        if (f < 0 || f >= 999) continue;
        std::snprintf(buf, sizeof buf, "Figure\\%03ld", f);
        // The first warrior keeps the technique. An unreadable skill is stored under -1, which is
        // never looked up, since CutinNumbers drops negative ids.
        for (size_t k : skills) out.emplace(static_cast<int>(IntOr(row[k], -1)), buf);
    }
    return out;
}

// Collects problems instead of stopping at the first, so one run reports many mistakes. The result
// is true only when the whole list is empty, including entries the caller passed in; movies may be
// partly filled when it is false.
bool ReadMovies(const std::string& contentDir, const CWorld& world, const CMapGeometry& map,
                std::vector<CMovie>& movies, std::vector<std::string>& problems) {
    CRecipeFile r;
    std::string error;
    const std::string path = contentDir + "/movies/movies.txt";
    if (!ReadRecipe(path, r, &error)) {
        problems.push_back(error);
        return false;
    }
    const auto* cut = r.Section("cutin");
    const CSites sites = CountrySites(map);
    std::string cutWhere = path + ": ";
    for (size_t s = 0; s < r.sections.size(); ++s)
        if (r.sections[s].first == "cutin")
            cutWhere = path + ":" + std::to_string(r.sectionLine[s]) + ": ";
    for (size_t s = 0; s < r.sections.size(); ++s) {
        const auto& [name, keys] = r.sections[s];
        // This section describes the cut-ins as a group and is handled after the ordinary movies.
        if (name == "cutin") continue;
        CMovie m;
        m.source = r.SectionText(name);
        for (size_t k = 0; k < keys.size(); ++k) {
            const auto& [key, value] = keys[k];
            std::string where = path + ":" + std::to_string(r.lineOf[s][k]) + ": ";
            std::string why;
            if (key == "file") {
                m.file = value;
            } else if (key == "music") {
                m.music = value;
                m.musicWhere = where;
            } else if (key == "music_gain") {
                // Written as a percentage: 60 becomes 0.6, and an unreadable value becomes 0.8.
                m.musicGain = static_cast<double>(IntOr(value, 80)) / 100.0;
            } else if (key == "shot") {
                CShot shot;
                shot.where = where;
                if (!ParseShot(value, sites, shot, why))
                    problems.push_back(where + why);
                else
                    m.shots.push_back(std::move(shot));
            } else if (key == "sound") {
                CCue cue;
                if (!ParseCue(value, cue))
                    problems.push_back(where + "a sound is 'seconds | file [| gain]'");
                else
                    m.cues.push_back(cue);
            } else {
                problems.push_back(where + "unknown key '" + key + "'");
            }
        }
        // A movie whose shots were all refused lands here too, so it brings this message on top of
        // those of its shots.
        if (m.file.empty() || m.shots.empty())
            problems.push_back(path + ": movie [" + name + "] needs a file and a shot");
        else
            movies.push_back(std::move(m));
    }
    if (!cut) {
        problems.push_back(path + ": no [cutin] section");
        return problems.empty();
    }
    // Each cut-in takes its colours from its technique's sound (fire, ice, thunder...) and its
    // caster from the warriors who know the technique, else from the figures by its number.
    const std::map<int, std::string> casters = Casters(contentDir);
    std::vector<std::string> figures = SplitFields(r.Get("cutin", "figures"), ' ');
    // Blank entries must go, because the fallback below picks by remainder and could otherwise
    // choose an empty name.
    figures.erase(std::remove(figures.begin(), figures.end(), ""), figures.end());
    double seconds = 3.0;
    // Held between 2 and 4 seconds. DrawCutin has fixed times up to 1.0 s for its entrance, name
    // and flash, which therefore end well before the closing fade.
    if (auto n = r.Numbers("cutin", "seconds"); n.size() == 1) seconds = std::clamp(n[0], 2.0, 4.0);
    std::map<int, std::string> names;
    std::map<int, int> shouts;  // the first shout a technique's casters call
    for (const auto& t : world.techniques) {
        names[t.id] = t.name;
        // Voices of 0 or less are passed over; a technique with no positive one gets no shout.
        for (int v : t.voices)
            if (v > 0) {
                shouts.emplace(t.id, v);
                break;
            }
    }
    for (const auto& [number, use] : CutinNumbers(contentDir)) {
        CMovie m;
        m.cutin = true;
        char buf[16];
        std::snprintf(buf, sizeof buf, "02/%02d", number);
        m.file = buf;
        // Looks for a style made for the sound, such as "style7" for sound 7, then for the common
        // "style", then takes the built-in one.
        std::string style = r.Get("cutin", "style" + std::to_string(use.sound),
                                  r.Get("cutin", "style", "#FFE8A0 #C03010 sparks"));
        auto parts = SplitFields(style, ' ');
        parts.erase(std::remove(parts.begin(), parts.end(), ""), parts.end());
        if (parts.size() != 3) {
            problems.push_back(path + ": a cut-in style is 'colour colour effect'");
            continue;
        }
        m.colour1 = Hex(parts[0].c_str());
        m.colour2 = Hex(parts[1].c_str());
        CShot shot;
        shot.where = cutWhere;
        shot.seconds = seconds;
        shot.effect = parts[2];
        shot.title = names.count(use.technique) ? names[use.technique] : "";
        // A technique nobody knows picks by remainder: with five figures, technique 14 gets the
        // one at index 14 % 5 = 4. The choice stays the same between builds as long as the list
        // does.
        if (auto c = casters.find(use.technique); c != casters.end())
            m.figure = c->second;
        else if (!figures.empty())
            m.figure = figures[static_cast<size_t>(use.technique) % figures.size()];
        m.shots.push_back(shot);
        // Strikes at 0.35 s, just before DrawCutin brings the name in at 0.5 s. The shout follows
        // at 0.6 s, while the name is still shrinking into place.
        if (use.sound > 0) {
            std::snprintf(buf, sizeof buf, "03/%02d", use.sound);
            m.cues.push_back({0.35, buf, 1.0});
        }
        // The caster calls the technique's name as it strikes on.
        if (auto v = shouts.find(use.technique); v != shouts.end()) {
            std::snprintf(buf, sizeof buf, "06/%03d", v->second);
            m.cues.push_back({0.6, buf, 0.9});
        }
        // The section's text alone would be equal for all cut-ins, and title, style and figure
        // partly come from tables outside it. Adding them makes the cache notice a change there.
        m.source = r.SectionText("cutin") + "|" + std::to_string(number) + "|" + shot.title + "|" +
                   style + "|" + m.figure;
        movies.push_back(std::move(m));
    }
    return problems.empty();
}

// ---- pictures ----

struct CSource {
    // A borrowed pointer: CPictures destroys the surface. Null means the picture is missing, and
    // the drawing methods then leave it out.
    cairo_surface_t* surface = nullptr;
    int w = 0, h = 0;
};

// A built picture as a Cairo surface; magenta becomes transparent.
cairo_surface_t* ToSurface(const CRgbImage& img) {
    // The new surface belongs to the caller; CPictures::Get takes it over.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes and may pad a row, so it is turned into pixels and used in
    // place of the width.
    int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t p = img.At(x, y);
            // The format wants colours multiplied by their alpha. With alpha either 0 or full,
            // that is plain zero or the unchanged colour.
            px[y * stride + x] = p == 0xFF00FF ? 0u : 0xFF000000u | p;
        }
    // Cairo has to be told that its pixels were changed directly, or it may draw from an older
    // state.
    cairo_surface_mark_dirty(s);
    return s;
}

// Starts and ends with no speed: 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1. Callers clamp
// t to 0..1 first, as the curve turns back outside it.
double Ease(double t) { return t * t * (3 - 2 * t); }

void PaintPicture(cairo_t* cr, const CSource& src, const CCamera& cam, double alpha) {
    if (!src.surface) return;
    // The camera stays inside a margin of the picture, off the frames the event and scene
    // pictures are drawn with, and always covers the movie's frame.
    constexpr double kMargin = 0.07;
    const double innerW = src.w * (1 - 2 * kMargin), innerH = src.h * (1 - 2 * kMargin);
    // For a picture 640 wide the usable width is 550.4, so a view of 1 scales by 0.58 and a view
    // of 0.5 by 1.16.
    double scale = kWidth / (cam.view * innerW);
    // The two lower bounds make the usable area fill the frame in both directions. A view above 1,
    // or a picture flatter than 4:3, is therefore enlarged rather than shown with gaps.
    scale = std::max({scale, kWidth / innerW, kHeight / innerH});
    double cx = cam.cx * src.w, cy = cam.cy * src.h;
    const double halfW = kWidth / (2 * scale), halfH = kHeight / (2 * scale);
    // Not std::clamp, which needs lo <= hi: when the window fills the usable area exactly,
    // rounding can put lo a hair above hi, and here that simply yields lo.
    auto within = [](double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); };
    cx = within(cx, src.w * kMargin + halfW, src.w * (1 - kMargin) - halfW);
    cy = within(cy, src.h * kMargin + halfH, src.h * (1 - kMargin) - halfH);
    cairo_save(cr);
    // Read from the last call back: the camera's centre moves to the origin, is scaled there, and
    // is then put in the middle of the frame. Another order would scale about the picture's
    // corner.
    cairo_translate(cr, kWidth / 2.0, kHeight / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -cx, -cy);
    cairo_set_source_surface(cr, src.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Particles that live for the whole shot: each has a place and a speed from the shot's seed,
// and wraps around the frame.
void PaintParticles(CCanvas& c, const std::string& effect, double t, std::uint64_t seed,
                    double alpha, C tint = {1, 0.7, 0.3, 1}) {
    if (effect == "none" || alpha <= 0) return;
    cairo_t* cr = c.cr();
    // The generator starts again from the same seed on each call, so a particle gets the same
    // place, size and phase in each frame and only t moves it.
    CRng rng(seed);
    const int count = effect == "rain" ? 140 : effect == "sparks" ? 90 : 70;
    // Gives a value in 0..m for negative input too: -10 with a width of 320 becomes 310, so a
    // particle leaving on the left returns on the right.
    auto wrap = [](double v, double m) { return v - m * std::floor(v / m); };
    for (int i = 0; i < count; ++i) {
        // These draws come before the effect is looked at, four per particle, so a change within
        // one effect leaves the start places alone.
        double x0 = rng.Range(0, kWidth), y0 = rng.Range(0, kHeight), s = rng.Range(0.4, 1.0),
               ph = rng.Range(0, 6.283);
        double x = x0, y = y0, r = 1.5 * s;
        C col = tint;
        if (effect == "embers") {
            x = wrap(x0 + 8 * std::sin(ph + t * 1.7), kWidth);
            y = wrap(y0 - t * 30 * s, kHeight);
            col = {1, 0.45 + 0.4 * s, 0.15, 0.9};
        } else if (effect == "snow") {
            x = wrap(x0 + 12 * std::sin(ph + t * 0.9) + t * 6, kWidth);
            y = wrap(y0 + t * 22 * s, kHeight);
            col = {0.95, 0.97, 1, 0.85};
            r = 1.8 * s;
        } else if (effect == "petals") {
            x = wrap(x0 + t * 20 * s + 10 * std::sin(ph + t), kWidth);
            y = wrap(y0 + t * 16 * s, kHeight);
            col = {1, 0.72, 0.8, 0.85};
            r = 2.2 * s;
        } else if (effect == "dust") {
            x = wrap(x0 + t * 40 * s, kWidth);
            y = wrap(y0 + 5 * std::sin(ph + t * 2), kHeight);
            col = {0.85, 0.7, 0.45, 0.45};
            r = 2.5 * s;
        } else if (effect == "stars") {
            col = {1, 0.95, 0.8, 0.4 + 0.5 * std::fabs(std::sin(ph + t * 2.5 * s))};
            r = 1.1 * s;
        } else if (effect == "rain") {
            // Drops are strokes, not dots, so this branch paints for itself and skips the round
            // drawing at the end.
            x = wrap(x0 - t * 60, kWidth);
            y = wrap(y0 + t * 260 * s, kHeight);
            c.Colour({0.75, 0.8, 0.95, 0.45 * alpha});
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 3, y + 12);
            cairo_stroke(cr);
            continue;
        } else if (effect == "sparks") {
            // Thrown out from the middle of the frame, again and again.
            double life = wrap(t * (0.8 + s) + ph, 1.0);
            // The direction comes from the phase and stays fixed. A spark of size 1 halfway
            // through its life is 95 pixels out and has lost half its brightness.
            double a = ph * 7, d = life * 190 * s;
            x = kWidth / 2.0 + std::cos(a) * d;
            y = kHeight / 2.0 + std::sin(a) * d * 0.8;
            col.a = (1 - life) * 0.95;
            r = 2.2 * s * (1 - life * 0.5);
        }
        col.a *= alpha;
        // Drawn twice: a wide disc at a quarter of the strength as a glow, then the core over it.
        cairo_arc(cr, x, y, r * 2.2, 0, 6.2832);
        c.Colour({col.r, col.g, col.b, col.a * 0.25});
        cairo_fill(cr);
        cairo_arc(cr, x, y, r, 0, 6.2832);
        c.Colour(col);
        cairo_fill(cr);
    }
}

void PaintTitle(CCanvas& c, const CShot& shot, double local, double alpha) {
    if (shot.title.empty() && shot.caption.empty()) return;
    // Comes in from 0.4 s to 1.2 s and goes out over the shot's last 0.6 s. During the cross-fade
    // local is past shot.seconds, so out is 0 and the old title is gone before the next one
    // appears.
    double in = std::clamp((local - 0.4) / 0.8, 0.0, 1.0),
           out = std::clamp((shot.seconds - local) / 0.6, 0.0, 1.0);
    double a = Ease(in) * out * alpha;
    if (a <= 0) return;
    cairo_t* cr = c.cr();
    // Band and letters are painted into a group first and then laid down with one alpha. Fading
    // them one by one would let the band show through the letters.
    cairo_push_group(cr);
    // In the lower third, over a band of shade, so the middle of the picture stays clear.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 120, 0, kHeight);
    cairo_pattern_add_color_stop_rgba(band, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.45, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(band, 1, 0, 0, 0, 0.6);
    cairo_set_source(cr, band);
    cairo_rectangle(cr, 0, 120, kWidth, kHeight - 120);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    if (!shot.caption.empty()) {
        // The title slides down 6 pixels while it appears; with a caption it is smaller and higher
        // to leave room below.
        c.Title(shot.title, 30, 0, 140 - 6 * (1 - in), kWidth, 44);
        c.Text(shot.caption, EFont::Kai, 15, 10, 186, kWidth - 20, 40, EAlign::Centre,
               pal::kParchment, 2, {0.1, 0.05, 0.02, 1}, true);
    } else {
        c.Title(shot.title, 34, 0, 160 - 6 * (1 - in), kWidth, 56);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, a);
}

// Shared by the worker threads. The mutex guards the pack reader and the list of surfaces;
// decoding happens outside it, so threads wait for each other only while reading or storing.
class CPictures {
  public:
    // A pack that does not open raises no error here: Bytes then returns nothing for any entry,
    // which BuildMovies reports as missing pictures.
    explicit CPictures(const std::string& out) { m_Open = m_Pack.Open(out + "/01", &m_Error); }
    // Surfaces handed out by Get live until here, so this object must outlast the drawing.
    // BuildMovies joins its threads before it goes out of scope.
    ~CPictures() {
        for (auto& [k, s] : m_Loaded)
            if (s.surface) cairo_surface_destroy(s.surface);
    }
    CPictures(const CPictures&) = delete;
    CPictures& operator=(const CPictures&) = delete;
    // The entry's bytes, for the cache key; empty when it is missing.
    std::string Bytes(const std::string& entry) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const CPackEntry* e = m_Open ? m_Pack.Find(entry) : nullptr;
        if (!e) return {};
        auto b = m_Pack.Read(*e);
        return b ? *b : std::string();
    }
    CSource Get(const std::string& entry) {
        // Bytes takes the mutex itself, so it must be called before the lock further down:
        // std::mutex cannot be locked twice by one thread.
        std::string bytes = Bytes(entry);
        CSource s;
        auto img = bytes.empty() ? std::nullopt : DecodeBmp(bytes);
        if (!img) return s;
        s.surface = ToSurface(*img);
        s.w = img->width;
        s.h = img->height;
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Kept for the destructor to free. Get does not search this list, so a picture asked for
        // twice is decoded twice.
        m_Loaded.push_back({entry, s});
        return s;
    }

  private:
    std::mutex m_Mutex;
    CPackReader m_Pack;
    bool m_Open = false;
    std::string m_Error;
    std::vector<std::pair<std::string, CSource>> m_Loaded;
};

// Cross-fades add nothing, because they lie within the opening of the following shot.
double MovieSeconds(const CMovie& m) {
    double total = 0;
    for (const auto& s : m.shots) total += s.seconds;
    return total;
}

// The picture of time t of a movie of shots: a camera move over each shot's picture,
// cross-faded into the next; the whole fades in from and out to black.
void DrawShots(CCanvas& c, const CMovie& m, const std::vector<CSource>& src, double t) {
    c.Clear({0, 0, 0, 1});
    double start = 0, total = MovieSeconds(m);
    for (size_t i = 0; i < m.shots.size(); ++i) {
        const CShot& s = m.shots[i];
        double local = t - start;
        // A shot stays on for 0.6 s under its successor, except the last one, which has none.
        double end = s.seconds + (i + 1 < m.shots.size() ? kCrossfade : 0);
        if (local >= 0 && local < end) {
            // The old shot remains at full strength below while the new one gains over it. With a
            // first shot of 4 s, at 4.3 s the second has run 0.3 s and is half visible. The first
            // has nothing below it and starts solid.
            double alpha = i == 0 ? 1.0 : std::clamp(local / kCrossfade, 0.0, 1.0);
            // Measured over the extended length, so the camera keeps moving through the cross-fade
            // and reaches its goal when the shot vanishes.
            double k = Ease(std::clamp(local / end, 0.0, 1.0));
            CCamera cam{s.from.cx + (s.to.cx - s.from.cx) * k,
                        s.from.cy + (s.to.cy - s.from.cy) * k,
                        s.from.view + (s.to.view - s.from.view) * k};
            PaintPicture(c.cr(), src[i], cam, alpha);
            if (s.tint.a > 0)
                c.FillRect(0, 0, kWidth, kHeight, {s.tint.r, s.tint.g, s.tint.b, s.tint.a * alpha});
            // Adding the index gives each shot its own scatter of particles, the same in each
            // build.
            PaintParticles(c, s.effect, local, Hash64(m.file) + i, alpha);
            PaintTitle(c, s, local, alpha);
        }
        start += s.seconds;
    }
    // The smallest of the three wins: 0.8 s to come in, 1 s to go out. At 0.4 s the value is 0.5,
    // so black is laid over at half strength.
    double fade = std::min({1.0, t / 0.8, (total - t) / 1.0});
    if (fade < 1) c.FillRect(0, 0, kWidth, kHeight, {0, 0, 0, 1 - std::max(0.0, fade)});
}

// A technique cut-in: a burst of the technique's colours behind its caster, who steps in,
// then the technique's name struck on in the Kai face.
void DrawCutin(CCanvas& c, const CMovie& m, const CSource& figure, double t) {
    // Relies on the single shot that ReadMovies gives each cut-in.
    const CShot& s = m.shots[0];
    const double total = s.seconds;
    cairo_t* cr = c.cr();
    c.Clear({0, 0, 0, 1});
    c.RadialGlow(kWidth / 2.0, kHeight / 2.0, 150 + 40 * t, m.colour1, Shade(m.colour2, 0.25));
    // Rays turning slowly about the middle.
    cairo_save(cr);
    cairo_translate(cr, kWidth / 2.0, kHeight / 2.0);
    cairo_rotate(cr, t * 0.35);
    for (int i = 0; i < 18; ++i) {
        double a = i * 6.2832 / 18;
        cairo_move_to(cr, 0, 0);
        // Radius 260 exceeds the 200 pixels from the centre to a corner, so the rays reach the
        // edge of the frame at any angle.
        cairo_arc(cr, 0, 0, 260, a, a + 0.12);
        cairo_close_path(cr);
    }
    c.Colour({m.colour1.r, m.colour1.g, m.colour1.b, 0.18});
    cairo_fill(cr);
    cairo_restore(cr);
    PaintParticles(c, s.effect, t, Hash64(m.file), 1.0, m.colour1);
    if (figure.surface) {
        double in = Ease(std::clamp(t / 0.7, 0.0, 1.0));
        // Fixed height, with the width following the picture's proportions. The figure's middle
        // settles at 30% of the width after sliding in 60 pixels from the left.
        double h = 210, scale = h / figure.h;
        double x = kWidth * 0.30 - figure.w * scale / 2 - 60 * (1 - in), y = kHeight - h;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, figure.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint_with_alpha(cr, in);
        cairo_restore(cr);
    }
    // The name strikes on large and settles.
    double k = std::clamp((t - 0.5) / 0.35, 0.0, 1.0);
    if (k > 0 && !s.title.empty()) {
        // Shrinks from 2.5 times to normal size between 0.5 s and 0.85 s. The title's box is 300
        // by 60 and starts at -150, -30, so it is centred on the origin and the zoom does not
        // shift it sideways.
        double zoom = 1 + 1.5 * (1 - Ease(k));
        cairo_save(cr);
        cairo_translate(cr, kWidth * 0.62, kHeight * 0.5);
        cairo_scale(cr, zoom, zoom);
        cairo_push_group(cr);
        c.Title(s.title, 36, -150, -30, 300, 60);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, Ease(k));
        cairo_restore(cr);
    }
    // A white flash as the name lands, the gold frame lines, the fades.
    double flash = std::max(0.0, 1 - std::fabs(t - 0.85) / 0.15);
    if (flash > 0) c.FillRect(0, 0, kWidth, kHeight, {1, 1, 0.95, 0.5 * flash});
    // Painted after the figure and the flash, so the bars cover the lowest 22 pixels of the figure
    // and stay black during the flash.
    c.FillRect(0, 0, kWidth, 22, {0, 0, 0, 1});
    c.FillRect(0, kHeight - 22, kWidth, 22, {0, 0, 0, 1});
    c.GoldLine(0, 22, kWidth, 22, 1.5);
    c.GoldLine(0, kHeight - 22, kWidth, kHeight - 22, 1.5);
    double fade = std::min({1.0, t / 0.25, (total - t) / 0.4});
    if (fade < 1) c.FillRect(0, 0, kWidth, kHeight, {0, 0, 0, 1 - std::max(0.0, fade)});
}

// ---- sound ----

// A WAV's samples at the movie's rate, centred on zero, -1..1.
std::vector<float> LoadWav(const std::string& bytes) {
    CWavInfo w;
    std::vector<float> out;
    // Takes mono 8-bit sound alone. Anything else gives an empty list, which MixSound treats as
    // silence.
    if (!DecodeWav(bytes, w) || w.channels != 1 || w.bits != 8 || w.rate <= 0) return out;
    const size_t n = w.data.size();
    // Source samples per output sample. For a file at 11025 Hz it is 0.5, so each sample is
    // followed by the midpoint to the next.
    const double step = static_cast<double>(w.rate) / kAudioRate;
    // Stops one short of the end, because the blend below reads the sample after i.
    for (double p = 0; p + 1 < static_cast<double>(n); p += step) {
        size_t i = static_cast<size_t>(p);
        double f = p - static_cast<double>(i);
        double a = static_cast<unsigned char>(w.data[i]) - 128.0,
               b = static_cast<unsigned char>(w.data[i + 1]) - 128.0;
        out.push_back(static_cast<float>((a + (b - a) * f) / 128.0));
    }
    return out;
}

// cues holds the file contents of m.cues at the same index, so both lists must have the same
// length and order. An empty or unreadable sound adds nothing.
std::vector<unsigned char> MixSound(const CMovie& m, const std::string& music,
                                    const std::vector<std::string>& cues, double seconds) {
    const size_t n = static_cast<size_t>(seconds * kAudioRate);
    std::vector<float> mix(n, 0.0f);
    if (!music.empty()) {
        auto track = LoadWav(music);
        // Music shorter than the movie starts over through the remainder. The envelope raises it
        // over the first second and lowers it over the last 1.5.
        for (size_t i = 0; i < n && !track.empty(); ++i) {
            double t = static_cast<double>(i) / kAudioRate;
            double env = std::min({1.0, t / 1.0, (seconds - t) / 1.5});
            mix[i] +=
                static_cast<float>(track[i % track.size()] * m.musicGain * std::max(0.0, env));
        }
    }
    for (size_t c = 0; c < m.cues.size(); ++c) {
        auto s = LoadWav(cues[c]);
        size_t at = static_cast<size_t>(m.cues[c].at * kAudioRate);
        // A sound that runs past the end of the movie is cut there, and one starting later is not
        // heard.
        for (size_t i = 0; i < s.size() && at + i < n; ++i)
            mix[at + i] += static_cast<float>(s[i] * m.cues[c].gain);
    }
    std::vector<unsigned char> out(n);
    for (size_t i = 0; i < n; ++i) {
        // A soft knee keeps the music and the effects together from clipping.
        double v = std::tanh(mix[i] * 1.1);
        out[i] = static_cast<unsigned char>(std::clamp(std::lround(128 + v * 126), 1L, 255L));
    }
    return out;
}

// ---- encoding ----

struct CEncoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* vs = nullptr;
    AVStream* as = nullptr;
    AVPacket* pkt = nullptr;
    ~CEncoder() {
        av_packet_free(&pkt);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (fmt) {
            // The file must be closed while fmt still exists, since the handle hangs on it.
            if (fmt->pb) avio_closep(&fmt->pb);
            avformat_free_context(fmt);
        }
    }
    // Writes the packets that are ready. To be called after each frame sent: EAGAIN then means the
    // encoder wants more input, and EOF appears once it has been flushed. Both count as success.
    bool Drain(AVCodecContext* c, AVStream* s) {
        int r;
        while ((r = avcodec_receive_packet(c, pkt)) == 0) {
            // The encoder counts in frames or samples, while the muxer may have chosen other units
            // for the stream when the header was written.
            av_packet_rescale_ts(pkt, c->time_base, s->time_base);
            pkt->stream_index = s->index;
            if (av_interleaved_write_frame(fmt, pkt) < 0) return false;
        }
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
    }
};

void ToYuv(cairo_surface_t* s, AVFrame* f) {
    // Finishes pending drawing, so the pixels read below are complete.
    cairo_surface_flush(s);
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t p = px[y * stride + x];
            const int r = static_cast<int>((p >> 16) & 255), g = static_cast<int>((p >> 8) & 255),
                      b = static_cast<int>(p & 255);
            // Integer weights for studio-range brightness: black gives 16 and white (220 * 255 +
            // 128) / 256 + 16 = 235. Alpha is ignored, which works because both drawing methods
            // begin by clearing to solid black.
            f->data[0][y * f->linesize[0] + x] =
                static_cast<std::uint8_t>((66 * r + 129 * g + 25 * b + 128) / 256 + 16);
        }
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    std::uint32_t p = px[(2 * y + dy) * stride + 2 * x + dx];
                    r += static_cast<int>((p >> 16) & 255);
                    g += static_cast<int>((p >> 8) & 255);
                    b += static_cast<int>(p & 255);
                }
            // One colour value serves four pixels, so their average is taken. For grey the weights
            // cancel out and the result is 128, no colour.
            r /= 4, g /= 4, b /= 4;
            f->data[1][y * f->linesize[1] + x] =
                static_cast<std::uint8_t>((-38 * r - 74 * g + 112 * b + 128) / 256 + 128);
            f->data[2][y * f->linesize[2] + x] =
                static_cast<std::uint8_t>((112 * r - 94 * g - 18 * b + 128) / 256 + 128);
        }
}

// Encodes the movie into `path`; false with *why on a failure.
bool Encode(const CMovie& m, CPictures& pictures, const std::string& music,
            const std::vector<std::string>& cues, const std::string& path, std::string* why) {
    CEncoder e;
    auto fail = [&](const char* w) {
        *why = w;
        return false;
    };
    // The format is given by name because the path ends in ".part", which says nothing about it.
    if (avformat_alloc_output_context2(&e.fmt, nullptr, "nut", path.c_str()) < 0 || !e.fmt)
        return fail("no NUT muxer");
    // With the matching codec flags this keeps library version marks out of the file, so equal
    // input gives equal bytes.
    e.fmt->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_PCM_U8);
    if (!vc || !ac) return fail("no MPEG-4 or PCM encoder");
    e.video = avcodec_alloc_context3(vc);
    e.audio = avcodec_alloc_context3(ac);
    e.pkt = av_packet_alloc();
    if (!e.video || !e.audio || !e.pkt) return fail("out of memory");
    e.video->width = kWidth;
    e.video->height = kHeight;
    e.video->pix_fmt = AV_PIX_FMT_YUV420P;
    e.video->time_base = {1, kFps};
    e.video->framerate = {kFps, 1};
    e.video->gop_size = kFps * 4;
    // Without B-frames the packets leave in the order of the pictures.
    e.video->max_b_frames = 0;
    e.video->thread_count = 1;
    // QSCALE selects a fixed quantiser instead of a bit rate; global_quality holds it in lambda
    // units, here for quantiser 6. The frames carry the same value later.
    e.video->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
    e.video->global_quality = FF_QP2LAMBDA * 6;
    e.audio->sample_rate = kAudioRate;
    e.audio->sample_fmt = AV_SAMPLE_FMT_U8;
    e.audio->flags |= AV_CODEC_FLAG_BITEXACT;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&e.audio->ch_layout, &mono);
    e.audio->time_base = {1, kAudioRate};
    // Must be set before the encoder is opened, as it decides whether the headers go into the
    // container or the stream.
    if (e.fmt->oformat->flags & AVFMT_GLOBALHEADER) e.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.video, vc, nullptr) < 0 || avcodec_open2(e.audio, ac, nullptr) < 0)
        return fail("cannot open the encoders");
    e.vs = avformat_new_stream(e.fmt, nullptr);
    e.as = avformat_new_stream(e.fmt, nullptr);
    if (!e.vs || !e.as) return fail("cannot add the streams");
    // Copied after opening, because opening fills in the codec's header data that the muxer needs.
    avcodec_parameters_from_context(e.vs->codecpar, e.video);
    avcodec_parameters_from_context(e.as->codecpar, e.audio);
    e.vs->time_base = e.video->time_base;
    e.as->time_base = e.audio->time_base;
    if (avio_open(&e.fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return fail("cannot write the file");
    AVDictionary* opts = nullptr;
    if (avformat_write_header(e.fmt, &opts) < 0) return fail("cannot write the header");

    const double seconds = MovieSeconds(m);
    // Rounded to whole pictures, and the sound is mixed to that length rather than to seconds: 2.5
    // s becomes 38 pictures, and both streams end at 2.533 s.
    const int frames = static_cast<int>(std::lround(seconds * kFps));
    std::vector<unsigned char> sound = MixSound(m, music, cues, frames / static_cast<double>(kFps));
    std::vector<CSource> src;
    CSource figure;
    if (m.cutin)
        figure = pictures.Get(m.figure);
    else
        for (const auto& s : m.shots) src.push_back(pictures.Get(s.picture));

    std::unique_ptr<AVFrame, void (*)(AVFrame*)> vf(av_frame_alloc(),
                                                    [](AVFrame* f) { av_frame_free(&f); });
    vf->format = AV_PIX_FMT_YUV420P;
    vf->width = kWidth;
    vf->height = kHeight;
    if (av_frame_get_buffer(vf.get(), 0) < 0) return fail("out of memory");
    const size_t perFrame = kAudioRate / kFps;
    CCanvas canvas(kWidth, kHeight);
    for (int i = 0; i < frames; ++i) {
        // The sound of the frame first, so the two streams interleave evenly.
        std::unique_ptr<AVFrame, void (*)(AVFrame*)> af(av_frame_alloc(),
                                                        [](AVFrame* f) { av_frame_free(&f); });
        af->format = AV_SAMPLE_FMT_U8;
        af->sample_rate = kAudioRate;
        av_channel_layout_copy(&af->ch_layout, &mono);
        af->nb_samples = static_cast<int>(perFrame);
        if (av_frame_get_buffer(af.get(), 0) < 0) return fail("out of memory");
        for (size_t k = 0; k < perFrame; ++k) {
            size_t at = static_cast<size_t>(i) * perFrame + k;
            // Fills with the value of silence once the mixed sound runs out.
            af->data[0][k] = at < sound.size() ? sound[at] : 128;
        }
        // Counted in samples: picture 2 starts at 2940.
        af->pts = static_cast<std::int64_t>(i) * static_cast<std::int64_t>(perFrame);
        if (avcodec_send_frame(e.audio, af.get()) < 0 || !e.Drain(e.audio, e.as))
            return fail("cannot encode the sound");

        double t = static_cast<double>(i) / kFps;
        if (m.cutin)
            DrawCutin(canvas, m, figure, t);
        else
            DrawShots(canvas, m, src, t);
        // The encoder may still hold the previous picture's buffer; this gives vf a buffer of its
        // own before it is painted over.
        if (av_frame_make_writable(vf.get()) < 0) return fail("out of memory");
        ToYuv(canvas.surface(), vf.get());
        vf->pts = i;
        vf->quality = e.video->global_quality;  // the fixed quantiser of every picture
        if (avcodec_send_frame(e.video, vf.get()) < 0 || !e.Drain(e.video, e.vs))
            return fail("cannot encode the pictures");
    }
    // A null frame tells an encoder that no more will come. The last Drain calls then fetch what
    // it still holds, which must happen before the trailer is written.
    avcodec_send_frame(e.video, nullptr);
    avcodec_send_frame(e.audio, nullptr);
    if (!e.Drain(e.video, e.vs) || !e.Drain(e.audio, e.as)) return fail("cannot finish encoding");
    if (av_write_trailer(e.fmt) < 0) return fail("cannot finish the file");
    return true;
}

// The result of reading is dropped, so a missing sound does not stop the build; it is left out of
// the mix.
std::string ReadOr(const std::string& path) {
    std::string b;
    ReadFile(path, b);
    return b;
}

// Declared early for CheckMovies; the body follows in the second unnamed namespace below, which is
// the same one to the compiler.
std::vector<std::string> NeededFiles(const std::string& contentDir,
                                     const std::vector<CCatalogueRow>& catalogue);

// What is wrong with the movies as a whole: a movie the program opens that no recipe makes,
// unknown music, a picture no recipe draws (when `drawn` is given).
std::vector<std::string> CheckMovies(const std::vector<CMovie>& movies,
                                     const std::string& contentDir,
                                     const std::vector<CCatalogueRow>& catalogue,
                                     const std::function<bool(const std::string&)>* drawn) {
    std::vector<std::string> problems;
    std::set<std::string> made, music;
    // File names are compared as text, with forward slashes and the ending, in the form
    // NeededFiles produces.
    for (const auto& m : movies) made.insert(m.file + ".dat");
    for (const auto& f : NeededFiles(contentDir, catalogue))
        if (!made.count(f)) problems.push_back("movies: no recipe makes '04/" + f + "'");
    for (const auto& r : catalogue)
        if (r.kind == 3) music.insert(r.name);
    for (const auto& m : movies) {
        if (!m.music.empty() && !music.count(m.music))
            problems.push_back(m.musicWhere + "unknown music '" + m.music + "'");
        // During a build the pictures are already packed, so BuildMovies passes null and finds
        // missing ones itself when it reads them.
        if (!drawn) continue;
        for (const auto& s : m.shots) {
            const std::string& picture = m.cutin ? m.figure : s.picture;
            if (!picture.empty() && !(*drawn)(picture))
                problems.push_back(s.where + "'" + picture + "' is a picture no recipe draws");
        }
    }
    return problems;
}

}  // namespace

std::vector<std::string> NeededMovieFiles(const std::string& contentDir,
                                          const std::vector<CCatalogueRow>& catalogue) {
    return NeededFiles(contentDir, catalogue);
}

std::vector<std::string> CheckMovieRecipes(const std::string& contentDir, const CWorld& world,
                                           const CMapGeometry& map,
                                           const std::vector<CCatalogueRow>& catalogue,
                                           const std::function<bool(const std::string&)>& drawn) {
    std::vector<CMovie> movies;
    std::vector<std::string> problems;
    // Mistakes in the recipes end the check here, since movies dropped for them would also be
    // reported as not made.
    if (!ReadMovies(contentDir, world, map, movies, problems)) return problems;
    return CheckMovies(movies, contentDir, catalogue, &drawn);
}

namespace {

std::vector<std::string> NeededFiles(const std::string& contentDir,
                                     const std::vector<CCatalogueRow>& catalogue) {
    std::vector<std::string> out;
    for (const auto& r : catalogue)
        if (r.kind == 4) {
            std::string f = r.file;
            std::replace(f.begin(), f.end(), '\\', '/');
            out.push_back(f + ".dat");
        }
    char buf[16];
    for (const auto& [number, use] : CutinNumbers(contentDir)) {
        // Must agree with the "02/%02d" in ReadMovies, or CheckMovies would find each cut-in
        // missing.
        std::snprintf(buf, sizeof buf, "02/%02d.dat", number);
        out.push_back(buf);
    }
    return out;
}

}  // namespace

// Returns an empty string for a usable movie, otherwise the end of a sentence to be put after the
// file's name. It looks at streams and duration and decodes no picture itself.
std::string CheckMovieFile(const std::string& path) {
    if (!FileExists(path)) return "is missing";
    AVFormatContext* fmt = nullptr;
    av_log_set_level(AV_LOG_ERROR);
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return "is not a movie";
    std::string why;
    if (avformat_find_stream_info(fmt, nullptr) < 0) {
        why = "has no readable streams";
    } else {
        int v = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        int a = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // The index is tested first, so no stream is read when none was found. Sound and duration
        // are looked at only if the earlier tests pass.
        if (v < 0 || fmt->streams[v]->codecpar->width <= 0)
            why = "has no pictures";
        else if (a < 0)
            why = "has no sound";
        else if (fmt->duration == AV_NOPTS_VALUE || fmt->duration <= 0)
            why = "has no duration";
    }
    avformat_close_input(&fmt);
    return why;
}

// Stops before encoding if recipes or catalogue disagree. After that, a failure of one movie is
// noted and the others go on, so the result can hold both finished movies and problems.
CMovieResult BuildMovies(const std::string& contentDir, const std::string& out,
                         const std::string& cacheDir, int jobs, const CWorld& world,
                         const CMapGeometry& map, const std::vector<CCatalogueRow>& catalogue) {
    CMovieResult result;
    std::vector<CMovie> movies;
    ReadMovies(contentDir, world, map, movies, result.problems);
    if (!result.problems.empty()) return result;
    for (auto& p : CheckMovies(movies, contentDir, catalogue, nullptr))
        result.problems.push_back(std::move(p));
    if (!result.problems.empty()) return result;
    std::map<std::string, std::string> musicFiles;
    for (const auto& r : catalogue)
        if (r.kind == 3) musicFiles[r.name] = out + "/03/" + r.file + ".dat";

    // The NUT muxer notes each time a picture and a sound start together; that is no fault.
    av_log_set_level(AV_LOG_ERROR);
    CPictures pictures(out);
    std::string self;
    ReadFile("/proc/self/exe", self);
    // The running program's own bytes seed the key, so a rebuilt tool encodes the movies again
    // even when kMovieVersion stays the same.
    const std::uint64_t program = Hash64(self, kMovieVersion);
    const std::string cache = cacheDir + "/movies";
    MakeDirs(cache);
    // Sized before the threads start, and each thread writes only the slot of its movie, so the
    // keys need no lock.
    std::vector<std::string> keys(movies.size());
    std::mutex mutex;
    std::atomic<size_t> next{0};
    std::atomic<int> encoded{0};
    auto work = [&] {
        // The atomic counter gives each index to one thread; long and short movies spread out by
        // themselves.
        for (size_t i; (i = next++) < movies.size();) {
            const CMovie& m = movies[i];
            std::string music = m.music.empty() ? "" : ReadOr(musicFiles[m.music]);
            std::vector<std::string> cues;
            for (const auto& c : m.cues) cues.push_back(ReadOr(out + "/05/" + c.file + ".dat"));
            // The key: the recipe, and every picture and sound the movie is made from.
            std::string key = m.source + "|" + Hex64(Hash64(music));
            for (const auto& c : cues) key += "|" + Hex64(Hash64(c));
            std::vector<std::string> used;
            if (m.cutin) used.push_back(m.figure);
            for (const auto& s : m.shots)
                if (!s.picture.empty()) used.push_back(s.picture);
            for (const auto& u : used) {
                std::string b = pictures.Bytes(u);
                // Recorded without leaving the loop, so further missing pictures of the same movie
                // are named in the same run.
                if (b.empty()) {
                    std::lock_guard<std::mutex> lock(mutex);
                    result.problems.push_back("movie '" + m.file + "': no picture '" + u + "'");
                }
                key += "|" + Hex64(Hash64(b));
            }
            // Set before encoding, so a movie that fails still has its cache name counted as in
            // use during the clean-up.
            keys[i] = Hex64(Hash64(key, program)) + ".dat";
            std::string cached = cache + "/" + keys[i];
            std::string target = out + "/04/" + m.file + ".dat";
            MakeDirs(std::filesystem::path(target).parent_path().string());
            std::string bytes;
            if (!ReadFile(cached, bytes)) {
                // Encoded under a temporary name and renamed when complete, so a broken-off run
                // leaves no half-written file under a name that a later build would accept.
                std::string why, tmp = cached + ".part";
                if (!Encode(m, pictures, music, cues, tmp, &why)) {
                    std::lock_guard<std::mutex> lock(mutex);
                    result.problems.push_back("movie '" + m.file + "': " + why);
                    std::filesystem::remove(tmp);
                    continue;
                }
                std::error_code ec;
                std::filesystem::rename(tmp, cached, ec);
                // Read back from the cache. If the rename failed, bytes stays empty and the test
                // below reports it as a target that cannot be written.
                ReadFile(cached, bytes);
                ++encoded;
            }
            if (bytes.empty() || !WriteFileIfChanged(target, bytes)) {
                std::lock_guard<std::mutex> lock(mutex);
                result.problems.push_back("cannot write " + target);
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // started.
    int count =
        jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) pool.emplace_back(work);
    // Keys, problems and the surfaces are used without the mutex from here on, so the threads must
    // have ended.
    for (auto& th : pool) th.join();
    // Old cache files of recipes that changed are dropped.
    std::set<std::string> live(keys.begin(), keys.end());
    // Anything not named by a current key goes, including ".part" files left by a broken-off run.
    for (const auto& f : ListFiles(cache))
        if (!live.count(f)) std::filesystem::remove(cache + "/" + f);
    result.movies = static_cast<int>(movies.size());
    // Counts the movies encoded in this run; those taken from the cache are in movies but not
    // here.
    result.made = encoded.load();
    return result;
}

}  // namespace content
