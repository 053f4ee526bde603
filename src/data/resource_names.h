#pragma once
// Every name the program asks the image catalogue, the sound folder and the movie folder for,
// and the pack entries the battle loads directly. The screens, the battle and the campaign
// take their names from here, and valdane-content --verify checks each of them against the
// built data, so a name is written once and a renamed or missing picture shows up in the
// build instead of as an empty screen.
//
// Header only: the content program reads it without linking the game's libraries.
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace valdane::res {

// The catalogue's kinds (its first column).
enum class EKind { Image = 1, Sound = 2, Music = 3, Movie = 4 };

// A name written out in full; width and height are the size the screens lay the picture out
// for (0: any size that fits the screen).
struct CFixedName {
    EKind kind;
    std::string_view name;
    int width, height;
};

// Catalogue names and their sizes, X(constant, name, width, height).
#define VALDANE_IMAGE_NAMES(X)                                               \
    /* the base scene and the title, opening and new-game screens */         \
    X(kConstruction, "construction", 640, 480)                               \
    X(kTitleBg, "title_bg", 640, 480)                                        \
    X(kTitleFrame, "title_frame", 0, 0)                                      \
    X(kNewGameHiBtn, "new_game_hi_btn", 0, 0)                                \
    X(kLoadGameHiBtn, "load_game_hi_btn", 0, 0)                              \
    X(kOptionGameHiBtn, "option_game_hi_btn", 0, 0)                          \
    X(kNewGameDkBtn, "new_game_dk_btn", 0, 0)                                \
    X(kLoadGameDkBtn, "load_game_dk_btn", 0, 0)                              \
    X(kOptionGameDkBtn, "option_game_dk_btn", 0, 0)                          \
    X(kNewGameBg, "new_game_bg", 640, 480)                                   \
    X(kNewGameUpFrame, "newgame_up_frame", 0, 0)                             \
    X(kNewGameDownFrame, "newgame_down_frame", 0, 0)                         \
    X(kLoadBg, "load_bg", 640, 480)                                          \
    X(kOptionBg, "option_bg", 640, 480)                                      \
    /* the campaign map */                                                   \
    X(kMainBg, "main_bg", 640, 480)                                          \
    X(kMainUpFrame, "main_up_frame", 599, 98)                                \
    X(kMainDownFrame, "main_down_frame", 630, 116)                           \
    X(kMainIcon, "main_icon", 168, 15)                                       \
    X(kMessageFrame, "message_frame", 0, 0)                                  \
    X(kDialogFrame, "dialog_frame", 0, 0)                                    \
    X(kCountrySheetRed, "kuni_red", 1100, 424)                               \
    X(kCountrySheetBlue, "kuni_blue", 1100, 424)                             \
    X(kCountrySheetYellow, "kuni_yellow", 1100, 424)                         \
    X(kCheckMap, "checkmap", 640, 480)                                       \
    X(kFlagSheet, "flag", 115, 135)                                          \
    /* war: warrior selection, tactics and the face-to-face scene */         \
    X(kSelectWarriorStageBg, "select_warrior_stage_bg", 640, 480)            \
    X(kSelectWarriorFaceFrame, "select_warrior_face_frame", 0, 0)            \
    X(kSelectWarriorExit, "select_warrior_exit", 0, 0)                       \
    X(kSelectWarriorLeftInfoFrame, "select_warrior_left_info_frame", 0, 0)   \
    X(kSelectWarriorRightInfoFrame, "select_warrior_right_info_frame", 0, 0) \
    X(kSelectWarriorFaceFrame2, "select_warrior_face_frame2", 0, 0)          \
    X(kSelectTacticsFrame, "select_tactics_ka-ten", 0, 0)                    \
    X(kTacticSel, "tactic_sel", 0, 0)                                        \
    X(kTacticMark, "w_03a2", 0, 0)                                           \
    X(kFormationBase, "pon_dai", 0, 0)                                       \
    X(kFaceToFaceStageBg, "face_to_face_stage_bg", 640, 480)                 \
    X(kFaceToFaceLeftFrame, "face_to_face_left_frame", 545, 126)             \
    X(kFaceToFaceRightFrame, "face_to_face_right_frame", 545, 126)           \
    /* the script window */                                                  \
    X(kScriptDownFrame, "script_down_w_f", 0, 0)                             \
    /* the drawn dialogs */                                                  \
    X(kSelectCommandDlg, "select_command_dlg", 0, 0)                         \
    X(kSelectMoneyDlg, "select_money_dlg", 0, 0)                             \
    X(kSelectQuantityDlg, "select_quantity_dlg", 0, 0)                       \
    X(kSelectSoldierNumDlg, "select_soldier_num_dlg", 0, 0)                  \
    X(kSelectPostDlg, "select_post_dlg", 0, 0)                               \
    X(kChangePostDlg, "change_post_dlg", 0, 0)                               \
    X(kArmyInfoDlg, "army_info_dlg", 0, 0)                                   \
    X(kCountryInfoDlg, "country_info_dlg", 0, 0)                             \
    X(kWarriorInfoDlg, "warrior_info_dlg", 0, 0)                             \
    X(kSoldierInfoDlg, "soldier_info_dlg", 0, 0)                             \
    X(kMazicInfoDlg, "mazic_info_dlg", 0, 0)                                 \
    X(kUsedItem, "useed_item", 0, 0)                                         \
    X(kSaveLoadDlg, "save_load_dlg", 0, 0)                                   \
    X(kOptionDlg, "option_dlg", 0, 0)                                        \
    X(kSelectWarriorDlg, "select_warrior_dlg", 0, 0)                         \
    X(kSelectWarriorInfoDlg, "select_warrior_info_dlg", 0, 0)                \
    X(kSelectWazaDlg, "select_waza_dlg", 0, 0)                               \
    X(kCheckButtonOn, "check_button_on", 0, 0)                               \
    X(kCheckButtonOff, "check_button_off", 0, 0)                             \
    X(kAbilityMark, "ability_mark", 0, 0)

// Screen music and movies, X(constant, name).
#define VALDANE_MUSIC_NAMES(X)    \
    X(kBgmTitle, "bgm_title")     \
    X(kBgmNewGame, "bgm_newgame") \
    X(kBgmOpening, "bgm_opening") \
    X(kBgmMain1, "bgm_main1")     \
    X(kBgmMain2, "bgm_main2")     \
    X(kBgmMain3, "bgm_main3")     \
    X(kBgmGameOver, "bgm_gameover")
#define VALDANE_MOVIE_NAMES(X)    \
    X(kMovieOpening, "opening")   \
    X(kMovieEnding, "ending")     \
    X(kMovieGameOver, "gameover") \
    X(kMovieMove00, "move00")     \
    X(kMovieMove17, "move17")     \
    X(kMovieMove21, "move21")     \
    X(kMovieMove31, "move31")

#define VALDANE_DECLARE_NAME(id, name, ...) inline constexpr std::string_view id = name;
VALDANE_IMAGE_NAMES(VALDANE_DECLARE_NAME)
VALDANE_MUSIC_NAMES(VALDANE_DECLARE_NAME)
VALDANE_MOVIE_NAMES(VALDANE_DECLARE_NAME)
#undef VALDANE_DECLARE_NAME

#define VALDANE_LIST_IMAGE(id, name, w, h) CFixedName{EKind::Image, name, w, h},
#define VALDANE_LIST_MUSIC(id, name) CFixedName{EKind::Music, name, 0, 0},
#define VALDANE_LIST_MOVIE(id, name) CFixedName{EKind::Movie, name, 0, 0},
inline constexpr CFixedName kFixedNames[] = {VALDANE_IMAGE_NAMES(VALDANE_LIST_IMAGE)
                                                 VALDANE_MUSIC_NAMES(VALDANE_LIST_MUSIC)
                                                     VALDANE_MOVIE_NAMES(VALDANE_LIST_MOVIE)};
#undef VALDANE_LIST_IMAGE
#undef VALDANE_LIST_MUSIC
#undef VALDANE_LIST_MOVIE

// Buttons of the drawn dialogs: a stem and the pictures of the states it is drawn in,
// "<stem>_btn_normal", "<stem>_btn_push" and "<stem>_btn_hilight".
enum class EButtonState { Normal, Push, Hilight };
inline constexpr std::string_view kButtonStateSuffix[] = {"_btn_normal", "_btn_push",
                                                          "_btn_hilight"};
inline constexpr unsigned StateBit(EButtonState s) { return 1u << static_cast<unsigned>(s); }
inline constexpr unsigned kEveryState = 7, kNoHilight = 3;
struct CButtonName {
    std::string_view stem;
    unsigned states;  // StateBit of each state it has a picture for
    bool Has(EButtonState s) const { return (states & StateBit(s)) != 0; }
};
inline constexpr CButtonName kButtons[] = {
    {"ok", kEveryState},
    {"cancel", kEveryState},
    {"up", kEveryState},
    {"down", kEveryState},
    {"set", kEveryState},
    {"close", kEveryState},
    {"data", kEveryState},
    {"all", kEveryState},
    {"status", kEveryState},
    {"info", kEveryState},
    {"warrior", kEveryState},
    {"quit", kNoHilight},
    {"next", kNoHilight},
    // The technique buttons: three faces and the pressed and lit pictures they share.
    {"waza1", StateBit(EButtonState::Normal)},
    {"waza2", StateBit(EButtonState::Normal)},
    {"waza3", StateBit(EButtonState::Normal)},
    {"waza", StateBit(EButtonState::Push) | StateBit(EButtonState::Hilight)},
};
inline const CButtonName* FindButton(std::string_view stem) {
    for (const auto& b : kButtons)
        if (b.stem == stem) return &b;
    return nullptr;
}
inline std::string ButtonImage(std::string_view stem, EButtonState state) {
    return std::string(stem) + std::string(kButtonStateSuffix[static_cast<int>(state)]);
}

// A family of numbered names: one printf pattern with one number.
enum class ENumbers {
    Range,   // every number from first to last is asked for
    Tables,  // the numbers come from the data tables (warriors' faces, items, ...)
};
struct CNameFamily {
    EKind kind;
    const char* pattern;
    int first, last;
    ENumbers numbers;
    int width = 0, height = 0;  // as in CFixedName
};

inline constexpr CNameFamily kMonthBanner{EKind::Image, "Month%02d", 1, 12, ENumbers::Range};
inline constexpr CNameFamily kEventPicture{EKind::Image, "Event%03d", 0, 39, ENumbers::Range};
inline constexpr CNameFamily kFormationIcon{EKind::Image, "pon%02d", 1, 11, ENumbers::Range};
inline constexpr CNameFamily kFormationIconLit{EKind::Image, "pon%02da", 1, 11, ENumbers::Range};
inline constexpr CNameFamily kBattleDigit{EKind::Image, "battle_font_%d", 0, 9, ENumbers::Range};
inline constexpr CNameFamily kSiegePicture{EKind::Image, "cas%02d", 0, 4, ENumbers::Range};
inline constexpr CNameFamily kScriptPicture{EKind::Image, "script_cg%03d", 0, 143, ENumbers::Range};
inline constexpr CNameFamily kWarriorFace{EKind::Image,     "Face%03d", 0, 998,
                                          ENumbers::Tables, 76,         92};
inline constexpr CNameFamily kWarriorFigure{EKind::Image, "Figure%03d", 0, 998, ENumbers::Tables};
inline constexpr CNameFamily kCastlePicture{EKind::Image, "castle%02d", 0, 99, ENumbers::Tables};
inline constexpr CNameFamily kItemPicture{EKind::Image,     "Item%02d", 0,  99,
                                          ENumbers::Tables, 128,        128};
inline constexpr CNameFamily kSoldierPicture{EKind::Image, "soldier_%03d", 0, 999,
                                             ENumbers::Tables};
inline constexpr CNameFamily kReinforcementPicture{EKind::Image, "engun%03d", 0, 999,
                                                   ENumbers::Tables};
inline constexpr CNameFamily kScriptEffect{EKind::Sound, "script_effect%d", 0, 40, ENumbers::Range};
inline constexpr CNameFamily kScriptMusic{EKind::Music, "script_sound%d", 2, 26, ENumbers::Range};

inline constexpr const CNameFamily* kNameFamilies[] = {
    &kMonthBanner,  &kEventPicture,   &kFormationIcon,        &kFormationIconLit, &kBattleDigit,
    &kSiegePicture, &kScriptPicture,  &kWarriorFace,          &kWarriorFigure,    &kCastlePicture,
    &kItemPicture,  &kSoldierPicture, &kReinforcementPicture, &kScriptEffect,     &kScriptMusic,
};

inline std::string NameOf(const CNameFamily& family, int number) {
    char buf[64];
    std::snprintf(buf, sizeof buf, family.pattern, number);
    return buf;
}

// ---- pack entries the battle loads without the catalogue

inline constexpr std::string_view kBattleTopPanel = "battle\\bt_01u";
inline constexpr std::string_view kBattleBottomPanel = "battle\\bt_01d";
inline constexpr std::string_view kBattleMovieBackdrop = "battle\\move_bk";
inline constexpr std::string_view kBattleExplosionSheet = "battle\\_waza\\bomber";
inline constexpr std::string_view kBattleCastleShadow = "battle\\_castle\\kage";
inline constexpr std::string_view kSoldierEmptyFrame = "battle\\fi_null";

// Numbered battle entries: pattern, first and last number.
struct CEntryFamily {
    const char* pattern;
    int first, last;
};
inline constexpr CEntryFamily kBattleFace{"Face\\%03d", 0, 998};
// In a dragon battle the dragon's side shows a face of its own: the great dragon (kind 6) its
// own, every other kind the same one.
inline constexpr int DragonFace(int kind) { return kind == 6 ? 295 : 160; }
inline constexpr CEntryFamily kMiniMapMarkSide0{"battle\\dot\\dot%02da", 1, 15};
inline constexpr CEntryFamily kMiniMapMarkSide1{"battle\\dot\\dot%02db", 1, 15};
inline constexpr CEntryFamily kTroopDigit{"battle\\number\\%01d", 0, 9};
inline constexpr CEntryFamily kCastleWall{"battle\\_castle\\kabe%02d", 1, 5};
inline constexpr CEntryFamily kCastleStone{"battle\\_castle\\ishi%02d", 1, 3};
inline constexpr CEntryFamily kCastleImpactFire{"battle\\_castle\\Fi_a%02d", 1, 2};
inline constexpr CEntryFamily kCastleImpactBlast{"battle\\_castle\\Baku%02d", 1, 4};
inline constexpr CEntryFamily kCastleSmoke{"battle\\_castle\\kemu%02d", 1, 5};
inline constexpr CEntryFamily kCastleWhole{"battle\\_castle\\shiro%02d", 1, 5};
inline constexpr CEntryFamily kDragonBreath{"battle\\Fire\\%02d", 1, 12};

inline constexpr const CEntryFamily* kBattleEntryFamilies[] = {
    &kMiniMapMarkSide0, &kMiniMapMarkSide1,  &kTroopDigit,  &kCastleWall,  &kCastleStone,
    &kCastleImpactFire, &kCastleImpactBlast, &kCastleSmoke, &kCastleWhole, &kDragonBreath,
};

inline std::string EntryOf(const CEntryFamily& family, int number) {
    char buf[96];
    std::snprintf(buf, sizeof buf, family.pattern, number);
    return buf;
}

// ---- files the program opens in the sound folder without the catalogue

// The five sound banks loaded at start, in the sound folder's subfolder 05, and the rate
// each is played at.
inline constexpr CEntryFamily kSoundBank{"05/%02d.dat", 1, 5};
inline constexpr int kSoundBankRates[] = {32000, 11025, 11025, 11025, 11025};

// Sound and music files opened by path: a pattern below the sound folder (kind Sound) or the
// music folder (kind Music), the numbers, and the rate the caller plays them at (8-bit mono).
struct CSoundFamily {
    EKind kind;
    const char* pattern;
    int first, last;
    int rate;
    ENumbers numbers = ENumbers::Range;
};
// The battle's own sounds.
inline constexpr CSoundFamily kBreathSound{EKind::Sound, "01/%02d.dat", 1, 1, 22050};
inline constexpr CSoundFamily kAmbienceSound{EKind::Sound, "01/%02d.dat", 2, 2, 16000};
inline constexpr CSoundFamily kWarCrySound{EKind::Sound, "01/%02d.dat", 3, 3, 32000};
inline constexpr CSoundFamily kDeathCrySound{EKind::Sound, "01/%02d.dat", 4, 5, 11025};  // by side
inline constexpr CSoundFamily kClashSound{EKind::Sound, "01/%02d.dat", 6, 7, 22000};     // by side
// The technique sounds 1..32; the castle assault and the dragon's death use four of them.
inline constexpr CSoundFamily kTechniqueSound{EKind::Sound, "03/%02d.dat", 1, 32, 22050};
inline constexpr int kCastleSounds[] = {5, 8, 26, 6};
// A technique's shout, numbered by its voice columns; 108 for a voice type outside 0..4.
inline constexpr CSoundFamily kTechniqueShout{EKind::Sound, "06/%03d.dat", 1,
                                              999,          44100,         ENumbers::Tables};
inline constexpr int kFallbackShout = 108;
// The ruler's call when a country is chosen on the new-game screen, by country id.
inline constexpr CSoundFamily kCountryVoice{EKind::Sound, "02/%02d.dat", 0,
                                            39,           44100,         ENumbers::Tables};
// The war scene's and the battle's music: the war by the armies' strength (even, the
// player ahead, behind), the field battle, and the castle assault and dragon battle (also the
// war music of every war but a field war).
inline constexpr CSoundFamily kWarMusicEven{EKind::Music, "%03d.dat", 15, 15, 44100};
inline constexpr CSoundFamily kWarMusicAhead{EKind::Music, "%03d.dat", 17, 17, 44100};
inline constexpr CSoundFamily kWarMusicBehind{EKind::Music, "%03d.dat", 19, 19, 44100};
inline constexpr CSoundFamily kFieldBattleMusic{EKind::Music, "%03d.dat", 11, 11, 44100};
inline constexpr CSoundFamily kSiegeMusic{EKind::Music, "%03d.dat", 9, 9, 44100};

inline constexpr const CSoundFamily* kSoundFamilies[] = {
    &kBreathSound,    &kAmbienceSound,    &kWarCrySound,  &kDeathCrySound, &kClashSound,
    &kTechniqueSound, &kTechniqueShout,   &kCountryVoice, &kWarMusicEven,  &kWarMusicAhead,
    &kWarMusicBehind, &kFieldBattleMusic, &kSiegeMusic,
};
// Rates of the catalogue's sounds and music (script effects, screen and script music).
inline constexpr int kScriptEffectRate = 22050, kMusicRate = 44100;

inline std::string FileOf(const CSoundFamily& family, int number) {
    char buf[64];
    std::snprintf(buf, sizeof buf, family.pattern, number);
    return buf;
}

// The battlefield's ground, by terrain 0..5 (out of range: the first).
inline constexpr std::string_view kTerrainNames[] = {"iwa1", "suna", "kusa",
                                                     "numa", "mori", "iwa2"};
// A ground is shown through a 640 x 410 window whose offset wraps at 64 pixels each way.
inline constexpr int kTerrainPictureWidth = 640 + 64, kTerrainPictureHeight = 410 + 64;
inline std::string TerrainEntry(int terrain) {
    if (terrain < 0 || terrain > 5) terrain = 0;
    return "battle\\_back\\" + std::string(kTerrainNames[terrain]);
}

// The dragon's ten frames, by kind 1..6 (out of range: the first).
inline constexpr std::string_view kDragonNames[] = {"fure", "bara", "abis", "siru", "kure", "enpa"};
inline constexpr int kDragonEntryFrames = 10;
// The battle places a dragon, its breath and the breath's reach from a picture of this size.
inline constexpr int kDragonPictureWidth = 320, kDragonPictureHeight = 240;
inline std::string DragonEntry(int kind, int frame) {
    if (kind < 1 || kind > 6) kind = 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", frame + 1);
    return "battle\\dragon\\" + std::string(kDragonNames[kind - 1]) + buf;
}

// A soldier type's sprites: folder and file prefix, by soldier type.
struct CSoldierSprites {
    std::string_view folder, prefix;
};
inline constexpr CSoldierSprites kSoldierSprites[] = {
    {"skeleton", "sk"},      {"goblin", "go"},
    {"villageperson", "vp"}, {"elf", "el"},
    {"magiccreature", "ma"}, {"wildbeast", "wb"},
    {"desertknight", "dn"},  {"kenpou", "ke"},
    {"cat", "ct"},           {"mpss", "ms"},
    {"asigaru", "as"},       {"frog", "fr"},
    {"wingknight", "wi"},    {"ninjya", "ni"},
    {"knight", "kn"},        {"pirate", "pi"},
    {"fighter", "fi"},       {"engel", "eg"},
    {"devil", "dv"},         {"dragonknight", "dk"},
    {"hiyokoworm", "hi"},    {"skelutonknighit", "sn"},
    {"youhei", "yo"},        {"desertguard", "dg"},
    {"sihandai", "si"},      {"mpss2", "m2"},
    {"mpss3", "m3"},         {"samurai", "sm"},
    {"masterNinja", "mn"},   {"whiteknight", "wk"},
    {"paradin", "pd"},
};
inline constexpr int kSoldierSpriteTypes = static_cast<int>(std::size(kSoldierSprites));

// The four sheets of a soldier's pictures and how many pictures each has: walking (the first
// is the standing pose), fighting, falling and blown away.
enum class ESoldierSheet { Walk, Fight, Fall, Blown };
inline constexpr int kSoldierSheetPictures[] = {15, 8, 10, 10};

// Picture `index` (0-based) of a sheet, for side 0 ("A") or 1 ("B"); "" for an unknown type.
// Walking pictures are numbered from 11, from 6 for type 8 and from 1 for types 12, 17, 18 and
// 20; the others from 1. Type 18 writes four digits except in its blown-away pictures, and
// side 0 of type 22 fights under the prefix "to".
inline std::string SoldierEntry(int side, int soldierType, ESoldierSheet sheet, int index) {
    if (soldierType < 0 || soldierType >= kSoldierSpriteTypes) return {};
    const CSoldierSprites& art = kSoldierSprites[soldierType];
    static constexpr const char* kSheetNames[] = {"walk", "figt", "dwft", "dwbk"};
    int n = index + 1;
    if (sheet == ESoldierSheet::Walk) {
        bool fromOne =
            soldierType == 12 || soldierType == 17 || soldierType == 20 || soldierType == 18;
        n = fromOne ? index + 1 : soldierType == 8 ? index + 6 : index + 11;
    }
    bool fourDigits = soldierType == 18 && sheet != ESoldierSheet::Blown;
    std::string_view prefix =
        sheet == ESoldierSheet::Fight && soldierType == 22 && side == 0 ? "to" : art.prefix;
    char number[16];
    std::snprintf(number, sizeof number, fourDigits ? "%04d" : "%03d", n);
    return "battle\\" + std::string(art.folder) + "\\" + std::string(prefix) + "_" +
           kSheetNames[static_cast<int>(sheet)] + "_" + (side == 0 ? "A" : "B") + number;
}

}  // namespace valdane::res
