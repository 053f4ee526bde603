#pragma once
// The content program's commands: build the data folders, verify them, draw contact sheets,
// and derive the country table's geometry from the map.
#include <string>

namespace content {

struct CBuildOptions {
    std::string content;  // the content/ folder
    std::string out;      // the Data folder
    std::string cache;    // drawn pictures by recipe hash (default: <out>/../content-cache)
    int jobs = 0;         // 0: one per core
    bool quiet = false;
    bool partial = false;  // work in progress: catalogue rows without a recipe are let through
};

int Build(const CBuildOptions& options);
// Checks every name of the finished families; prints every miss, returns non-zero on any.
int Verify(const std::string& data, const std::string& content);
int ContactSheets(const std::string& data, const std::string& content, const std::string& outDir);
int Geometry(const std::string& content, bool write);

}  // namespace content
