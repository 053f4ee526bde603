/*
 * Shows what a battle or siege action led to and steers to the scene that follows. Enter applies
 * the result to the warriors, chooses the advisor's line and fills the layers; after that the
 * timer repaints, and clicks drive m_Phase from Reading or Menu through Blinking and Retreated to
 * Gone. The siege menu's choice runs only after its blink, in RunChoice. Each way out ends in
 * Carry, which turns a decision of the result rules into a scene change. The walls and the count
 * of siege actions live in the war state behind TheWar(), so they outlast this scene.
 */
#include "war/battle_result_scene.h"

#include <algorithm>

#include "battle/battle_draw.h"
#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "platform/font.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/sound_player.h"
#include "war/war_scenes.h"
#include "war/war_state.h"

namespace valdane {

namespace {

constexpr Pixel16 kSlotBlack = Rgb565(0, 0, 0);

// Image layers, in drawing order.
enum EImageLayer {
    kLayerTitle = 0,
    kLayerEnemyColumn,
    kLayerPlayerColumn,
    kLayerMenu,
    kLayerMenuMark,
    kLayerMessage,
    // The two face layers must stay neighbours, since Enter addresses them as kLayerFace0 + side.
    kLayerFace0,
    kLayerFace1,
    kLayerAdvisorFace,
};

// Text layers.
enum ETextLayer {
    kTextEnemyHeading = 0,
    kTextPlayerHeading = 1,
    // ShowColumns computes the layer as 2 + 3 * side + i, so a fourth line in a column would land
    // on the other side's first layer unless the stride grows too.
    kTextColumnLines = 2,  // three lines a column: enemy 2..4, player 5..7
    kTextName0 = 10,
    kTextName1 = 11,
    kTextMenuHeading = 12,
    kTextMenuItems = 13,  // 13..15
    kTextMessage = 20,
};

// Where the screen's pieces sit.
constexpr CPoint kTitleAt{170, 84};
// Index 0 is the enemy and 1 the player, as in the other arrays indexed by side here.
constexpr CPoint kColumnAt[2] = {{20, 176}, {420, 176}};
constexpr CPoint kMenuAt{220, 176};
constexpr CPoint kMessageAt{5, 362};
constexpr CPoint kFaceAt[2] = {{21, 28}, {550, 28}};  // as in the battle
constexpr int kMenuItemHeight = 36;

constexpr unsigned kOneLineCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Gives "+5", "0" and "-3": zero carries no sign.
std::string Signed(int v) { return v > 0 ? Format("+%d", v) : Format("%d", v); }

// Falls back to the window's own font, and is null when there is no window either.
CFontFace* ScreenFont(const CMainWnd* wnd) {
    if (CFontFace* f = GameFont(16)) return f;
    return wnd ? wnd->Font() : nullptr;
}

}  // namespace

// The cleared slots are 114 pixels wide for morale (147 to 261, 378 to 492) and 177 for the gauges
// (31 to 208, 431 to 608). They have to agree with the places where DrawMoraleBars and
// DrawTechniqueGauges paint.
void DrawMoraleAndGauges(CSurface& back, const int morale[2], const int gauge[2], int tick) {
    // The bars' and gauges' slots are cleared first: they lie over the screen's picture.
    back.FillRect({147, 69, 261, 76}, kSlotBlack);
    back.FillRect({378, 69, 492, 76}, kSlotBlack);
    back.FillRect({31, 7, 208, 14}, kSlotBlack);
    back.FillRect({431, 7, 608, 14}, kSlotBlack);
    DrawMoraleBars(back, morale);
    DrawTechniqueGauges(back, gauge, tick);
}

std::unique_ptr<CScene> MakeBattleResultScene(CMainWnd* wnd, const CBattleResult& result) {
    return std::make_unique<CBattleResultScene>(wnd, result);
}

// The scene keeps its own copy of the result, so the caller's may go away after construction.
CBattleResultScene::CBattleResultScene(CMainWnd* wnd, const CBattleResult& result)
    : CScene(wnd), m_Result(result) {}

CBattleResultScene::~CBattleResultScene() = default;

// Null without a game or when the id finds no warrior; the drawing code then leaves out the face
// and shows an empty name and zero bars.
CWarrior* CBattleResultScene::Warrior(int side) const {
    return m_Game ? m_Game->GetWarrior(m_Result.warriorId[side]) : nullptr;
}

// The one source for an item's text, hot area and mark. Item 1, for example, spans x 234 to 406
// and y 176 + 38 + 36 = 250 to 286.
CRect CBattleResultScene::MenuItemRect(int item) {
    int top = kMenuAt.y + 38 + kMenuItemHeight * item;
    return {kMenuAt.x + 14, top, kMenuAt.x + 186, top + kMenuItemHeight};
}

int CBattleResultScene::ShownRemaining(int side) const {
    // A castle's strength is what is left of its walls.
    if (side == 0 && SiegeMode()) return TheWar().WallSum();
    return m_Result.remaining[side];
}

bool CBattleResultScene::Enter(int, int) {
    m_Background = LoadSurface(res::kSelectWarriorStageBg);
    if (!m_Background) return false;
    CWarState& war = TheWar();
    // The first screen of a siege follows no battle: nothing to apply.
    bool firstSiegeScreen = SiegeMode() && war.m_SiegeActions >= 4;
    // RunChoice takes one off m_SiegeActions before an assault, which is how the count tells a
    // newly opened siege from a screen after a fight. Applying the result on the first screen
    // would change both warriors for a battle nobody fought; m_Outcome keeps its initial state
    // instead.
    if (!firstSiegeScreen) m_Outcome = ApplyBattleResult(m_Result, Warrior(0), Warrior(1));
    // The war keeps the force flags a technique set for the sides' next formations.
    if (m_Result.forceScatter[0]) war.m_ForceScatterEnemy = 1;
    // The flags are only raised here: a result without one leaves an earlier flag standing.
    if (m_Result.forceScatter[1]) war.m_ForceScatterPlayer = 1;

    m_Layers.Clear();
    m_Layers.SetImage(kLayerTitle, res::kSelectTacticsFrame, kTitleAt);
    m_Layers.SetImage(kLayerEnemyColumn, res::kTacticSel, kColumnAt[0]);
    m_Layers.SetImage(kLayerPlayerColumn, res::kTacticSel, kColumnAt[1]);
    m_Layers.SetImage(kLayerMenu, res::kTacticSel, kMenuAt, false);
    // The menu and its mark start hidden. The mark's position means nothing until OnMouseMove or
    // Choose moves it to an item.
    m_Layers.SetImage(kLayerMenuMark, res::kTacticMark, {0, 0}, false);
    m_Layers.SetImage(kLayerMessage, res::kMessageFrame, kMessageAt);
    for (int side = 0; side < 2; ++side)
        if (const CWarrior* w = Warrior(side)) {
            int face = w->m_Face;
            // A dragon shows the face the battle showed for its kind (warrior id - 289).
            if (side == 0 && m_Result.kind == BattleKind::DragonBattle) {
                // Id 292 gives kind 3. An id outside 290..295 falls back to the face of kind 1
                // instead of asking for one that is not a dragon's.
                int kind = w->m_Id - 289;
                face = res::DragonFace(kind >= 1 && kind <= 6 ? kind : 1);
            }
            m_Layers.SetImage(kLayerFace0 + side, res::NameOf(res::kWarriorFace, face),
                              kFaceAt[side], true, false);
        }
    if (const CWarrior* advisor = m_Game ? m_Game->GetWarrior(war.m_Advisor) : nullptr)
        m_Layers.SetImage(kLayerAdvisorFace, res::NameOf(res::kWarriorFace, advisor->m_Face),
                          {kMessageAt.x + 14, kMessageAt.y + 13}, true, false);

    if (SiegeMode()) {
        m_Line = SiegeResultLine(war);
    } else {
        CResultFacts f;
        f.kind = m_Result.kind;
        for (int side = 0; side < 2; ++side) {
            f.remaining[side] = m_Result.remaining[side];
            f.moraleChange[side] = m_Outcome.moraleChange[side];
            const CWarrior* w = Warrior(side);
            // Read after ApplyBattleResult, so the line is judged by the morale that call left
            // behind; gathering the facts earlier would use the old value.
            f.morale[side] = w ? w->m_Morale : 0;
        }
        f.enemyLast = war.m_EnemyLast != 0;
        f.playerLast = war.m_PlayerLast != 0;
        f.home = m_Game && IsHomeWar(*m_Game, war);
        m_Line = FieldResultLine(f);
    }
    ShowColumns();
    ShowLine();
    ShowMenu(SiegeMenuOffered(war) && SiegeMode());
    // Derived from m_MenuShown, so it has to follow ShowMenu.
    m_Phase = m_MenuShown ? EPhase::Menu : EPhase::Reading;
    if (m_MainWnd) m_MainWnd->SetTimerInterval(kTimerMs);
    Repaint();
    return true;
}

bool CBattleResultScene::Leave(int flag) {
    m_Layers.Clear();
    if (m_MainWnd) m_MainWnd->SetTimerInterval(kWarTimerMs);
    return CScene::Leave(flag);
}

// Sets all texts of both columns anew, which makes it fit to be called again: RunChoice does so
// after a persuasion to bring the numbers up to date.
void CBattleResultScene::ShowColumns() {
    const CPoint headingAt[2] = {{kColumnAt[0].x + 12, kColumnAt[0].y + 10},
                                 {kColumnAt[1].x + 12, kColumnAt[1].y + 10}};
    m_Layers.SetText(kTextEnemyHeading, headingAt[0], "敵軍"_b5, kWhite, {176, 22},
                     kOneLineCentred);
    m_Layers.SetText(kTextPlayerHeading, headingAt[1], "自軍"_b5, kWhite, {176, 22},
                     kOneLineCentred);
    for (int side = 0; side < 2; ++side) {
        const std::string lines[3] = {
            Format("%s　%d"_b5, "突破人數"_b5, ShownRemaining(side)),
            Format("%s　%s"_b5, "士氣修正"_b5, Signed(m_Outcome.moraleChange[side])),
            Format("%s　%s"_b5, "技能修正"_b5, Signed(m_Outcome.gaugeChange[side])),
        };
        // The player's third line, for example, goes to layer 2 + 3 + 2 = 7 at y = 176 + 42 + 68 =
        // 286.
        for (int i = 0; i < 3; ++i)
            m_Layers.SetText(kTextColumnLines + 3 * side + i,
                             {kColumnAt[side].x + 24, kColumnAt[side].y + 42 + 34 * i}, lines[i],
                             kWhite, {152, 34}, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        const CWarrior* w = Warrior(side);
        std::string name = w ? w->m_Name : std::string{};
        // The enemy's name is aligned left and the player's right, so each begins or ends near its
        // own face at the screen's edge.
        if (side == 0)
            m_Layers.SetText(kTextName0, {105, 36}, name, kWhite, {156, 24},
                             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        else
            m_Layers.SetText(kTextName1, {386, 36}, name, kWhite, {156, 24},
                             DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

// Joins the main line and the closing line with a line break, in the wording for the advisor's
// style. Either may be missing; with neither, the text layer is hidden.
void CBattleResultScene::ShowLine() {
    std::string text;
    int style = TheWar().m_AdvisorStyle;
    if (m_Line) text = MessageText(WarLine(*m_Line, style));
    if (m_ClosingLine) {
        if (!text.empty()) text += '\n';
        text += MessageText(WarLine(*m_ClosingLine, style));
    }
    m_Layers.SetText(kTextMessage, {kMessageAt.x + 107, kMessageAt.y + 18}, text, kWhite, {502, 84},
                     DT_LEFT | DT_WORDBREAK);
    m_Layers.ShowText(kTextMessage, !text.empty());
}

// Switches the picture, the texts and the hot areas together, so that none of them is left behind
// when the menu closes.
void CBattleResultScene::ShowMenu(bool shown) {
    m_MenuShown = shown;
    m_Layers.ShowImage(kLayerMenu, shown);
    m_Layers.SetText(kTextMenuHeading, {kMenuAt.x + 12, kMenuAt.y + 10}, "攻城戰　作戰指示"_b5,
                     kWhite, {176, 22}, kOneLineCentred);
    m_Layers.ShowText(kTextMenuHeading, shown);
    const std::string_view items[kMenuItems] = {"攻擊"_b5, "說服"_b5, "撤退"_b5};
    for (int i = 0; i < kMenuItems; ++i) {
        CRect r = MenuItemRect(i);
        m_Layers.SetText(kTextMenuItems + i, {r.left, r.top}, items[i], kWhite,
                         {r.Width(), r.Height()}, kOneLineCentred);
        m_Layers.ShowText(kTextMenuItems + i, shown);
        // The hot area's number is the item's EMenuItem value, so a HitTest answer can go straight
        // to Choose.
        m_Layers.SetHot(i, r, shown);
    }
    // The hover is forgotten too; a stale m_Hover would make OnMouseMove take the item as already
    // marked.
    if (!shown) {
        m_Hover = -1;
        m_Layers.ShowImage(kLayerMenuMark, false);
    }
}

bool CBattleResultScene::DrawBackground(const CRect* rect) {
    CSurface* back = GetBackSurface();
    if (!back || !m_Background) return true;
    m_Layers.Compose(*back, m_Background.get(), ScreenFont(m_MainWnd), rect);
    int morale[2] = {}, gauge[2] = {};
    for (int side = 0; side < 2; ++side)
        if (const CWarrior* w = Warrior(side)) {
            morale[side] = w->m_Morale;
            gauge[side] = w->m_WazaAwake;
        }
    // Drawn after Compose, which would otherwise paint over the bars. The repaint count serves as
    // the tick, so the gauges blink at the pace of the repaints.
    DrawMoraleAndGauges(*back, morale, gauge, m_Repaints);
    return true;
}

// The count goes up before composing, so every frame has a tick of its own even when no timer
// caused it.
void CBattleResultScene::Repaint() {
    if (!m_Background) return;
    ++m_Repaints;
    DrawBackground(nullptr);
    Present(nullptr);
}

int CBattleResultScene::OnTimer(unsigned) {
    if (m_Phase == EPhase::Gone) return 0;
    if (m_Phase == EPhase::Blinking) {
        // From 20 the first tick gives 19 and hides the mark, 18 shows it, and so on down to 0,
        // where it is visible as the action runs. At 50 ms a tick that is about one second.
        --m_BlinkLeft;
        m_Layers.ShowImage(kLayerMenuMark, m_BlinkLeft % 2 == 0);
        Repaint();
        // RunChoice may hand over to another scene, so nothing of this one is used afterwards.
        if (m_BlinkLeft <= 0) RunChoice();
        return 1;
    }
    Repaint();
    return 1;
}

int CBattleResultScene::OnMouseMove(int x, int y) {
    if (m_Phase != EPhase::Menu) return 0;
    int item = m_Layers.HitTest(x, y);
    // Repaints only when the item under the mouse changes, not at every movement.
    if (item == m_Hover) return 1;
    m_Hover = item;
    if (item >= 0) {
        CRect r = MenuItemRect(item);
        m_Layers.MoveImage(kLayerMenuMark, {r.left + 26, r.top - 2});
    }
    m_Layers.ShowImage(kLayerMenuMark, item >= 0);
    Repaint();
    return 1;
}

int CBattleResultScene::OnLButtonDown(int x, int y) {
    switch (m_Phase) {
        case EPhase::Reading:
            GoOn();
            break;
        case EPhase::Menu:
            if (int item = m_Layers.HitTest(x, y); item >= 0) Choose(item);
            break;
        case EPhase::Retreated:
            if (m_Game) Carry(SiegeRetreat(*m_Game, TheWar()));
            break;
        // Clicks during the blink are dropped, so a choice cannot be made twice or replaced.
        case EPhase::Blinking:
        case EPhase::Gone:
            break;
    }
    return 1;
}

// Persuasion is decided here and not after the blink, because the sound played at the click
// already depends on its success. Bank 0 goes with an attack or a successful persuasion, bank 1
// with a retreat or a failed one.
void CBattleResultScene::Choose(int item) {
    m_Chosen = item;
    int bank = item == kMenuAttack ? 0 : 1;
    if (item == kMenuPersuade) {
        m_Persuasion = Persuade(TheWar(), Warrior(0), Warrior(1));
        bank = m_Persuasion->succeeded ? 0 : 1;
    }
    m_LastBank = bank;
    PlayBank(bank, 0);
    CRect r = MenuItemRect(item);
    m_Layers.MoveImage(kLayerMenuMark, {r.left + 26, r.top - 2});
    m_Layers.ShowImage(kLayerMenuMark, true);
    m_BlinkLeft = kBlinkRepaints;
    m_Phase = EPhase::Blinking;
}

void CBattleResultScene::RunChoice() {
    CWarState& war = TheWar();
    switch (m_Chosen) {
        case kMenuAttack:
            // Spent before the battle starts, so the result screen that follows the assault sees
            // the lowered count.
            --war.m_SiegeActions;
            if (m_Game) {
                CResultDecision d;
                d.next = EResultNext::Assault;
                d.order =
                    CastleAssaultOrder(*m_Game, war, m_Result.warriorId[0], m_Result.warriorId[1]);
                Carry(d);
            }
            return;
        case kMenuPersuade: {
            // Choose fills m_Persuasion before this item can blink, so it holds a value here.
            const CPersuasion& p = *m_Persuasion;
            m_Line = p.line;
            m_ClosingLine = p.closingLine;
            ShowColumns();
            ShowLine();
            if (p.menuClosed) ShowMenu(false);
            m_Phase = p.menuClosed ? EPhase::Reading : EPhase::Menu;
            // Mouse moves were ignored during the blink, so m_Hover is still the item from before
            // the click; without one the mark disappears.
            if (!p.menuClosed) m_Layers.ShowImage(kLayerMenuMark, m_Hover >= 0);
            break;
        }
        default:
            m_Line = EWarLine::SiegeRetreat;
            // The closing words of an earlier persuasion must not follow the retreat line.
            m_ClosingLine.reset();
            ShowLine();
            ShowMenu(false);
            // The war is not over yet: the line stays up until the next click, which asks
            // SiegeRetreat for the decision.
            m_Phase = EPhase::Retreated;
            break;
    }
    m_Chosen = -1;
    Repaint();
}

void CBattleResultScene::GoOn() {
    if (!m_Game) return;
    CWarState& war = TheWar();
    Carry(SiegeMode() ? SiegeNext(*m_Game, war, m_Result)
                      : FieldBattleNext(*m_Game, war, m_Result));
}

// Gone is set before the change of scene, so a tick or click that still arrives here finds nothing
// to do and cannot start a second change.
void CBattleResultScene::Carry(const CResultDecision& d) {
    m_Phase = EPhase::Gone;
    CMainWnd* wnd = m_MainWnd;
    switch (d.next) {
        case EResultNext::Rematch:
            ChangeScene(this, MakeTacticScene(wnd, d.pair));
            break;
        case EResultNext::WarScene:
            ChangeScene(this, MakeWarScene(wnd));
            break;
        case EResultNext::Assault:
            ChangeScene(this, MakeBattleScene(wnd, d.order));
            break;
        case EResultNext::EndWar:
            EndWar(this, d.won, d.castleTaken);
            break;
    }
}

}  // namespace valdane
