// Movie files from outside: any bytes as a file of the movie folder, opened as the game
// opens a movie before it plays it (the container probed, its streams and their decoders
// found, its length and picture size read), then released.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/file_io.h"
#include "present/movie_player.h"

namespace {

std::string TempPath() {
    const char* shm = "/dev/shm";
    std::string folder = ::access(shm, W_OK) == 0 ? shm : "/tmp";
    return folder + "/valdane_movie_fuzz_" + std::to_string(::getpid()) + ".DAT";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = TempPath();
    if (!valdane::ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    valdane::OpenMovie(path);
    double duration = -1.0, position = -1.0;
    valdane::GetMovieDuration(&duration);
    valdane::GetMoviePosition(&position);
    int width = 0, height = 0;
    bool sized = valdane::GetMovieSize(&width, &height);
    if (valdane::MovieOpened()) {
        // An opened movie has a length to wait for and stands at its start.
        if (!(duration > 0.0) || position != 0.0) std::abort();
        if (sized && (width <= 0 || height <= 0)) std::abort();
    } else if (valdane::MovieState() != 0) {
        std::abort();
    }
    valdane::ReleaseMovie();
    if (valdane::MovieState() != 0) std::abort();
    return 0;
}
