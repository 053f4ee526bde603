#pragma once
// Conversions between the program's Big5 strings and Unicode: code points for the glyphs,
// UTF-8 for people (logs, tool output) and for the sources of content, which are written in
// UTF-8. The UTF-8 itself is coded in core/utf8.h.
//
// Big5 here is the Windows code page 950 as glibc's iconv knows it, with one addition the
// game's texts need: the bullet "•" (U+2022) has no code of its own there and stands for the
// Big5 middle dot A145.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace valdane {

// Big5 to code points, for drawing glyphs. Bytes that are not valid Big5 become U+FFFD;
// never fails.
std::u32string Big5ToCodePoints(std::string_view big5);
// Big5 to UTF-8, the same characters as Big5ToCodePoints.
std::string Big5ToUtf8(std::string_view big5);

// UTF-8 to Big5. Returns nothing when a character has no Big5 code or the input is not
// UTF-8; then *error (if given) names the character and its position.
std::optional<std::string> Utf8ToBig5(std::string_view utf8, std::string* error = nullptr);

// "U+2022 '•'" style name of a code point, for messages.
std::string CodePointName(char32_t cp);

// Number of characters of a Big5 string (a lead byte 0x81..0xFE with its trail counts once).
size_t Big5Length(std::string_view big5);

}  // namespace valdane
