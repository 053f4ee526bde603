/*
 * Finds where the settings file, the five data folders and the save folder lie, for an installed
 * copy as well as one run from its own folder. The resolver takes each data folder from the
 * settings or, failing that, from a fixed list of places, asking through a callback whether to
 * search again when none fits. Its result reaches the settings only when every folder was found.
 * Folders handed back end with a slash, because callers append names directly.
 */
#include "app/data_folders.h"

#include <climits>
#include <cstdlib>

#include "core/big5.h"
#include "core/big5_literal.h"
#include "platform/file_system.h"
#include "platform/message_box.h"

namespace valdane {

namespace {

// A folder path without "..", ending with '/'.
std::string Canonical(const std::string& path) {
    char buffer[PATH_MAX];
    // The call resolves links and ".." but fails for a path that does not exist; the text is then
    // kept as given.
    if (::realpath(path.c_str(), buffer)) return WithTrailingSlash(buffer);
    return WithTrailingSlash(path);
}

}  // namespace

bool IsInstalledCopy(const std::string& exeFolder) {
    // For "/usr/bin/" this tests "/usr/bin/../share/valdane/Data".
    return IsDirectory(WithTrailingSlash(exeFolder) + kInstalledDataFolder + "Data");
}

std::string SettingsFilePath(const std::string& exeFolder, const std::string& baseName) {
    std::string beside = exeFolder + baseName + ".ini";
    // A settings file already beside the program is used even when its folder is read-only. The
    // base name is appended directly, so exeFolder must end with a slash.
    if (!IsInstalledCopy(exeFolder) && (FileExists(beside) || IsWritableDirectory(exeFolder)))
        return beside;
    std::string folder = UserConfigFolder() + "valdane/";
    MakeDirectories(folder);
    return folder + baseName + ".ini";
}

CDataFolderResolver::CDataFolderResolver(CIniFile& ini, std::string exeFolder,
                                         std::function<bool(const std::string&)> askRetry)
    : m_Ini(ini),
      m_ExeFolder(WithTrailingSlash(std::move(exeFolder))),
      m_AskRetry(std::move(askRetry)) {}

std::vector<std::string> CDataFolderResolver::Candidates(const std::string& subFolder) const {
    std::vector<std::string> out{m_ExeFolder + subFolder, m_ExeFolder + "../" + subFolder,
                                 m_ExeFolder + kInstalledDataFolder + subFolder};
    out.push_back(UserDataFolder() + "valdane/" + subFolder);
    for (const auto& d : SystemDataFolders()) out.push_back(d + "valdane/" + subFolder);
    return out;
}

std::string CDataFolderResolver::FindFolder(const std::string& key, const std::string& subFolder) {
    std::string stored = m_Ini.GetString(kSettingsSection, key);
    // An empty or vanished stored path is no error; the search goes on with the default places.
    if (!stored.empty()) {
        auto found = FindPathNoCase(stored);
        if (found && IsDirectory(*found)) return Canonical(*found);
    }
    for (;;) {
        for (const auto& c : Candidates(subFolder)) {
            auto found = FindPathNoCase(c);
            if (found && IsDirectory(*found)) return Canonical(*found);
        }
        // Without a callback one pass decides. After a yes the list is built anew, so a folder
        // that has appeared meanwhile is found.
        if (!m_AskRetry || !m_AskRetry(subFolder)) {
            m_Cancelled = true;
            return {};
        }
    }
}

std::string CDataFolderResolver::HistoryFolder() const {
    // An installed copy keeps the player's saves in his own data folder.
    std::string user = UserDataFolder() + "valdane/History/";
    if (IsInstalledCopy(m_ExeFolder)) {
        MakeDirectories(user);
        return user;
    }
    std::string data = m_ExeFolder + "Data/";
    MakeDirectory(data);
    std::string history = data + "History/";
    MakeDirectory(history);
    if (IsWritableDirectory(history)) return history;
    // A copy in a folder the player cannot write: the saves go to his own data folder.
    MakeDirectories(user);
    return user;
}

CDataPaths CDataFolderResolver::Resolve() {
    CDataPaths p;
    p.m_HistoryPath = HistoryFolder();
    struct CFolder {
        const char* key;
        const char* sub;
        std::string* path;
    } folders[] = {
        {"BitmapPath", "Data/01/", &p.m_BitmapPath}, {"SoundPath", "Data/05/", &p.m_SoundPath},
        {"BgmPath", "Data/03/", &p.m_BgmPath},       {"MovePath", "Data/04/", &p.m_MovePath},
        {"ScriptPath", "Data/02/", &p.m_ScriptPath},
    };
    for (auto& f : folders) {
        *f.path = FindFolder(f.key, f.sub);
        // The first refusal ends the search, so the player is not asked about the remaining
        // folders and the stored settings stay untouched.
        if (m_Cancelled) return p;
    }
    m_Ini.SetString(kSettingsSection, "BitmapPath", p.m_BitmapPath);
    m_Ini.SetString(kSettingsSection, "SoundPath", p.m_SoundPath);
    m_Ini.SetString(kSettingsSection, "BgmPath", p.m_BgmPath);
    m_Ini.SetString(kSettingsSection, "MovePath", p.m_MovePath);
    m_Ini.SetString(kSettingsSection, "ScriptPath", p.m_ScriptPath);
    m_Ini.SetString(kSettingsSection, "HistroyPath", p.m_HistoryPath);
    return p;
}

bool AskForDataFolder(const std::string& folder) {
    // The message is Big5 text, so a name that cannot be converted is replaced by "Data".
    auto name = Utf8ToBig5(folder).value_or(std::string("Data"));
    std::string text =
        std::string("找不到遊戲的資料夾「"_b5) + name +
        std::string("」。\n請確認遊戲已完整安裝（或放入遊戲光碟），然後按「確定」再試一次。"_b5);
    return ShowMessageBox(text, "!!警告!!"_b5, EMessageBoxButtons::OkCancel,
                          EMessageBoxIcon::Warning) == IDOK;
}

}  // namespace valdane
