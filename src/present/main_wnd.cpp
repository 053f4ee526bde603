/*
 * Runs the game's message loop and passes timer, mouse, key and idle calls to the scene on top.
 * The window owns one scene, m_Scene; dialogs lie over it as a chain from m_CurrentScene down
 * through m_Previous and belong to their callers. Scenes may replace themselves from inside their
 * own handlers, so a replaced scene is only retired. m_Depth counts the scene calls in progress,
 * and retired scenes are freed when it is back at 0. Create comes before Run, and Destroy posts
 * the quit that ends it.
 */
#include "present/main_wnd.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "core/random.h"
#include "platform/font.h"
#include "platform/message_box.h"

namespace valdane {

namespace {
CMainWnd* g_MainWnd = nullptr;
constexpr unsigned kTimerId = 1;
}  // namespace

CMainWnd* TheMainWnd() { return g_MainWnd; }

// If demangling fails, the mangled name is used instead. The demangler's buffer comes from malloc,
// hence the free, which accepts null too.
std::string SceneClassName(const CScene& scene) {
    const char* mangled = typeid(scene).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    // The last part of "valdane::(anonymous namespace)::CWarScene", counting "::" only
    // outside template arguments.
    size_t start = 0;
    int depth = 0;
    // "valdane::CBox<valdane::CItem>" gives "CBox<valdane::CItem>": the second "::" is met at
    // depth 1 and does not move start.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

CMainWnd::CMainWnd(IDisplay& display, CMessageQueue& queue, CGameMain* game)
    : m_MinMouseTime(TickCount()), m_Display(display), m_Queue(queue), m_Game(game) {}

CMainWnd::~CMainWnd() {
    // Whatever is still installed goes with the window.
    Retire(std::move(m_Scene));
    m_CurrentScene = nullptr;
    m_Depth = 0;
    FreeRetired();
    m_Queue.KillTimer(kTimerId);
    // The callback installed by Create holds this window's pointer, so it must not outlive the
    // window.
    m_Queue.SetCloseBlocked(nullptr);
    if (g_MainWnd == this) g_MainWnd = nullptr;
}

bool CMainWnd::Create() {
    m_BackBuffer = CSurface(m_Width, m_Height);
    m_Queue.SetTimer(kTimerId, 100);
    // The flag is read each time the queue asks, so later changes to m_CloseBlocked take effect
    // without installing the callback again.
    m_Queue.SetCloseBlocked([this] { return m_CloseBlocked == 1; });
    m_Font = GameFont(12);
    m_Created = true;
    m_Destroyed = false;
    g_MainWnd = this;
    return true;
}

// Takes a scene out of use without destroying it, since one of its methods may still be running
// further up the stack.
void CMainWnd::Retire(std::unique_ptr<CScene> scene) {
    if (scene) m_Retired.push_back(std::move(scene));
}

// Call only at depth 0, except when the window itself is going. The list is swapped out first, so
// scenes retired by a destructor land in the emptied m_Retired and not in the vector being
// destroyed; the loop then takes them as well.
void CMainWnd::FreeRetired() {
    // A scene's destructor may retire further scenes.
    while (!m_Retired.empty()) {
        std::vector<std::unique_ptr<CScene>> batch;
        batch.swap(m_Retired);
    }
}

// Takes ownership of the scene. The old one is retired before Enter runs, so a refused scene does
// not bring it back. A null scene changes nothing.
bool CMainWnd::SetScene(std::unique_ptr<CScene> scene, int mode, int param) {
    if (!scene) return false;
    CScene* next = scene.get();
    // The scene the window owns is replaced; a dialog open over it now returns to the
    // successor when it closes. With no scene of the window's own under the dialogs, the
    // successor goes under the lowest of them.
    CScene* above = nullptr;
    // With dialogs C over B over the owned scene, above ends as B: B will return to the successor
    // and C stays on top. With no dialog open above stays null, and the successor itself becomes
    // current.
    for (CScene* s = m_CurrentScene; s && s != m_Scene.get(); s = s->m_Previous) above = s;
    Retire(std::move(m_Scene));
    m_Scene = std::move(scene);
    m_CurrentSceneMode = mode;
    next->m_Previous = nullptr;
    if (above)
        above->m_Previous = next;
    else
        m_CurrentScene = next;
    if (m_Observer) m_Observer->OnSceneSet(*next, mode);
    // Enter may call SetScene again or dispatch messages. The raised depth keeps those inner calls
    // from freeing next, which is still used below.
    ++m_Depth;
    bool ok = next->Enter(mode, param);
    --m_Depth;
    if (!ok) {
        if (m_Observer) m_Observer->OnSceneRefused(*next);
        ShowMessageBox("Error enter new stage", "Error", EMessageBoxButtons::Ok,
                       EMessageBoxIcon::None);
        // Enter may have installed a successor already; only the failed scene goes.
        if (m_Scene.get() == next) Retire(std::move(m_Scene));
        if (m_CurrentScene == next) {
            m_CurrentScene = nullptr;
            m_CurrentSceneMode = -1;
        }
        // A dialog opened during Enter may still lead back to the failed scene, so that link is
        // cut before the scene is freed.
        for (CScene* s = m_CurrentScene; s; s = s->m_Previous)
            if (s->m_Previous == next) s->m_Previous = nullptr;
    }
    if (m_Depth == 0) FreeRetired();
    return ok;
}

// The dialog is only linked in, not owned: the caller must keep it alive until PopModal has taken
// it out.
bool CMainWnd::PushModal(CScene* dialog) {
    if (!dialog) return false;
    dialog->m_Previous = m_CurrentScene;
    m_CurrentScene = dialog;
    return true;
}

// Only the top dialog can be closed; any other gives false and leaves the chain as it was.
bool CMainWnd::PopModal(CScene* dialog) {
    if (!dialog || dialog != m_CurrentScene) return false;
    m_CurrentScene = dialog->m_Previous;
    if (m_CurrentScene) {
        ++m_Depth;
        // The uncovered scene gets an idle step at once instead of waiting for the next one from
        // the loop.
        m_CurrentScene->OnIdle();
        --m_Depth;
        if (m_Depth == 0) FreeRetired();
    }
    return true;
}

// A null rect means the whole picture. Before Create the back buffer is empty and nothing is
// shown.
void CMainWnd::Present(const CRect* rect) {
    CRect r = rect ? *rect : CRect{0, 0, m_Width, m_Height};
    if (m_BackBuffer.IsEmpty()) return;
    m_Display.Show(m_BackBuffer.Row(0), m_BackBuffer.Width(), r);
}

void CMainWnd::SetTimerInterval(int ms) {
    // Without the lower bound, a negative interval would turn into a huge unsigned one; -5 becomes
    // 1.
    m_Queue.SetTimer(kTimerId, static_cast<std::uint32_t>(std::max(ms, 1)));
}

bool CMainWnd::PeekMessage(CMessage& msg, bool remove) {
    // Input that arrives during the short wait below is not reported by this call but found by the
    // next one.
    if (m_Queue.Peek(msg, remove)) return true;
    // Loops of the game poll without pause; give the processor away for a moment.
    m_Queue.Wait(1);
    return false;
}

void CMainWnd::DispatchMessage(const CMessage& msg) {
    if (!IsWindow()) return;
    ++m_Depth;
    // The receiver is fixed here: if its handler installs another scene, the rest of this message
    // still belongs to the old one, which m_Depth keeps from being freed.
    CScene* s = m_CurrentScene;
    switch (msg.message) {
        case WM_TIMER:
            if (s) s->OnTimer(msg.wParam);
            break;
        case WM_MOUSEMOVE:
            if (s) s->OnMouseMove(msg.x, msg.y);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            // Button and key messages are tested by their time, so stale ones can be dropped.
            // Mouse moves and timers go through untested.
            if (!s || Older(msg.time)) break;
            if (msg.message == WM_LBUTTONDOWN)
                s->OnLButtonDown(msg.x, msg.y);
            else if (msg.message == WM_LBUTTONUP)
                s->OnLButtonUp(msg.x, msg.y);
            else if (msg.message == WM_LBUTTONDBLCLK)
                s->OnLButtonDblClk(msg.x, msg.y);
            else if (msg.message == WM_RBUTTONDOWN)
                s->OnRButtonDown(msg.x, msg.y);
            else
                s->OnRButtonUp(msg.x, msg.y);
            break;
        case WM_KEYDOWN:
            if (s && !Older(msg.time)) s->OnKeyDown(msg.wParam);
            break;
        case WM_PAINT:
            Present(nullptr);
            break;
        case WM_CLOSE:
            // A forced close gets through even while closing is blocked.
            if (m_CloseBlocked == 1 && msg.wParam != kCloseForced) break;
            Destroy();
            break;
        case WM_DESTROY:
            Destroy();
            break;
        default:
            break;
    }
    --m_Depth;
    if (m_Depth == 0) FreeRetired();
}

void CMainWnd::OnIdle() {
    if (!IsWindow() || !m_CurrentScene) return;
    ++m_Depth;
    m_CurrentScene->OnIdle();
    --m_Depth;
    if (m_Depth == 0) FreeRetired();
}

void CMainWnd::Destroy() {
    if (!IsWindow()) return;
    m_Destroyed = true;
    m_Queue.KillTimer(kTimerId);
    ReleaseCapture();
    // Leave runs while the scene is still installed. If Destroy was called from a scene's handler,
    // the scene is freed only when the outermost call returns.
    if (m_Scene) m_Scene->Leave(0);
    Retire(std::move(m_Scene));
    m_CurrentScene = nullptr;
    if (m_Depth == 0) FreeRetired();
    m_Queue.PostQuit(0);
}

// Calls idle once each time the queue runs empty after activity, then sleeps until something
// arrives. After idle the queue is looked at again before waiting, since idle may have posted
// messages.
int CMainWnd::Run(const std::function<void()>& idle) {
    bool idlePending = true;
    CMessage last;
    for (;;) {
        CMessage msg;
        if (!m_Queue.Peek(msg, false)) {
            if (idlePending) {
                idlePending = false;
                if (idle) idle();
                continue;
            }
            m_Queue.Wait();
            continue;
        }
        m_Queue.Peek(msg, true);
        if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
        DispatchMessage(msg);
        // Paint and a mouse resting where it was do not count as activity.
        bool still = msg.message == WM_MOUSEMOVE && last.message == WM_MOUSEMOVE &&
                     msg.x == last.x && msg.y == last.y;
        // A second move to (100, 50) directly after the first brings no new idle call, but one to
        // (101, 50) does. A paint in between makes the next move count again, because last holds
        // every message.
        if (msg.message != WM_PAINT && !still) idlePending = true;
        last = msg;
    }
}

void CMainWnd::SetCapture() { m_Display.SetCapture(true); }
void CMainWnd::ReleaseCapture() { m_Display.SetCapture(false); }

}  // namespace valdane
