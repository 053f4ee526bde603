/*
 * Checks a header line against a table's expected titles. The line is split at commas, each title
 * is trimmed, and both lists are then walked by position, giving at most one mismatch per column;
 * an empty result means the header matches.
 */
#include "data/table_shapes.h"

namespace valdane {

namespace {

// A title without the blanks around it: ASCII spaces, tabs, carriage returns and the
// full-width space U+3000.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view kWide = "\xE3\x80\x80";
    // Each pass takes at most one blank off each end and repeats while either end gave one up, so
    // mixed runs of ASCII and full-width blanks disappear.
    for (bool more = true; more;) {
        more = false;
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
            s.remove_prefix(1);
            more = true;
        } else if (s.starts_with(kWide)) {
            s.remove_prefix(kWide.size());
            more = true;
        }
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
            s.remove_suffix(1);
            more = true;
        } else if (s.ends_with(kWide)) {
            s.remove_suffix(kWide.size());
            more = true;
        }
    }
    return s;
}

// Copies the text, so messages don't depend on the header's memory.
std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

std::vector<CHeaderMismatch> CompareHeader(std::span<const std::string_view> expected,
                                           std::string_view header) {
    std::vector<std::string_view> found;
    for (size_t start = 0;;) {
        size_t comma = header.find(',', start);
        // Pushing before the end test keeps empty titles: "a,b," gives three, an empty header one.
        // Without a comma, npos as the length takes the rest.
        found.push_back(Trim(header.substr(start, comma == header.npos ? comma : comma - start)));
        if (comma == header.npos) break;
        start = comma + 1;
    }
    std::vector<CHeaderMismatch> out;
    // Runs to the longer list's end, so each surplus or missing column is reported.
    for (size_t i = 0; i < found.size() || i < expected.size(); ++i) {
        int column = static_cast<int>(i) + 1;
        if (i >= expected.size()) {
            out.push_back({column, "column " + std::to_string(column) + " " + Quoted(found[i]) +
                                       " is not a column of this table, which has " +
                                       std::to_string(expected.size())});
        } else if (i >= found.size()) {
            out.push_back({column, "column " + std::to_string(column) + " " + Quoted(expected[i]) +
                                       " is missing from the header"});
        } else if (found[i] != expected[i]) {
            std::string m = "column " + std::to_string(column) + " is titled " + Quoted(found[i]) +
                            ", expected " + Quoted(expected[i]);
            // Points out a moved title: with A,B expected and B,A found, column 1 adds "('B'
            // belongs in column 2)".
            for (size_t j = 0; j < expected.size(); ++j)
                if (j != i && expected[j] == found[i])
                    m += " (" + Quoted(found[i]) + " belongs in column " + std::to_string(j + 1) +
                         ")";
            out.push_back({column, std::move(m)});
        }
    }
    return out;
}

}  // namespace valdane
