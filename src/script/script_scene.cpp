/*
 * Plays one event script as a scene of the main window, driving a CScriptInterpreter and serving
 * as the stage its records draw and sound through. Enter loads the script, faces and staging and
 * may show an intro movie; Start then runs the records to the first wait, and clicks run on from
 * there. Draw composes the back surface from the picture, the staging objects and the text window,
 * and PresentAll shows it. A question holds AskChoice in a message loop inside the interpreter's
 * run, so handlers can be entered in the middle of a record and must check the wait state. Finish
 * and HandOver call Leave before giving the window to the successor.
 */
#include "script/script_scene.h"

#include <algorithm>
#include <cstdint>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "platform/font.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/movie_player.h"
#include "present/screen.h"
#include "present/text.h"
#include "script/script_file.h"

namespace valdane {

namespace {

constexpr const char* kStagingEntry = "etc\\enshutu";
constexpr int kFontHeight = 16;
constexpr int kLineGap = 2;
// The timer of the screens that follow.
constexpr int kIdleTimerMs = 500;
constexpr int kEffectPollMs = 100;
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 44100;
constexpr Pixel16 kChoiceHighlight = Rgb565(0, 255, 255);

// Scripts as the game keeps them: entries of the script packs of its catalogue.
std::optional<std::vector<std::string>> ReadPackScript(std::string_view entryName) {
    CFilePtr f = OpenScriptEntry(entryName);
    if (!f) return std::nullopt;
    return ReadScriptLines(f.get());
}

}  // namespace

CScriptScene::CScriptScene(CMainWnd* wnd, int family, int number, std::unique_ptr<CScene> successor)
    : CScene(wnd), m_Family(family), m_Number(number), m_Successor(std::move(successor)) {}

// A scene is left by whoever replaces it; one that never ran holds nothing of the window's.
CScriptScene::~CScriptScene() {
    if (m_MoviePlaying) ReleaseMovie();
}

int CScriptScene::RecordCount() const {
    return m_Script ? static_cast<int>(m_Script->Records().size()) : 0;
}

std::array<int, 4> CScriptScene::OutValues() const {
    return m_Script ? m_Script->OutValues() : std::array<int, 4>{-1, -1, -1, -1};
}

const std::string& CScriptScene::CurrentText() const {
    static const std::string kNone;
    return m_Script ? m_Script->CurrentText() : kNone;
}

const std::vector<int>& CScriptScene::FaceIds() const {
    static const std::vector<int> kNone;
    return m_Script ? m_Script->FaceIds() : kNone;
}

bool CScriptScene::Enter(int, int) {
    if (!m_MainWnd || !m_Game) return false;
    if (m_Number < 0) return HandOver();
    CScriptLoad load = LoadScript(m_Family, m_Number,
                                  m_Source ? m_Source : ScriptLineSource(ReadPackScript), *m_Game);
    if (!load.ok) {
        ShowMessageBox(load.errorText, load.errorCaption, EMessageBoxButtons::Ok,
                       EMessageBoxIcon::None);
        return HandOver();
    }
    IScriptStage& stage = *this;
    m_Script = std::make_unique<CScriptInterpreter>(std::move(load.records), stage);
    // Must come before Start: CHARA_JMP would otherwise be tested against a list of empty members.
    m_Script->SetPlayerMembers(PlayerMembers(*m_Game));
    // A speaker without a picture keeps an empty slot and is shown without a face.
    for (int id : m_Script->FaceIds()) m_Faces.push_back(m_Game->WarriorFace(id));
    m_Font = GameFont(kFontHeight);
    LoadStagingDescription();
    m_Picture.reset();
    m_MoviePlaying = false;
    StartIntroMovie();
    // While the movie plays the script stays unstarted; OnTimer starts it when the movie is over.
    if (!m_MoviePlaying) Start();
    return true;
}

bool CScriptScene::HandOver() {
    // Window and successor are taken into locals so that nothing of this scene is read after
    // SetScene. m_OnEnd is called before Leave, while the scene still holds its contents.
    CMainWnd* wnd = m_MainWnd;
    std::unique_ptr<CScene> next = std::move(m_Successor);
    m_Finished = true;
    if (m_OnEnd) m_OnEnd(*this);
    Leave(0);
    if (!next || !wnd) return false;
    wnd->SetScene(std::move(next), 1, 0);
    return true;
}

void CScriptScene::LoadStagingDescription() {
    CFilePtr f = OpenScriptEntry(kStagingEntry);
    // Images are pack entries; the program carries no pictures of its own for a stage.
    m_StagingLoaded = LoadStaging(
        ReadScriptLines(f.get()),
        [](int number, const std::string& name) -> std::unique_ptr<CSurface> {
            return number == 0 ? LoadSurfaceEntry(name) : nullptr;
        },
        m_Staging);
    for (CStagingObject& o : m_Staging.objects) PrepareObject(o, 1);
    if (m_Staging.objects.size() > static_cast<size_t>(kWindowBackObject))
        m_Staging.objects[kWindowBackObject].mode = 2;
}

void CScriptScene::StartIntroMovie() {
    if (m_Game->m_EventDone[1] != 0) return;
    const CArmy* army = m_Game->PlayerArmy();
    if (!army || army->m_EventTable[1] == 999) return;
    // Marked before the movie is opened, so one that cannot be opened is not tried again.
    m_Game->m_EventDone[1] = 1;
    const CImageCatalog* catalog = GameCatalog();
    OpenMovie(catalog ? catalog->FindMovie(Format("move%02d", army->m_EventTable[1]))
                      : std::string());
    if (!MovieOpened()) {
        ReleaseMovie();
        return;
    }
    BlankScreen(m_MainWnd);
    PlayMovie(m_MainWnd, IntroMovieRect());
    m_MainWnd->SetTimerInterval(kTickMs);
    m_MoviePlaying = true;
}

CRect CScriptScene::IntroMovieRect() const {
    // A movie made for the screen fills it; a smaller one is shown as many whole times larger
    // as the screen holds, centred on black.
    int w = 0, h = 0;
    if (!GetMovieSize(&w, &h) || w <= 0 || h <= 0) return {0, 0, m_Width, m_Height};
    // In a 640 by 480 scene a 320 by 200 movie is doubled to 640 by 400 and starts 40 rows down.
    // For a larger movie the division gives 0; the factor is raised to 1 and the size cut to the
    // scene's.
    int times = std::max(1, std::min(m_Width / w, m_Height / h));
    w = std::min(w * times, m_Width);
    h = std::min(h * times, m_Height);
    return CRect::FromSize((m_Width - w) / 2, (m_Height - h) / 2, w, h);
}

// A script that reaches its end here without a wait stays on the screen, and the next click
// finishes it.
void CScriptScene::Start() {
    m_ChoiceHighlight = -1;
    m_EscapeInChoice = false;
    m_Script->Start();
    Draw();
    // pc is still 0 only when the first record itself waits or there are no records. Black is then
    // shown instead of the staging just drawn.
    if (m_Script->Pc() == 0) BlankScreen(m_MainWnd);
    m_MainWnd->SetTimerInterval(kTickMs);
    PresentAll();
    // Escape during a first question ends the script as it does anywhere else.
    if (m_EscapeInChoice && m_Script->Ended()) Finish();
}

void CScriptScene::Click() {
    if (m_Script->WaitState() == kScriptWaitChoice) return;
    // Taken before the interpreter moves on. On the last record, or after Escape has put pc at the
    // end, nothing is left to run, so the redraw is skipped.
    bool runs = m_Script->Pc() + 1 < RecordCount();
    m_TextWindowShown = 1;
    m_Script->Click();
    if (runs) {
        Draw();
        PresentAll();
        WaitForEffect();
    }
    if (m_Script->Ended()) Finish();
}

void CScriptScene::Finish() {
    if (m_Finished) return;
    m_Finished = true;
    BlankScreen(m_MainWnd);
    // The request has to be in m_ScriptVars before m_OnEnd and the successor get their turn.
    m_Script->ApplyStoryBattle(*m_Game);
    if (m_OnEnd) m_OnEnd(*this);
    CMainWnd* wnd = m_MainWnd;
    std::unique_ptr<CScene> next = std::move(m_Successor);
    Leave(0);
    if (next && wnd) wnd->SetScene(std::move(next), 1, 0);
}

bool CScriptScene::Leave(int flag) {
    if (m_Left) return true;
    // Set first, so that Draw and any input handler called from here on turn back instead of using
    // what is being released.
    m_Left = true;
    if (m_MainWnd) m_MainWnd->SetTimerInterval(kIdleTimerMs);
    WaitForEffect();
    StopEffect();
    if (m_MoviePlaying) {
        StopMovie();
        ReleaseMovie();
        m_MoviePlaying = false;
    }
    m_Picture.reset();
    m_Faces.clear();
    m_Font = nullptr;
    ReleaseStaging(m_Staging);
    StopMusic();
    return CScene::Leave(flag);
}

// ---- what the script asks of the screen and the speakers

void CScriptScene::ShowFace(int, int) {}
// Nothing to do: the interpreter holds the text, and DrawWindow reads it from there at the next
// Draw.
void CScriptScene::ShowText(const std::string&) {}

void CScriptScene::LoadPicture(const std::string& catalogueName) {
    // The old picture is released first, so the two are not held together. If no new one comes
    // back, Draw leaves the picture out.
    m_Picture.reset();
    m_Picture = LoadSurface(catalogueName);
}

void CScriptScene::ShowPicture(int, int, int) {
    // Restarts the scroll, even when the same picture is shown again. The mode is not taken from
    // the arguments: DrawPicture reads it from the interpreter.
    m_CgAnimationStep = 0;
    Draw();
}

void CScriptScene::PlayMusic(const std::string& catalogueName) {
    StopMusic();
    m_MusicName = catalogueName;
    if (catalogueName.empty() || !SoundSwitchOn()) return;
    const CImageCatalog* catalog = GameCatalog();
    m_Music = std::make_unique<CSoundPlayer>(m_MainWnd);
    m_MusicSlot = m_Music->LoadWav(catalog ? catalog->FindMusic(catalogueName) : std::string(), 8,
                                   kMusicRate);
    if (m_Music->Enabled()) m_Music->Play(m_MusicSlot, 1);
}

void CScriptScene::PlayEffect(const std::string& catalogueName) {
    StopEffect();
    m_EffectName = catalogueName;
    if (!SoundSwitchOn()) return;
    const CImageCatalog* catalog = GameCatalog();
    m_Effect = std::make_unique<CSoundPlayer>(m_MainWnd);
    m_EffectSlot = m_Effect->LoadWav(catalog ? catalog->FindSound(catalogueName) : std::string(), 8,
                                     kEffectRate);
    if (m_Effect->Enabled()) m_Effect->Play(m_EffectSlot, 0);
}

void CScriptScene::StopMusic() {
    if (m_Music && m_Music->Enabled()) m_Music->Stop(m_MusicSlot);
    m_Music.reset();
    m_MusicSlot = 0;
}

void CScriptScene::StopEffect() {
    if (m_Effect && m_Effect->Enabled()) m_Effect->Stop(m_EffectSlot);
    m_Effect.reset();
    m_EffectSlot = 0;
}

void CScriptScene::WaitForEffect() {
    if (!m_Effect || !m_Effect->Enabled() || !m_MainWnd) return;
    // As long as the effect lasts, measured by its samples rather than asked of the sound
    // device: the device mixes on its own thread at its own pace, and a run on the game's
    // fixed clock must wait the same on every machine and in every replay.
    std::int64_t length =
        static_cast<std::int64_t>(m_Effect->SampleSize(m_EffectSlot)) * 1000 / kEffectRate;
    // A SampleSize of 44100 gives 2000 ms and so 20 waits; a part of a step at the end costs a
    // whole one.
    for (std::int64_t waited = 0; waited < length; waited += kEffectPollMs)
        m_MainWnd->Display().Wait(kEffectPollMs);
}

void CScriptScene::ChangeColor(int fromLevel, int toLevel, bool fade) {
    CSurface* back = GetBackSurface();
    if (!back || m_Left) return;
    if (!fade) {
        if (toLevel == 0)
            back->Fill(Rgb565(0, 0, 0));
        else if (toLevel == 255)
            back->Fill(Rgb565(255, 255, 255));
        else
            Draw();
        PresentAll();
        return;
    }
    // A fade in shows the scene as it is now, whatever the screen was filled with before.
    bool fadesIn = toLevel == 128 && (fromLevel == 0 || fromLevel == 255);
    if (fadesIn || (fromLevel == 0 && toLevel == 255)) Draw();
    // A pair with no branch here, such as two equal levels, changes nothing. Black to white passes
    // through the scene, in from black and then out to white.
    if (fromLevel == 0 && toLevel == 128) {
        FadeScreen(1, m_MainWnd);
    } else if (fromLevel == 0 && toLevel == 255) {
        FadeScreen(1, m_MainWnd);
        FadeWhiteScreen(0, m_MainWnd);
    } else if (fromLevel == 128 && toLevel == 0) {
        FadeScreen(0, m_MainWnd);
    } else if (fromLevel == 128 && toLevel == 255) {
        FadeWhiteScreen(0, m_MainWnd);
    } else if (fromLevel == 255 && toLevel == 0) {
        FadeWhiteScreen(1, m_MainWnd);
        FadeScreen(0, m_MainWnd);
    } else if (fromLevel == 255 && toLevel == 128) {
        FadeWhiteScreen(1, m_MainWnd);
    }
}

bool CScriptScene::MessageTooOld(std::uint32_t time) const {
    // The signed difference keeps working when the 32-bit time wraps: time 5 against a limit of
    // 0xFFFFFFF0 gives 21, so the message is new although 5 is the smaller number.
    return static_cast<std::int32_t>(time - m_MainWnd->m_MinMouseTime) < 0;
}

// Called from the interpreter's Run, which waits here for the answer. The argument is not needed,
// as drawing takes the labels from the interpreter's current text, set just before this call.
int CScriptScene::AskChoice(const std::string&) {
    m_ChoiceHighlight = 1;
    m_EscapeInChoice = false;
    Draw();
    PresentAll();
    CMainWnd* wnd = m_MainWnd;
    while (true) {
        CMessage msg;
        if (!wnd->PeekMessage(msg, false)) continue;
        // The window is closing: the question goes unanswered and the message stays for the
        // window's own loop.
        if (msg.message == WM_QUIT || msg.message == WM_CLOSE || msg.message == WM_DESTROY) {
            Draw();
            Present(nullptr);
            return 0;
        }
        wnd->PeekMessage(msg, true);
        // A press from before m_MinMouseTime, or one outside both answers, does not answer; it is
        // dispatched below, where Click ignores it during a question.
        if (msg.message == WM_LBUTTONDOWN && !MessageTooOld(msg.time)) {
            if (int c = ChoiceAt(msg.x, msg.y)) {
                if (c != m_ChoiceHighlight) {
                    m_ChoiceHighlight = c;
                    Draw();
                    PresentAll();
                }
                return c;
            }
        }
        // Keeps the scene alive during the question: OnMouseMove moves the highlight, OnTimer goes
        // on scrolling a tall picture, and OnKeyDown sets the flag tested next.
        wnd->DispatchMessage(msg);
        if (m_EscapeInChoice || m_Left) return 0;
    }
}

// ---- input

int CScriptScene::OnTimer(unsigned) {
    if (m_Left || m_Finished || !m_Script) return 0;
    if (m_MoviePlaying) {
        double position = 0, duration = 0;
        GetMoviePosition(&position);
        GetMovieDuration(&duration);
        // Position and duration start at 0, so a movie that reports neither counts as over. One
        // stopped by a click or by Escape is caught by the first test.
        if (!MovieRunning() || position >= duration) {
            if (MovieRunning()) StopMovie();
            ReleaseMovie();
            // Must be cleared before Start, which may ask a question: timer messages dispatched
            // there would otherwise be handled as if the movie still played.
            m_MoviePlaying = false;
            Start();
        }
        return 0;
    }
    if (m_Script->CgAnimated() && Pc() >= 0 && Pc() < RecordCount()) {
        Draw();
        PresentAll();
    }
    return 0;
}

int CScriptScene::OnLButtonDown(int, int) {
    if (m_Left || m_Finished || !m_Script) return 0;
    if (m_MoviePlaying) {
        StopMovie();  // the timer starts the script
        return 0;
    }
    Click();
    return 0;
}

// When two presses come quickly the second can arrive as a double click, and it must advance the
// script like the first.
int CScriptScene::OnLButtonDblClk(int x, int y) { return OnLButtonDown(x, y); }

int CScriptScene::OnRButtonDown(int, int) {
    if (m_Left || m_Finished || !m_Script || m_MoviePlaying) return 0;
    // Uncovers the picture behind the text; the next click that moves the script on brings the
    // window back.
    m_TextWindowShown = !m_TextWindowShown;
    Draw();
    PresentAll();
    return 0;
}

int CScriptScene::OnMouseMove(int x, int y) {
    if (m_Left || !m_Script || m_Script->WaitState() != kScriptWaitChoice) return 0;
    int c = ChoiceAt(x, y);
    if (c != 0 && c != m_ChoiceHighlight) {
        m_ChoiceHighlight = c;
        Draw();
        PresentAll();
    }
    return 0;
}

int CScriptScene::OnKeyDown(unsigned virtualKey) {
    if (virtualKey != VK_ESCAPE || m_Left || m_Finished || !m_Script) return 0;
    if (m_MoviePlaying) {
        StopMovie();
        return 0;
    }
    // During a question the choice loop ends unanswered, and with it the script.
    if (m_Script->WaitState() == kScriptWaitChoice) {
        m_EscapeInChoice = true;
        return 0;
    }
    // Escape clears the wait state and puts pc at the end, so Click is not turned away, runs no
    // record and finishes the scene.
    m_Script->Escape();
    Click();
    return 0;
}

// ---- drawing

void CScriptScene::PresentAll() { valdane::PresentAll(m_MainWnd); }

void CScriptScene::Draw() {
    CSurface* back = GetBackSurface();
    if (!back || m_Left || !m_Script) return;
    if (m_Picture) DrawPicture(*back);
    // Drawn from the highest index down, so lower ones lie on top. The cast to int lets an empty
    // list start at -1 and skip the loop, where an unsigned size would wrap.
    for (int i = static_cast<int>(m_Staging.objects.size()) - 1; i >= kFirstDecoration; --i)
        DrawObject(*back, m_Staging, m_Staging.objects[static_cast<size_t>(i)]);
    if (m_TextWindowShown) DrawWindow(*back);
}

void CScriptScene::DrawPicture(CSurface& back) {
    const CSurface& picture = *m_Picture;
    const int w = picture.Width(), h = picture.Height();
    // Narrower pictures are centred, wider ones show their middle.
    int dx = 0, sx = 0, cw = m_Width;
    if (w < m_Width) {
        dx = (m_Width - w) / 2;
        cw = w;
    } else if (w > m_Width) {
        sx = (w - m_Width) / 2;
    }
    int dy = 0, sy = 0, ch = m_Height;
    if (h < m_Height) {
        dy = (m_Height - h) / 2;
        ch = h;
        m_Script->StopCgAnimation();
    } else if (h > m_Height) {
        int mode = m_Script->CgMode();
        if (mode == 0 || mode == 1) {
            // A tall picture scrolls down (mode 0) or up (mode 1) until its far end shows.
            bool more = m_CgAnimationStep + m_Height < h;
            // For a picture of 1000 rows in a scene of 480, mode 0 goes from row 0 to 520 and mode
            // 1 from 520 to 0.
            if (mode == 0)
                sy = more ? m_CgAnimationStep : h - m_Height;
            else
                sy = more ? h - m_Height - m_CgAnimationStep : 0;
            if (!more) m_Script->StopCgAnimation();
            // Moves with each drawing, not with the clock, so an extra redraw scrolls one step
            // further.
            if (m_CgAnimationStep < h) m_CgAnimationStep += kScrollRows;
        } else {
            m_Script->StopCgAnimation();
        }
    }
    FastCopy(back, dx, dy, picture, CRect::FromSize(sx, sy, cw, ch), false);
}

void CScriptScene::DrawWindow(CSurface& back) {
    auto& objects = m_Staging.objects;
    for (int i : {kWindowBackObject, kWindowFrameObject})
        if (static_cast<size_t>(i) < objects.size())
            DrawObject(back, m_Staging, objects[static_cast<size_t>(i)]);
    int slot = m_Script->CurrentFaceSlot();
    if (slot >= 0) {
        size_t frame = m_Script->CurrentFaceSide() == 1 ? kRightFaceObject : kLeftFaceObject;
        CPoint at{0, 0};
        if (frame < objects.size()) {
            DrawObject(back, m_Staging, objects[frame]);
            at = {objects[frame].x, objects[frame].y};
        }
        const IImage* face = static_cast<size_t>(slot) < m_Faces.size()
                                 ? m_Faces[static_cast<size_t>(slot)].get()
                                 : nullptr;
        if (const CSurface* s = SurfaceOf(face))
            FastCopy(back, at.x, at.y, *s, {0, 0, kFaceWidth, kFaceHeight}, false);
    }
    // During a question the current text holds the answers, so they are drawn in their two boxes
    // in place of the text lines.
    if (m_Script->WaitState() == kScriptWaitChoice) {
        DrawChoice(back);
        return;
    }
    CTextDC dc(&back, m_Font, kWhite);
    DrawTextLines(dc, m_Script->CurrentText(), kTextRect, DT_LEFT, kLineGap);
}

std::array<std::string, 2> CScriptScene::ChoiceLabels() const {
    const std::string& text = CurrentText();
    // Only the first line break separates the answers. Without one the whole text is the first
    // answer and the second is empty.
    size_t cut = text.find('\n');
    if (cut == std::string::npos) return {text, std::string()};
    return {text.substr(0, cut), text.substr(cut + 1)};
}

// DrawChoice and ChoiceAt both use this, so the highlighted box and the one that takes the click
// agree.
CRect CScriptScene::ChoiceRect(int which) const {
    CRect r = which == 2 ? kChoiceRect2 : kChoiceRect1;
    if (!m_Script || m_Script->WaitState() != kScriptWaitChoice || !m_Font) return r;
    // Both boxes take the width of the longer answer, within the text window.
    int widest = 0;
    for (const std::string& label : ChoiceLabels())
        widest = std::max(widest, GetTextExtent(m_Font, std::string("●"_b5) + label).cx);
    // std::clamp needs its lower bound not above its upper one, so an answer box must not reach
    // further right than the text window.
    r.right = std::clamp(r.left + widest + 2, r.right, kTextRect.right);
    return r;
}

int CScriptScene::ChoiceAt(int x, int y) const {
    if (ChoiceRect(1).Contains(x, y)) return 1;
    if (ChoiceRect(2).Contains(x, y)) return 2;
    return 0;
}

void CScriptScene::DrawChoice(CSurface& back) {
    std::array<std::string, 2> labels = ChoiceLabels();
    if (m_ChoiceHighlight == 1 || m_ChoiceHighlight == 2)
        back.FillRect(ChoiceRect(m_ChoiceHighlight), kChoiceHighlight);
    CTextDC dc(&back, m_Font, kWhite);
    for (int i = 1; i <= 2; ++i) {
        // The other answer gets a wide space in place of the dot, so the labels stay in line when
        // the highlight moves.
        std::string text = std::string(i == m_ChoiceHighlight ? "●"_b5 : "　"_b5) +
                           labels[static_cast<size_t>(i - 1)];
        DrawOutlinedText(dc, text, ChoiceRect(i), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

}  // namespace valdane
