// The recipe files under content/art checked against what their painters read. Every painter
// falls back to a default for what it does not understand, so without this check a misspelt
// word, key or section would draw a plausible but wrong picture and pass unnoticed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "art_battle.h"
#include "data/resource_names.h"
#include "vocabulary.h"

namespace content {

// Builds tables of rules that say which sections, keys and values a recipe file may hold, then
// walks the loaded recipes against them and returns the problems as text with path and line
// number. The accepted keys come from the world's ids, the program's name families and word lists,
// turned into sets and wrapped in predicates. For a file, a lookup takes a section name to its
// rule; the rule tests the key first and the value after. Several rules and lookups hold
// references to local tables and vocabularies, so these must be built before the walk and outlive
// it.
CVocabulary::CVocabulary(std::string_view list) {
    std::istringstream in{std::string(list)};
    for (std::string w; in >> w;) words.push_back(w);
}

// Compares whole words exactly, case included, so callers must trim a field before asking.
bool CVocabulary::Has(std::string_view w) const {
    return std::find(words.begin(), words.end(), w) != words.end();
}

namespace {

// One section of a recipe file: the keys it may hold and the check of each value, which
// returns "" or what is wrong.
struct CSectionRule {
    // Tells whether a key is accepted. It runs before the value check, which can therefore rely on
    // a key the section knows.
    std::function<bool(const std::string&)> key;
    std::string keyText;  // what a key must be, for the message
    // Receives the key as well, because in some sections the number of values depends on it: a
    // chart's area takes four numbers, its seed one.
    std::function<std::string(const std::string& key, const std::string& value)> value;
    // When set, a second use of a key is not reported and its value is checked like the first.
    bool repeats = false;  // a key may be given more than once (a dialog's areas)
};
using CFileRules = std::function<const CSectionRule*(const std::string& section)>;

// Gives the words in list order with single spaces between them, for the "known" part of messages.
std::string Join(const CVocabulary& v) {
    std::string s;
    for (const auto& w : v.words) s += (s.empty() ? "" : " ") + std::string(w);
    return s;
}

// Every word of `value` is in one of the vocabularies.
std::string CheckWords(const std::string& value, std::initializer_list<const CVocabulary*> vs,
                       const std::vector<std::string>& extra = {}) {
    // Splits at whitespace and stops at the first unknown word, so a value with two mistakes
    // reports one at a time. An empty value has no words and passes.
    std::istringstream in(value);
    for (std::string t; in >> t;) {
        // The extra words are those known only at run time, such as the culture names read from
        // the recipe itself.
        bool known = std::find(extra.begin(), extra.end(), t) != extra.end();
        for (const auto* v : vs) known = known || v->Has(t);
        if (!known) {
            // The full list is put together only on failure, so that the message shows what could
            // have been written instead.
            std::string all;
            for (const auto* v : vs) all += (all.empty() ? "" : " ") + Join(*v);
            for (const auto& e : extra) all += " " + e;
            return "unknown word '" + t + "' (known words: " + all + ")";
        }
    }
    return "";
}

bool IsColour(const std::string& s) {
    // The length test comes first, which makes s[0] valid to read even for an empty string.
    // "#DEC680" passes; "DEC680" and "#DEC" fail on length, "#DEC68G" on its last digit.
    return s.size() == 7 && s[0] == '#' &&
           s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

// Exactly `count` numbers (or at least `count` when `atLeast`).
std::string CheckNumbers(const std::string& value, size_t count, bool atLeast = false) {
    auto fields = SplitFields(value);
    size_t n = 0;
    for (const auto& f : fields) {
        // The trimmed copy must stay alive while end is in use, since strtod points end into its
        // buffer.
        std::string t = Trim(f);
        char* end = nullptr;
        std::strtod(t.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12px" leaves end at "px" and is
        // refused. An empty field leaves end on the terminator and would look fully read, hence
        // the separate test for it.
        if (t.empty() || *end != '\0') return "'" + t + "' is not a number";
        ++n;
    }
    // The count is compared after the fields have been parsed, so a malformed number is reported
    // before a wrong count. Only form and count are checked here, not the range of the numbers.
    if (atLeast ? n < count : n != count)
        return "expected " + std::string(atLeast ? "at least " : "") + std::to_string(count) +
               " numbers, found " + std::to_string(n);
    return "";
}

// The set is moved into the returned predicate, which then owns it; callers can pass a temporary
// and keep the predicate.
std::function<bool(const std::string&)> KeysOf(std::set<std::string> keys) {
    return [keys = std::move(keys)](const std::string& k) { return keys.count(k) > 0; };
}

// Formats the numbers as the keys must be spelt: with "%03d" the number 7 gives "007", so a key
// written "7" is not accepted. The pattern must take exactly one int, and its result is cut off at
// 31 characters.
std::set<std::string> Numbered(const char* pattern, const std::vector<int>& numbers) {
    std::set<std::string> keys;
    char buf[32];
    for (int n : numbers) {
        std::snprintf(buf, sizeof buf, pattern, n);
        keys.insert(buf);
    }
    return keys;
}

// Counts from zero and leaves the end out: Upto(13) gives 0 to 12. The count must not be negative,
// as it is converted to an unsigned size.
std::vector<int> Upto(int count) {
    std::vector<int> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

// The numbers of a family of the program's names.
std::vector<int> NumbersOf(const valdane::res::CNameFamily& f) {
    std::vector<int> v;
    // Both ends belong to the family; if first is greater than last the result is empty.
    for (int n = f.first; n <= f.last; ++n) v.push_back(n);
    return v;
}

}  // namespace

// Returns an empty list when nothing is wrong. Checking goes on after a problem, so one run can
// report mistakes from several files.
std::vector<std::string> CheckRecipes(const CArt& art) {
    std::vector<std::string> problems;
    const CWorld& world = art.world;

    // scenes.txt: the numbers of the pictures each section draws, as the painters look them up.
    auto scenes = [&](const char* pattern, const std::vector<int>& numbers,
                      const CVocabulary& words) {
        std::string text = "none";
        // An empty list has no smallest or largest element to dereference, so the text stays
        // "none" and the rule then refuses every key.
        if (!numbers.empty()) {
            // The numbers need not be sorted, hence the search for both ends. The text gives just
            // the range, for example "00 .. 12" for the castles, while the set of keys decides: a
            // number missing inside the range is still refused.
            auto [lo, hi] = std::minmax_element(numbers.begin(), numbers.end());
            text = *Numbered(pattern, {*lo}).begin() + " .. " + *Numbered(pattern, {*hi}).begin();
        }
        // The value check keeps a reference to the vocabulary, not a copy, so the object passed as
        // words must outlive the rule.
        return CSectionRule{
            KeysOf(Numbered(pattern, numbers)), "a picture number " + text,
            [&words](const std::string&, const std::string& v) { return CheckWords(v, {&words}); }};
    };
    std::vector<int> soldierIds, warriorIds;
    for (const auto& s : world.soldiers) soldierIds.push_back(s.id);
    for (const auto& w : world.warriors) warriorIds.push_back(w.id);
    const std::map<std::string, CSectionRule> sceneSections = {
        {"events", scenes("%03d", NumbersOf(valdane::res::kEventPicture), SceneWords())},
        {"castles", scenes("%02d", Upto(13), SceneWords())},
        {"sieges", scenes("%02d", NumbersOf(valdane::res::kSiegePicture), SceneWords())},
        {"engun", scenes("%03d", ReinforcementWarriors(), SceneWords())},
        {"soldiers", scenes("%d", soldierIds, SceneWords())},
        {"script", scenes("%03d", NumbersOf(valdane::res::kScriptPicture), IllustrationWords())},
    };

    // faces.txt: the cultures' colours and the hand-set looks.
    std::vector<std::string> cultures;
    // The names defined in [cultures] become legal words in [looks], so they are gathered before
    // the rules are built. Without that section the list stays empty and a culture named in a look
    // is reported as unknown.
    if (const auto* s = art.Recipe("faces").Section("cultures"))
        for (const auto& kv : *s) cultures.push_back(kv.first);
    std::set<std::string> warriorKeys;
    for (int id : warriorIds) warriorKeys.insert(std::to_string(id));
    // A culture's name may not contain a space because looks are split at whitespace: a name of
    // two words would be looked up as two separate words and could not match.
    const std::map<std::string, CSectionRule> faceSections = {
        {"cultures",
         {[](const std::string& k) { return !k.empty() && k.find(' ') == std::string::npos; },
          "a culture's name",
          [](const std::string&, const std::string& v) -> std::string {
              auto f = SplitFields(v);
              if (f.size() != 5) return "expected skin, hair, cloth, metal, background colours";
              // The second field, hair, may offer several colours separated by bars, as in
              // "#201810|#4A3020"; each piece must be a colour by itself.
              for (size_t i = 0; i < f.size(); ++i)
                  for (const auto& c : SplitFields(f[i], i == 1 ? '|' : ','))
                      if (!IsColour(Trim(c))) return "'" + Trim(c) + "' is not a colour #RRGGBB";
              return "";
          }}},
        {"looks",
         {KeysOf(warriorKeys), "a warrior's id",
          [&](const std::string&, const std::string& v) {
              return CheckWords(v, {&LookWords()}, cultures);
          }}},
    };

    // flags.txt: a faction's banner is field, second colour, division and charge.
    auto flag = [](const std::string&, const std::string& v) -> std::string {
        auto f = SplitFields(v);
        // Trimmed in place because the colour test and both vocabulary lookups below compare exact
        // text.
        for (auto& s : f) s = Trim(s);
        if (f.size() != 4) return "expected field colour, second colour, division, charge";
        for (int i = 0; i < 2; ++i)
            if (!IsColour(f[static_cast<size_t>(i)]))
                return "'" + f[static_cast<size_t>(i)] + "' is not a colour #RRGGBB";
        if (!FlagDivisions().Has(f[2]))
            return "unknown division '" + f[2] + "' (known: " + Join(FlagDivisions()) + ")";
        if (!FlagCharges().Has(f[3]))
            return "unknown charge '" + f[3] + "' (known: " + Join(FlagCharges()) + ")";
        return "";
    };
    // The ownerless banner has the single key "flag" and shares the value check with the factions'
    // banners.
    const std::map<std::string, CSectionRule> flagSections = {
        {"flags", {KeysOf(Numbered("%d", Upto(40))), "a faction 0 .. 39", flag}},
        {"ownerless", {KeysOf({"flag"}), "flag", flag}},
    };

    // map.txt: the chart's area and numbers, and the countries' sites.
    std::set<std::string> countryKeys;
    for (const auto& c : world.countries) countryKeys.insert(std::to_string(c.id));
    const std::map<std::string, CSectionRule> mapSections = {
        {"chart",
         {KeysOf({"area", "reach", "warp", "seed", "contact"}),
          "area, reach, warp, seed or contact",
          [](const std::string& k, const std::string& v) {
              // The area needs four numbers and the other chart keys one each.
              return CheckNumbers(v, k == "area" ? 4 : 1);
          }}},
        {"sites",
         {KeysOf(countryKeys), "a country's id",
          [](const std::string&, const std::string& v) { return CheckNumbers(v, 2); }}},
    };

    // dialogs.txt: every other section is a dialog picture, [buttons] the buttons.
    const CSectionRule dialogRule{
        [](const std::string& k) { return k == "size" || DialogAreas().Has(k); },
        "size or an area (" + Join(DialogAreas()) + ")",
        [](const std::string& k, const std::string& v) {
            // The size is width and height. Rows take five numbers and the other areas four, so
            // the key has to be passed on to choose the count.
            return k == "size" ? CheckNumbers(v, 2) : CheckNumbers(v, k == "rows" ? 5 : 4);
        },
        true};
    std::string stems;
    // The stems serve the message only; whether a key is accepted is decided by FindButton.
    for (const auto& b : valdane::res::kButtons)
        stems += (stems.empty() ? "" : " ") + std::string(b.stem);
    // Keys are button names here, unlike in the other sections of this file, which is why the
    // section has a rule of its own.
    const CSectionRule buttonRule{
        [](const std::string& k) { return valdane::res::FindButton(k) != nullptr; },
        "a button the program uses: " + stems,
        [](const std::string&, const std::string& v) -> std::string {
            auto f = SplitFields(v);
            if (f.size() != 3) return "expected width, height, label";
            // The first two fields are joined again so that the number check can count them; the
            // label needs only to be present.
            return CheckNumbers(f[0] + "," + f[1], 2);
        }};

    // sprites.txt: the battle figures' frame and step, and each soldier type's size, blow, gait
    // and (for the beasts) creature.
    const std::map<std::string, CSectionRule> spriteSections = {
        {"frame",
         {KeysOf({"feet", "height"}), "feet or height",
          [](const std::string& k, const std::string& v) {
              // Feet is a pair of numbers, height a single one.
              return CheckNumbers(v, k == "feet" ? 2 : 1);
          }}},
        {"march",
         {KeysOf({"stride", "lift", "bob", "swing"}), "stride, lift, bob or swing",
          [](const std::string&, const std::string& v) { return CheckNumbers(v, 1); }}},
        {"types",
         {KeysOf(Numbered("%d", soldierIds)), "a soldier type's id",
          [](const std::string&, const std::string& v) -> std::string {
              auto f = SplitFields(v);
              // The creature is optional, so three or four fields are right.
              if (f.size() < 3 || f.size() > 4)
                  return "expected size, blow, gait and perhaps a creature";
              if (std::string why = CheckNumbers(f[0], 1); !why.empty()) return why;
              // Blow and gait are joined with a space to be checked in one pass against the same
              // vocabulary. The creature is looked up among the look words instead.
              if (std::string why = CheckWords(f[1] + " " + f[2], {&SpriteWords()}); !why.empty())
                  return why;
              return f.size() == 4 ? CheckWords(f[3], {&LookWords()}) : "";
          }}},
    };
    // battle.txt: each line is its colours, then words of the section's vocabulary.
    auto battleRule = [](const std::set<std::string>& keys, const CVocabulary& words,
                         const std::string& section) {
        std::string text;
        for (const auto& k : keys) text += (text.empty() ? "" : " ") + k;
        // Asked once while the rule is built and then captured by value. Taking the number from
        // this function, not writing it here, keeps the check tied to the section's own count.
        int colours = BattleSectionColours(section);
        return CSectionRule{
            KeysOf(keys), text, [&words, colours](const std::string&, const std::string& v) {
                auto f = SplitFields(v);
                // One field more than the colours, for the words: a section with three colours
                // needs four fields. With the count settled, the last field is the words and the
                // indexes in the loop are in range.
                if (f.size() != static_cast<size_t>(colours) + 1)
                    return "expected " + std::to_string(colours) + " colours, then words";
                for (int i = 0; i < colours; ++i)
                    if (!IsColour(Trim(f[static_cast<size_t>(i)])))
                        return "'" + Trim(f[static_cast<size_t>(i)]) + "' is not a colour #RRGGBB";
                return CheckWords(f.back(), {&words});
            }};
    };
    std::set<std::string> terrains, dragons;
    for (auto t : valdane::res::kTerrainNames) terrains.insert(std::string(t));
    for (auto d : valdane::res::kDragonNames) dragons.insert(std::string(d));
    // Wall and castle styles are keyed with two digits, "01" to "05".
    const std::set<std::string> styles = Numbered("%02d", {1, 2, 3, 4, 5});
    const std::map<std::string, CSectionRule> battleSections = {
        {"terrain", battleRule(terrains, BattleGroundWords(), "terrain")},
        {"walls", battleRule(styles, BattleWallWords(), "walls")},
        {"castles", battleRule(styles, BattleCastleWords(), "castles")},
        {"dragons", battleRule(dragons, BattleDragonWords(), "dragons")},
    };

    // Maps a recipe's name to a lookup from section to rule, null when the section is unknown. The
    // pointers lead into the tables above, which live until the function returns. For dialogs the
    // lookup does not give null, since any section other than [buttons] counts as a dialog
    // picture.
    const std::map<std::string, CFileRules> files = {
        {"scenes",
         [&](const std::string& s) {
             return sceneSections.count(s) ? &sceneSections.at(s) : nullptr;
         }},
        {"faces",
         [&](const std::string& s) {
             return faceSections.count(s) ? &faceSections.at(s) : nullptr;
         }},
        {"flags",
         [&](const std::string& s) {
             return flagSections.count(s) ? &flagSections.at(s) : nullptr;
         }},
        {"map",
         [&](const std::string& s) { return mapSections.count(s) ? &mapSections.at(s) : nullptr; }},
        {"dialogs",
         [&](const std::string& s) { return s == "buttons" ? &buttonRule : &dialogRule; }},
        {"sprites",
         [&](const std::string& s) {
             return spriteSections.count(s) ? &spriteSections.at(s) : nullptr;
         }},
        {"battle",
         [&](const std::string& s) {
             return battleSections.count(s) ? &battleSections.at(s) : nullptr;
         }},
    };

    // The recipes are a map, so files are visited in order of name, and the problems of this walk
    // come out in the same order from run to run.
    for (const auto& [name, recipe] : art.recipes) {
        auto rules = files.find(name);
        if (rules == files.end()) {
            problems.push_back(recipe.path +
                               ": no painter reads this file (known: battle, dialogs, "
                               "faces, flags, map, scenes, sprites)");
            continue;
        }
        // Only the first of a repeated section or key would be read.
        std::map<std::string, int> sectionSeen;
        // An index is used because the line numbers lie in sectionLine and lineOf, which run
        // parallel to the sections and their entries.
        for (size_t s = 0; s < recipe.sections.size(); ++s) {
            const auto& [section, entries] = recipe.sections[s];
            const std::string at = recipe.path + ":";
            if (auto [it, fresh] = sectionSeen.emplace(section, recipe.sectionLine[s]); !fresh) {
                problems.push_back(at + std::to_string(recipe.sectionLine[s]) + ": section [" +
                                   section + "] repeats the one of line " +
                                   std::to_string(it->second));
                continue;
            }
            const CSectionRule* rule = rules->second(section);
            if (!rule) {
                problems.push_back(at + std::to_string(recipe.sectionLine[s]) +
                                   ": unknown section [" + section + "]");
                continue;
            }
            std::map<std::string, int> keySeen;
            for (size_t e = 0; e < entries.size(); ++e) {
                const auto& [key, value] = entries[e];
                std::string where =
                    at + std::to_string(recipe.lineOf[s][e]) + ": [" + section + "] ";
                // An unknown key is reported once and skipped, before it can count as a repeat or
                // reach a value check that was not meant for it.
                if (!rule->key(key)) {
                    problems.push_back(where + "unknown key '" + key + "' (expected " +
                                       rule->keyText + ")");
                    continue;
                }
                // The key is entered even where repeats are allowed; there the condition is false
                // and control goes on to the value check, so a dialog's second area is checked
                // too.
                if (auto [it, fresh] = keySeen.emplace(key, recipe.lineOf[s][e]);
                    !fresh && !rule->repeats) {
                    problems.push_back(where + key + " repeats the one of line " +
                                       std::to_string(it->second));
                    continue;
                }
                std::string why = rule->value(key, value);
                if (!why.empty()) problems.push_back(where + key + ": " + why);
            }
        }
    }
    // A dialog picture without its size is not drawn at all.
    if (art.recipes.count("dialogs")) {
        const CRecipeFile& r = art.recipes.at("dialogs");
        for (size_t s = 0; s < r.sections.size(); ++s) {
            const auto& entries = r.sections[s].second;
            // The walk above accepts any number of size lines, since dialog keys may repeat, so
            // this count catches both a missing and a doubled size. Buttons carry their sizes in
            // their own values and are left out.
            if (r.sections[s].first != "buttons" &&
                std::count_if(entries.begin(), entries.end(),
                              [](const auto& kv) { return kv.first == "size"; }) != 1)
                problems.push_back(r.path + ":" + std::to_string(r.sectionLine[s]) + ": [" +
                                   r.sections[s].first + "] needs one 'size = width, height'");
        }
    }
    return problems;
}

}  // namespace content
