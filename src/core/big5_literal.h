#pragma once
// Big5 literals written in UTF-8: "黃金"_b5 is the std::string_view of the Big5 bytes of
// 黃金, converted while compiling. A character without a Big5 code stops the build; the
// compiler's message names it in the instantiation of CharacterWithoutBig5Code<U'...'>.
// The bullet "•" stands for the Big5 middle dot A145, as in the game's texts.
#include <array>
#include <cstddef>
#include <string_view>

#include "big5_map.inc"  // kBig5MapCodePoints[], kBig5MapCodes[]: sorted by code point
#include "core/utf8.h"

namespace valdane {

namespace big5_detail {

template <std::size_t N>
struct CUtf8Literal {
    char text[N]{};
    consteval CUtf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    static constexpr std::size_t size = N - 1;
};

// The Big5 code of a non-ASCII character, or -1.
constexpr int CodeOf(char32_t cp) {
    std::size_t lo = 0, hi = std::size(kBig5MapCodePoints);
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (kBig5MapCodePoints[mid] < cp)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < std::size(kBig5MapCodePoints) && kBig5MapCodePoints[lo] == cp)
        return kBig5MapCodes[lo];
    return -1;
}

template <CUtf8Literal S>
consteval char32_t FirstWithoutCode() {
    for (std::size_t i = 0; i < S.size;) {
        char32_t cp = DecodeUtf8(S.text, S.size, i);
        if (cp >= 0x80 && CodeOf(cp) < 0) return cp;
    }
    return 0;
}

template <CUtf8Literal S>
consteval std::size_t Big5Size() {
    std::size_t n = 0;
    for (std::size_t i = 0; i < S.size;) n += DecodeUtf8(S.text, S.size, i) < 0x80 ? 1 : 2;
    return n;
}

// "U+00E9" for the compiler's message; all zeros when every character has a code.
struct CCodePointLabel {
    char text[9]{};
    constexpr explicit CCodePointLabel(char32_t cp) {
        if (cp == 0) return;
        const char* hex = "0123456789ABCDEF";
        int digits = cp > 0xFFFF ? 6 : 4;
        text[0] = 'U';
        text[1] = '+';
        for (int d = 0; d < digits; ++d) text[2 + d] = hex[(cp >> (4 * (digits - 1 - d))) & 0xF];
    }
    constexpr bool IsEmpty() const { return text[0] == 0; }
};

template <CCodePointLabel Label>
struct CharacterWithoutBig5Code {
    static_assert(Label.IsEmpty(),
                  "a Big5 literal holds a character that has no Big5 code "
                  "(its code point is the argument of CharacterWithoutBig5Code)");
    static constexpr bool ok = true;
};

template <CUtf8Literal S>
struct CBig5Literal {
    static constexpr bool checked =
        CharacterWithoutBig5Code<CCodePointLabel(FirstWithoutCode<S>())>::ok;
    static constexpr std::size_t size = Big5Size<S>();
    static constexpr std::array<char, size + 1> bytes = [] {
        std::array<char, size + 1> out{};
        std::size_t o = 0;
        for (std::size_t i = 0; i < S.size;) {
            char32_t cp = DecodeUtf8(S.text, S.size, i);
            if (cp < 0x80) {
                out[o++] = static_cast<char>(cp);
            } else {
                int code = CodeOf(cp);
                out[o++] = static_cast<char>((code >> 8) & 0xFF);
                out[o++] = static_cast<char>(code & 0xFF);
            }
        }
        return out;
    }();
};

}  // namespace big5_detail

template <big5_detail::CUtf8Literal S>
constexpr std::string_view operator""_b5() {
    static_assert(big5_detail::CBig5Literal<S>::checked);
    return {big5_detail::CBig5Literal<S>::bytes.data(), big5_detail::CBig5Literal<S>::size};
}

}  // namespace valdane
