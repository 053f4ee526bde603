#pragma once
// Small helpers of the content program: files, CSV, hashing and deterministic noise.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

bool ReadFile(const std::string& path, std::string& out);
// Writes only when the bytes differ, so unchanged outputs keep their timestamps.
bool WriteFileIfChanged(const std::string& path, std::string_view bytes);
void MakeDirs(const std::string& path);
bool FileExists(const std::string& path);
std::vector<std::string> ListFiles(const std::string& dir);  // sorted names, no folders

std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::string> SplitFields(std::string_view line, char sep = ',');
std::string Trim(std::string_view s);
bool ParseInt(std::string_view s, long& v);
long IntOr(std::string_view s, long fallback);

// A CSV table read as UTF-8: the header and the rows, fields split at commas.
struct CCsv {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lineOf;  // source line of each row
};
bool ReadCsv(const std::string& path, CCsv& out);

// 64-bit FNV-1a.
std::uint64_t Hash64(std::string_view s, std::uint64_t seed = 1469598103934665603ull);
std::string Hex64(std::uint64_t v);

// SplitMix64 generator: the same seed always gives the same pictures.
class CRng {
  public:
    explicit CRng(std::uint64_t seed) : m_State(seed) {}
    std::uint64_t Next();
    double Uniform();  // [0, 1)
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    int Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    bool Chance(double p) { return Uniform() < p; }

  private:
    std::uint64_t m_State;
};

// Smooth value noise in [0, 1] and its fractal sum, seeded.
double ValueNoise(double x, double y, std::uint32_t seed);
double FractalNoise(double x, double y, std::uint32_t seed, int octaves = 4);

}  // namespace content

namespace content {
// A recipe file: "[section]" headers and "key = value" lines; a line starting with '#' and
// the rest of a line after " # " are comments (values may hold colours "#RRGGBB").
struct CRecipeFile {
    std::string path;
    std::vector<std::string> order;  // section names in file order
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
    std::vector<int> sectionLine;          // the line of each section's header
    std::vector<std::vector<int>> lineOf;  // the line of each of a section's entries
    const std::vector<std::pair<std::string, std::string>>* Section(const std::string& name) const;
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback = "") const;
    std::vector<double> Numbers(const std::string& section, const std::string& key) const;
    // The text of a section as written (for the hash of the pictures drawn from it).
    std::string SectionText(const std::string& name) const;
    std::string text;
};
bool ReadRecipe(const std::string& path, CRecipeFile& out, std::string* error);
std::vector<double> ParseNumbers(const std::string& s);
}  // namespace content
