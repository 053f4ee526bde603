/*
 * Turns a declared list of options into a getopt_long table, a parse and a usage text. Each
 * declaration ends in Add, which stores the option with a read function that checks its value and
 * writes it to the caller's variable. Parse gives option i the code kFirstOption + i, so the code
 * getopt returns leads straight back to that entry. Declarations therefore come before Parse, and
 * the variables they refer to must still exist when it runs.
 */
#include "core/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace valdane {

namespace {

// getopt_long's value for the option at index i of the table; below it are the short letters.
constexpr int kFirstOption = 256;

}  // namespace

COptionParser::COptionParser(std::string program, std::string synopsis, std::string notes)
    : m_Program(std::move(program)), m_Synopsis(std::move(synopsis)), m_Notes(std::move(notes)) {}

COptionParser& COptionParser::Add(std::string name, std::string meta, std::string help,
                                  bool takesValue, FRead read) {
    m_Options.push_back(
        {std::move(name), std::move(meta), std::move(help), takesValue, std::move(read)});
    return *this;
}

COptionParser& COptionParser::Text(std::string name, std::string meta, std::string& target,
                                   std::string help) {
    // The pointer is captured by value, since the reference parameter itself ends with this call
    // while the read function runs later, in Parse.
    std::string* to = &target;
    return Add(std::move(name), std::move(meta), std::move(help), true,
               [to](const std::string& text) {
                   if (text.empty()) return std::string("needs a value");
                   *to = text;
                   return std::string();
               });
}

COptionParser& COptionParser::Value(std::string name, std::string meta, FRead read,
                                    std::string help) {
    return Add(std::move(name), std::move(meta), std::move(help), true, std::move(read));
}

COptionParser& COptionParser::Arguments(std::vector<std::string>& target, size_t most) {
    m_Arguments = &target;
    m_MostArguments = most;
    return *this;
}

std::string COptionParser::ReadNumber(const std::string& text, long long low, long long high,
                                      long long& out) {
    long long n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // from_chars stops at the first character that does not fit, so "12x" is caught by ptr != end,
    // and a number too big for long long by ec. It skips no leading space and accepts no '+'. out
    // changes only when the number is good.
    if (text.empty() || ec != std::errc() || ptr != end || n < low || n > high)
        return "must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", not '" + text + "'";
    out = n;
    return {};
}

COptionParser::EResult COptionParser::Parse(int argc, char** argv) {
    m_Error.clear();
    // The table borrows the names' c_str pointers from m_Options, so that vector must not change
    // during the scan.
    std::vector<option> table;
    for (size_t i = 0; i < m_Options.size(); ++i)
        table.push_back({m_Options[i].name.c_str(),
                         m_Options[i].takesValue ? required_argument : no_argument, nullptr,
                         kFirstOption + static_cast<int>(i)});
    table.push_back({"help", no_argument, nullptr, 'h'});
    // getopt_long finds the end of the table by this all-zero entry.
    table.push_back({nullptr, 0, nullptr, 0});

    auto fail = [this](std::string message) {
        m_Error = std::move(message);
        return EResult::Error;
    };
    auto nameOf = [this](int value) {
        return value >= kFirstOption ? "--" + m_Options[value - kFirstOption].name
                                     : std::string("-") + static_cast<char>(value);
    };

    // "-": words that are not options come back in their place (code 1), whatever
    // POSIXLY_CORRECT says; ":": a missing value is told apart from an unknown option.
    std::vector<std::string> words;
    optind = 0;  // a full restart of getopt's scan
    // getopt prints nothing itself; the messages are built here and kept in m_Error.
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, "-:h", table.data(), nullptr)) != -1;) {
        // Help wins as soon as it is met: later words are not checked, but an error before it has
        // already ended the parse.
        if (c == 'h') return EResult::Help;
        if (c == 1) {
            words.emplace_back(optarg);
        } else if (c == ':') {
            return fail(nameOf(optopt) + " needs a value");
        } else if (c == '?') {
            // For '?', getopt leaves the option's own code in optopt when a switch was given a
            // value, an unknown letter when a short option failed, and 0 when a long name was
            // unknown or ambiguous.
            if (optopt >= kFirstOption) return fail(nameOf(optopt) + " takes no value");
            if (optopt != 0) return fail("unknown option '" + nameOf(optopt) + "'");
            // getopt has already stepped past the long option, so it is the word before optind.
            // Cutting at '=' leaves the bare name.
            std::string given = argv[optind - 1];
            given = given.substr(0, given.find('='));
            // getopt accepts a shortened name that fits one option only. If "--s" fits both
            // "--scale" and "--seed", matches becomes "--scale, --seed", and the comma shows that
            // there is more than one.
            std::string matches;
            for (const option& o : table)
                if (o.name && given.size() > 2 && ("--" + std::string(o.name)).rfind(given, 0) == 0)
                    matches += (matches.empty() ? "--" : ", --") + std::string(o.name);
            if (matches.find(',') != std::string::npos)
                return fail("ambiguous option '" + given + "' (" + matches + ")");
            return fail("unknown option '" + given + "'");
        } else {
            const COption& o = m_Options[static_cast<size_t>(c - kFirstOption)];
            // A switch has no optarg, so its read function gets an empty string.
            std::string wrong = o.read(optarg ? optarg : "");
            if (!wrong.empty()) return fail("--" + o.name + " " + wrong);
        }
    }
    for (; optind < argc; ++optind) words.emplace_back(argv[optind]);  // after "--"

    // Without a call to Arguments the limit is 0 and any plain word is an error. With a limit of 2
    // and three words, words[2], the first one too many, is named.
    size_t most = m_Arguments ? m_MostArguments : 0;
    if (words.size() > most) return fail("unexpected argument '" + words[most] + "'");
    // The target is replaced only after the whole line was accepted, and it becomes empty when
    // there were no plain words.
    if (m_Arguments) *m_Arguments = std::move(words);
    return EResult::Run;
}

// getopt wants writable, null-terminated strings and may reorder the pointers, so it works on
// copies that live until the call returns. The first element must be the program's name, because
// the scan starts after it.
COptionParser::EResult COptionParser::Parse(const std::vector<std::string>& args) {
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    return Parse(static_cast<int>(copies.size()), argv.data());
}

std::string COptionParser::Usage() const {
    std::string out;
    size_t from = 0;
    // The <= lets an empty synopsis still print one line with the program's name. After the last
    // line, from is size + 1 and the loop ends.
    for (bool first = true; from <= m_Synopsis.size(); first = false) {
        size_t end = std::min(m_Synopsis.find('\n', from), m_Synopsis.size());
        std::string line = m_Synopsis.substr(from, end - from);
        // An indented line continues the one before it; any other is another way to run it.
        bool continued = !first && !line.empty() && line[0] == ' ';
        out += (first ? "usage: " : "       ") +
               (continued ? std::string(m_Program.size(), ' ') : m_Program) +
               (continued ? "" : " ") + line + "\n";
        from = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> rows;
    for (const COption& o : m_Options)
        rows.emplace_back("--" + o.name + (o.meta.empty() ? "" : " " + o.meta), o.help);
    rows.emplace_back("-h, --help", "print this help and exit");
    size_t width = 0;
    for (const auto& [left, help] : rows) width = std::max(width, left.size());
    // The cap keeps one long option from pushing all the help to the right. "--scale N" has 9
    // characters and gets 15 spaces at width 24; a longer entry puts its help on the next line, in
    // the same column.
    width = std::min<size_t>(width, 24);
    out += "options:\n";
    for (const auto& [left, help] : rows) {
        out += "  " + left;
        if (left.size() > width)
            out += "\n  " + std::string(width, ' ');
        else
            out += std::string(width - left.size(), ' ');
        out += "  " + help + "\n";
    }
    out += m_Notes;
    return out;
}

std::optional<int> COptionParser::ParseOrExit(int argc, char** argv) {
    switch (Parse(argc, argv)) {
        case EResult::Run:
            return std::nullopt;
        case EResult::Help:
            std::fputs(Usage().c_str(), stdout);
            return 0;
        case EResult::Error:
            break;
    }
    return Fail(m_Error);
}

int COptionParser::Fail(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\n%s", m_Program.c_str(), message.c_str(), Usage().c_str());
    return 2;
}

}  // namespace valdane
