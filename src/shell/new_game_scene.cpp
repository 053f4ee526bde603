/*
 * Runs the screen as a small state machine: choosing, refused and confirming, with clicks and the
 * right button moving between them. Enter loads the pictures and the music and shows the first
 * picture. The lit country is painted into m_Background itself, so a redraw goes background,
 * frames, lower text, then Present, and that order must hold because each layer covers the one
 * before. Start writes the choice into the campaign, calls Leave and gives the window its next
 * scene. Once Leave has set m_Left, the mouse handlers do nothing.
 */
#include "shell/new_game_scene.h"

#include <cstdio>
#include <string_view>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/random.h"
#include "data/resource_names.h"
#include "platform/messages.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "present/sound_player.h"
#include "present/text.h"
#include "shell/option_defaults.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"

namespace valdane {

namespace {

constexpr std::string_view kChooseFirst = "請先選擇國家。"_b5;
constexpr std::string_view kCannotChoose = "無法選擇此國家。"_b5;
constexpr std::uint32_t kGold = RGB(0xDE, 0xC6, 0x80);
// The ruler's voice: a second of it at least, then until it is over, but never for longer
// than this (a damaged sound must not hold the screen).
constexpr std::uint32_t kVoiceFirstMs = 1000;
// The wait goes on in steps of this length, so it can overrun the voice by less than one step.
constexpr std::uint32_t kVoiceStepMs = 100;
constexpr std::uint32_t kVoiceMostMs = 20000;
// Number of the country sheet Highlight copies the lit shapes from.
constexpr int kYellowSheet = 1;

// With no campaign the sound counts as on.
bool SoundOn(const CGameMain* g) { return !g || g->m_MusicOn != 0; }

}  // namespace

CNewGameScene::CNewGameScene(CMainWnd* wnd) : CScene(wnd) {}

// Defined here, where CSoundPlayer is a complete type: the header only declares it, and the
// unique_ptr to it could not be destroyed there.
CNewGameScene::~CNewGameScene() = default;

// False when the screen cannot be shown. A missing background is fatal, while missing music or a
// missing frame picture only leaves that part out.
bool CNewGameScene::Enter(int, int) {
    m_Left = false;
    if (!m_Game || !m_MainWnd) return false;
    m_MainWnd->SetTimerInterval(100);
    const CImageCatalog* catalog = GameCatalog();
    std::string music = catalog ? catalog->FindMusic(res::kBgmNewGame) : std::string();
    if (!music.empty() && SoundOn(m_Game)) {
        m_Music = std::make_unique<CSoundPlayer>(m_MainWnd);
        m_MusicSlot = m_Music->LoadWav(music, 8, 44100);
        if (m_Music->Enabled()) m_Music->Play(m_MusicSlot, 1);
    }
    m_Background = LoadSurface(res::kNewGameBg);
    if (!m_Background) {
        // The music may be playing already, so Leave has to stop and free it before the failure is
        // reported.
        Leave(0);
        return false;
    }
    m_Background->SetColorKey(0);
    // Copied before any country is lit: Highlight takes the unlit map from here to put a country
    // back.
    m_CleanMap = std::make_unique<CSurface>(*m_Background);
    m_UpFrame = LoadSurface(res::kNewGameUpFrame);
    m_DownFrame = LoadSurface(res::kNewGameDownFrame);
    if (m_UpFrame) m_UpFrame->SetColorKey(kMagentaKey);
    if (m_DownFrame) m_DownFrame->SetColorKey(kMagentaKey);
    m_Instruction = std::string(kChooseFirst);
    m_State = kChoosing;
    DrawBackground(nullptr);
    DrawFrames();
    DrawLowerText();
    FadeScreen(1, m_MainWnd);
    Present(nullptr);
    return true;
}

// Every release copes with a part that was never loaded, so Enter can call this halfway through.
// m_Left is set first to shut the mouse handlers, and the music is stopped before its player goes.
bool CNewGameScene::Leave(int flag) {
    m_Left = true;
    if (m_Music) {
        if (m_Music->Enabled()) m_Music->Stop(m_MusicSlot);
        m_Music.reset();
    }
    m_CleanMap.reset();
    m_UpFrame.reset();
    m_DownFrame.reset();
    return CScene::Leave(flag);
}

// Equality is enough: a country with m_SelectTurns 2 is open at m_ClearCount 2 and closed at 1.
// Without a campaign everything is open.
bool CNewGameScene::Unlocked(const CCountry& c) const {
    return !m_Game || c.m_SelectTurns <= m_Game->m_ClearCount;
}

// Whether the country is unlocked is not asked here, so a locked one still lights up under the
// pointer and is refused only when clicked.
int CNewGameScene::CandidateAt(int x, int y) {
    if (!m_Game || !kMapRect.Contains(x, y)) return kNone;
    CCountry* c = m_Game->GetCountry(m_Game->GetCountryAt(x, y));
    if (!c) return kNone;
    // Only a country whose faction is there to be led: alive, with a ruler.
    CArmy* a = m_Game->GetArmy(c->m_Owner);
    if (!a || a->m_Id >= CArmy::kCompeting || a->IsDestroyed() || !m_Game->GetWarrior(a->m_Ruler))
        return kNone;
    return c->m_Id;
}

// Measures the time since the last Shift key-down, not whether the key is still down. Pressed at
// 10000, it counts for a click at 11500 but not at 11501. m_ShiftSeen tells "never pressed" from a
// press at time 0.
bool CNewGameScene::ShiftHeld() const {
    return m_ShiftSeen && TickCount() - m_ShiftSeenAt <= kShiftHoldMs;
}

void CNewGameScene::DrawFrames() {
    CSurface* back = GetBackSurface();
    if (!back) return;
    if (m_UpFrame) FastCopy(*back, 0, 0, *m_UpFrame, m_UpFrame->Rect(), true);
    if (m_DownFrame)
        FastCopy(*back, kDownFramePos.x, kDownFramePos.y, *m_DownFrame, m_DownFrame->Rect(), true);
}

// The instruction (or the refusal) in the lower frame, with the name of the country under
// the pointer below it.
void CNewGameScene::DrawLowerText() {
    CSurface* back = GetBackSurface();
    if (!back || !m_MainWnd) return;
    CTextDC dc(back, m_MainWnd->Font(), kWhite);
    DrawOutlinedText(dc, m_Instruction, kInstructionRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // With no country under the pointer, or no faction found for it, the instruction stands alone.
    CCountry* c = m_Game ? m_Game->GetCountry(m_Hovered) : nullptr;
    CArmy* a = c ? m_Game->GetArmy(c->m_Owner) : nullptr;
    if (!c || !a) return;
    DrawOutlinedTextColor(dc, HoverText(*c, *a), kHoverRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                          kGold);
}

std::string CNewGameScene::HoverText(const CCountry& c, const CArmy& a) {
    return c.m_Name + std::string("　"_b5) + a.m_Name;
}

// Moves the light from m_Hovered to country; kNone only puts the old one out. The change is made
// in m_Background, so it outlasts later redraws, such as the one in BackToChoice.
void CNewGameScene::Highlight(int country) {
    CSurface* back = GetBackSurface();
    if (!back || !m_Game || !m_Background || !m_CleanMap) return;
    // Must come before m_Hovered is overwritten, which is the only record of what is lit. The copy
    // is made without the key, so every pixel of the old shape's rectangle is replaced.
    if (CCountry* old = m_Game->GetCountry(m_Hovered)) {
        CRect r = m_Game->m_CountryList.ShapeRect(old->m_Id);
        FastCopy(*m_Background, r.left, r.top, *m_CleanMap, r, false);
    }
    m_Hovered = country;
    if (CCountry* c = m_Game->GetCountry(country)) {
        // ShapeRect is the place on the map, ShapeCell the place on the sheet. If the sheet is
        // missing the map stays unlit, but the country is still recorded and its name still shown.
        const CSurface* sheet = SurfaceOf(m_Game->m_CountryList.Sheet(kYellowSheet));
        CRect r = m_Game->m_CountryList.ShapeRect(c->m_Id);
        if (sheet)
            FastCopy(*m_Background, r.left, r.top, *sheet, m_Game->m_CountryList.ShapeCell(c->m_Id),
                     true);
    }
    // The frames lie over the map's edges: the whole screen is drawn again.
    DrawBackground(nullptr);
    DrawFrames();
    DrawLowerText();
    Present(nullptr);
}

int CNewGameScene::OnMouseMove(int x, int y) {
    if (m_Left || m_State != kChoosing) return 0;
    int country = CandidateAt(x, y);
    // Highlight redraws the whole screen, so it runs only when the country changes. In the other
    // states the light stays where it was.
    if (country != m_Hovered) Highlight(country);
    return 0;
}

// Drawing the frames again covers the old lower text before the refusal is written. The map is
// unchanged and needs no redraw.
void CNewGameScene::Refuse() {
    m_Instruction = std::string(kCannotChoose);
    m_State = kRefused;
    DrawFrames();
    DrawLowerText();
    Present(nullptr);
}

// The caller must have checked m_Game. If the country or its faction is not found, nothing is
// changed and the state stays as it was.
void CNewGameScene::Confirm(int country) {
    CSurface* back = GetBackSurface();
    CCountry* c = m_Game->GetCountry(country);
    CArmy* a = c ? m_Game->GetArmy(c->m_Owner) : nullptr;
    if (!back || !c || !a) return;
    PlayBank(0, 0);
    m_Chosen = country;
    std::unique_ptr<IImage> figure = m_Game->ArmyRulerFigure(country);
    if (CSurface* f = SurfaceOf(figure.get())) {
        f->SetColorKey(kMagentaKey);
        // The figure enters from the left when m_SdPlace is 1, otherwise from the right. On a
        // screen 640 wide, a figure 200 wide and 300 high coming from the right starts at x 640
        // and stops at 640 - 16 - 200 = 424, with its top at 362 - 300 = 62.
        bool fromLeft = c->m_SdPlace == 1;
        int y = kDownFramePos.y - f->Height();
        int x = fromLeft ? kFigureMargin : m_Width - kFigureMargin - f->Width();
        SlideImage(*f, fromLeft ? -f->Width() : m_Width, y, x, y, m_MainWnd);
        // Leaves the figure in the back surface at its resting place, beneath the frames drawn
        // next.
        FastCopy(*back, x, y, *f, f->Rect(), true);
    }
    // Also clears the instruction and the hovered name, whose place the faction's name and account
    // now take.
    DrawFrames();
    std::unique_ptr<IImage> face = m_Game->ArmyRulerFace(country);
    if (const CSurface* f = SurfaceOf(face.get()))
        FastCopy(*back, kFaceRect.left, kFaceRect.top, *f,
                 CRect{0, 0, kFaceRect.Width(), kFaceRect.Height()}, false);
    if (m_MainWnd) {
        CTextDC dc(back, m_MainWnd->Font(), kWhite);
        DrawOutlinedTextColor(dc, a->m_Name, kNameRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                              kGold);
        DrawOutlinedText(dc, a->m_Profile, kAccountRect, DT_LEFT | DT_WORDBREAK);
    }
    // From here a click is tested against kOkRect and kCancelRect instead of the map.
    m_State = kConfirming;
    Present(nullptr);
}

// The figure stands over the map, so the background is drawn again in full to remove it. m_Hovered
// is kept: the country last lit stays lit until the pointer moves to another.
void CNewGameScene::BackToChoice() {
    m_Instruction = std::string(kChooseFirst);
    m_State = kChoosing;
    m_Chosen = kNone;
    DrawBackground(nullptr);
    DrawFrames();
    DrawLowerText();
    Present(nullptr);
}

// Holds the screen while the voice sounds. The player is a local object, so returning earlier
// would destroy it in mid-sentence. Country 7 is read from "02/07.dat" under the sound path.
void CNewGameScene::PlayVoice(int country) {
    if (!SoundOn(m_Game) || !m_MainWnd) return;
    char name[16];
    std::snprintf(name, sizeof name, "02/%02d.dat", country);
    CSoundPlayer voice(m_MainWnd);
    int slot = voice.LoadWav(m_Game->Paths().m_SoundPath + name, 8, 44100);
    if (!voice.Enabled()) return;
    voice.Play(slot, 0);
    // The voice's own length decides, not only the device: the time the screen waits is the
    // same on every machine (and in a replay on the game's clock).
    std::uint32_t length = static_cast<std::uint32_t>(voice.SampleSize(slot)) * 1000u / 44100u;
    // The first second is counted before the loop, so kVoiceMostMs limits the whole wait. A
    // SampleSize of 66150 gives a length of 1500 ms: the first 1000, then five steps of 100.
    std::uint32_t waited = kVoiceFirstMs;
    m_MainWnd->Display().Wait(kVoiceFirstMs);
    while (waited < length && waited < kVoiceMostMs) {
        m_MainWnd->Display().Wait(kVoiceStepMs);
        waited += kVoiceStepMs;
    }
    voice.FreeSlot(slot);
}

// Does nothing unless m_Chosen names a country, which Confirm has set.
void CNewGameScene::Start() {
    CGameMain& g = *m_Game;
    CCountry* c = g.GetCountry(m_Chosen);
    if (!c) return;
    // The country's faction is the player's (at the start every country is its own
    // faction's).
    g.ChooseFaction(c->m_Owner);
    g.m_FromWar = g.m_FromScript = g.m_FromLoad = 0;
    // Comes before PlayVoice, because the music option read here decides through SoundOn whether
    // the voice is heard.
    ReadOptionDefaults(g);
    if (m_Music && m_Music->Enabled()) m_Music->Stop(m_MusicSlot);
    PlayVoice(c->m_Id);
    FadeScreen(0, m_MainWnd);
    CMainWnd* wnd = m_MainWnd;
    // Looked up after ChooseFaction, since it is the faction just chosen. An opening of 999 means
    // no script, and so does a missing army: the map then comes directly. Otherwise the map is
    // handed to the script scene.
    CArmy* a = g.PlayerArmy();
    int opening = a ? a->m_EventTable[0] : 999;
    std::unique_ptr<CScene> map = std::make_unique<CMainMapScene>(wnd);
    std::unique_ptr<CScene> next =
        opening != 999 ? MakeScriptScene(wnd, 1, opening, std::move(map)) : std::move(map);
    // The window and the next scene are held in locals, so nothing of this scene is needed after
    // Leave.
    Leave(0);
    if (wnd && next) wnd->SetScene(std::move(next), 4, 0);
}

int CNewGameScene::OnLButtonDown(int x, int y) {
    if (m_Left || !m_Game) return 0;
    // Read once and then cleared: a Shift press serves one click only, whatever state that click
    // falls in.
    bool shift = ShiftHeld();
    m_ShiftSeen = false;
    switch (m_State) {
        case kChoosing: {
            // The point clicked, not only the last move: a click may come without a move.
            int country = CandidateAt(x, y);
            if (country != m_Hovered) Highlight(country);
            CCountry* c = m_Game->GetCountry(country);
            if (!c) return 0;
            if (!Unlocked(*c) && !shift)
                Refuse();
            else
                Confirm(country);
            return 0;
        }
        case kConfirming:
            if (kOkRect.Contains(x, y))
                Start();
            else if (kCancelRect.Contains(x, y))
                BackToChoice();
            return 0;
        // After a refusal a click anywhere only returns to choosing; it does not pick the country
        // under it.
        default:
            BackToChoice();
            return 0;
    }
}

// The right button takes back a choice or a refusal, as "取消" does.
int CNewGameScene::OnRButtonDown(int, int) {
    if (m_Left || m_State == kChoosing) return 0;
    BackToChoice();
    return 0;
}

// Each Shift key-down restarts the time ShiftHeld measures.
int CNewGameScene::OnKeyDown(unsigned key) {
    if (key == VK_SHIFT) {
        m_ShiftSeen = true;
        m_ShiftSeenAt = TickCount();
    }
    return 1;
}

}  // namespace valdane
