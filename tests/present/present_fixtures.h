/*
 * Builds the tests' input files as byte vectors in memory and puts them on disk. The builders for
 * bitmaps, directory records and WAV data touch no file; they return Bytes that a test may damage
 * before it hands them to WriteFile. WritePack does both halves, laying out a pack and its index
 * together so that the offsets agree. Paths are joined by plain concatenation, so a folder passed
 * in has to end with a slash, as the one from CTempFolder does.
 */
#pragma once
// Small data folders, bitmaps, packs and WAV files that the tests write themselves.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/bmp_writer.h"
#include "core/byte_order.h"

namespace valdane::testing {

using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes& b, std::uint32_t v) { PutLe16(b, v); }
inline void Put32(Bytes& b, std::uint32_t v) { PutLe32(b, v); }

// A temporary folder, removed at the end of the test.
class CTempFolder {
  public:
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    CTempFolder() {
        char pattern[] = "/tmp/valdane-test-XXXXXX";
        m_Path = std::string(mkdtemp(pattern)) + "/";
    }
    ~CTempFolder() { std::filesystem::remove_all(m_Path); }
    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + name; }

  private:
    std::string m_Path;
};

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    // Missing parent folders are made first, so a name such as 05/01.DAT works in an empty folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit bitmap (bottom-up) of colours red + 256 green + 65536 blue given top row first.
inline Bytes Bmp24(int w, int h, const std::vector<std::uint32_t>& rgb, bool fileHeader = true) {
    std::vector<std::uint32_t> px(rgb.size());
    // Swaps red and blue: 0x0000FF, pure red in the argument, becomes 0xFF0000 for EncodeBmp24.
    // Green stays in the middle byte.
    for (size_t i = 0; i < rgb.size(); ++i)
        px[i] = ((rgb[i] & 0xFF) << 16) | (rgb[i] & 0xFF00) | ((rgb[i] >> 16) & 0xFF);
    return EncodeBmp24(w, h, px, fileHeader);
}

inline Bytes SolidBmp(int w, int h, std::uint32_t rgb) {
    return Bmp24(w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, rgb));
}

// One 520-byte pack directory record.
inline Bytes PackRecord(const std::string& name, const std::string& pack, std::int32_t offset,
                        std::int32_t length) {
    // The name fills bytes 0 to 255 and the pack name 256 to 511, then come offset and length. At
    // most 255 characters are copied, so each text keeps a closing zero.
    Bytes r(520, 0);
    std::memcpy(r.data(), name.data(), std::min<size_t>(name.size(), 255));
    std::memcpy(r.data() + 256, pack.data(), std::min<size_t>(pack.size(), 255));
    std::memcpy(r.data() + 512, &offset, 4);
    std::memcpy(r.data() + 516, &length, 4);
    return r;
}

// Writes folder/<pack>.dat with the entries one after another and folder/index.dat.
inline void WritePack(const std::string& folder, const std::string& packFile,
                      const std::string& packName,
                      const std::vector<std::pair<std::string, Bytes>>& entries,
                      bool terminator = true) {
    Bytes pack = {'P', 'A', 'C', 'K'}, index;
    for (const auto& [name, bytes] : entries) {
        // The offset is the pack's size before the entry is added. Entries of 10 and 20 bytes get
        // offsets 4 and 14, the first right after the four signature bytes.
        Bytes r = PackRecord(name, packName, static_cast<std::int32_t>(pack.size()),
                             static_cast<std::int32_t>(bytes.size()));
        index.insert(index.end(), r.begin(), r.end());
        pack.insert(pack.end(), bytes.begin(), bytes.end());
    }
    if (terminator) {
        Bytes t = PackRecord("xxxxx", "9999", -1, -1);
        index.insert(index.end(), t.begin(), t.end());
    }
    WriteFile(folder + packFile, pack);
    WriteFile(folder + "index.dat", index);
}

// A PCM WAV file.
inline Bytes Wav(const Bytes& samples, std::uint32_t rate = 22050, std::uint16_t bits = 8,
                 std::uint16_t tag = 1) {
    Bytes b = {'R', 'I', 'F', 'F'};
    // The 36 bytes are WAVE (4), the whole format chunk (8 + 16) and the data chunk's header (8).
    // Ten samples give 46 in a file of 54 bytes.
    Put32(b, static_cast<std::uint32_t>(36 + samples.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, tag);
    // One channel, so a frame is bits / 8 bytes and a second is rate times that.
    Put16(b, 1);
    Put32(b, rate);
    Put32(b, rate * bits / 8);
    Put16(b, bits / 8);
    Put16(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, static_cast<std::uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

}  // namespace valdane::testing
