#pragma once
// Pack files and their directory.
//
// A pack is a plain concatenation of entries, named by four digits ("0001") and stored as
// "<folder>/<pack>.dat". The folder's directory "index.dat" is a sequence of 520-byte records:
// entry name (256 bytes, NUL-terminated), pack name (256 bytes, NUL-terminated), offset and
// length inside the pack (little-endian signed 32-bit), closed by a record whose pack name is
// "9999" (name "xxxxx", offset and length -1). Entry names keep their backslashes
// ("Face\000") and are unique ignoring case.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

inline constexpr size_t kIndexRecordSize = 520;

struct CPackEntry {
    std::string name;
    std::string pack;
    std::int32_t offset = -1;
    std::int32_t length = -1;
};

class CPackWriter {
  public:
    // False when an entry of that name (ignoring case) is already there.
    bool Add(const std::string& name, const std::string& pack, std::string bytes);
    // Writes every pack and index.dat into folder; files whose bytes are unchanged are left
    // alone. Returns the directory in the order written.
    bool Write(const std::string& folder, std::string* error = nullptr);
    const std::vector<CPackEntry>& Directory() const { return m_Directory; }

  private:
    struct CItem {
        std::string name, pack, bytes;
    };
    std::vector<CItem> m_Items;
    std::map<std::string, int> m_Names;  // lower-case name -> item
    std::vector<CPackEntry> m_Directory;
};

std::string EncodeIndex(const std::vector<CPackEntry>& entries);
// Nothing when the directory is damaged (no terminator, a record cut short, a name without
// its NUL); *why says what.
std::optional<std::vector<CPackEntry>> DecodeIndex(const std::string& bytes,
                                                   std::string* why = nullptr);
std::string LowerAscii(std::string s);

// The directory and packs of one data folder, opened for reading.
class CPackReader {
  public:
    bool Open(const std::string& folder, std::string* why = nullptr);
    const std::vector<CPackEntry>& Entries() const { return m_Entries; }
    const CPackEntry* Find(const std::string& name) const;  // ignoring case
    std::optional<std::string> Read(const CPackEntry& e, std::string* why = nullptr);
    // From the entry's offset to the end of its pack (how the script loader reads).
    std::optional<std::string> ReadToEnd(const CPackEntry& e);

  private:
    std::string m_Folder;
    std::vector<CPackEntry> m_Entries;
    std::map<std::string, size_t> m_ByName;
    std::map<std::string, std::string> m_Packs;
};

}  // namespace content
