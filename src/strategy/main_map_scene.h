#pragma once
// CMainMapScene: the campaign's home screen. The map of the forty countries with their
// flags, the top frame with the year's calendar and the status line, and the message panel
// at the bottom. One instance lives for one month: it announces the month (or reports the
// war, the script or the loaded game it was entered after), steps the factions' turns on
// clicks and idle calls, shows the queued announcements and carries the player's command
// menu; at the month's end it replaces itself with a fresh instance.
//
// The campaign's progress lives in CGameMain; the screen reads and writes only the members
// the campaign shares with it (m_MapPhase, m_NewsQueue, m_CommandMenu, the From flags ...).
// The campaign rules reach it through m_MainScene and the ICampaignScreen it offers.
//
// m_MapPhase: 0 the rulers' turns (a click or an idle call lets the next faction act), 1
// announcements (a click, or the time, shows the next), 2 the player's command menu, -1 a
// local loop (picker, menu) is running and the click handlers stay out of the way.
//
// Holding Tab fast-forwards the computer rulers: timed announcements and the slow speed's
// pauses pass at once; an announcement that waits for a click, a question and the player's
// menu still wait.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "campaign/campaign.h"
#include "core/geometry.h"
#include "present/scene.h"
#include "present/surface.h"
#include "strategy/framed_scene.h"

namespace valdane {

class CArmy;
class CCountry;
class CSoundPlayer;
class CWarrior;
struct CMessage;
struct CPostWarReport;

class CMainMapScene : public CFramedScene {
  public:
    // Highlight colours.
    static constexpr int kRed = 1;
    static constexpr int kBlue = 2;
    static constexpr int kYellow = 3;

    static constexpr CRect kStatusRect{18, 33, 581, 60};  // in the top frame
    static constexpr CRect kFrameRect{0, 0, 599, 98};     // in the top frame
    static constexpr CPoint kFramePos{19, 3};
    static constexpr CRect kStatusTextRect{165, 43, 590, 81};
    static constexpr int kIconWidth = 28;
    static constexpr int kIconHeight = 15;

    explicit CMainMapScene(CMainWnd* wnd = TheMainWnd());
    ~CMainMapScene() override;

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    bool DrawBackground(const CRect* rect) override;
    int OnIdle() override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnLButtonDblClk(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    int OnRButtonUp(int x, int y) override;
    int OnKeyDown(unsigned virtualKey) override;

    // ---- the map
    // Every country's flag onto the background (no present).
    void DrawAllFlags();
    // One country's flag onto the background and the clean map, presented.
    void RedrawCountryFlag(int countryIndex);
    // Every country of either faction (either may be null) in the colour of mode (kRed,
    // kBlue, kYellow); the previous highlights are erased first.
    void HighlightArmies(CArmy* a1, CArmy* a2, int mode, bool present);
    void HighlightArmy(CArmy* a, bool present) { HighlightArmies(a, nullptr, kBlue, present); }
    void HoverArmy(CArmy* a) { HighlightArmies(a, nullptr, kYellow, true); }
    // One country (null: only the old highlights are erased); always presented.
    void HighlightCountry(CCountry* c, int mode);
    // Local loops: the player points at the map and clicks; null on a right click or when
    // the window closes. The highlight stays on screen.
    CCountry* PickCountry();
    CArmy* PickArmy();
    // The top frame over the clip (all when null); false when the clip misses it.
    bool DrawTopFrame(const CRect* clip, bool present);

    // ---- announcements
    // Every queued announcement, one after another, in a local loop; the queue is empty
    // afterwards.
    void ShowNews(NewsQueue& queue);
    // The first queued announcement; clicks (or time, through OnIdle) show the others.
    void StartNewsPhase(NewsQueue& queue);
    // One announcement at once (a queue of its own).
    void ShowNewsNow(CNews&& news);

    // ---- the turns
    // The next faction's turn, or the month's end (phase 0).
    void NextTurn();
    // The next queued announcement (phase 1).
    void NextNews();

    // ---- the message panel (the menus and questions are CFramedScene's)
    // The speaker's face (when given) and the text.
    void ShowMessage(CWarrior* speaker, std::string_view text);
    // Builds the menu of a kind into m_CommandMenu (through the hook) and shows it.
    void OpenCommandMenu(int kind);
    // A click in the command phase: a hidden menu is shown again (with the player's realm in
    // blue); otherwise the click sound and the commands' hook (MapHooks().commandClick).
    void CommandClick(int x, int y);
    // The index of the panel's menu item under a screen point, or -1.
    int HitMenuItem(int x, int y) const { return m_MessageFrame.HitChoice(x, y); }
    const std::string& PanelText() const { return m_MessageFrame.Text(); }
    CWarrior* PanelSpeaker() const { return m_MessageFrame.Face(); }

    // ---- the campaign
    CCampaign& Campaign() { return m_Campaign; }
    // The rules' view of this screen.
    ICampaignScreen& Screen();
    // Leaves this screen for the scene a rule asked for.
    void ChangeTo(const CSceneRequest& request);
    // Leaves this screen for the war of the set-up; true when the war scene took over.
    bool StartWar(const CWarSetup& war);
    bool HasLeft() const { return m_Left; }

    // The month music for a number of owned countries.
    static const char* MusicName(int ownedCountries);
    // The announcement time of an item: its duration times the campaign's speed.
    std::uint32_t NewsTime(const CNews& news) const;
    // Tab held within the last moment (its key repeats keep it alive).
    bool FastForward() const;

    // State the tests and the commands look at.
    CCountry* HighlightedCountry() const { return m_HighlightedCountry; }
    CArmy* HighlightedArmy(int i) const { return m_HighlightedArmies[i & 1]; }
    const std::string& MusicPath() const { return m_MusicPath; }
    bool MusicPlaying() const;
    // The music option changed: on, the month's music is made ready (it plays from the next
    // month's screen); off, the music stops and its player goes.
    void ApplyMusicOption(bool on);
    const CSurface* CleanMap() const { return m_CleanMap.get(); }

  private:
    // One step of the month by the map's phase: a turn, the next announcement, or a click on
    // the command menu at (x, y).
    void Step(int x, int y);
    // The pickers' loop: mouse moves go to hover; true on a left click while hasChoice().
    bool RunPicker(const std::function<void(int, int)>& hover,
                   const std::function<bool()>& hasChoice);
    class CScreenLink;

    bool EnterMap();
    bool EnterMonth();
    bool EnterAfterWar(const CPostWarReport& report);
    void EnterAfterLoad();
    bool EnterItemScene();
    void StartMusic();
    void DrawMonthIcons(const CSurface& icons);
    std::string StatusLine();
    CGameMain& G() const { return *m_Game; }
    CArmy* Player() const;
    CWarrior* MonthSpeaker();
    std::string MonthText(CWarrior* speaker);

    // Highlight pieces: the erase of the old highlights and the overlay of a country.
    void EraseHighlights(CRect& area, bool countryToo);
    void OverlayCountry(CCountry* c, int mode, CRect& area);
    void DrawFlagAt(CCountry* c);
    void PresentArea(const CRect& area);

    // News pieces.
    void SlideIn(CNews& news);
    void SlideOut(CNews& news);
    void DrawItem(CNews& news);
    bool WaitNews(CNews& news);
    // A message seen by a local loop: held buttons and Tab follow it.
    void Observe(const CMessage& msg);
    void Transition(bool ran);

    void LeaveScene(std::unique_ptr<CScene> next);

    int m_IdleEnabled = 0;
    std::unique_ptr<CSurface> m_CleanMap;
    std::unique_ptr<CSurface> m_TopFrame;
    CCountry* m_HighlightedCountry = nullptr;
    CArmy* m_HighlightedArmies[2] = {nullptr, nullptr};
    std::unique_ptr<CSoundPlayer> m_MusicPlayer;
    int m_MusicVoice = 0;
    std::string m_MusicPath;

    std::unique_ptr<CScreenLink> m_Link;
    CCampaign m_Campaign;
    bool m_Left = false;
    bool m_LeftHeld = false;
    bool m_RightHeld = false;
    std::uint32_t m_TabSeenAt = 0;
    bool m_TabHeld = false;
};

}  // namespace valdane
