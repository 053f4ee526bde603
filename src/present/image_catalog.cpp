/*
 * Turns catalogue names into pack entries or file paths, and pack entries into bytes, bitmaps,
 * surfaces or open script files. A picture passes through FindImage, the image directory,
 * ReadImageBytes and ReadDib, and then usually DibToSurface. LoadCatalogue and LoadDirectories
 * must have run first, because until then the lookups find nothing. The free functions without a
 * catalogue argument work on the one set by SetGameCatalog. Failure comes back as an empty string,
 * nothing or null, and LoadSurface also explains it on stderr.
 */
#include "present/image_catalog.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/big5.h"
#include "core/byte_order.h"

namespace valdane {

namespace {

// The size of an open pack file, or -1.
long long FileSize(std::FILE* f) {
    // Asking through the descriptor leaves the stream's read position where it was.
    struct stat st {};
    return ::fstat(::fileno(f), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// A field that fills all n bytes has no NUL, so the length then stops at n instead of running into
// the next field. "0001" followed by zeros gives four characters.
std::string FixedString(const unsigned char* p, size_t n) {
    const void* nul = std::memchr(p, 0, n);
    size_t len = nul ? static_cast<size_t>(static_cast<const unsigned char*>(nul) - p) : n;
    return std::string(reinterpret_cast<const char*>(p), len);
}

inline bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
inline char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Borrowed: whoever sets it keeps the catalogue alive until another one or null is set.
CImageCatalog* g_Catalog = nullptr;

// A pack is a file of the entry's own folder ("0001" gives "0001.dat" there): a pack name that
// climbs out of the folder ("../..") or names a path elsewhere comes from a damaged or
// tampered directory and is not opened.
bool IsPackName(std::string_view pack) {
    // "0001" passes. An empty name would otherwise open a file called just ".dat".
    if (pack.empty() || pack.front() == '.') return false;
    return pack.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

// Walks both names in step, taking a lead byte and its follower as one unit. The second byte of a
// Big5 character can have the value of a letter: A4 61 and A4 41 are two different characters,
// though 61 and 41 alone are "a" and "A". A lead byte at the very end has no follower and is
// compared as a single byte.
bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto c = static_cast<unsigned char>(a[i]);
        if (IsLead(c) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

// Replaces the old records. Bytes after the last whole record are ignored: 1100 bytes hold records
// at 0 and 520, and the last 60 are dropped. The terminator itself is not stored. Offsets and
// lengths are kept as they come, so the code that opens a pack has to check them.
void CPackDirectory::Parse(std::span<const unsigned char> bytes) {
    m_Records.clear();
    for (size_t pos = 0; pos + kPackRecordSize <= bytes.size(); pos += kPackRecordSize) {
        const unsigned char* p = bytes.data() + pos;
        CPackRecord r;
        r.name = FixedString(p, 256);
        r.pack = FixedString(p + 256, 256);
        r.offset = GetLeInt32(p + 512);
        r.length = GetLeInt32(p + 516);
        if (r.pack == "9999") break;
        m_Records.push_back(std::move(r));
    }
}

bool CPackDirectory::Load(std::string_view indexPath) {
    auto bytes = ReadDataFile(indexPath, kMaxPackIndexSize);
    if (!bytes) {
        // A failed reload must not leave the records of an earlier index to be found.
        m_Records.clear();
        return false;
    }
    Parse(*bytes);
    return true;
}

int CPackDirectory::FindPackEntry(std::string_view entryName) const {
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (SameNameNoCase(m_Records[i].name, entryName)) return static_cast<int>(i);
    return -1;
}

// The text counts only up to its first NUL. The first line is skipped unread, and a table without
// a line break therefore gives an empty catalogue.
void CImageCatalog::LoadCatalogue(std::string_view table) {
    m_Entries.clear();
    size_t nul = table.find('\0');
    if (nul != std::string_view::npos) table = table.substr(0, nul);
    size_t pos = table.find('\n');  // the header line
    if (pos == std::string_view::npos) return;
    ++pos;
    while (pos < table.size()) {
        size_t end = table.find('\n', pos);
        if (end == std::string_view::npos) end = table.size();
        std::string line;
        // Dropping carriage returns keeps them out of the last field, where they would become part
        // of the file name.
        for (char c : table.substr(pos, end - pos))
            if (c != '\r') line += c;
        pos = end + 1;
        if (line.empty()) continue;
        std::string fields[3];
        size_t start = 0;
        // Splits at the first commas: "1,hero,h01,x" gives "1", "hero" and "h01", and the rest is
        // dropped. When commas run out, start moves one past the line's end, so the remaining
        // fields stay empty and substr is not called out of range.
        for (int f = 0; f < 3; ++f) {
            size_t comma = line.find(',', start);
            if (comma == std::string::npos) {
                if (start <= line.size()) fields[f] = line.substr(start);
                start = line.size() + 1;
                continue;
            }
            fields[f] = line.substr(start, comma - start);
            start = comma + 1;
        }
        CCatalogEntry e;
        // Text that is not a number gives kind 0, which matches none of the catalogue kinds.
        e.kind = std::atoi(fields[0].c_str());
        e.name = std::move(fields[1]);
        e.file = std::move(fields[2]);
        m_Entries.push_back(std::move(e));
    }
}

// Both indexes are loaded before the results are combined, so a missing image index does not keep
// the scripts from loading.
bool CImageCatalog::LoadDirectories() {
    bool images = m_Images.Load(m_BitmapPath + "index.dat");
    bool scripts = m_Scripts.Load(m_ScriptPath + "index.dat");
    return images && scripts;
}

// The first match wins, and the same name may stand under several kinds. The pointer goes into
// m_Entries and is invalid after the next LoadCatalogue.
const CCatalogEntry* CImageCatalog::Find(int kind, std::string_view name) const {
    for (const auto& e : m_Entries)
        if (e.kind == kind && e.name == name) return &e;
    return nullptr;
}

std::string CImageCatalog::FindImage(std::string_view name) const {
    const CCatalogEntry* e = Find(kCatalogImage, name);
    return e ? e->file : std::string();
}

std::string CImageCatalog::FolderFile(const std::string& folder, int kind,
                                      std::string_view name) const {
    const CCatalogEntry* e = Find(kind, name);
    return e ? folder + ToPlatformPath(e->file) + ".DAT" : std::string();
}

std::string CImageCatalog::FindSound(std::string_view name) const {
    return FolderFile(m_SoundPath, kCatalogSound, name);
}
std::string CImageCatalog::FindMusic(std::string_view name) const {
    return FolderFile(m_BgmPath, kCatalogMusic, name);
}
std::string CImageCatalog::FindMovie(std::string_view name) const {
    return FolderFile(m_MovePath, kCatalogMovie, name);
}

// Every value from the directory is checked before it is used: first alone, then against the real
// size of the pack.
std::optional<std::vector<unsigned char>> CImageCatalog::ReadImageBytes(
    std::string_view entryName) const {
    int index = m_Images.FindPackEntry(entryName);
    if (index < 0) return std::nullopt;
    const CPackRecord& r = m_Images.Record(index);
    // The test for zero and negative lengths comes before the cast, which would turn -1 into a
    // huge size.
    if (r.offset < 0 || r.length <= 0 || static_cast<size_t>(r.length) > kMaxPictureSize ||
        !IsPackName(r.pack))
        return std::nullopt;
    CFilePtr f = OpenDataFile(m_BitmapPath + r.pack + ".dat");
    if (!f) return std::nullopt;
    // The entry must lie inside the pack before anything is allocated for it.
    long long size = FileSize(f.get());
    // With the offset known to be at most the size, the difference cannot be negative. In a pack
    // of 1000 bytes, an entry at 900 with length 200 is refused, as only 100 bytes remain.
    if (size < 0 || r.offset > size || r.length > size - r.offset) return std::nullopt;
    if (std::fseek(f.get(), r.offset, SEEK_SET) != 0) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(r.length));
    // A short read gives nothing rather than a picture whose tail is zeros.
    if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

std::optional<CDib> CImageCatalog::ReadImageEntry(std::string_view entryName) const {
    auto bytes = ReadImageBytes(entryName);
    if (!bytes) return std::nullopt;
    return ReadDib(*bytes);
}

std::unique_ptr<CSurface> CImageCatalog::LoadSurfaceEntry(std::string_view entryName) const {
    auto dib = ReadImageEntry(entryName);
    if (!dib) return nullptr;
    return std::make_unique<CSurface>(DibToSurface(*dib));
}

// The reason for a failure is worked out only after it happened, by DescribeFailure going through
// the same steps again.
std::unique_ptr<CSurface> CImageCatalog::LoadSurface(std::string_view name) const {
    std::string file = FindImage(name);
    auto surface = file.empty() ? nullptr : LoadSurfaceEntry(file);
    if (!surface) std::fprintf(stderr, "valdane: %s\n", DescribeFailure(name).c_str());
    return surface;
}

// Repeats the lookup in loading order and returns at the first step that fails, so each message
// can rely on the earlier steps having worked. Names are converted from Big5 for the UTF-8
// message, but the lookups use the original bytes. The entry is read up to twice here, so this is
// meant for the failure path.
std::string CImageCatalog::DescribeFailure(std::string_view name) const {
    std::string picture = "the picture \"" + Big5ToUtf8(name) + "\"";
    std::string entry = FindImage(name);
    if (entry.empty()) return picture + " is not in the picture catalogue";
    picture += " (" + Big5ToUtf8(entry) + ")";
    int index = m_Images.FindPackEntry(entry);
    if (index < 0) return picture + " is not listed in " + m_BitmapPath + "index.dat";
    const CPackRecord& r = m_Images.Record(index);
    std::string pack = m_BitmapPath + r.pack + ".dat";
    if (!ReadImageBytes(entry))
        return picture + " cannot be read from " + pack + " (" + std::to_string(r.length) +
               " bytes at " + std::to_string(r.offset) + ")";
    if (!ReadImageEntry(entry)) return picture + " in " + pack + " is not a readable bitmap";
    return {};
}

// The entry's length is not tested, since the caller may read on past it; only the starting point
// must lie inside the file. A file size of -1 fails the same comparison, because the offset is
// already known to be at least 0.
CFilePtr CImageCatalog::OpenScriptEntry(std::string_view entryName) const {
    int index = m_Scripts.FindPackEntry(entryName);
    if (index < 0) return nullptr;
    const CPackRecord& r = m_Scripts.Record(index);
    if (r.offset < 0 || !IsPackName(r.pack)) return nullptr;
    CFilePtr f = OpenDataFile(m_ScriptPath + r.pack + ".dat");
    if (!f || r.offset >= FileSize(f.get()) || std::fseek(f.get(), r.offset, SEEK_SET) != 0)
        return nullptr;
    return f;
}

CImageCatalog* GameCatalog() { return g_Catalog; }
void SetGameCatalog(CImageCatalog* catalog) { g_Catalog = catalog; }

// Without a catalogue set, this and the other forwarding functions return null and print nothing.
std::unique_ptr<CSurface> LoadSurface(std::string_view name) {
    return g_Catalog ? g_Catalog->LoadSurface(name) : nullptr;
}

std::unique_ptr<CSurface> LoadSurfaceEntry(std::string_view entryName) {
    return g_Catalog ? g_Catalog->LoadSurfaceEntry(entryName) : nullptr;
}

// Goes straight to the file, with no catalogue or pack involved, so it works before a catalogue is
// set.
std::unique_ptr<CSurface> LoadSurfaceFile(std::string_view path) {
    // A string_view need not end with a NUL, which the %s below needs.
    std::string shown(path);
    auto bytes = ReadDataFile(path, kMaxPictureSize);
    if (!bytes) {
        std::fprintf(stderr, "valdane: the picture file %s cannot be read\n", shown.c_str());
        return nullptr;
    }
    auto dib = ReadDib(*bytes);
    if (!dib) {
        std::fprintf(stderr, "valdane: the picture file %s is not a readable bitmap\n",
                     shown.c_str());
        return nullptr;
    }
    return std::make_unique<CSurface>(DibToSurface(*dib));
}

CFilePtr OpenScriptEntry(std::string_view entryName) {
    return g_Catalog ? g_Catalog->OpenScriptEntry(entryName) : nullptr;
}

CSurfaceImage::CSurfaceImage(std::unique_ptr<CSurface> surface, std::optional<CDib> exact)
    : m_Surface(std::move(surface)), m_Exact(std::move(exact)) {}

// The exact picture takes precedence over the surface. With neither, the size is 0 x 0.
int CSurfaceImage::Width() const {
    return m_Exact ? m_Exact->width : m_Surface ? m_Surface->Width() : 0;
}
int CSurfaceImage::Height() const {
    return m_Exact ? m_Exact->height : m_Surface ? m_Surface->Height() : 0;
}

// On false, color is left untouched. An image with neither picture has size 0, so the range test
// also guarantees that m_Surface is there when m_Exact is not.
bool CSurfaceImage::PixelColor(int x, int y, std::uint32_t& color) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    if (m_Exact) {
        color = m_Exact->At(x, y);
        return true;
    }
    int r, g, b;
    Rgb565ToRgb(m_Surface->At(x, y), r, g, b);
    // The same packing as CDib uses: red 16, green 32, blue 48 gives 16 + 8192 + 3145728 =
    // 3153936.
    color = static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
            (static_cast<std::uint32_t>(b) << 16);
    return true;
}

// Null also for a null image and for one loaded as EImageUse::Bitmap, which carries no surface.
// The image keeps ownership.
CSurface* SurfaceOf(const IImage* image) {
    auto* s = dynamic_cast<const CSurfaceImage*>(image);
    return s ? s->Surface() : nullptr;
}

// Prints nothing on failure, unlike CImageCatalog::LoadSurface; the caller sees only null.
std::unique_ptr<IImage> CCatalogImageLoader::LoadImage(std::string_view name, EImageUse use) {
    if (!m_Catalog) return nullptr;
    std::string file = m_Catalog->FindImage(name);
    if (file.empty()) return nullptr;
    auto dib = m_Catalog->ReadImageEntry(file);
    if (!dib) return nullptr;
    auto surface = std::make_unique<CSurface>(DibToSurface(*dib));
    switch (use) {
        case EImageUse::Sprite:
            surface->SetColorKey(kMagentaKey);
            break;
        case EImageUse::SpriteWhiteKey:
            surface->SetColorKey(Rgb565(255, 255, 255));
            break;
        case EImageUse::Plain:
            break;
        case EImageUse::Bitmap:
            // Keeps the file's own colours, because the 16-bit format has five bits for red and
            // would make red 8 and red 9 the same.
            return std::make_unique<CSurfaceImage>(nullptr, std::move(dib));
    }
    return std::make_unique<CSurfaceImage>(std::move(surface), std::nullopt);
}

}  // namespace valdane
