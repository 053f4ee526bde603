#pragma once
// CScriptScene: a story script told on the screen. The scene loads the script of a family and
// number, the speakers' faces and the staging (the text window and face frames, pack entry
// "etc\enshutu"), then runs the script until it waits: for a click (PAD_WAIT) or for the
// answer to a two-way question (IF_JMP). It shows the script's picture (scrolling a tall one
// 16 rows every 50 ms tick), the window with the speaker's face on its side, the text or the
// choice box, plays the script's music and effects and fades the screen. A right click hides
// the window to show the picture alone, a left click shows it again and goes on; Escape ends
// the script at once. When the script is over, the screen goes black, a story battle the
// script asked for (OUT_C with 10 first) is set in the campaign, and the successor is entered.
//
// The first script scene of a campaign plays the player's country introduction movie first,
// when his faction has one; a click stops it.
//
// A script that cannot be found is named in an "Error Loading" box, and the story goes on
// with the successor (a scene that cannot start would leave the game without a screen).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "data/image.h"
#include "present/scene.h"
#include "present/sound_player.h"
#include "script/script_interpreter.h"
#include "script/staging.h"

namespace valdane {

class CFontFace;

class CScriptScene final : public CScene, private IScriptStage {
  public:
    // The staging's objects: the face frames of the right (faceSide 1) and left side, the
    // window's frame and its translucent back; decorations follow.
    static constexpr int kRightFaceObject = 0;
    static constexpr int kLeftFaceObject = 1;
    static constexpr int kWindowFrameObject = 2;
    static constexpr int kWindowBackObject = 3;
    static constexpr int kFirstDecoration = 4;
    // The part of a face picture shown in its frame.
    static constexpr int kFaceWidth = 72;
    static constexpr int kFaceHeight = 90;
    static constexpr CRect kTextRect{156, 396, 480, 447};
    // The two answers of a question; a box grows to the right when its answer needs the room.
    static constexpr CRect kChoiceRect1{156, 396, 220, 416};
    static constexpr CRect kChoiceRect2{156, 420, 220, 440};
    static constexpr int kTickMs = 50;
    static constexpr int kScrollRows = 16;

    CScriptScene(CMainWnd* wnd, int family, int number, std::unique_ptr<CScene> successor);
    ~CScriptScene() override;

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    int OnTimer(unsigned timerId) override;
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonDblClk(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    int OnKeyDown(unsigned virtualKey) override;

    // Composes the scene into the back buffer (the caller presents it).
    void Draw();

    // Where the script's lines come from; by default the script packs of the game's
    // catalogue. Set before Enter.
    void SetScriptSource(ScriptLineSource source) { m_Source = std::move(source); }
    // Told when the script is over, before the successor is entered (the command line's
    // --script prints the outcome).
    using CEndObserver = std::function<void(const CScriptScene&)>;
    void SetEndObserver(CEndObserver observer) { m_OnEnd = std::move(observer); }

    // What the scene holds, for the program's trace and the tests.
    int Family() const { return m_Family; }
    int ScriptNumber() const { return m_Number; }
    bool Loaded() const { return m_Script != nullptr; }
    bool Finished() const { return m_Finished; }
    int Pc() const { return m_Script ? m_Script->Pc() : 0; }
    int RecordCount() const;
    int WaitState() const { return m_Script ? m_Script->WaitState() : -1; }
    int ChoiceHighlight() const { return m_ChoiceHighlight; }
    bool TextWindowShown() const { return m_TextWindowShown != 0; }
    bool MoviePlaying() const { return m_MoviePlaying; }
    int CgAnimationStep() const { return m_CgAnimationStep; }
    bool CgAnimated() const { return m_Script && m_Script->CgAnimated(); }
    std::array<int, 4> OutValues() const;
    const std::string& CurrentText() const;
    const CStaging& Staging() const { return m_Staging; }
    bool StagingLoaded() const { return m_StagingLoaded; }
    const std::vector<int>& FaceIds() const;
    // The music and the effect last asked for (catalogue names, empty when none).
    const std::string& MusicName() const { return m_MusicName; }
    const std::string& EffectName() const { return m_EffectName; }
    // The box of an answer (1 or 2) as it is drawn and clicked.
    CRect ChoiceRect(int which) const;

  private:
    // IScriptStage.
    void ShowFace(int faceSlot, int side) override;
    void LoadPicture(const std::string& catalogueName) override;
    void ShowPicture(int mode, int x, int y) override;
    void PlayMusic(const std::string& catalogueName) override;
    void PlayEffect(const std::string& catalogueName) override;
    void ChangeColor(int fromLevel, int toLevel, bool fade) override;
    void ShowText(const std::string& text) override;
    int AskChoice(const std::string& labels) override;

    void Start();
    void Click();
    void Finish();
    // Enter's way out when there is no script to run: the successor follows at once.
    bool HandOver();
    void LoadStagingDescription();
    void StartIntroMovie();
    CRect IntroMovieRect() const;
    void DrawPicture(CSurface& back);
    void DrawWindow(CSurface& back);
    void DrawChoice(CSurface& back);
    void PresentAll();
    void WaitForEffect();
    void StopMusic();
    void StopEffect();
    // The answer labels of the current text, split at its first line feed.
    std::array<std::string, 2> ChoiceLabels() const;
    int ChoiceAt(int x, int y) const;
    bool MessageTooOld(std::uint32_t time) const;

    int m_Family;
    int m_Number;
    std::unique_ptr<CScene> m_Successor;
    ScriptLineSource m_Source;
    CEndObserver m_OnEnd;

    std::unique_ptr<CScriptInterpreter> m_Script;
    std::vector<std::unique_ptr<IImage>> m_Faces;  // by slot; null: no picture
    std::unique_ptr<CSurface> m_Picture;
    CStaging m_Staging;
    bool m_StagingLoaded = false;
    CFontFace* m_Font = nullptr;

    std::unique_ptr<CSoundPlayer> m_Music;
    int m_MusicSlot = 0;
    std::string m_MusicName;
    std::unique_ptr<CSoundPlayer> m_Effect;
    int m_EffectSlot = 0;
    std::string m_EffectName;

    int m_TextWindowShown = 1;
    int m_ChoiceHighlight = 1;
    int m_CgAnimationStep = 0;
    bool m_MoviePlaying = false;
    bool m_EscapeInChoice = false;
    bool m_Finished = false;
    bool m_Left = false;
};

}  // namespace valdane
