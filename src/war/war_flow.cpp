// How the war's scenes hand over to each other and to the map.
#include "battle/battle_records.h"
#include "campaign/game_main.h"
#include "present/main_wnd.h"
#include "present/scene.h"
#include "war/war_music.h"
#include "war/war_scenes.h"
#include "war/war_state.h"

namespace valdane {

namespace {

// Built on the first call, so a factory can be registered even from another file's static
// initialiser.
CMapSceneFactory& MapFactory() {
    static CMapSceneFactory factory;
    return factory;
}

CEncounterSceneFactory& EncounterFactory() {
    static CEncounterSceneFactory factory;
    return factory;
}

// The scene waiting for the end of a story battle (or of a story reward).
std::unique_ptr<CScene>& WaitingScene() {
    static std::unique_ptr<CScene> scene;
    return scene;
}

}  // namespace

// The window is read before from leaves, and from leaves before its successor is handed over. A
// null next still makes from leave, and false comes back.
bool ChangeScene(CScene* from, std::unique_ptr<CScene> next) {
    CMainWnd* wnd = from ? from->MainWnd() : TheMainWnd();
    if (from) from->Leave(0);
    if (!wnd || !next) return false;
    return wnd->SetScene(std::move(next), 4, 0);
}

void EndWar(CScene* from, int won, int castleTaken) {
    StopWarMusic();
    CGameMain* game = from ? from->Game() : nullptr;
    // The outcome is stored before the scene changes. Without a game nothing is recorded and the
    // map scene follows.
    if (game) {
        game->m_WarWon = won;
        game->m_CastleTaken = castleTaken;
        if (game->m_TargetCountry && game->m_TargetCountry->m_Weather == 8)
            game->m_TargetCountry->m_Weather = 0;
    }
    CMainWnd* wnd = from ? from->MainWnd() : TheMainWnd();
    std::unique_ptr<CScene> next = game ? TakeReturnScene(*game) : nullptr;
    ChangeScene(from, next ? std::move(next) : MakeMapScene(wnd));
}

// Ownership stays here; the game gets a bare pointer that TakeReturnScene compares with. Setting
// another scene destroys the one that waited.
void SetReturnScene(CGameMain& game, std::unique_ptr<CScene> scene) {
    WaitingScene() = std::move(scene);
    game.m_ReturnScene = WaitingScene().get();
}

std::unique_ptr<CScene> TakeReturnScene(CGameMain& game) {
    std::unique_ptr<CScene> scene = std::move(WaitingScene());
    // The scene is handed out only while the game still names it. Otherwise it is destroyed when
    // this call returns; the slot ends up empty either way.
    bool named = scene && game.m_ReturnScene == scene.get();
    game.m_ReturnScene = nullptr;
    return named ? std::move(scene) : nullptr;
}

CBattleRecords WarRecords(CGameMain& game) {
    CBattleRecords r;
    r.warriors = &game.m_WarriorList;
    r.soldiers = &game.m_SoldierList;
    r.mazics = &game.m_MazicList;
    r.country = game.m_TargetCountry;
    return r;
}

void SetMapSceneFactory(CMapSceneFactory factory) { MapFactory() = std::move(factory); }

std::unique_ptr<CScene> MakeMapScene(CMainWnd* wnd) {
    if (MapFactory()) return MapFactory()(wnd);
    return std::make_unique<CScene>(wnd);
}

void SetEncounterSceneFactory(CEncounterSceneFactory factory) {
    EncounterFactory() = std::move(factory);
}

// Without a factory the successor passed in is destroyed with the parameter, so the caller has to
// build another if it still needs one.
std::unique_ptr<CScene> MakeEncounterScene(CMainWnd* wnd, int number,
                                           std::unique_ptr<CScene> successor) {
    if (!EncounterFactory()) return nullptr;
    return EncounterFactory()(wnd, number, std::move(successor));
}

// "A#nB(C)" becomes A, a line break, then "B C ".
std::string MessageText(std::string_view big5) {
    std::string out;
    out.reserve(big5.size());
    for (size_t i = 0; i < big5.size(); ++i) {
        auto c = static_cast<unsigned char>(big5[i]);
        // Both bytes are copied in one step; a trail byte such as 0xA4 would otherwise be read as
        // a lead byte and swallow the next character.
        if (c >= 0x81 && c <= 0xFE && i + 1 < big5.size()) {  // a two-byte character
            out += big5[i];
            out += big5[++i];
        } else if (c == '#' && i + 1 < big5.size() && big5[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (c == '(' || c == ')') {
            out += ' ';
        } else {
            out += big5[i];
        }
    }
    return out;
}

}  // namespace valdane
