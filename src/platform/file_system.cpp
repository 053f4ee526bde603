/*
 * Finds, opens and reads data files whatever the case of their names, creates folders, and works
 * out where the program, its data and its settings live. OpenDataFile and ReadDataFile first turn
 * the given name into a real path with FindPathNoCase, then open or read that path. The folder
 * checks and the creating functions take their paths as they are, with exact case and '/' only.
 * The folder lookups use the environment or /proc and have fallbacks for when these give nothing
 * usable.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/file_io.h"

namespace valdane {

std::string ToPlatformPath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string WithTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

namespace {

// True for a file of any type; stat follows links, so a link to a missing target does not count.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals part ignoring ASCII case.
std::optional<std::string> FindEntryNoCase(const std::string& folder, const std::string& part) {
    // An empty folder is the start of a relative path, hence the current folder.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    // When several names differ only in case, the first one the directory lists is taken.
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, part.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::optional<std::string> FindPathNoCase(std::string_view pathIn) {
    std::string path = ToPlatformPath(pathIn);
    if (path.empty()) return std::nullopt;
    if (Exists(path)) return path;
    // Walk part by part from the root (or the current folder).
    std::string result;
    size_t pos = 0;
    if (path[0] == '/') {
        result = "/";
        pos = 1;
    }
    // The = lets a path with a trailing slash end on an empty last part, so "data/" keeps its
    // slash.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part =
            path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        bool last = slash == std::string::npos;
        if (!part.empty()) {
            std::string candidate = result + part;
            // An exact name is preferred at each level before the folder is searched. With
            // data/map.dat on disk, "Data\MAP.DAT" grows from "data/" to "data/map.dat". A folder
            // once chosen is kept, even if a later part is then not found in it.
            if (part == "." || part == ".." || Exists(candidate)) {
                result = candidate;
            } else {
                auto entry = FindEntryNoCase(result, part);
                if (!entry) return std::nullopt;
                result += *entry;
            }
            if (!last) result += '/';
        } else if (!last && !result.empty() && result.back() != '/') {
            result += '/';
        }
        if (last) break;
        pos = slash + 1;
    }
    // "." and ".." were accepted unchecked, so a path such as "file.txt/." is only found not to
    // exist here.
    if (!Exists(result)) return std::nullopt;
    return result;
}

CFilePtr OpenDataFile(std::string_view path, std::string* why) {
    auto found = FindPathNoCase(path);
    if (!found) {
        if (why) *why = std::strerror(ENOENT);
        return nullptr;
    }
    int fd = OpenRegularFile(*found, why);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        // The reason is taken before close, which could change errno. Only a successful fdopen
        // takes over the descriptor, so on failure it is closed by hand.
        if (why) *why = std::strerror(errno);
        ::close(fd);
    }
    return CFilePtr(f);
}

std::optional<std::vector<unsigned char>> ReadDataFile(std::string_view path, size_t maxSize,
                                                       std::string* why) {
    auto found = FindPathNoCase(path);
    if (!found) {
        if (why) *why = std::strerror(ENOENT);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(*found, maxSize, bytes, why)) return std::nullopt;
    return bytes;
}

bool IsDirectory(std::string_view path) {
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(std::string_view path) {
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeDirectory(std::string_view path) {
    std::string p(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (IsDirectory(p)) return true;
    // The second check covers a folder that another process created after the first one.
    return ::mkdir(p.c_str(), 0755) == 0 || IsDirectory(p);
}

bool MakeDirectories(std::string_view path) {
    std::string p(path);
    // Begins at 1 to skip the root slash: "/a/b/c" makes "/a", then "/a/b". Failures on the way
    // are ignored because the last call then fails too and gives the result.
    for (size_t pos = 1; pos < p.size(); ++pos)
        if (p[pos] == '/') MakeDirectory(p.substr(0, pos));
    return MakeDirectory(p);
}

bool IsWritableDirectory(std::string_view path) {
    std::string p(path);
    // Creating an entry in a folder takes search permission as well as write permission.
    return IsDirectory(p) && ::access(p.c_str(), W_OK | X_OK) == 0;
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string ExecutableBaseName() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "valdane";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    // A dot in first place belongs to the name and is not taken for the start of an extension.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

namespace {
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? WithTrailingSlash(home) : std::string("/tmp/");
}
}  // namespace

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored in favour of the default, as in UserConfigFolder.
    if (xdg && *xdg == '/') return WithTrailingSlash(xdg);
    return HomeFolder() + ".local/share/";
}

std::vector<std::string> SystemDataFolders() {
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    std::string list = xdg && *xdg ? xdg : "/usr/local/share:/usr/share";
    std::vector<std::string> out;
    size_t pos = 0;
    // The listed order is kept, and empty or relative entries are skipped: "/a::b:/c" gives "/a/"
    // and "/c/".
    while (pos <= list.size()) {
        size_t colon = list.find(':', pos);
        std::string part =
            list.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        if (!part.empty() && part[0] == '/') out.push_back(WithTrailingSlash(part));
        if (colon == std::string::npos) break;
        pos = colon + 1;
    }
    return out;
}

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return WithTrailingSlash(xdg);
    return HomeFolder() + ".config/";
}

}  // namespace valdane
