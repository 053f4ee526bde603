#pragma once
// Format(pattern, values...): fills a pattern's place holders in order, on the program's
// Big5 strings. Place holders: %d (with optional zero padding and width, %02d, %03d),
// %s, %f with a precision (%0.1f), %c and %%. A Big5 trail byte is never '%', so patterns
// in Big5 are scanned byte by byte safely. A missing value formats as nothing; a value of
// the wrong kind is converted (a number for %s prints its digits).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace valdane {

struct CFormatArg {
    enum class Kind { Int, Real, Text } kind;
    std::int64_t i = 0;
    double r = 0.0;
    std::string_view s;

    template <typename T>
    requires std::is_integral_v<T> CFormatArg(T v)
        : kind(Kind::Int), i(static_cast<std::int64_t>(v)) {}
    CFormatArg(double v) : kind(Kind::Real), r(v) {}
    CFormatArg(float v) : kind(Kind::Real), r(v) {}
    CFormatArg(std::string_view v) : kind(Kind::Text), s(v) {}
    CFormatArg(const std::string& v) : kind(Kind::Text), s(v) {}
    CFormatArg(const char* v) : kind(Kind::Text), s(v ? v : "") {}
};

std::string FormatArgs(std::string_view pattern, const std::vector<CFormatArg>& args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatArgs(pattern, std::vector<CFormatArg>{CFormatArg(args)...});
}

}  // namespace valdane
