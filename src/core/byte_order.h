#pragma once
// Little-endian values in byte buffers: the byte order of every file the game reads and
// writes (saves, packs, their index, bitmaps, sounds). The writers append to any buffer of
// bytes (std::string, std::vector<unsigned char>); the readers take a pointer the caller has
// checked to hold enough bytes.
#include <cstdint>

namespace valdane {

template <class Buffer>
void PutLe16(Buffer& out, std::uint32_t v) {
    using Byte = typename Buffer::value_type;
    out.push_back(static_cast<Byte>(v & 0xFF));
    out.push_back(static_cast<Byte>((v >> 8) & 0xFF));
}

template <class Buffer>
void PutLe32(Buffer& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

template <class Buffer>
void PutLe64(Buffer& out, std::uint64_t v) {
    PutLe32(out, static_cast<std::uint32_t>(v));
    PutLe32(out, static_cast<std::uint32_t>(v >> 32));
}

inline std::uint16_t GetLe16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t GetLe64(const unsigned char* p) {
    return GetLe32(p) | (static_cast<std::uint64_t>(GetLe32(p + 4)) << 32);
}

inline std::int32_t GetLeInt32(const unsigned char* p) {
    return static_cast<std::int32_t>(GetLe32(p));
}

}  // namespace valdane
