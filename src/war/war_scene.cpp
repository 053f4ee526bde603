/*
 * Runs the war screen: it prepares the shared war state, builds the picture as numbered layers,
 * and turns a click on a player's face into the next scene. Timer and idle calls move the enemy
 * highlight, and the highlight at the moment of the click decides the opponent. From there control
 * goes to a siege, a fight, or a scripted encounter that a movie may precede. Who may fight is
 * decided by the rules module; this code draws the answer and acts on it. Once a successor is
 * chosen, m_Done shuts out further input and highlight steps.
 */
#include "war/war_scene.h"

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "data/war_lines.h"
#include "data/war_tables.h"
#include "platform/font.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/movie_player.h"
#include "war/war_music.h"
#include "war/war_scene_rules.h"
#include "war/war_state.h"

namespace valdane {

namespace {

// Image layers, drawn in this order.
constexpr int kLayerEnemyFrame = 10;   // + slot
// Each group has ten numbers for five slots: slot 4 lands on 24, clear of the faces that start at
// 30.
constexpr int kLayerPlayerFrame = 20;  // + slot
constexpr int kLayerEnemyFace = 30;    // + slot
constexpr int kLayerPlayerFace = 40;   // + slot
constexpr int kLayerEnemyMark = 50;    // the highlight frame over the enemy's face
constexpr int kLayerPlayerMark = 51;   // the frame over the face under the mouse
constexpr int kLayerLeftInfo = 60;
constexpr int kLayerRightInfo = 61;
constexpr int kLayerExit = 70;
constexpr int kLayerMessage = 80;
constexpr int kLayerAdvisorFace = 81;

// Text layers.
constexpr int kTextEnemyName = 0;
constexpr int kTextEnemyTroops = 1;
constexpr int kTextPlayerName = 2;
constexpr int kTextPlayerTroops = 3;
constexpr int kTextMessage = 4;

// Hot rectangles: the player's faces 0..4 and the exit button.
constexpr int kHotExit = 10;

constexpr int kFaceFrameW = 84;
constexpr int kFaceFrameH = 100;
constexpr CPoint kFaceInFrame{4, 4};
constexpr CPoint kLeftInfoPos{196, 46};
constexpr CPoint kRightInfoPos{224, 196};
// Inside an info frame: the name on the first line, the read-out on the second.
constexpr CPoint kInfoNameAt{20, 31};
constexpr CPoint kInfoValueAt{20, 51};
constexpr CSize kInfoLine{184, 16};
// Inside the message frame: the speaker's face and the text beside it.
constexpr CPoint kMessageFaceAt{14, 13};
constexpr CPoint kMessageTextAt{104, 24};
constexpr CSize kMessageTextBox{500, 76};

CPoint Add(CPoint a, CPoint b) { return {a.x + b.x, a.y + b.y}; }

CRect RectAt(CPoint at, int w, int h) { return {at.x, at.y, at.x + w, at.y + h}; }

// An empty rectangle counts as nothing, so a layer without an area does not stretch the result
// towards the origin.
CRect Union(const CRect& a, const CRect& b) {
    if (a.right <= a.left || a.bottom <= a.top) return b;
    if (b.right <= b.left || b.bottom <= b.top) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A warrior's face; null when he or his picture is missing (then it is not drawn).
std::unique_ptr<CSurface> FaceOf(CGameMain& game, int warriorId) {
    const CWarrior* w = game.GetWarrior(warriorId);
    if (!w || w->m_Face == 999) return nullptr;
    return LoadSurface(Format(res::kWarriorFace.pattern, w->m_Face));
}

// The selected frame with a bright ring round it, so that the choice shows from afar: red
// for the enemy the highlight rests on, gold for the player's warrior under the mouse.
std::unique_ptr<CSurface> MarkFrame(Pixel16 ring) {
    std::unique_ptr<CSurface> frame = LoadSurface(res::kSelectWarriorFaceFrame2);
    if (!frame) return nullptr;
    constexpr int kRing = 3;
    int w = frame->Width(), h = frame->Height();
    frame->FillRect({0, 0, w, kRing}, ring);
    frame->FillRect({0, h - kRing, w, h}, ring);
    frame->FillRect({0, 0, kRing, h}, ring);
    frame->FillRect({w - kRing, 0, w, h}, ring);
    return frame;
}

// True whichever side holds the castle; m_PlayerBesieges tells the two cases apart.
bool Siege(const CWarState& war) {
    return war.m_WarKind == static_cast<int>(BattleKind::CastleAssault);
}

}  // namespace

// m_War refers to the state shared by the war's scenes, so changes made here are still there when
// a later war scene is entered.
CWarScene::CWarScene(CMainWnd* wnd) : CScene(wnd), m_War(TheWar()) {}

CPoint CWarScene::EnemyFacePos(int slot) {
    // Two staggered columns: slots 0, 2, 4 on the outside, 1 and 3 half a face lower inside.
    bool outer = slot % 2 == 0;
    // Slot 1 sits at (100, 62) and slot 4 at (12, 212). Frames are 100 high, so slots 0 and 2
    // touch at y 112 without overlapping.
    return {outer ? 12 : 100, 12 + 50 * slot};
}

// Mirror image of the enemy's side on a screen 640 wide: the outer column starts at x 544, the
// inner one at 456.
CPoint CWarScene::PlayerFacePos(int slot) {
    bool outer = slot % 2 == 0;
    return {outer ? 640 - 12 - kFaceFrameW : 640 - 100 - kFaceFrameW, 12 + 50 * slot};
}

bool CWarScene::Enter(int, int) {
    if (!m_Game || !m_MainWnd) return false;
    m_MainWnd->SetTimerInterval(10);
    // Has to come before the layers, the music and the greeting: it refills both lists and may
    // turn a field battle into a siege, and all three read the result.
    EnterWar(*m_Game, m_War, BuiltInReinforcements());

    m_Background = LoadSurface(res::kSelectWarriorStageBg);
    if (!m_Background) return false;
    BuildLayers();

    if (const CImageCatalog* catalog = GameCatalog())
        PlayWarMusic(WarMusicPath(catalog->m_BgmPath, m_War));

    // Kept as a member because OnMouseMove puts it back when the mouse leaves the exit button.
    m_Greeting = MessageText(WarLine(GreetingLine(m_War), m_War.m_AdvisorStyle));
    ShowMessage(m_Greeting);
    // Starting from -1 makes the search begin at slot 0; the result is -1 again when no enemy
    // qualifies.
    m_EnemyHighlight = NextEnemyHighlight(m_War, -1);
    ShowEnemyReadout();
    ShowPlayerReadout();
    RedrawAll();
    return true;
}

// Enter calls this once. Which faces are dark and which can be clicked is therefore fixed until
// the screen is entered again, so a change to the lists in between would not show.
void CWarScene::BuildLayers() {
    m_Layers.Clear();
    for (int slot = 0; slot < CWarState::kListSize; ++slot) {
        CPoint e = EnemyFacePos(slot);
        CPoint p = PlayerFacePos(slot);
        m_Layers.SetImage(kLayerEnemyFrame + slot, res::kSelectWarriorFaceFrame, e);
        m_Layers.SetImage(kLayerPlayerFrame + slot, res::kSelectWarriorFaceFrame, p);
        const CWarEntry& enemy = m_War.m_EnemyList[static_cast<size_t>(slot)];
        const CWarEntry& player = m_War.m_PlayerList[static_cast<size_t>(slot)];
        if (auto face = FaceOf(*m_Game, enemy.warrior)) {
            // Darkening has to happen before the surface is moved into the layers, because face is
            // empty afterwards.
            if (!EnemyCanBeHighlighted(m_War, slot)) Darken50(*face, face->Rect());
            m_Layers.SetImageSurface(kLayerEnemyFace + slot, std::move(face), Add(e, kFaceInFrame),
                                     true, false);
        }
        if (auto face = FaceOf(*m_Game, player.warrior)) {
            if (!PlayerFaceClickable(m_War, slot)) Darken50(*face, face->Rect());
            m_Layers.SetImageSurface(kLayerPlayerFace + slot, std::move(face), Add(p, kFaceInFrame),
                                     true, false);
        }
        // The hot number equals the slot, which lets OnLButtonDown use a hit of 0 to 4 directly as
        // a list index.
        m_Layers.SetHot(slot, RectAt(p, kFaceFrameW, kFaceFrameH),
                        PlayerFaceClickable(m_War, slot));
    }
    // Slot 0 is only a starting place for both marks; the read-out methods move them and switch
    // them on or off.
    m_Layers.SetImageSurface(kLayerEnemyMark, MarkFrame(Rgb565(232, 64, 40)), EnemyFacePos(0),
                             false);
    m_Layers.SetImageSurface(kLayerPlayerMark, MarkFrame(Rgb565(255, 214, 80)), PlayerFacePos(0),
                             false);
    m_Layers.SetImage(kLayerLeftInfo, res::kSelectWarriorLeftInfoFrame, kLeftInfoPos);
    m_Layers.SetImage(kLayerRightInfo, res::kSelectWarriorRightInfoFrame, kRightInfoPos);
    // There is no way out of a siege but through the siege itself.
    if (!Siege(m_War) && m_Layers.SetImage(kLayerExit, res::kSelectWarriorExit, kExitPos)) {
        CRect r = m_Layers.ImageRect(kLayerExit);
        m_Layers.SetHot(kHotExit, r);
    }
    m_Layers.SetImage(kLayerMessage, res::kMessageFrame, kMessagePos);
    if (auto face = FaceOf(*m_Game, m_War.m_Advisor))
        m_Layers.SetImageSurface(kLayerAdvisorFace, std::move(face),
                                 Add(kMessagePos, kMessageFaceAt), true, false);
}

bool CWarScene::Leave(int flag) {
    // Covers leaving while a movie is still open. FinishMovie sets the number to -1 before it
    // changes scenes, so the movie is not released a second time here.
    if (m_MovieEncounter >= 0) ReleaseMovie();
    m_MovieEncounter = -1;
    m_Layers.Clear();
    return CScene::Leave(flag);
}

// A null rect composes the whole screen. A missing surface skips the drawing but still reports
// true.
bool CWarScene::DrawBackground(const CRect* rect) {
    CSurface* back = GetBackSurface();
    if (!back || !m_Background) return true;
    m_Layers.Compose(*back, m_Background.get(), m_MainWnd ? m_MainWnd->Font() : nullptr, rect);
    return true;
}

void CWarScene::Redraw(const CRect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    DrawBackground(&rect);
    Present(&rect);
}

void CWarScene::RedrawAll() {
    DrawBackground(nullptr);
    Present(nullptr);
}

bool CWarScene::ExitShown() const { return m_Layers.ImageVisible(kLayerExit); }
const std::string& CWarScene::MessageShown() const { return m_Layers.Text(kTextMessage); }

// Returns a reference, so the hidden case needs a string that outlives the call; hence the static
// empty one.
const std::string& CWarScene::EnemyReadout() const {
    static const std::string kNone;
    return m_Layers.TextVisible(kTextEnemyTroops) ? m_Layers.Text(kTextEnemyTroops) : kNone;
}

const std::string& CWarScene::PlayerReadout() const {
    static const std::string kNone;
    return m_Layers.TextVisible(kTextPlayerTroops) ? m_Layers.Text(kTextPlayerTroops) : kNone;
}

// Callers pass text that has already been through MessageText, so its line breaks are real ones.
void CWarScene::ShowMessage(const std::string& big5) {
    m_Layers.SetText(kTextMessage, Add(kMessagePos, kMessageTextAt), big5, kWhite, kMessageTextBox);
}

void CWarScene::ShowEnemyReadout() {
    if (m_EnemyHighlight < 0) {
        m_Layers.ShowImage(kLayerEnemyMark, false);
        m_Layers.ShowText(kTextEnemyName, false);
        m_Layers.ShowText(kTextEnemyTroops, false);
        return;
    }
    const CWarEntry& e = m_War.m_EnemyList[static_cast<size_t>(m_EnemyHighlight)];
    std::string value;
    // When the player besieges, the enemy's side is the castle and its walls count instead of the
    // highlighted warrior's troops. The width of four digits fits the wall cap of 9999.
    if (Siege(m_War) && m_War.m_PlayerBesieges)
        value = Format("城防禦力　%4d"_b5, m_War.WallSum());
    else if (m_War.m_WarKind == static_cast<int>(BattleKind::DragonBattle))
        value = Format("ＨＰ　　　%4d"_b5, e.troops);
    else
        value = Format("敵軍兵力　%4d"_b5, e.troops);
    m_Layers.MoveImage(kLayerEnemyMark, EnemyFacePos(m_EnemyHighlight));
    m_Layers.ShowImage(kLayerEnemyMark, true);
    m_Layers.SetText(kTextEnemyName, Add(kLeftInfoPos, kInfoNameAt), e.name, kWhite, kInfoLine,
                     DT_LEFT | DT_SINGLELINE);
    m_Layers.SetText(kTextEnemyTroops, Add(kLeftInfoPos, kInfoValueAt), value, kWhite, kInfoLine,
                     DT_LEFT | DT_SINGLELINE);
}

void CWarScene::ShowPlayerReadout() {
    const CWarEntry* e =
        m_PlayerHover >= 0 ? &m_War.m_PlayerList[static_cast<size_t>(m_PlayerHover)] : nullptr;
    // Covers both no hover (-1) and an empty slot (999); the mark, name and value disappear
    // together.
    if (!e || e->warrior == 999) {
        m_Layers.ShowImage(kLayerPlayerMark, false);
        m_Layers.ShowText(kTextPlayerName, false);
        m_Layers.ShowText(kTextPlayerTroops, false);
        return;
    }
    // The reverse of the enemy's read-out: the walls stand on this side only when the player
    // defends the castle.
    std::string value = Siege(m_War) && !m_War.m_PlayerBesieges
                            ? Format("城防禦力　%4d"_b5, m_War.WallSum())
                            : Format("自軍兵力　%4d"_b5, e->troops);
    m_Layers.MoveImage(kLayerPlayerMark, PlayerFacePos(m_PlayerHover));
    m_Layers.ShowImage(kLayerPlayerMark, true);
    m_Layers.SetText(kTextPlayerName, Add(kRightInfoPos, kInfoNameAt), e->name, kWhite, kInfoLine,
                     DT_LEFT | DT_SINGLELINE);
    m_Layers.SetText(kTextPlayerTroops, Add(kRightInfoPos, kInfoValueAt), value, kWhite, kInfoLine,
                     DT_LEFT | DT_SINGLELINE);
}

bool CWarScene::EndIfStalled() {
    int won = StalledWarWon(m_War);
    // A negative answer means that the war goes on; 0 and 1 are passed on as lost and won.
    if (won < 0) return false;
    m_Done = true;
    StopWarMusic();
    EndWar(this, won, 0);
    return true;
}

void CWarScene::AdvanceHighlight() {
    // The stall check comes first, because it may already have replaced this scene, and then
    // nothing here may be redrawn.
    if (m_Done || EndIfStalled()) return;
    int next = NextEnemyHighlight(m_War, m_EnemyHighlight);
    // With a single candidate the search comes back to the same slot, and the redraw is saved.
    if (next == m_EnemyHighlight) return;
    // The mark's old place is taken before it moves and its new place afterwards. Without the
    // first, the old ring would stay on the screen.
    CRect dirty = m_Layers.ImageRect(kLayerEnemyMark);
    m_EnemyHighlight = next;
    ShowEnemyReadout();
    dirty = Union(dirty, m_Layers.ImageRect(kLayerEnemyMark));
    dirty = Union(dirty, m_Layers.ImageRect(kLayerLeftInfo));
    Redraw(dirty);
}

// While a movie runs, the timer only watches for its end; the highlight stands still and the stall
// check is not made.
int CWarScene::OnTimer(unsigned) {
    if (m_MovieEncounter >= 0) {
        double position = 0, duration = 0;
        GetMoviePosition(&position);
        GetMovieDuration(&duration);
        // Either sign is enough. Both values start at 0, so if neither query fills one in, 0 >= 0
        // ends the movie at once.
        if (!MovieRunning() || position >= duration) FinishMovie();
        return 0;
    }
    AdvanceHighlight();
    return 0;
}

// Idle calls step the highlight as well as the timer, so its speed is not tied to the 10 set in
// Enter.
int CWarScene::OnIdle() {
    if (m_MovieEncounter < 0) AdvanceHighlight();
    return 0;
}

int CWarScene::OnMouseMove(int x, int y) {
    if (m_Done || m_MovieEncounter >= 0) return 0;
    int hit = m_Layers.HitTest(x, y);
    // Every present face answers the mouse, also one that cannot be chosen.
    int hover = -1;
    // The face rectangles are tested directly instead of using hit, whose clickable state depends
    // on the rules. The columns do not overlap, so at most one slot matches.
    for (int slot = 0; slot < CWarState::kListSize; ++slot)
        if (RectAt(PlayerFacePos(slot), kFaceFrameW, kFaceFrameH).Contains(x, y) &&
            m_War.m_PlayerList[static_cast<size_t>(slot)].warrior != 999)
            hover = slot;
    bool exitHover = hit == kHotExit;
    if (hover != m_PlayerHover) {
        CRect dirty = m_Layers.ImageRect(kLayerPlayerMark);
        m_PlayerHover = hover;
        ShowPlayerReadout();
        dirty = Union(dirty, m_Layers.ImageRect(kLayerPlayerMark));
        dirty = Union(dirty, m_Layers.ImageRect(kLayerRightInfo));
        Redraw(dirty);
    }
    // The text changes only when the mouse crosses the button's edge, not on every move over it.
    if (exitHover != m_ExitHover) {
        m_ExitHover = exitHover;
        ShowMessage(exitHover ? MessageText(WarLine(EWarLine::ExitHover, m_War.m_AdvisorStyle))
                              : m_Greeting);
        Redraw(m_Layers.ImageRect(kLayerMessage));
    }
    return 0;
}

int CWarScene::OnLButtonDown(int x, int y) {
    if (m_Done) return 0;
    // A click during the movie skips it and continues along the same path as a movie that ran to
    // its end.
    if (m_MovieEncounter >= 0) {
        StopMovie();
        FinishMovie();
        return 0;
    }
    int hit = m_Layers.HitTest(x, y);
    if (hit == kHotExit) {
        Exit();
        return 0;
    }
    // Hot number 10 was handled above, and -1 or a slot that may not fight falls through without
    // effect.
    if (hit >= 0 && hit < CWarState::kListSize && PlayerFaceClickable(m_War, hit)) FixPair(hit);
    return 0;
}

// A siege needs no pair and branches off first. For the other kinds the pair is fixed once, then
// looked up as an encounter, and the answer decides between fight, movie and script.
void CWarScene::FixPair(int playerSlot) {
    if (Siege(m_War)) {
        StartSiege(playerSlot);
        return;
    }
    bool dragon = m_War.m_WarKind == static_cast<int>(BattleKind::DragonBattle);
    // A dragon battle has its opponent in slot 0, whatever the highlight says.
    int enemySlot = dragon ? 0 : m_EnemyHighlight;
    // Nobody on the other side can fight: there is no one to face.
    if (enemySlot < 0 || m_War.m_EnemyList[static_cast<size_t>(enemySlot)].warrior == 999) return;
    // The member of the same name hides the free function, so the namespace has to be spelled out.
    CFighterPair pair = valdane::FixPair(m_War, playerSlot, enemySlot);
    // This also marks the encounter as seen, so it must run just once for a chosen pair; asking
    // again would give -1 and lead to an ordinary fight.
    int encounter =
        TakeEncounter(*m_Game, BuiltInEncounters(), pair.playerWarrior, pair.enemyWarrior);
    if (encounter < 0) {
        StartFight(pair);
        return;
    }
    // With movies switched off, or when the file does not open, control falls through to
    // StartEncounter and only the film is lost.
    if (encounter == kMovieEncounter && m_Game->m_PlayMovies) {
        const CImageCatalog* catalog = GameCatalog();
        OpenMovie(catalog ? catalog->FindMovie(res::kMovieMove00) : std::string());
        if (MovieOpened()) {
            // A number of 0 or more sends the timer and clicks to the movie branch. m_Done stays
            // false here, since it would block the click that skips the movie.
            m_MovieEncounter = encounter;
            m_MoviePair = pair;
            StopWarMusic();
            PlayMovie(m_MainWnd, {0, 0, m_Width, m_Height});
            return;
        }
    }
    StartEncounter(encounter, pair);
}

// The music is left playing. A dragon battle goes straight to the tactic scene; other kinds meet
// face to face first.
void CWarScene::StartFight(const CFighterPair& pair) {
    m_Done = true;
    bool dragon = m_War.m_WarKind == static_cast<int>(BattleKind::DragonBattle);
    ChangeScene(this,
                dragon ? MakeTacticScene(m_MainWnd, pair) : MakeFaceToFaceScene(m_MainWnd, pair));
}

void CWarScene::StartEncounter(int number, const CFighterPair& pair) {
    // The tactic scene is built beforehand and given to the script as its successor. If no script
    // comes back it is gone, and StartFight builds its own scene.
    auto script = MakeEncounterScene(m_MainWnd, number, MakeTacticScene(m_MainWnd, pair));
    // Without a script scene the encounter stays played and the pair meets as usual.
    if (!script) {
        StartFight(pair);
        return;
    }
    m_Done = true;
    StopWarMusic();
    ChangeScene(this, std::move(script));
}

void CWarScene::FinishMovie() {
    // The number and the pair are copied first, because the number is cleared before
    // StartEncounter needs it.
    int number = m_MovieEncounter;
    CFighterPair pair = m_MoviePair;
    ReleaseMovie();
    m_MovieEncounter = -1;
    StartEncounter(number, pair);
}

void CWarScene::StartSiege(int playerSlot) {
    int enemySlot = m_EnemyHighlight;
    if (enemySlot < 0) return;
    CBattleResult result = SiegeStartResult(m_War, playerSlot, enemySlot);
    // Index 0 of the result is the castle's side, so only the defender's morale is set, before the
    // result scene is made.
    if (CWarrior* castle = m_Game->GetWarrior(result.warriorId[0])) SetSiegeMorale(*castle);
    m_Done = true;
    ChangeScene(this, MakeBattleResultScene(m_MainWnd, result));
}

void CWarScene::Exit() {
    m_Done = true;
    // ExitWar has cleared the player's active flags by now. The new war scene runs EnterWar again,
    // finds nobody fit on the defending side, and opens as a siege of the player's castle.
    if (ExitWar(m_War) == EWarExit::DefendOwnCastle) {
        ChangeScene(this, MakeWarScene(m_MainWnd));
        return;
    }
    StopWarMusic();
    EndWar(this, 0, 0);
}

std::unique_ptr<CScene> MakeWarScene(CMainWnd* wnd) { return std::make_unique<CWarScene>(wnd); }

}  // namespace valdane
