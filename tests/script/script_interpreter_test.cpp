// The event scripts: every command parsed into its record, the run with its waits, jumps and
// choices, the story-battle request, and every script of the built packs run to its end.
#include "script/script_interpreter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "data/builtin_tables.h"
#include "data/resource_names.h"
#include "data/table_shapes.h"
#include "present/image_catalog.h"
#include "script/script_file.h"

namespace valdane {
namespace {

// Ten places of which six are filled; 999 marks an empty one. The sixth member, 12, matters:
// battle scripts leave it out when they place faces, while CHARA_JMP counts it.
constexpr std::array<int, 10> kMembers{7, 8, 9, 10, 11, 12, 999, 999, 999, 999};

// A line that makes no record gives a default record instead of an access past the end of an empty
// list, so the mistake shows up as a wrong type. Family 3 is the default because it keeps the face
// side as written.
CScriptRecord One(const std::string& line, int family = 3) {
    auto records = ParseScript({line}, family, kMembers);
    return records.empty() ? CScriptRecord{} : records[0];
}

// What the interpreter asked of the screen, one line per call; choices answered in turn.
class CRecordingStage final : public IScriptStage {
  public:
    void ShowFace(int slot, int side) override { Log("face " + N(slot) + " " + N(side)); }
    // The log keeps the order of the calls for the run tests. The sets gather the names over a
    // whole run, so that the test of the built packs can look each one up in the catalogue.
    void LoadPicture(const std::string& name) override {
        Log("load " + name), pictures.insert(name);
    }
    void ShowPicture(int mode, int x, int y) override {
        Log("cg " + N(mode) + " " + N(x) + " " + N(y));
    }
    void PlayMusic(const std::string& name) override { Log("music " + name), music.insert(name); }
    void PlayEffect(const std::string& name) override {
        Log("effect " + name), sounds.insert(name);
    }
    void ChangeColor(int from, int to, bool fade) override {
        Log("color " + N(from) + " " + N(to) + (fade ? " fade" : ""));
    }
    void ShowText(const std::string& text) override { Log("text " + text); }
    // With no answers left it takes the first branch, yet still counts the question. The walk over
    // the built scripts relies on this: asked larger than the number of answers given means there
    // are second branches it has not tried.
    int AskChoice(const std::string& labels) override {
        Log("choice " + labels);
        ++asked;
        if (answers.empty()) return 1;
        int c = answers.front();
        answers.erase(answers.begin());
        return c;
    }
    std::vector<std::string> log;
    std::vector<int> answers;
    int asked = 0;
    std::set<std::string> pictures, music, sounds;

  private:
    static std::string N(int v) { return std::to_string(v); }
    void Log(const std::string& s) { log.push_back(s); }
};

TEST(ScriptParse, EachCommandFillsItsRecord) {
    // Fields that a command does not use must stay at -1, so each row also checks that nothing
    // else was touched.
    struct Case {
        std::string line;
        int type, faceId, faceSide, cgId, cgMode, music, effect, label, label2, colorLevel;
    };
    // Some arguments are translated, not stored: S_CHG 18 becomes music 9, while 5 and 99 become
    // 0, and S_EFFECT 45 becomes effect 5. Three colours at or below 0 give level 0, three at or
    // above 255 give 255, and the mixed 255, 0, 255 gives 128.
    const Case cases[] = {
        {"#PUT_KAO[1,23]", 1, 23, 1, -1, -1, -1, -1, -1, -1, -1},
        {"  # put_kao [ 0 , 23 ]  ", 1, 23, 0, -1, -1, -1, -1, -1, -1, -1},
        {"#PUT_CG[4,1,30,40]", 2, -1, -1, 4, 1, -1, -1, -1, -1, -1},
        {"#PUT_CGC[5]", 2, -1, -1, 5, 2, -1, -1, -1, -1, -1},
        {"#S_CHG[18]", 3, -1, -1, -1, -1, 9, -1, -1, -1, -1},
        {"#S_CHG[5]", 3, -1, -1, -1, -1, 0, -1, -1, -1, -1},
        {"#S_CHG[99]", 3, -1, -1, -1, -1, 0, -1, -1, -1, -1},
        {"#S_EFFECT[45]", 4, -1, -1, -1, -1, -1, 5, -1, -1, -1},
        {"#PAD_WAIT", 5, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {"#JMP[3]", 7, -1, -1, -1, -1, -1, -1, 3, -1, -1},
        {"#LB[x]", 8, -1, -1, -1, -1, -1, -1, 0, -1, -1},  // no digits read as 0
        {"#LB", 8, -1, -1, -1, -1, -1, -1, 0, -1, -1},     // a missing argument too
        {"#IF_JMP[2,(yes#nno),4,9,5]", 12, -1, -1, -1, -1, -1, -1, 4, 5, -1},
        {"#COLOR_CHG[0,0,-3,1]", 10, -1, -1, -1, -1, -1, -1, -1, -1, 0},
        {"#COLOR_CHG[255,300,255,0]", 10, -1, -1, -1, -1, -1, -1, -1, -1, 255},
        {"#COLOR_CHG[255,0,255,0]", 10, -1, -1, -1, -1, -1, -1, -1, -1, 128},
        {"(words)", 15, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        CScriptRecord r = One(c.line);
        EXPECT_EQ(r.type, c.type) << c.line;
        EXPECT_EQ(r.faceId, c.faceId) << c.line;
        EXPECT_EQ(r.faceSide, c.faceSide) << c.line;
        EXPECT_EQ(r.cgId, c.cgId) << c.line;
        EXPECT_EQ(r.cgMode, c.cgMode) << c.line;
        EXPECT_EQ(r.music, c.music) << c.line;
        EXPECT_EQ(r.effect, c.effect) << c.line;
        EXPECT_EQ(r.label, c.label) << c.line;
        EXPECT_EQ(r.label2, c.label2) << c.line;
        EXPECT_EQ(r.colorLevel, c.colorLevel) << c.line;
    }
    // The opening parenthesis goes, the closing one becomes a space, and #n becomes a space and a
    // line break, so a choice's two labels end up on two lines of one text.
    EXPECT_EQ(One("#IF_JMP[2,(yes#nno),4,9,5]").text, "yes \nno ");
    EXPECT_EQ(One("#COLOR_CHG[0,0,0,1]").colorFade, 1);
    CScriptRecord cg = One("#PUT_CG[4,1,30,40]");
    EXPECT_EQ(cg.cgX, 30);
    EXPECT_EQ(cg.cgY, 40);
    // PUT_CGC takes a picture number alone; its position is set to 0 and does not stay at -1.
    EXPECT_EQ(One("#PUT_CGC[5]").cgX, 0);

    // The first argument counts the ids that follow the label: 3 ids, label 6, then 7, 12 and 40.
    // Places in values that are not used stay at -1.
    CScriptRecord chara = One("#CHARA_JMP[3,0,6,7,12,40]");
    EXPECT_EQ(chara.label, 6);
    EXPECT_EQ(chara.values, (std::array<int, 8>{7, 12, 40, -1, -1, -1, -1, -1}));
    // OUT_C shares the values array with CHARA_JMP but fills its upper half: the count 4 is
    // followed by 10, 3, 255, 255, which go to places 4 to 7.
    EXPECT_EQ(One("#OUT_C[4,10,3,255,255]").values,
              (std::array<int, 8>{-1, -1, -1, -1, 10, 3, 255, 255}));
    // Five values do not fit the four places, so none of them is stored.
    CScriptRecord outBad = One("#OUT_C[5,1,2,3,4,5]");
    EXPECT_EQ(outBad.type, kScriptOut) << "the record is still made";
    EXPECT_EQ(outBad.values, (std::array<int, 8>{-1, -1, -1, -1, -1, -1, -1, -1}));
}

// Of these lines one makes a record. A comment is skipped even though it holds a parenthesis, the
// line ending after the kept text is removed, and the lower-case end stops the parse before the
// last line.
TEST(ScriptParse, IgnoredLinesAndEnd) {
    std::vector<std::string> lines{"/*(a comment)", "plain words",    "#CG_WAIT", "#CG_CLS",
                                   "#CG_EFFECT[1]", "#NO_SUCH[1]",    "",         "(kept)\r\n",
                                   "#end",          "(after the end)"};
    auto records = ParseScript(lines, 3, kMembers);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "kept ");
    // Records past the limit are cut off and the rest still runs, whereas the file reader rejects
    // a whole script that has too many lines.
    std::vector<std::string> many(600, "#PAD_WAIT");
    EXPECT_EQ(ParseScript(many, 3, kMembers).size(), static_cast<size_t>(kMaxScriptRecords));
}

TEST(ScriptParse, TextLines) {
    EXPECT_EQ(PrepareScriptText("(one#ntwo)"), "one \ntwo ");
    EXPECT_EQ(PrepareScriptText("(少主，#n來遲了！)"_b5), "少主， \n來遲了！ "_b5);
    // A Big5 character whose second byte is a backslash stays whole.
    EXPECT_EQ(PrepareScriptText("(功)"_b5), "功 "_b5);
    EXPECT_EQ(PrepareScriptText(""), "");
}

// In family 2 the written side is ignored. Members 9 and 11 are among the first five and go to
// side 0 although 1 is written; 12 and 50 go to side 1 although 0 is written.
TEST(ScriptParse, BattleScriptsPutThePlayersFacesOnTheLeft) {
    EXPECT_EQ(One("#PUT_KAO[1,9]", 2).faceSide, 0);
    EXPECT_EQ(One("#PUT_KAO[1,11]", 2).faceSide, 0);
    EXPECT_EQ(One("#PUT_KAO[0,12]", 2).faceSide, 1) << "the sixth member is not among the five";
    EXPECT_EQ(One("#PUT_KAO[0,50]", 2).faceSide, 1);
    EXPECT_EQ(One("#PUT_KAO[1,50]", 3).faceSide, 1) << "other families keep the side written";
}

TEST(ScriptLoad, EntryNamesAndFailures) {
    EXPECT_EQ(ScriptEntryName(3, 12), "ST\\012");
    EXPECT_EQ(ScriptEntryName(1, 0), "OP\\000");
    EXPECT_EQ(ScriptEntryName(5, 999), "HITSU\\999");
    EXPECT_EQ(ScriptEntryName(8, 1), "");
    // An entry name has three digits, so 999 is the last number that gets one; the next gives an
    // empty name, as an unknown family does.
    EXPECT_EQ(ScriptEntryName(3, 1000), "");
    std::vector<std::string> asked;
    // The source can fail in two ways, by having no such entry or by returning no lines.
    // LoadScript must report both alike, with the entry's name as the error text.
    ScriptLineSource src = [&](std::string_view name) -> std::optional<std::vector<std::string>> {
        asked.emplace_back(name);
        if (name == "ST\\001") return std::vector<std::string>{"(hello)", "#PAD_WAIT"};
        if (name == "ST\\002") return std::vector<std::string>{};  // damaged: nothing read
        return std::nullopt;
    };
    CScriptLoad good = LoadScript(3, 1, src, kMembers);
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.records.size(), 2u);
    for (int n : {2, 3}) {
        CScriptLoad bad = LoadScript(3, n, src, kMembers);
        EXPECT_FALSE(bad.ok);
        EXPECT_EQ(bad.errorCaption, "Error Loading");
        EXPECT_EQ(bad.errorText, ScriptEntryName(3, n));
        EXPECT_TRUE(bad.records.empty());
    }
    EXPECT_FALSE(LoadScript(9, 1, src, kMembers).ok);
    EXPECT_EQ(asked.size(), 3u) << "a family that does not exist is not looked up";
}

TEST(ScriptLoad, ADamagedRecordFailsTheWholeScript) {
    // One whole line, then a record claiming more bytes than a line can hold.
    std::vector<unsigned char> bytes{3, 0, 0, 0};
    for (char c : std::string("(a)"))
        bytes.push_back(static_cast<unsigned char>(c) ^ kScriptScramble);
    // The bytes 0, 2, 0, 0 make a length of 2 * 256 = 512, one more than the longest line.
    bytes.insert(bytes.end(), {0x00, 0x02, 0, 0, 'x'});
    ScriptLineSource src = [&](std::string_view) -> std::optional<std::vector<std::string>> {
        return ReadScriptLines(std::span<const unsigned char>(bytes));
    };
    CScriptLoad load = LoadScript(4, 7, src, kMembers);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.errorText, "END\\007");
    // Seven bytes are the 4 of the length and the 3 of "(a)", which is exactly the whole first
    // record.
    bytes.resize(7);  // the first record alone, with no END: it runs
    EXPECT_TRUE(LoadScript(4, 7, src, kMembers).ok);
}

TEST(ScriptLoad, StoryScriptsCancelThePendingBattle) {
    for (int family = 1; family <= 7; ++family)
        EXPECT_EQ(FamilyResetsStoryBattle(family), family >= 3 && family <= 5) << family;
    CGameMain g;
    // A request that is already waiting, with all three values different from the cleared state of
    // -1, 255, 255, so that a reset can be seen in each.
    g.m_ScriptVars[0] = 4;
    g.m_ScriptVars[1] = 20;
    g.m_ScriptVars[2] = 21;
    ScriptLineSource src = [](std::string_view) -> std::optional<std::vector<std::string>> {
        return std::vector<std::string>{"#PAD_WAIT"};
    };
    // This overload takes the campaign, from which it gets the player's members and in which it
    // clears the request. Family 1 is outside the range 3 to 5 and leaves it; family 5 is inside.
    ASSERT_TRUE(LoadScript(1, 0, src, g).ok);
    EXPECT_EQ(g.m_ScriptVars[0], 4) << "an opening leaves the request alone";
    ASSERT_TRUE(LoadScript(5, 0, src, g).ok);
    EXPECT_EQ(g.m_ScriptVars[0], -1);
    EXPECT_EQ(g.m_ScriptVars[1], 255);
    EXPECT_EQ(g.m_ScriptVars[2], 255);
    EXPECT_EQ(g.m_ReturnScene, nullptr);
}

TEST(ScriptLoad, TheCampaignsPlayerPlacesBattleFaces) {
    CGameMain g;
    ASSERT_TRUE(g.InitCampaign());
    int army = -1;
    // Looks for the first army that has a leader, since 999 in the first place means nobody is
    // there. The ids are tried in order and may have gaps, hence the test for a missing army.
    for (int id = 0; id < 40 && army < 0; ++id)
        if (g.GetArmy(id) && g.GetArmy(id)->m_Members[0] != 999) army = id;
    ASSERT_GE(army, 0);
    g.ChooseFaction(army);
    int leader = g.GetArmy(army)->m_Members[0];
    EXPECT_EQ(PlayerMembers(g)[0], leader);
    // Side 1 is written, so side 0 in the loaded record can come from nothing but the leader being
    // found among the members of the chosen faction.
    std::string line = "#PUT_KAO[1," + std::to_string(leader) + "]";
    ScriptLineSource src = [&](std::string_view) -> std::optional<std::vector<std::string>> {
        return std::vector<std::string>{line};
    };
    CScriptLoad load = LoadScript(2, 0, src, g);
    ASSERT_EQ(load.records.size(), 1u);
    EXPECT_EQ(load.records[0].faceSide, 0);
    g.ChooseFaction(999);
    EXPECT_EQ(PlayerMembers(g)[0], 999) << "no faction, no members";
}

std::vector<CScriptRecord> Parse(const std::vector<std::string>& lines) {
    return ParseScript(lines, 3, kMembers);
}

TEST(ScriptRun, WaitsForClicksAndShowsWhatTheScriptSays) {
    CRecordingStage stage;
    CScriptInterpreter run(Parse({"#S_CHG[18]", "#PUT_KAO[0,8]", "#PUT_CG[3,0,0,0]", "(one)",
                                  "#PAD_WAIT", "#PUT_KAO[1,5]", "#PUT_KAO[1,8]", "#PUT_CGC[3]",
                                  "#S_EFFECT[45]", "#S_CHG[5]", "(two)", "#PAD_WAIT"}),
                           stage);
    // Slots are given out by first appearance: 8 gets slot 0 and 5 gets slot 1, and the second
    // mention of 8 adds none. The list is complete before the run starts.
    EXPECT_EQ(run.FaceIds(), (std::vector<int>{8, 5}));
    run.Start();
    // Start runs up to the first wait and rests on it: records 0 to 3 are the music, face, picture
    // and text, and 4 is the PAD_WAIT.
    EXPECT_EQ(run.Pc(), 4);
    EXPECT_EQ(run.WaitState(), kScriptWaitClick);
    EXPECT_EQ(run.CurrentText(), "one ");
    EXPECT_TRUE(run.CgAnimated());
    EXPECT_EQ(stage.log, (std::vector<std::string>{"music script_sound9", "face 0 0",
                                                   "load script_cg003", "cg 0 0 0", "text one "}));
    stage.log.clear();
    // Click answers whether the script has ended. This one goes on from record 5 to the wait at
    // 11, so it is false; the next finds nothing after that wait and is true.
    EXPECT_FALSE(run.Click());
    EXPECT_EQ(run.Pc(), 11);
    // The last face shown is warrior 8 again, so the slot goes back to 0 while the side is now 1.
    EXPECT_EQ(run.CurrentFaceSlot(), 0);
    EXPECT_EQ(run.CurrentFaceSide(), 1);
    EXPECT_FALSE(run.CgAnimated());
    EXPECT_EQ(stage.log, (std::vector<std::string>{"face 1 1", "face 0 1", "cg 2 0 0",
                                                   "effect script_effect5", "music ", "text two "}))
        << "the same picture is not loaded again; S_CHG[5] only stops the music";
    EXPECT_TRUE(run.Click());
    EXPECT_TRUE(run.Ended());
}

TEST(ScriptRun, JumpsGoForwardOnly) {
    CRecordingStage stage;
    // The first jump finds label 2 ahead of it and skips a text. The second stands just after
    // label 1, and because the search does not go back, the run ends there. This is also what
    // keeps a script from looping for ever.
    CScriptInterpreter run(Parse({"#JMP[2]", "(skipped)", "#LB[2]", "(after)", "#PAD_WAIT",
                                  "#LB[1]", "#JMP[1]", "(never)", "#PAD_WAIT"}),
                           stage);
    run.Start();
    EXPECT_EQ(run.CurrentText(), "after ");
    EXPECT_EQ(run.Pc(), 4);
    EXPECT_TRUE(run.Click()) << "a label before the jump is not found: the script ends";
    EXPECT_EQ(run.CurrentText(), "after ");
}

TEST(ScriptRun, BothBranchesOfAChoice) {
    std::vector<std::string> lines{"#IF_JMP[2,(fight#nflee),1,9,2]",
                                   "#LB[1]",
                                   "(fight)",
                                   "#PAD_WAIT",
                                   "#JMP[3]",
                                   "#LB[2]",
                                   "(flee)",
                                   "#PAD_WAIT",
                                   "#LB[3]",
                                   "(end)",
                                   "#PAD_WAIT"};
    const struct {
        int answer;
        std::string first;
    } cases[] = {{1, "fight "}, {2, "flee "}};
    for (const auto& c : cases) {
        CRecordingStage stage;
        stage.answers = {c.answer};
        CScriptInterpreter run(Parse(lines), stage);
        // Start does not return at the question: it asks the stage, takes the branch and runs on
        // to that branch's first wait. Answer 1 goes to the first label and 2 to the second.
        run.Start();
        EXPECT_EQ(stage.asked, 1);
        EXPECT_EQ(stage.log.front(), "choice fight \nflee ");
        EXPECT_EQ(run.CurrentText(), c.first);
        // Both branches meet at label 3. The first has to jump over the other's text to get there,
        // and the second simply runs into it.
        EXPECT_FALSE(run.Click());
        EXPECT_EQ(run.CurrentText(), "end ");
        EXPECT_TRUE(run.Click());
    }
    CRecordingStage closing;
    closing.answers = {0};
    CScriptInterpreter run(Parse(lines), closing);
    run.Start();
    EXPECT_TRUE(run.Ended()) << "the program closing during the choice ends the script";
}

TEST(ScriptRun, CharaJumpTestsThePlayersMembers) {
    const struct {
        std::string line;
        // All the ids listed must be members: 7 and 40 fail because 40 is not one. In the last row
        // 40 is the fifth id and is not looked at, so 7, 8, 9 and 10 decide.
        bool jumps;
    } cases[] = {{"#CHARA_JMP[1,0,5,8]", true},
                 {"#CHARA_JMP[3,0,5,7,12,8]", true},  // the sixth member counts too
                 {"#CHARA_JMP[2,0,5,7,40]", false},
                 {"#CHARA_JMP[5,0,5,7,8,9,10,40]", true}};  // only the first four are tested
    for (const auto& c : cases) {
        CRecordingStage stage;
        CScriptInterpreter run(
            Parse({c.line, "(stay)", "#PAD_WAIT", "#LB[5]", "(jumped)", "#PAD_WAIT"}), stage);
        // The members must be set before Start, because the jump is the first record and is
        // decided while Start runs.
        run.SetPlayerMembers(kMembers);
        run.Start();
        EXPECT_EQ(run.CurrentText(), c.jumps ? "jumped " : "stay ") << c.line;
    }
}

TEST(ScriptRun, ColorChangesGoFromTheCurrentLevel) {
    CRecordingStage stage;
    CScriptInterpreter run(Parse({"#COLOR_CHG[0,0,0,0]", "#COLOR_CHG[128,128,128,1]",
                                  "#COLOR_CHG[255,255,255,1]", "#PAD_WAIT"}),
                           stage);
    // The level is -1 until a change has been made, which tells the stage that there is nothing to
    // fade from. Each later change starts where the one before it ended: 0 to 128, then 128 to
    // 255.
    run.Start();
    EXPECT_EQ(stage.log,
              (std::vector<std::string>{"color -1 0", "color 0 128 fade", "color 128 255 fade"}));
    EXPECT_EQ(run.CurrentColorLevel(), 255);
}

TEST(ScriptRun, StoryBattleRequestAndEscape) {
    CRecordingStage stage;
    CScriptInterpreter run(
        Parse({"#OUT_C[4,10,3,20,255]", "(war)", "#PAD_WAIT", "(more)", "#PAD_WAIT"}), stage);
    run.Start();
    // Escape ends the script at its first wait, so the second text is never reached. The battle
    // request, which stands before that wait, must survive this.
    EXPECT_TRUE(run.Escape());
    EXPECT_TRUE(run.Ended());
    int vars[3] = {-1, 255, 255};
    EXPECT_TRUE(run.ApplyStoryBattle(vars));
    // The stored values are 10, 3, 20, 255; the last three go to the campaign's variables in that
    // order, and the 10 is not copied.
    EXPECT_EQ(vars[0], 3);
    EXPECT_EQ(vars[1], 20);
    EXPECT_EQ(vars[2], 255);
    CGameMain g;
    EXPECT_TRUE(run.ApplyStoryBattle(g));
    EXPECT_EQ(g.m_ScriptVars[0], 3);

    // Here there is no request to hand over, so the result is false and the caller's variables
    // keep their values.
    CScriptInterpreter none(Parse({"#OUT_C[2,9,3]", "#PAD_WAIT"}), stage);
    none.Start();
    none.Click();
    int untouched[3] = {-1, 255, 255};
    EXPECT_FALSE(none.ApplyStoryBattle(untouched));
    EXPECT_EQ(untouched[0], -1);
}

TEST(ScriptRun, AScriptStartingWithAWaitStopsAtOnce) {
    CRecordingStage stage;
    CScriptInterpreter run(Parse({"#PAD_WAIT", "(a)", "#PAD_WAIT"}), stage);
    run.Start();
    EXPECT_EQ(run.Pc(), 0);
    EXPECT_TRUE(stage.log.empty());
    CScriptInterpreter empty({}, stage);
    empty.Start();
    EXPECT_TRUE(empty.Ended());
    // A click on a script that has already ended does no harm and reports the end again.
    EXPECT_TRUE(empty.Click());
}

// Every script the content build writes runs to its end along every choice, and every
// picture, sound, music and face it names is in the catalogue.
TEST(ScriptBuilt, EveryScriptRunsToItsEndAlongEveryChoice) {
    CImageCatalog catalog;
    catalog.m_ScriptPath = std::string(VALDANE_DATA_DIR) + "/02/";
    catalog.m_BitmapPath = std::string(VALDANE_DATA_DIR) + "/01/";
    auto table = BuiltInTables().Open(kTableImages);
    ASSERT_TRUE(table);
    catalog.LoadCatalogue(*table);
    ASSERT_TRUE(catalog.LoadDirectories());
    CGameMain game;
    ASSERT_TRUE(game.InitCampaign());
    // A missing entry becomes nullopt and a damaged one an empty list; LoadScript fails for both,
    // so either would stop the test at that entry's name.
    ScriptLineSource source =
        [&](std::string_view name) -> std::optional<std::vector<std::string>> {
        CFilePtr f = catalog.OpenScriptEntry(name);
        if (!f) return std::nullopt;
        return ReadScriptLines(f.get());
    };
    // The order matters: a folder's place plus one is its family number, so ST at place 2 is
    // family 3.
    const char* const kFolders[] = {"OP", "BATTLE", "ST", "END", "HITSU", "STK"};
    int scripts = 0, paths = 0;
    std::set<std::string> pictures, sounds, music;
    std::set<int> faces;
    CPackDirectory& dir = catalog.ScriptDirectory();
    for (size_t i = 0; i < dir.Size(); ++i) {
        const std::string& entry = dir.Record(static_cast<int>(i)).name;
        size_t slash = entry.find('\\');
        if (slash == std::string::npos) continue;
        int family = 0;
        for (int f = 0; f < 6; ++f)
            if (SameNameNoCase(entry.substr(0, slash), kFolders[f])) family = f + 1;
        // The packs hold other entries as well, such as the ENGUN lines, which belong to none of
        // these folders and are not run here.
        if (family == 0) continue;
        // The number is read as decimal from the character after the backslash, leading zeros
        // included: ST\012 is number 12.
        int number = std::atoi(entry.c_str() + slash + 1);
        CScriptLoad load = LoadScript(family, number, source, kMembers);
        ASSERT_TRUE(load.ok) << entry;
        ++scripts;
        // Walk every path through the choices: each run answers the choices in a fixed way.
        std::vector<std::vector<int>> pending{{}};
        int runs = 0;
        // The cap keeps a script with very many choices from running on without end. The check
        // after the loop makes reaching it a failure, so paths are not left out silently.
        while (!pending.empty() && runs < 256) {
            std::vector<int> answers = pending.back();
            pending.pop_back();
            ++runs;
            CRecordingStage stage;
            stage.answers = answers;
            CScriptInterpreter run(load.records, stage);
            run.SetPlayerMembers(kMembers);
            run.Start();
            int clicks = 0;
            // Jumps go forward, so a run cannot pass more waits than it has records. The bound is
            // well above that and is there to turn a script that never ends into a failed check.
            while (!run.Ended() && clicks < 2 * kMaxScriptRecords) {
                run.Click();
                ++clicks;
            }
            EXPECT_TRUE(run.Ended()) << entry;
            // A choice past the given answers took branch 1: try branch 2 there as well.
            for (int k = static_cast<int>(answers.size()); k < stage.asked; ++k) {
                // Pads the unanswered questions with the 1 they took and ends with a 2. If the
                // empty list met two questions, {2} and {1, 2} are added; if {2} then meets a
                // second one, it adds {2, 2}. The four paths are each walked once, because a new
                // list changes only questions after the answers given.
                std::vector<int> other(answers);
                other.resize(static_cast<size_t>(k), 1);
                other.push_back(2);
                pending.push_back(other);
            }
            pictures.insert(stage.pictures.begin(), stage.pictures.end());
            sounds.insert(stage.sounds.begin(), stage.sounds.end());
            // An empty name is how a script stops the music, and there is nothing to look up for
            // it.
            for (const std::string& m : stage.music)
                if (!m.empty()) music.insert(m);
        }
        EXPECT_LT(runs, 256) << entry;
        paths += runs;
        // This interpreter is never started: the list of faces is made from the records, so it
        // also has the speakers of branches that no run took.
        CRecordingStage unused;
        CScriptInterpreter speakers(load.records, unused);
        faces.insert(speakers.FaceIds().begin(), speakers.FaceIds().end());
    }
    EXPECT_GT(scripts, 0) << "the packs hold story scripts";
    // A script without a question gives exactly one path, so more paths than scripts proves that
    // the walk met a choice.
    EXPECT_GT(paths, scripts) << "some script asks a question";
    for (const std::string& p : pictures) EXPECT_EQ(catalog.DescribeFailure(p), "") << p;
    for (const std::string& s : sounds) EXPECT_NE(catalog.FindSound(s), "") << s;
    for (const std::string& m : music) EXPECT_NE(catalog.FindMusic(m), "") << m;
    for (int id : faces) {
        // A script names a speaker by the warrior's id, but the picture is chosen by that
        // warrior's m_Face, so the two numbers must not be mixed up here.
        const CWarrior* w = game.GetWarrior(id);
        ASSERT_TRUE(w) << "face of warrior " << id;
        char name[32];
        std::snprintf(name, sizeof name, res::kWarriorFace.pattern, w->m_Face);
        EXPECT_EQ(catalog.DescribeFailure(name), "") << name;
    }
}

}  // namespace
}  // namespace valdane
