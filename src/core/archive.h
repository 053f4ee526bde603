#pragma once
// The archive the records serialise through: little-endian fixed-size values and
// length-prefixed strings, no class tags and no counts. A storing archive appends to a
// byte buffer; a loading archive reads from bytes and throws CArchiveError on a short read,
// so a damaged file is noticed before anything trusts it.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace valdane {

class CArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CArchive {
  public:
    // A storing archive.
    CArchive() : m_Storing(true) {}
    // A loading archive over bytes that must outlive it.
    explicit CArchive(std::span<const std::uint8_t> bytes) : m_Storing(false), m_In(bytes) {}

    bool IsStoring() const { return m_Storing; }
    bool IsLoading() const { return !m_Storing; }

    // Storing.
    void WriteInt(std::int32_t v);
    void WriteByte(std::uint8_t v);
    void WriteDouble(double v);
    void WriteString(const std::string& s);
    void WriteBytes(const void* data, size_t n);

    // Loading; each throws CArchiveError when the bytes run out.
    std::int32_t ReadInt();
    std::uint8_t ReadByte();
    double ReadDouble();
    std::string ReadString();
    void ReadBytes(void* data, size_t n);

    // Both directions in one call, for Serialize functions.
    void Int(std::int32_t& v) { m_Storing ? WriteInt(v) : void(v = ReadInt()); }
    void Byte(std::uint8_t& v) { m_Storing ? WriteByte(v) : void(v = ReadByte()); }
    void Double(double& v) { m_Storing ? WriteDouble(v) : void(v = ReadDouble()); }
    void String(std::string& s) { m_Storing ? WriteString(s) : void(s = ReadString()); }
    template <size_t N>
    void Ints(std::int32_t (&a)[N]) {
        for (auto& v : a) Int(v);
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_Out; }
    size_t Position() const { return m_Storing ? m_Out.size() : m_Pos; }
    size_t Remaining() const { return m_Storing ? 0 : m_In.size() - m_Pos; }

  private:
    const std::uint8_t* Take(size_t n);

    bool m_Storing;
    std::vector<std::uint8_t> m_Out;
    std::span<const std::uint8_t> m_In;
    size_t m_Pos = 0;
};

}  // namespace valdane
