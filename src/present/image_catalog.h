#pragma once
// CImageCatalog: logical names of pictures, sounds, music and movies turned into files, and
// the two pack directories through which pictures and scripts are found in the pack files.
//
// The catalogue table (table 144) is Big5 text: a header line, then one "kind,name,file"
// line per entry. Pictures (kind 1) name a pack entry; sounds (2), music (3) and movies (4)
// name a file below their folder, to which ".DAT" is added. Catalogue names compare exactly;
// pack entry names ignore case and keep their backslashes. Folders end with '/', and the
// paths handed out use '/'; files are opened ignoring case (platform/file_system.h).
//
// A pack directory is an index file ("index.dat" in the image folder and in the script
// folder) of 520-byte records: entry name (256 bytes, NUL-terminated), pack name (256 bytes,
// four digits), offset and length (little-endian signed 32-bit). A record whose pack is
// "9999" ends it. The entry lies in the pack file folder + pack + ".dat".
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/image.h"
#include "platform/file_system.h"
#include "present/bmp.h"
#include "present/surface.h"

namespace valdane {

enum ECatalogKind : int {
    kCatalogImage = 1,
    kCatalogSound = 2,
    kCatalogMusic = 3,
    kCatalogMovie = 4
};

struct CCatalogEntry {
    int kind = 0;
    std::string name;
    std::string file;
};

struct CPackRecord {
    std::string name;
    std::string pack;
    std::int32_t offset = -1;
    std::int32_t length = -1;
};

inline constexpr size_t kPackRecordSize = 520;

// The largest files of each kind that can be real: an index of 32768 records, a catalogue
// table of 4 MB, a picture of 64 MB (the game's largest is a 640 x 480 screen of 24 bits,
// under 1 MB). Anything larger is refused before it is read.
inline constexpr size_t kMaxPackIndexSize = 32768 * kPackRecordSize;
inline constexpr size_t kMaxCatalogueSize = 4u << 20;
inline constexpr size_t kMaxPictureSize = 64u << 20;

class CPackDirectory {
  public:
    // Reads the records up to the terminator (or the last whole record). False when the
    // file cannot be read; the directory is then empty.
    bool Load(std::string_view indexPath);
    void Parse(std::span<const unsigned char> bytes);
    void Clear() { m_Records.clear(); }

    // The index of the first record whose name equals entryName ignoring case, or -1.
    int FindPackEntry(std::string_view entryName) const;
    const CPackRecord& Record(int index) const { return m_Records[static_cast<size_t>(index)]; }
    size_t Size() const { return m_Records.size(); }

  private:
    std::vector<CPackRecord> m_Records;
};

// Case-insensitive comparison of Big5 names: only single-byte letters fold, never the
// second byte of a double-byte character.
bool SameNameNoCase(std::string_view a, std::string_view b);

class CImageCatalog {
  public:
    // The data folders, each ending with '/'.
    std::string m_MovePath;
    std::string m_SoundPath;
    std::string m_BgmPath;
    std::string m_BitmapPath;
    std::string m_ScriptPath;
    std::string m_HistoryPath;
    std::string m_DataFolder;  // the program's folder

    // Parses the catalogue table (clears the old entries first: the catalogue is loaded
    // again after an ending).
    void LoadCatalogue(std::string_view table);
    // Reads the two index files from the image and script folders.
    bool LoadDirectories();
    const std::vector<CCatalogEntry>& Entries() const { return m_Entries; }

    // The pack entry of a picture, or "" (names compare exactly).
    std::string FindImage(std::string_view name) const;
    // Folder + file + ".DAT", or "".
    std::string FindSound(std::string_view name) const;
    std::string FindMusic(std::string_view name) const;
    std::string FindMovie(std::string_view name) const;

    CPackDirectory& ImageDirectory() { return m_Images; }
    CPackDirectory& ScriptDirectory() { return m_Scripts; }

    // The bytes of a picture entry (bounded by its length), or nothing.
    std::optional<std::vector<unsigned char>> ReadImageBytes(std::string_view entryName) const;
    std::optional<CDib> ReadImageEntry(std::string_view entryName) const;
    // A surface of a picture found by catalogue name, or by entry name; null when missing.
    // A picture that cannot be shown by its catalogue name is named on stderr with the file
    // at fault (DescribeFailure).
    std::unique_ptr<CSurface> LoadSurface(std::string_view name) const;
    std::unique_ptr<CSurface> LoadSurfaceEntry(std::string_view entryName) const;
    // Why the picture of catalogue name cannot be shown, naming the catalogue entry, the pack
    // directory or the pack file at fault; empty when it can.
    std::string DescribeFailure(std::string_view name) const;
    // The script pack file, open and positioned at the entry's offset (reading may go on
    // past the entry: a script ends with its END command); null when missing.
    CFilePtr OpenScriptEntry(std::string_view entryName) const;

  private:
    const CCatalogEntry* Find(int kind, std::string_view name) const;
    std::string FolderFile(const std::string& folder, int kind, std::string_view name) const;

    std::vector<CCatalogEntry> m_Entries;
    CPackDirectory m_Images;
    CPackDirectory m_Scripts;
};

// The catalogue the running program uses (installed by the application; tests install
// their own). LoadSurface(name) and friends without a catalogue argument go through it.
CImageCatalog* GameCatalog();
void SetGameCatalog(CImageCatalog* catalog);

std::unique_ptr<CSurface> LoadSurface(std::string_view name);
std::unique_ptr<CSurface> LoadSurfaceEntry(std::string_view entryName);
// A picture file given by its path (the second form of LoadSurface); null when unreadable.
std::unique_ptr<CSurface> LoadSurfaceFile(std::string_view path);
CFilePtr OpenScriptEntry(std::string_view entryName);

// A picture as the game data sees it: a surface, and for pictures read pixel by pixel (the
// hit-test map) the exact colours of the file.
class CSurfaceImage final : public IImage {
  public:
    CSurfaceImage(std::unique_ptr<CSurface> surface, std::optional<CDib> exact);
    int Width() const override;
    int Height() const override;
    bool PixelColor(int x, int y, std::uint32_t& color) const override;
    CSurface* Surface() const { return m_Surface.get(); }

  private:
    std::unique_ptr<CSurface> m_Surface;
    std::optional<CDib> m_Exact;
};

// The surface of a picture loaded through the game data (null for other pictures).
CSurface* SurfaceOf(const IImage* image);

// Loads the game data's pictures from a catalogue (magenta or white keys by use).
class CCatalogImageLoader final : public IImageLoader {
  public:
    explicit CCatalogImageLoader(const CImageCatalog* catalog) : m_Catalog(catalog) {}
    std::unique_ptr<IImage> LoadImage(std::string_view name, EImageUse use) override;

  private:
    const CImageCatalog* m_Catalog;
};

}  // namespace valdane
