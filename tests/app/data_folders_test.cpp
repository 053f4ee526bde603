// The data folders and the settings file.
#include "app/data_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../present/present_fixtures.h"
#include "app/game_app.h"
#include "platform/file_system.h"

namespace valdane {
namespace {

using testing::CTempFolder;

// Gives each test a program folder with Data/01 to Data/05 and a separate home folder. Both XDG
// data variables point into that home, so the searches and the saves stay away from the real
// user's folders. SetUp sets them again for each test, because the environment outlives the
// fixture.
class Folders : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
        setenv("XDG_DATA_DIRS", (home / "system").c_str(), 1);
        for (auto d : {"01", "02", "03", "04", "05"})
            std::filesystem::create_directories(exe / "Data/" + d);
    }
    CTempFolder exe, home;
};

TEST_F(Folders, AStoredFolderThatIsMissingIsReplacedAndWrittenBack) {
    CIniFile ini(exe / "valdane.ini");
    ini.SetString(kSettingsSection, "BitmapPath", "/nowhere/01/");
    ini.SetString(kSettingsSection, "HistroyPath", "/somewhere/else/");
    std::filesystem::create_directories(exe / "mine");
    // This folder exists, unlike the one stored for BitmapPath, so the two keys cover both
    // outcomes: a stored value that is kept and one that is replaced.
    ini.SetString(kSettingsSection, "SoundPath", exe / "mine/");
    CDataFolderResolver r(ini, exe.Path(), nullptr);
    CDataPaths p = r.Resolve();
    ASSERT_FALSE(r.Cancelled());
    EXPECT_EQ(p.m_BitmapPath, exe / "Data/01/");
    EXPECT_EQ(p.m_SoundPath, exe / "mine/");  // an existing stored folder is kept
    EXPECT_EQ(p.m_ScriptPath, exe / "Data/02/");
    EXPECT_EQ(p.m_HistoryPath, exe / "Data/History/");  // the stored value is ignored
    EXPECT_TRUE(IsDirectory(exe / "Data/History"));
    // A second CIniFile reads the settings from the disk, which shows that Resolve's changes
    // reached the file and not just the object it was given.
    CIniFile again(exe / "valdane.ini");
    EXPECT_EQ(again.GetString(kSettingsSection, "BitmapPath"), exe / "Data/01/");
    EXPECT_EQ(again.GetString(kSettingsSection, "HistroyPath"), exe / "Data/History/");
}

TEST_F(Folders, TheSearchGoesToTheParentThenToTheDataFolders) {
    CTempFolder other;
    std::string bin = other / "bin/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(other / "data/01");  // the parent's, in other case
    // 02 exists in both the system's and the user's data folder, but beside neither the program
    // nor its parent. 01 exists only in the parent.
    std::filesystem::create_directories(home / "system/valdane/Data/02");
    std::filesystem::create_directories(home / "share/valdane/Data/02");
    CIniFile ini(other / "settings.ini");
    // The callback is asked about a folder that was not found; false means the player cancelled.
    CDataFolderResolver r(ini, bin, [](const std::string&) { return false; });
    auto c = r.Candidates("Data/02/");
    // The list holds places to look, whether they exist or not: bin/Data/02 was never made, yet it
    // comes first. The user's data folder ranks before the system's.
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0], bin + "Data/02/");
    EXPECT_EQ(c[1], bin + "../Data/02/");
    EXPECT_EQ(c[2], bin + "../share/valdane/Data/02/");
    EXPECT_EQ(c[3], home / "share/valdane/Data/02/");
    EXPECT_EQ(c[4], home / "system/valdane/Data/02/");
    CDataPaths p = r.Resolve();
    // The second candidate, bin/../Data/01/, leads to this folder. The path comes back with the ..
    // resolved and with the lower-case spelling found on the disk.
    EXPECT_EQ(p.m_BitmapPath, other / "data/01/");
    EXPECT_TRUE(r.Cancelled());  // no sound folder anywhere, and the player cancelled
}

TEST_F(Folders, OkSearchesAgainAndCancelGivesUp) {
    CTempFolder other;
    CIniFile ini(other / "settings.ini");
    int asked = 0;
    CDataFolderResolver r(ini, other.Path(), [&](const std::string& folder) {
        ++asked;
        // The folder has to exist before true is returned, because true starts the search again.
        // The name passed in is relative, so it can be joined to the program's folder.
        std::filesystem::create_directories(other / folder);  // the player fixed it, pressed OK
        return true;
    });
    CDataPaths p = r.Resolve();
    EXPECT_FALSE(r.Cancelled());
    // The program's folder starts empty, so the questions come from missing data folders. Asking
    // again about a folder that was just made would push the count above 5.
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(p.m_MovePath, other / "Data/04/");
}

TEST_F(Folders, SavesGoToTheUsersDataFolderWhenTheProgramsCannotHoldThem) {
    // A plain file with this name keeps the folder from being created, whatever the permissions
    // are, so the test also works for a user who may write everywhere.
    testing::WriteFile(exe / "Data/History", {0});  // a file where the folder should be
    CIniFile ini(exe / "valdane.ini");
    CDataFolderResolver r(ini, exe.Path(), nullptr);
    EXPECT_EQ(r.Resolve().m_HistoryPath, home / "share/valdane/History/");
    EXPECT_TRUE(IsDirectory(home / "share/valdane/History"));
}

TEST_F(Folders, AnInstalledCopyKeepsSettingsAndSavesInTheUsersFolders) {
    // PREFIX/bin/valdane with its data in PREFIX/share/valdane/Data, all of it writable (an
    // installation into the player's own folder): nothing is written beside the program.
    CTempFolder prefix;
    std::string bin = prefix / "bin/";
    std::filesystem::create_directories(bin);
    for (auto d : {"01", "02", "03", "04", "05"})
        std::filesystem::create_directories(prefix / "share/valdane/Data/" + d);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ASSERT_TRUE(IsInstalledCopy(bin));
    // The fixture's program folder has Data right beside it, which makes it a copy that is not
    // installed.
    EXPECT_FALSE(IsInstalledCopy(exe.Path()));

    std::string settings = SettingsFilePath(bin, "valdane");
    EXPECT_EQ(settings, home / "config/valdane/valdane.ini");
    CIniFile ini(settings);
    CDataFolderResolver r(ini, bin, nullptr);
    CDataPaths p = r.Resolve();
    ASSERT_FALSE(r.Cancelled());
    EXPECT_EQ(p.m_BitmapPath, prefix / "share/valdane/Data/01/");
    EXPECT_EQ(p.m_ScriptPath, prefix / "share/valdane/Data/02/");
    // The data comes from the prefix but the saves do not, even though the prefix is writable:
    // being installed decides this, not a failed attempt to write.
    EXPECT_EQ(p.m_HistoryPath, home / "share/valdane/History/");
    EXPECT_TRUE(IsDirectory(home / "share/valdane/History"));
    EXPECT_FALSE(std::filesystem::exists(bin + "Data"));
    EXPECT_FALSE(std::filesystem::exists(bin + "valdane.ini"));
    // Read back from the file in the config folder, to show that the resolved paths are stored
    // there too.
    EXPECT_EQ(CIniFile(settings).GetString(kSettingsSection, "BgmPath"),
              prefix / "share/valdane/Data/03/");

    // Without XDG_CONFIG_HOME (or with a relative one) the settings go to ~/.config.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes HOME.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.Path().c_str(), 1);
    EXPECT_EQ(SettingsFilePath(bin, "valdane"), home / ".config/valdane/valdane.ini");
    setenv("HOME", oldHome.c_str(), 1);
    // Removed so that the relative value does not reach tests that run later in the same process.
    unsetenv("XDG_CONFIG_HOME");
}

TEST(LaunchOptions, AScreenshotPathIsCheckedBeforeThePlay) {
    CTempFolder tmp;
    std::filesystem::create_directories(tmp / "shots");
    // An empty answer means the path can be used. The picture itself need not exist yet, only its
    // folder.
    EXPECT_EQ(ScreenshotPathProblem(tmp / "shots/a.png"), "");
    EXPECT_NE(ScreenshotPathProblem(tmp / "missing/a.png").find("does not exist"),
              std::string::npos);
    // The path exists here, but as a folder, so no file can be written under that name.
    EXPECT_EQ(ScreenshotPathProblem(tmp / "shots"), "it is a folder");
}

}  // namespace
}  // namespace valdane
