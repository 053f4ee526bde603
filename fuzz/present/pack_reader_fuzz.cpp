// Image and script packs from outside: a pack directory (index.dat) and a pack file beside it,
// both from the input, read as the game reads its pictures and scripts: every entry the
// directory lists is looked up, read from its pack, turned into a picture and drawn into a
// surface, and every script entry is opened at its offset.
//
// The input is the directory's bytes, the four bytes "PACK", then the pack file's bytes (no
// separator: all of it is the directory, and the pack file is empty). The pack file is written
// under every pack name the directory uses that is a plain file name.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/file_io.h"
#include "present/image_catalog.h"

using valdane::CImageCatalog;

namespace {

std::string TempFolder() {
    const char* shm = "/dev/shm";
    std::string base = ::access(shm, W_OK) == 0 ? shm : "/tmp";
    std::string folder = base + "/valdane_pack_fuzz_" + std::to_string(::getpid()) + "/";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 16 || name[0] == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = TempFolder();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find("PACK");
    std::string_view index = input.substr(0, split);
    std::string_view pack =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 4);
    if (!valdane::ReplaceFile(folder + "index.dat", index)) std::abort();

    CImageCatalog catalog;
    catalog.m_BitmapPath = folder;
    catalog.m_ScriptPath = folder;
    catalog.LoadDirectories();

    std::set<std::string> written;
    const auto& images = catalog.ImageDirectory();
    for (size_t i = 0; i < images.Size() && written.size() < 4; ++i) {
        const std::string& name = images.Record(static_cast<int>(i)).pack;
        if (PlainName(name) && written.insert(name).second &&
            !valdane::ReplaceFile(folder + name + ".dat", pack))
            std::abort();
    }

    for (size_t i = 0; i < images.Size() && i < 16; ++i) {
        const std::string& name = images.Record(static_cast<int>(i)).name;
        auto bytes = catalog.ReadImageBytes(name);
        // What is read is the entry the name finds (the first of its name), no more.
        const auto& r = images.Record(images.FindPackEntry(name));
        if (bytes && (r.length <= 0 || bytes->size() != static_cast<size_t>(r.length)))
            std::abort();
        auto surface = catalog.LoadSurfaceEntry(name);
        if (surface && (surface->Width() <= 0 || surface->Height() <= 0)) std::abort();
        valdane::CFilePtr script = catalog.OpenScriptEntry(name);
        if (script) {
            char line[64];
            (void)std::fread(line, 1, sizeof line, script.get());
        }
    }

    for (const auto& name : written) std::remove((folder + name + ".dat").c_str());
    return 0;
}
