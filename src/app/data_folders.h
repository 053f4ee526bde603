#pragma once
// The data folders and the settings file of the application.
//
// The settings are an INI file named after the program ("valdane.ini") beside it, section
// "Valdane": the six folder keys "BitmapPath", "SoundPath", "BgmPath", "MovePath",
// "ScriptPath", "HistroyPath" (spelled so), the count of completed games "Num" and the
// choice of "Scaling" (auto, whole or fit: how the picture fills the screen). An installed
// copy (the program in PREFIX/bin, its data in PREFIX/share/valdane/Data), or one whose
// folder cannot be written, keeps the file in the user's settings folder instead
// ($XDG_CONFIG_HOME/valdane/, by default ~/.config/valdane/).
//
// Each data folder is searched once at start, in the order images, sounds, music, movies,
// scripts: the stored path if it exists, then the program's folder + "Data/01/" (02 ...),
// its parent folder + the same, the installed data beside it (../share/valdane/ + the same),
// then the user's and the system's data folders + "valdane/" + the same. The save folder is
// the program's folder + "Data/History/", created when missing; an installed copy, or one
// whose folder cannot be written, keeps the saves in the user's data folder +
// "valdane/History/" ($XDG_DATA_HOME, by default ~/.local/share/). All six resolved paths are
// written back.
#include <functional>
#include <string>
#include <vector>

#include "campaign/game_main.h"
#include "platform/ini_file.h"

namespace valdane {

inline constexpr const char* kSettingsSection = "Valdane";
// Where an installed copy's data lies, from the program's folder.
inline constexpr const char* kInstalledDataFolder = "../share/valdane/";

// True for a program installed beside its data (PREFIX/bin and PREFIX/share/valdane/Data).
bool IsInstalledCopy(const std::string& exeFolder);

// Where the settings file of a program in exeFolder goes.
std::string SettingsFilePath(const std::string& exeFolder, const std::string& baseName);

class CSettingsProfile final : public IProfile {
  public:
    explicit CSettingsProfile(CIniFile& ini) : m_Ini(ini) {}
    int GetInt(std::string_view key, int fallback) override {
        return m_Ini.GetInt(kSettingsSection, key, fallback);
    }
    void SetInt(std::string_view key, int value) override {
        m_Ini.SetInt(kSettingsSection, key, value);
    }

  private:
    CIniFile& m_Ini;
};

class CDataFolderResolver final : public IDataPathSource {
  public:
    // askRetry(folder) is asked when a folder is found nowhere: true searches again, false
    // gives up (Resolve then returns with Cancelled() set).
    CDataFolderResolver(CIniFile& ini, std::string exeFolder,
                        std::function<bool(const std::string&)> askRetry);

    CDataPaths Resolve() override;
    bool Cancelled() const { return m_Cancelled; }
    // The places searched for a default sub-folder such as "Data/01/", in order.
    std::vector<std::string> Candidates(const std::string& subFolder) const;

  private:
    std::string FindFolder(const std::string& key, const std::string& subFolder);
    std::string HistoryFolder() const;

    CIniFile& m_Ini;
    std::string m_ExeFolder;
    std::function<bool(const std::string&)> m_AskRetry;
    bool m_Cancelled = false;
};

// The warning shown when a data folder is missing (caption "!!警告!!", OK and Cancel).
bool AskForDataFolder(const std::string& folder);

}  // namespace valdane
