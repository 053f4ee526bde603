#pragma once
// Files and folders as the game needs them. The data folders were made for a file system that
// ignores case, and names inside the program spell the same file ".DAT" and ".dat" and use
// backslashes: OpenDataFile accepts both separators and finds every part of a path whatever
// its case. Folder paths end with a '/'.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdane {

struct CFileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using CFilePtr = std::unique_ptr<std::FILE, CFileCloser>;

// Backslashes become '/'.
std::string ToPlatformPath(std::string_view path);
// Appends a '/' when the path does not end with one (an empty path stays empty).
std::string WithTrailingSlash(std::string path);

// The existing path that matches path when case is ignored in every part (exact matches
// win); nothing when there is none. Backslashes count as separators.
std::optional<std::string> FindPathNoCase(std::string_view path);
// Opens a regular file for reading (binary), its name matched ignoring case; a FIFO, a device
// or a folder is refused without waiting on it. *why (if given) tells why nothing was opened.
CFilePtr OpenDataFile(std::string_view path, std::string* why = nullptr);
// Reads a whole regular file (ignoring case) of at most maxSize bytes, the most a file of its
// kind can hold; nothing when it cannot be read or is larger.
std::optional<std::vector<unsigned char>> ReadDataFile(std::string_view path, size_t maxSize,
                                                       std::string* why = nullptr);

bool IsDirectory(std::string_view path);
bool FileExists(std::string_view path);
// Creates one folder (its parent must exist); true when it exists afterwards.
bool MakeDirectory(std::string_view path);
// Creates a folder and the missing ones above it.
bool MakeDirectories(std::string_view path);
// A folder in which a file can be created.
bool IsWritableDirectory(std::string_view path);

// The folder of the running program, ending with '/'.
std::string ExecutableFolder();
// The program's file name without folder and extension ("valdane").
std::string ExecutableBaseName();

// The user's data folder ($XDG_DATA_HOME or ~/.local/share) and the system's data folders
// ($XDG_DATA_DIRS or /usr/local/share and /usr/share), each ending with '/'.
std::string UserDataFolder();
std::vector<std::string> SystemDataFolders();
// The user's settings folder ($XDG_CONFIG_HOME or ~/.config), ending with '/'.
std::string UserConfigFolder();

}  // namespace valdane
