#pragma once
// The shape of every table the program carries, written once: its resource number, its source
// file under content/, its column titles (and so its column count) and the keys it must hold.
// The table compiler checks the sources against these shapes, the data check checks the
// carried tables against them, and the loaders open their tables by them.
//
// The titles are UTF-8, as the sources are; the carried tables hold them in Big5. A title is
// compared without its leading and trailing blanks (ASCII or full-width), so the warrior
// table's indented first title matches. The runtime reader never looks at the titles: a
// record's fields are read by position, and the titles only make a moved column visible.
//
// A new table is one shape entry: its titles, its keys and one line in kParamTables.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdane {

struct CKeyRange {
    int first;
    int last;  // inclusive
};

struct CTableShape {
    int id;                                     // resource number
    std::string_view file;                      // source under content/tables/
    std::string_view name;                      // for messages
    std::span<const std::string_view> columns;  // header titles, in column order
    std::span<const CKeyRange> keys = {};       // the keys in table order; empty: any keys
    int rows = -1;       // with no fixed keys: the exact number of data rows (-1: any)
    int shortFrom = -1;  // rows with this key or above lack the last column (-1: none)

    constexpr int Columns() const { return static_cast<int>(columns.size()); }
    // The number of fields a data row with this key carries.
    constexpr int ColumnsOf(long key) const {
        return Columns() - (shortFrom >= 0 && key >= shortFrom ? 1 : 0);
    }
    // The position of the column with this title, or -1.
    constexpr int Column(std::string_view title) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == title) return static_cast<int>(i);
        return -1;
    }
    // Every key the table must hold, in order; empty when any keys will do.
    std::vector<int> Keys() const {
        std::vector<int> out;
        for (const auto& r : keys)
            for (int k = r.first; k <= r.last; ++k) out.push_back(k);
        return out;
    }
};

// One index column of a dialogue table: its title and the values it takes.
struct CLineIndex {
    std::string_view title;
    int first;
    int count;
};

// A dialogue table: texts addressed by a few small index columns, the text column last. It may
// be split over several files; lines starting with '#' are comments.
struct CLinesShape {
    std::string_view name;
    std::span<const std::string_view> files;  // under content/lines/
    std::span<const CLineIndex> indices;
    std::string_view text;  // title of the text column

    constexpr size_t Entries() const {
        size_t n = 1;
        for (const auto& i : indices) n *= static_cast<size_t>(i.count);
        return n;
    }
    std::vector<std::string_view> Titles() const {
        std::vector<std::string_view> out;
        for (const auto& i : indices) out.push_back(i.title);
        out.push_back(text);
        return out;
    }
};

namespace table_columns {

inline constexpr std::string_view kWarriors[] = {
    "編號", "姓名",  "君主",  "武力",  "智力",     "魅力",     "外交",     "壽命",
    "忠誠", "性格",  "台詞",  "兵力",  "兵種",     "部隊攻擊", "部隊防禦", "士氣",
    "所屬", "技能1", "技能2", "技能3", "技能量表", "臉譜",     "人物圖",   "附加",
    "屬性", "經驗",  "訓練",  "負傷",  "技能語音", "簡介",
};
inline constexpr std::string_view kCountries[] = {
    "編號",  "國名",  "防壁",  "國力",  "民意",  "產金",  "產寶玉",   "產家畜", "產劣鬼",
    "鄰國1", "鄰國2", "鄰國3", "鄰國4", "鄰國5", "鄰國6", "地形",     "城池",   "天候",
    "上",    "下",    "左",    "右",    "寶物",  "領主",  "選擇條件", "位置X",  "位置Y",
    "旗位X", "旗位Y", "色紅",  "色綠",  "色藍",  "指令",  "登場方向",
};
inline constexpr std::string_view kFactions[] = {
    "編號",      "勢力名",    "簡介",      "成員1",     "成員2",     "成員3",     "成員4",
    "成員5",     "成員6",     "成員7",     "成員8",     "成員9",     "成員10",    "狀態",
    "君主",      "軍師",      "內政官",    "外交官",    "貨幣",      "黃金",      "寶玉",
    "家畜",      "劣鬼",      "同盟0",     "同盟1",     "同盟2",     "同盟3",     "同盟4",
    "同盟5",     "同盟6",     "同盟7",     "同盟8",     "同盟9",     "同盟10",    "同盟11",
    "同盟12",    "同盟13",    "同盟14",    "同盟15",    "同盟16",    "同盟17",    "同盟18",
    "同盟19",    "同盟20",    "同盟21",    "同盟22",    "同盟23",    "同盟24",    "同盟25",
    "同盟26",    "同盟27",    "同盟28",    "同盟29",    "同盟30",    "同盟31",    "同盟32",
    "同盟33",    "同盟34",    "同盟35",    "同盟36",    "同盟37",    "同盟38",    "同盟39",
    "開場劇本",  "開場動畫",  "次年劇本",  "里程劇本1", "里程劇本2", "里程劇本3", "里程劇本4",
    "里程劇本5", "里程劇本6", "里程劇本7", "結局劇本",  "保留1",     "保留2",
};
inline constexpr std::string_view kImages[] = {"種類", "名稱", "檔案"};
inline constexpr std::string_view kTechniques[] = {
    "編號",       "技能名稱",   "等級",     "天候通常", "天候大雨",     "天候強風", "天候濃霧",
    "天候熱風",   "天候寒冷",   "天候晴朗", "天候漆黑", "天候魔法空間", "地形平地", "地形沙漠",
    "地形草原",   "地形濕地",   "地形森林", "地形山岳", "攻城戰",       "動畫編號", "屬性",
    "聲音高音男", "聲音低音男", "聲音少女", "聲音少年", "聲音女性",     "效果等級", "效果威力",
    "效果範圍",   "效果種類",   "效果屬性", "效果二",   "效果三",       "說明",
};
inline constexpr std::string_view kSoldiers[] = {
    "編號",     "兵種名稱", "初期攻擊", "最大攻擊", "初期防禦", "最大防禦", "上級兵種",
    "天候普通", "天候雨",   "天候風",   "天候霧",   "天候酷暑", "天候嚴寒", "天候晴朗",
    "天候黑暗", "地形平原", "地形沙漠", "地形草原", "地形濕地", "地形森林", "地形山岳",
    "抗劍",     "抗氣",     "抗火",     "抗水",     "抗冰",     "抗風",     "抗雷",
    "抗土",     "抗天",     "抗邪",     "抗聖",     "抗無",
};
inline constexpr std::string_view kItems[] = {"編號", "寶物名稱", "說明", "種類", "武力",
                                              "智力", "魅力",     "外交", "忠誠", "技能等級"};
inline constexpr std::string_view kPersuade[] = {"說服者", "被說服者", "劇本"};
inline constexpr std::string_view kTechniqueArt[] = {
    "編號",      "動畫編號",  "音效1",     "音效2",     "音效3",     "音效4",     "左方效果1",
    "左方效果2", "左方效果3", "左方效果4", "右方效果1", "右方效果2", "右方效果3", "右方效果4",
};
inline constexpr std::string_view kEffectSheets[] = {"編號", "名稱", "寬", "高", "格數"};
inline constexpr std::string_view kEffectFrames[] = {"圖表", "格", "X", "Y", "寬", "高"};
inline constexpr std::string_view kReinforcements[] = {"編號", "劇本", "技能", "武將"};
inline constexpr std::string_view kEncounters[] = {"編號", "武將甲", "武將乙", "緣由"};

inline constexpr CKeyRange kWarriorKeys[] = {{0, 301}};
inline constexpr CKeyRange kCountryKeys[] = {{0, 39}};
inline constexpr CKeyRange kFactionKeys[] = {{0, 44}, {50, 55}, {60, 68}};
inline constexpr CKeyRange kTechniqueKeys[] = {{1, 148}};
inline constexpr CKeyRange kSoldierKeys[] = {{0, 30}};
inline constexpr CKeyRange kItemKeys[] = {{0, 8}};
inline constexpr CKeyRange kTechniqueArtKeys[] = {{0, 146}};
inline constexpr CKeyRange kEffectSheetKeys[] = {{0, 100}};
inline constexpr CKeyRange kReinforcementKeys[] = {{0, 22}};
inline constexpr CKeyRange kEncounterKeys[] = {{0, 322}};

inline constexpr std::string_view kPhraseFiles[] = {"phrases.csv"};
inline constexpr std::string_view kSituationFiles[] = {
    "situations_0.csv", "situations_1.csv", "situations_2.csv",
    "situations_3.csv", "situations_4.csv", "situations_5.csv",
};
inline constexpr std::string_view kMonthFiles[] = {"months.csv"};
inline constexpr CLineIndex kPhraseIndices[] = {{"組", 0, 13}, {"編號", 0, 26}};
inline constexpr CLineIndex kSituationIndices[] = {{"情境", 0, 6}, {"組", 0, 13}, {"編號", 0, 25}};
inline constexpr CLineIndex kMonthIndices[] = {{"組", 0, 13}, {"月", 1, 12}, {"變化", 0, 2}};
// The war's lines: the advisor's on the war, tactic and result screens, and the two lines of
// the face-to-face meeting; numbered as the program's list of war lines.
inline constexpr std::string_view kWarFiles[] = {"war.csv", "duel.csv"};
inline constexpr CLineIndex kWarIndices[] = {{"組", 0, 13}, {"編號", 0, 33}};

}  // namespace table_columns

inline constexpr CTableShape kShapeWarriors{.id = 140,
                                            .file = "warriors.csv",
                                            .name = "warriors",
                                            .columns = table_columns::kWarriors,
                                            .keys = table_columns::kWarriorKeys,
                                            .shortFrom = 239};
inline constexpr CTableShape kShapeCountries{.id = 142,
                                             .file = "countries.csv",
                                             .name = "countries",
                                             .columns = table_columns::kCountries,
                                             .keys = table_columns::kCountryKeys};
inline constexpr CTableShape kShapeFactions{.id = 143,
                                            .file = "factions.csv",
                                            .name = "factions",
                                            .columns = table_columns::kFactions,
                                            .keys = table_columns::kFactionKeys};
inline constexpr CTableShape kShapeImages{.id = 144,
                                          .file = "catalogue.csv",
                                          .name = "image catalogue",
                                          .columns = table_columns::kImages};
inline constexpr CTableShape kShapeTechniques{.id = 147,
                                              .file = "techniques.csv",
                                              .name = "techniques",
                                              .columns = table_columns::kTechniques,
                                              .keys = table_columns::kTechniqueKeys};
inline constexpr CTableShape kShapeSoldiers{.id = 152,
                                            .file = "soldiers.csv",
                                            .name = "soldier types",
                                            .columns = table_columns::kSoldiers,
                                            .keys = table_columns::kSoldierKeys};
inline constexpr CTableShape kShapeItems{.id = 154,
                                         .file = "items.csv",
                                         .name = "items",
                                         .columns = table_columns::kItems,
                                         .keys = table_columns::kItemKeys};
inline constexpr CTableShape kShapePersuade{.id = 162,
                                            .file = "persuade.csv",
                                            .name = "persuasion pairs",
                                            .columns = table_columns::kPersuade,
                                            .rows = 13};
// Per technique id: its movie, its sounds and the effect sheets each side shows.
inline constexpr CTableShape kShapeTechniqueArt{.id = 165,
                                                .file = "technique_art.csv",
                                                .name = "technique art",
                                                .columns = table_columns::kTechniqueArt,
                                                .keys = table_columns::kTechniqueArtKeys};
// The technique effect sheets: the picture's name and size and its number of frames.
inline constexpr CTableShape kShapeEffectSheets{.id = 166,
                                                .file = "effect_sheets.csv",
                                                .name = "effect sheets",
                                                .columns = table_columns::kEffectSheets,
                                                .keys = table_columns::kEffectSheetKeys};
// The frames of the effect sheets, keyed by sheet number: one line per frame.
inline constexpr CTableShape kShapeEffectFrames{.id = 167,
                                                .file = "effect_frames.csv",
                                                .name = "effect frames",
                                                .columns = table_columns::kEffectFrames};
// The help an allied neighbour can send into a war: the line's script, the technique (0: one
// of the warrior's own) and the warrior, one entry per helper.
inline constexpr CTableShape kShapeReinforcements{.id = 168,
                                                  .file = "reinforcements.csv",
                                                  .name = "reinforcements",
                                                  .columns = table_columns::kReinforcements,
                                                  .keys = table_columns::kReinforcementKeys};
// Two warriors who know each other and have words when they meet in battle; the key is also
// the number of their battle script. The last column says who they are to each other.
inline constexpr CTableShape kShapeEncounters{.id = 169,
                                              .file = "encounters.csv",
                                              .name = "encounters",
                                              .columns = table_columns::kEncounters,
                                              .keys = table_columns::kEncounterKeys};

// Every parameter table the program carries, in resource order.
inline constexpr const CTableShape* kParamTables[] = {
    &kShapeWarriors,     &kShapeCountries,    &kShapeFactions,     &kShapeImages,
    &kShapeTechniques,   &kShapeSoldiers,     &kShapeItems,        &kShapePersuade,
    &kShapeTechniqueArt, &kShapeEffectSheets, &kShapeEffectFrames, &kShapeReinforcements,
    &kShapeEncounters,
};

inline constexpr CLinesShape kLinesPhrases{"phrases", table_columns::kPhraseFiles,
                                           table_columns::kPhraseIndices, "台詞"};
inline constexpr CLinesShape kLinesSituations{"situations", table_columns::kSituationFiles,
                                              table_columns::kSituationIndices, "台詞"};
inline constexpr CLinesShape kLinesMonths{"months", table_columns::kMonthFiles,
                                          table_columns::kMonthIndices, "台詞"};
inline constexpr CLinesShape kLinesWar{"war", table_columns::kWarFiles, table_columns::kWarIndices,
                                       "台詞"};

// The dialogue tables, in the order of CDialogueTables' members.
inline constexpr const CLinesShape* kLineTables[] = {&kLinesPhrases, &kLinesSituations,
                                                     &kLinesMonths, &kLinesWar};

// Ids of the tables the program carries.
inline constexpr int kTableWarriors = kShapeWarriors.id;
inline constexpr int kTableCountries = kShapeCountries.id;
inline constexpr int kTableFactions = kShapeFactions.id;
inline constexpr int kTableImages = kShapeImages.id;
inline constexpr int kTableTechniques = kShapeTechniques.id;
inline constexpr int kTableSoldiers = kShapeSoldiers.id;
inline constexpr int kTableItems = kShapeItems.id;
inline constexpr int kTablePersuade = kShapePersuade.id;
inline constexpr int kTableTechniqueArt = kShapeTechniqueArt.id;
inline constexpr int kTableEffectSheets = kShapeEffectSheets.id;
inline constexpr int kTableEffectFrames = kShapeEffectFrames.id;
inline constexpr int kTableReinforcements = kShapeReinforcements.id;
inline constexpr int kTableEncounters = kShapeEncounters.id;

// The position of a column, found when the program is compiled: an unknown title does not
// compile. For tools that read the UTF-8 sources by column.
consteval int ColumnOf(const CTableShape& shape, std::string_view title) {
    int column = shape.Column(title);
    if (column < 0) throw "the table has no column with this title";
    return column;
}

// One difference between a header line and the titles its table expects; column is 1-based.
struct CHeaderMismatch {
    int column;
    std::string message;
};

// Compares the titles of a header line (UTF-8, commas between titles) with the expected ones.
std::vector<CHeaderMismatch> CompareHeader(std::span<const std::string_view> expected,
                                           std::string_view header);

}  // namespace valdane
