// Every script of the built packs walked headless through the interpreter: each answer of
// each question and each outcome of each test of the player's warriors is taken, and along
// every path the script must end, every text must be seen before the next one replaces it and
// must fit the text window with the game's own 16-pixel face, every choice must fit its box,
// and every face, picture, music and effect must resolve. The warriors' encounters, the
// persuasions and the reinforcements' lines are also held to what the tables say of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/game_main.h"
#include "core/big5.h"
#include "core/big5_literal.h"
#include "data/builtin_tables.h"
#include "data/resource_names.h"
#include "data/table_shapes.h"
#include "data/war_tables.h"
#include "platform/font.h"
#include "present/image_catalog.h"
#include "present/text.h"
#include "script/script_file.h"
#include "script/script_interpreter.h"

namespace valdane {
namespace {

// The text window: (156, 396, 480, 447), lines 2 pixels apart; the choices start at x = 156
// and their boxes grow with the longer label, marker and outline included, up to the
// window's right edge. The tactic scene's reinforcement line: 500 x 78, broken to the width.
constexpr int kWindowWidth = 324;
constexpr int kWindowHeight = 51;
constexpr int kLineGap = 2;
constexpr int kChoiceWidth = 324 - 2;
constexpr int kAllyWidth = 500;
constexpr int kAllyHeight = 78;

std::string Shown(std::string_view big5) { return Big5ToUtf8(big5); }

// What one run through a script showed, and what went wrong on the way.
class CWalkStage final : public IScriptStage {
  public:
    explicit CWalkStage(std::vector<int> answers) : m_Answers(std::move(answers)) {}

    void ShowFace(int, int) override {}
    void LoadPicture(const std::string& name) override { pictures.insert(name); }
    void ShowPicture(int, int, int) override {}
    void PlayMusic(const std::string& name) override {
        if (!name.empty()) music.insert(name);
    }
    void PlayEffect(const std::string& name) override { effects.insert(name); }
    void ChangeColor(int, int, bool) override {}
    void ShowText(const std::string& text) override {
        if (m_Unseen)
            problems.push_back("the text \"" + Shown(m_Text) +
                               "\" is replaced before the player clicks");
        m_Text = text;
        m_Unseen = true;
        texts.push_back(text);
    }
    int AskChoice(const std::string& labels) override {
        // The labels take the text's place: a question shown at once hides its prompt.
        if (m_Unseen)
            problems.push_back("the text \"" + Shown(m_Text) +
                               "\" is replaced by a question before the player clicks");
        m_Unseen = false;
        choices.push_back(labels);
        ++asked;
        if (asked <= static_cast<int>(m_Answers.size()))
            return m_Answers[static_cast<size_t>(asked - 1)];
        return 1;
    }
    void Clicked() { m_Unseen = false; }

    int asked = 0;
    std::set<std::string> pictures, music, effects;
    std::vector<std::string> texts, choices, problems;

  private:
    std::vector<int> m_Answers;
    std::string m_Text;
    bool m_Unseen = false;
};

struct CWalk {
    int paths = 0;
    std::set<std::string> pictures, music, effects, texts, choices;
    std::vector<std::string> problems;
};

// Every path through a script: for each choice of which tests of the player's warriors pass,
// every sequence of answers to its questions.
CWalk WalkScript(const std::vector<CScriptRecord>& records) {
    CWalk walk;
    std::vector<const CScriptRecord*> tests;
    for (const CScriptRecord& r : records)
        if (r.type == kScriptCharaJump) tests.push_back(&r);
    std::map<const CScriptRecord*, std::set<bool>> outcomes;
    const size_t masks = size_t{1} << std::min<size_t>(tests.size(), 8);
    for (size_t mask = 0; mask < masks; ++mask) {
        std::array<int, 10> members{999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
        size_t count = 0;
        bool fits = true;
        for (size_t t = 0; t < tests.size() && t < 8; ++t) {
            if (!(mask & (size_t{1} << t))) continue;
            for (int k = 0; k < 4; ++k) {
                int id = tests[t]->values[static_cast<size_t>(k)];
                if (id == -1 || std::find(members.begin(), members.end(), id) != members.end())
                    continue;
                if (count == members.size())
                    fits = false;
                else
                    members[count++] = id;
            }
        }
        if (!fits) continue;
        for (const CScriptRecord* t : tests)
            outcomes[t].insert(CScriptInterpreter::HasMembers(*t, members));
        std::vector<std::vector<int>> pending{{}};
        while (!pending.empty() && walk.paths < 1024) {
            std::vector<int> answers = pending.back();
            pending.pop_back();
            ++walk.paths;
            CWalkStage stage(answers);
            CScriptInterpreter run(records, stage);
            run.SetPlayerMembers(members);
            run.Start();
            int clicks = 0;
            while (!run.Ended() && clicks < 2 * kMaxScriptRecords) {
                stage.Clicked();
                run.Click();
                ++clicks;
            }
            if (!run.Ended()) walk.problems.push_back("a path does not end");
            // A question past the given answers took its first choice: try the second too.
            for (int k = static_cast<int>(answers.size()); k < stage.asked; ++k) {
                std::vector<int> other(answers);
                other.resize(static_cast<size_t>(k), 1);
                other.push_back(2);
                pending.push_back(other);
            }
            walk.pictures.insert(stage.pictures.begin(), stage.pictures.end());
            walk.music.insert(stage.music.begin(), stage.music.end());
            walk.effects.insert(stage.effects.begin(), stage.effects.end());
            walk.texts.insert(stage.texts.begin(), stage.texts.end());
            walk.choices.insert(stage.choices.begin(), stage.choices.end());
            for (const std::string& p : stage.problems)
                if (std::find(walk.problems.begin(), walk.problems.end(), p) == walk.problems.end())
                    walk.problems.push_back(p);
        }
    }
    if (walk.paths >= 1024) walk.problems.push_back("more than 1024 paths");
    for (const CScriptRecord* t : tests) {
        if (std::all_of(t->values.begin(), t->values.begin() + 4, [](int v) { return v == -1; }))
            walk.problems.push_back("a test of the player's warriors names no warrior");
        else if (outcomes[t].size() != 2)
            walk.problems.push_back("a test of the player's warriors was not taken both ways");
    }
    return walk;
}

// The width of a line as the player sees it: the blanks a closing parenthesis leaves at its
// end take no visible room.
int VisibleWidth(CFontFace* font, std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return GetTextExtent(font, line).cx;
}

// Why a prepared text does not fit the text window, or empty when it fits.
std::string WindowMisfit(CFontFace* font, const std::string& text) {
    int lines = 0, height = 0;
    size_t pos = 0;
    bool any = false;
    while (pos <= text.size()) {
        size_t lf = text.find('\n', pos);
        std::string line = text.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
        if (!line.empty()) {
            int w = VisibleWidth(font, line);
            if (w > 0) any = true;
            if (w > kWindowWidth)
                return "\"" + Shown(line) + "\" is " + std::to_string(w) + " pixels wide, the " +
                       "window " + std::to_string(kWindowWidth);
            height += (lines ? kLineGap : 0) + GetTextExtent(font, line).cy;
            ++lines;
        }
        if (lf == std::string::npos) break;
        pos = lf + 1;
    }
    if (!any) return "an empty text";
    if (height > kWindowHeight)
        return std::to_string(lines) + " lines are " + std::to_string(height) +
               " pixels high, the window " + std::to_string(kWindowHeight);
    return "";
}

// Why a question's two labels do not fit their boxes, or empty.
std::string ChoiceMisfit(CFontFace* font, const std::string& labels) {
    size_t lf = labels.find('\n');
    std::string first = labels.substr(0, lf);
    std::string second = lf == std::string::npos ? std::string() : labels.substr(lf + 1);
    if (lf == std::string::npos) return "the question has one label only";
    for (std::string label : {first, second}) {
        while (!label.empty() && label.back() == ' ') label.pop_back();
        while (!label.empty() && label.front() == ' ') label.erase(0, 1);
        if (label.empty()) return "an empty label";
        int w = VisibleWidth(font, std::string("●"_b5) + label);
        if (w > kChoiceWidth)
            return "the label \"" + Shown(label) + "\" with its marker is " + std::to_string(w) +
                   " pixels wide, the box " + std::to_string(kChoiceWidth);
    }
    return "";
}

const char* const kFolders[] = {"OP", "BATTLE", "ST", "END", "HITSU", "STK", "ENGUN"};

class ScriptWalk : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_Catalog = new CImageCatalog;
        s_Catalog->m_ScriptPath = std::string(VALDANE_DATA_DIR) + "/02/";
        s_Catalog->m_BitmapPath = std::string(VALDANE_DATA_DIR) + "/01/";
        s_Catalog->m_BgmPath = std::string(VALDANE_DATA_DIR) + "/03/";
        s_Catalog->m_SoundPath = std::string(VALDANE_DATA_DIR) + "/05/";
        auto table = BuiltInTables().Open(kTableImages);
        if (table) s_Catalog->LoadCatalogue(*table);
        s_Loaded = table && s_Catalog->LoadDirectories();
        s_Game = new CGameMain;
        s_Loaded = s_Game->InitCampaign() && s_Loaded;
    }
    static void TearDownTestSuite() {
        delete s_Catalog;
        delete s_Game;
        s_Catalog = nullptr;
        s_Game = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Loaded) << "the content is built and the tables load"; }

    static std::optional<std::vector<std::string>> Lines(std::string_view name) {
        CFilePtr f = s_Catalog->OpenScriptEntry(name);
        if (!f) return std::nullopt;
        return ReadScriptLines(f.get());
    }
    static CScriptLoad Load(int family, int number) {
        static constexpr std::array<int, 10> kNobody{999, 999, 999, 999, 999,
                                                     999, 999, 999, 999, 999};
        return LoadScript(family, number, Lines, kNobody);
    }
    static std::vector<int> Speakers(const std::vector<CScriptRecord>& records) {
        CWalkStage unused({});
        CScriptInterpreter run(records, unused);
        return run.FaceIds();
    }
    static std::string FaceProblem(int id) {
        const CWarrior* w = s_Game->GetWarrior(id);
        if (!w) return "the face of warrior " + std::to_string(id) + ", who does not exist";
        char name[32];
        std::snprintf(name, sizeof name, res::kWarriorFace.pattern, w->m_Face);
        std::string why = s_Catalog->DescribeFailure(name);
        return why.empty() ? "" : std::string(name) + ": " + why;
    }

    static CImageCatalog* s_Catalog;
    static CGameMain* s_Game;
    static bool s_Loaded;
};
CImageCatalog* ScriptWalk::s_Catalog = nullptr;
CGameMain* ScriptWalk::s_Game = nullptr;
bool ScriptWalk::s_Loaded = false;

TEST_F(ScriptWalk, EveryScriptEndsShowsWhatItNamesAndFitsItsWindow) {
    CFontFace* font = GameFont(16);
    if (!font) GTEST_SKIP() << "the Ming face is not installed";
    int scripts = 0, questions = 0;
    CPackDirectory& dir = s_Catalog->ScriptDirectory();
    for (size_t i = 0; i < dir.Size(); ++i) {
        const std::string& entry = dir.Record(static_cast<int>(i)).name;
        size_t slash = entry.find('\\');
        if (slash == std::string::npos) continue;
        int family = 0;
        for (int f = 0; f < 6; ++f)  // the reinforcements' lines are no scene's script
            if (SameNameNoCase(entry.substr(0, slash), kFolders[f])) family = f + 1;
        if (family == 0) continue;
        SCOPED_TRACE(entry);
        CScriptLoad load = Load(family, std::atoi(entry.c_str() + slash + 1));
        ASSERT_TRUE(load.ok);
        ++scripts;
        CWalk walk = WalkScript(load.records);
        if (walk.paths > 1) ++questions;
        for (const std::string& p : walk.problems) ADD_FAILURE() << p;
        EXPECT_FALSE(walk.texts.empty()) << "the script says nothing";
        for (const std::string& t : walk.texts) {
            std::string why = WindowMisfit(font, t);
            EXPECT_EQ(why, "") << Shown(t);
        }
        for (const std::string& c : walk.choices) EXPECT_EQ(ChoiceMisfit(font, c), "");
        for (const std::string& p : walk.pictures) EXPECT_EQ(s_Catalog->DescribeFailure(p), "");
        for (const std::string& m : walk.music) EXPECT_NE(s_Catalog->FindMusic(m), "") << m;
        for (const std::string& e : walk.effects) EXPECT_NE(s_Catalog->FindSound(e), "") << e;
        for (int id : Speakers(load.records)) EXPECT_EQ(FaceProblem(id), "");
    }
    EXPECT_GE(scripts, kEncounterPairs) << "the packs hold every encounter and the story";
    EXPECT_GT(questions, 0) << "some script asks a question";
}

// Each encounter is the two warriors of its pair talking: both speak, nobody else does.
TEST_F(ScriptWalk, EveryEncounterIsItsTwoWarriorsSpeaking) {
    std::span<const CEncounterPair> pairs = BuiltInEncounters();
    ASSERT_EQ(pairs.size(), static_cast<size_t>(kEncounterPairs));
    std::map<std::vector<std::string>, int> seen;
    for (int k = 0; k < kEncounterPairs; ++k) {
        SCOPED_TRACE("encounter " + std::to_string(k));
        CScriptLoad load = Load(2, k);
        ASSERT_TRUE(load.ok);
        std::vector<int> speakers = Speakers(load.records);
        std::set<int> who(speakers.begin(), speakers.end());
        const CEncounterPair& p = pairs[static_cast<size_t>(k)];
        EXPECT_EQ(who, (std::set<int>{p.first, p.second}));
        // Two encounters never say the same lines.
        std::vector<std::string> texts;
        for (const CScriptRecord& r : load.records)
            if (r.type == kScriptText) texts.push_back(r.text);
        EXPECT_GE(texts.size(), 3u) << "an exchange of at least three lines";
        auto [at, fresh] = seen.emplace(texts, k);
        EXPECT_TRUE(fresh) << "the same lines as encounter " << at->second;
    }
}

// A persuasion is the persuader and the persuaded talking, and it needs no question: the
// warrior has already agreed when the script runs.
TEST_F(ScriptWalk, EveryPersuasionIsItsPairSpeaking) {
    const auto& records = s_Game->m_PersuadeList.Records();
    ASSERT_FALSE(records.empty());
    for (const CPersuade& p : records) {
        SCOPED_TRACE("persuasion script " + std::to_string(p.m_Script));
        CScriptLoad load = Load(6, p.m_Script);
        ASSERT_TRUE(load.ok);
        std::vector<int> speakers = Speakers(load.records);
        std::set<int> who(speakers.begin(), speakers.end());
        EXPECT_TRUE(who.count(p.m_Persuader)) << "the persuader speaks";
        EXPECT_TRUE(who.count(p.m_Persuaded)) << "the persuaded speaks";
    }
}

// The tactic scene shows one line of a reinforcement's script beside the warrior's face:
// that warrior is the one who speaks it, and the line fits its box broken to the width.
TEST_F(ScriptWalk, EveryReinforcementLineIsTheWarriorsAndFitsTheTacticScene) {
    CFontFace* font = GameFont(16);
    if (!font) GTEST_SKIP() << "the Ming face is not installed";
    std::set<std::string> lines;
    for (const CReinforcementEntry& e : BuiltInReinforcements()) {
        SCOPED_TRACE("reinforcement script " + std::to_string(e.script));
        CScriptLoad load = Load(7, e.script);
        ASSERT_TRUE(load.ok);
        EXPECT_EQ(Speakers(load.records), std::vector<int>{e.warrior});
        EXPECT_EQ(FaceProblem(e.warrior), "");
        auto raw = Lines(ScriptEntryName(7, e.script));
        ASSERT_TRUE(raw);
        std::string line = ReinforcementLine(*raw);
        ASSERT_FALSE(line.empty());
        EXPECT_TRUE(lines.insert(line).second) << "the same line as another reinforcement";
        auto pieces = LayoutLines(font, line, 100000, DT_WORDBREAK);
        auto laidOut = LayoutLines(font, line, kAllyWidth, DT_WORDBREAK);
        EXPECT_EQ(laidOut.size(), pieces.size()) << Shown(line) << ": a piece is too wide";
        EXPECT_LE(static_cast<int>(laidOut.size()) * font->Height(), kAllyHeight) << Shown(line);
    }
}

// The checks themselves, on texts whose fit is known.
TEST(ScriptWalkChecks, TellATextThatDoesNotFitFromOneThatDoes) {
    CFontFace* font = GameFont(16);
    if (!font) GTEST_SKIP() << "the Ming face is not installed";
    const std::string twenty("一二三四五六七八九十一二三四五六七八九十"_b5);
    struct {
        std::string line;
        bool fits;
    } const cases[] = {
        {"(" + twenty + ")", true},
        {"(" + twenty + "#n" + twenty + ")", true},
        {"(" + twenty + "一)", false},
        {std::string("(一#n二#n三)"_b5), false},
        {"()", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowMisfit(font, PrepareScriptText(c.line)).empty(), c.fits) << Shown(c.line);
    EXPECT_EQ(ChoiceMisfit(font, PrepareScriptText("(出戰#n接受同盟)"_b5)), "");
    EXPECT_NE(ChoiceMisfit(font, PrepareScriptText("(" + twenty + std::string("#n婉拒)"_b5))), "");
    EXPECT_NE(ChoiceMisfit(font, PrepareScriptText("(出戰)"_b5)), "");
}

// A path walk notices a text replaced unseen, a test taken one way only and a path that
// cannot end.
TEST(ScriptWalkChecks, FindsTheFaultsOfABrokenScript) {
    const std::array<int, 10> nobody{999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
    auto parse = [&](std::vector<std::string> lines) {
        for (std::string& l : lines) l = *Utf8ToBig5(l);
        return ParseScript(lines, 3, nobody);
    };
    CWalk good = WalkScript(parse({"#CHARA_JMP[1,0,1,5]", "(沒有他)", "#PAD_WAIT", "#LB[1]",
                                   "#IF_JMP[2,(好#n不),2,0,3]", "#LB[2]", "(好)", "#PAD_WAIT",
                                   "#LB[3]", "(完)", "#PAD_WAIT"}));
    EXPECT_TRUE(good.problems.empty()) << good.problems.front();
    EXPECT_EQ(good.paths, 4) << "two outcomes of the test times two answers";
    EXPECT_EQ(good.texts.size(), 3u);

    CWalk lost = WalkScript(parse({"(一)", "(二)", "#PAD_WAIT"}));
    ASSERT_EQ(lost.problems.size(), 1u);
    EXPECT_NE(lost.problems[0].find("replaced"), std::string::npos);

    CWalk oneWay = WalkScript(parse({"#CHARA_JMP[1,0,1,-1]", "(一)", "#PAD_WAIT", "#LB[1]"}));
    EXPECT_FALSE(oneWay.problems.empty());
}

}  // namespace
}  // namespace valdane
