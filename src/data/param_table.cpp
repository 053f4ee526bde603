/*
 * Splits table text into fields at commas and line ends and turns them into numbers. Number
 * parsing is shared by the field readers and the test that tells data lines from other lines.
 */
#include "data/param_table.h"

#include <climits>
#include <cstring>

namespace valdane {

namespace {

// Parses like ToInt from the start of text; returns whether a digit was read.
bool ParseInt(std::string_view text, std::int64_t& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = 0;
    std::int64_t v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Once v reaches this limit further digits are counted but not added, which avoids
        // overflow; v is then far beyond 32 bits, so ToInt still clamps it.
        if (v < INT64_MAX / 16) v = v * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace

// Without a digit the target keeps its value, so defaults survive empty fields. Text after the
// digits is ignored: "12ab" gives 12.
bool ToInt(std::string_view field, std::int32_t& target) {
    std::int64_t v;
    if (!ParseInt(field, v)) return false;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    target = static_cast<std::int32_t>(v);
    return true;
}

// The result points into m_Buffer and is overwritten by the next call. An overlong field is cut
// but read to its end, so the next one starts correctly.
std::string_view CFieldCursor::NextField() {
    size_t n = 0;
    while (m_Pos < m_Text.size()) {
        char c = m_Text[m_Pos];
        if (c == ',' || c == '\n') {
            ++m_Pos;
            break;
        }
        ++m_Pos;
        if (c == '\r') continue;
        if (n < kFieldBuffer - 1) m_Buffer[n++] = c;
    }
    m_Buffer[n] = '\0';
    return {m_Buffer, n};
}

void CFieldCursor::Byte(std::uint8_t& target) {
    std::int32_t v = target;
    // Keeps the low eight bits: 300 becomes 44.
    if (ToInt(NextField(), v)) target = static_cast<std::uint8_t>(v);
}

ParamTable::ParamTable(std::string_view bytes) {
    size_t nul = bytes.find('\0');
    m_Text = nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

bool ParamTable::IsDataLine(size_t pos) const {
    size_t lf = m_Text.find('\n', pos);
    std::string_view line = m_Text.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
    std::int64_t key;
    return ParseInt(line, key) && key >= 0;
}

}  // namespace valdane
