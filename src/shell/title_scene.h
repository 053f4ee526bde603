#pragma once
// CTitleScene: the first screen. The opening movie plays over the whole window (a click skips
// it at once), then the title picture with its music; the first click slides in the menu
// frame with its three entries: a new campaign, a saved one, the options. The entry under
// the pointer (or moved to with Up and Down) is lit; a click on it fades out to its screen. Escape
// ends the program from anywhere on this screen. Thirty seconds without the player touching
// anything bring the opening movie back.
#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "present/scene.h"

namespace valdane {

class CSoundPlayer;

class CTitleScene : public CScene {
  public:
    static constexpr int kEntries = 3;  // new game, load, options
    static constexpr CPoint kFramePos{150, 340};
    static constexpr CPoint kFrameStart{640, 340};  // the frame slides in from the right
    static constexpr std::uint32_t kAttractMs = 30000;

    explicit CTitleScene(CMainWnd* wnd = TheMainWnd());
    ~CTitleScene() override;

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    bool DrawBackground(const CRect* rect) override;
    int OnTimer(unsigned timerId) override;
    int OnLButtonDown(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnKeyDown(unsigned virtualKey) override;

    // The screen rectangle of an entry.
    static CRect EntryRect(int entry, int width, int height);
    CRect EntryRect(int entry) const { return EntryRect(entry, m_EntryWidth, m_EntryHeight); }

    // State the tests look at.
    bool MoviePlaying() const { return m_MoviePlaying != 0; }
    bool MenuShown() const { return m_MenuShown != 0; }
    int Selected() const { return m_Selected; }
    bool MusicPlaying() const;

  private:
    bool LoadPictures();
    void StartMovie();
    // The movie is over (played out or skipped): the title and its music.
    void EndMovie(bool fadeIn);
    void StartMusic();
    void StopMusic();
    void ShowMenu();
    void Select(int entry);
    void Choose();
    void RedrawFrame();

    std::unique_ptr<CSurface> m_Title;
    std::unique_ptr<CSurface> m_Hi[kEntries];
    std::unique_ptr<CSurface> m_Dark[kEntries];
    std::unique_ptr<CSurface> m_Frame;
    int m_EntryWidth = 0;
    int m_EntryHeight = 0;
    int m_EntryCount = kEntries;
    int m_Selected = 0;
    int m_MenuShown = 0;
    std::unique_ptr<CSoundPlayer> m_Music;
    int m_MusicSlot = 0;
    int m_MoviePlaying = 0;
    std::uint32_t m_LastActivity = 0;
    double m_MovieDuration = 0.0;
    bool m_Left = false;
};

}  // namespace valdane
