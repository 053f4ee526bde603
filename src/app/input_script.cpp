/*
 * Turns the text of an input script into timed event lines, and such lines back into text.
 * ParseInputScript gives the text to a CParser, which cuts it into lines and words and stores one
 * checked CScriptLine for each event; the first mistake ends the reading with a message and no
 * script. A running time passes from line to line, so a line may leave its time out or give it as
 * a distance. Reading and writing share the action and key tables, which keeps the names the same
 * in both directions.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "platform/messages.h"

namespace valdane {

namespace {

// Times stay below 2^31 ms (almost 25 days), so that the clock's comparisons never wrap.
constexpr std::uint32_t kLatestTime = 0x7FFFFFFF;

struct CKeyName {
    const char* name;
    unsigned code;
};

// The keys the window passes on, by the names the scripts use (the first name of a code is
// the one the recorder writes).
constexpr CKeyName kKeyNames[] = {
    {"Return", VK_RETURN},     {"Enter", VK_RETURN},
    {"Escape", VK_ESCAPE},     {"Esc", VK_ESCAPE},
    {"Space", VK_SPACE},       {"Tab", VK_TAB},
    {"Back", VK_BACK},         {"Backspace", VK_BACK},
    {"Left", VK_LEFT},         {"Up", VK_UP},
    {"Right", VK_RIGHT},       {"Down", VK_DOWN},
    {"Home", VK_HOME},         {"End", VK_END},
    {"PageUp", VK_PRIOR},      {"PageDown", VK_NEXT},
    {"Insert", VK_INSERT},     {"Delete", VK_DELETE},
    {"Shift", VK_SHIFT},       {"Control", VK_CONTROL},
    {"Ctrl", VK_CONTROL},      {"Pause", VK_PAUSE},
    {"Multiply", VK_MULTIPLY}, {"Add", VK_ADD},
    {"Subtract", VK_SUBTRACT}, {"Decimal", VK_DECIMAL},
    {"Divide", VK_DIVIDE},
};

// Compares two words without regard to case. The sizes must be compared first: std::equal is given
// no end for b and would read past it if b were shorter.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because std::tolower is undefined for a negative char, which
               // a byte above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct CActionName {
    const char* name;
    EScriptAction action;
};

// CParser::Event looks names up here and ActionName looks actions up, so a new EScriptAction needs
// an entry before it can be read or written. The message for an unknown event lists the names by
// hand and has to be extended with it.
constexpr CActionName kActions[] = {
    {"move", EScriptAction::Move},     {"down", EScriptAction::LDown},
    {"up", EScriptAction::LUp},        {"dbl", EScriptAction::LDouble},
    {"rdown", EScriptAction::RDown},   {"rup", EScriptAction::RUp},
    {"rdbl", EScriptAction::RDouble},  {"click", EScriptAction::Click},
    {"rclick", EScriptAction::RClick}, {"dblclick", EScriptAction::DoubleClick},
    {"key", EScriptAction::Key},       {"wait", EScriptAction::Wait},
    {"shot", EScriptAction::Shot},     {"close", EScriptAction::Close},
    {"quit", EScriptAction::Quit},     {"lag", EScriptAction::Lag},
    {"play", EScriptAction::Play},
};

const char* ActionName(EScriptAction a) {
    for (const auto& n : kActions)
        if (n.action == a) return n.name;
    // Reached only for an action without an entry in kActions; each of the present ones has its
    // own.
    return "?";
}

// Event and FormatScriptLine both ask this, so an action that is read with X Y is also written
// with X Y.
bool TakesPoint(EScriptAction a) {
    switch (a) {
        case EScriptAction::Move:
        case EScriptAction::LDown:
        case EScriptAction::LUp:
        case EScriptAction::LDouble:
        case EScriptAction::RDown:
        case EScriptAction::RUp:
        case EScriptAction::RDouble:
        case EScriptAction::Click:
        case EScriptAction::RClick:
        case EScriptAction::DoubleClick:
            return true;
        default:
            return false;
    }
}

// The words of a line without its comment.
std::vector<std::string_view> Words(std::string_view line) {
    // The cut is made at the first "#" wherever it stands, even inside a word, so a file name in a
    // script cannot contain one.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Blanks at the end of the line leave start equal to i, and nothing is added. No word is
        // ever empty, which lets Event look at words[0][0] unchecked. The words are views into the
        // caller's text and must not outlive it.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A whole number 0..most written in decimal digits only.
std::optional<std::uint32_t> Number(std::string_view word, std::uint32_t most) {
    // At most ten digits are let through, enough for 4294967295. The largest such number,
    // 9999999999, fits easily in 64 bits, so the sum below cannot overflow before it is compared
    // with most. Leading zeros count as digits too.
    if (word.empty() || word.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > most) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Reads one script. Run moves the finished script out of the parser, so each text needs a new
// CParser, as ParseInputScript makes it.
class CParser {
  public:
    explicit CParser(std::string* error) : m_Error(error) {}

    std::optional<CInputScript> Run(std::string_view text) {
        int number = 0;
        size_t pos = 0;
        bool sawEvent = false;
        // The test is <= so that empty text and the empty piece after a final newline still get a
        // pass; there the end of the text is found and the loop breaks. A last line without a
        // newline sets pos to size + 1, which ends the loop as well.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            auto words = Words(line);
            if (words.empty()) {
                if (end == text.size()) break;
                continue;
            }
            // Tested after the check for empty lines, so blank lines and comments may still follow
            // "play".
            if (m_Script.endsWithPlay) {
                Fail(number, "nothing may follow \"play\"");
                return std::nullopt;
            }
            // A header also sets sawEvent, so a second "start" is refused just like one that comes
            // after an event.
            if (words[0] == "start") {
                if (sawEvent) {
                    Fail(number, "the \"start\" header must come first");
                    return std::nullopt;
                }
                if (!Header(number, words)) return std::nullopt;
                sawEvent = true;
                continue;
            }
            sawEvent = true;
            if (!Event(number, words)) return std::nullopt;
            if (end == text.size()) break;
        }
        // Includes a last wait: "at 1200 click 320 240" and then "wait 300" give an endTime of
        // 1500.
        m_Script.endTime = m_Time;
        return std::move(m_Script);
    }

  private:
    // Always returns false, so that Header and Event can report and give up in one statement. The
    // caller may pass no error string.
    bool Fail(int line, const std::string& what) {
        if (m_Error) *m_Error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool Header(int line, const std::vector<std::string_view>& words) {
        // The words after "start" are taken in pairs of key and value, in any order. A key that is
        // missing leaves its optional empty, so the caller can choose a default; a key given twice
        // keeps the last value.
        for (size_t i = 1; i < words.size(); i += 2) {
            if (i + 1 >= words.size())
                return Fail(line, "\"" + std::string(words[i]) + "\" needs a value");
            std::string_view key = words[i], value = words[i + 1];
            if (key == "rand-state") {
                auto state = Number(value, UINT32_MAX);
                if (!state) {
                    Fail(line, "rand-state must be a number 0..4294967295, not '" +
                                   std::string(value) + "'");
                    return false;
                }
                m_Script.randState = *state;
            } else if (key == "clock") {
                if (value != "fixed" && value != "real") {
                    Fail(line, "clock must be fixed or real, not '" + std::string(value) + "'");
                    return false;
                }
                m_Script.fixedClock = value == "fixed";
            } else {
                Fail(line, "the header knows rand-state and clock, not '" + std::string(key) + "'");
                return false;
            }
        }
        return true;
    }

    bool Event(int line, std::vector<std::string_view> words) {
        // A line without a time happens at the running time, that is, right after the line before
        // it.
        std::uint32_t time = m_Time;
        size_t at = 0;
        if (words[0] == "at") {
            if (words.size() < 2) return Fail(line, "\"at\" needs a time");
            auto t = Number(words[1], kLatestTime);
            if (!t)
                return Fail(line, "the time '" + std::string(words[1]) +
                                      "' is not a number "
                                      "of milliseconds");
            // An equal time is allowed: several events may share one millisecond and keep their
            // order in the file.
            if (*t < m_Time)
                return Fail(line, "the time " + std::to_string(*t) + " is before the line above (" +
                                      std::to_string(m_Time) + ")");
            time = *t;
            at = 2;
        } else if (words[0][0] == '+') {
            // A lone "+" leaves an empty word here, which Number refuses.
            auto d = Number(words[0].substr(1), kLatestTime);
            if (!d) return Fail(line, "'" + std::string(words[0]) + "' is not +milliseconds");
            // Compared with the room that is left, which cannot go below zero because m_Time never
            // passes kLatestTime. With m_Time at 2147483000 the room is 647, so +647 is accepted
            // and +648 refused.
            if (*d > kLatestTime - m_Time) return Fail(line, "the time goes past 2^31 ms");
            time = m_Time + *d;
            at = 1;
        }
        if (at >= words.size()) return Fail(line, "a time but no event");
        std::string_view name = words[at];
        std::vector<std::string_view> args(words.begin() + static_cast<long>(at) + 1, words.end());
        // Event names must match exactly, in small letters, while key names are taken in any case.
        const CActionName* action = nullptr;
        for (const auto& a : kActions)
            if (name == a.name) action = &a;
        if (!action)
            return Fail(line, "unknown event '" + std::string(name) +
                                  "' (move, down, up, rdown, rup, dbl, rdbl, click, rclick, "
                                  "dblclick, key, wait, shot, close, quit, lag, play)");
        CScriptLine l;
        l.line = line;
        l.time = time;
        l.action = action->action;
        auto count = [&](size_t n, const char* what) {
            if (args.size() == n) return true;
            Fail(line, std::string(name) + " takes " + what + ", not " +
                           std::to_string(args.size()) + " value" + (args.size() == 1 ? "" : "s"));
            return false;
        };
        if (TakesPoint(l.action)) {
            if (!count(2, "X Y")) return false;
            // Number knows no sign, so a negative coordinate is refused along with those beyond
            // the picture's edge.
            auto x = Number(args[0], 639), y = Number(args[1], 479);
            if (!x || !y)
                return Fail(line, "the point " + std::string(args[0]) + " " + std::string(args[1]) +
                                      " is not inside 640 x 480 (0..639 "
                                      "0..479)");
            l.x = static_cast<int>(*x);
            l.y = static_cast<int>(*y);
        } else if (l.action == EScriptAction::Key) {
            if (!count(1, "a key name")) return false;
            // Zero stands for "no such key", so it can never be a key's code in a script.
            l.key = KeyCodeOfName(args[0]);
            if (!l.key) return Fail(line, "unknown key '" + std::string(args[0]) + "'");
        } else if (l.action == EScriptAction::Wait || l.action == EScriptAction::Lag) {
            if (!count(1, "milliseconds")) return false;
            auto ms = Number(args[0], kLatestTime);
            if (!ms) return Fail(line, "'" + std::string(args[0]) + "' is not milliseconds");
            // Measured from this line's own time, not from m_Time, since the line may have moved
            // the time on itself. This keeps the sum below within kLatestTime.
            if (*ms > kLatestTime - time) return Fail(line, "the time goes past 2^31 ms");
            l.ms = *ms;
        } else if (l.action == EScriptAction::Shot) {
            if (args.empty()) return Fail(line, "shot takes a file name");
            // A file name may hold spaces: the rest of the line.
            std::string_view first = args.front(), last = args.back();
            // The words are views into one line, so the distance from the first one's start to the
            // last one's end spans the whole name with its inner blanks. "shot my  pic.png" gives
            // 11 characters, both blanks included.
            l.file.assign(first.data(),
                          static_cast<size_t>(last.data() + last.size() - first.data()));
        } else if (!count(0, "no values")) {
            return false;
        }
        // A wait moves the time on; a lag moves the clock, and the lines after it with it.
        m_Time = time;
        // The line keeps the time at which it starts; only the running time grows. A "wait 300" at
        // 1200 is stored with time 1200, and the next line without a time gets 1500.
        if (l.action == EScriptAction::Wait || l.action == EScriptAction::Lag) m_Time += l.ms;
        if (l.action == EScriptAction::Play) m_Script.endsWithPlay = true;
        m_Script.lines.push_back(std::move(l));
        return true;
    }

    std::string* m_Error;
    CInputScript m_Script;
    // The running time: the earliest moment the next line may have. It never goes back, so the
    // stored lines are in order of time.
    std::uint32_t m_Time = 0;
};

}  // namespace

std::optional<CInputScript> ParseInputScript(std::string_view text, std::string* error) {
    return CParser(error).Run(text);
}

unsigned KeyCodeOfName(std::string_view name) {
    for (const auto& k : kKeyNames)
        if (SameWord(name, k.name)) return k.code;
    // Virtual-key codes of letters and digits equal their ASCII capitals and digits. A lone "f"
    // ends here as the letter F and never reaches the function keys.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(name[0])));
    // Reads a prefix followed by a number and returns 0 when it does not fit. Function keys count
    // from 1 and the number pad from 0: "F12" gives VK_F1 + 11, "Num7" gives VK_NUMPAD0 + 7, and
    // "F13" gives 0.
    auto numbered = [&](std::string_view prefix, unsigned first, unsigned count) -> unsigned {
        if (name.size() <= prefix.size() || !SameWord(name.substr(0, prefix.size()), prefix))
            return 0;
        auto n = Number(name.substr(prefix.size()), 99);
        unsigned low = prefix == "F" ? 1 : 0;
        if (!n || *n < low || *n >= low + count) return 0;
        return first + *n - low;
    };
    if (unsigned f = numbered("F", VK_F1, 12)) return f;
    if (unsigned k = numbered("Num", VK_NUMPAD0, 10)) return k;
    return 0;
}

// The table is searched in order, so VK_RETURN comes back as "Return" and not "Enter".
std::string KeyNameOfCode(unsigned code) {
    for (const auto& k : kKeyNames)
        if (k.code == code) return k.name;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    if (code >= VK_F1 && code < VK_F1 + 12) return "F" + std::to_string(code - VK_F1 + 1);
    if (code >= VK_NUMPAD0 && code < VK_NUMPAD0 + 10)
        return "Num" + std::to_string(code - VK_NUMPAD0);
    return {};
}

// Writes the absolute time on every line, so a line does not depend on the one before it. A key
// must have a name in KeyNameOfCode, as the parser refuses a key line without one.
std::string FormatScriptLine(const CScriptLine& line) {
    std::string out = "at " + std::to_string(line.time) + " " + ActionName(line.action);
    if (TakesPoint(line.action)) {
        out += " " + std::to_string(line.x) + " " + std::to_string(line.y);
    } else if (line.action == EScriptAction::Key) {
        out += " " + KeyNameOfCode(line.key);
    } else if (line.action == EScriptAction::Wait || line.action == EScriptAction::Lag) {
        out += " " + std::to_string(line.ms);
    } else if (line.action == EScriptAction::Shot) {
        out += " " + line.file;
    }
    return out;
}

// The keys and values must stay those that CParser::Header accepts.
std::string FormatScriptHeader(std::uint32_t randState, bool fixedClock) {
    return "start rand-state " + std::to_string(randState) + " clock " +
           (fixedClock ? "fixed" : "real");
}

}  // namespace valdane
