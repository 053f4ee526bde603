/*
 * Checks the story by following scripts from the places that start them. CheckStory seeds a queue
 * from the factions, the persuasions, the encounters, the reinforcements and a fixed run of branch
 * episodes, then drains it. Each script taken from the queue is read through the caller's sources,
 * parsed, played along its choices and searched for names that do not resolve. A story battle
 * found on the way can add its follow-up scripts to the same queue. Problems are collected as text
 * rather than stopping the run, so one pass reports as many as it can.
 */
#include "tools/check/story_check.h"

#include <array>
#include <cstdio>
#include <deque>
#include <set>
#include <tuple>
#include <utility>

#include "core/big5.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "script/script_file.h"

namespace valdane {

namespace {

// Family numbers as the script scene knows them.
constexpr int kOp = 1, kBattle = 2, kSt = 3, kEnd = 4, kHitsu = 5, kStk = 6, kEngun = 7;
// Marks an empty slot wherever a script, movie, warrior or member number is expected.
constexpr int kNone = 999;
constexpr int kNoScript = 255;  // a story battle without a follow-up script
constexpr int kStoryBattle = 10;
constexpr int kFirstDragonTrial = 20, kDragonTrials = 6;
// The catalogue's kinds of file.
constexpr int kPictureKind = 1, kSoundKind = 2, kMusicKind = 3, kMovieKind = 4;

// Used for report text only. Entry names and line widths are handled in their original Big5 bytes,
// so converting earlier would change both lookups and measurements.
std::string U(std::string_view big5) { return Big5ToUtf8(big5); }

// The lines of a prepared text. The closing parenthesis and each line break leave a space at
// the end of a line, which the window measures too.
std::vector<std::string> TextLines(const std::string& text) {
    // Empty lines are kept: "ab\ncd" gives two lines, "ab\n" gives "ab" and an empty one, and an
    // empty text gives one empty line. The line counts in Fits and Choices rest on this.
    std::vector<std::string> lines;
    size_t pos = 0;
    while (true) {
        size_t lf = text.find('\n', pos);
        std::string l = text.substr(pos, lf == std::string::npos ? lf : lf - pos);
        lines.push_back(l);
        if (lf == std::string::npos) break;
        pos = lf + 1;
    }
    return lines;
}

// A stage that shows nothing and answers each choice from a list of answers (1 when the list
// runs out), remembering how many choices it was asked.
class CWalkStage : public IScriptStage {
  public:
    explicit CWalkStage(std::vector<int> answers) : m_Answers(std::move(answers)) {}
    void ShowFace(int, int) override {}
    void LoadPicture(const std::string&) override {}
    void ShowPicture(int, int, int) override {}
    void PlayMusic(const std::string&) override {}
    void PlayEffect(const std::string&) override {}
    void ChangeColor(int, int, bool) override {}
    void ShowText(const std::string&) override {}
    int AskChoice(const std::string&) override {
        // With answers {1, 2} the third choice gets the default 1. Preset and default answers are
        // both recorded, so Taken() is the full path of the run and Walk can branch from it.
        int a = m_Taken.size() < m_Answers.size() ? m_Answers[m_Taken.size()] : 1;
        m_Taken.push_back(a);
        return a;
    }
    const std::vector<int>& Taken() const { return m_Taken; }

  private:
    std::vector<int> m_Answers;
    std::vector<int> m_Taken;
};

// Far more clicks than any script has lines: a run that needs more never ends.
constexpr int kMaxClicks = 4 * kMaxScriptRecords;
// Enough runs for every way through a script of eight two-way choices.
constexpr int kMaxWalks = 256;

// Scripts are queued with Reach, then Run works the queue off. Run moves the result out, so a
// checker serves for one run.
class CStoryChecker {
  public:
    CStoryChecker(CGameMain& game, const CStorySources& sources) : m_Game(game), m_Src(sources) {}

    // A script some table or rule starts; who names it, for the report.
    void Reach(int family, int number, std::string who) {
        // Tested before the range check, because an empty slot is normal and must not be reported.
        if (number == kNone) return;
        // The filter also holds for follow-ups found during the run: with only "op" chosen, an
        // ending script named by an opening is not read.
        if (!m_Src.families.empty() && !m_Src.families.count(family)) return;
        std::string entry = ScriptEntryName(family, number);
        if (entry.empty()) {
            Problem(Format("%s: script number %d is outside 0..999", who, number));
            return;
        }
        // A script reached from several places is checked once, under the first name that reached
        // it. This also lets the queue run dry when scripts name each other in a circle.
        if (!m_Seen.insert(entry).second) return;
        m_Queue.emplace_back(family, std::move(who), entry);
    }

    void Movie(int number, const std::string& who) {
        // The intro movie plays in the opening's script scene.
        if (number == kNone || (!m_Src.families.empty() && !m_Src.families.count(kOp))) return;
        char name[32];
        // Number 7 gives "move07". The range test below comes first, so a number that does not fit
        // two digits is reported without a lookup.
        std::snprintf(name, sizeof name, "move%02d", number);
        if (number < 0 || number > 99 || !m_Src.resolves(kMovieKind, name))
            Problem(Format("%s: the intro movie %s does not exist", who, std::string(name)));
    }

    CStoryCheckResult Run() {
        // The queue can grow inside the loop, since CheckScript may call Reach, so the loop tests
        // for empty instead of counting.
        while (!m_Queue.empty()) {
            // The parts are copied out, because pop_front destroys the element before CheckScript
            // uses them.
            auto [family, who, entry] = m_Queue.front();
            m_Queue.pop_front();
            CheckScript(family, who, entry);
        }
        return std::move(m_Result);
    }

  private:
    void Problem(std::string text) { m_Result.problems.push_back(std::move(text)); }

    void CheckScript(int family, const std::string& who, const std::string& entry) {
        auto lines = m_Src.scripts(entry);
        if (!lines) {
            Problem(Format("%s: %s does not exist", who, U(entry)));
            return;
        }
        if (lines->empty()) {
            Problem(Format("%s: %s is empty or damaged", who, U(entry)));
            return;
        }
        // Counts scripts that could be read, including those found faulty further down.
        ++m_Result.scripts;
        // Battle faces are placed by the player's members; the sides do not matter here.
        std::array<int, 10> noMembers{};
        // Value initialisation would leave ten zeros, and zero is not the mark for an empty member
        // slot.
        noMembers.fill(kNone);
        auto records = ParseScript(*lines, family, noMembers);
        const std::string where = U(entry);
        if (family == kEngun) {
            // The tactic scene shows only the last text line; nothing else of it plays.
            if (ReinforcementLine(*lines).empty())
                Problem(Format("%s: %s has no text line to show", who, where));
            return;
        }
        // Walk tests the flow of the script. The loop after it looks at every record, so a missing
        // picture is found even in a branch that no run enters.
        Walk(where, records);
        for (const auto& r : records) {
            switch (r.type) {
                case kScriptPutKao:
                    if (r.faceId >= 0) Speaker(where, r.faceId);
                    break;
                case kScriptPutCg:
                    if (r.cgId >= 0) Named(where, kPictureKind, "script_cg%03d", r.cgId);
                    break;
                case kScriptMusic:
                    // Music number 0 is passed over, unlike face, picture and effect numbers,
                    // where 0 is looked up and only negative values are skipped.
                    if (r.music > 0) Named(where, kMusicKind, "script_sound%d", r.music);
                    break;
                case kScriptEffect:
                    if (r.effect >= 0) Named(where, kSoundKind, "script_effect%d", r.effect);
                    break;
                case kScriptCharaJump:
                    // Each CHARA_JMP has four warrior slots, and -1 marks an unused one.
                    for (int i = 0; i < 4; ++i)
                        if (r.values[i] != -1 && !m_Game.GetWarrior(r.values[i]))
                            Problem(Format("%s: CHARA_JMP asks for warrior %d, who does not exist",
                                           where, r.values[i]));
                    break;
                case kScriptOut:
                    StoryBattle(where, r);
                    break;
                case kScriptText:
                    Fits(where, r.text);
                    break;
                case kScriptIfJump:
                    Choices(where, r.text);
                    break;
                default:
                    break;
            }
        }
    }

    // Plays the script through the interpreter along every way its choices allow, once with
    // none of the warriors its CHARA_JMPs ask for and once with all of them: each run must
    // end, and no click may wait on an empty window.
    void Walk(const std::string& where, const std::vector<CScriptRecord>& records) {
        // Both sets begin empty. The ids asked for are then copied into the second one, with n
        // kept below its size so that a script with many CHARA_JMPs cannot write past the ten
        // slots.
        std::array<int, 10> none{}, asked{};
        none.fill(kNone);
        asked.fill(kNone);
        size_t n = 0;
        for (const auto& r : records)
            if (r.type == kScriptCharaJump)
                for (int i = 0; i < 4 && n < asked.size(); ++i)
                    if (r.values[i] != -1) asked[n++] = r.values[i];
        for (const auto& members : {none, asked}) {
            // Holds answer lists still to be played, starting with the empty one. For two choices
            // in a row, {} plays 1,1 and adds {2} and {1,2}; {1,2} adds nothing; {2} plays 2,1 and
            // adds {2,2}. That makes four runs, one for each way.
            std::vector<std::vector<int>> todo{{}};
            int walks = 0;
            while (!todo.empty()) {
                // The count starts again for each member set. The 257th run is refused, which also
                // stops a script that keeps offering new choices.
                if (++walks > kMaxWalks) {
                    Problem(Format("%s: more than %d ways through its choices", where, kMaxWalks));
                    return;
                }
                std::vector<int> answers = todo.back();
                todo.pop_back();
                CWalkStage stage(answers);
                CScriptInterpreter run(records, stage);
                // The members must be in place before Start, so that a CHARA_JMP at the very
                // beginning already sees them.
                run.SetPlayerMembers(members);
                run.Start();
                int clicks = 0;
                bool blank = false;
                while (!run.Ended() && clicks < kMaxClicks) {
                    // Looked at before each click and kept once true, so an empty window early in
                    // the run is still reported after later text has filled it.
                    blank =
                        blank || (run.WaitState() == kScriptWaitClick && run.CurrentText().empty());
                    run.Click();
                    ++clicks;
                }
                if (!run.Ended()) {
                    Problem(Format("%s: does not end after %d clicks", where, kMaxClicks));
                    return;
                }
                if (blank) {
                    Problem(Format("%s: waits for a click before any text is shown", where));
                    return;
                }
                // Every choice first answered 1 by default is tried with 2 as well.
                const auto& taken = stage.Taken();
                // Starts after the preset answers, since the alternatives to those were queued by
                // earlier runs. Starting at 0 would play the same ways again.
                for (size_t i = answers.size(); i < taken.size(); ++i) {
                    std::vector<int> other(taken.begin(), taken.begin() + static_cast<long>(i));
                    other.push_back(2);
                    todo.push_back(std::move(other));
                }
            }
            if (n == 0) break;  // no CHARA_JMP: the second pass would be the same
        }
    }

    void Speaker(const std::string& where, int warriorId) {
        const CWarrior* w = m_Game.GetWarrior(warriorId);
        if (!w) {
            Problem(Format("%s: the speaker %d is not a warrior", where, warriorId));
            return;
        }
        // The picture name comes from the warrior's face number, not from the warrior's id, so the
        // warrior must be found first.
        std::string face = res::NameOf(res::kWarriorFace, w->m_Face);
        if (!m_Src.resolves(kPictureKind, face))
            Problem(Format("%s: the face %s of %s does not exist", where, face, U(w->m_Name)));
    }

    void Named(const std::string& where, int kind, const char* pattern, int number) {
        char buf[64];
        // The pattern must take exactly one int. "script_cg%03d" with 7 gives "script_cg007".
        std::snprintf(buf, sizeof buf, pattern, number);
        if (m_Src.resolves(kind, buf)) return;
        // Indexed by kind. The kinds start at 1, so slot 0 is a filler that keeps the words in
        // step with the constants.
        static const char* const kWhat[] = {"", "picture", "sound effect", "music", "movie"};
        Problem(Format("%s: the %s %s does not exist", where, kWhat[kind], std::string(buf)));
    }

    // OUT_C 10: the enemy faction must exist, and so must the follow-up scripts it names.
    void StoryBattle(const std::string& where, const CScriptRecord& r) {
        // Value 4 tells what the OUT_C leads to. Values 5 to 7 are read as enemy, won and lost
        // only when it is a story battle.
        if (r.values[4] != kStoryBattle) return;
        const int enemy = r.values[5], won = r.values[6], lost = r.values[7];
        if (!m_Game.GetArmy(enemy))
            Problem(Format("%s: the story battle's enemy %d is not a faction", where, enemy));
        // Follow-ups join the queue as ending scripts and carry this script's name, so a missing
        // one can be traced back to the battle that asks for it.
        if (won != kNoScript) Reach(kEnd, won, Format("%s (story battle won)", where));
        if (lost != kNoScript) Reach(kEnd, lost, Format("%s (story battle lost)", where));
    }

    void Fits(const std::string& where, const std::string& text) {
        // Widths are counted in Big5 bytes, so a two-byte character takes two places. Trailing
        // spaces count here too, and a line break at the end of the text adds one more line.
        auto lines = TextLines(text);
        if (static_cast<int>(lines.size()) > kStoryTextLines)
            Problem(Format("%s: the text \"%s\" has %d lines, the window shows %d", where, U(text),
                           static_cast<int>(lines.size()), kStoryTextLines));
        for (const auto& l : lines)
            if (static_cast<int>(l.size()) > kStoryLineBytes)
                Problem(Format("%s: the line \"%s\" is wider than the text window", where, U(l)));
    }

    void Choices(const std::string& where, const std::string& labels) {
        auto lines = TextLines(labels);
        if (lines.size() != 2)
            Problem(Format("%s: a choice needs two labels, found %d", where,
                           static_cast<int>(lines.size())));
        // Each label is copied because it is trimmed before measuring: "  Yes " counts as 3 bytes.
        // A label of spaces alone finds no other character, is erased whole and is reported as
        // empty.
        for (auto l : lines) {
            l.erase(0, l.find_first_not_of(' '));
            while (!l.empty() && l.back() == ' ') l.pop_back();
            if (l.empty()) Problem(Format("%s: a choice label is empty", where));
            if (static_cast<int>(l.size()) > kStoryChoiceBytes)
                Problem(Format("%s: the choice \"%s\" is wider than its box", where, U(l)));
        }
    }

    CGameMain& m_Game;
    // Held by reference like the game, so both must outlive the checker.
    const CStorySources& m_Src;
    CStoryCheckResult m_Result;
    std::set<std::string> m_Seen;
    // Family, who names the script, and entry name, in the order Run unpacks them.
    std::deque<std::tuple<int, std::string, std::string>> m_Queue;
};

}  // namespace

// The result is the folder's position plus one, so the list must keep the order of the family
// constants: "st" at index 2 gives 3, which is kSt. An unknown or empty name gives 0, which no
// family uses.
int StoryFamily(std::string_view folder) {
    static constexpr std::string_view kFolders[] = {"op",    "battle", "st",   "end",
                                                    "hitsu", "stk",    "engun"};
    std::string lower(folder);
    // Folds only A to Z, so "OP" matches "op" whatever the locale.
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    for (int i = 0; i < 7; ++i)
        if (kFolders[i] == lower) return i + 1;
    return 0;
}

CStoryCheckResult CheckStory(CGameMain& game, std::span<const CEncounterPair> encounters,
                             std::span<const CReinforcementEntry> reinforcements,
                             const CStorySources& sources) {
    CStoryChecker c(game, sources);
    // One label for each of the event slots 3 to 9, in the same order: i = 2 reads slot 5 and is
    // reported as the milestone of 11 countries.
    static constexpr const char* kMilestones[] = {"3", "5", "11", "15", "25", "30", "35"};
    for (const CArmy& a : game.m_ArmyList.Records()) {
        const std::string name = Format("faction %d (%s)", a.m_Id, U(a.m_Name));
        c.Reach(kOp, a.m_EventTable[0], name + " opening");
        c.Movie(a.m_EventTable[1], name);
        c.Reach(kHitsu, a.m_EventTable[2], name + " second year");
        for (int i = 0; i < 7; ++i)
            c.Reach(kSt, a.m_EventTable[3 + i],
                    Format("%s milestone of %s countries", name, kMilestones[i]));
        c.Reach(kEnd, a.m_EventTable[10], name + " ending");
    }
    // These scripts, numbers 20 to 25, come from a fixed rule and not from a table, so they are
    // queued by hand.
    for (int b = 0; b < kDragonTrials; ++b)
        c.Reach(kHitsu, kFirstDragonTrial + b, Format("branch episode %d", b));
    // A row without a persuader is unused, so its script number is not looked at.
    for (const CPersuade& p : game.m_PersuadeList.Records())
        if (p.m_Persuader != kNone)
            c.Reach(kStk, p.m_Script,
                    Format("persuasion of %d by %d", p.m_Persuaded, p.m_Persuader));
    // The row's index is itself the script number, so the table's order matters. A row counts as
    // unused only when both warriors are 999.
    for (size_t i = 0; i < encounters.size(); ++i)
        if (encounters[i].first != kNone || encounters[i].second != kNone)
            c.Reach(kBattle, static_cast<int>(i),
                    Format("encounter %d (%d and %d)", static_cast<int>(i), encounters[i].first,
                           encounters[i].second));
    // Here the script number is stored in the entry, and the index serves only for the report.
    for (size_t i = 0; i < reinforcements.size(); ++i)
        if (reinforcements[i].warrior != kNone)
            c.Reach(kEngun, reinforcements[i].script,
                    Format("reinforcement %d", static_cast<int>(i)));
    // Comes last, so that a script reached both from a table and from a story battle is reported
    // under the table's name.
    return c.Run();
}

}  // namespace valdane
