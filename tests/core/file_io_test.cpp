// Whole-file reading and the atomic replace: what they refuse, and the reasons they give.
#include "core/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "small_file_system.h"

namespace valdane {
namespace {

namespace fs = std::filesystem;

// Runs ReadWholeFile, WriteAndSync and ReplaceFile against real files in a fresh temporary folder
// per test, which TearDown deletes with all its contents. The tests provoke refusals with special
// files, size limits, a full device, bad paths and a small mounted file system, then compare the
// reason text with the system's own error string where there is one. After a replace, they also
// look at the old content, the permissions and the names in the folder, so a leftover temporary
// shows up as an extra name.
class FileIoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/valdane-io-XXXXXX";
        m_Dir = std::string(::mkdtemp(pattern)) + "/";
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    void Write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the test goes on to use it.
        std::ofstream(m_Dir + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::string out;
        EXPECT_TRUE(ReadWholeFile(m_Dir + name, 1 << 20, out));
        return out;
    }
    // The names in the folder: a failed or finished replace leaves no temporary behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(m_Dir)) v.push_back(e.path().filename());
        // directory_iterator promises no order; sorting lets the tests compare with a fixed list.
        std::sort(v.begin(), v.end());
        return v;
    }

    std::string m_Dir;
};

TEST_F(FileIoTest, ReadsOnlyRegularFilesWithinTheLimit) {
    Write("five", "12345");
    ASSERT_EQ(::mkfifo((m_Dir + "fifo").c_str(), 0600), 0);
    fs::create_directory(m_Dir + "folder");
    // A link to a device: the refusal has to come from what the link leads to, since the entry in
    // the folder is only a symlink.
    fs::create_symlink("/dev/zero", m_Dir + "zero");
    struct Case {
        std::string path;
        size_t limit;
        bool reads;
        const char* reason;
    } cases[] = {
        {m_Dir + "five", 5, true, ""},
        {m_Dir + "five", 4, false, "larger than 4 bytes"},
        // A FIFO would wait in open for a writer that never comes.
        {m_Dir + "fifo", 100, false, "not a regular file"},
        {m_Dir + "zero", 100, false, "not a regular file"},
        {"/dev/zero", 100, false, "not a regular file"},
        {m_Dir + "folder", 100, false, "a folder"},
        {m_Dir + "missing", 100, false, std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        // Starts with a marker byte, so a refused read that cleared or filled the buffer would be
        // noticed below.
        std::vector<std::uint8_t> bytes = {7};
        std::string why;
        ::alarm(30);  // ends the test program if a read waits forever
        EXPECT_EQ(ReadWholeFile(c.path, c.limit, bytes, &why), c.reads);
        ::alarm(0);
        if (c.reads) {
            EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'1', '2', '3', '4', '5'}));
        } else {
            EXPECT_EQ(bytes, std::vector<std::uint8_t>{7});  // untouched
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
}

TEST_F(FileIoTest, AnOversizedFileIsRefusedBeforeItIsRead) {
    // A sparse file of 4 GB: reading it would take the time and the memory.
    int fd = ::open((m_Dir + "huge").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Extending by ftruncate sets the length without writing data. The off_t cast comes before the
    // shift because 4 << 30 does not fit in a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);
    ::close(fd);
    std::string out, why;
    EXPECT_FALSE(ReadWholeFile(m_Dir + "huge", 16u << 20, out, &why));
    EXPECT_NE(why.find("larger than 16777216 bytes"), std::string::npos) << why;
}

TEST_F(FileIoTest, AFullDiskIsNamedAsSuch) {
    // On Linux, each write to this device fails with ENOSPC, which gives a full disk without
    // filling one.
    int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full here";
    std::vector<std::uint8_t> bytes(100, 1);
    std::string why;
    EXPECT_FALSE(WriteAndSync(fd, bytes, &why));
    ::close(fd);
    EXPECT_EQ(why, std::strerror(ENOSPC));
}

TEST_F(FileIoTest, ReplaceKeepsThePermissionsAndLeavesNoTemporary) {
    ASSERT_TRUE(ReplaceFile(m_Dir + "new", std::string_view("first")));
    EXPECT_EQ(Read("new"), "first");
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022, the new file is expected to have 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(m_Dir + "new").permissions(), fs::perms(0666 & ~mask));

    ::chmod((m_Dir + "new").c_str(), 0640);
    // 0640 differs from what a new file gets under the common mask 022, so the check after this
    // replace shows that the mode was taken over from the old file.
    ASSERT_TRUE(ReplaceFile(m_Dir + "new", std::string_view("second")));
    EXPECT_EQ(Read("new"), "second");
    EXPECT_EQ(fs::status(m_Dir + "new").permissions(), fs::perms(0640));
    EXPECT_EQ(Names(), std::vector<std::string>{"new"});
}

TEST_F(FileIoTest, TheTemporaryIsTheReplacesOwn) {
    // Names another program (or an older version of this one) may be using right now for
    // its own save: they are neither removed nor in the way.
    Write("slot.dat", "old");
    Write("slot.dat.tmp", "another program's save in progress");
    // Takes the name that a mkstemp-style pattern has before its X characters are filled in, so
    // using the pattern literally would collide with this folder.
    fs::create_directory(m_Dir + "slot.dat.XXXXXX");
    ASSERT_TRUE(ReplaceFile(m_Dir + "slot.dat", std::string_view("new")));
    EXPECT_EQ(Read("slot.dat"), "new");
    EXPECT_EQ(Read("slot.dat.tmp"), "another program's save in progress");
    // Byte order puts the capital X before the small t, hence this sequence after sorting.
    EXPECT_EQ(Names(), (std::vector<std::string>{"slot.dat", "slot.dat.XXXXXX", "slot.dat.tmp"}));
}

TEST_F(FileIoTest, AFailedReplaceGivesTheReasonAndKeepsTheOldFile) {
    // A regular file used as a folder in the second case's path, which is what makes the system
    // answer ENOTDIR.
    Write("folder-file", "x");
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {m_Dir + "missing/slot.dat", ENOENT},
        {m_Dir + "folder-file/slot.dat", ENOTDIR},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        EXPECT_FALSE(ReplaceFile(c.path, std::string_view("bytes"), &why));
        // An error of 0 marks the case that fails without a system error and has its own text.
        EXPECT_EQ(why, c.error ? std::strerror(c.error) : "no file name");
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"folder-file"});
}

TEST_F(FileIoTest, AFullOrReadOnlyFileSystemGivesTheReasonAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        bool readOnly;
        int error;
    } cases[] = {
        {"full disk", false, ENOSPC},
        {"read-only file system", true, EROFS},
    };
    const std::string mount = m_Dir + "mnt";
    // The mount point has to exist before a file system can be mounted on it.
    fs::create_directory(mount);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = testing::RunOnSmallFileSystem(
            mount, 64 * 1024, c.readOnly,
            [](const std::string& dir) { std::ofstream(dir + "/slot.dat") << "old"; },
            [&](std::string& report) {
                // 256 KiB is four times the 64 KiB asked for the file system, so the new content
                // cannot fit beside or in place of the old.
                const std::string big(256 * 1024, 'n');
                std::string why;
                bool replaced = ReplaceFile(mount + "/slot.dat", big, &why);
                std::string old;
                ReadWholeFile(mount + "/slot.dat", 1 << 20, old);
                size_t names = 0;
                // Counts the entries left in the mount: exactly one, the old slot.dat, means that
                // the failed replace left no temporary.
                for ([[maybe_unused]] const auto& e : fs::directory_iterator(mount)) ++names;
                report = "replaced " + std::to_string(replaced) + ", why '" + why + "', old '" +
                         old + "', " + std::to_string(names) + " names";
                // All four conditions must hold; the report above spells out each value, so a
                // failure shows which one broke.
                return !replaced && why == std::strerror(c.error) && old == "old" && names == 1;
            });
        // Where the file system could not be set up, the case is printed and passed over, and the
        // loop goes on to the next one.
        if (!r.staged) {
            std::cout << "not staged here (" << r.text << "): " << c.what << "\n";
            continue;
        }
        EXPECT_TRUE(r.passed) << r.text;
    }
}

}  // namespace
}  // namespace valdane
