/*
 * Checks loaded campaign data and collects every finding as text instead of stopping at the first.
 * CheckGameData builds a short-lived CChecker whose Run calls the checks in a fixed order, and
 * that order is also the order of the findings. The column check, the technique art and the war
 * tables are read from the table source, while the other record checks read the game's loaded
 * lists, so both arguments must describe the same data. CheckTechniqueArt needs the table source
 * alone; the full check calls it too and appends its findings to its own. Most lookups are tested
 * for null before use, because a broken reference is an expected finding here and not a reason to
 * stop.
 */
#include "campaign/data_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "campaign/invariants.h"
#include "campaign/record_ranges.h"
#include "campaign/story_names.h"
#include "core/big5.h"
#include "core/format.h"
#include "data/builtin_tables.h"
#include "data/technique_art.h"
#include "data/war_tables.h"

namespace valdane {

namespace {

// Holds the game and the table source by reference, so both must outlive it. Results pile up in
// m_Result, which Run hands over at the end, so one object serves for one run.
class CChecker {
  public:
    CChecker(CGameMain& game, const ITableSource& tables) : g(game), m_Tables(tables) {}

    // Each check tests its own references, so a failed one does not keep the later ones from
    // running. Summary adds its lines even when problems were found.
    CDataCheckResult Run() {
        Columns();
        Ids();
        Warriors();
        Countries();
        Factions();
        Techniques();
        TechniqueArt();
        SoldierTypes();
        Items();
        Persuasion();
        WarTables();
        Dialogue();
        StoryNames();
        NewCampaign();
        Summary();
        // A member is not moved implicitly on return, so the explicit move is what spares copying
        // both lists of strings.
        return std::move(m_Result);
    }

  private:
    // All findings of the class's own checks pass through here; only the technique art findings
    // are appended to the list directly.
    template <typename... Args>
    void Problem(std::string_view pattern, const Args&... args) {
        m_Result.problems.push_back(Format(pattern, args...));
    }
    // Names in the records are Big5 while findings are UTF-8, so a name must go through this
    // before it is put into a message.
    static std::string U(std::string_view big5) { return Big5ToUtf8(big5); }

    // The header titles and the column count of every data line, from the raw bytes.
    void Columns() {
        for (const CTableShape* s : kParamTables) {
            // A table that cannot be opened gives one finding and the loop moves on to the next
            // table.
            auto bytes = m_Tables.Open(s->id);
            if (!bytes) {
                Problem("table %d (%s) is missing", s->id, s->name);
                continue;
            }
            std::string_view text = ParamTable(*bytes).Text();
            size_t pos = 0;
            int lineNo = 0;
            while (pos < text.size()) {
                size_t lf = text.find('\n', pos);
                // When the last line has no newline, lf is npos and the substr takes everything
                // that remains.
                std::string_view l = text.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
                ++lineNo;
                // The key starts at -1, so a line whose start gives no number, or a negative one,
                // is passed over without a column count.
                std::int32_t key = -1;
                if (lineNo == 1) {
                    for (const auto& m : CompareHeader(s->columns, U(l)))
                        Problem("table %d (%s), line 1: %s", s->id, s->name, m.message);
                } else if (ToInt(l, key) && key >= 0) {
                    // Fields are separated by commas, so there is one more field than commas:
                    // "5,a,b" has two commas and counts as three columns.
                    int fields = static_cast<int>(std::count(l.begin(), l.end(), ',')) + 1;
                    // The wanted count is asked for per key, because rows of one table may have
                    // different lengths.
                    int want = s->ColumnsOf(key);
                    if (fields != want)
                        Problem("table %d (%s), line %d: row %d has %d columns, needs %d", s->id,
                                s->name, lineNo, key, fields, want);
                }
                // Leaves after an unterminated last line; computing pos from npos would wrap to 0
                // and read the table from the start again.
                if (lf == std::string_view::npos) break;
                pos = lf + 1;
            }
        }
    }

    // A shape without keys is checked by its row count alone, and a negative row count there means
    // that any number is accepted. With keys, the ids must match the expected list exactly.
    template <typename Record>
    void IdSet(const CTableShape& shape, const std::vector<Record>& records) {
        if (shape.keys.empty()) {
            if (shape.rows >= 0 && static_cast<int>(records.size()) != shape.rows)
                Problem("%s: %d rows, expected %d", shape.name, static_cast<int>(records.size()),
                        shape.rows);
            return;
        }
        std::vector<int> have;
        // Lets the template compile for record types that have no m_Id; such records add nothing
        // to the list.
        if constexpr (requires(const Record& r) { r.m_Id; })
            for (const auto& r : records) have.push_back(r.m_Id);
        // The vectors are compared element by element, so a missing id, a duplicate and a wrong
        // order all fail. With 0, 1, 2 expected, the loaded ids 0, 2, 1 are a finding although
        // none is missing.
        std::vector<int> want = shape.Keys();
        if (have != want)
            Problem("%s: %d rows loaded, ids not exactly the %d expected", shape.name,
                    static_cast<int>(have.size()), static_cast<int>(want.size()));
    }

    void Ids() {
        IdSet(kShapeWarriors, g.m_WarriorList.Records());
        IdSet(kShapeCountries, g.m_CountryList.Records());
        IdSet(kShapeFactions, g.m_ArmyList.Records());
        IdSet(kShapeTechniques, g.m_MazicList.Records());
        IdSet(kShapeSoldiers, g.m_SoldierList.Records());
        IdSet(kShapeItems, g.m_ItemList.Records());
        IdSet(kShapePersuade, g.m_PersuadeList.Records());
    }

    // Checks what a warrior refers to and his side of the membership. Factions checks the other
    // direction, from the member list back to the warrior, so together they prove that the two
    // agree.
    void Warriors() {
        int rulers = 0;
        for (const auto& w : g.m_WarriorList.Records()) {
            std::string name = U(w.m_Name);
            if (w.m_Name.empty()) Problem("warrior %d has no name", w.m_Id);
            if (w.m_IsRuler) ++rulers;
            for (int slot = 0; slot < 3; ++slot) {
                int t = w.m_Waza[slot];
                // The empty marker is tested first, since an unused slot names no technique and
                // would otherwise be reported as a missing one.
                if (!CWarrior::IsEmptyWazaSlot(t) && !g.GetMazic(t))
                    Problem("warrior %d %s: technique %d in slot %d does not exist", w.m_Id, name,
                            t, slot + 1);
            }
            if (!g.GetSoldier(w.m_SoldierType))
                Problem("warrior %d %s: soldier type %d does not exist", w.m_Id, name,
                        w.m_SoldierType);
            // kFree and kGone are states and not faction ids, so neither is looked up.
            if (w.m_Army != CWarrior::kFree && w.m_Army != CWarrior::kGone) {
                CArmy* a = g.GetArmy(w.m_Army);
                if (!a)
                    Problem("warrior %d %s serves faction %d, which does not exist", w.m_Id, name,
                            w.m_Army);
                else if (a->SlotOf(w.m_Id) < 0)
                    Problem("warrior %d %s serves faction %d but is not among its members", w.m_Id,
                            name, w.m_Army);
            }
            // Ids from shortFrom on are exempt from needing a profile.
            if (w.m_Id < kShapeWarriors.shortFrom && w.m_Profile.empty())
                Problem("warrior %d %s has no profile", w.m_Id, name);
        }
        if (rulers != 40) Problem("%d warriors are marked as rulers, expected 40", rulers);
        for (int id : {static_cast<int>(CWarrior::kMerchant)})
            if (!g.GetWarrior(id)) Problem("the merchant (warrior %d) is missing", id);
        // Covers soldier types 0 to 30. The message names the figure as type plus 250, so type 0
        // is reported as warrior 250 and type 30 as warrior 280.
        for (int t = 0; t < 31; ++t)
            if (!g.m_WarriorList.SoldierTypeFigure(t))
                Problem("soldier type %d has no figure warrior %d", t, t + 250);
    }

    // In neighbours, direction keys and the treasury item 999 means none, so it is skipped before
    // any lookup.
    void Countries() {
        std::set<int> colours;
        for (auto& k : g.m_CountryList.Records()) {
            std::string name = U(k.m_Name);
            if (k.m_Name.empty()) Problem("country %d has no name", k.m_Id);
            if (!g.GetArmy(k.m_Owner))
                Problem("country %d %s: owner %d does not exist", k.m_Id, name, k.m_Owner);
            if (k.m_Owner != k.m_Id)
                Problem("country %d %s: owned by %d, each starting faction owns its own country",
                        k.m_Id, name, k.m_Owner);
            // Neighbourhood must be mutual: if country 3 lists 8, then 8 must list 3. The finding
            // comes up while visiting the country that has the entry, not the one that lacks it.
            for (int n : k.m_Neighbours) {
                if (n == 999) continue;
                CCountry* other = g.GetCountry(n);
                if (!other) {
                    Problem("country %d %s: neighbour %d does not exist", k.m_Id, name, n);
                } else if (std::find(std::begin(other->m_Neighbours), std::end(other->m_Neighbours),
                                     k.m_Id) == std::end(other->m_Neighbours)) {
                    Problem("country %d %s lists %d as neighbour, but not the other way", k.m_Id,
                            name, n);
                }
                // Needs its own test, because a country that lists itself passes the mutual check
                // above.
                if (n == k.m_Id) Problem("country %d %s is its own neighbour", k.m_Id, name);
            }
            for (int m : k.m_Move)
                if (m != 999 && !g.GetCountry(m))
                    Problem("country %d %s: direction key leads to %d, which does not exist",
                            k.m_Id, name, m);
            if (k.m_Object != 999 && !g.GetItem(k.m_Object))
                Problem("country %d %s: treasury item %d does not exist", k.m_Id, name, k.m_Object);
            if (k.m_Terrain < 0 || k.m_Terrain > 5)
                Problem("country %d %s: terrain %d out of range", k.m_Id, name, k.m_Terrain);
            if (k.m_Weather < 0 || k.m_Weather > 7)
                Problem("country %d %s: weather %d out of range", k.m_Id, name, k.m_Weather);
            if (k.m_SelectTurns < 1 || k.m_SelectTurns > 5)
                Problem("country %d %s: selectable after %d completed games, expected 1..5", k.m_Id,
                        name, k.m_SelectTurns);
            // insert reports false when the colour is already in the set, so the finding names the
            // later country of the two.
            if (!colours.insert(k.m_KeyColor).second)
                Problem("country %d %s: key colour %d is used twice", k.m_Id, name, k.m_KeyColor);
        }
        // Every country must be reachable from country 0 over neighbours.
        std::set<int> seen{0};
        // The countries still to be expanded. One enters the list only when it is new to seen, so
        // each is expanded once and the loop ends even though neighbour links run in circles.
        std::vector<int> todo{0};
        while (!todo.empty()) {
            CCountry* k = g.GetCountry(todo.back());
            todo.pop_back();
            if (!k) continue;
            for (int n : k->m_Neighbours)
                if (n != 999 && g.GetCountry(n) && seen.insert(n).second) todo.push_back(n);
        }
        // Neighbours that do not exist never enter seen, so they cannot make up for a country that
        // was not reached. An empty list is skipped here.
        if (!g.m_CountryList.Records().empty() && seen.size() != g.m_CountryList.Records().size())
            Problem("the map is not connected: %d of %d countries reachable from country 0",
                    static_cast<int>(seen.size()),
                    static_cast<int>(g.m_CountryList.Records().size()));
    }

    void Factions() {
        // Maps a warrior to the first faction that lists him. emplace keeps the first entry, so a
        // warrior listed by factions 3 and 7 is reported with both numbers.
        std::map<int, int> memberOf;
        for (auto& a : g.m_ArmyList.Records()) {
            std::string name = U(a.m_Name);
            if (a.m_Name.empty()) Problem("faction %d has no name", a.m_Id);
            for (int id : a.m_Members) {
                if (id == 999) continue;
                CWarrior* w = g.GetWarrior(id);
                if (!w) {
                    Problem("faction %d %s: member %d does not exist", a.m_Id, name, id);
                    continue;
                }
                // The warrior's own m_Army must name the faction that lists him.
                if (w->m_Army != a.m_Id)
                    Problem("faction %d %s: member %d %s serves faction %d", a.m_Id, name, id,
                            U(w->m_Name), w->m_Army);
                if (!memberOf.emplace(id, a.m_Id).second)
                    Problem("warrior %d is a member of factions %d and %d", id, memberOf[id],
                            a.m_Id);
            }
            // Factions below kCompeting must have a ruler who exists, is marked as one and is a
            // member, and also an opening script. The others may have 999 as ruler, but a ruler
            // they do name must be a member.
            bool competing = a.m_Id < CArmy::kCompeting;
            if (competing) {
                CWarrior* ruler = g.GetWarrior(a.m_Ruler);
                if (!ruler)
                    Problem("faction %d %s: ruler %d does not exist", a.m_Id, name, a.m_Ruler);
                else if (!ruler->m_IsRuler)
                    Problem("faction %d %s: ruler %d is not marked as a ruler", a.m_Id, name,
                            a.m_Ruler);
                if (a.SlotOf(a.m_Ruler) < 0)
                    Problem("faction %d %s: ruler %d is not a member", a.m_Id, name, a.m_Ruler);
                if (a.m_EventTable[0] == 999)
                    Problem("faction %d %s has no opening script", a.m_Id, name);
                // Alliances are stored once in each faction's row, so entry j of this faction must
                // equal this faction's entry in row j. The faction's own column always passes,
                // which is why the diagonal is tested separately afterwards.
                for (int j = 0; j < 40; ++j) {
                    CArmy* other = g.GetArmy(j);
                    if (other && a.m_Relation[j] != other->m_Relation[a.m_Id])
                        Problem("factions %d and %d: alliance is not on both sides", a.m_Id, j);
                }
                if (a.m_Relation[a.m_Id] != 0)
                    Problem("faction %d %s is allied with itself", a.m_Id, name);
            } else if (a.m_Ruler != 999 && a.SlotOf(a.m_Ruler) < 0) {
                Problem("faction %d %s: ruler %d is not a member", a.m_Id, name, a.m_Ruler);
            }
            // 999 marks a vacant post; an officer who is named must sit in this faction's member
            // list.
            for (int post : {a.m_Strategist, a.m_Domestic, a.m_Diplomat})
                if (post != 999 && a.SlotOf(post) < 0)
                    Problem("faction %d %s: officer %d is not a member", a.m_Id, name, post);
            if (a.m_Currency < 0 || a.m_Currency > 3)
                Problem("faction %d %s: currency %d is not a good", a.m_Id, name, a.m_Currency);
        }
    }

    void Techniques() {
        // Counts the techniques per level. The range test before the increment keeps the index
        // inside the four entries.
        int levels[4] = {};
        for (auto& m : g.m_MazicList.Records()) {
            if (m.m_Level >= 0 && m.m_Level <= 3)
                ++levels[m.m_Level];
            else
                Problem("technique %d: level %d out of range", m.m_Id, m.m_Level);
            if (m.m_Attribute < 0 || m.m_Attribute > 11)
                Problem("technique %d: attribute %d out of range", m.m_Id, m.m_Attribute);
        }
        // Levels 1 to 3 must each have at least one technique; level 0 may be empty.
        for (int level = 1; level <= 3; ++level)
            if (levels[level] == 0) Problem("no technique of level %d", level);
        // A technique that is absent is passed over here, since Ids already reports missing ids.
        for (int id : {147, 148})
            if (CMazic* m = g.GetMazic(id); m && m->m_Level != 0)
                Problem("technique %d has no battle effect and must be level 0", id);
    }

    void TechniqueArt() {
        for (auto& p : CheckTechniqueArt(m_Tables)) m_Result.problems.push_back(std::move(p));
        // The battle plays the movies of its own table, which follows the technique records
        // except for the two techniques that trade movies.
        CTechniqueArtTable art;
        art.Load(m_Tables);
        for (auto& m : g.m_MazicList.Records()) {
            // The art table is indexed by technique id, so ids outside 1 to kTechniqueArtIds - 1
            // are not looked up.
            if (m.m_Id < 1 || m.m_Id >= kTechniqueArtIds) continue;
            int want = m.m_Movie;
            // For these two the expected movie comes from the other one's record. If the record of
            // 76 says 10 and that of 137 says 11, the art must give 11 to 76 and 10 to 137.
            if (m.m_Id == 76 || m.m_Id == 137) {
                CMazic* other = g.GetMazic(m.m_Id == 76 ? 137 : 76);
                want = other ? other->m_Movie : kNoMovie;
            }
            if (art.Art(m.m_Id).movie != want)
                Problem("technique %d plays movie %d, its record says %d", m.m_Id,
                        art.Art(m.m_Id).movie, want);
        }
    }

    // A final type needs no upper class. For the rest the upper class must exist and the chain of
    // promotions must reach an end.
    void SoldierTypes() {
        int finals = 0;
        for (auto& s : g.m_SoldierList.Records()) {
            if (s.IsFinal()) {
                ++finals;
                continue;
            }
            if (!g.GetSoldier(s.m_UpperClass))
                Problem("soldier type %d: upper class %d does not exist", s.m_Id, s.m_UpperClass);
            // Promotion must end: follow the chain.
            int steps = 0;
            // Counts promotions until a final type or a missing class. Among 31 types a chain
            // without a repeat cannot take more than 31 steps, so reaching 32 means that it runs
            // in a circle. A missing class ends the walk and is reported by the lookup of the type
            // that names it.
            for (CSoldier* t = &s; t && !t->IsFinal() && steps <= 31; ++steps)
                t = g.GetSoldier(t->m_UpperClass);
            if (steps > 31) Problem("soldier type %d: promotion never ends", s.m_Id);
        }
        if (!g.m_SoldierList.Records().empty() && finals != 20)
            Problem("%d soldier types are final, expected 20", finals);
        // Pins the maxima and the promotion of type 0 to exact values; when the type does not
        // exist the test is skipped.
        if (CSoldier* s0 = g.GetSoldier(0);
            s0 && (s0->m_AttackMax != 7 || s0->m_DefenceMax != 7 || s0->m_UpperClass != 21))
            Problem("soldier type 0 must have maxima 7/7 and promote to 21");
    }

    void Items() {
        for (auto& it : g.m_ItemList.Records()) {
            // With no techniques loaded, every such item would fail for the same reason, so the
            // test waits for a filled list.
            if (it.m_Kind == CItem::kTechnique && !g.m_MazicList.Records().empty()) {
                bool any =
                    std::any_of(g.m_MazicList.Records().begin(), g.m_MazicList.Records().end(),
                                [&](const CMazic& m) { return m.m_Level == it.m_WazaGrade; });
                if (!any)
                    Problem("item %d teaches a technique of level %d, which no technique has",
                            it.m_Id, it.m_WazaGrade);
            }
        }
    }

    // Both ends of a pair must be existing warriors.
    void Persuasion() {
        for (auto& p : g.m_PersuadeList.Records())
            for (int id : {p.m_Persuader, p.m_Persuaded})
                if (!g.GetWarrior(id))
                    Problem("persuasion pair names warrior %d, who does not exist", id);
    }

    // The war reads its reinforcements and encounters by warrior id; a pair met earlier in the
    // table would never play, as the first matching pair is taken.
    void WarTables() {
        for (const auto& e : LoadReinforcements(m_Tables)) {
            if (!g.GetWarrior(e.warrior))
                Problem("reinforcement of script %d names warrior %d, who does not exist", e.script,
                        e.warrior);
            // A technique of 0 means that the entry names none.
            if (e.waza != 0 && !g.m_MazicList.Find(e.waza))
                Problem("reinforcement of script %d names technique %d, which does not exist",
                        e.script, e.waza);
        }
        const CEncounterTable encounters = LoadEncounters(m_Tables);
        // Pairs are stored with the smaller id first, so 5-3 and 3-5 both become 3-5 and count as
        // the same encounter. A pair with a missing warrior, or with one warrior twice, is
        // reported and never stored.
        std::set<std::pair<int, int>> met;
        for (size_t k = 0; k < encounters.size(); ++k) {
            const CEncounterPair& p = encounters[k];
            int n = static_cast<int>(k);
            if (!g.GetWarrior(p.first) || !g.GetWarrior(p.second) || p.first == p.second)
                Problem("encounter %d pairs warriors %d and %d, not two warriors of the game", n,
                        p.first, p.second);
            else if (!met.insert(std::minmax(p.first, p.second)).second)
                Problem("encounter %d repeats the pair %d-%d of an earlier one", n, p.first,
                        p.second);
        }
    }

    // These tables come from the program itself and not from the table source, so only their sizes
    // are compared with their shapes.
    void Dialogue() {
        const CDialogueTables& d = BuiltInDialogue();
        if (d.phrases.size() != kLinesPhrases.Entries() ||
            d.situations.size() != kLinesSituations.Entries() ||
            d.months.size() != kLinesMonths.Entries() || d.war.size() != kLinesWar.Entries())
            Problem("the dialogue tables do not have their shape");
    }

    // The story finds its warriors and factions by name, so renaming a record in the tables breaks
    // the link. The names are looked up as stored and converted only for the message.
    void StoryNames() {
        for (const auto& name : kSecondYearWarriors)
            if (!g.GetWarriorByName(name))
                Problem("second-year story: no warrior named %s", U(name));
        for (const auto& name : kSecondYearFactions)
            if (!g.GetArmyByName(name)) Problem("second-year story: no faction named %s", U(name));
    }

    // A new campaign of these tables is one a save file may hold, or the game could not load
    // its own saves.
    void NewCampaign() {
        // Both checks return an empty string when all is well and otherwise a description, which
        // is passed on inside the finding.
        std::string values =
            CheckRecordValues(g, g.m_CountryList, g.m_ArmyList, g.m_WarriorList, g.m_MonthCount);
        if (!values.empty()) Problem("a new campaign holds a value no save may: %s", values);
        std::string promise = CheckCampaignInvariants(g, false);
        if (!promise.empty()) Problem("a new campaign breaks a promise of the rules: %s", promise);
    }

    void Summary() {
        auto& s = m_Result.summary;
        // Warriors who are not free and whose faction number is kCompeting or higher fall into
        // neither count, so the two need not add up to the total.
        int free = 0, members = 0;
        for (auto& w : g.m_WarriorList.Records()) {
            if (w.m_Army == CWarrior::kFree)
                ++free;
            else if (w.m_Army < CArmy::kCompeting)
                ++members;
        }
        s.push_back(Format("warriors:   %d (%d in the forty factions, %d free)",
                           static_cast<int>(g.m_WarriorList.Records().size()), members, free));
        s.push_back(Format("countries:  %d", static_cast<int>(g.m_CountryList.Records().size())));
        s.push_back(Format("factions:   %d", static_cast<int>(g.m_ArmyList.Records().size())));
        int levels[4] = {};
        for (auto& m : g.m_MazicList.Records())
            if (m.m_Level >= 0 && m.m_Level <= 3) ++levels[m.m_Level];
        s.push_back(Format("techniques: %d (levels 1/2/3: %d/%d/%d)",
                           static_cast<int>(g.m_MazicList.Records().size()), levels[1], levels[2],
                           levels[3]));
        s.push_back(Format("soldier types: %d, items: %d, persuasion pairs: %d",
                           static_cast<int>(g.m_SoldierList.Records().size()),
                           static_cast<int>(g.m_ItemList.Records().size()),
                           static_cast<int>(g.m_PersuadeList.Records().size())));
        CTechniqueArtTable art;
        art.Load(m_Tables);
        int movies = 0, frames = 0;
        // The comparison counts as 1 or 0, so this adds up the techniques that have a movie.
        for (int id = 0; id < kTechniqueArtIds; ++id) movies += art.Art(id).movie != kNoMovie;
        for (int i = 0; i < art.SheetCount(); ++i) frames += art.Sheet(i)->frameCount;
        s.push_back(Format("technique art: %d movies, %d effect sheets of %d frames", movies,
                           art.SheetCount(), frames));
        // Without the image catalogue its line is simply left out of the summary.
        if (auto catalogue = m_Tables.Open(kTableImages)) {
            int rows = 0;
            ParamTable(*catalogue).ForEachRecord([&](CFieldCursor&) { ++rows; });
            s.push_back(Format("catalogue:  %d pictures, sounds, music tracks and movies", rows));
        }
    }

    CGameMain& g;
    const ITableSource& m_Tables;
    CDataCheckResult m_Result;
};

// Turns a finding of the art loader into the wording used for tables. An unknown table number
// prints "?" as its name, and a negative key means that the finding belongs to no single row.
std::string Line(const CTechniqueArtProblem& p) {
    const CTableShape* shape = nullptr;
    for (const CTableShape* s : kParamTables)
        if (s->id == p.table) shape = s;
    std::string where = Format("table %d (%s)", p.table, shape ? shape->name : "?");
    if (p.key >= 0) where += Format(", row %d", p.key);
    return where + ": " + p.message;
}

}  // namespace

// Loads the art by itself, so it works without a campaign. The loader's findings come first,
// followed by the sheets, their mirrored copies and then the techniques.
std::vector<std::string> CheckTechniqueArt(const ITableSource& tables) {
    std::vector<std::string> out;
    auto problem = [&](std::string_view pattern, const auto&... args) {
        out.push_back(Format(pattern, args...));
    };
    CTechniqueArtTable art;
    art.Load(tables);
    for (const auto& p : art.Problems()) out.push_back(Line(p));

    if (art.SheetCount() != kEffectSheetCount)
        problem("effect sheets: %d sheets, expected %d", art.SheetCount(), kEffectSheetCount);
    // The art tool paints one picture per name: every row of that name must describe it alike.
    std::map<std::string, int> firstOfName;
    for (int i = 0; i < art.SheetCount(); ++i) {
        const CEffectSheet& s = *art.Sheet(i);
        // Remembers the first sheet of each name. Later ones are compared with that first one
        // only, which is enough to prove that all are alike.
        auto [it, fresh] = firstOfName.emplace(s.name, i);
        if (fresh) continue;
        const CEffectSheet& f = *art.Sheet(it->second);
        // The frame arrays are compared over their whole length, so entries past frameCount must
        // match as well.
        bool same = s.width == f.width && s.height == f.height && s.frameCount == f.frameCount &&
                    std::equal(std::begin(s.frames), std::end(s.frames), std::begin(f.frames));
        if (!same)
            problem("effect sheets %d and %d are both %s but differ in size or frames", it->second,
                    i, s.name);
    }

    // A mirrored sheet is painted by flipping each frame of its picture in place, so it must
    // have the picture's size and frames.
    for (int i = 0; i < art.SheetCount(); ++i) {
        const CEffectSheet& s = *art.Sheet(i);
        // A trailing underscore marks a mirrored sheet, so "fire_" is compared with "fire". This
        // runs as a second pass because the picture may stand later in the table than its mirror,
        // and firstOfName must be complete by then.
        if (!s.name.ends_with('_')) continue;
        auto it = firstOfName.find(s.name.substr(0, s.name.size() - 1));
        if (it == firstOfName.end()) {
            problem("effect sheet %d %s mirrors a picture that is not in the table", i, s.name);
            continue;
        }
        const CEffectSheet& f = *art.Sheet(it->second);
        if (s.width != f.width || s.height != f.height || s.frameCount != f.frameCount ||
            !std::equal(std::begin(s.frames), std::end(s.frames), std::begin(f.frames)))
            problem("effect sheet %d %s differs from the picture it mirrors, sheet %d %s", i,
                    s.name, it->second, f.name);
    }

    // Keyed by movie, so a movie played by two techniques is a finding and adds only one to the
    // size tested at the end.
    std::map<int, int> movieOf;
    for (int id = 0; id < kTechniqueArtIds; ++id) {
        const CTechniqueArt& a = art.Art(id);
        if (a.movie != kNoMovie) {
            auto [it, fresh] = movieOf.emplace(a.movie, id);
            if (!fresh) problem("techniques %d and %d both play movie %d", it->second, id, a.movie);
        }
        // Particles pick their picture by slot; the two sides fill the same slots, side 0
        // with the mirrored picture of side 1's or the same one.
        for (int k = 0; k < 4; ++k) {
            const CEffectSheet* left = art.Sheet(a.images[0][k]);
            const CEffectSheet* right = art.Sheet(a.images[1][k]);
            // A slot left empty on both sides is allowed; one filled on a single side is not.
            if (!left && !right) continue;
            // The order of the sides matters: with "ice" on side 1, side 0 may show "ice" or
            // "ice_", but "ice_" on side 1 with "ice" on side 0 is a finding.
            if (!left || !right)
                problem("technique %d: effect slot %d is filled for side %d only", id, k + 1,
                        left ? 0 : 1);
            else if (left->name != right->name && left->name != right->name + "_")
                problem("technique %d: effect slot %d shows %s on side 0 and %s on side 1", id,
                        k + 1, left->name, right->name);
        }
    }
    if (movieOf.size() != 64)
        problem("technique art: %d techniques have a movie, expected 64",
                static_cast<int>(movieOf.size()));
    return out;
}

// The checker is a temporary that lives until the result has been returned, so its references to
// the arguments stay valid throughout the run.
CDataCheckResult CheckGameData(CGameMain& game, const ITableSource& tables) {
    return CChecker(game, tables).Run();
}

}  // namespace valdane
