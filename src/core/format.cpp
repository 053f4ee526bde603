/*
 * Expands printf-like patterns from a list of typed values. FormatArgs scans the pattern once,
 * copies plain bytes through and, for each place holder it knows, takes the next value, turns it
 * into text with IntText or RealText and lets Pad append it at the requested width. Values are
 * used strictly in order, and "%%" and unknown conversions use none.
 */
#include "core/format.h"

#include <cstdio>

namespace valdane {

namespace {

// The width is a minimum counted in bytes; longer text is never cut. Zeros go between the sign and
// the digits, so "-5" at width 4 becomes "-005" and not "00-5". Left alignment wins over zero
// padding, since zeros after a number would change its value.
void Pad(std::string& out, const std::string& body, int width, bool zero, bool left) {
    int fill = width - static_cast<int>(body.size());
    if (fill <= 0) {
        out += body;
        return;
    }
    if (left) {
        out += body;
        out.append(static_cast<size_t>(fill), ' ');
    } else if (zero && !body.empty() && body[0] == '-') {
        out += '-';
        out.append(static_cast<size_t>(fill), '0');
        out.append(body, 1);
    } else {
        out.append(static_cast<size_t>(fill), zero ? '0' : ' ');
        out += body;
    }
}

std::string IntText(const CFormatArg& a) {
    switch (a.kind) {
        case CFormatArg::Kind::Int:
            return std::to_string(a.i);
        case CFormatArg::Kind::Real:
            // The cast drops the fraction towards zero: 2.9 gives "2" and -2.9 gives "-2".
            return std::to_string(static_cast<std::int64_t>(a.r));
        case CFormatArg::Kind::Text:
            return std::string(a.s);
    }
    return {};
}

// Text has no numeric value here and counts as 0.0. A negative precision means that the pattern
// gave none, and then six decimals are printed, as printf does.
std::string RealText(const CFormatArg& a, int precision) {
    double v = a.kind == CFormatArg::Kind::Real  ? a.r
               : a.kind == CFormatArg::Kind::Int ? static_cast<double>(a.i)
                                                 : 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 6 : precision, v);
    return buf;
}

}  // namespace

std::string FormatArgs(std::string_view pattern, const std::vector<CFormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t next = 0;
    for (size_t p = 0; p < pattern.size(); ++p) {
        char c = pattern[p];
        if (c != '%') {
            out += c;
            continue;
        }
        // q runs ahead over flags, width and precision while p stays on the '%', so the place
        // holder can still be copied as written. "%05.1f" gives zero, width 5 and precision 1, and
        // prints 2.5 as "002.5".
        size_t q = p + 1;
        bool zero = false, left = false;
        while (q < pattern.size() && (pattern[q] == '0' || pattern[q] == '-')) {
            (pattern[q] == '0' ? zero : left) = true;
            ++q;
        }
        int width = 0;
        while (q < pattern.size() && pattern[q] >= '0' && pattern[q] <= '9')
            width = width * 10 + (pattern[q++] - '0');
        int precision = -1;
        if (q < pattern.size() && pattern[q] == '.') {
            // A dot without digits means precision 0, so "%.f" prints no decimals.
            precision = 0;
            ++q;
            while (q < pattern.size() && pattern[q] >= '0' && pattern[q] <= '9')
                precision = precision * 10 + (pattern[q++] - '0');
        }
        if (q >= pattern.size()) {  // a lone '%' at the end stays as written
            out.append(pattern.substr(p));
            break;
        }
        char conv = pattern[q];
        if (conv == '%') {
            out += '%';
            p = q;
            continue;
        }
        if (conv != 'd' && conv != 'i' && conv != 'u' && conv != 's' && conv != 'f' &&
            conv != 'c') {  // unknown conversion: copy it unchanged
            out.append(pattern.substr(p, q - p + 1));
            p = q;
            continue;
        }
        // p now rests on the conversion letter, and the loop's ++p steps past it. This must come
        // before the missing-value check, or the letter would be printed as plain text.
        p = q;
        if (next >= args.size()) continue;
        const CFormatArg& a = args[next++];
        switch (conv) {
            case 's':
                Pad(out, a.kind == CFormatArg::Kind::Text ? std::string(a.s) : IntText(a), width,
                    false, left);
                break;
            case 'f':
                Pad(out, RealText(a, precision), width, zero, left);
                break;
            case 'c':
                Pad(out, std::string(1, static_cast<char>(a.i)), width, false, left);
                break;
            default:
                Pad(out, IntText(a), width, zero && !left, left);
                break;
        }
    }
    return out;
}

}  // namespace valdane
