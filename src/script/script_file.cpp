/*
 * Turns a stored script into text lines and picks one display text out of them. Both readers, from
 * memory and from an open file, hand a small fetch function to the same record loop, so the format
 * and its limits are handled in one place. Damaged input and an empty script both give an empty
 * list, so a caller can't tell them apart by the result.
 */
#include "script/script_file.h"

#include <algorithm>
#include <cstdint>

namespace valdane {

namespace {

// Reads record after record through next(buffer, count, got), which fills up to count bytes,
// tells how many in got and returns false when fewer than count were left. Nothing left
// before a record is the clean end; a record cut short or too long makes the whole script
// damaged (no lines).
template <typename Next>
std::vector<std::string> ReadRecords(Next next) {
    std::vector<std::string> lines;
    unsigned char head[4];
    while (true) {
        size_t got = 0;
        if (!next(head, sizeof head, got)) {
            if (got != 0) return {};  // a length cut short
            break;
        }
        // The length is little-endian and, unlike the text, not scrambled: bytes 05 00 00 00 give
        // 5.
        std::int32_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(head[0]) |
                                                   (static_cast<std::uint32_t>(head[1]) << 8) |
                                                   (static_cast<std::uint32_t>(head[2]) << 16) |
                                                   (static_cast<std::uint32_t>(head[3]) << 24));
        // Must come before the read below, whose buffer holds just this many bytes. A zero or
        // negative length passes and gives an empty line.
        if (n > kMaxScriptLineBytes) return {};
        if (lines.size() >= kMaxScriptLines) return {};
        std::string line;
        if (n > 0) {
            unsigned char bytes[kMaxScriptLineBytes];
            size_t count = static_cast<size_t>(n);
            if (!next(bytes, count, got)) return {};
            line.resize(count);
            for (size_t i = 0; i < count; ++i)
                line[i] = static_cast<char>(bytes[i] ^ kScriptScramble);
        }
        // The marker itself is not returned, and whatever follows it is never read.
        if (IsScriptEnd(line)) break;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

// Blanks are skipped even between the letters and case is ignored, so " # e n d" matches. It
// returns at the fourth match, so "#ENDING" counts too.
bool IsScriptEnd(std::string_view line) {
    static constexpr std::string_view kEnd = "#END";
    size_t matched = 0;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kEnd[matched]) return false;
        if (++matched == kEnd.size()) return true;
    }
    return false;
}

std::vector<std::string> ReadScriptLines(std::span<const unsigned char> bytes) {
    size_t at = 0;
    return ReadRecords([&](unsigned char* out, size_t count, size_t& got) {
        // at never passes the size, so the subtraction can't wrap.
        got = std::min(count, bytes.size() - at);
        for (size_t i = 0; i < got; ++i) out[i] = bytes[at + i];
        at += got;
        return got == count;
    });
}

// Reads from the file's current position and leaves it open.
std::vector<std::string> ReadScriptLines(std::FILE* file) {
    if (!file) return {};
    return ReadRecords([&](unsigned char* out, size_t count, size_t& got) {
        got = std::fread(out, 1, count, file);
        return got == count;
    });
}

std::string ReinforcementLine(const std::vector<std::string>& lines) {
    const std::string* text = nullptr;
    for (const std::string& l : lines) {
        size_t first = l.find_first_not_of(" \t");
        // Later matches replace earlier ones, so the last line starting with a bracket wins.
        if (first != std::string::npos && l[first] == '(') text = &l;
    }
    if (!text) return {};
    const std::string& s = *text;
    std::string out;
    size_t i = s.find('(');
    for (; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        // Both bytes are copied together so that the second is never tested as markup.
        if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {  // a two-byte character
            out += s[i];
            out += s[++i];
        } else if (c == '#' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (c == '(' || c == ')') {
            // Brackets become spaces: "(ab#ncd)" gives " ab", a line feed, then "cd ".
            out += ' ';
        } else if (c != '\r' && c != '\n') {
            out += s[i];
        }
    }
    return out;
}

}  // namespace valdane
