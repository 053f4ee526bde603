#pragma once
// COptionParser: the command line of every program, read with getopt_long. A program lists
// its options once, each with its value, its help text and where the value goes; the parser
// writes the usage from that list, answers --help and -h (the usage on standard output, exit
// code 0) and refuses an unknown option, a missing value, a value that is not one of the
// option's words or a number outside its range (the message and the usage on standard error,
// exit code 2). Options take "--name VALUE" and "--name=VALUE".
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace valdane {

class COptionParser {
  public:
    // Reads one option's value: empty when it is good, otherwise what is wrong with it, read
    // after the option's name ("--scale must be ...").
    using FRead = std::function<std::string(const std::string& value)>;

    // synopsis: the ways to run the program, one a line, without the program's name (a line
    // that starts with a space continues the one before); notes: text printed after the list
    // of options.
    COptionParser(std::string program, std::string synopsis, std::string notes = {});

    // --name without a value: sets target to value.
    template <typename T>
    COptionParser& Switch(const std::string& name, T& target, T value, const std::string& help) {
        T* to = &target;
        return Add(name, {}, help, false, [to, value](const std::string&) {
            *to = value;
            return std::string();
        });
    }
    COptionParser& Flag(const std::string& name, bool& target, const std::string& help) {
        return Switch(name, target, true, help);
    }
    // Any text but an empty one.
    COptionParser& Text(std::string name, std::string meta, std::string& target, std::string help);
    // A whole number from low to high (the help names the range).
    template <typename T>
    COptionParser& Number(const std::string& name, const std::string& meta, T& target,
                          long long low, long long high, std::string help) {
        T* to = &target;
        help +=
            " (" + std::to_string(low) +
            (high == std::numeric_limits<int>::max() ? " or more" : ".." + std::to_string(high)) +
            ")";
        return Add(name, meta, std::move(help), true, [to, low, high](const std::string& text) {
            long long n = 0;
            std::string wrong = ReadNumber(text, low, high, n);
            if (wrong.empty()) *to = static_cast<T>(n);
            return wrong;
        });
    }
    // One of a few words, each standing for a value; the meta shows the words.
    template <typename T>
    COptionParser& Choice(const std::string& name, std::vector<std::pair<std::string, T>> words,
                          T& target, const std::string& help) {
        std::string meta, list;
        for (size_t i = 0; i < words.size(); ++i) {
            meta += (i ? "|" : "") + words[i].first;
            list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i].first;
        }
        T* to = &target;
        return Add(name, meta, help, true,
                   [to, words = std::move(words), list](const std::string& text) {
                       for (const auto& [word, value] : words)
                           if (word == text) {
                               *to = value;
                               return std::string();
                           }
                       return "must be " + list + ", not '" + text + "'";
                   });
    }
    // Any other value: read checks it and stores it.
    COptionParser& Value(std::string name, std::string meta, FRead read, std::string help);
    // The words that are not options (a command, file names), at most `most` of them.
    COptionParser& Arguments(std::vector<std::string>& target, size_t most);

    enum class EResult { Run, Help, Error };
    // Reads the command line (argv[0] is the program); after Error, Error() says what was
    // wrong. The values read so far stay in their targets.
    EResult Parse(int argc, char** argv);
    EResult Parse(const std::vector<std::string>& args);
    const std::string& Error() const { return m_Error; }
    std::string Usage() const;

    // Parse and answer: nullopt when the program goes on, otherwise its exit code (0 after
    // the usage for --help, 2 after an error).
    std::optional<int> ParseOrExit(int argc, char** argv);
    // A mistake on the command line found after parsing (a missing option, two options that
    // exclude each other): prints it and the usage on standard error; returns 2.
    int Fail(const std::string& message) const;

    // Checks a whole number in low..high; empty or what is wrong with it.
    static std::string ReadNumber(const std::string& text, long long low, long long high,
                                  long long& out);

  private:
    struct COption {
        std::string name, meta, help;
        bool takesValue;
        FRead read;
    };
    COptionParser& Add(std::string name, std::string meta, std::string help, bool takesValue,
                       FRead read);

    std::string m_Program, m_Synopsis, m_Notes;
    std::vector<COption> m_Options;
    std::vector<std::string>* m_Arguments = nullptr;
    size_t m_MostArguments = 0;
    std::string m_Error;
};

}  // namespace valdane
