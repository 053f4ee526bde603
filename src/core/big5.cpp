#include "core/big5.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace valdane {

namespace {

constexpr char32_t kBullet = 0x2022;
constexpr const char* kBulletBig5 = "\xA1\x45";

class CIconv {
  public:
    CIconv(const char* to, const char* from) : m_Cd(iconv_open(to, from)) {
        if (m_Cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~CIconv() { iconv_close(m_Cd); }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    // Converts one complete piece; false when it holds anything the converter rejects.
    bool Convert(std::string_view in, std::string& out) {
        iconv(m_Cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[256];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(m_Cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
        }
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        iconv(m_Cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        return true;
    }

  private:
    iconv_t m_Cd;
};

// Length of the UTF-8 sequence starting with this byte, 0 if it cannot start one.
size_t Utf8SequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 0;
}

char32_t DecodeUtf8(std::string_view s) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    switch (s.size()) {
        case 1:
            return b(0);
        case 2:
            return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        case 3:
            return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        default:
            return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) |
                   (b(3) & 0x3Fu);
    }
}

}  // namespace

std::string CodePointName(char32_t cp) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    std::string name = buf;
    if (cp >= 0x20 && cp != 0x7F) {
        std::string utf8;
        if (cp < 0x80) {
            utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
        name += " '" + utf8 + "'";
    }
    return name;
}

std::string Big5ToUtf8(std::string_view big5) {
    static thread_local CIconv conv("UTF-8", "CP950");
    std::string out;
    out.reserve(big5.size() * 3 / 2);
    size_t i = 0;
    while (i < big5.size()) {
        auto b = static_cast<unsigned char>(big5[i]);
        size_t n = (b >= 0x81 && b <= 0xFE && i + 1 < big5.size()) ? 2 : 1;
        if (!conv.Convert(big5.substr(i, n), out)) out += "\xEF\xBF\xBD";
        i += n;
    }
    return out;
}

std::optional<std::string> Utf8ToBig5(std::string_view utf8, std::string* error) {
    static thread_local CIconv conv("CP950", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {  // plain ASCII is the same in both
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        size_t n = Utf8SequenceLength(b);
        if (n == 0 || i + n > utf8.size()) {
            if (error) *error = "byte " + std::to_string(i) + " is not UTF-8";
            return std::nullopt;
        }
        std::string_view seq = utf8.substr(i, n);
        char32_t cp = DecodeUtf8(seq);
        if (cp == kBullet) {
            out += kBulletBig5;
        } else {
            std::string piece;
            // A character only counts when it comes back unchanged (CP950 has a few one-way codes).
            bool ok = (cp < 0xE000 || cp > 0xF8FF) && conv.Convert(seq, piece) && !piece.empty() &&
                      Big5ToUtf8(piece) == seq;
            if (!ok) {
                if (error)
                    *error = "character " + CodePointName(cp) + " at byte " + std::to_string(i) +
                             " has no Big5 code";
                return std::nullopt;
            }
            out += piece;
        }
        i += n;
    }
    return out;
}

size_t Big5Length(std::string_view big5) {
    size_t count = 0;
    for (size_t i = 0; i < big5.size(); ++count) {
        auto b = static_cast<unsigned char>(big5[i]);
        i += (b >= 0x81 && b <= 0xFE && i + 1 < big5.size()) ? 2 : 1;
    }
    return count;
}

}  // namespace valdane
