/*
 * Shows a message panel at the foot of a scene and lets a handler stop midway to ask the player
 * something. RunMenu and WaitForClick pump the window's messages themselves under a CLocalLoop,
 * which blocks closing and changes the map phase until they finish. The command menu works
 * differently: ShowCommandMenu sets phase 2 and returns, and OnTimer and OnMouseMove animate it
 * from the ordinary message flow. Those two handlers act only in phase 2, so ticks and moves
 * dispatched from RunMenu, which sets phase -1, are not handled twice.
 */
#include "strategy/framed_scene.h"

#include <cstdint>
#include <string>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "platform/messages.h"
#include "present/main_wnd.h"
#include "present/sound_player.h"

namespace valdane {

namespace {

// Interface sounds of the questions.
constexpr int kSoundYes = 0;
constexpr int kSoundNo = 1;
constexpr int kSoundExecute = 2;

enum class EPoll { Nothing, Message, Closing };

// The next message of a local loop, removed. A quit, a close that was let through and the
// window's destruction end the loop and stay queued for the loops outside it.
EPoll NextLoopMessage(CMainWnd* wnd, CMessage& msg) {
    if (!wnd || !wnd->IsWindow()) return EPoll::Closing;
    // This first peek leaves the message queued, so a closing message can be reported without
    // being taken; the second peek below removes ordinary ones.
    if (!wnd->PeekMessage(msg, false)) return EPoll::Nothing;
    if (msg.message == WM_QUIT || msg.message == WM_CLOSE || msg.message == WM_DESTROY)
        return EPoll::Closing;
    wnd->PeekMessage(msg, true);
    return EPoll::Message;
}

// A button pressed before the last blocking transition ended counts for nothing, as
// everywhere else on the screen.
bool FreshInput(const CMainWnd& wnd, const CMessage& msg) {
    // Reading the difference as signed keeps the comparison right when the tick counter wraps: a
    // limit of 0xFFFFFFF0 and a message at 0x00000010 differ by 32, so the press counts. Equal
    // times count as well.
    return static_cast<std::int32_t>(msg.time - wnd.m_MinMouseTime) >= 0;
}

// For the length of a local loop: closing blocked and the screen's phase set; both as
// before afterwards (loops may run inside one another). A message passed on may replace
// the screen (the window keeps it alive until the handler that runs the loop returns): the
// loop then has nothing left to wait for, and the phase belongs to the successor.
class CLocalLoop {
  public:
    // The old phase and the current scene are recorded in the initialisers, before the body
    // changes anything.
    CLocalLoop(CFramedScene& scene, int phase)
        : m_Scene(scene),
          m_Wnd(scene.MainWnd()),
          m_Shown(m_Wnd ? m_Wnd->CurrentScene() : nullptr),
          m_Phase(scene.MapPhase()) {
        if (m_Wnd) {
            // The old value is saved rather than taken as 0, so an inner loop that ends leaves
            // closing blocked for the loop around it.
            m_Blocked = m_Wnd->m_CloseBlocked;
            m_Wnd->m_CloseBlocked = 1;
        }
        m_Scene.SetMapPhase(phase);
    }
    ~CLocalLoop() {
        // The phase goes back only while the same scene is shown, but the close block is restored
        // either way.
        if (StillShown()) m_Scene.SetMapPhase(m_Phase);
        if (m_Wnd) m_Wnd->m_CloseBlocked = m_Blocked;
    }
    CLocalLoop(const CLocalLoop&) = delete;
    CLocalLoop& operator=(const CLocalLoop&) = delete;

    bool StillShown() const {
        // The remembered scene is only compared by address, never dereferenced.
        return m_Wnd && m_Wnd->IsWindow() && m_Wnd->CurrentScene() == m_Shown;
    }

  private:
    CFramedScene& m_Scene;
    CMainWnd* m_Wnd;
    const CScene* m_Shown;
    int m_Phase;
    std::uint8_t m_Blocked = 0;
};

}  // namespace

CFramedScene::CFramedScene(CMainWnd* wnd) : CScene(wnd), m_MessageFrame(this) {}

CFramedScene::~CFramedScene() = default;

int CFramedScene::MapPhase() const { return m_Game ? m_Game->m_MapPhase : m_OwnPhase; }

void CFramedScene::SetMapPhase(int phase) {
    if (m_Game)
        m_Game->m_MapPhase = phase;
    else
        m_OwnPhase = phase;
}

CFrameMessage* CFramedScene::CommandMenu() const {
    return m_Game ? &m_Game->m_CommandMenu : nullptr;
}

bool CFramedScene::CreateMessageFrame() {
    CSurface* back = GetBackSurface();
    bool ok = back && m_MessageFrame.Create(back, m_Background.get());
    CRect panel = m_MessageFrame.FrameRect();
    // Centred by halving the spare width: a scene 640 wide with a panel 400 wide puts it at x 120.
    // The position is set even when Create failed.
    m_MessageFrame.SetPosition((m_Width - panel.Width()) / 2, m_Height - panel.Height() - 2);
    return ok;
}

void CFramedScene::ReleaseMessageFrame() { m_MessageFrame.Release(); }

bool CFramedScene::Leave(int flag) {
    // The panel was created on m_Background, so it is released before the base class leaves the
    // scene.
    ReleaseMessageFrame();
    return CScene::Leave(flag);
}

bool CFramedScene::DrawBackground(const CRect* rect) {
    // The background goes first, as it would otherwise paint over the panel.
    CScene::DrawBackground(rect);
    m_MessageFrame.DrawAll(rect);
    return true;
}

int CFramedScene::OnTimer(unsigned) {
    CFrameMessage* menu = CommandMenu();
    if (MapPhase() == 2 && menu && menu->visible) m_MessageFrame.SetMessage(*menu);
    return 1;
}

int CFramedScene::OnMouseMove(int x, int y) {
    CFrameMessage* menu = CommandMenu();
    if (MapPhase() != 2 || !menu) return 1;
    int i = m_MessageFrame.HitChoice(x, y);
    // Besides a miss, this drops moves within the row already hovered, which need no redraw, and
    // rows past the menu's count, which would index beyond its items.
    if (i == -1 || i == menu->hover || i >= menu->count) return 1;
    menu->hover = i;
    const std::string& help = menu->items[static_cast<size_t>(i)].help;
    if (!help.empty()) m_MessageFrame.SetText(help);
    m_MessageFrame.SetMessage(*menu);
    return 1;
}

void CFramedScene::DrawMenu(const CFrameMessage& menu) {
    m_MessageFrame.SetMessage(menu);
    if (menu.hover >= 0 && menu.hover < menu.count) {
        const std::string& help = menu.items[static_cast<size_t>(menu.hover)].help;
        if (!help.empty()) m_MessageFrame.SetText(help);
    }
    m_MessageFrame.SetSpeaker(menu.speaker);
}

void CFramedScene::ShowCommandMenu(CFrameMessage& menu) {
    // An empty menu changes nothing, not even the phase.
    if (menu.count <= 0) return;
    // OnTimer and OnMouseMove read the campaign's m_CommandMenu, so that is the menu to pass here;
    // another one would be drawn but not animated.
    SetMapPhase(2);
    DrawBackground(nullptr);
    DrawMenu(menu);
    menu.visible = 1;
    if (m_MainWnd) m_MainWnd->SetTimerInterval(100);
}

void CFramedScene::HideCommandMenu() {
    m_MessageFrame.ClearChoices();
    if (CFrameMessage* menu = CommandMenu()) menu->visible = 0;
}

void CFramedScene::EndCommandPhase() {
    // The menu is emptied before the phase changes, then the panel gets an empty message.
    // DrawBackground does not present, hence the explicit Present at the end.
    if (CFrameMessage* menu = CommandMenu()) menu->Clear();
    SetMapPhase(0);
    m_MessageFrame.SetMessage(CFrameMessage{});
    DrawBackground(nullptr);
    Present(nullptr);
}

int CFramedScene::RunMenu(CFrameMessage& menu, bool rightCancels) {
    CMainWnd* wnd = m_MainWnd;
    if (!wnd || !wnd->IsWindow()) return -1;
    CLocalLoop loop(*this, -1);
    DrawMenu(menu);
    for (;;) {
        CMessage msg;
        EPoll got = NextLoopMessage(wnd, msg);
        if (got == EPoll::Closing) return -1;
        if (got == EPoll::Nothing) continue;
        if (msg.message == WM_LBUTTONDOWN && FreshInput(*wnd, msg)) {
            int id = menu.IdAt(m_MessageFrame.HitChoice(msg.x, msg.y));
            // A click that hits no item falls through to the dispatch below, and the loop goes on
            // waiting.
            if (id != -1) return id;
        } else if (msg.message == WM_RBUTTONDOWN && rightCancels && FreshInput(*wnd, msg)) {
            return -1;
        } else if (msg.message == WM_MOUSEMOVE) {
            int i = m_MessageFrame.HitChoice(msg.x, msg.y);
            // The new hover is written into the caller's menu, so it can still be read there after
            // the return.
            if (i != -1 && i != menu.hover && i < menu.count) {
                menu.hover = i;
                const std::string& help = menu.items[static_cast<size_t>(i)].help;
                if (!help.empty()) m_MessageFrame.SetText(help);
                m_MessageFrame.SetMessage(menu);
            }
        } else if (msg.message == WM_TIMER) {
            m_MessageFrame.SetMessage(menu);
        }
        wnd->DispatchMessage(msg);
        // Checked after each dispatch, because a handler run by it may have replaced the screen or
        // destroyed the window.
        if (!loop.StillShown()) return -1;
    }
}

int CFramedScene::AskYesNo(std::string_view question) {
    CFrameMessage menu;
    // The question is the help text of both items, so it stays on the panel whichever one is
    // hovered. Starting with hover 0 makes DrawMenu show it at once.
    menu.AddItem(std::string("是"_b5), std::string(question), kYes);
    menu.AddItem(std::string("否"_b5), std::string(question), kNo);
    menu.hover = 0;
    int result = RunMenu(menu);
    // A result of -1 sounds like a no but is returned unchanged, so callers can tell the two
    // apart.
    PlayBank(result == kYes ? kSoundYes : kSoundNo, 0);
    return result;
}

int CFramedScene::AskConfirm(CWarrior* speaker, std::string_view question) {
    CFrameMessage menu;
    menu.AddItem(std::string("執行"_b5), std::string(question), kExecute);
    menu.AddItem(std::string("取消"_b5), std::string(question), kCancel);
    menu.hover = 0;
    m_MessageFrame.SetSpeaker(speaker);
    int result = RunMenu(menu);
    PlayBank(result == kExecute ? kSoundExecute : kSoundNo, 0);
    return result;
}

int CFramedScene::WaitForClick(std::string_view text) {
    CMainWnd* wnd = m_MainWnd;
    // With no window, the first NextLoopMessage reports Closing, so wnd is not dereferenced below.
    CLocalLoop loop(*this, 1);
    m_MessageFrame.SetText(text);
    for (;;) {
        CMessage msg;
        EPoll got = NextLoopMessage(wnd, msg);
        if (got == EPoll::Closing) break;
        if (got == EPoll::Nothing) continue;
        if (msg.message == WM_LBUTTONDOWN && FreshInput(*wnd, msg)) break;
        wnd->DispatchMessage(msg);
        if (!loop.StillShown()) break;
    }
    // A click, a closing window and a replaced screen all give 1; the caller cannot tell them
    // apart.
    return 1;
}

}  // namespace valdane
