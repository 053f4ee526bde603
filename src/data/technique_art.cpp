/*
 * Builds the battle art tables from three resource tables and turns art numbers into file names.
 * Load takes the sheets first, then the frame rectangles, then the technique records, and checks
 * the last two against the sheets it has accepted. Bad data is noted through Problem and reading
 * goes on, so the tables can be usable while Problems() is not empty. Art and Sheet are
 * bounds-checked views of what Load stored. The free functions after them keep no state and format
 * names from the numbers they are given.
 */
#include "data/technique_art.h"

#include <algorithm>
#include <array>
#include <climits>

#include "core/format.h"
#include "data/mazic.h"

namespace valdane {

namespace {

// Lies below each range accepted here, so a value that was not read fails the same checks as one
// that is wrong.
constexpr std::int32_t kUnset = INT32_MIN;
// No sheet of the game comes near this; a larger size is a typing error in the table.
constexpr int kMaxSheetSide = 8192;

// A value the cursor does not write stays kUnset, which Shown later prints as "nothing" instead of
// a huge negative number.
std::int32_t ReadInt(CFieldCursor& c) {
    std::int32_t v = kUnset;
    c.Int(v);
    return v;
}

std::string Shown(std::int32_t v) { return v == kUnset ? "nothing" : std::to_string(v); }

}  // namespace

void CTechniqueArtTable::Problem(int table, int key, std::string message) {
    m_Problems.push_back({table, key, std::move(message)});
}

// Starting from a fresh object keeps a second Load from appending to old sheets, and it ends the
// life of pointers got from Sheet(). The result tells only whether the tables were there: bad rows
// still give true, so look at Problems() as well. A missing table does not stop the others, but
// without sheets each frame row and each image number except -1 is reported.
bool CTechniqueArtTable::Load(const ITableSource& tables) {
    *this = CTechniqueArtTable();
    bool complete = true;
    auto open = [&](int id) -> std::optional<ParamTable> {
        auto bytes = tables.Open(id);
        if (!bytes) {
            Problem(id, -1, "the table is missing");
            complete = false;
            return std::nullopt;
        }
        return ParamTable(*bytes);
    };

    // The sheets first: the other two tables refer to them.
    if (auto t = open(kTableEffectSheets)) {
        t->ForEachRecord([&](CFieldCursor& c) {
            std::int32_t key = ReadInt(c);
            CEffectSheet s;
            c.Text(s.name);
            std::int32_t w = ReadInt(c), h = ReadInt(c), n = ReadInt(c);
            auto bad = [&](const std::string& what) { Problem(kTableEffectSheets, key, what); };
            // The key doubles as the index into m_Sheets, so rows must run 0, 1, 2 without gaps.
            // If row 5 is absent, row 6 is compared with 5 and skipped, and so are the rows after
            // it until one has key 5.
            if (key != SheetCount()) {
                bad(Format("sheet %d is out of order, expected sheet %d; the row is skipped", key,
                           SheetCount()));
                return;
            }
            if (s.name.empty()) bad("the sheet has no name");
            // A sheet with a bad size is kept, because dropping it would put the following rows
            // out of order. Both sides become 0, so none of its frames can pass the inside test
            // below.
            if (w < 1 || w > kMaxSheetSide || h < 1 || h > kMaxSheetSide) {
                bad(Format("the sheet size %s x %s is not 1..%d", Shown(w), Shown(h),
                           kMaxSheetSide));
                w = h = 0;
            }
            if (n < 1 || n > kMaxSheetFrames) {
                bad(Format("the frame count %s is not 1..%d", Shown(n), kMaxSheetFrames));
                // The count later bounds indexes into frames, so it must not exceed the array: 40
                // becomes 32, and a negative or unread count becomes 0.
                n = std::clamp<std::int32_t>(n, 0, kMaxSheetFrames);
            }
            s.width = w;
            s.height = h;
            s.frameCount = n;
            m_Sheets.push_back(std::move(s));
        });
    }

    if (auto t = open(kTableEffectFrames)) {
        // One row of flags per accepted sheet, all starting false. It is indexed like m_Sheets,
        // which must not grow while the frames are read.
        std::vector<std::array<bool, kMaxSheetFrames>> seen(m_Sheets.size());
        t->ForEachRecord([&](CFieldCursor& c) {
            std::int32_t sheet = ReadInt(c), frame = ReadInt(c);
            std::int32_t x = ReadInt(c), y = ReadInt(c), w = ReadInt(c), h = ReadInt(c);
            auto bad = [&](const std::string& what) { Problem(kTableEffectFrames, sheet, what); };
            const CEffectSheet* s = Sheet(sheet);
            if (!s) {
                bad(Format("frame %s names sheet %d, which does not exist", Shown(frame), sheet));
                return;
            }
            // As frameCount was clamped to kMaxSheetFrames, passing this test also makes the frame
            // a valid index into both seen and frames.
            if (frame < 0 || frame >= s->frameCount) {
                bad(Format("sheet %d (%s) has %d frames; frame %s is not one of them", sheet,
                           s->name, s->frameCount, Shown(frame)));
                return;
            }
            auto& done = seen[static_cast<size_t>(sheet)][static_cast<size_t>(frame)];
            if (done) {
                bad(Format("frame %d of sheet %d (%s) is given twice", frame, sheet, s->name));
                return;
            }
            // Set before the rectangle is checked, so a frame with a bad rectangle is not reported
            // again as missing. A second row for it still counts as a duplicate, even if the first
            // was rejected.
            done = true;
            // Compared in 64 bits: x + w must not wrap for a damaged row.
            bool inside = x != kUnset && y != kUnset && w != kUnset && h != kUnset && x >= 0 &&
                          y >= 0 && w > 0 && h > 0 && static_cast<long long>(x) + w <= s->width &&
                          static_cast<long long>(y) + h <= s->height;
            // Touching the edge is allowed: on a sheet 256 wide, x 192 with width 64 ends at 256
            // and passes, while x 193 fails.
            if (!inside) {
                bad(
                    Format("frame %d of sheet %d (%s), (%s, %s) size %s x %s, does not lie "
                           "inside the sheet's %d x %d",
                           frame, sheet, s->name, Shown(x), Shown(y), Shown(w), Shown(h), s->width,
                           s->height));
                return;
            }
            // Written through m_Sheets because Sheet() hands out a const pointer.
            m_Sheets[static_cast<size_t>(sheet)].frames[frame] = CRect::FromSize(x, y, w, h);
        });
        // Gaps are gathered into one problem per sheet: with frames 2 and 5 of 8 absent, the
        // message says 2 of the 8, first frame 2. This runs only if the frame table was opened, so
        // a missing table does not add a report for each sheet.
        for (size_t i = 0; i < m_Sheets.size(); ++i) {
            const CEffectSheet& s = m_Sheets[i];
            int missing = 0, first = -1;
            for (int f = 0; f < s.frameCount; ++f) {
                if (seen[i][static_cast<size_t>(f)]) continue;
                ++missing;
                if (first < 0) first = f;
            }
            if (missing == 1)
                Problem(kTableEffectFrames, static_cast<int>(i),
                        Format("frame %d of sheet %d (%s) has no rectangle", first,
                               static_cast<int>(i), s.name));
            else if (missing > 1)
                Problem(kTableEffectFrames, static_cast<int>(i),
                        Format("%d of the %d frames of sheet %d (%s) have no rectangle, the "
                               "first is frame %d",
                               missing, s.frameCount, static_cast<int>(i), s.name, first));
        }
    }

    if (auto t = open(kTableTechniqueArt)) {
        t->ForEachRecord([&](CFieldCursor& c) {
            std::int32_t id = ReadInt(c);
            auto bad = [&](const std::string& what) { Problem(kTableTechniqueArt, id, what); };
            // Guards the index into m_Art. Techniques without an accepted row keep the default
            // record: no movie, no sounds, no sheets.
            if (id < 0 || id >= kTechniqueArtIds) {
                bad(Format("technique %d is not 0..%d; the row is skipped", id,
                           kTechniqueArtIds - 1));
                return;
            }
            // Each field that fails its check keeps its default from here, and the rest of the row
            // is still used. Values are read before they are judged, so a rejected one does not
            // shift the columns: id, movie, four sounds, four images for side 0, four for side 1.
            CTechniqueArt a;
            std::int32_t movie = ReadInt(c);
            if (movie == kNoMovie || (movie >= 0 && movie <= kMaxTechniqueMovie))
                a.movie = movie;
            else
                bad(Format("movie %s is neither 0..%d nor %d", Shown(movie), kMaxTechniqueMovie,
                           kNoMovie));
            for (int& sound : a.sounds) {
                std::int32_t v = ReadInt(c);
                if (v >= 0 && v <= kTechniqueSounds)
                    sound = v;
                else
                    bad(Format("sound %s is not 1..%d (0 for none)", Shown(v), kTechniqueSounds));
            }
            for (auto& side : a.images) {
                for (int& image : side) {
                    std::int32_t v = ReadInt(c);
                    // -1 must be accepted before the lookup, since Sheet(-1) is null and would be
                    // reported as a missing sheet.
                    if (v == -1 || Sheet(v))
                        image = v;
                    else
                        bad(Format("effect sheet %s does not exist", Shown(v)));
                }
            }
            // A later row with the same id replaces the earlier one without a report.
            m_Art[id] = a;
        });
    }
    return complete;
}

// The fallback is one shared static record, so the reference stays valid after the call.
const CTechniqueArt& CTechniqueArtTable::Art(int id) const {
    static const CTechniqueArt kNone;
    return id >= 0 && id < kTechniqueArtIds ? m_Art[id] : kNone;
}

// The pointer leads into m_Sheets and must not be kept across another Load.
const CEffectSheet* CTechniqueArtTable::Sheet(int number) const {
    if (number < 0 || number >= SheetCount()) return nullptr;
    return &m_Sheets[static_cast<size_t>(number)];
}

// The own-voice test comes first, so technique 92 uses m_Voice[0] even for voice type 99. For
// other techniques the range check protects the index into m_Voice.
int ShoutNumber(const CMazic& technique, int voiceType) {
    if (technique.m_Id == kOwnVoiceTechnique) return technique.m_Voice[0];
    if (voiceType < 0 || voiceType > 4) return kNoVoiceShout;
    return technique.m_Voice[voiceType];
}

// The folder must bring its own trailing separator, because "06" is joined straight to it. Shout 7
// becomes 06\007.dat.
std::string ShoutFileName(std::string_view soundFolder, const CMazic& technique, int voiceType) {
    return Format("%s06\\%03d.dat", soundFolder, ShoutNumber(technique, voiceType));
}

std::string TechniqueSoundFileName(std::string_view soundFolder, int number) {
    return Format("%s03\\%02d.dat", soundFolder, number);
}

// The number is not checked. Callers rule out kNoMovie first, as 99 would be formatted like a real
// file, 02\99.dat.
std::string TechniqueMovieFileName(std::string_view movieFolder, int number) {
    return Format("%s02\\%02d.dat", movieFolder, number);
}

// Sound numbers start at 1 and the array at 0, so 9 reads kNames[8], "fireball thrown". 0 and
// numbers past the end give an empty view. The order of the names is therefore part of the data.
std::string_view TechniqueSoundName(int number) {
    // What each sound of the technique folder is, as content/sounds/techniques.txt makes it.
    static constexpr std::string_view kNames[kTechniqueSounds] = {
        "blade of wind",   "crescent cuts",    "storm of blades", "qi blast",
        "great explosion", "walls giving way", "rushing flame",   "stone striking home",
        "fireball thrown", "rising torrent",   "ice forming",     "wind (loop)",
        "rain (loop)",     "lightning strike", "rolling thunder", "earth splitting",
        "falling stars",   "wailing ghosts",   "holy choir",      "beam of magic",
        "magic bursting",  "flurry of blows",  "beast's roar",    "rising spirits",
        "war drums",       "blast and rubble", "horn call",       "summoning",
        "hot wind (loop)", "dark drone",       "insect swarm",    "running feet",
    };
    return number >= 1 && number <= kTechniqueSounds ? kNames[number - 1] : std::string_view();
}

std::string EffectSheetImageName(const CEffectSheet& sheet) {
    return "battle\\_waza\\" + sheet.name;
}

}  // namespace valdane
