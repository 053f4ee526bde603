/*
 * Reads whole regular files into memory under a size limit, and writes files through a temporary
 * one that is renamed over the target. Both ReadWholeFile overloads go through ReadInto, which
 * gets its descriptor from OpenRegularFile; the string_view ReplaceFile forwards to the span one,
 * which hands the bytes to WriteAndSync. Errors travel as a false result, or -1 for a descriptor,
 * with the reason put in *why by Fail or FailErrno. A null why drops the reason and changes
 * nothing else.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace valdane {

namespace {

// The result is false every time, so a caller can store the reason and leave in one return
// statement.
bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

bool FailErrno(std::string* why, int error) { return Fail(why, std::strerror(error)); }

// The slash is kept so that a file in the root gives "/" and not an empty name: "maps/a.dat" gives
// "maps/", "/a.dat" gives "/" and "a.dat" gives ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The permissions a new file gets under the process's umask (read from /proc, since
// asking umask() for it would change it for a moment under the other threads).
mode_t NewFileMode() {
    mode_t mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned value;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(f);
    }
    // A umask of 027 gives 0640; the fallback 022, used when no Umask line can be read, gives
    // 0644.
    return 0666 & ~mask;
}

template <class Buffer>
bool ReadInto(const std::string& path, size_t maxSize, Buffer& out, std::string* why) {
    int fd = OpenRegularFile(path, why);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno, so the value is saved first.
        int e = errno;
        ::close(fd);
        return FailErrno(why, e);
    }
    auto tooLarge = [&] {
        return Fail(why, "larger than " + std::to_string(maxSize) +
                             " bytes, the most such a file can hold");
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
        ::close(fd);
        return tooLarge();
    }
    Buffer bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    bool ok = true;
    // bytes never grows past maxSize, so the subtraction in the size check cannot wrap: with a
    // limit of 100 and 90 bytes held, a chunk of 20 is refused because only 10 more fit.
    for (;;) {
        unsigned char chunk[65536];
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = FailErrno(why, errno);
            break;
        }
        if (got == 0) break;
        // The file may have grown since fstat.
        if (static_cast<size_t>(got) > maxSize - bytes.size()) {
            ok = tooLarge();
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    // A failed read leaves the caller's old contents in out.
    if (ok) out = std::move(bytes);
    return ok;
}

}  // namespace

int OpenRegularFile(const std::string& path, std::string* why) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        FailErrno(why, errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        FailErrno(why, e);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(why, S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<std::uint8_t>& out,
                   std::string* why) {
    return ReadInto(path, maxSize, out, why);
}

bool ReadWholeFile(const std::string& path, size_t maxSize, std::string& out, std::string* why) {
    return ReadInto(path, maxSize, out, why);
}

bool WriteAndSync(int fd, std::span<const std::uint8_t> bytes, std::string* why) {
    const std::uint8_t* data = bytes.data();
    size_t left = bytes.size();
    // write may take fewer bytes than asked: after 4 of 10, data moves on by 4 and left becomes 6.
    // An empty span skips the loop and is still synced.
    while (left > 0) {
        ssize_t done = ::write(fd, data, left);
        if (done < 0) {
            if (errno == EINTR) continue;
            return FailErrno(why, errno);
        }
        // Retrying a write that makes no progress could loop forever, so it is reported as a full
        // disk.
        if (done == 0) return FailErrno(why, ENOSPC);
        data += done;
        left -= static_cast<size_t>(done);
    }
    // EINVAL means that this kind of descriptor, such as a pipe, cannot be synced; the bytes were
    // written, so it counts as success.
    if (::fsync(fd) != 0 && errno != EINVAL) return FailErrno(why, errno);
    return true;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why) {
    if (path.empty()) return Fail(why, "no file name");
    // The temporary file sits in the target's folder because rename works only within one file
    // system. mkostemp fills in the X's in place, so temp then holds the real name.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return FailErrno(why, errno);
    struct stat old {};
    // mkostemp creates the file for its owner alone, so the final permissions have to be set
    // before the rename.
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    bool ok = ::fchmod(fd, mode) == 0 || FailErrno(why, errno);
    ok = ok && WriteAndSync(fd, bytes, why);
    // The descriptor is closed on every path, but a close error is reported only when nothing
    // failed earlier, which keeps the first reason in *why.
    if (::close(fd) != 0 && ok) ok = FailErrno(why, errno);
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = FailErrno(why, errno);
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new name reaches the disk with the folder; the file itself is complete either way.
    int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* why) {
    return ReplaceFile(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), why);
}

}  // namespace valdane
