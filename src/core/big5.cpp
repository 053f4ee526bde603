/*
 * Converts between Big5 and Unicode, with the reading side used to check the writing side. Reading
 * looks each byte pair up in a table that is built on first use by running the double-byte codes
 * through iconv. Writing decodes UTF-8, sends one character at a time through iconv and accepts
 * the result only if the table gives the same character back. Reading replaces what it can't
 * decode, while writing stops at the first character it can't encode.
 */
#include "core/big5.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/utf8.h"

namespace valdane {

namespace {

constexpr char32_t kBullet = 0x2022;
constexpr char32_t kReplacement = 0xFFFD;
constexpr const char* kBulletBig5 = "\xA1\x45";

// Needs at least four bytes. Going through unsigned char keeps bytes from 0x80 up from
// sign-extending into the higher bits; 22 20 00 00 gives 0x2022.
char32_t GetCodePoint(std::string_view utf32le) {
    auto b = [&](size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(utf32le[i]));
    };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

// Owns one iconv descriptor and can't be copied, since two owners would close it twice.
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
        // Returns the descriptor to its initial state, because an earlier piece may have been
        // rejected halfway.
        iconv(m_Cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[256];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(m_Cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            // E2BIG only means that buf is full, so the loop goes on with the rest of the input.
            // An invalid or truncated sequence fails, and out may then already hold the part
            // converted before it.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
        }
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        // A null input makes iconv write out whatever it still holds back.
        iconv(m_Cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        return true;
    }

  private:
    iconv_t m_Cd;
};

// Code points of all double-byte codes, 0 where a code has no character of its own. Built
// once from the system's CP950 converter; the bullet shares the middle dot's code, which
// reads back as the dot. Codes of the private-use area are not characters of the game.
const std::vector<char32_t>& Big5Table() {
    static const std::vector<char32_t> table = [] {
        std::vector<char32_t> t(65536, 0);
        CIconv conv("UTF-32LE", "CP950");
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                std::string out;
                // UTF-32LE is written without a byte order mark, so four bytes mean exactly one
                // code point.
                if (!conv.Convert(std::string_view(in, 2), out) || out.size() != 4) continue;
                char32_t cp = GetCodePoint(out);
                if (cp < 0x80 || (cp >= 0xE000 && cp <= 0xF8FF)) continue;
                t[(lead << 8) | trail] = cp;
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string CodePointName(char32_t cp) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    std::string name = buf;
    // Control characters below 0x20 and DEL get the number alone, so that they don't end up raw in
    // a message.
    if (cp >= 0x20 && cp != 0x7F) {
        name += " '";
        AppendUtf8(name, cp);
        name += "'";
    }
    return name;
}

std::u32string Big5ToCodePoints(std::string_view big5) {
    const auto& table = Big5Table();
    std::u32string out;
    out.reserve(big5.size());
    for (size_t i = 0; i < big5.size(); ++i) {
        auto b = static_cast<unsigned char>(big5[i]);
        if (b < 0x80) {
            out.push_back(b);
        } else if (b >= 0x81 && b <= 0xFE && i + 1 < big5.size()) {
            char32_t cp =
                table[(static_cast<size_t>(b) << 8) | static_cast<unsigned char>(big5[i + 1])];
            // A pair without a character uses up both bytes and gives a single U+FFFD.
            out.push_back(cp ? cp : kReplacement);
            ++i;
        } else {
            // The bytes 0x80 and 0xFF, or a lead byte with nothing after it, are replaced alone.
            out.push_back(kReplacement);
        }
    }
    return out;
}

std::string Big5ToUtf8(std::string_view big5) { return ToUtf8(Big5ToCodePoints(big5)); }

std::optional<std::string> Utf8ToBig5(std::string_view utf8, std::string* error) {
    // A descriptor carries conversion state between calls, so each thread needs its own.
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
        size_t start = i;
        char32_t cp = DecodeUtf8(utf8.data(), utf8.size(), i);
        if (cp == kBadUtf8) {
            if (error) *error = "byte " + std::to_string(start) + " is not UTF-8";
            return std::nullopt;
        }
        std::string_view seq = utf8.substr(start, i - start);
        // Must come before the round-trip check, which the bullet would fail because A145 reads
        // back as the dot.
        if (cp == kBullet) {
            out += kBulletBig5;
        } else {
            std::string piece;
            // A character only counts when it comes back unchanged (CP950 has a few one-way codes).
            bool ok = (cp < 0xE000 || cp > 0xF8FF) && conv.Convert(seq, piece) && !piece.empty() &&
                      Big5ToUtf8(piece) == seq;
            if (!ok) {
                if (error)
                    *error = "character " + CodePointName(cp) + " at byte " +
                             std::to_string(start) + " has no Big5 code";
                return std::nullopt;
            }
            out += piece;
        }
    }
    return out;
}

// Steps over the bytes just as Big5ToCodePoints does, so the count equals the number of code
// points that function returns: 41 A1 45 is three bytes and counts as 2.
size_t Big5Length(std::string_view big5) {
    size_t count = 0;
    for (size_t i = 0; i < big5.size(); ++count) {
        auto b = static_cast<unsigned char>(big5[i]);
        i += (b >= 0x81 && b <= 0xFE && i + 1 < big5.size()) ? 2 : 1;
    }
    return count;
}

}  // namespace valdane
