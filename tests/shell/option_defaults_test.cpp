// The three options as the settings file remembers them.
#include "shell/option_defaults.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "campaign/game_main.h"

namespace valdane {
namespace {

// Checks that the music, movie and news-wait options survive a trip through an IProfile kept in a
// map, that stored values outside the accepted ones are ignored, and that odd campaign values are
// normalised on writing. The tests set fields on a CGameMain, call WriteOptionDefaults or
// ReadOptionDefaults, and look at the fields or the map afterwards. The last test runs the same
// two calls with no profile set.
class CMapProfile final : public IProfile {
  public:
    int GetInt(std::string_view key, int fallback) override {
        auto it = values.find(std::string(key));
        // find() is used because operator[] would insert a zero for a missing key, and the next
        // read would then take that zero for a stored value.
        return it == values.end() ? fallback : it->second;
    }
    void SetInt(std::string_view key, int value) override { values[std::string(key)] = value; }
    std::map<std::string, int> values;
};

struct COptions {
    int music, animation, wait;
};

// The braces fill COptions by position, and all three are ints, so a changed order would still
// compile and compare the wrong options.
COptions Of(const CGameMain& g) { return {g.m_MusicOn, g.m_PlayMovies, g.m_NewsWait}; }

TEST(OptionDefaults, WrittenOptionsComeBackInTheNextRun) {
    // Declared outside the block because the first game keeps a pointer to it, and because it
    // alone carries the values over to the second game.
    CMapProfile profile;
    {
        CGameMain g;
        g.SetProfile(&profile);
        g.m_MusicOn = 0;
        g.m_PlayMovies = 1;
        g.m_NewsWait = 5;
        WriteOptionDefaults(g);
    }
    CGameMain next;
    next.SetProfile(&profile);
    ReadOptionDefaults(next);
    COptions o = Of(next);
    EXPECT_EQ(o.music, 0);
    EXPECT_EQ(o.animation, 1);
    EXPECT_EQ(o.wait, 5);
}

// What a hand-edited settings file may hold: only the values the options take count; any
// other leaves the option as it was.
TEST(OptionDefaults, UnusableValuesLeaveTheOptionAlone) {
    struct CCase {
        const char* what;
        std::map<std::string, int> values;
        COptions before, after;
    };
    // The starting values differ between rows so that a reset to some fixed default would show: a
    // stored NewsWait of 3 must leave 1, and a stored 0 must leave 5.
    const CCase cases[] = {
        {"nothing stored", {}, {1, 1, 1}, {1, 1, 1}},
        {"nothing stored keeps what the campaign has", {}, {0, 0, 5}, {0, 0, 5}},
        {"all three", {{"MusicOn", 0}, {"PlayMovies", 0}, {"NewsWait", 5}}, {1, 1, 1}, {0, 0, 5}},
        {"music 7 and speed 3 are no options",
         {{"MusicOn", 7}, {"NewsWait", 3}},
         {1, 1, 1},
         {1, 1, 1}},
        {"speed 0 and negative animation",
         {{"NewsWait", 0}, {"PlayMovies", -1}},
         {0, 0, 5},
         {0, 0, 5}},
        {"music on again", {{"MusicOn", 1}}, {0, 1, 1}, {1, 1, 1}},
    };
    for (const CCase& c : cases) {
        CMapProfile profile;
        profile.values = c.values;
        CGameMain g;
        g.SetProfile(&profile);
        g.m_MusicOn = c.before.music;
        g.m_PlayMovies = c.before.animation;
        g.m_NewsWait = c.before.wait;
        ReadOptionDefaults(g);
        COptions o = Of(g);
        EXPECT_EQ(o.music, c.after.music) << c.what;
        EXPECT_EQ(o.animation, c.after.animation) << c.what;
        EXPECT_EQ(o.wait, c.after.wait) << c.what;
    }
}

// A campaign whose options hold odd values (an old save) still writes values the next run
// can read back.
TEST(OptionDefaults, OddCampaignValuesAreWrittenAsOptions) {
    CMapProfile profile;
    CGameMain g;
    g.SetProfile(&profile);
    // Music 3 is stored as 1 and wait 2 as 5, both values that the reading test above accepts.
    g.m_MusicOn = 3;
    g.m_PlayMovies = 0;
    g.m_NewsWait = 2;
    WriteOptionDefaults(g);
    EXPECT_EQ(profile.values["MusicOn"], 1);
    EXPECT_EQ(profile.values["PlayMovies"], 0);
    EXPECT_EQ(profile.values["NewsWait"], 5);
}

TEST(OptionDefaults, NoSettingsFileChangesNothing) {
    // SetProfile is not called here, so both functions have to cope without a profile.
    CGameMain g;
    g.m_MusicOn = 0;
    ReadOptionDefaults(g);
    WriteOptionDefaults(g);
    EXPECT_EQ(g.m_MusicOn, 0);
}

}  // namespace
}  // namespace valdane
