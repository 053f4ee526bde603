/*
 * Reads and writes files, splits and parses text, and derives repeatable hashes, random numbers
 * and noise. The table and recipe readers are layered on the same steps: ReadFile fetches the
 * text, SplitLines keeps blank lines so that an index still gives the source line, and SplitFields
 * and Trim cut out the values. The numeric part uses no clock or global state, so equal seeds and
 * inputs give equal results.
 */
#include "util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/file_io.h"

namespace content {

// Packs are the largest files the program reads; their offsets are signed 32-bit.
constexpr size_t kMaxFileSize = size_t{1} << 31;

bool ReadFile(const std::string& path, std::string& out) {
    return valdane::ReadWholeFile(path, kMaxFileSize, out);
}

// A file that cannot be read counts as different and is written. A bare file name has no parent,
// and an empty path must not reach create_directories, which throws on failure in this form.
bool WriteFileIfChanged(const std::string& path, std::string_view bytes) {
    std::string old;
    if (ReadFile(path, old) && old == bytes) return true;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    return valdane::ReplaceFile(path, bytes);
}

// A folder that exists already is no error, and a failure is not reported.
void MakeDirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

// The order of a directory iterator is unspecified, so sorting makes the result repeatable. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> ListFiles(const std::string& dir) {
    std::vector<std::string> v;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file()) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// A final newline adds no extra line: "a\n\nb\n" gives "a", "" and "b". Carriage returns are
// dropped wherever they stand.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// There is always one field more than there are separators, so "a,,b" gives three and empty text
// gives one empty field. Quotes have no special meaning.
std::vector<std::string> SplitFields(std::string_view line, char sep) {
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
        if (c == sep) {
            f.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    f.push_back(cur);
    return f;
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

// Accepts one optional sign and then digits up to the end, with blanks around them; "+", "1.5" and
// "7x" are refused. The target is written only on success, which IntOr relies on.
bool ParseInt(std::string_view s, long& v) {
    std::string t = Trim(s);
    if (t.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (t[0] == '-' || t[0] == '+') {
        neg = t[0] == '-';
        i = 1;
    }
    if (i >= t.size()) return false;
    long r = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        r = r * 10 + (t[i] - '0');
    }
    v = neg ? -r : r;
    return true;
}

long IntOr(std::string_view s, long fallback) {
    long v;
    return ParseInt(s, v) ? v : fallback;
}

// The output is reset only after the file has been read, so a failed read leaves it as it was.
// With an empty second line, the first row has lineOf 3.
bool ReadCsv(const std::string& path, CCsv& out) {
    std::string text;
    if (!ReadFile(path, text)) return false;
    auto lines = SplitLines(text);
    out = {};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            out.header = SplitFields(lines[i]);
            continue;
        }
        if (lines[i].empty()) continue;
        out.rows.push_back(SplitFields(lines[i]));
        out.lineOf.push_back(static_cast<int>(i) + 1);
    }
    return true;
}

// Passing an earlier result as h continues the hash: text hashed in two pieces gives the same
// value as the joined text.
std::uint64_t Hash64(std::string_view s, std::uint64_t h) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Filled from the last digit backwards, so the width is always 16: 255 ends in "ff" after fourteen
// zeros.
std::string Hex64(std::uint64_t v) {
    static const char* d = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = d[v & 15];
    return s;
}

std::uint64_t CRng::Next() {
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The upper 53 bits fit a double exactly, and dividing by 2^53 keeps the largest result just below
// 1.
double CRng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {
// Gives a grid corner its fixed value in [0, 1], taken from 24 bits of a hash. Unsigned arithmetic
// lets negative coordinates wrap in a defined way.
double Lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.0;
}
// Maps 0 to 0 and 1 to 1 with zero slope at both ends, so neighbouring noise cells join without a
// crease.
double Smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

// Blends the four corners of the cell around the point. Floor is needed for negative coordinates:
// -0.25 lies in cell -1 at fraction 0.75.
double ValueNoise(double x, double y, std::uint32_t seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = Smooth(x - xi), fy = Smooth(y - yi);
    double a = Lattice(xi, yi, seed), b = Lattice(xi + 1, yi, seed);
    double c = Lattice(xi, yi + 1, seed), d = Lattice(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Each octave has half the weight and twice the frequency of the one before. Dividing by the
// summed weights, 1.875 for four octaves, keeps the range at [0, 1]; at least one octave is
// needed.
double FractalNoise(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0, amp = 1, norm = 0, f = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x * f, y * f, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        amp *= 0.5;
        f *= 2;
    }
    return sum / norm;
}

}  // namespace content

namespace content {

// The first section of that name wins. The pointer leads into sections and holds only while that
// vector is unchanged.
const std::vector<std::pair<std::string, std::string>>* CRecipeFile::Section(
    const std::string& name) const {
    for (const auto& s : sections)
        if (s.first == name) return &s.second;
    return nullptr;
}

// The fallback covers a missing section as well as a missing key, but a key with an empty value
// returns the empty text.
std::string CRecipeFile::Get(const std::string& section, const std::string& key,
                             const std::string& fallback) const {
    if (auto* s = Section(section))
        for (const auto& kv : *s)
            if (kv.first == key) return kv.second;
    return fallback;
}

// Fields that are not wholly a number are left out, so later ones move up: "1,x,3" gives two
// values.
std::vector<double> ParseNumbers(const std::string& s) {
    std::vector<double> v;
    for (const auto& f : SplitFields(s)) {
        std::string t = Trim(f);
        if (t.empty()) continue;
        char* end = nullptr;
        double d = std::strtod(t.c_str(), &end);
        if (end && *end == '\0') v.push_back(d);
    }
    return v;
}

std::vector<double> CRecipeFile::Numbers(const std::string& section, const std::string& key) const {
    return ParseNumbers(Get(section, key));
}

// Rebuilt from the parsed entries, so changes to comments or to blanks around keys and values do
// not alter it.
std::string CRecipeFile::SectionText(const std::string& name) const {
    std::string out;
    if (auto* s = Section(name))
        for (const auto& kv : *s) out += kv.first + "=" + kv.second + "\n";
    return out;
}

// sections, sectionLine, lineOf and order grow together, one element per header, so one index fits
// all four. On a syntax error the entries parsed so far remain in out.
bool ReadRecipe(const std::string& path, CRecipeFile& out, std::string* error) {
    out = {};
    out.path = path;
    if (!ReadFile(path, out.text)) {
        if (error) *error = path + " cannot be read";
        return false;
    }
    auto lines = SplitLines(out.text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        // A comment is a line starting with '#', or ' # ' and what follows (colours are #RRGGBB).
        if (!Trim(l).empty() && Trim(l)[0] == '#') continue;
        // Cut before the header test, so a header may carry a comment. "sky = #102030 # night"
        // keeps its colour, because the first '#' has no blank after it.
        size_t hash = l.find(" # ");
        if (hash != std::string::npos) l = l.substr(0, hash);
        l = Trim(l);
        if (l.empty()) continue;
        if (l.front() == '[' && l.back() == ']') {
            out.sections.push_back({l.substr(1, l.size() - 2), {}});
            out.sectionLine.push_back(static_cast<int>(i + 1));
            out.lineOf.emplace_back();
            out.order.push_back(out.sections.back().first);
            continue;
        }
        size_t eq = l.find('=');
        // Entries go to the last section, so one must exist before back() is used.
        if (eq == std::string::npos || out.sections.empty()) {
            if (error)
                *error = path + ":" + std::to_string(i + 1) +
                         ": expected 'key = value' inside a [section]";
            return false;
        }
        // Split at the first '=', so a value may contain further ones.
        out.sections.back().second.push_back({Trim(l.substr(0, eq)), Trim(l.substr(eq + 1))});
        out.lineOf.back().push_back(static_cast<int>(i + 1));
    }
    return true;
}

}  // namespace content
