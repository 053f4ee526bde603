// valdane-monkey: the monkey soak. Plays the real program headless on the fixed clock with
// random input scripts until the campaign has gone through the months asked for, with the
// campaign's promises checked at every change of month (--check-months). It fails when the
// program crashes or a sanitizer stops it, when a promise is broken, and when a scene hangs:
// a scene other than the map that does not come back to it, or the map without a change of
// month, for longer than --stall seconds of the machine's time (the fixed clock runs as fast
// as the machine goes, so that is many minutes of the game's time).
//
// The program runs from a copy of its own in --home, its data linked there but for its saves,
// so the monkey's saves and loads stay apart from the build's slots. When the program ends
// before the months are through (its script ran out, or the monkey ended the game through the
// system menu) the monkey starts it again: on the newest save when there is one, otherwise on
// a new campaign, with the next script.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/options.h"
#include "monkey_script.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSynopsis = "--program VALDANE --home DIR [options]";
constexpr const char* kNotes =
    "Exit codes: 0 the months were played through, 1 the monkey found a fault (a crash, a\n"
    "sanitizer's report, a broken promise, a hang; what it was on standard error), 2 a\n"
    "mistake on the command line.";

constexpr int kExitBrokenPromise = 5;  // the program's --check-months

struct COptions {
    std::string program;
    std::string home;
    long long seed = 1;
    int months = 24;
    int faction = -1;  // -1: drawn from the seed
    int events = 100000;
    int stall = 60;
    int runs = 200;
    bool endGame = false;
    bool verbose = false;
};

struct CFigures {
    int months = 0;
    long long events = 0;
    int runs = 0;
    int ended = 0;      // starts that ended on their own (the script ran out, the game was ended)
    int campaigns = 0;  // campaigns played to their end (lost or won)
    std::map<std::string, int> scenes;
    std::map<std::string, int> dialogs;
};

// The program copied into home, the data beside it linked entry by entry but for the saves.
bool PrepareHome(const std::string& program, const fs::path& home, fs::path& copy,
                 std::string& why) {
    std::error_code e;
    fs::path source = fs::absolute(program);
    fs::path data = source.parent_path() / "Data";
    fs::create_directories(home / "Data" / "History", e);
    if (e) {
        why = "cannot make " + (home / "Data" / "History").string() + ": " + e.message();
        return false;
    }
    copy = home / source.filename();
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing, e);
    if (e) {
        why = "cannot copy " + program + ": " + e.message();
        return false;
    }
    for (const auto& entry : fs::directory_iterator(data, e)) {
        fs::path link = home / "Data" / entry.path().filename();
        if (entry.path().filename() == "History" || fs::exists(fs::symlink_status(link))) continue;
        fs::create_symlink(entry.path(), link, e);
        if (e) {
            why = "cannot link " + link.string() + ": " + e.message();
            return false;
        }
    }
    if (e) {
        why = "cannot read " + data.string() + ": " + e.message();
        return false;
    }
    for (const auto& entry : fs::directory_iterator(home / "Data" / "History"))
        fs::remove(entry.path(), e);
    return true;
}

// The slot of the newest save in home, -1 when there is none.
int NewestSave(const fs::path& home) {
    int best = -1;
    fs::file_time_type newest{};
    for (int slot = 0; slot < 5; ++slot) {
        fs::path file = home / "Data" / "History" / ("orvsave" + std::to_string(slot) + ".dat");
        std::error_code e;
        auto when = fs::last_write_time(file, e);
        if (e) continue;
        if (best < 0 || when > newest) {
            best = slot;
            newest = when;
        }
    }
    return best;
}

std::string Tail(const fs::path& file, size_t most) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > most ? "..." + text.substr(text.size() - most) : text;
}

class CRun {
  public:
    CRun(const COptions& o, CFigures& figures) : m_O(o), m_Figures(figures) {}

    enum class EEnd { Through, Ended, Over, Fault };

    // One start of the program; a fault is described in m_Fault.
    EEnd Play(const fs::path& program, const fs::path& home, int run) {
        valdane::CMonkeyPlan plan;
        plan.seed = static_cast<std::uint32_t>(m_O.seed * 1000003ll + run);
        plan.events = m_O.events;
        plan.endGame = m_O.endGame;
        fs::path script = home / ("monkey" + std::to_string(run % 2) + ".txt");
        {
            std::ofstream out(script, std::ios::binary | std::ios::trunc);
            out << valdane::MonkeyScript(plan, &m_Times);
            if (!out) return Fail("cannot write " + script.string());
        }
        std::vector<std::string> args = {
            program.string(), "--headless",   "--check-months",         "--input",
            script.string(),  "--rand-state", std::to_string(plan.seed)};
        int slot = NewestSave(home);
        if (slot >= 0) {
            args.insert(args.end(), {"--load", std::to_string(slot)});
            m_Start = "--load " + std::to_string(slot);
        } else {
            int faction = m_O.faction >= 0 ? m_O.faction : static_cast<int>(plan.seed % 40);
            args.insert(args.end(), {"--new", std::to_string(faction)});
            m_Start = "--new " + std::to_string(faction);
        }
        m_Errors = home / "stderr.txt";
        m_Command.clear();
        for (const auto& a : args) m_Command += (m_Command.empty() ? "" : " ") + a;

        int out[2];
        if (pipe(out) != 0) return Fail("cannot make a pipe");
        pid_t child = fork();
        if (child < 0) return Fail("cannot start the program");
        if (child == 0) {
            // A group of its own, so that a hang's end takes whatever it started with it.
            setpgid(0, 0);
            dup2(out[1], STDOUT_FILENO);
            int err = open(m_Errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            int nothing = open("/dev/null", O_RDONLY);
            if (nothing >= 0) dup2(nothing, STDIN_FILENO);
            close(out[0]);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (chdir(home.c_str()) != 0) _exit(126);
            std::vector<char*> argv;
            argv.reserve(args.size() + 1);
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        setpgid(child, child);
        close(out[1]);
        m_LastTime = 0;
        EEnd end = Watch(out[0], child);
        close(out[0]);
        // The events played up to the last change of month.
        m_Figures.events +=
            std::upper_bound(m_Times.begin(), m_Times.end(), m_LastTime) - m_Times.begin();
        return end;
    }

    std::string m_Fault;

  private:
    EEnd Fail(std::string why) {
        m_Fault = std::move(why);
        return EEnd::Fault;
    }

    void Line(const std::string& line) {
        m_Last.push_back(line);
        if (m_Last.size() > 12) m_Last.pop_front();
        if (line.rfind("scene ", 0) == 0) {
            std::string name = line.substr(6);
            if (name.find(' ') != std::string::npos) return;  // "refused"
            ++m_Figures.scenes[name];
            m_Scene = name;
            m_SceneSince = Clock::now();
            // The blank scene that stands for the end of a campaign (the game lost or won)
            // where no screen of its own exists yet: nothing leads on from it.
            if (name == "CScene") m_Over = true;
        } else if (line.rfind("dialog ", 0) == 0) {
            std::string name = line.substr(7, line.find(' ', 7) - 7);
            ++m_Figures.dialogs[name];
        } else if (line.rfind("month ", 0) == 0) {
            ++m_Figures.months;
            size_t at = line.find(" time ");
            if (at != std::string::npos)
                m_LastTime =
                    static_cast<std::uint32_t>(std::strtoul(line.c_str() + at + 6, nullptr, 10));
            m_MonthSince = Clock::now();
        }
    }

    // What the program printed last, for a fault's description.
    std::string Context() const {
        std::string text = "  started with: " + m_Command + "\n  its last lines:\n";
        for (const auto& l : m_Last) text += "    " + l + "\n";
        std::string errors = Tail(m_Errors, 4000);
        if (!errors.empty()) text += "  its errors:\n" + errors;
        return text;
    }

    EEnd Watch(int fd, pid_t child) {
        m_Scene = "(none yet)";
        m_Over = false;
        m_SceneSince = m_MonthSince = Clock::now();
        m_Last.clear();
        std::string partial;
        bool stopped = false;  // the monkey ended it: the months are through
        Clock::time_point stoppedAt;
        std::string hang;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            int ready = poll(&p, 1, 250);
            if (ready > 0) {
                char buffer[4096];
                ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0) break;
                partial.append(buffer, static_cast<size_t>(n));
                size_t at;
                while ((at = partial.find('\n')) != std::string::npos) {
                    Line(partial.substr(0, at));
                    partial.erase(0, at + 1);
                }
            }
            if (!hang.empty()) continue;
            auto now = Clock::now();
            auto seconds = [&](Clock::time_point since) {
                return std::chrono::duration_cast<std::chrono::seconds>(now - since).count();
            };
            if (stopped) {
                if (seconds(stoppedAt) > m_O.stall) {
                    hang = "the program did not end in " + std::to_string(m_O.stall) +
                           " s after SIGTERM";
                    kill(-child, SIGKILL);
                }
                continue;
            }
            if (m_Over || m_Figures.months >= m_O.months) {
                // A clean end (the program's SIGTERM handler), so the leak check runs too.
                kill(child, SIGTERM);
                stopped = true;
                stoppedAt = now;
                continue;
            }
            bool onMap = m_Scene == "CMainMapScene";
            if (!onMap && seconds(m_SceneSince) > m_O.stall)
                hang = "the scene " + m_Scene + " did not come back to the map in " +
                       std::to_string(m_O.stall) + " s";
            else if (seconds(m_MonthSince) > m_O.stall && seconds(m_SceneSince) > m_O.stall)
                hang = "no month passed in " + std::to_string(m_O.stall) + " s, in the scene " +
                       m_Scene;
            if (!hang.empty()) {
                kill(-child, SIGKILL);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!hang.empty()) return Fail("a hang: " + hang + "\n" + Context());
        if (WIFSIGNALED(status) && !(stopped && WTERMSIG(status) == SIGTERM) &&
            !(WTERMSIG(status) == SIGTERM && m_Over))
            return Fail("the program was killed by signal " + std::to_string(WTERMSIG(status)) +
                        " (" + strsignal(WTERMSIG(status)) + ")\n" + Context());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        if (code == kExitBrokenPromise) return Fail("a broken promise\n" + Context());
        if (code != 0)
            return Fail("the program ended with exit code " + std::to_string(code) + "\n" +
                        Context());
        if (m_Over) {
            ++m_Figures.campaigns;
            if (m_O.verbose)
                std::fprintf(stderr, "valdane-monkey: %s: the campaign is over\n",
                             m_Command.c_str());
            return EEnd::Over;
        }
        if (m_O.verbose && !stopped) {
            std::fprintf(stderr, "valdane-monkey: %s ended on its own after:\n", m_Command.c_str());
            for (const auto& l : m_Last) std::fprintf(stderr, "    %s\n", l.c_str());
        }
        return stopped ? EEnd::Through : EEnd::Ended;
    }

    const COptions& m_O;
    CFigures& m_Figures;
    fs::path m_Errors;
    std::string m_Command;
    std::string m_Start;
    std::string m_Scene;
    Clock::time_point m_SceneSince, m_MonthSince;
    std::deque<std::string> m_Last;
    std::vector<std::uint32_t> m_Times;  // the events' times in the script
    std::uint32_t m_LastTime = 0;        // the game's clock at the last change of month
    bool m_Over = false;                 // the campaign reached its end
};

}  // namespace

int main(int argc, char** argv) {
    COptions o;

    valdane::COptionParser options("valdane-monkey", kSynopsis, kNotes);
    options.Text("program", "VALDANE", o.program, "the game program to play")
        .Text("home", "DIR", o.home, "where the program's copy and its saves live")
        .Number("seed", "S", o.seed, 0, 4294967295ll, "the monkey's seed")
        .Number("months", "N", o.months, 1, 100000, "the months to play through")
        .Number("faction", "F", o.faction, 0, 39, "the faction of a new campaign (default drawn)")
        .Number("events", "N", o.events, 10, 10000000, "input events of one start's script")
        .Number("stall", "SECONDS", o.stall, 1, 3600,
                "how long a scene may stay without coming back to the map, or the map without "
                "a change of month")
        .Number("runs", "N", o.runs, 1, 100000, "the most starts of the program")
        .Flag("verbose", o.verbose, "tells how each start of the program ended")
        .Flag("end-game", o.endGame,
              "the monkey may end the game through the system menu (it starts again then); "
              "by default it steers past that row");
    if (auto exit = options.ParseOrExit(argc, argv)) return *exit;
    if (o.program.empty() || o.home.empty()) return options.Fail("--program and --home are needed");

    fs::path home = fs::absolute(o.home);
    fs::path program;
    std::string why;
    if (!PrepareHome(o.program, home, program, why)) {
        std::fprintf(stderr, "valdane-monkey: %s\n", why.c_str());
        return 1;
    }
    CFigures figures;
    auto started = Clock::now();
    int idle = 0;  // starts in a row that got no month through
    for (int run = 0;; ++run) {
        if (run >= o.runs) {
            std::fprintf(stderr, "valdane-monkey: %d starts played only %d of %d months\n", run,
                         figures.months, o.months);
            return 1;
        }
        int monthsBefore = figures.months;
        CRun r(o, figures);
        ++figures.runs;
        CRun::EEnd end = r.Play(program, home, run);
        if (end == CRun::EEnd::Fault) {
            std::fprintf(stderr, "valdane-monkey: seed %lld, start %d, month %d: %s", o.seed, run,
                         figures.months, r.m_Fault.c_str());
            return 1;
        }
        if (end == CRun::EEnd::Through) break;
        if (end == CRun::EEnd::Over) {
            // The next start is a new campaign: the saves of the old one go.
            std::error_code e;
            for (const auto& entry : fs::directory_iterator(home / "Data" / "History", e))
                fs::remove(entry.path(), e);
            idle = 0;
            continue;
        }
        ++figures.ended;
        idle = figures.months == monthsBefore ? idle + 1 : 0;
        if (idle >= 5) {
            std::fprintf(stderr, "valdane-monkey: five starts in a row got no month through\n");
            return 1;
        }
    }
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf(
        "monkey seed %lld months %d events %lld starts %d (%d ended early, %d campaigns over) "
        "seconds %.1f\n",
        o.seed, figures.months, figures.events, figures.runs, figures.ended, figures.campaigns,
        seconds);
    std::printf("monkey scenes");
    for (const auto& [name, n] : figures.scenes) std::printf(" %s:%d", name.c_str(), n);
    std::printf("\nmonkey dialogs");
    for (const auto& [name, n] : figures.dialogs) std::printf(" %s:%d", name.c_str(), n);
    std::printf("\n");
    return 0;
}
