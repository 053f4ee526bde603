#include "core/archive.h"

#include <cstring>

namespace valdane {

void CArchive::WriteInt(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) m_Out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void CArchive::WriteByte(std::uint8_t v) { m_Out.push_back(v); }

void CArchive::WriteDouble(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) m_Out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Length prefix: one byte below 255; else 0xFF and a 16-bit length below 0xFFFE;
// else 0xFF, 0xFFFF and a 32-bit length.
void CArchive::WriteString(const std::string& s) {
    size_t n = s.size();
    if (n < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteByte(static_cast<std::uint8_t>(n & 0xFF));
        WriteByte(static_cast<std::uint8_t>(n >> 8));
    } else {
        WriteByte(0xFF);
        WriteByte(0xFF);
        WriteByte(0xFF);
        WriteInt(static_cast<std::int32_t>(n));
    }
    WriteBytes(s.data(), n);
}

void CArchive::WriteBytes(const void* data, size_t n) {
    auto p = static_cast<const std::uint8_t*>(data);
    m_Out.insert(m_Out.end(), p, p + n);
}

const std::uint8_t* CArchive::Take(size_t n) {
    if (m_Storing) throw CArchiveError("archive is storing, not loading");
    if (n > m_In.size() - m_Pos) throw CArchiveError("unexpected end of archive");
    const std::uint8_t* p = m_In.data() + m_Pos;
    m_Pos += n;
    return p;
}

std::int32_t CArchive::ReadInt() {
    const std::uint8_t* p = Take(4);
    std::uint32_t u = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

std::uint8_t CArchive::ReadByte() { return *Take(1); }

double CArchive::ReadDouble() {
    const std::uint8_t* p = Take(8);
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

std::string CArchive::ReadString() {
    size_t n = ReadByte();
    if (n == 0xFF) {
        const std::uint8_t* p = Take(2);
        n = p[0] | (p[1] << 8);
        if (n == 0xFFFF) n = static_cast<std::uint32_t>(ReadInt());
    }
    if (n > Remaining()) throw CArchiveError("string longer than the rest of the archive");
    const std::uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

void CArchive::ReadBytes(void* data, size_t n) { std::memcpy(data, Take(n), n); }

}  // namespace valdane
