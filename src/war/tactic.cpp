/*
 * Runs the screen on which the player gives his order before a battle, as a small state machine
 * held in m_Phase. The figures walk in, the order menu and its submenus collect an order, Commit
 * has the outcome decided against the enemy's, and a click leads on to an optional reinforcement
 * and then to the battle scene. The timer drives the animations and the flickering enemy guess,
 * while clicks make the decisions. Pictures and texts live in m_Layers and are changed there
 * first, then shown by Redraw. The finished order goes into a static that outlives the scene; a
 * retreat leaves without one.
 */
#include "war/tactic.h"

#include <algorithm>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/country.h"
#include "data/mazic.h"
#include "data/resource_names.h"
#include "data/war_lines.h"
#include "data/war_tables.h"
#include "data/warrior.h"
#include "platform/font.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "present/sound_player.h"
#include "script/script_file.h"
#include "war/war_state.h"

namespace valdane {

namespace {

// Image layers, lower ones drawn first.
enum EImageLayer : int {
    kLayerTitle = 1,
    kLayerEnemyFigure = 5,
    kLayerPlayerFigure = 6,
    kLayerEnemyFace = 10,
    kLayerPlayerFace = 11,
    // The base lies under the icon of its side, so an icon can be changed or removed without
    // redrawing the base.
    kLayerEnemyBase = 20,
    kLayerPlayerBase = 21,
    kLayerEnemyIcon = 22,
    kLayerPlayerIcon = 23,
    kLayerEnemyBanner = 25,
    kLayerPlayerBanner = 26,
    kLayerEnemyHeading = 27,
    kLayerPlayerHeading = 28,
    kLayerMenu = 40,
    kLayerMark = 41,
    kLayerMessage = 50,
    kLayerAdvisor = 51,
    // The reinforcement's three layers are the highest, so they cover the menu, the banners and
    // the advisor.
    kLayerAlly = 60,
    kLayerAllyFrame = 61,
    kLayerAllyFace = 62,
};

// Text layers.
enum ETextLayer : int {
    kTextMessage = 0,
    kTextEnemyName = 2,
    kTextPlayerName = 3,
    kTextHeading = 4,
    // Menu item i writes to layer 8 + i, and 12 already belongs to the enemy's heading.
    kTextFirstItem = 8,  // 8..11
    kTextEnemyHeading = 12,
    kTextEnemyBanner = 13,
    kTextPlayerHeading = 14,
    kTextPlayerBanner = 15,
    kTextAlly = 20,
};
// Tied to the text layers 8 to 11: a fifth item would overwrite the enemy's heading, and menu
// entries beyond the fourth are not shown.
constexpr int kMaxItems = 4;

// Where things are.
constexpr CPoint kEnemyIconAt{30, 162};
constexpr CPoint kPlayerIconAt{430, 162};
constexpr int kDigitsY = 330;
constexpr int kEnemyDigitsX = 84;
constexpr int kPlayerDigitsX = 476;
constexpr int kDigitGap = 20;
constexpr CPoint kMenuAt{220, 150};
constexpr CRect kMenuHeading{232, 160, 408, 182};
// Four rows of 27 starting at 190 end at 298.
constexpr int kItemLeft = 234, kItemRight = 406, kItemTop = 190, kItemHeight = 27;
constexpr CPoint kMessageAt{5, 364};
constexpr CRect kMessageText{115, 382, 611, 462};
constexpr CPoint kEnemyFaceAt{20, 10};
constexpr CPoint kPlayerFaceAt{544, 10};
constexpr int kFigureY = 96;
// The width is needed only to start the enemy wholly outside the left edge, at -160.
constexpr int kEnemyFigureX = 190, kPlayerFigureX = 290, kFigureWidth = 160;
constexpr CPoint kEnemyBannerAt{198, 238};
constexpr CPoint kPlayerBannerAt{322, 238};
constexpr int kHeadingAbove = 42;  // a heading's box stands over its banner's
constexpr int kAllyY = 360;

constexpr std::uint32_t kHoverColour = RGB(255, 226, 110);
constexpr std::uint32_t kGreyColour = RGB(150, 140, 130);

// A static inside a function is built on first use and lasts until the program ends, so the order
// is still there after the tactic scene is gone.
CBattleOrder& StoredOrder() {
    static CBattleOrder order;
    return order;
}

std::unique_ptr<CSurface> Mirrored(std::unique_ptr<CSurface> s) {
    if (!s) return s;
    auto m = CreateSurface(s->Width(), s->Height());
    // The negative width turns the copy round. A null surface was passed through above, so a
    // missing picture stays missing.
    SpriteCopy(*m, 0, 0, -s->Width(), s->Height(), *s, 0, 0, false);
    return m;
}

// The picture with the see-through pixels of its window area filled, so that text inside
// stays readable over whatever stands behind it.
std::unique_ptr<CSurface> Backed(std::unique_ptr<CSurface> s, CRect window) {
    if (!s) return s;
    // Clipped to the picture, because the loop below writes to the rows directly and a smaller
    // picture would be overrun.
    window = Intersect(window, s->Rect());
    constexpr Pixel16 kFill = Rgb565(30, 18, 12);
    for (int y = window.top; y < window.bottom; ++y) {
        Pixel16* row = s->Row(y);
        for (int x = window.left; x < window.right; ++x)
            if (row[x] == kMagentaKey) row[x] = kFill;
    }
    return s;
}

CRect BoxOf(CPoint at, CSize size) { return {at.x, at.y, at.x + size.cx, at.y + size.cy}; }

}  // namespace

// Gives a reference to the one stored order: a default one before the first battle, and
// overwritten by StartBattle each time. Copy it to keep it.
const CBattleOrder& LastTacticOrder() { return StoredOrder(); }

CTacticScene::CTacticScene(CMainWnd* wnd, const CFighterPair& pair) : CScene(wnd), m_Pair(pair) {}

CTacticScene::~CTacticScene() = default;

bool CTacticScene::Enter(int, int) {
    if (m_MainWnd) m_MainWnd->SetTimerInterval(kTimerMs);
    m_Background = LoadSurface(res::kSelectWarriorStageBg);
    // The background is the only picture whose absence stops the scene.
    if (!m_Background) return false;
    m_Font = GameFont(16);
    if (!m_Font && m_MainWnd) m_Font = m_MainWnd->Font();

    CWarState& war = TheWar();
    CGameMain* game = Game();
    CWarrior* advisor = nullptr;
    // Without a game, or without a target country, the warriors stay unset or terrain and weather
    // keep their initial values; the later code tests the warriors for null.
    if (game) {
        m_Player = game->GetWarrior(m_Pair.playerWarrior);
        m_Enemy = game->GetWarrior(m_Pair.enemyWarrior);
        advisor = game->GetWarrior(war.m_Advisor);
        if (game->m_TargetCountry) {
            m_Terrain = TacticTerrain(game->m_TargetCountry->m_Terrain);
            m_Weather = TacticWeather(game->m_TargetCountry->m_Weather);
        }
    }
    m_Style = war.m_AdvisorStyle;
    if (game && m_Player)
        m_PlayerSlots = TechniqueSlots(*m_Player, game->m_MazicList, m_Terrain, m_Weather, true);
    // A dragon has no technique slots, so m_EnemySlots keeps its initial value in that battle.
    if (game && m_Enemy && war.Kind() != BattleKind::DragonBattle)
        m_EnemySlots = TechniqueSlots(*m_Enemy, game->m_MazicList, m_Terrain, m_Weather, true);
    // Drawn once per visit and after the slots are known. Going back and forth between the menus
    // does not draw it again, unlike m_EnemyPick.
    m_EnemyTechnique = DrawEnemyTechnique(war.Kind(), m_EnemySlots);

    m_Layers.Clear();
    m_Layers.SetImage(kLayerTitle, res::kSelectTacticsFrame, {170, 4});
    auto face = [](const CWarrior* w) {
        return w ? LoadSurface(res::NameOf(res::kWarriorFace, w->m_Face)) : nullptr;
    };
    auto figure = [](const CWarrior* w) {
        return w ? LoadSurface(res::NameOf(res::kWarriorFigure, w->m_Figure)) : nullptr;
    };
    m_Layers.SetImageSurface(kLayerEnemyFace, face(m_Enemy), kEnemyFaceAt);
    m_Layers.SetImageSurface(kLayerPlayerFace, face(m_Player), kPlayerFaceAt);
    // The enemy stands on the left looking right: his figure is turned round.
    m_Layers.SetImageSurface(kLayerEnemyFigure, Mirrored(figure(m_Enemy)),
                             {-kFigureWidth, kFigureY});
    m_Layers.SetImageSurface(kLayerPlayerFigure, figure(m_Player), {640, kFigureY});
    if (m_Enemy)
        m_Layers.SetText(kTextEnemyName, {0, 106}, m_Enemy->m_Name, kWhite, {116, 20},
                         DT_CENTER | DT_SINGLELINE);
    if (m_Player)
        m_Layers.SetText(kTextPlayerName, {524, 106}, m_Player->m_Name, kWhite, {116, 20},
                         DT_CENTER | DT_SINGLELINE);
    m_Layers.SetImage(kLayerEnemyBase, res::kFormationBase, kEnemyIconAt);
    m_Layers.SetImage(kLayerPlayerBase, res::kFormationBase, kPlayerIconAt);
    // Loaded hidden; ShowMenu reveals it. The filled window, moved by the menu's position, covers
    // 234 to 406 across and 188 to 298 down, which holds the four item rows.
    m_Layers.SetImageSurface(kLayerMenu, Backed(LoadSurface(res::kTacticSel), {14, 38, 186, 148}),
                             kMenuAt, false);
    m_Layers.SetImage(kLayerMark, res::kTacticMark, {0, 0}, false);
    // The outcome's banner and heading boxes of each side.
    for (bool enemy : {true, false}) {
        CPoint at = enemy ? kEnemyBannerAt : kPlayerBannerAt;
        // Backed changes the pixels of the surface it is given, so each box loads its own copy,
        // while the hover mark uses the unfilled picture.
        m_Layers.SetImageSurface(enemy ? kLayerEnemyBanner : kLayerPlayerBanner,
                                 Backed(LoadSurface(res::kTacticMark), {8, 8, 112, 32}), at, false);
        m_Layers.SetImageSurface(enemy ? kLayerEnemyHeading : kLayerPlayerHeading,
                                 Backed(LoadSurface(res::kTacticMark), {8, 8, 112, 32}),
                                 {at.x, at.y - kHeadingAbove}, false);
    }
    // The digits are copied straight onto the back buffer and not through the layers, so their
    // see-through colour is set here.
    for (int d = 0; d < 10; ++d) {
        m_Digits[static_cast<size_t>(d)] = LoadSurface(res::NameOf(res::kBattleDigit, d));
        if (m_Digits[static_cast<size_t>(d)])
            m_Digits[static_cast<size_t>(d)]->SetColorKey(kMagentaKey);
    }
    m_Layers.SetImage(kLayerMessage, res::kMessageFrame, kMessageAt);
    m_Layers.SetImageSurface(kLayerAdvisor, face(advisor), {kMessageAt.x + 14, kMessageAt.y + 13});
    // An empty message makes the terrain and weather line, so m_Terrain, m_Weather and m_Style
    // must be set before this point.
    ShowMessage("");

    m_Phase = EPhase::Arriving;
    m_Step = 0;
    // Step 0 puts both figures outside the screen; the timer counts on from there.
    PlaceFigures(0);
    Redraw();
    return true;
}

bool CTacticScene::Leave(int flag) {
    m_Layers.Clear();
    for (auto& d : m_Digits) d.reset();
    return CScene::Leave(flag);
}

const std::string& CTacticScene::AdvisorText() const { return m_Layers.Text(kTextMessage); }

void CTacticScene::ShowMessage(std::string_view big5) {
    std::string text(big5);
    // Callers pass an empty string to bring back this standard line, for example when the order
    // menu reopens after a refusal.
    if (text.empty()) {
        // The advisor tells where and in what weather the battle is fought.
        text = std::string("地形是"_b5) + TerrainName(m_Terrain) +
               std::string(WarLine(EWarLine::TerrainClosing, m_Style)) + "\n" +
               std::string("現在是"_b5) + WeatherName(m_Weather) +
               std::string(WarLine(EWarLine::WeatherClosing, m_Style));
    }
    m_Layers.SetText(kTextMessage, {kMessageText.left, kMessageText.top}, MessageText(text), kWhite,
                     {kMessageText.Width(), kMessageText.Height()}, DT_LEFT | DT_WORDBREAK);
}

bool CTacticScene::DrawBackground(const CRect* rect) {
    CSurface* back = GetBackSurface();
    if (!back) return true;
    // The layers go down first and the digits on top, so each draw must repeat the digits or they
    // would vanish under the background.
    m_Layers.Compose(*back, m_Background.get(), m_Font, rect);
    // The two troops in the battle's digits, thousands first.
    auto digits = [&](int x, int troops) {
        // There are four places, so 12000 shows as 9999 and a negative number as 0.
        troops = std::clamp(troops, 0, 9999);
        int div = 1000;
        for (int i = 0; i < 4; ++i, div /= 10) {
            // Leading zeros are drawn: 734 gives 0, 7, 3, 4 as the divisor goes 1000, 100, 10, 1.
            const CSurface* d = m_Digits[static_cast<size_t>(troops / div % 10)].get();
            if (d) FastCopy(*back, x + i * kDigitGap, kDigitsY, *d, d->Rect(), true);
        }
    };
    // The ally's picture fills the screen in this phase and the digits would be drawn over it.
    if (m_Phase != EPhase::Reinforcement) {
        digits(kEnemyDigitsX, EnemyTroops());
        digits(kPlayerDigitsX, PlayerTroops());
    }
    return true;
}

void CTacticScene::Redraw(const CRect* rect) {
    DrawBackground(rect);
    Present(rect);
}

void CTacticScene::PlaceFigures(int step) {
    // Both figures travel 350 pixels, from -160 to 190 and from 640 to 290. Multiplying before
    // dividing keeps the integer result exact at the last step; step must lie between 0 and
    // kArriveSteps.
    int ex = -kFigureWidth + (kEnemyFigureX + kFigureWidth) * step / kArriveSteps;
    int px = 640 - (640 - kPlayerFigureX) * step / kArriveSteps;
    m_Layers.MoveImage(kLayerEnemyFigure, {ex, kFigureY});
    m_Layers.MoveImage(kLayerPlayerFigure, {px, kFigureY});
}

CRect CTacticScene::ItemRect(size_t i) const {
    // An index past the current menu gives an empty rectangle. Item 2 gives 244 to 271 from top to
    // bottom.
    if (i >= m_Items.size()) return {};
    int top = kItemTop + static_cast<int>(i) * kItemHeight;
    return {kItemLeft, top, kItemRight, top + kItemHeight};
}

// Shows an icon by name, or removes it when the name is empty, and keeps the shown name for that
// side. The view must not point into m_EnemyIcon or m_PlayerIcon, as that string is cleared before
// icon is read.
void CTacticScene::ShowIcon(int layer, std::string_view icon, bool enemy) {
    std::string& shown = enemy ? m_EnemyIcon : m_PlayerIcon;
    shown.clear();
    if (icon.empty()) {
        m_Layers.ClearImage(layer);
        return;
    }
    shown = icon;
    if (enemy) shown += "a";  // the enemy's side of the icon
    m_Layers.SetImage(layer, shown, enemy ? kEnemyIconAt : kPlayerIconAt);
}

void CTacticScene::ShowEnemyGuess() {
    const CWarState& war = TheWar();
    if (war.Kind() == BattleKind::DragonBattle) {
        ShowIcon(kLayerEnemyIcon, {}, true);
        return;
    }
    // The pick counts from 0 and formations from 1, so pick 0 shows formation 1.
    CSideOrder shown{Tactic::Attack, m_EnemyPick + 1, 0, 0};
    // Once the pick no longer flickers, an enemy set on a technique shows that instead of a
    // formation.
    if (!EnemyPickFlickers(war) && m_EnemyTechnique.tactic == Tactic::SpecialWaza)
        shown = m_EnemyTechnique;
    ShowIcon(kLayerEnemyIcon, FormationIcon(shown, EnemyTroops()), true);
}

void CTacticScene::ShowMenu(EPhase phase) {
    bool submenu = phase != EPhase::OrderMenu;
    // Set before anything else because Hover, called at the end, reads the phase to choose colours
    // and icons.
    m_Phase = phase;
    std::string_view heading;
    switch (phase) {
        case EPhase::FormationMenu:
            m_Items = FormationMenu(m_MenuTactic, PlayerTroops());
            heading = FormationMenuHeading();
            break;
        case EPhase::TechniqueMenu: {
            static constexpr ETacticItem kSlots[3] = {ETacticItem::Slot1, ETacticItem::Slot2,
                                                      ETacticItem::Slot3};
            m_Items.clear();
            for (size_t i = 0; i < 3; ++i) {
                const CMazic* m = Game() ? Game()->GetMazic(m_PlayerSlots.waza[i]) : nullptr;
                bool empty = CWarrior::IsEmptyWazaSlot(m_PlayerSlots.waza[i]);
                // A slot without a technique keeps its place in the menu with dashes, so that item
                // index and slot number stay in step.
                m_Items.push_back({kSlots[i], m && !empty ? std::string_view(m->m_Name)
                                                          : std::string_view("－－－－"_b5)});
            }
            m_Items.push_back({ETacticItem::Back, BackLabel()});
            heading = TechniqueMenuHeading();
            break;
        }
        default:
            m_Items = OrderMenu(PlayerTroops());
            heading = OrderMenuHeading();
            break;
    }
    m_Layers.ShowImage(kLayerMenu, true);
    m_Layers.SetText(kTextHeading, {kMenuHeading.left, kMenuHeading.top}, heading, kWhite,
                     {kMenuHeading.Width(), kMenuHeading.Height()},
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    for (int i = 0; i < kMaxItems; ++i) {
        size_t k = static_cast<size_t>(i);
        if (k < m_Items.size()) {
            CRect r = ItemRect(k);
            // Slots count from 1 and items from 0, hence the + 1. Item 3 is the way back and is
            // left out by k < 3.
            bool grey = phase == EPhase::TechniqueMenu && k < 3 &&
                        !m_PlayerSlots.Usable(static_cast<int>(k) + 1);
            m_Layers.SetText(kTextFirstItem + i, {r.left, r.top}, m_Items[k].label,
                             grey ? kGreyColour : kWhite, {r.Width(), r.Height()},
                             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            // A grey item stays clickable on purpose: the click reaches Choose, which has the
            // advisor explain the refusal.
            m_Layers.SetHot(i, r, true);
        } else {
            // A shorter menu must hide what a longer one left behind, both the text and the
            // clickable area.
            m_Layers.ShowText(kTextFirstItem + i, false);
            m_Layers.ActivateHot(i, false);
        }
    }
    m_Hover = -1;
    m_Layers.ShowImage(kLayerMark, false);
    if (submenu) {
        // The enemy's formation guess, drawn as the submenu opens.
        m_EnemyPick = DrawEnemyPick();
        ShowEnemyGuess();
    } else {
        // The order menu shows no enemy guess; a fresh one is drawn when a submenu opens.
        ShowIcon(kLayerEnemyIcon, {}, true);
        ShowMessage("");
    }
    // Cleared before Hover, which may set it again for the item under the mouse.
    ShowIcon(kLayerPlayerIcon, {}, false);
    CPoint mouse = m_MainWnd ? m_MainWnd->GetCursorPos() : CPoint{-1, -1};
    // The menu can open under a resting mouse, so the item there is lit at once rather than at the
    // next move.
    Hover(m_Layers.HitTest(mouse.x, mouse.y));
    Redraw();
}

void CTacticScene::HideMenu() {
    m_Layers.ShowImage(kLayerMenu, false);
    m_Layers.ShowImage(kLayerMark, false);
    m_Layers.ShowText(kTextHeading, false);
    for (int i = 0; i < kMaxItems; ++i) {
        m_Layers.ShowText(kTextFirstItem + i, false);
        m_Layers.ActivateHot(i, false);
    }
    // With the list empty, ItemRect gives nothing and Hover treats each index as no item.
    m_Items.clear();
    m_Hover = -1;
}

// Changes the layers only; the caller must call Redraw. An index outside the menu counts as -1, no
// item.
void CTacticScene::Hover(int item) {
    if (item >= static_cast<int>(m_Items.size())) item = -1;
    // The item under the mouse is lit; the others go back to their own colour.
    for (int i = 0; i < static_cast<int>(m_Items.size()); ++i) {
        size_t k = static_cast<size_t>(i);
        CRect r = ItemRect(k);
        bool grey = m_Phase == EPhase::TechniqueMenu && k < 3 && !m_PlayerSlots.Usable(i + 1);
        // The hover colour wins over grey, so an unusable slot also lights up under the mouse.
        std::uint32_t colour = i == item ? kHoverColour : grey ? kGreyColour : kWhite;
        m_Layers.SetText(kTextFirstItem + i, {r.left, r.top}, m_Items[k].label, colour,
                         {r.Width(), r.Height()}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    m_Hover = item;
    if (item < 0) {
        m_Layers.ShowImage(kLayerMark, false);
    } else {
        CRect r = ItemRect(static_cast<size_t>(item));
        CRect mark = m_Layers.Image(kLayerMark) ? m_Layers.Image(kLayerMark)->Rect() : CRect{};
        // Centres the mark on the item: item 0 has its middle at 320, 203, so a mark 120 wide
        // would start at x 260.
        m_Layers.MoveImage(kLayerMark, {(r.left + r.right - mark.Width()) / 2,
                                        (r.top + r.bottom - mark.Height()) / 2});
        m_Layers.ShowImage(kLayerMark, true);
    }
    // In a submenu the player's icon shows the order under the mouse.
    if (m_Phase == EPhase::FormationMenu || m_Phase == EPhase::TechniqueMenu) {
        std::string_view icon;
        if (item >= 0) {
            ETacticItem it = m_Items[static_cast<size_t>(item)].item;
            if (it >= ETacticItem::Formation1 && it <= ETacticItem::Formation3)
                icon = FormationIcon(
                    {m_MenuTactic,
                     static_cast<int>(it) - static_cast<int>(ETacticItem::Formation1) + 1, 0, 0},
                    PlayerTroops());
            else if (it >= ETacticItem::Slot1 && it <= ETacticItem::Slot3)
                icon = FormationIcon({Tactic::SpecialWaza, 1, 0, 1}, PlayerTroops());
        }
        // With no item or the way back under the mouse the name is empty, which removes the icon.
        // The three technique slots share one icon, usable or not.
        ShowIcon(kLayerPlayerIcon, icon, false);
    }
}

int CTacticScene::OnTimer(unsigned) {
    switch (m_Phase) {
        case EPhase::Arriving:
            // Counted up before placing, since Enter has already drawn step 0.
            PlaceFigures(++m_Step);
            if (m_Step >= kArriveSteps)
                ShowMenu(EPhase::OrderMenu);
            else
                Redraw();
            break;
        case EPhase::FormationMenu:
        case EPhase::TechniqueMenu:
            if (EnemyPickFlickers(TheWar()) && TheWar().Kind() != BattleKind::DragonBattle) {
                // Each tick replaces the pick, and the one standing when the player commits is the
                // one that counts.
                m_EnemyPick = DrawEnemyPick();
                ShowEnemyGuess();
                // Only the enemy icon's box, 30, 162 to 210, 302, is presented, which keeps the
                // frequent flicker cheap.
                CRect r = BoxOf(kEnemyIconAt, {180, 140});
                Redraw(&r);
            }
            break;
        case EPhase::Outcome:
            // Ticks are only counted here; it takes a click to leave the outcome.
            ++m_OutcomeTicks;
            break;
        case EPhase::Reinforcement:
            // After the last step the picture stands still and waits for a click.
            if (m_Step < kReinforcementSteps) {
                ++m_Step;
                int x = 640 - kReinforcementStep * m_Step;
                m_Layers.MoveImage(kLayerAllyFrame, {x, kAllyY});
                m_Layers.MoveImage(kLayerAllyFace, {x + 14, kAllyY + 13});
                m_Layers.SetText(kTextAlly, {x + 112, kAllyY + 20}, m_ReinforcementText, kWhite,
                                 {500, 78}, DT_LEFT | DT_WORDBREAK);
                Redraw();
            }
            break;
        default:
            break;
    }
    return 1;
}

int CTacticScene::OnIdle() { return 0; }

int CTacticScene::OnMouseMove(int x, int y) {
    if (m_Phase != EPhase::OrderMenu && m_Phase != EPhase::FormationMenu &&
        m_Phase != EPhase::TechniqueMenu)
        return 0;
    int item = m_Layers.HitTest(x, y);
    // Redraws only when another item is hit, not on every mouse move.
    if (item != m_Hover) {
        Hover(item);
        Redraw();
    }
    return 1;
}

int CTacticScene::OnLButtonDown(int x, int y) {
    switch (m_Phase) {
        case EPhase::Arriving:
            // A click lets the figures arrive at once.
            m_Step = kArriveSteps;
            PlaceFigures(m_Step);
            ShowMenu(EPhase::OrderMenu);
            return 1;
        case EPhase::OrderMenu:
        case EPhase::FormationMenu:
        case EPhase::TechniqueMenu: {
            // Tested afresh at the click, so it does not depend on an earlier mouse move having
            // set m_Hover.
            int item = m_Layers.HitTest(x, y);
            if (item >= 0 && item < static_cast<int>(m_Items.size()))
                Choose(static_cast<size_t>(item));
            return 1;
        }
        case EPhase::Outcome:
            AfterOutcome();
            return 1;
        case EPhase::Reinforcement:
            if (m_Step < kReinforcementSteps) {
                // The line is shown whole at once; the next click starts the battle.
                m_Step = kReinforcementSteps - 1;
                // The step was set one short because OnTimer counts it up before it places and
                // draws the frame.
                OnTimer(1);
            } else {
                StartBattle();
            }
            return 1;
        // EPhase::Over ends up here, so further clicks cannot start a second battle or scene
        // change.
        default:
            return 0;
    }
}

// Windows can send a double-click message in place of the second press, so a quick second click
// would otherwise be lost.
int CTacticScene::OnLButtonDblClk(int x, int y) { return OnLButtonDown(x, y); }

int CTacticScene::OnRButtonDown(int, int) {
    // The right button goes back from a submenu.
    if (m_Phase == EPhase::FormationMenu || m_Phase == EPhase::TechniqueMenu) {
        ShowMenu(EPhase::OrderMenu);
        return 1;
    }
    return 0;
}

void CTacticScene::Choose(size_t index) {
    // Copied out first, because the calls below replace or clear m_Items. The index must lie
    // within the menu, which OnLButtonDown checks.
    ETacticItem item = m_Items[index].item;
    switch (item) {
        case ETacticItem::Attack:
        case ETacticItem::Defence:
            PlayBank(0, 0);
            // Must be set before ShowMenu, which builds the formation list from it; the formation
            // cases and Hover read it later.
            m_MenuTactic = item == ETacticItem::Attack ? Tactic::Attack : Tactic::Defence;
            ShowMenu(EPhase::FormationMenu);
            break;
        case ETacticItem::Technique:
            PlayBank(0, 0);
            ShowMenu(EPhase::TechniqueMenu);
            break;
        case ETacticItem::Retreat:
            PlayBank(1, 0);
            Retreat();
            break;
        case ETacticItem::Formation1:
        case ETacticItem::Formation2:
        case ETacticItem::Formation3:
            PlayBank(0, 0);
            Commit({m_MenuTactic,
                    static_cast<int>(item) - static_cast<int>(ETacticItem::Formation1) + 1, 0, 0});
            break;
        case ETacticItem::Slot1:
        case ETacticItem::Slot2:
        case ETacticItem::Slot3: {
            int slot = static_cast<int>(item) - static_cast<int>(ETacticItem::Slot1) + 1;
            // The slot number counts from 1 and the arrays from 0: Slot2 gives slot 2 and reads
            // waza[1].
            if (m_PlayerSlots.Usable(slot)) {
                PlayBank(0, 0);
                Commit({Tactic::SpecialWaza, slot,
                        m_PlayerSlots.waza[static_cast<size_t>(slot - 1)], slot});
            } else {
                // The advisor says why the slot cannot be used.
                PlayBank(1, 0);
                // Despite its name the flag is true for ESlotState::NotHere and selects the
                // weather line; other unusable states get the gauge line.
                bool here =
                    m_PlayerSlots.state[static_cast<size_t>(slot - 1)] == ESlotState::NotHere;
                ShowMessage(
                    WarLine(here ? EWarLine::RefuseWeather : EWarLine::RefuseGauge, m_Style));
                // The phase is unchanged, so the technique menu stays open for another choice.
                Redraw();
            }
            break;
        }
        case ETacticItem::Back:
            PlayBank(1, 0);
            ShowMenu(EPhase::OrderMenu);
            break;
    }
}

// Settles the battle's outcome from the player's order, the technique drawn at Enter and the last
// enemy pick. A missing warrior counts as morale 0.
void CTacticScene::Commit(const CSideOrder& player) {
    HideMenu();
    CSideFigures mine{PlayerTroops(), m_Player ? m_Player->m_Morale : 0};
    CSideFigures theirs{EnemyTroops(), m_Enemy ? m_Enemy->m_Morale : 0};
    m_Outcome = DecideOutcome(TheWar(), player, mine, m_EnemyTechnique, m_EnemyPick, theirs);
    // Leaving the menu phase also stops the timer from drawing new enemy picks over the decided
    // one.
    m_Phase = EPhase::Outcome;
    m_OutcomeTicks = 0;
    ShowOutcome();
}

void CTacticScene::ShowOutcome() {
    ShowMessage("");
    auto side = [&](const CFormationOutcome& o, bool enemy) {
        CPoint box = enemy ? kEnemyBannerAt : kPlayerBannerAt;
        ShowIcon(enemy ? kLayerEnemyIcon : kLayerPlayerIcon, o.icon, enemy);
        m_Layers.ShowImage(enemy ? kLayerEnemyBanner : kLayerPlayerBanner, true);
        // The banner is shown for each decided side, but the box above it only when there is a
        // heading to put in it.
        m_Layers.ShowImage(enemy ? kLayerEnemyHeading : kLayerPlayerHeading, !o.heading.empty());
        // The text box matches the filled window of the picture, 8 to 112 by 8 to 32. For the
        // enemy it starts at 206, 204.
        m_Layers.SetText(enemy ? kTextEnemyHeading : kTextPlayerHeading,
                         {box.x + 8, box.y - kHeadingAbove + 8}, o.heading, kHoverColour, {104, 24},
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        m_Layers.SetText(enemy ? kTextEnemyBanner : kTextPlayerBanner, {box.x + 8, box.y + 8},
                         o.banner, kWhite, {104, 24}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    side(m_Outcome.player, false);
    // An undecided enemy gets no banner, and the guess left from the submenu is taken away.
    if (m_Outcome.enemyDecided)
        side(m_Outcome.enemy, true);
    else
        ShowIcon(kLayerEnemyIcon, {}, true);
    Redraw();
}

void CTacticScene::AfterOutcome() {
    // A negative result means nobody joins; otherwise it is an index into BuiltInReinforcements.
    // The player's chosen tactic and his troops both count.
    m_Reinforcement = JoiningReinforcement(TheWar(), m_Outcome.player.order.tactic, PlayerTroops());
    if (m_Reinforcement >= 0)
        StartReinforcement();
    else
        StartBattle();
}

void CTacticScene::StartReinforcement() {
    const CReinforcementEntry& e = BuiltInReinforcements()[static_cast<size_t>(m_Reinforcement)];
    // The number is padded to three digits: script 7 opens the entry ENGUN\007.
    CFilePtr script = OpenScriptEntry(Format("ENGUN\\%03d", e.script));
    m_ReinforcementText = ReinforcementLine(ReadScriptLines(script.get()));
    m_Layers.SetImage(kLayerAlly, res::NameOf(res::kReinforcementPicture, e.warrior), {0, 0}, true,
                      false);
    // The filled window, 102 to 622 by 16 to 102, encloses the text that OnTimer places at 112, 20
    // with a size of 500 by 78.
    m_Layers.SetImageSurface(kLayerAllyFrame,
                             Backed(LoadSurface(res::kScriptDownFrame), {102, 16, 622, 102}),
                             {640, kAllyY});
    // The face is numbered by the entry's warrior here, not by a warrior record's m_Face.
    m_Layers.SetImage(kLayerAllyFace, res::NameOf(res::kWarriorFace, e.warrior),
                      {640 + 14, kAllyY + 13});
    m_Layers.ShowImage(kLayerMessage, false);
    m_Layers.ShowImage(kLayerAdvisor, false);
    // The ally's picture covers the screen: only his line is written over it.
    for (int t : {kTextMessage, kTextEnemyName, kTextPlayerName, kTextEnemyHeading,
                  kTextEnemyBanner, kTextPlayerHeading, kTextPlayerBanner})
        m_Layers.ShowText(t, false);
    m_Phase = EPhase::Reinforcement;
    m_Step = 0;
    // Shows the first step at once instead of waiting for the timer; phase and step must be set
    // before it.
    OnTimer(1);
}

void CTacticScene::StartBattle() {
    // Stored before the battle scene is made from it, so LastTacticOrder gives the same order
    // afterwards. A negative m_Reinforcement is passed on when nobody joins.
    StoredOrder() =
        MakeBattleOrder(TheWar(), m_Pair, m_Terrain, m_Weather, m_Outcome, m_Reinforcement);
    m_Phase = EPhase::Over;
    ChangeScene(this, MakeBattleScene(m_MainWnd, StoredOrder()));
}

void CTacticScene::Retreat() {
    CWarState& war = TheWar();
    // Set first, so that input arriving during the scene change is ignored.
    m_Phase = EPhase::Over;
    if (RetreatEndsWar(war, m_Pair.enemyWarrior)) {
        EndWar(this, 0, 0);
        // When the retreat ends the war, the warrior is not withdrawn and no war scene is made.
        return;
    }
    // Done before the war scene is created, so that it starts from the changed war state.
    WithdrawWarrior(war, m_Pair.playerWarrior);
    ChangeScene(this, MakeWarScene(m_MainWnd));
}

std::unique_ptr<CScene> MakeTacticScene(CMainWnd* wnd, const CFighterPair& pair) {
    return std::make_unique<CTacticScene>(wnd, pair);
}

}  // namespace valdane
