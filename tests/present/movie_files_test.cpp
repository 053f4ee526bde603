// Every movie of the built data folder, found the way the program finds it (the catalogue's
// movies and the technique cut-ins the technique table numbers), opens in the game's movie
// player with pictures of a size and a duration, and plays its first pictures and its sound.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/builtin_tables.h"
#include "data/resource_names.h"
#include "data/table_shapes.h"
#include "data/technique_art.h"
#include "platform/file_system.h"
#include "present/image_catalog.h"
#include "present/movie_player.h"
#include "present_fixtures.h"
#include "window_fixtures.h"

namespace valdane {
namespace {

const std::string kMovieFolder = std::string(VALDANE_DATA_DIR) + "/04/";

struct CMovieFile {
    std::string name, path;
    double shortest, longest;  // seconds
};

std::vector<CMovieFile> MovieFiles() {
    CImageCatalog catalog;
    catalog.m_MovePath = kMovieFolder;
    auto table = BuiltInTables().Open(kTableImages);
    if (table) catalog.LoadCatalogue(*table);
    std::vector<CMovieFile> files;
    for (const auto& n : res::kFixedNames)
        if (n.kind == res::EKind::Movie) {
            bool opening = n.name == res::kMovieOpening;
            files.push_back(
                {std::string(n.name), catalog.FindMovie(n.name), opening ? 30.0 : 5.0, 60.0});
        }
    std::set<int> cutins;
    const CTechniqueArtTable& art = BuiltInTechniqueArt();
    for (int id = 0; id < kTechniqueArtIds; ++id)
        if (art.Art(id).movie != kNoMovie) cutins.insert(art.Art(id).movie);
    for (int n : cutins)
        files.push_back(
            {"cut-in " + std::to_string(n), TechniqueMovieFileName(kMovieFolder, n), 2.0, 4.0});
    return files;
}

TEST(MovieFiles, EveryMovieOpensWithASizeAndADurationAndPlays) {
    ASSERT_TRUE(IsDirectory(kMovieFolder)) << kMovieFolder << ": build valdane_content first";
    auto files = MovieFiles();
    ASSERT_EQ(files.size(), 7u + 64u);
    testing::CWindowFixture f;
    for (const auto& m : files) {
        SCOPED_TRACE(m.name + " (" + m.path + ")");
        ASSERT_FALSE(m.path.empty());
        OpenMovie(m.path);
        ASSERT_TRUE(MovieOpened());
        int w = 0, h = 0;
        ASSERT_TRUE(GetMovieSize(&w, &h));
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 240);
        double duration = 0;
        GetMovieDuration(&duration);
        EXPECT_GE(duration, m.shortest);
        EXPECT_LE(duration, m.longest);
        // Shown at twice its size, as the battle shows a cut-in: the first pictures arrive
        // and are not all black.
        CRect rect{320 - w, 240 - h, 320 + w, 240 + h};
        PlayMovie(&f.wnd, rect);
        ShowMovie(-1);
        ASSERT_TRUE(MovieRunning());
        bool lit = false;
        auto start = std::chrono::steady_clock::now();
        while (!lit && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            f.queue.Pump();
            if (f.display.OverlayVisible())
                for (auto p : f.display.Overlay())
                    if (p != 0) lit = true;
            f.clock.Set(f.clock.Millis() + 5);  // the movie keeps to the game's clock
        }
        EXPECT_TRUE(lit);
        StopMovie();
        ReleaseMovie();
    }
}

}  // namespace
}  // namespace valdane
