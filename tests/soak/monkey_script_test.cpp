// The monkey's scripts: every one is a script the game reads, the same seed gives the same
// script, and the event times it hands to the soak are those the game will play them at.
#include "monkey_script.h"

#include <gtest/gtest.h>

#include <set>

#include "app/input_script.h"

namespace valdane {
namespace {

TEST(MonkeyScript, TheGameReadsEveryScriptAndPlaysItsEventsWhenTheSoakThinks) {
    for (std::uint32_t seed : {0u, 1u, 2u, 77u, 4294967295u}) {
        for (bool endGame : {false, true}) {
            CMonkeyPlan plan;
            plan.seed = seed;
            plan.events = 3000;
            plan.endGame = endGame;
            std::vector<std::uint32_t> times;
            std::string text = MonkeyScript(plan, &times);
            std::string error;
            auto script = ParseInputScript(text, &error);
            ASSERT_TRUE(script) << "seed " << seed << ": " << error;
            EXPECT_FALSE(script->endsWithPlay);
            // The waits before the first event are not events; each later line is one,
            // a click or a key (a click is one line, as the soak counts it).
            std::vector<std::uint32_t> played;
            for (const auto& line : script->lines)
                if (line.action != EScriptAction::Wait) played.push_back(line.time);
            EXPECT_EQ(played, times) << "seed " << seed;
            EXPECT_GE(played.size(), 3000u);
            EXPECT_LE(played.size(), 3001u);
        }
    }
}

TEST(MonkeyScript, TheSeedDecides) {
    CMonkeyPlan a, b;
    a.seed = b.seed = 5;
    a.events = b.events = 500;
    EXPECT_EQ(MonkeyScript(a), MonkeyScript(b));
    b.seed = 6;
    EXPECT_NE(MonkeyScript(a), MonkeyScript(b));
}

TEST(MonkeyScript, MostEventsLandWhereThingsHappenAndSomeAnywhere) {
    CMonkeyPlan plan;
    plan.seed = 3;
    plan.events = 20000;
    auto script = ParseInputScript(MonkeyScript(plan), nullptr);
    ASSERT_TRUE(script);
    int panel = 0, keys = 0, right = 0, corners = 0, total = 0;
    std::set<unsigned> keyCodes;
    for (const auto& line : script->lines) {
        if (line.action == EScriptAction::Wait) continue;
        ++total;
        if (line.action == EScriptAction::Key) {
            ++keys;
            keyCodes.insert(line.key);
            continue;
        }
        if (line.action == EScriptAction::RClick) ++right;
        if (line.action == EScriptAction::Click && line.x >= 530 && line.y >= 400) ++panel;
        // Outside every spot the monkey aims at: only its fully random events land there.
        if (line.x < 20 && line.y < 90) ++corners;
    }
    EXPECT_GT(panel, total / 5) << "the command panel";
    EXPECT_GT(right, total / 20) << "the right button";
    EXPECT_GT(keys, total / 25);
    EXPECT_GT(keyCodes.size(), 20u);
    EXPECT_GT(corners, 0) << "no fully random event";
}

// Steered past the end of the game, the monkey answers every right-button event (the system
// menu may be open) with a click on one of the menu's other rows, before anything else can
// pick that row; unless the plan lets it end the game.
TEST(MonkeyScript, SteersPastTheEndOfTheGame) {
    auto right = [](EScriptAction a) {
        return a == EScriptAction::RClick || a == EScriptAction::RDown || a == EScriptAction::RUp ||
               a == EScriptAction::RDouble;
    };
    auto safe = [](const CScriptLine& l) {
        bool inRows = l.x >= 270 && l.x < 374 && l.y >= 160 && l.y < 340;
        bool endGameRow = l.y >= 298 && l.y < 322;
        return l.action == EScriptAction::Click && inRows && !endGameRow;
    };
    for (bool endGame : {false, true}) {
        CMonkeyPlan plan;
        plan.seed = 9;
        plan.events = 20000;
        plan.endGame = endGame;
        auto script = ParseInputScript(MonkeyScript(plan), nullptr);
        ASSERT_TRUE(script);
        int rights = 0, unanswered = 0;
        const CScriptLine* before = nullptr;
        for (const auto& l : script->lines) {
            if (l.action == EScriptAction::Wait) continue;
            if (before && right(before->action)) {
                ++rights;
                if (!safe(l)) ++unanswered;
            }
            before = &l;
        }
        EXPECT_GT(rights, 1000);
        if (endGame)
            EXPECT_GT(unanswered, 0);
        else
            EXPECT_EQ(unanswered, 0);
    }
}

}  // namespace
}  // namespace valdane
