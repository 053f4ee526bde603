/*
 * Turns script and staging sources into length-prefixed, XOR-scrambled Big5 records and reads such
 * records back. CompileScript makes one pass over the lines: each kept line is encoded, then its
 * command is checked and its references collected, while jumps and labels are noted with their
 * record index. Only after that pass can the jumps be matched to labels, since a target always
 * lies further down. Problems go to the caller's error list and the pass carries on, so one run
 * reports as many as it can. CompileStaging shares the encoding but does no command checks.
 */
#include "script_compiler.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/big5.h"
#include "util.h"

namespace content {
namespace {

// Removes blanks everywhere, also inside the line, so "# jmp [ 5 ]" is checked as "#jmp[5]". It is
// used for checking only; the record keeps the blanks within the line.
std::string Squeeze(std::string_view s) {
    std::string o;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') o += c;
    return o;
}

// Changes ASCII letters only. Applied to Big5 text it can alter the second byte of a character, so
// the result suits keyword tests, not output.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A jump kept until all labels are known. One IF_JMP yields two of these with the same record;
// command points to a string literal, so it needs no owner.
struct CJump {
    int label;
    size_t record;
    int line;
    const char* command;
};

}  // namespace

// "#END" becomes 04 00 00 00 79 1F 14 1E: the length, low byte first and unscrambled, then each
// byte XORed with 0x5A. The length is not checked here; both compilers report lines over
// kMaxLineBytes themselves.
std::string EncodeRecord(std::string_view big5) {
    std::string s;
    auto n = static_cast<std::uint32_t>(big5.size());
    for (int i = 0; i < 4; ++i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
    for (char c : big5) s += static_cast<char>(static_cast<unsigned char>(c) ^ kScriptScramble);
    return s;
}

std::vector<std::string> DecodeRecords(std::string_view b, bool stopAtEnd) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at + 4 <= b.size()) {
        std::int32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= static_cast<std::int32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
        at += 4;
        // A zero or negative length gives an empty line and consumes just its four bytes.
        if (n <= 0) {
            lines.emplace_back();
            continue;
        }
        // An oversized length, or one reaching past the buffer, ends the reading; the lines
        // decoded so far are still returned.
        if (n > kMaxLineBytes || at + static_cast<size_t>(n) > b.size()) break;
        std::string l;
        for (std::int32_t i = 0; i < n; ++i)
            l += static_cast<char>(static_cast<unsigned char>(b[at + i]) ^ kScriptScramble);
        at += static_cast<size_t>(n);
        lines.push_back(l);
        // Only the start of the line is compared, ignoring case and blanks. The END line itself is
        // part of the result.
        if (stopAtEnd && Upper(Squeeze(l)).rfind("#END", 0) == 0) break;
    }
    return lines;
}

bool CompileScript(const std::string& file, std::string_view utf8, CCompiledScript& out,
                   std::vector<CScriptError>& errors) {
    out = {};
    // The list may already hold errors from other files, so success is judged by whether it grew.
    const size_t before = errors.size();
    auto err = [&](int line, const std::string& what) { errors.push_back({file, line, what}); };
    auto lines = SplitLines(utf8);
    bool ended = false;
    std::vector<std::pair<int, size_t>> labels;  // label, record index
    std::vector<CJump> jumps;
    std::set<int> speakers;
    int lastLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int ln = static_cast<int>(i) + 1;
        std::string line = lines[i];
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        std::string sq = Squeeze(line);
        if (sq.empty() || sq.rfind("/*", 0) == 0) continue;
        lastLine = ln;
        if (ended) {
            err(ln, "this line follows #END and would never be read");
            continue;
        }
        std::string conv;
        // Encodes the line with its leading and inner blanks, not the squeezed form. An overlong
        // line is reported yet still goes on to the checks below, so its other errors show up too.
        if (auto b5 = valdane::Utf8ToBig5(line, &conv)) {
            if (b5->size() > static_cast<size_t>(kMaxLineBytes))
                err(ln, "the line is " + std::to_string(b5->size()) + " bytes in Big5, at most " +
                            std::to_string(kMaxLineBytes) + " fit a record");
            out.bytes += EncodeRecord(*b5);
        } else {
            err(ln, conv);
            continue;
        }
        if (sq[0] == '(') {
            if (sq.back() != ')') err(ln, "a text line ends with ')'");
            ++out.records;
            continue;
        }
        if (sq[0] != '#') {
            err(ln,
                "a line is a comment (/*...), a text line ((...)) or a command (#NAME[...]), not "
                "'" +
                    sq + "'");
            continue;
        }
        size_t open = sq.find('[');
        // For "#PUT_KAO[0,12]" the bracket is at 8, so seven characters from index 1 give the
        // name. Without a bracket the whole rest is the name and the argument list stays empty.
        std::string name =
            Upper(sq.substr(1, open == std::string::npos ? std::string::npos : open - 1));
        std::string inner;
        if (open != std::string::npos) {
            if (sq.back() != ']') {
                err(ln, "#" + name + ": the arguments are closed by ']'");
                continue;
            }
            inner = sq.substr(open + 1, sq.size() - open - 2);
        }
        // Plain integer arguments; the IF_JMP labels are taken out first.
        std::string labelsText;
        // The choice text may contain commas, so it must go before the split. "2,(a#nb),1,0,2"
        // becomes "2,0,1,0,2": five numbers, with the labels at positions 2 and 4.
        if (name == "IF_JMP") {
            size_t lp = inner.find('('), rp = inner.find(')');
            if (lp == std::string::npos || rp == std::string::npos || rp < lp) {
                err(ln,
                    "#IF_JMP needs its two choices in parentheses: "
                    "#IF_JMP[2,(first#nsecond),l1,0,l2]");
                continue;
            }
            labelsText = inner.substr(lp, rp - lp + 1);
            if (labelsText.find("#n") == std::string::npos)
                err(ln, "#IF_JMP: the two choices are separated by #n");
            inner = inner.substr(0, lp) + "0" + inner.substr(rp + 1);
        }
        std::vector<long> args;
        bool bad = false;
        if (!inner.empty()) {
            for (const auto& f : SplitFields(inner)) {
                long v;
                if (!ParseInt(f, v)) {
                    err(ln, "#" + name + ": argument '" + f + "' is not a whole number");
                    bad = true;
                    break;
                }
                args.push_back(v);
            }
        }
        if (bad) continue;
        // Called first in the && chains below, because a wrong count must stop them before args is
        // indexed.
        auto want = [&](size_t n) {
            if (args.size() == n) return true;
            err(ln, "#" + name + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") +
                        ", found " + std::to_string(args.size()));
            return false;
        };
        auto range = [&](long v, long lo, long hi, const char* what) {
            if (v >= lo && v <= hi) return true;
            err(ln, "#" + name + ": " + what + " " + std::to_string(v) + " is outside " +
                        std::to_string(lo) + ".." + std::to_string(hi));
            return false;
        };
        // The index this command's record gets, taken before the branches increment the count.
        const size_t record = static_cast<size_t>(out.records);
        if (name == "PUT_KAO") {
            // Warrior -1 is accepted but names no speaker. The set counts different speakers for
            // the limit of 20, while out.speakers keeps repeats in script order.
            if (want(2) && range(args[0], 0, 1, "side") && range(args[1], -1, 999, "warrior")) {
                if (args[1] >= 0)
                    speakers.insert(static_cast<int>(args[1])),
                        out.speakers.push_back(static_cast<int>(args[1]));
            }
            ++out.records;
        } else if (name == "PUT_CG") {
            if (want(4) && range(args[0], 0, 999, "picture") && range(args[1], 0, 2, "mode"))
                out.pictures.push_back(static_cast<int>(args[0]));
            ++out.records;
        } else if (name == "PUT_CGC") {
            if (want(1) && range(args[0], 0, 999, "picture"))
                out.pictures.push_back(static_cast<int>(args[0]));
            ++out.records;
        } else if (name == "S_CHG") {
            if (want(1) && range(args[0], 0, 29, "track"))
                out.music.push_back(static_cast<int>(args[0]));
            ++out.records;
        } else if (name == "S_EFFECT") {
            // Script numbers 40..80 are stored as 0..40, so effect 45 is listed as 5.
            if (want(1) && range(args[0], 40, 80, "effect"))
                out.effects.push_back(static_cast<int>(args[0] - 40));
            ++out.records;
        } else if (name == "PAD_WAIT") {
            want(0);
            ++out.records;
        } else if (name == "CG_WAIT" || name == "CG_CLS") {
            // Bytes were written for this line, but it does not add to the record count, so
            // out.records can be lower than the number of encoded lines.
            want(0);
        } else if (name == "CG_EFFECT") {
        } else if (name == "JMP") {
            if (want(1)) jumps.push_back({static_cast<int>(args[0]), record, ln, "#JMP"});
            ++out.records;
        } else if (name == "LB") {
            if (want(1)) labels.push_back({static_cast<int>(args[0]), record});
            ++out.records;
        } else if (name == "OUT_C") {
            // The count is itself an argument: a count of 3 needs four numbers in all.
            if (!args.empty() && range(args[0], 1, 4, "count"))
                want(static_cast<size_t>(args[0]) + 1);
            else if (args.empty())
                err(ln, "#OUT_C takes a count and that many numbers");
            ++out.records;
        } else if (name == "COLOR_CHG") {
            want(4);
            ++out.records;
        } else if (name == "CHARA_JMP") {
            if (args.size() < 3)
                err(ln, "#CHARA_JMP takes a count, 0, a label and the warriors");
            // The player's members are tested against the first four warriors only, and a
            // warrior of -1 is skipped: a fifth warrior or a -1 would not take part.
            else if (range(args[0], 1, 4, "count") && want(static_cast<size_t>(args[0]) + 3)) {
                bool named = true;
                for (size_t k = 3; k < args.size(); ++k)
                    named = range(args[k], 0, 998, "warrior") && named;
                if (named) jumps.push_back({static_cast<int>(args[2]), record, ln, "#CHARA_JMP"});
            }
            ++out.records;
        } else if (name == "IF_JMP") {
            if (want(5)) {
                if (args[0] != 2) err(ln, "#IF_JMP offers exactly 2 choices");
                jumps.push_back({static_cast<int>(args[2]), record, ln, "#IF_JMP"});
                jumps.push_back({static_cast<int>(args[4]), record, ln, "#IF_JMP"});
            }
            ++out.records;
        } else if (name == "END") {
            want(0);
            // Ending is only flagged, so that later lines with content are reported instead of
            // ignored.
            ended = true;
        } else {
            err(ln, "unknown command #" + name);
        }
    }
    if (!ended) err(lastLine ? lastLine : 1, "the script does not end with #END");
    if (out.records > kMaxScriptRecords)
        err(lastLine, "the script makes " + std::to_string(out.records) + " records, at most " +
                          std::to_string(kMaxScriptRecords) + " fit");
    if (speakers.size() > 20) err(lastLine, "more than 20 different speakers");
    // Jumps search forward only: the label must come after the jump.
    for (const auto& j : jumps) {
        // With a jump at record 3, a matching label at record 2 does not count but one at 7 does.
        // Where a label number is repeated, one later occurrence is enough.
        bool found = std::any_of(labels.begin(), labels.end(), [&](const auto& l) {
            return l.first == j.label && l.second > j.record;
        });
        if (!found)
            err(j.line,
                std::string(j.command) + ": no #LB[" + std::to_string(j.label) + "] follows it");
    }
    return errors.size() == before;
}

bool CompileStaging(const std::string& file, std::string_view utf8, CCompiledScript& out,
                    std::vector<CScriptError>& errors) {
    out = {};
    const size_t before = errors.size();
    auto lines = SplitLines(utf8);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = Trim(lines[i]);
        if (l.empty() || l.rfind("//", 0) == 0) continue;
        std::string conv;
        auto b5 = valdane::Utf8ToBig5(l, &conv);
        if (!b5) {
            errors.push_back({file, static_cast<int>(i) + 1, conv});
            continue;
        }
        if (b5->size() > static_cast<size_t>(kMaxLineBytes))
            errors.push_back({file, static_cast<int>(i) + 1, "line too long for a record"});
        out.bytes += EncodeRecord(*b5);
        ++out.records;
    }
    return errors.size() == before;
}

}  // namespace content
