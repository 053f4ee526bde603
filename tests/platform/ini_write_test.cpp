// The settings file is written like a save: on a full disk or a read-only one the old
// settings stay as they were and no temporary file is left beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/small_file_system.h"
#include "../present/present_fixtures.h"
#include "platform/ini_file.h"

namespace valdane {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SettingsWrite, AFailedWriteKeepsTheOldSettingsAndLeavesNoTemporary) {
    struct Case {
        const char* what;
        bool readOnly;
    } cases[] = {{"full disk", false}, {"read-only file system", true}};
    testing::CTempFolder tmp;
    const std::string mount = tmp / "config";
    fs::create_directory(mount);
    const std::string old = "[Valdane]\nBitmapPath=/old/\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = testing::RunOnSmallFileSystem(
            mount, 64 * 1024, c.readOnly,
            [&](const std::string& dir) {
                std::ofstream(dir + "/valdane.ini") << old;
                // Fill what is left of the disk.
                if (std::FILE* f = std::fopen((dir + "/filler").c_str(), "wb")) {
                    std::vector<char> block(4096, 'f');
                    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
                           std::fflush(f) == 0) {
                    }
                    std::fclose(f);
                }
            },
            [&](std::string& report) {
                CIniFile ini(mount + "/valdane.ini");
                bool written = ini.SetString("Valdane", "BitmapPath",
                                             "/a/new/path/long/enough/for/a/block/of/its/own/");
                std::vector<std::string> names;
                for (const auto& e : fs::directory_iterator(mount))
                    names.push_back(e.path().filename());
                std::string now = ReadText(mount + "/valdane.ini");
                report = "written " + std::to_string(written) + ", " +
                         std::to_string(names.size()) + " names, settings '" + now + "'";
                return !written && now == old && names.size() == 2;
            });
        if (!r.staged) {
            std::cout << "not staged here (" << r.text << "): " << c.what << "\n";
            continue;
        }
        EXPECT_TRUE(r.passed) << r.text;
    }
}

TEST(SettingsWrite, EachWriteUsesATemporaryOfItsOwn) {
    testing::CTempFolder tmp;
    const std::string path = tmp / "valdane.ini";
    // What another copy of the program may be writing at this moment.
    testing::WriteFile(path + ".tmp", {'x'});
    CIniFile ini(path);
    ASSERT_TRUE(ini.SetInt("Valdane", "Scale", 2));
    EXPECT_EQ(ReadText(path), "[Valdane]\nScale=2\n");
    EXPECT_EQ(ReadText(path + ".tmp"), "x");
}

// A settings path that is a FIFO, a device or a runaway file reads as no settings at once;
// the alarm ends the test program if the read waits instead.
TEST(SettingsRead, WhatIsNotASettingsFileReadsAsNoSettings) {
    testing::CTempFolder tmp;
    const std::string fifo = tmp / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = tmp / "big.ini";
    {
        std::ofstream out(big, std::ios::binary);
        out << "[Valdane]\nScale=2\n" << std::string(2 << 20, ';') << "\n";
    }
    ::alarm(10);
    for (const std::string& path : {fifo, big, std::string("/dev/zero")}) {
        CIniFile ini(path);
        EXPECT_EQ(ini.GetInt("Valdane", "Scale", 7), 7) << path;
    }
    ::alarm(0);
    const std::string good = tmp / "good.ini";
    testing::WriteFile(good, {'[',  'V', 'a', 'l', 'd', 'a', 'n', 'e', ']',  '\r',
                              '\n', 'S', 'c', 'a', 'l', 'e', '=', '3', '\r', '\n'});
    EXPECT_EQ(CIniFile(good).GetInt("Valdane", "Scale", 7), 3);
}

}  // namespace
}  // namespace valdane
