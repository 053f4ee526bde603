/*
 * Reads a staging description into images and objects, then places and draws those objects.
 * Parsing moves one cursor forward through the lines, so the keys must stand in the order the
 * loader asks for them, and a missing required key fails the whole load. Objects name their image
 * by index, and that index is checked at drawing time, not at loading. PrepareObject sets the
 * state and start position that DrawObject works from.
 */
#include "script/staging.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace valdane {

namespace {

// The cap is applied after each digit, so the 64-bit value never exceeds 1,000,000,009 on the way,
// and two capped numbers add up to 200,000,000 at most.
constexpr std::int64_t kLargestValue = 100000000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameKey(std::string_view a, std::string_view b) {
    // The casts matter: toupper is undefined for negative values, which a plain char above 127 can
    // be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// One decimal number at pos the way the description's patterns read it: blanks, a sign,
// then at least one digit. A runaway number stays far inside the range of an int, so that
// positions and sizes can be added without overflow.
bool ReadInt(std::string_view s, size_t& pos, int& out) {
    // Works on a copy of the position. On failure pos and out keep their values, which callers use
    // to keep their defaults.
    size_t i = pos;
    while (i < s.size() && (IsBlank(s[i]) || s[i] == '\r' || s[i] == '\n')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = std::min<std::int64_t>(v * 10 + (s[i] - '0'), kLargestValue);
    out = static_cast<int>(negative ? -v : v);
    pos = i;
    return true;
}

// The description's lines, read forward key by key.
class CKeyReader {
  public:
    // Keeps a reference, and the views it returns point into these lines, so the lines must
    // outlive both.
    explicit CKeyReader(const std::vector<std::string>& lines) : m_Lines(lines) {}

    // The value of the next line whose first word is key; nothing when no line further on
    // has it.
    std::optional<std::string_view> Find(std::string_view key) {
        // The cursor moves only on a match. A failed search leaves it in place, while a match
        // passes over the lines before it for good.
        for (size_t i = m_Next; i < m_Lines.size(); ++i) {
            std::string_view line = Line(i);
            size_t start = 0;
            while (start < line.size() && IsBlank(line[start])) ++start;
            // The key ends at a blank or '=', so "UnitSize = 32,48" gives the key "UnitSize" and
            // the value "32,48".
            size_t end = start;
            while (end < line.size() && !IsBlank(line[end]) && line[end] != '=') ++end;
            if (!SameKey(line.substr(start, end - start), key)) continue;
            while (end < line.size() && (IsBlank(line[end]) || line[end] == '=')) ++end;
            m_Next = i + 1;
            return line.substr(end);
        }
        return std::nullopt;
    }
    // Reads count numbers of a key's value; false when the key is missing.
    bool Ints(std::string_view key, int count, int* out) {
        auto value = Find(key);
        if (!value) return false;
        // The number of values read is ignored: a short list leaves the rest of out as the caller
        // set it. "Size&Image=72,90" thus keeps the image at -1, which DrawObject refuses.
        ScanStagingInts(*value, count, out);
        return true;
    }
    // The line after the last one found, taken as it is (the pattern list); empty past the
    // end.
    std::string_view TakeLine() {
        if (m_Next >= m_Lines.size()) return {};
        return Line(m_Next++);
    }

  private:
    std::string_view Line(size_t i) const {
        std::string_view line = m_Lines[i];
        return line.substr(0, line.find_first_of("\r\n"));
    }
    const std::vector<std::string>& m_Lines;
    size_t m_Next = 0;
};

// "%d,%s": a number and a name up to the first blank. When the name part is empty the whole
// value is the name (and the number stays 0 unless it was read).
void ReadImageFile(std::string_view value, int& number, std::string& name) {
    number = 0;
    name.clear();
    size_t pos = 0;
    if (ReadInt(value, pos, number) && pos < value.size() && value[pos] == ',') {
        ++pos;
        while (pos < value.size() && IsBlank(value[pos])) ++pos;
        size_t end = pos;
        while (end < value.size() && !IsBlank(value[end])) ++end;
        name = std::string(value.substr(pos, end - pos));
    }
    // "2,face" gives 2 and "face". "face" alone fails as a number and becomes the name, while "12"
    // without a comma serves as both number and name.
    if (name.empty()) {
        size_t end = value.size();
        while (end > 0 && IsBlank(value[end - 1])) --end;
        name = std::string(value.substr(0, end));
    }
}

// The pattern list: its first field is a label, then up to count frame numbers separated by
// commas; a field that holds no number ends the list.
std::vector<int> ReadPatterns(std::string_view line, int count) {
    std::vector<int> frames;
    // Starting at the first comma skips the label: "Pattern,0,1,2" with a count of 2 gives frames
    // 0 and 1.
    size_t pos = line.find(',');
    while (pos != std::string_view::npos && static_cast<int>(frames.size()) < count) {
        ++pos;
        int v = 0;
        if (!ReadInt(line, pos, v)) break;
        frames.push_back(v);
        while (pos < line.size() && line[pos] != ',') ++pos;
        if (pos >= line.size()) break;
    }
    return frames;
}

bool LoadImages(CKeyReader& keys, const StagingImageSource& source, CStaging& staging) {
    int count = 0;
    if (!keys.Ints("ImageNumber", 1, &count)) return false;
    if (count > kMaxStagingImages) return false;
    for (int i = 0; i < count; ++i) {
        auto file = keys.Find("ImageFile");
        if (!file) return false;
        int number = 0;
        std::string name;
        ReadImageFile(*file, number, name);
        CStagingImage image;
        // An image that cannot be had is still added to the list without a surface, so the indexes
        // the objects use do not shift.
        if (source) image.surface = source(number, name);
        if (image.surface && image.surface->IsEmpty()) image.surface.reset();
        if (image.surface) {
            image.surface->SetColorKey(Rgb565(0, 0, 0));
            image.imageWidth = image.surface->Width();
            image.imageHeight = image.surface->Height();
        }
        int unit[2] = {0, 0};
        if (!keys.Ints("UnitSize", 2, unit)) return false;
        // A unit below one pixel or larger than the image is the whole image.
        image.unitWidth = unit[0] < 1 || unit[0] > image.imageWidth ? image.imageWidth : unit[0];
        image.unitHeight = unit[1] < 1 || unit[1] > image.imageHeight ? image.imageHeight : unit[1];
        // Guards the divisions when there is no surface to take a size from. A 216 by 180 image
        // with units of 72 by 90 has 3 frames per row and 6 in all.
        if (image.unitWidth > 0 && image.unitHeight > 0) {
            image.framesPerRow = image.imageWidth / image.unitWidth;
            image.framesPerImage = image.framesPerRow * (image.imageHeight / image.unitHeight);
        }
        staging.images.push_back(std::move(image));
    }
    return true;
}

bool LoadObjects(CKeyReader& keys, CStaging& staging) {
    int count = 0;
    if (!keys.Ints("ObjectNumber", 1, &count)) return false;
    if (count > kMaxStagingObjects) return false;
    for (int i = 0; i < count; ++i) {
        CStagingObject o;
        // The line must be present, but its value is not kept.
        if (!keys.Find("ObjectName")) return false;
        int sizeImage[3] = {0, 0, -1};
        if (!keys.Ints("Size&Image", 3, sizeImage)) return false;
        o.unitWidth = sizeImage[0];
        o.unitHeight = sizeImage[1];
        o.image = sizeImage[2];
        int transparent[3] = {0, 0, 0};
        if (!keys.Ints("Transparent", 3, transparent)) return false;
        o.useKey = transparent[0];
        o.keyColour = static_cast<std::uint32_t>(transparent[1]);
        o.third = transparent[2];
        if (!keys.Ints("Options", 5, o.options)) return false;
        if (!keys.Ints("Static", 4, o.statics)) return false;
        if (!keys.Ints("PatternNumber", 1, &o.patternCount)) return false;
        // The pattern list has no key and is taken by its place right after PatternNumber. With a
        // count of zero or less no line is consumed.
        if (o.patternCount > 0) {
            o.patterns = ReadPatterns(keys.TakeLine(), o.patternCount);
            // The count follows what was really read: 4 announced but 3 listed gives 3.
            o.patternCount = static_cast<int>(o.patterns.size());
        }
        if (!keys.Ints("Position", 4, o.position)) return false;
        if (!keys.Ints("Speed", 4, o.speed)) return false;
        staging.objects.push_back(std::move(o));
    }
    return true;
}

}  // namespace

// Returns how many numbers were stored. Blanks may precede a number but not a comma: "1, 2" gives
// two values, "1 ,2" only the first.
int ScanStagingInts(std::string_view text, int count, int* out) {
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',') return i;
            ++pos;
        }
        int v = 0;
        if (!ReadInt(text, pos, v)) return i;
        out[i] = v;
    }
    return count;
}

bool LoadStaging(const std::vector<std::string>& lines, const StagingImageSource& images,
                 CStaging& staging) {
    staging = CStaging{};
    CKeyReader keys(lines);
    // The chain stops at the first failure, and its order is the order of the description. A
    // BackgroundFile line is required only when Background is not zero.
    bool ok = keys.Ints("ScreenSize", 2, staging.screenSize) &&
              keys.Ints("Options", 3, staging.options) &&
              keys.Ints("Crossthatch", 4, staging.crosshatch) &&
              keys.Ints("Background", 1, &staging.background) &&
              (staging.background == 0 || keys.Find("BackgroundFile")) &&
              LoadImages(keys, images, staging) && LoadObjects(keys, staging);
    // Drops whatever was read before the failure, so the caller never sees images without their
    // objects.
    if (!ok) staging = CStaging{};
    return ok;
}

void PrepareObject(CStagingObject& object, int state) {
    object.state = state;
    // State 1 starts the object afresh: a position of 100,50,5,-3 puts it at 105,47 on its first
    // pattern. Other states keep the place and pattern it has.
    if (state == 1) {
        object.x = object.position[0] + object.position[2];
        object.y = object.position[1] + object.position[3];
        object.pattern = 0;
    }
}

bool DrawObject(CSurface& target, CStaging& staging, const CStagingObject& object) {
    if (object.state == 0 || object.image < 0 ||
        object.image >= static_cast<int>(staging.images.size()))
        return false;
    CStagingImage& image = staging.images[static_cast<size_t>(object.image)];
    if (!image.surface || image.imageWidth <= 0 || image.imageHeight <= 0) return false;
    if (object.unitWidth <= 0 || object.unitHeight <= 0) return false;
    // A pattern index out of range falls back to the first entry, and an object without a list
    // shows frame 0.
    int index = object.pattern < 0 || object.pattern >= object.patternCount ? 0 : object.pattern;
    int frame = static_cast<size_t>(index) < object.patterns.size()
                    ? object.patterns[static_cast<size_t>(index)]
                    : 0;
    if (frame < 0) return false;
    // Frames run along the rows of the image, each unitWidth wide.
    std::int64_t along = static_cast<std::int64_t>(frame) * object.unitWidth;
    // Frame 5 of a 72 by 90 object in an image 216 wide lies 360 pixels along: column 144 of row
    // 1, so sy is 90.
    int sx = static_cast<int>(along % image.imageWidth);
    std::int64_t row = along / image.imageWidth;
    if (row >= image.imageHeight) return false;
    std::int64_t sy = row * object.unitHeight;
    if (sy >= image.imageHeight) return false;
    // The half-transparent mode returns before the size signs and the colour key are worked out,
    // so options[3], options[4] and useKey have no effect on it.
    if (object.mode == 2) {
        CRect src = CRect::FromSize(sx, static_cast<int>(sy), object.unitWidth, object.unitHeight);
        CRect dst = CRect::FromSize(object.x, object.y, object.unitWidth, object.unitHeight);
        Blend50(target, *image.surface, dst, src);
        return true;
    }
    int w = object.options[3] ? -object.unitWidth : object.unitWidth;
    int h = object.options[4] ? -object.unitHeight : object.unitHeight;
    std::optional<Pixel16> key;
    // The key belongs to the image, which several objects may share. It is passed on only when it
    // differs from the last one used, and remembering it is why the staging cannot be const here.
    if (object.useKey) {
        Pixel16 wanted = ColorTo565(object.keyColour);
        if (wanted != image.lastKey) {
            key = wanted;
            image.lastKey = wanted;
        }
    }
    SpriteCopy(target, object.x, object.y, w, h, *image.surface, sx, static_cast<int>(sy),
               object.useKey != 0, key);
    return true;
}

// Only the surfaces go; the sizes and objects stay. DrawObject then returns false for each object
// until a staging is loaded again.
void ReleaseStaging(CStaging& staging) {
    for (CStagingImage& image : staging.images) image.surface.reset();
}

}  // namespace valdane
