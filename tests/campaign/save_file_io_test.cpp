// The save file on disk: what the loader refuses to open, the reasons a failed save gives,
// and programs saving to one slot at the same time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../core/small_file_system.h"
#include "campaign/game_main.h"
#include "campaign/save_file.h"
#include "core/random.h"

namespace valdane {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and removes it with everything inside afterwards. mkdtemp
// writes the final name into the pattern's own buffer, and m_Dir ends in a slash because file
// names are appended to it directly.
class SaveFileIoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "valdane_save_io_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern + "/";
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Builds the same campaign for the same player on each call, since the clock and seed are
    // fixed. The clock is static, so it outlives the scope; saves go to the test's folder.
    std::unique_ptr<CGameMain> Campaign(int player) const {
        static CFixedClock clock(4321);
        CRandomScope scope(1, &clock);
        auto g = std::make_unique<CGameMain>();
        g->InitCampaign();
        g->ChooseFaction(player);
        g->m_Paths.m_HistoryPath = m_Dir;
        return g;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_Dir;
};

// Runs the load in a child, so that a load that waits forever (as opening a FIFO without a
// writer does) ends as a failure instead of stopping the suite.
struct CLoadOutcome {
    // False until the child has reported, so a pipe or load that fails counts as not finished; the
    // other members mean something only when this is true.
    bool finished = false;
    bool loaded = false;
    bool untouched = false;
    std::string why;
};

// The child sends one message through the pipe: L or R for loaded or refused, U or C for untouched
// or changed, then the reason. "RUnot a regular file" thus reads as refused, untouched, and why.
CLoadOutcome LoadInChild(CGameMain& g, const std::string& path) {
    int out[2];
    if (::pipe(out) != 0) return {};
    // Output still buffered at the fork would be inherited by the child and could be written
    // twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        ::alarm(30);  // only a load that hangs meets this
        // The load works on the child's copy of g, so the parent's campaign stays as it was and
        // one campaign serves every case.
        int before = g.m_PlayerArmy;
        std::string why;
        bool loaded = CSaveFile::LoadFromFile(g, path, &why);
        std::string msg = std::string(1, loaded ? 'L' : 'R') +
                          (g.m_PlayerArmy == before && g.m_FromLoad == 0 ? 'U' : 'C') + why;
        (void)!::write(out[1], msg.data(), msg.size());
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent has closed its write end first; otherwise read would wait for an end of file that
    // never comes.
    std::string msg;
    char buf[256];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) msg.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    CLoadOutcome r;
    // A child ended by the alarm's signal did not exit normally, so WIFEXITED is false and the
    // outcome is a hang or crash, not a refusal.
    r.finished = WIFEXITED(status) && msg.size() >= 2;
    if (r.finished) {
        r.loaded = msg[0] == 'L';
        r.untouched = msg[1] == 'U';
        r.why = msg.substr(2);
    }
    return r;
}

TEST_F(SaveFileIoTest, WhatCannotBeASaveIsRefusedWithoutReadingIt) {
    // Opening the FIFO waits for a writer and /dev/zero has no end, so both must be turned away by
    // their file type before any read.
    const std::string fifo = m_Dir + "fifo.dat", zero = m_Dir + "zero.dat",
                      huge = m_Dir + "huge.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", zero);
    {
        // A sparse file beyond the size any save has.
        std::ofstream(huge, std::ios::binary) << "x";
        fs::resize_file(huge, CSaveFile::kMaxFileSize + 1);
    }
    fs::create_directory(m_Dir + "folder.dat");
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {fifo, "not a regular file"},
        {zero, "not a regular file"},
        {huge, "larger than"},
        {m_Dir + "folder.dat", "a folder"},
        {m_Dir + "missing.dat", std::strerror(ENOENT)},
    };
    auto g = Campaign(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CLoadOutcome r = LoadInChild(*g, c.path);
        ASSERT_TRUE(r.finished) << "the load did not return";
        EXPECT_FALSE(r.loaded);
        EXPECT_TRUE(r.untouched);
        EXPECT_NE(r.why.find(c.reason), std::string::npos) << r.why;
        // The header is read in this process, where no alarm would end a hang, so the FIFO is left
        // out.
        CFileInfo info;
        if (c.path != fifo) {
            EXPECT_FALSE(CSaveFile::ReadHeaderFromFile(c.path, info));
        }
    }
}

TEST_F(SaveFileIoTest, AFailedSaveOnAFullOrReadOnlyDiskSaysWhy) {
    struct Case {
        const char* what;
        bool readOnly;
        int error;
    } cases[] = {
        {"full disk", false, ENOSPC},
        {"read-only file system", true, EROFS},
    };
    const std::string mount = m_Dir + "History";
    fs::create_directory(mount);
    auto old = Campaign(1);
    old->m_Paths.m_HistoryPath = mount + "/";
    auto g = Campaign(6);
    g->m_Paths.m_HistoryPath = mount + "/";
    // The first callback puts faction 1's save in place, the second tries to replace it with
    // faction 6's. Two saves need about 180 KB, more than the 128 KB given, so the new file cannot
    // be completed next to the old one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file system too small for a second save beside the first (one is about 90 KB).
        auto r = testing::RunOnSmallFileSystem(
            mount, 128 * 1024, c.readOnly,
            [&](const std::string&) {
                if (!CSaveFile::Save(*old, 0)) std::fprintf(stderr, "first save failed\n");
            },
            [&](std::string& report) {
                std::string oldFile = Read(mount + "/orvsave0.dat");
                std::string why;
                bool saved = CSaveFile::Save(*g, 0, &why);
                auto back = Campaign(3);
                back->m_Paths.m_HistoryPath = mount + "/";
                bool loads = CSaveFile::Load(*back, 0);
                // One name means the failed save left no temporary file beside the slot.
                size_t names = 0;
                for ([[maybe_unused]] const auto& e : fs::directory_iterator(mount)) ++names;
                report = "saved " + std::to_string(saved) + ", why '" + why + "', old loads " +
                         std::to_string(loads) + " as " + std::to_string(back->m_PlayerArmy) +
                         ", " + std::to_string(names) + " names";
                return !oldFile.empty() && !saved && why == std::strerror(c.error) && loads &&
                       back->m_PlayerArmy == 1 && Read(mount + "/orvsave0.dat") == oldFile &&
                       names == 1;
            });
        if (!r.staged) {
            std::cout << "not staged here (" << r.text << "): " << c.what << "\n";
            continue;
        }
        EXPECT_TRUE(r.passed) << r.text;
    }
}

TEST_F(SaveFileIoTest, ProgramsSavingToOneSlotAtOnceEachGetTheirOwnOutcome) {
    // Three programs save their own campaign into slot 2 over and over. Every save must
    // succeed, and the slot must end as one complete save of one of them.
    constexpr int kPrograms = 3, kSaves = 40;
    const int players[kPrograms] = {1, 4, 6};
    std::vector<pid_t> children;
    std::fflush(nullptr);
    for (int p = 0; p < kPrograms; ++p) {
        pid_t pid = ::fork();
        if (pid == 0) {
            auto g = Campaign(players[p]);
            // The count travels as the exit status, which holds eight bits; the cap keeps a large
            // count from wrapping round to 0.
            int failed = 0;
            for (int i = 0; i < kSaves; ++i)
                if (!CSaveFile::Save(*g, 2)) ++failed;
            ::_exit(failed > 100 ? 100 : failed);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that reported a failure";
    }
    auto back = Campaign(3);
    ASSERT_TRUE(CSaveFile::Load(*back, 2));
    // Which program saves last is left to chance; a whole save of any of the three is right.
    EXPECT_TRUE(back->m_PlayerArmy == 1 || back->m_PlayerArmy == 4 || back->m_PlayerArmy == 6)
        << back->m_PlayerArmy;
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), {}), 1);  // no temporary left
}

}  // namespace
}  // namespace valdane
