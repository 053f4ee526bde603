#pragma once
// The game's movies, made from content/movies/movies.txt: camera moves over the built pictures
// (the chart, the event and script scenes, the figures), particles, titles in the Kai face and
// a soundtrack mixed from the built music and sounds. Pictures are MPEG-4 and the sound 8-bit
// mono PCM, in a NUT file, encoded bit-exactly so that two builds give the same bytes. Each
// movie is kept in a cache keyed by the hash of its recipe and of every picture and sound it
// uses, so an unchanged movie is not encoded again.
#include <functional>
#include <string>
#include <vector>

#include "catalogue.h"
#include "geometry.h"
#include "world.h"

namespace content {

struct CMovieResult {
    int movies = 0;  // files written
    int made = 0;    // of them, encoded now (not from the cache)
    std::vector<std::string> problems;
};

// Makes every movie into out/04 from the pictures already in out/01 and the sounds and music
// already in out/05 and out/03; `map` places the cameras that look at a country.
CMovieResult BuildMovies(const std::string& contentDir, const std::string& out,
                         const std::string& cacheDir, int jobs, const CWorld& world,
                         const CMapGeometry& map, const std::vector<CCatalogueRow>& catalogue);

// The files below the movie folder the program opens: the catalogue's movies and the technique
// cut-ins "02/NN.dat" the technique table numbers.
std::vector<std::string> NeededMovieFiles(const std::string& contentDir,
                                          const std::vector<CCatalogueRow>& catalogue);

// The mistakes in content/movies/movies.txt, with file and line, and the pictures it shows
// that `drawn` (an image entry, any case) says no recipe draws: checked before anything is
// drawn.
std::vector<std::string> CheckMovieRecipes(const std::string& contentDir, const CWorld& world,
                                           const CMapGeometry& map,
                                           const std::vector<CCatalogueRow>& catalogue,
                                           const std::function<bool(const std::string&)>& drawn);

// Empty when the file opens as a movie with pictures of a size and a duration; otherwise what
// is wrong with it.
std::string CheckMovieFile(const std::string& path);

}  // namespace content
