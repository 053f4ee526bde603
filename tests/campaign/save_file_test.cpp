/*
 * Tests the save format from three sides: the exact bytes written, the input that must be refused,
 * and the campaign a refused load leaves behind. Store and Restore work on bytes in memory, while
 * Save and Load go through slot files in a folder made for each test. CReader decodes the bytes
 * without the archive, and ExpectLayout and IntFields walk the file with it. The damage tests
 * start from a played campaign, change one value, and compare a CSnapshot of the target before and
 * after; the extreme-value and bit-flip tests play on from what still loads and check the rules'
 * invariants.
 */
#include "campaign/save_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <set>

#include "campaign/campaign.h"
#include "campaign/game_main.h"
#include "campaign/invariants.h"
#include "campaign/record_ranges.h"
#include "core/format.h"
#include "core/random.h"

namespace valdane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every saved field of the three records, except the id, listed here on their own (not
// through the records' Serialize) so that a field the file forgets is noticed.
template <typename K, typename F>
void CountryFields(K& k, F f) {
    // Calls f once per value in a fixed order. Two campaigns are compared entry by entry, so a new
    // saved field has to be added here before a forgotten one can be noticed.
    f(k.m_Name), f(k.m_Barrier), f(k.m_Power), f(k.m_PopularWill);
    for (auto& v : k.m_Produce) f(v);
    for (auto& v : k.m_Neighbours) f(v);
    f(k.m_Terrain), f(k.m_Castle), f(k.m_Weather);
    for (auto& v : k.m_Move) f(v);
    f(k.m_Object), f(k.m_Owner), f(k.m_SelectTurns), f(k.m_Pos.x), f(k.m_Pos.y);
    f(k.m_FlagPos.x), f(k.m_FlagPos.y), f(k.m_KeyColor), f(k.m_Command), f(k.m_SdPlace);
}

template <typename A, typename F>
void ArmyFields(A& a, F f) {
    f(a.m_Name), f(a.m_Profile);
    for (auto& v : a.m_Members) f(v);
    f(a.m_State), f(a.m_Ruler), f(a.m_Strategist), f(a.m_Domestic), f(a.m_Diplomat);
    f(a.m_Currency);
    for (auto& v : a.m_Stock) f(v);
    for (auto& v : a.m_Relation) f(v);
    for (auto& v : a.m_EventTable) f(v);
}

template <typename W, typename F>
void WarriorFields(W& w, F f) {
    f(w.m_IsRuler), f(w.m_Name), f(w.m_Force), f(w.m_Intellect), f(w.m_Charm);
    f(w.m_Diplomacy), f(w.m_Health), f(w.m_Loyalty), f(w.m_Ideology), f(w.m_Dialogue);
    f(w.m_Soldiers), f(w.m_SoldierType), f(w.m_TroopAttack), f(w.m_TroopDefence);
    f(w.m_Morale), f(w.m_Army);
    for (auto& v : w.m_Waza) f(v);
    f(w.m_WazaAwake), f(w.m_Face), f(w.m_Figure), f(w.m_Extra), f(w.m_Attribute);
    f(w.m_Experience), f(w.m_Training), f(w.m_Wounds), f(w.m_WazaVoice), f(w.m_Profile);
    f(w.m_GrowForce), f(w.m_GrowIntellect), f(w.m_GrowCharm), f(w.m_GrowDiplomacy);
    f(w.m_GrowLoyalty);
}

// The saved members of the campaign that are plain values (the refs are compared by id).
template <typename G, typename F>
void MemberFields(G& g, F f) {
    // m_TurnIndex and m_FromLoad are left out because a load changes both: the index comes back
    // one lower and m_FromLoad becomes 1. The round trip test checks them by hand.
    f(g.m_MapPhase), f(g.m_MonthCount), f(g.m_PlayerArmy), f(g.m_TradeGood);
    f(g.m_TradeAmount), f(g.m_RecruitPool), f(g.m_SearchDone), f(g.m_FromWar);
    f(g.m_AttackedThisMonth), f(g.m_FromScript), f(g.m_ExploredThisMonth);
    f(g.m_RecruitPoolSet), f(g.m_Branch), f(g.m_CaptivesPending), f(g.m_MusicOn);
    f(g.m_PlayMovies), f(g.m_NewsWait);
    for (auto& v : g.m_TurnOrder) f(v);
    for (auto& v : g.m_MonthFlags) f(v);
    for (auto& v : g.m_BranchDone) f(v);
    for (auto& v : g.m_EventDone) f(v);
    for (auto& v : g.m_ScriptSeen) f(v);
    for (auto& v : g.m_Reserved) f(v);
    for (auto& v : g.m_Market.m_Price) f(v);
}

// A field's value in a comparable form: numbers by their digits, doubles by their bits.
using Value = std::string;

// Turns each value into text that can be compared exactly. The leading ' and d keep a string "5"
// and a double apart from the number 5, and the bits of a double tell apart values that print
// alike.
struct CCollect {
    std::vector<Value>* out;
    void operator()(const std::string& s) const { out->push_back("'" + s); }
    void operator()(double d) const {
        out->push_back("d" + std::to_string(std::bit_cast<std::uint64_t>(d)));
    }
    // Takes the integers. A byte such as a script mark is promoted by to_string, so 1 becomes "1"
    // and not a control character.
    template <typename T>
    void operator()(const T& v) const {
        out->push_back(std::to_string(v));
    }
};

template <typename Record, typename Visit>
std::vector<Value> Values(const std::vector<Record>& records, Visit visit) {
    std::vector<Value> out;
    for (const Record& r : records) {
        out.push_back(std::to_string(r.m_Id));
        visit(r, CCollect{&out});
    }
    return out;
}

// The fixed clock and seed 1 make two campaigns of the same player equal, which the tests need
// when they load into a fresh one. The caller owns the returned object.
CGameMain* NewCampaign(int player = 3) {
    static CFixedClock clock(4321);
    CRandomScope scope(1, &clock);
    auto* g = new CGameMain;
    g->InitCampaign();
    g->ChooseFaction(player);
    return g;
}

// Plays the campaign's months by the rules, the player's turns by the autopilot, as the
// headless simulator does; afterTurn runs after every faction turn and may stop the play by
// returning false.
void PlayMonths(CGameMain& g, int months, std::uint32_t seed,
                const std::function<bool()>& afterTurn = {}) {
    // The seed goes to both the clock and the generator, so the same campaign and seed play the
    // same months again.
    CSteppingClock clock(seed, 1);
    CRandomScope scope(seed, &clock);
    struct CScreen final : ICampaignScreen {
        std::vector<CSceneRequest> scenes;
        void ChangeScene(const CSceneRequest& r) override { scenes.push_back(r); }
    } screen;
    CCampaign rules(g, &screen);
    rules.SetAutopilot(true);
    // A new campaign still needs its first month opened. A loaded one is already inside its month,
    // and opening it again would run the month's start twice.
    if (g.m_MonthCount == 0 && !g.m_FromLoad) rules.OpenMonth();
    const int last = g.m_MonthCount + months;
    while (g.m_MonthCount < last) {
        rules.StepTurn();
        if (afterTurn && !afterTurn()) return;
        for (const CSceneRequest& r : screen.scenes) {
            using EKind = CSceneRequest::EKind;
            // A lost or finished campaign ends the play early, so months is an upper limit and
            // callers cannot count on reaching it.
            if (r.kind == EKind::GameOver || r.kind == EKind::Ending) return;
            // A first step that returns 0 or more is followed by one more call before the month
            // opens; a negative result goes straight on.
            if (r.kind == EKind::SecondYearStep && rules.SecondYearStep() >= 0)
                rules.SecondYearStep();
            rules.OpenMonth();
        }
        // Answered requests must go, or the next turn would open the month again for them. The
        // news has no reader here and is dropped so that it does not pile up.
        screen.scenes.clear();
        g.m_NewsQueue.Clear();
    }
}

// A campaign some years on, in which the values the rules change differ from a new
// campaign's and from their neighbours', each within what the rules can make of it.
std::unique_ptr<CGameMain> ScrambledCampaign() {
    std::unique_ptr<CGameMain> g(NewCampaign(3));
    PlayMonths(*g, 40, 77);
    for (CCountry& k : g->m_CountryList.Records()) {
        // Formulas on the id give neighbours different values inside the allowed ranges. Country
        // 39 gets barrier 1 + 39 % 19 = 2, power 10 + 1443 % 190 = 123 and popular will 273 % 101
        // = 71.
        k.m_Barrier = 1 + k.m_Id % 19;
        k.m_Power = 10 + k.m_Id * 37 % 190;
        k.m_PopularWill = k.m_Id * 7 % 101;
        for (int i = 0; i < 4; ++i) k.m_Produce[i] = (k.m_Id + 3 * i) % 11;
        k.m_Weather = k.m_Id % 9;
        k.m_Object = k.m_Id % 3 ? 999 : k.m_Id % 9;
    }
    for (CArmy& a : g->m_ArmyList.Records())
        for (int i = 0; i < 4; ++i) a.m_Stock[i] = (a.m_Id * 97 + i * 13) % 3000;
    for (CWarrior& w : g->m_WarriorList.Records()) {
        int n = w.m_Id;
        // The running n gives fields next to each other different values, so two swapped fields
        // show up. Warrior 5 gets force 5, intellect 6, charm 7, diplomacy 8, loyalty 9, troop
        // attack 10 and troop defence 11 % 11 = 0.
        std::int32_t* abilities[] = {&w.m_Force,       &w.m_Intellect, &w.m_Charm,
                                     &w.m_Diplomacy,   &w.m_Loyalty,   &w.m_TroopAttack,
                                     &w.m_TroopDefence};
        for (std::int32_t* v : abilities) *v = n++ % 11;
        w.m_Health = w.m_Id % 150;
        w.m_Soldiers = w.m_Id * 7 % 1001;
        w.m_SoldierType = w.m_Id % 31;
        w.m_Morale = w.m_Id * 3 % 121;
        for (int i = 0; i < 3; ++i) w.m_Waza[i] = 1 + (w.m_Id + 50 * i) % 148;
        w.m_WazaAwake = w.m_Id % 161;
        w.m_Training = w.m_Id % 10;
        // n goes on from the loop above, and the counters land between -12 and 12, so negative
        // numbers are stored as well. Warrior 5 gets 0, 1, 2, 3 and 4.
        std::int32_t* counters[] = {&w.m_GrowForce, &w.m_GrowIntellect, &w.m_GrowCharm,
                                    &w.m_GrowDiplomacy, &w.m_GrowLoyalty};
        for (std::int32_t* v : counters) *v = n++ % 25 - 12;
    }
    // 7 and 40 share no factor, so 3, 10, 17 and so on meets each number from 0 to 39 once. A load
    // refuses an order that is not a permutation.
    for (int i = 0; i < 40; ++i) g->m_TurnOrder[i] = (i * 7 + 3) % 40;
    g->m_TurnIndex = 9;
    g->m_MapPhase = 2;
    g->m_TradeGood = 2;
    g->m_TradeAmount = 77;
    for (int i = 0; i < 10; ++i) g->m_MonthFlags[i] = i % 2;
    g->m_RecruitPool = 450;
    g->m_SearchDone = 1;
    g->m_FromWar = 1, g->m_AttackedThisMonth = 1, g->m_FromScript = 1;
    g->m_ExploredThisMonth = 1, g->m_RecruitPoolSet = 1;
    for (int i = 0; i < 512; ++i) g->m_ScriptSeen[i] = i % 3 == 0;
    for (int i = 0; i < 6; ++i) g->m_BranchDone[i] = i % 2;
    g->m_Branch = 4;
    for (int i = 0; i < 13; ++i) g->m_EventDone[i] = i % 2;
    g->m_CaptivesPending = 1, g->m_MusicOn = 0, g->m_PlayMovies = 0, g->m_NewsWait = 5;
    g->m_Market.m_Price[0] = 0.1 + 0.2;  // not a short decimal: every bit must survive
    // 2.9 is the upper price bound and nextafter gives the first double above the lower bound 0.2,
    // so a range check that is too tight by one step would refuse them.
    g->m_Market.m_Price[1] = 2.9;
    g->m_Market.m_Price[2] = std::nextafter(0.2, 1.0);
    g->m_Market.m_Price[3] = 1.0 / 3.0;
    g->m_TargetCountry = g->GetCountry(39);
    g->m_TargetArmy = g->GetArmy(68);
    // Id 0 is a real warrior and must not be confused with the -1 written for no warrior.
    g->m_Agent = g->GetWarrior(0);
    g->m_TargetWarrior = g->GetWarrior(301);
    g->m_FoundWarrior = g->GetWarrior(150);
    return g;
}

// What a failed load must leave exactly as it was.
struct CSnapshot {
    // The stored bytes stand for all saved values at once. m_FromLoad is kept beside them because
    // Store does not write it.
    Bytes saved;
    int turnIndex, fromLoad;
    explicit CSnapshot(CGameMain& g)
        : saved(CSaveFile::Store(g)), turnIndex(g.m_TurnIndex), fromLoad(g.m_FromLoad) {}
    bool operator==(const CSnapshot&) const = default;
};

// Reads the file the way it is documented, independently of the archive.
class CReader {
  public:
    // Keeps a reference, so the bytes must outlive the reader. pos lets a caller start at a known
    // offset, such as 20 for the first name.
    explicit CReader(const Bytes& b, size_t pos = 0) : m_B(b), m_Pos(pos) {}
    std::int32_t Int() {
        std::uint32_t v = 0;
        // Lowest byte first on any machine: 02 00 00 00 is 2 and FF FF FF FF is -1. Each byte is
        // made unsigned and 32 bits wide before the shift, so a top bit does not land in a signed
        // int's sign.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{At(m_Pos + i)} << (8 * i);
        m_Pos += 4;
        return static_cast<std::int32_t>(v);
    }
    std::uint8_t Byte() { return At(m_Pos++); }
    double Double() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{At(m_Pos + i)} << (8 * i);
        m_Pos += 8;
        return std::bit_cast<double>(v);
    }
    std::string String() {
        size_t n = Byte();
        // FF and then FFFF are markers for a longer length field, not lengths. 05 means 5, FF FF
        // 00 means 255, and FF FF FF FE FF 00 00 means 65534.
        if (n == 0xFF) {
            n = Byte();
            n |= size_t{Byte()} << 8;
            if (n == 0xFFFF) n = static_cast<std::uint32_t>(Int());
        }
        std::string s(m_B.begin() + static_cast<long>(m_Pos),
                      m_B.begin() + static_cast<long>(m_Pos + n));
        m_Pos += n;
        return s;
    }
    size_t Pos() const { return m_Pos; }

  private:
    std::uint8_t At(size_t i) const {
        if (i >= m_B.size()) throw std::out_of_range("past the end of the file");
        return m_B[i];
    }
    const Bytes& m_B;
    size_t m_Pos;
};

// The whole file as documented, item by item, against the campaign it was saved from.
void ExpectLayout(CGameMain& g, const Bytes& file) {
    // Each read moves r on, so the order of the checks is the layout itself. One item missing or
    // added shifts all that follow, and the last check on the position catches surplus bytes.
    CReader r(file);
    CArmy* player = g.PlayerArmy();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), g.m_PlayerArmy);
    EXPECT_EQ(r.Int(), 997 + g.m_MonthCount / 12);
    EXPECT_EQ(r.Int(), g.m_MonthCount % 12 + 1);
    EXPECT_EQ(r.String(), player->m_Name);
    const CWarrior* ruler = g.GetWarrior(player->m_Ruler);
    EXPECT_EQ(r.String(), ruler ? ruler->m_Name : "");
    // The header repeats totals that can be worked out from the records. They are counted afresh
    // here, and a load refuses a header whose power does not fit the campaign.
    EXPECT_EQ(r.Int(), g.m_CountryList.TotalPower(player));
    EXPECT_EQ(r.Int(), g.m_CountryList.CountOwned(player));
    EXPECT_EQ(r.Int(), g.m_ArmyList.MemberCount(player, g.m_WarriorList));
    EXPECT_EQ(r.Int(), g.m_ArmyList.TotalSoldiers(player, g.m_WarriorList));

    // The file holds the index of the turn that is running, while m_TurnIndex already points to
    // the next: 4 is written as 3.
    EXPECT_EQ(r.Int(), g.m_TurnIndex - 1);
    for (int v : g.m_TurnOrder) EXPECT_EQ(r.Int(), v);
    EXPECT_EQ(r.Int(), g.m_MapPhase);
    EXPECT_EQ(r.Int(), g.m_MonthCount);
    EXPECT_EQ(r.Int(), g.m_PlayerArmy);

    auto expectInts = [&](std::initializer_list<std::int32_t> values) {
        for (std::int32_t v : values) EXPECT_EQ(r.Int(), v);
    };
    // No record count is written before a list, so a reader must know the sizes 40, 60 and 302;
    // with other sizes the reads below would drift.
    ASSERT_EQ(g.m_CountryList.Records().size(), 40u);
    for (const CCountry& k : g.m_CountryList.Records()) {
        EXPECT_EQ(r.Int(), k.m_Id);
        EXPECT_EQ(r.String(), k.m_Name);
        expectInts({k.m_Barrier, k.m_Power, k.m_PopularWill});
        for (int v : k.m_Produce) EXPECT_EQ(r.Int(), v);
        for (int v : k.m_Neighbours) EXPECT_EQ(r.Int(), v);
        expectInts({k.m_Terrain, k.m_Castle, k.m_Weather});
        for (int v : k.m_Move) EXPECT_EQ(r.Int(), v);
        expectInts({k.m_Object, k.m_Owner, k.m_SelectTurns, k.m_Pos.x, k.m_Pos.y, k.m_FlagPos.x,
                    k.m_FlagPos.y, k.m_KeyColor});
        EXPECT_EQ(r.String(), k.m_Command);
        EXPECT_EQ(r.Byte(), k.m_SdPlace);
    }
    ASSERT_EQ(g.m_ArmyList.Records().size(), 60u);
    for (const CArmy& a : g.m_ArmyList.Records()) {
        EXPECT_EQ(r.Int(), a.m_Id);
        EXPECT_EQ(r.String(), a.m_Name);
        EXPECT_EQ(r.String(), a.m_Profile);
        for (int v : a.m_Members) EXPECT_EQ(r.Int(), v);
        expectInts(
            {a.m_State, a.m_Ruler, a.m_Strategist, a.m_Domestic, a.m_Diplomat, a.m_Currency});
        for (int v : a.m_Stock) EXPECT_EQ(r.Int(), v);
        for (int v : a.m_Relation) EXPECT_EQ(r.Int(), v);
        for (int v : a.m_EventTable) EXPECT_EQ(r.Int(), v);
    }
    ASSERT_EQ(g.m_WarriorList.Records().size(), 302u);
    for (const CWarrior& w : g.m_WarriorList.Records()) {
        // The record's own order: the ruler flag before the name.
        EXPECT_EQ(r.Int(), w.m_Id);
        EXPECT_EQ(r.Int(), w.m_IsRuler);
        EXPECT_EQ(r.String(), w.m_Name);
        expectInts({w.m_Force,    w.m_Intellect,   w.m_Charm,       w.m_Diplomacy,
                    w.m_Health,   w.m_Loyalty,     w.m_Ideology,    w.m_Dialogue,
                    w.m_Soldiers, w.m_SoldierType, w.m_TroopAttack, w.m_TroopDefence,
                    w.m_Morale,   w.m_Army,        w.m_Waza[0],     w.m_Waza[1],
                    w.m_Waza[2],  w.m_WazaAwake,   w.m_Face,        w.m_Figure,
                    w.m_Extra,    w.m_Attribute,   w.m_Experience,  w.m_Training,
                    w.m_Wounds,   w.m_WazaVoice});
        EXPECT_EQ(r.String(), w.m_Profile);
        expectInts(
            {w.m_GrowForce, w.m_GrowIntellect, w.m_GrowCharm, w.m_GrowDiplomacy, w.m_GrowLoyalty});
    }
    for (double price : g.m_Market.m_Price)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.Double()), std::bit_cast<std::uint64_t>(price));
    auto ref = [](const auto* p) { return p ? p->m_Id : -1; };
    expectInts({ref(g.m_TargetCountry), ref(g.m_TargetArmy), ref(g.m_Agent), ref(g.m_TargetWarrior),
                g.m_TradeGood, g.m_TradeAmount});
    for (int v : g.m_MonthFlags) EXPECT_EQ(r.Int(), v);
    expectInts({g.m_RecruitPool, g.m_SearchDone, ref(g.m_FoundWarrior), g.m_FromWar,
                g.m_AttackedThisMonth, g.m_FromScript, g.m_ExploredThisMonth, g.m_RecruitPoolSet});
    // Script marks and reserved bytes take one byte each, 512 + 512 = 1024 in all, the 1024 in the
    // offsets below.
    for (std::uint8_t v : g.m_ScriptSeen) EXPECT_EQ(r.Byte(), v);
    for (std::uint8_t v : g.m_Reserved) EXPECT_EQ(r.Byte(), v);
    for (int v : g.m_BranchDone) EXPECT_EQ(r.Int(), v);
    EXPECT_EQ(r.Int(), g.m_Branch);
    for (int v : g.m_EventDone) EXPECT_EQ(r.Int(), v);
    expectInts({g.m_CaptivesPending, g.m_MusicOn, g.m_PlayMovies, g.m_NewsWait});
    EXPECT_EQ(r.Pos(), file.size()) << "nothing else is written";
}

// Offsets that follow from the layout: the refs of item 9 and the found warrior of item 13
// counted from the end of the file.
constexpr size_t kRefsFromEnd = 16 + 80 + 1024 + 20 + 4 + 8 + 40 + 8 + 16;
// The terms go backwards from the end: 16 for the last four ints, 80 for the six branch flags, the
// branch and thirteen event flags, 1024 single bytes, 20 for five flags and 4 for the found
// warrior itself, 1144 in all. The refs lie further back by 8 for pool and search flag, 40 for
// month flags, 8 for the trade pair and their own 16, at 1216. A field added behind them must be
// added to the sum.
constexpr size_t kFoundWarriorFromEnd = 16 + 80 + 1024 + 20 + 4;

std::int32_t IntAt(const Bytes& b, size_t pos) { return CReader(b, pos).Int(); }

void PutInt(Bytes& b, size_t pos, std::int32_t v) {
    // Writes lowest byte first, as CReader::Int reads. It overwrites in place, so the file keeps
    // its length and all other offsets stay right.
    for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * i));
}

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "valdane_save_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern + "/";
    }
    // One test takes the write permission from the folder. It is given back first, or remove_all
    // could not delete what is inside.
    void TearDown() override {
        ::chmod(m_Dir.c_str(), 0700);
        fs::remove_all(m_Dir);
    }
    // A campaign saving into and loading from the test's own folder.
    std::unique_ptr<CGameMain> Campaign(std::unique_ptr<CGameMain> g) {
        g->m_Paths.m_HistoryPath = m_Dir;
        return g;
    }
    std::unique_ptr<CGameMain> Fresh(int player = 3) {
        return Campaign(std::unique_ptr<CGameMain>(NewCampaign(player)));
    }
    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    std::string m_Dir;
};

TEST_F(SaveFileTest, RoundTripRestoresEverySavedValue) {
    auto src = Campaign(ScrambledCampaign());
    ASSERT_TRUE(CSaveFile::Save(*src, 2));
    EXPECT_EQ(CSaveFile::SlotPath(*src, 2), m_Dir + "orvsave2.dat");
    EXPECT_TRUE(fs::exists(m_Dir + "orvsave2.dat"));
    EXPECT_FALSE(fs::exists(m_Dir + "orvsave2.dat.tmp"));

    // Another player and unplayed months make the target differ from the source. 42 and -1 are
    // marks in members the file does not hold and have to survive the load.
    auto dst = Fresh(0);
    dst->m_ScriptVars[1] = 42;  // not part of the file
    dst->m_WarWon = -1;
    // Without a difference beforehand, the equality after the load would prove nothing.
    ASSERT_NE(Values(dst->m_WarriorList.Records(), [](auto& w, auto f) { WarriorFields(w, f); }),
              Values(src->m_WarriorList.Records(), [](auto& w, auto f) { WarriorFields(w, f); }));
    ASSERT_TRUE(CSaveFile::Load(*dst, 2));

    auto countries = [](auto& k, auto f) { CountryFields(k, f); };
    auto armies = [](auto& a, auto f) { ArmyFields(a, f); };
    auto warriors = [](auto& w, auto f) { WarriorFields(w, f); };
    EXPECT_EQ(Values(dst->m_CountryList.Records(), countries),
              Values(src->m_CountryList.Records(), countries));
    EXPECT_EQ(Values(dst->m_ArmyList.Records(), armies), Values(src->m_ArmyList.Records(), armies));
    EXPECT_EQ(Values(dst->m_WarriorList.Records(), warriors),
              Values(src->m_WarriorList.Records(), warriors));
    std::vector<Value> want, got;
    MemberFields(*src, CCollect{&want});
    MemberFields(*dst, CCollect{&got});
    EXPECT_EQ(got, want);

    // The refs name the same records, now those of the loaded campaign.
    EXPECT_EQ(dst->m_TargetCountry, dst->GetCountry(39));
    EXPECT_EQ(dst->m_TargetArmy, dst->GetArmy(68));
    EXPECT_EQ(dst->m_Agent, dst->GetWarrior(0));
    EXPECT_EQ(dst->m_TargetWarrior, dst->GetWarrior(301));
    EXPECT_EQ(dst->m_FoundWarrior, dst->GetWarrior(150));

    // The saved faction's turn runs again; only Load sets m_FromLoad.
    EXPECT_EQ(dst->m_TurnIndex, src->m_TurnIndex - 1);
    EXPECT_EQ(dst->m_FromLoad, 1);
    EXPECT_EQ(src->m_FromLoad, 0);
    EXPECT_EQ(dst->m_ScriptVars[1], 42);
    EXPECT_EQ(dst->m_WarWon, -1);
}

TEST_F(SaveFileTest, TheFileHasExactlyTheDocumentedLayout) {
    // The fresh campaign has null refs and the scrambled one has set ones, so both forms of a ref
    // go through the layout check.
    auto fresh = Fresh(5);
    fresh->m_TurnIndex = 4;
    fresh->m_MonthCount = 27;
    ExpectLayout(*fresh, CSaveFile::Store(*fresh));

    auto scrambled = ScrambledCampaign();
    ExpectLayout(*scrambled, CSaveFile::Store(*scrambled));
}

TEST_F(SaveFileTest, NullRefsAreWrittenAsMinusOneAndOthersAsTheirIds) {
    auto g = Fresh();
    ASSERT_EQ(g->m_TargetCountry, nullptr);
    Bytes file = CSaveFile::Store(*g);
    // The four refs lie side by side as target country, target army, agent and target warrior,
    // hence 4 * i; the found warrior is stored apart from them.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IntAt(file, file.size() - kRefsFromEnd + 4 * i), -1);
    EXPECT_EQ(IntAt(file, file.size() - kFoundWarriorFromEnd), -1);

    // Pointers left from earlier commands are written as the ids they point to.
    g->m_TargetCountry = g->GetCountry(12);
    g->m_TargetArmy = g->GetArmy(55);
    g->m_Agent = g->GetWarrior(7);
    g->m_TargetWarrior = g->GetWarrior(8);
    g->m_FoundWarrior = g->GetWarrior(200);
    file = CSaveFile::Store(*g);
    const std::int32_t want[] = {12, 55, 7, 8};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IntAt(file, file.size() - kRefsFromEnd + 4 * i), want[i]);
    EXPECT_EQ(IntAt(file, file.size() - kFoundWarriorFromEnd), 200);
}

TEST_F(SaveFileTest, StringLengthPrefixBoundaries) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Lengths on both sides of each change of form. 254 is the last to fit one byte and 255 needs
    // the marker; 0xFFFD is the last in two bytes, and 0xFFFE already takes four although two
    // could hold it.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        auto g = Fresh();
        const std::string name(c.length, '\xA4');
        g->PlayerArmy()->m_Name = name;
        ASSERT_TRUE(CSaveFile::Save(*g, 0));
        Bytes file = ReadFile(m_Dir + "orvsave0.dat");
        // The player's faction name is the first string of the header, after five ints.
        ASSERT_GT(file.size(), 20 + c.prefix.size());
        EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 20 + static_cast<long>(c.prefix.size())),
                  c.prefix);
        ExpectLayout(*g, file);

        // A name is the tables' own: it loads into a campaign of the same tables.
        auto back = Fresh();
        back->PlayerArmy()->m_Name = name;
        ASSERT_TRUE(CSaveFile::Load(*back, 0));
        EXPECT_EQ(back->m_FromLoad, 1);
    }
}

TEST_F(SaveFileTest, FromLoadIsNotWrittenAndIsSetOnlyByLoad) {
    auto g = Fresh();
    Bytes before = CSaveFile::Store(*g);
    g->m_FromLoad = 1;
    EXPECT_EQ(CSaveFile::Store(*g), before);

    auto dst = Fresh();
    ASSERT_EQ(dst->m_FromLoad, 0);
    EXPECT_FALSE(CSaveFile::Restore(*dst, Bytes(before.begin(), before.end() - 1)));
    EXPECT_EQ(dst->m_FromLoad, 0);
    EXPECT_TRUE(CSaveFile::Restore(*dst, before));
    EXPECT_EQ(dst->m_FromLoad, 1);
}

TEST_F(SaveFileTest, TruncatedFilesLeaveTheCampaignUnchanged) {
    auto src = ScrambledCampaign();
    const Bytes file = CSaveFile::Store(*src);
    auto dst = Fresh();
    const CSnapshot before(*dst);

    // Every length inside the header and the last stretch, a coarse sweep in between.
    std::vector<size_t> lengths;
    // Steps by 1 within 256 bytes of either end and by 97 between. As 97 is odd, the cuts fall at
    // different places inside the four-byte ints. The whole length is not in the list.
    for (size_t n = 0; n < file.size(); n += n < 256 || n + 256 > file.size() ? 1 : 97)
        lengths.push_back(n);
    for (size_t n : lengths) {
        Bytes cut(file.begin(), file.begin() + static_cast<long>(n));
        ASSERT_FALSE(CSaveFile::Restore(*dst, cut)) << n;
        ASSERT_EQ(CSnapshot(*dst), before) << n;
    }
    // And from a slot.
    WriteFile(m_Dir + "orvsave1.dat", Bytes(file.begin(), file.begin() + 5000));
    EXPECT_FALSE(CSaveFile::Load(*dst, 1));
    EXPECT_EQ(CSnapshot(*dst), before);
    // The uncut file loads into the same target, so the refusals above came from the cuts.
    EXPECT_TRUE(CSaveFile::Restore(*dst, file));
}

TEST_F(SaveFileTest, DamagedOrForeignFilesLeaveTheCampaignUnchanged) {
    // Each case damages a campaign before it is stored, or the stored bytes after.
    struct Case {
        const char* what;
        // An empty function means no damage at that stage; the first one runs before Store and the
        // second on its result.
        std::function<void(CGameMain&)> campaign;
        std::function<void(Bytes&)> bytes;
    };
    // Records outside any list, with ids one past the last country 39 and the last warrior 301.
    // Store writes the id it finds behind the pointer, so the file names a record that does not
    // exist.
    static CCountry strayCountry;
    strayCountry.m_Id = 40;
    static CWarrior strayWarrior;
    strayWarrior.m_Id = 302;
    // The names vary in length, so the offset of the first total has to be found by reading past
    // them.
    auto headerPower = [](Bytes& b) {  // after five ints and the two names of the header
        CReader r(b, 20);
        r.String();
        r.String();
        return r.Pos();
    };
    // The cases cover lists, header, ranges and refs. The long string sets bytes 20 to 22 to FF,
    // which announces a four-byte length at 23, then claims nearly 2 GB. The changed date turns
    // month 4 into 5 and 12 into 1, still a real month but not the one m_MonthCount gives.
    // Dropping the last warrior leaves no count behind to warn of it; the values after the list
    // are read as a warrior instead.
    const Case cases[] = {
        {"a record id changed", [](CGameMain& g) { g.m_WarriorList.Records()[100].m_Id = 98; }, {}},
        {"a faction id changed", [](CGameMain& g) { g.m_ArmyList.Records()[59].m_Id = 69; }, {}},
        {"saved with other tables", [](CGameMain& g) { g.m_WarriorList.Records().pop_back(); }, {}},
        {"a string longer than the file",
         {},
         [](Bytes& b) { b[20] = b[21] = b[22] = 0xFF, PutInt(b, 23, 0x7FFFFFF0); }},
        {"trailing garbage", {}, [](Bytes& b) { b.push_back(0); }},
        {"another version", {}, [](Bytes& b) { PutInt(b, 0, 3); }},
        {"another kind", {}, [](Bytes& b) { PutInt(b, 4, 0); }},
        {"a header that does not describe the campaign",
         {},
         [&](Bytes& b) { PutInt(b, headerPower(b), IntAt(b, headerPower(b)) + 1); }},
        {"a header of another date", {}, [](Bytes& b) { PutInt(b, 16, IntAt(b, 16) % 12 + 1); }},
        {"a turn order that is not a permutation",
         [](CGameMain& g) { g.m_TurnOrder[1] = g.m_TurnOrder[0]; },
         {}},
        {"a turn index beyond the month", [](CGameMain& g) { g.m_TurnIndex = 42; }, {}},
        {"a map phase out of range", [](CGameMain& g) { g.m_MapPhase = 3; }, {}},
        {"a negative month count", [](CGameMain& g) { g.m_MonthCount = -13; }, {}},
        {"no faction chosen", [](CGameMain& g) { g.m_PlayerArmy = 999; }, {}},
        {"a currency that is no good", [](CGameMain& g) { g.GetArmy(20)->m_Currency = 4; }, {}},
        {"a troop size no rule reaches",
         [](CGameMain& g) { g.GetWarrior(9)->m_Soldiers = std::numeric_limits<int>::max(); },
         {}},
        {"a price that is not a number",
         [](CGameMain& g) { g.m_Market.m_Price[2] = std::numeric_limits<double>::quiet_NaN(); },
         {}},
        {"a ref to no country", [](CGameMain& g) { g.m_TargetCountry = &strayCountry; }, {}},
        {"a ref to no warrior", [](CGameMain& g) { g.m_FoundWarrior = &strayWarrior; }, {}},
        {"a ref of 999", {}, [](Bytes& b) { PutInt(b, b.size() - kRefsFromEnd + 8, 999); }},
        {"a trade good out of range", [](CGameMain& g) { g.m_TradeGood = 4; }, {}},
        {"a branch out of range", [](CGameMain& g) { g.m_Branch = 6; }, {}},
        {"an announcement speed out of range", [](CGameMain& g) { g.m_NewsWait = 0; }, {}},
        {"a foreign file",
         {},
         [](Bytes& b) {
             b.assign({'P', 'K', 3, 4, 20, 0, 0, 0});
         }},
    };
    auto dst = Fresh(7);
    dst->m_TurnIndex = 5;
    const CSnapshot before(*dst);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto src = ScrambledCampaign();
        if (c.campaign) c.campaign(*src);
        // Store writes what it is given. Save turns away a campaign that cannot be loaded, so the
        // damaged bytes could not be made through a slot.
        Bytes file = CSaveFile::Store(*src);
        if (c.bytes) c.bytes(file);
        EXPECT_FALSE(CSaveFile::Restore(*dst, file));
        EXPECT_EQ(CSnapshot(*dst), before);
    }
    // The undamaged campaign loads into the same target.
    auto src = ScrambledCampaign();
    EXPECT_TRUE(CSaveFile::Restore(*dst, CSaveFile::Store(*src)));
}

// The positions of the file's ints, each with the record it belongs to ("" for the
// campaign's own members and the header), read the way the layout is documented.
struct CIntField {
    size_t pos;
    std::string record;
};

std::vector<CIntField> IntFields(const Bytes& file) {
    std::vector<CIntField> out;
    CReader r(file);
    std::string record;
    // record is captured by reference, so each position gets the label that is current when it is
    // read.
    auto ints = [&](int n) {
        for (int i = 0; i < n; ++i) {
            out.push_back({r.Pos(), record});
            r.Int();
        }
    };
    ints(5);
    r.String();
    r.String();
    ints(4 + 1 + 40 + 3);
    for (int k = 0; k < 40; ++k) {
        record = "country " + std::to_string(k);
        ints(1);
        r.String();
        // Barrier to popular will 3, production 4, neighbours 6, terrain to weather 3, moves 4,
        // object to select turns 3, two positions 4, key colour 1: 28 ints.
        ints(3 + 4 + 6 + 3 + 4 + 3 + 4 + 1);
        r.String();
        r.Byte();
    }
    for (int a = 0; a < 60; ++a) {
        // The number is the place in the list, counted from 0, and not read from the record's id.
        record = "faction " + std::to_string(a);
        ints(1);
        r.String();
        r.String();
        ints(10 + 6 + 4 + 40 + 13);
    }
    for (int w = 0; w < 302; ++w) {
        record = "warrior " + std::to_string(w);
        ints(2);
        r.String();
        ints(27 - 1);
        r.String();
        ints(5);
    }
    record.clear();
    for (int i = 0; i < 4; ++i) r.Double();
    ints(4 + 2 + 10 + 2 + 1 + 5);
    for (int i = 0; i < 1024; ++i) r.Byte();
    ints(6 + 1 + 13 + 4);
    // If the layout changes and this walk does not, the positions would point at the wrong fields;
    // the end position gives that away.
    EXPECT_EQ(r.Pos(), file.size());
    return out;
}

// The promises of the rules, kept by a loaded campaign and through the months played on it.
void ExpectPromisesKept(CGameMain& g, int months, const std::string& what) {
    // The state is checked once before play and then after every faction turn, so a break is
    // caught at the turn that makes it. broken keeps the first message, and returning false stops
    // the play. The assertion leaves just this helper, so callers look at HasFailure afterwards.
    ASSERT_EQ(CheckCampaignInvariants(g, false), "") << what;
    std::string broken;
    PlayMonths(g, months, 5, [&] {
        broken = CheckCampaignInvariants(g, false);
        return broken.empty();
    });
    EXPECT_EQ(broken, "") << what;
}

TEST_F(SaveFileTest, ValuesNoCampaignCanHoldAreRefused) {
    // The played campaign these damage loads as it is; each case sets one value.
    struct Case {
        const char* what;
        std::function<void(CGameMain&)> damage;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    // Finds a warrior who holds the given seat in a faction that still plays; 999 marks an empty
    // seat. The cast on the last return keeps the lambda's return type the same on both paths.
    auto member = [](CGameMain& g, int slot = 0) {
        for (CArmy& a : g.m_ArmyList.Records())
            if (!a.IsDestroyed() && a.m_Id < CArmy::kCompeting && a.m_Members[slot] != 999)
                return g.GetWarrior(a.m_Members[slot]);
        return static_cast<CWarrior*>(nullptr);
    };
    // skip is counted down only for factions that pass the other tests, because && stops early.
    // living(g) is thus the first living faction and living(g, 1) the second.
    auto living = [](CGameMain& g, int skip = 0) {
        for (CArmy& a : g.m_ArmyList.Records())
            if (!a.IsDestroyed() && a.m_Id < CArmy::kCompeting && skip-- == 0) return &a;
        return static_cast<CArmy*>(nullptr);
    };
    // Some values lie one step past a limit, such as 1001 soldiers or technique 149. Others lie
    // far off, like INT_MAX, where adding to the value before comparing it would overflow. Fields
    // fixed by the tables, such as name, face and terrain, must match what the tables give.
    const Case cases[] = {
        {"an ability above 10", [](CGameMain& g) { g.GetWarrior(7)->m_Force = 40; }},
        {"a negative loyalty", [](CGameMain& g) { g.GetWarrior(7)->m_Loyalty = -1; }},
        {"more health than the months' doctors give",
         [](CGameMain& g) { g.GetWarrior(7)->m_Health = 100000; }},
        {"less health than the years took", [](CGameMain& g) { g.GetWarrior(7)->m_Health = -40; }},
        {"a troop above 1000", [](CGameMain& g) { g.GetWarrior(7)->m_Soldiers = 1001; }},
        {"a negative troop", [](CGameMain& g) { g.GetWarrior(7)->m_Soldiers = -1; }},
        {"a soldier type that does not exist",
         [](CGameMain& g) { g.GetWarrior(7)->m_SoldierType = 999; }},
        {"a troop attack above 10", [](CGameMain& g) { g.GetWarrior(7)->m_TroopAttack = 40; }},
        {"a troop defence of INT_MAX",
         [](CGameMain& g) { g.GetWarrior(7)->m_TroopDefence = kMax; }},
        {"morale above 120", [](CGameMain& g) { g.GetWarrior(7)->m_Morale = 999; }},
        {"a technique that does not exist", [](CGameMain& g) { g.GetWarrior(7)->m_Waza[1] = 149; }},
        {"a negative technique", [](CGameMain& g) { g.GetWarrior(7)->m_Waza[2] = -1; }},
        {"a technique gauge above 160", [](CGameMain& g) { g.GetWarrior(7)->m_WazaAwake = 999; }},
        {"more training than the months allow",
         [](CGameMain& g) { g.GetWarrior(7)->m_Training = 100000; }},
        {"a progress counter of INT_MAX",
         [](CGameMain& g) { g.GetWarrior(7)->m_GrowLoyalty = kMax; }},
        {"a warrior serving a faction that does not exist",
         [](CGameMain& g) { g.GetWarrior(7)->m_Army = 100000; }},
        {"a warrior renamed", [](CGameMain& g) { g.GetWarrior(7)->m_Name = "x"; }},
        {"a face the tables do not give", [](CGameMain& g) { g.GetWarrior(7)->m_Face = 40; }},
        {"a temperament the tables do not give",
         [](CGameMain& g) { g.GetWarrior(7)->m_Ideology = 999; }},
        {"a ruler mark the tables do not give",
         [](CGameMain& g) { g.GetWarrior(7)->m_IsRuler = -1; }},
        {"a country's power above 200", [](CGameMain& g) { g.GetCountry(4)->m_Power = 999; }},
        {"a negative popular will", [](CGameMain& g) { g.GetCountry(4)->m_PopularWill = -1; }},
        {"a production above 10", [](CGameMain& g) { g.GetCountry(4)->m_Produce[2] = 40; }},
        {"a weather that does not exist", [](CGameMain& g) { g.GetCountry(4)->m_Weather = 40; }},
        {"a wall higher than the months can build",
         [](CGameMain& g) { g.GetCountry(4)->m_Barrier = 100000; }},
        {"a treasury item that does not exist",
         [](CGameMain& g) { g.GetCountry(4)->m_Object = 40; }},
        {"a country owned by no faction", [](CGameMain& g) { g.GetCountry(4)->m_Owner = 100000; }},
        {"a country owned by a destroyed faction",
         [](CGameMain& g) {
             // Takes a faction destroyed during the forty months played. With none, the campaign
             // would stay valid, load, and fail the case.
             for (CArmy& a : g.m_ArmyList.Records())
                 if (a.IsDestroyed()) g.GetCountry(4)->m_Owner = a.m_Id;
         }},
        {"a neighbour the map does not have",
         [](CGameMain& g) { g.GetCountry(4)->m_Neighbours[0] = 40; }},
        {"a terrain the tables do not give",
         [](CGameMain& g) { g.GetCountry(4)->m_Terrain = 999; }},
        {"a faction state that does not exist", [&](CGameMain& g) { living(g)->m_State = 1; }},
        {"a slot holding no warrior", [&](CGameMain& g) { living(g)->m_Members[9] = 100000; }},
        {"a warrior in two slots of one faction",
         [&](CGameMain& g) {
             CArmy* a = living(g);
             a->m_Members[9] = a->m_Members[0];
         }},
        {"a warrior in two factions",
         [&](CGameMain& g) {
             // SlotOf(999) finds an empty seat in the second faction, so no other warrior is
             // pushed out of his.
             CArmy* a = living(g);
             CArmy* b = living(g, 1);
             b->m_Members[b->SlotOf(999)] = a->m_Members[0];
         }},
        {"a seated warrior serving another faction",
         [&](CGameMain& g) { member(g)->m_Army = CWarrior::kFree; }},
        {"a post held outside the slots",
         [&](CGameMain& g) {
             CArmy* a = living(g);
             CArmy* b = living(g, 1);
             a->m_Diplomat = b->m_Members[0];
         }},
        {"a ruler the tables do not give", [&](CGameMain& g) { living(g)->m_Ruler = 40; }},
        {"a story number the tables do not give",
         [&](CGameMain& g) { living(g)->m_EventTable[4] = 100000; }},
        {"a negative stock", [](CGameMain& g) { g.GetArmy(3)->m_Stock[1] = -1; }},
        {"a relation other than 0 and 1", [](CGameMain& g) { g.GetArmy(3)->m_Relation[5] = 40; }},
        {"an alliance one way",
         [&](CGameMain& g) {
             CArmy* a = living(g);
             CArmy* b = living(g, 1);
             a->m_Relation[b->m_Id] = 1;
             b->m_Relation[a->m_Id] = 0;
         }},
        {"a month count beyond 100 000 years",
         [](CGameMain& g) { g.m_MonthCount = kMaxMonthCount + 1; }},
        {"a month count of INT_MAX", [](CGameMain& g) { g.m_MonthCount = kMax; }},
        {"a trade amount below any purchase's",
         [](CGameMain& g) { g.m_TradeAmount = std::numeric_limits<int>::min(); }},
        {"a month flag other than 0 and 1", [](CGameMain& g) { g.m_MonthFlags[3] = 40; }},
        {"a conscription pool larger than any faction's room",
         [](CGameMain& g) { g.m_RecruitPool = 100000; }},
        {"a war flag of 999", [](CGameMain& g) { g.m_FromWar = 999; }},
        {"an exploration flag of -1", [](CGameMain& g) { g.m_SearchDone = -1; }},
        {"a script seen twice over", [](CGameMain& g) { g.m_ScriptSeen[200] = 2; }},
        {"reserved bytes that were written", [](CGameMain& g) { g.m_Reserved[17] = 1; }},
        {"a branch milestone flag of 40", [](CGameMain& g) { g.m_BranchDone[2] = 40; }},
        {"a milestone flag of 100000", [](CGameMain& g) { g.m_EventDone[5] = 100000; }},
        {"captives pending twice", [](CGameMain& g) { g.m_CaptivesPending = 2; }},
        {"music on at INT_MAX", [](CGameMain& g) { g.m_MusicOn = kMax; }},
        {"movies at -1", [](CGameMain& g) { g.m_PlayMovies = -1; }},
    };
    auto dst = Fresh(7);
    const CSnapshot before(*dst);
    {
        // The scrambled campaign must load without damage; otherwise every refusal below could
        // have the same unrelated cause.
        auto src = ScrambledCampaign();
        auto check = Fresh(7);
        ASSERT_TRUE(CSaveFile::Restore(*check, CSaveFile::Store(*src)));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto src = ScrambledCampaign();
        c.damage(*src);
        EXPECT_FALSE(CSaveFile::Restore(*dst, CSaveFile::Store(*src)));
        EXPECT_EQ(CSnapshot(*dst), before);
    }
}

// Every int of a real save set to each of a few values that no field may hold everywhere:
// what loads keeps the rules' promises and plays two years by them.
TEST_F(SaveFileTest, ExtremeValuesInAnyFieldLoadOnlyIfThePlayHoldsUp) {
    auto src = Fresh(3);
    PlayMonths(*src, 30, 9);
    const Bytes file = CSaveFile::Store(*src);
    // A few records stand for each list; the empty label adds the header and the campaign's own
    // members. Together that is 542 ints, at most 2710 trials with five values each.
    const std::set<std::string> sampled = {"",           "country 0",   "country 17", "country 39",
                                           "faction 3",  "faction 8",   "faction 45", "warrior 0",
                                           "warrior 32", "warrior 150", "warrior 301"};
    int loaded = 0, tried = 0;
    for (const CIntField& f : IntFields(file)) {
        if (!sampled.count(f.record)) continue;
        for (std::int32_t v : {-1, 40, 999, 100000, std::numeric_limits<std::int32_t>::max()}) {
            Bytes damaged = file;
            PutInt(damaged, f.pos, v);
            if (damaged == file) continue;
            ++tried;
            // A new target each time, since a load that succeeds is played on and changes it.
            auto dst = Fresh(7);
            if (!CSaveFile::Restore(*dst, damaged)) continue;
            ++loaded;
            ExpectPromisesKept(
                *dst, 24, Format("%s, byte %d set to %d", f.record, static_cast<int>(f.pos), v));
            if (HasFailure()) return;
        }
    }
    // Guards against labels that match nothing, which would leave the loop empty and the test
    // passing.
    EXPECT_GT(tried, 1000);
    EXPECT_LT(loaded, tried / 4);  // most such values are no campaign's
}

TEST_F(SaveFileTest, SingleBitFlipsOfARealSaveLoadOnlyIfThePlayHoldsUp) {
    auto src = Fresh(3);
    PlayMonths(*src, 30, 9);
    const Bytes file = CSaveFile::Store(*src);
    std::uint32_t state = 12345;
    int loaded = 0;
    auto dst = Fresh(7);
    for (int flip = 0; flip < 2000; ++flip) {
        // A small generator with a fixed start picks the same 2000 bits in each run. Its lowest
        // bits repeat after short periods, so they are shifted out before the remainder.
        state = state * 1103515245u + 12345u;
        size_t bit = (state >> 4) % (file.size() * 8);
        Bytes damaged = file;
        damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        // A refused load leaves dst as it was, so the target is used again; it is replaced below
        // after a load that was played on.
        if (!CSaveFile::Restore(*dst, damaged)) continue;
        ++loaded;
        ExpectPromisesKept(*dst, 12, Format("bit %d flipped", static_cast<int>(bit)));
        if (HasFailure()) return;
        dst = Fresh(7);
    }
    EXPECT_LT(loaded, 2000 / 2);
}

TEST_F(SaveFileTest, SavesOfLongCampaignsLoad) {
    struct Case {
        int player;
        std::uint32_t seed;
    };
    // Campaigns of several factions, some of them a century long, some soon lost.
    const Case cases[] = {{2, 1},  {8, 2},  {10, 77}, {12, 4294967295u},
                          {14, 1}, {29, 2}, {32, 3},  {33, 77},
                          {39, 2}, {0, 1},  {27, 1}};
    int longest = 0;
    std::unique_ptr<CGameMain> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("faction %d, seed %d", c.player, static_cast<long long>(c.seed)));
        auto g = Fresh(c.player);
        int turns = 0;
        bool allLoaded = true;
        // Saved now and then in the middle of a faction's turns, as the map saves.
        PlayMonths(*g, 1200, c.seed, [&] {
            // Every 3001st turn is tried. The index is raised for the time of the save because the
            // map saves after moving past the player's turn, and is lowered again so that the play
            // goes on as if nothing had happened.
            if (++turns % 3001 != 0) return true;
            g->m_TurnIndex += 1;
            auto back = Fresh(7);
            // Restore stands before && so that it runs each time; one failure keeps allLoaded
            // false.
            allLoaded = CSaveFile::Restore(*back, CSaveFile::Store(*g)) && allLoaded;
            g->m_TurnIndex -= 1;
            return true;
        });
        EXPECT_TRUE(allLoaded);
        g->m_TurnIndex += 1;
        ASSERT_TRUE(CSaveFile::Save(*g, 0));
        auto back = Fresh(7);
        EXPECT_TRUE(CSaveFile::Load(*back, 0));
        EXPECT_EQ(back->m_MonthCount, g->m_MonthCount);
        // Also over a campaign that went its own way.
        if (previous) {
            EXPECT_TRUE(CSaveFile::Load(*previous, 0));
        }
        longest = std::max(longest, g->m_MonthCount);
        previous = std::move(g);
    }
    // At least one campaign must last the full 1200 months, a hundred years, or long saves were
    // not tried at all.
    EXPECT_GE(longest, 1200);
}

TEST_F(SaveFileTest, TheStoredTurnIndexIsTheRunningTurnAndStaysWithinTheMonth) {
    struct Case {
        int atSave;
        bool loads;
    };
    // The map saves after moving past the player's turn; 0 and 41 come from saves at the
    // very start of a month and after its last turn.
    const Case cases[] = {{1, true}, {0, true}, {40, true}, {41, true}, {42, false}, {-1, false}};
    // The stored value is one lower, from -1 to 40 for the cases that load; 42 gives 41 and -1
    // gives -2, which are refused. Save has to agree with Restore on each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atSave);
        auto g = Fresh();
        g->m_TurnIndex = c.atSave;
        EXPECT_EQ(CSaveFile::Save(*g, 0), c.loads);
        auto back = Fresh();
        back->m_TurnIndex = 17;
        EXPECT_EQ(CSaveFile::Restore(*back, CSaveFile::Store(*g)), c.loads);
        EXPECT_EQ(back->m_TurnIndex, c.loads ? c.atSave - 1 : 17);
    }
}

TEST_F(SaveFileTest, ACampaignTheLoaderWouldRefuseIsNotSaved) {
    auto g = Fresh();
    ASSERT_TRUE(CSaveFile::Save(*g, 4));
    const Bytes old = ReadFile(m_Dir + "orvsave4.dat");
    g->m_PlayerArmy = 999;
    EXPECT_FALSE(CSaveFile::Save(*g, 4));
    EXPECT_EQ(ReadFile(m_Dir + "orvsave4.dat"), old);
    EXPECT_FALSE(CSaveFile::Save(*g, 5));
    EXPECT_FALSE(CSaveFile::Save(*g, -1));
}

TEST_F(SaveFileTest, AFailedSaveKeepsTheOldSlot) {
    struct Case {
        const char* what;
        int error;                      // the reason the save gives
        std::function<bool()> applies;  // false: the case cannot be staged here
        std::function<void(const std::string&dir)> fail, undo;
    };
    // Static so that the lambdas, which capture nothing, can both reach it: fail stores the old
    // limit and undo puts it back.
    static rlimit limit;
    const Case cases[] = {
        {"the disk is full", EFBIG, [] { return true; },
         [](const std::string&) {
             // A file size limit makes the write fail part-way, as a full disk does.
             std::signal(SIGXFSZ, SIG_IGN);
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // 4096 bytes are far less than a save. With SIGXFSZ ignored the write gives EFBIG
             // instead of ending the process; only the soft limit is lowered, because an ordinary
             // process may raise that again.
             rlimit small = limit;
             small.rlim_cur = 4096;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [](const std::string&) {
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
        {"the folder is not writable", EACCES,
         [] { return ::geteuid() != 0; },  // the superuser writes anywhere
         [](const std::string& dir) { ::chmod(dir.c_str(), 0500); },
         [](const std::string& dir) { ::chmod(dir.c_str(), 0700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.applies()) {
            std::cout << "not staged here: " << c.what << "\n";
            continue;
        }
        auto old = Fresh(1);
        ASSERT_TRUE(CSaveFile::Save(*old, 3));
        const Bytes oldFile = ReadFile(m_Dir + "orvsave3.dat");

        auto g = Campaign(ScrambledCampaign());
        c.fail(m_Dir);
        std::string why;
        bool saved = CSaveFile::Save(*g, 3, &why);
        // Undone before the checks, so that they and their output are not held back by the limit
        // or the folder's mode.
        c.undo(m_Dir);
        EXPECT_FALSE(saved);
        EXPECT_EQ(why, std::strerror(c.error));
        EXPECT_EQ(ReadFile(m_Dir + "orvsave3.dat"), oldFile);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), {}), 1);  // no temporary left
        auto back = Fresh();
        EXPECT_TRUE(CSaveFile::Load(*back, 3));
        EXPECT_EQ(back->m_PlayerArmy, 1);
    }
}

TEST_F(SaveFileTest, SavingIntoAMissingFolderFails) {
    auto g = Fresh();
    g->m_Paths.m_HistoryPath = m_Dir + "History/";
    std::string why;
    EXPECT_FALSE(CSaveFile::Save(*g, 0, &why));
    EXPECT_EQ(why, std::strerror(ENOENT));
    EXPECT_FALSE(fs::exists(m_Dir + "History"));
    WriteFile(m_Dir + "History", {1, 2, 3});  // a file where the folder should be
    // With a plain file in the path, the system answers ENOTDIR and no longer ENOENT.
    EXPECT_FALSE(CSaveFile::Save(*g, 0, &why));
    EXPECT_EQ(why, std::strerror(ENOTDIR));
    EXPECT_FALSE(CSaveFile::Load(*g, 0));
}

TEST_F(SaveFileTest, AnInterruptedSavesLeftoverDoesNotStandInTheWay) {
    WriteFile(m_Dir + "orvsave1.dat.tmp", {9, 9, 9});
    auto g = Fresh(6);
    ASSERT_TRUE(CSaveFile::Save(*g, 1));
    // Each save writes a temporary of its own; this one may be another program's.
    EXPECT_EQ(ReadFile(m_Dir + "orvsave1.dat.tmp"), (Bytes{9, 9, 9}));
    auto back = Fresh();
    ASSERT_TRUE(CSaveFile::Load(*back, 1));
    EXPECT_EQ(back->m_PlayerArmy, 6);
}

TEST_F(SaveFileTest, ReadHeaderReadsOnlyTheHeader) {
    auto g = Fresh(5);
    g->m_MonthCount = 27;  // year 999, April
    // Country 6 goes to faction 5, so the header's power and country count are sums over two
    // countries rather than one.
    CCountry* extra = g->GetCountry(6);
    extra->m_Owner = 5;
    g->GetWarrior(g->PlayerArmy()->m_Members[0])->m_Soldiers = 321;
    ASSERT_TRUE(CSaveFile::Save(*g, 3));

    CFileInfo info;
    ASSERT_TRUE(CSaveFile::ReadHeader(*g, 3, info));
    EXPECT_EQ(info.m_Version, 2);
    EXPECT_EQ(info.m_Kind, 1);
    EXPECT_EQ(info.m_PlayerArmy, 5);
    EXPECT_EQ(info.m_Year, 999);
    EXPECT_EQ(info.m_Month, 4);
    EXPECT_EQ(info.m_ArmyName, g->GetArmy(5)->m_Name);
    EXPECT_EQ(info.m_RulerName, g->GetWarrior(g->GetArmy(5)->m_Ruler)->m_Name);
    EXPECT_EQ(info.m_Power, g->GetCountry(5)->m_Power + extra->m_Power);
    EXPECT_EQ(info.m_Countries, 2);
    int members = 0, soldiers = 0;
    for (int id : g->GetArmy(5)->m_Members)
        if (const CWarrior* w = g->GetWarrior(id)) ++members, soldiers += w->m_Soldiers;
    EXPECT_EQ(info.m_Members, members);
    EXPECT_EQ(info.m_Soldiers, soldiers);
    CFileInfo filled;
    filled.Fill(*g);
    EXPECT_EQ(filled, info);

    // The body does not matter to the header; a short header, another program's file or a
    // missing slot leave info as it was.
    Bytes file = ReadFile(m_Dir + "orvsave3.dat");
    CReader r(file, 20);
    r.String();
    r.String();
    // The four totals after the names take 16 bytes and end the header.
    const size_t headerEnd = r.Pos() + 16;
    WriteFile(m_Dir + "orvsave0.dat", Bytes(file.begin(), file.begin() + headerEnd));
    CFileInfo cut;
    ASSERT_TRUE(CSaveFile::ReadHeader(*g, 0, cut));
    EXPECT_EQ(cut, info);
    WriteFile(m_Dir + "orvsave0.dat", Bytes(file.begin(), file.begin() + headerEnd - 1));
    Bytes foreign = file;
    PutInt(foreign, 0, 7);
    WriteFile(m_Dir + "orvsave1.dat", foreign);
    // Slot 0 is one byte short, slot 1 has version 7, slot 2 was not written, and 5 and -1 are
    // outside the slots.
    for (int slot : {0, 1, 2, 5, -1}) {
        SCOPED_TRACE(slot);
        CFileInfo untouched;
        untouched.m_ArmyName = "unchanged";
        EXPECT_FALSE(CSaveFile::ReadHeader(*g, slot, untouched));
        EXPECT_EQ(untouched.m_ArmyName, "unchanged");
    }
}

}  // namespace
}  // namespace valdane
