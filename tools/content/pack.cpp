/*
 * Gathers named byte strings into packs, writes them with their directory, and reads them back.
 * Add just queues; Write joins the bytes pack by pack and notes where each entry landed, and
 * EncodeIndex turns those notes into records that DecodeIndex takes apart again. A reader must be
 * opened before it is searched; it loads a pack whole at the first entry read from it and keeps it
 * for later reads.
 */
#include "pack.h"

#include "core/byte_order.h"
#include "util.h"

namespace content {
namespace {
void PutField(std::string& s, const std::string& text, size_t size) {
    // The text is cut to leave room for a NUL: a 300-character name keeps 255 characters in a
    // 256-byte field.
    std::string f = text.substr(0, size - 1);
    f.resize(size, '\0');
    s += f;
}
void Put32(std::string& s, std::int32_t v) { valdane::PutLe32(s, static_cast<std::uint32_t>(v)); }
std::int32_t Get32(const std::string& b, size_t at) {
    return valdane::GetLeInt32(reinterpret_cast<const unsigned char*>(b.data() + at));
}
}  // namespace

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Names must be unique over all packs, not just within one; a refused entry leaves the writer as
// it was.
bool CPackWriter::Add(const std::string& name, const std::string& pack, std::string bytes) {
    auto key = LowerAscii(name);
    if (m_Names.count(key)) return false;
    m_Names[key] = static_cast<int>(m_Items.size());
    m_Items.push_back({name, pack, std::move(bytes)});
    return true;
}

bool CPackWriter::Write(const std::string& folder, std::string* error) {
    MakeDirs(folder);
    std::map<std::string, std::string> packs;
    m_Directory.clear();
    for (const auto& it : m_Items) {
        std::string& p = packs[it.pack];
        // The offset is the pack's size before the bytes are appended: entries of 10 and 5 bytes
        // in one pack get offsets 0 and 10.
        CPackEntry e{it.name, it.pack, static_cast<std::int32_t>(p.size()),
                     static_cast<std::int32_t>(it.bytes.size())};
        p += it.bytes;
        m_Directory.push_back(e);
    }
    for (const auto& [name, bytes] : packs) {
        if (!WriteFileIfChanged(folder + "/" + name + ".dat", bytes)) {
            if (error) *error = "cannot write " + folder + "/" + name + ".dat";
            return false;
        }
    }
    // Packs of an earlier build that are no longer made would be stale data.
    for (const auto& f : ListFiles(folder)) {
        // A name needs a four-character stem to be considered, so index.dat, nine characters long,
        // is left in place.
        if (f.size() == 8 && f.substr(4) == ".dat" && !packs.count(f.substr(0, 4)))
            std::remove((folder + "/" + f).c_str());
    }
    if (!WriteFileIfChanged(folder + "/index.dat", EncodeIndex(m_Directory))) {
        if (error) *error = "cannot write " + folder + "/index.dat";
        return false;
    }
    return true;
}

std::string EncodeIndex(const std::vector<CPackEntry>& entries) {
    std::string s;
    s.reserve((entries.size() + 1) * kIndexRecordSize);
    for (const auto& e : entries) {
        PutField(s, e.name, 256);
        PutField(s, e.pack, 256);
        Put32(s, e.offset);
        Put32(s, e.length);
    }
    PutField(s, "xxxxx", 256);
    PutField(s, "9999", 256);
    Put32(s, -1);
    Put32(s, -1);
    return s;
}

std::optional<std::vector<CPackEntry>> DecodeIndex(const std::string& b, std::string* why) {
    std::vector<CPackEntry> v;
    for (size_t at = 0;; at += kIndexRecordSize) {
        if (at + kIndexRecordSize > b.size()) {
            if (why) *why = "the directory ends without its 9999 record";
            return std::nullopt;
        }
        auto field = [&](size_t off) -> std::optional<std::string> {
            size_t n = b.find('\0', at + off);
            // The search can run past this field into the next, so a NUL found 256 bytes or more
            // from the start counts as missing.
            if (n == std::string::npos || n >= at + off + 256) return std::nullopt;
            return b.substr(at + off, n - (at + off));
        };
        auto name = field(0), pack = field(256);
        if (!name || !pack) {
            if (why) *why = "record " + std::to_string(v.size()) + " has a name without its NUL";
            return std::nullopt;
        }
        // The pack name alone marks the end, and bytes after that record are ignored.
        if (*pack == "9999") return v;
        v.push_back({*name, *pack, Get32(b, at + 512), Get32(b, at + 516)});
    }
}

bool CPackReader::Open(const std::string& folder, std::string* why) {
    m_Folder = folder;
    std::string bytes;
    if (!ReadFile(folder + "/index.dat", bytes)) {
        if (why) *why = folder + "/index.dat is missing";
        return false;
    }
    auto d = DecodeIndex(bytes, why);
    if (!d) return false;
    m_Entries = std::move(*d);
    // emplace keeps the first of two names that differ only in case, so Find returns the earlier
    // record.
    for (size_t i = 0; i < m_Entries.size(); ++i)
        m_ByName.emplace(LowerAscii(m_Entries[i].name), i);
    return true;
}

const CPackEntry* CPackReader::Find(const std::string& name) const {
    auto it = m_ByName.find(LowerAscii(name));
    return it == m_ByName.end() ? nullptr : &m_Entries[it->second];
}

std::optional<std::string> CPackReader::Read(const CPackEntry& e, std::string* why) {
    auto it = m_Packs.find(e.pack);
    if (it == m_Packs.end()) {
        std::string bytes;
        if (!ReadFile(m_Folder + "/" + e.pack + ".dat", bytes)) {
            if (why) *why = "pack " + e.pack + ".dat is missing";
            return std::nullopt;
        }
        it = m_Packs.emplace(e.pack, std::move(bytes)).first;
    }
    // Negative values are ruled out before the casts, which would turn -1 into a huge size.
    if (e.offset < 0 || e.length < 0 ||
        static_cast<size_t>(e.offset) + static_cast<size_t>(e.length) > it->second.size()) {
        if (why) *why = "entry lies outside pack " + e.pack;
        return std::nullopt;
    }
    return it->second.substr(static_cast<size_t>(e.offset), static_cast<size_t>(e.length));
}

// The first Read checks the entry and brings its pack into m_Packs, so the lookup below finds it.
// An entry at offset 40 in a 100-byte pack then yields 60 bytes, whatever its own length.
std::optional<std::string> CPackReader::ReadToEnd(const CPackEntry& e) {
    CPackEntry all = e;
    if (!Read(e)) return std::nullopt;
    const std::string& p = m_Packs[e.pack];
    all.length = static_cast<std::int32_t>(p.size() - static_cast<size_t>(e.offset));
    return Read(all);
}

}  // namespace content
