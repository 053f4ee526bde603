#pragma once
// Whole files in and out, for every loader and writer of the game and its tools.
//
// Reading takes only regular files (a FIFO, a device such as /dev/zero or a folder is refused
// without waiting on it) and refuses a file larger than the limit its kind allows, before
// anything is allocated for it. Writing replaces a file atomically: the bytes go to a
// temporary file of a unique name beside the target, reach the disk, and only then take the
// target's name, so the target is always either the old file or the complete new one.
//
// Failures give a reason for a person in *why (the system's wording for the system's
// errors: "No space left on device", "Read-only file system" ...); the path is left to the
// caller's message.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdane {

// Opens a regular file for reading; -1 when it cannot be opened or is not a regular file.
// The descriptor is blocking again when returned.
int OpenRegularFile(const std::string& path, std::string* why = nullptr);

// The whole file, when it is a regular file of at most maxSize bytes.
bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<std::uint8_t>& out,
                   std::string* why = nullptr);
bool ReadWholeFile(const std::string& path, size_t maxSize, std::string& out,
                   std::string* why = nullptr);

// Writes all bytes to the descriptor and flushes them to the disk.
bool WriteAndSync(int fd, std::span<const std::uint8_t> bytes, std::string* why = nullptr);

// Replaces path with the bytes (see above). On failure the old file is untouched and no
// temporary file is left behind. A new file gets the permissions the process's umask
// allows; a replaced one keeps its own.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::string* why = nullptr);
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* why = nullptr);

}  // namespace valdane
