#pragma once
// A settings file in the INI form ("[Section]" lines, "Key=Value" lines). Section and key
// names compare ignoring case; every write rewrites the file at once, keeping the other
// lines as they were, so the file is always up to date.
#include <string>
#include <string_view>
#include <vector>

namespace valdane {

class CIniFile {
  public:
    explicit CIniFile(std::string path);

    const std::string& Path() const { return m_Path; }
    // The value (without one pair of surrounding quotes), or fallback when the key is missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view fallback = {}) const;
    // A decimal value (leading digits with an optional sign), or fallback.
    int GetInt(std::string_view section, std::string_view key, int fallback) const;
    // Sets the value and writes the file; false when the file could not be written.
    bool SetString(std::string_view section, std::string_view key, std::string_view value);
    bool SetInt(std::string_view section, std::string_view key, int value);

  private:
    void Load();
    bool Save() const;
    // Index of the line of key in section, or -1; *sectionEnd gets the line after the
    // section's last key line (-1 when the section is missing).
    int Find(std::string_view section, std::string_view key, int* sectionEnd) const;

    std::string m_Path;
    std::vector<std::string> m_Lines;
};

}  // namespace valdane
