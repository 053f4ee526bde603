#pragma once
// One script of the script packs, read as the lines it was written in: a sequence of line
// records (a 4-byte little-endian length, then that many Big5 bytes, each combined by XOR with
// the scramble value the content tool writes with). Reading ends at the end of the bytes or
// at the END command. Every length is checked: a record longer than a line can be, a record
// cut short or more lines than a script can hold make the script damaged, and a damaged
// script reads as no lines at all.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdane {

inline constexpr unsigned char kScriptScramble = 0x5A;
inline constexpr int kMaxScriptLineBytes = 511;
// Far more lines than the 512 records a script may make (comments are not stored).
inline constexpr size_t kMaxScriptLines = 2048;

// The lines from the script's first record on; a record of length 0 or less is an empty line.
// The END line itself is not returned.
std::vector<std::string> ReadScriptLines(std::span<const unsigned char> bytes);
// The same from a file positioned at the script's first record (as the catalogue opens a
// script entry); null reads as no lines.
std::vector<std::string> ReadScriptLines(std::FILE* file);

// Whether a line is the END command (spaces ignored, any case).
bool IsScriptEnd(std::string_view line);

// The line a reinforcement says: the last text line (one beginning with "(") of its script,
// shown with "#n" as a line break and parentheses as spaces. Empty when there is none.
std::string ReinforcementLine(const std::vector<std::string>& lines);

}  // namespace valdane
