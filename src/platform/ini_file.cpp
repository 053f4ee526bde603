#include "platform/ini_file.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/file_io.h"

namespace valdane {

namespace {

constexpr size_t kMaxSettingsFileSize = 1 << 20;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "[Name]" gives Name.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return false;
    size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return !key.empty() && key.front() != ';' && key.front() != '#';
}

// A value written between one pair of double or single quotes is read without them, so
// that a folder with spaces can be written either way.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

CIniFile::CIniFile(std::string path) : m_Path(std::move(path)) { Load(); }

// A settings file is a few hundred bytes; anything that is not a regular file of a sensible
// size (a FIFO, a device, a runaway file) is read as no settings rather than waited on.
void CIniFile::Load() {
    m_Lines.clear();
    std::string text;
    if (!ReadWholeFile(m_Path, kMaxSettingsFileSize, text)) return;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_Lines.push_back(line);
    }
}

// Written like a save: a temporary file of its own, synced, then renamed over the settings,
// so a full disk or a crash never leaves them empty or half written.
bool CIniFile::Save() const {
    std::string text;
    for (const auto& l : m_Lines) text += l + '\n';
    return ReplaceFile(m_Path, text);
}

int CIniFile::Find(std::string_view section, std::string_view key, int* sectionEnd) const {
    bool inSection = false;
    if (sectionEnd) *sectionEnd = -1;
    for (int i = 0; i < static_cast<int>(m_Lines.size()); ++i) {
        std::string_view name;
        if (SectionName(m_Lines[i], name)) {
            inSection = SameNoCase(name, section);
            if (inSection && sectionEnd) *sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        std::string_view k, v;
        if (KeyOf(m_Lines[i], k, v)) {
            if (sectionEnd) *sectionEnd = i + 1;
            if (SameNoCase(k, key)) return i;
        }
    }
    return -1;
}

std::string CIniFile::GetString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    int i = Find(section, key, nullptr);
    if (i < 0) return std::string(fallback);
    std::string_view k, v;
    KeyOf(m_Lines[static_cast<size_t>(i)], k, v);
    return std::string(Unquoted(v));
}

int CIniFile::GetInt(std::string_view section, std::string_view key, int fallback) const {
    int i = Find(section, key, nullptr);
    if (i < 0) return fallback;
    std::string value = GetString(section, key);
    char* end = nullptr;
    long n = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str()) return 0;  // present but not a number reads as 0
    return static_cast<int>(n);
}

bool CIniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    int end = -1;
    int i = Find(section, key, &end);
    if (i >= 0) {
        m_Lines[static_cast<size_t>(i)] = line;
    } else if (end >= 0) {
        m_Lines.insert(m_Lines.begin() + end, line);
    } else {
        if (!m_Lines.empty() && !m_Lines.back().empty()) m_Lines.emplace_back();
        m_Lines.push_back("[" + std::string(section) + "]");
        m_Lines.push_back(line);
    }
    return Save();
}

bool CIniFile::SetInt(std::string_view section, std::string_view key, int value) {
    return SetString(section, key, std::to_string(value));
}

}  // namespace valdane
