/*
 * Turns values into one byte stream and back. The write calls append to m_Out, while every read
 * goes through Take, which checks the range and advances m_Pos. Nothing in the stream marks a
 * value's type, so values must be read in the order and with the types they were written.
 */
#include "core/archive.h"

#include <cstring>

#include "core/byte_order.h"

namespace valdane {

void CArchive::WriteInt(std::int32_t v) { PutLe32(m_Out, static_cast<std::uint32_t>(v)); }

void CArchive::WriteByte(std::uint8_t v) { m_Out.push_back(v); }

void CArchive::WriteDouble(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    PutLe64(m_Out, u);
}

// Length prefix: one byte below 255; else 0xFF and a 16-bit length below 0xFFFE;
// else 0xFF, 0xFFFF and a 32-bit length.
void CArchive::WriteString(const std::string& s) {
    size_t n = s.size();
    if (n < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        // A string of 300 bytes starts with FF 2C 01.
        WriteByte(0xFF);
        PutLe16(m_Out, static_cast<std::uint32_t>(n));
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
    // m_Pos never passes the end, so this subtraction can't wrap, whereas m_Pos + n could for a
    // huge n.
    if (n > m_In.size() - m_Pos) throw CArchiveError("unexpected end of archive");
    const std::uint8_t* p = m_In.data() + m_Pos;
    m_Pos += n;
    return p;
}

std::int32_t CArchive::ReadInt() { return GetLeInt32(Take(4)); }

std::uint8_t CArchive::ReadByte() { return *Take(1); }

double CArchive::ReadDouble() {
    std::uint64_t u = GetLe64(Take(8));
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

std::string CArchive::ReadString() {
    size_t n = ReadByte();
    if (n == 0xFF) {
        n = GetLe16(Take(2));
        // The unsigned cast turns a negative stored length into one of at least 2^31, which the
        // check below refuses before allocating unless that many bytes remain.
        if (n == 0xFFFF) n = static_cast<std::uint32_t>(ReadInt());
    }
    if (n > Remaining()) throw CArchiveError("string longer than the rest of the archive");
    const std::uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

void CArchive::ReadBytes(void* data, size_t n) { std::memcpy(data, Take(n), n); }

}  // namespace valdane
