#pragma once
// The data folders and the settings file of the application.
//
// The settings are an INI file named after the program ("valdane.ini") beside it, section
// "Valdane": the six folder keys "BitmapPath", "SoundPath", "BgmPath", "MovePath",
// "ScriptPath", "HistroyPath" (spelled so), the count of completed games "Num" and the
// choice of "Scaling" (auto, whole or fit: how the picture fills the screen). When the
// program's folder cannot be written (an installed copy), the file lives in the user's
// settings folder instead ($XDG_CONFIG_HOME/valdane/).
//
// Each data folder is searched once at start, in the order images, sounds, music, movies,
// scripts: the stored path if it exists, then the program's folder + "Data/01/" (02 ...),
// its parent folder + the same, then the user's and the system's data folders + "valdane/"
// + the same (an installed copy). The save folder is always the program's folder +
// "Data/History/", created when missing, or, when that cannot be written, the user's data
// folder + "valdane/History/". All six resolved paths are written back.
#include <functional>
#include <string>
#include <vector>

#include "campaign/game_main.h"
#include "platform/ini_file.h"

namespace valdane {

inline constexpr const char* kSettingsSection = "Valdane";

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
