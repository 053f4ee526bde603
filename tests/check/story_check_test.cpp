#include "tools/check/story_check.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/big5.h"

using namespace valdane;

namespace {

// A story of a few scripts over the real tables, with every other reference cleared: only
// faction 0 has scripts, and no persuasion, encounter or reinforcement names one.
class StoryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        game.InitCampaign();
        for (CArmy& a : game.m_ArmyList.Records())
            for (auto& e : a.m_EventTable) e = 999;
        game.m_PersuadeList.Release();
        CArmy& a = *game.GetArmy(0);
        a.m_EventTable[0] = 0;   // OP\000
        a.m_EventTable[10] = 0;  // END\000, which asks for the final battle
        Add(1, 0, {"#PUT_KAO[0,0]", "(父親，我一定會查明真相。)", "#PAD_WAIT"});
        Add(4, 0,
            {"#PUT_CG[36,2,0,0]", "#S_CHG[20]", "#S_EFFECT[66]", "(冥門開啟了。)", "#PAD_WAIT",
             "#OUT_C[4,10,42,100,200]"});
        Add(4, 100, {"(勝利。)", "#PAD_WAIT"});
        Add(4, 200, {"(敗北。)", "#PAD_WAIT"});
        for (int b = 0; b < 6; ++b)
            Add(5, 20 + b,
                {"#IF_JMP[2,(迎戰#n退避),1,0,2]", "#LB[1]", "#OUT_C[4,10,52,255,255]", "#LB[2]"});
    }

    void Add(int family, int number, const std::vector<std::string>& utf8) {
        auto& lines = scripts[ScriptEntryName(family, number)];
        lines.clear();
        for (const auto& l : utf8) lines.push_back(*Utf8ToBig5(l));
    }

    CStoryCheckResult Check(std::set<int> families = {}) {
        CStorySources s;
        s.families = std::move(families);
        s.scripts = [this](std::string_view entry) -> std::optional<std::vector<std::string>> {
            auto it = scripts.find(std::string(entry));
            if (it == scripts.end()) return std::nullopt;
            return it->second;
        };
        s.resolves = [this](int, std::string_view name) {
            return !missing.count(std::string(name));
        };
        return CheckStory(game, {}, {}, s);
    }

    // Whether exactly these problems were found, each named by a part of its text.
    static void ExpectProblems(const CStoryCheckResult& r, const std::vector<std::string>& parts) {
        if (r.problems.size() != parts.size()) {
            ADD_FAILURE() << r.problems.size() << " problems, expected " << parts.size();
            for (const auto& p : r.problems) ADD_FAILURE() << "found: " << p;
        }
        for (const auto& part : parts) {
            bool found = false;
            for (const auto& p : r.problems) found = found || p.find(part) != std::string::npos;
            EXPECT_TRUE(found) << "no problem mentions " << part;
        }
    }

    CGameMain game;
    std::map<std::string, std::vector<std::string>> scripts;
    std::set<std::string> missing;
};

TEST_F(StoryFixture, AWholeStoryChecksOut) {
    auto r = Check();
    EXPECT_TRUE(r.problems.empty());
    // The opening, the ending and its two outcomes, the six dragon trials.
    EXPECT_EQ(r.scripts, 10);
}

TEST_F(StoryFixture, ATableNumberWithoutItsScriptIsFound) {
    CArmy& a = *game.GetArmy(0);
    a.m_EventTable[1] = 5;    // an intro movie nobody made
    a.m_EventTable[2] = 16;   // HITSU\016 is not there
    a.m_EventTable[6] = 777;  // the 15-country milestone
    game.GetArmy(3)->m_EventTable[0] = 3;
    scripts.erase(ScriptEntryName(5, 23));
    scripts.erase(ScriptEntryName(4, 200));
    missing.insert("move05");
    ExpectProblems(Check(),
                   {"move05", "HITSU\\016", "ST\\777", "OP\\003", "HITSU\\023", "END\\200"});
}

TEST_F(StoryFixture, WhatAScriptNamesMustExist) {
    Add(1, 0,
        {"#PUT_KAO[0,9000]", "#PUT_KAO[1,3]", "#PUT_CG[119,2,0,0]", "#S_CHG[13]", "#S_EFFECT[45]",
         "#CHARA_JMP[2,0,1,0,5000]", "#LB[1]", "#OUT_C[4,10,77,255,255]", "(一#n二#n三)",
         "(這一行字太長了，遠遠超過了文字視窗所能容納的寬度。)",
         "#IF_JMP[2,(接受同盟#n拒絕),2,0,3]", "#LB[2]", "#LB[3]"});
    missing = {"Face003", "script_cg119", "script_sound4", "script_effect5"};
    ExpectProblems(
        Check(), {"speaker 9000", "Face003", "script_cg119", "script_sound4", "script_effect5",
                  "warrior 5000", "enemy 77", "3 lines", "wider than the text window", "接受同盟"});
}

// Each shown line ends with the space its line break or closing parenthesis leaves: nineteen
// characters and that space fill the 324-pixel window, twenty do not.
TEST_F(StoryFixture, TheWindowHoldsTwoLinesOfNineteenCharacters) {
    const std::string nineteen = "一二三四五六七八九十一二三四五六七八九";
    const struct {
        std::string text;
        bool fits;
    } cases[] = {
        {nineteen, true},
        {nineteen + "#n" + nineteen, true},
        {nineteen + "十", false},
        {nineteen + "十#n短", false},
        {"短#n" + nineteen + "十", false},
        {"一#n二#n三", false},
    };
    for (const auto& c : cases) {
        Add(4, 100, {"(" + c.text + ")", "#PAD_WAIT"});
        auto r = Check();
        EXPECT_EQ(r.problems.empty(), c.fits) << c.text;
    }
}

// A writer checks his own folders: the others' missing scripts are not his problems.
TEST_F(StoryFixture, OnlyTheFamiliesAskedForAreChecked) {
    game.GetArmy(0)->m_EventTable[3] = 777;  // ST\777
    game.GetArmy(0)->m_EventTable[1] = 5;    // the opening's movie
    missing.insert("move05");
    scripts.erase(ScriptEntryName(4, 200));
    ExpectProblems(Check({StoryFamily("ST")}), {"ST\\777"});
    ExpectProblems(Check({StoryFamily("op"), StoryFamily("end")}), {"move05", "END\\200"});
    EXPECT_EQ(StoryFamily("hitsu"), 5);
    EXPECT_EQ(StoryFamily("etc"), 0);
}

// Played through the interpreter, no click may wait on an empty window, whichever warriors
// the player has.
TEST_F(StoryFixture, AClickOnAnEmptyWindowIsFoundOnEveryWay) {
    const std::vector<std::vector<std::string>> cases = {
        {"#PAD_WAIT", "(太遲了。)", "#PAD_WAIT"},
        {"#CHARA_JMP[1,0,1,0]", "(席恩不在。)", "#PAD_WAIT", "#JMP[2]", "#LB[1]", "#PAD_WAIT",
         "#LB[2]"},
    };
    for (const auto& lines : cases) {
        Add(4, 100, lines);
        ExpectProblems(Check(), {"END\\100: waits for a click before any text"});
    }
}

TEST_F(StoryFixture, AnEmptyOrDamagedScriptIsNotAScript) {
    scripts[ScriptEntryName(4, 100)].clear();
    ExpectProblems(Check(), {"END\\100 is empty or damaged"});
}

}  // namespace
