/*
 * Runs the campaign map: it paints countries, flags and highlights, plays turns and announcements
 * and hands the window to war, script and ending scenes. m_MapPhase steers it: 0 steps the
 * campaign, 1 shows queued news, 2 waits on the command menu, and -1 keeps clicks and idle calls
 * inert while a picker runs. Idle calls and left clicks both end in Step, and the campaign answers
 * through CScreenLink. A picture goes from m_Background to the back surface and then to the
 * screen, with m_CleanMap as the source for erasing highlights. Leave releases these surfaces, so
 * calls that may come late test m_Left first.
 */
#include "strategy/main_map_scene.h"

#include <algorithm>

#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"
#include "data/resource_names.h"
#include "platform/messages.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "present/sound_player.h"
#include "present/text.h"
#include "strategy/main_map_menus.h"
#include "strategy/map_hooks.h"
#include "strategy/post_war_report.h"
#include "war/war_scenes.h"
#include "war/war_setup.h"
#include "war/war_state.h"

namespace valdane {

// One shared set of hooks, made at the first call and handed out by reference, so what is
// installed in it counts for later map scenes as well. An empty hook has a fallback or is skipped
// where it is used.
CMapHooks& MapHooks() {
    static CMapHooks hooks;
    return hooks;
}

namespace {

// Tab counts as held this long after its last key message: longer than the keyboard's
// delay before it repeats a held key (the window reports no key going up).
constexpr std::uint32_t kTabHoldMs = 750;

// The loops below test this on a message they have only peeked at and stop without removing it, so
// it is still in the queue for the window's own loop.
bool EndsLoop(unsigned message) {
    return message == WM_QUIT || message == WM_CLOSE || message == WM_DESTROY;
}

// -1 means no overlay sheet: OverlayCountry then paints no colour but still redraws the flag.
int SheetOfMode(int mode) {
    switch (mode) {
        case CMainMapScene::kRed:
            return 2;
        case CMainMapScene::kBlue:
            return 0;
        case CMainMapScene::kYellow:
            return 1;
        default:
            return -1;
    }
}

// An empty rectangle counts as nothing, so an area can start as CRect{} and grow. Joined with
// (100,80,140,120) it gives that rectangle itself; plain minima would stretch it to (0,0,140,120)
// and redraw far too much for one country.
CRect Union(CRect a, CRect b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

CRect Offset(CRect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

// What the campaign rules tell the map, turned into the map's own operations.
class CMainMapScene::CScreenLink final : public ICampaignScreen {
  public:
    explicit CScreenLink(CMainMapScene& map) : m_Map(map) {}
    // The campaign may go on calling after one of its calls has replaced the map, so the calls
    // that draw test HasLeft first. StartWar and ChangeScene pass straight on because the map's
    // own methods make that test.
    void ShowNewsNow(CNews&& news) override {
        if (!m_Map.HasLeft()) m_Map.ShowNewsNow(std::move(news));
    }
    void ShowQueuedNews(NewsQueue& queue) override {
        if (!m_Map.HasLeft()) m_Map.ShowNews(queue);
    }
    void HighlightArmy(CArmy* f, bool isPlayer) override {
        if (m_Map.HasLeft()) return;
        m_Map.DrawAllFlags();
        m_Map.DrawBackground(nullptr);
        if (isPlayer)
            m_Map.HighlightArmy(f, true);
        else
            m_Map.HoverArmy(f);
    }
    void ShowDeliberation(CWarrior* speaker, const std::string& text) override {
        if (!m_Map.HasLeft()) m_Map.ShowMessage(speaker, text);
    }
    void WaitForComputerTurn() override;
    void MarkCountry(CCountry* c) override {
        if (!m_Map.HasLeft()) m_Map.HighlightCountry(c, kRed);
    }
    void RedrawCountry(CCountry* c) override {
        if (!m_Map.HasLeft() && c) m_Map.RedrawCountryFlag(c->m_Id);
    }
    void RedrawMap() override {
        if (m_Map.HasLeft()) return;
        m_Map.DrawAllFlags();
        m_Map.DrawBackground(nullptr);
        m_Map.Present(nullptr);
    }
    void ShowAttack(CArmy* attacker, CCountry* target) override {
        if (m_Map.HasLeft()) return;
        // The owner may be no army at all, 999 for example; HighlightArmies accepts the null and
        // colours the attacker alone.
        CArmy* defender = target ? m_Map.Game()->GetArmy(target->m_Owner) : nullptr;
        m_Map.HighlightArmies(attacker, defender, kRed, true);
    }
    void OpenCommandMenu(int kind) override {
        if (!m_Map.HasLeft()) m_Map.OpenCommandMenu(kind);
    }
    bool StartWar(const CWarSetup& war) override { return m_Map.StartWar(war); }
    void ChangeScene(const CSceneRequest& request) override { m_Map.ChangeTo(request); }

  private:
    CMainMapScene& m_Map;
};

// The slow announcement speed gives each computer ruler a moment on screen: up to a second,
// cut short by a mouse button held down (or Tab). A click stays queued: it is the click that
// lets the next ruler act.
void CMainMapScene::CScreenLink::WaitForComputerTurn() {
    CMainWnd* wnd = m_Map.MainWnd();
    if (!wnd || m_Map.HasLeft()) return;
    std::uint32_t start = TickCount();
    // The subtraction is unsigned, so the second is measured correctly even when the tick count
    // wraps to 0 on the way.
    while (TickCount() - start < 1000 && !m_Map.FastForward() && !m_Map.m_LeftHeld &&
           !m_Map.m_RightHeld) {
        CMessage m;
        if (!wnd->PeekMessage(m, false)) continue;
        if (EndsLoop(m.message) || m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN)
            return;
        // Removed from the queue only now that it is known to be neither a click nor a closing
        // message. Observe comes before the dispatch, so a Tab press ends the wait at the next
        // test.
        wnd->PeekMessage(m, true);
        m_Map.Observe(m);
        wnd->DispatchMessage(m);
    }
}

// Members are initialised in the order of their declaration, so m_Link has to be declared before
// m_Campaign, which is given its pointer. CScreenLink merely stores the reference to the map,
// which is not yet complete here. *m_Game is bound at once: the scene needs a window with a
// campaign already in place.
CMainMapScene::CMainMapScene(CMainWnd* wnd)
    : CFramedScene(wnd),
      m_Link(std::make_unique<CScreenLink>(*this)),
      m_Campaign(*m_Game, m_Link.get()) {}

// Leave has let go of m_MainScene; the campaign may be gone by now.
CMainMapScene::~CMainMapScene() = default;

ICampaignScreen& CMainMapScene::Screen() { return *m_Link; }

CArmy* CMainMapScene::Player() const { return m_Game ? m_Game->PlayerArmy() : nullptr; }

// Fifteen countries still give bgm_main1, 16 to 30 bgm_main2, 31 and more bgm_main3. StartMusic
// asks once per entry, so a conquest changes the track the next time the map is entered.
const char* CMainMapScene::MusicName(int ownedCountries) {
    if (ownedCountries <= 15) return "bgm_main1";
    if (ownedCountries <= 30) return "bgm_main2";
    return "bgm_main3";
}

// A duration of 3000 with m_NewsWait at 2 lasts 6000 ticks. A wait of 0 or less counts as 1, so a
// timed item does not vanish at once. A duration of 0 stays 0, which WaitNews and OnIdle take as
// no time limit.
std::uint32_t CMainMapScene::NewsTime(const CNews& news) const {
    int wait = m_Game ? std::max(m_Game->m_NewsWait, 1) : 1;
    return news.m_Duration * static_cast<std::uint32_t>(wait);
}

bool CMainMapScene::FastForward() const {
    // With the last key message at 10000, Tab counts as held through 10749 and as released from
    // 10750 on.
    return m_TabHeld && TickCount() - m_TabSeenAt < kTabHoldMs;
}

bool CMainMapScene::MusicPlaying() const {
    return m_MusicPlayer && m_MusicPlayer->Enabled() && m_MusicPlayer->IsPlaying(m_MusicVoice);
}

// ------------------------------------------------------------------ entering

bool CMainMapScene::Enter(int, int) {
    if (!m_Game || !m_MainWnd) return false;
    if (EnterMap()) return true;
    // Refused: nothing of this screen stays behind, the campaign does not point at it.
    Leave(0);
    return false;
}

// True means that the map is ready or that another scene has taken over; false makes Enter undo
// through Leave whatever was set up so far.
bool CMainMapScene::EnterMap() {
    m_Left = false;
    m_IdleEnabled = 0;
    m_MainWnd->SetTimerInterval(100);
    // Tried before music and pictures are loaded, since it may replace this scene. The answer is
    // true although the map has left: false would make Enter call Leave a second time.
    if (EnterItemScene()) return true;
    StartMusic();

    CGameMain& g = G();
    // A plain new month follows neither a war, a script nor a load. A return to the middle of a
    // month keeps m_MonthFlags as they are.
    bool monthStart = !g.m_FromWar && !g.m_FromScript && !g.m_FromLoad;
    if (monthStart)
        for (int& flag : g.m_MonthFlags) flag = 1;
    CPostWarReport report;
    if (g.m_FromWar == 1) report = BuildPostWarReport(g);

    g.m_MainScene = this;
    m_Background = LoadSurface("new_game_bg");
    if (!m_Background) return false;
    DrawAllFlags();
    HighlightArmy(Player(), false);
    // EraseHighlights restores from this copy, so it is taken after DrawAllFlags has put the flags
    // of the present owners into m_Background.
    m_CleanMap = std::make_unique<CSurface>(*m_Background);
    if (m_CleanMap->IsEmpty()) return false;
    // Without its picture the panel draws nothing and the screen goes on.
    CreateMessageFrame();

    m_TopFrame = LoadSurface("main_up_frame");
    std::unique_ptr<CSurface> icons = LoadSurface("main_icon");
    if (!m_TopFrame || !icons) return false;
    m_TopFrame->SetColorKey(kMagentaKey);
    icons->SetColorKey(kMagentaKey);
    // The icons are painted into m_TopFrame itself, so their sheet can go right afterwards and
    // DrawTopFrame has a single picture to copy.
    DrawMonthIcons(*icons);
    icons.reset();
    DrawBackground(nullptr);

    // The order decides when more than one flag is set: war comes before script, script before
    // load, and a new month is opened when none of these tests holds.
    if (g.m_FromWar == 1) {
        if (!EnterAfterWar(report)) return true;  // another scene took over
    } else if (g.m_FromScript == 1) {
        Present(nullptr);
        g.m_FromScript = 0;
        // The player's turn goes on with the menu that was open; without one, with the
        // month's own menu (or, in a month of no kind, with the next faction).
        if (g.m_CommandMenu.count > 0)
            ShowCommandMenu(g.m_CommandMenu);
        else if (MonthMenuKind(g) != 0)
            OpenCommandMenu(MonthMenuKind(g));
        else
            g.m_MapPhase = 0;
    } else if (g.m_FromLoad != 0) {
        EnterAfterLoad();
    } else if (!EnterMonth()) {
        return false;
    }
    // Idle calls are let in last, so that none of them steps the campaign while the fades and
    // announcements of the entry run.
    m_IdleEnabled = 1;
    return true;
}

// Lets a scene about the country's item come before the map. It needs a castle taken in the war
// just fought, a target country that the player's faction does not own at this moment, an m_Object
// that finds an item, and a hook that makes a scene. If one of these fails, the map goes on as
// usual.
bool CMainMapScene::EnterItemScene() {
    CGameMain& g = G();
    CCountry* c = g.m_TargetCountry;
    if (g.m_FromWar != 1 || g.m_CastleTaken != 1 || !c || c->m_Owner == g.m_PlayerArmy ||
        !g.GetItem(c->m_Object) || !MapHooks().itemScene)
        return false;
    std::unique_ptr<CScene> scene = MapHooks().itemScene(m_MainWnd, c);
    if (!scene) return false;
    PlayBank(0, 0);
    LeaveScene(std::move(scene));
    return true;
}

void CMainMapScene::StartMusic() {
    int owned = G().m_CountryList.CountOwned(Player());
    const CImageCatalog* catalog = GameCatalog();
    // The path is set before the option is looked at, so with the music off ApplyMusicOption still
    // knows the track. Without a catalogue or a matching track it is empty and the map stays
    // silent.
    m_MusicPath = catalog ? catalog->FindMusic(MusicName(owned)) : std::string();
    if (m_MusicPath.empty() || G().m_MusicOn == 0) return;
    m_MusicPlayer = std::make_unique<CSoundPlayer>(m_MainWnd);
    m_MusicVoice = m_MusicPlayer->LoadWav(m_MusicPath, 8, 44100);
    if (m_MusicPlayer->Enabled()) m_MusicPlayer->Play(m_MusicVoice, 1);
}

void CMainMapScene::DrawMonthIcons(const CSurface& icons) {
    auto cell = [](int kind) {
        int c = kind >= 1 && kind <= 5 ? kind : 0;
        return CRect::FromSize(c * kIconWidth, 0, kIconWidth, kIconHeight);
    };
    // Icon 0 shows the current month's kind at (54,44). Icons 1 to 12 are the months, 39 pixels
    // apart from x 118, so month 12 lands at 118 + 39 * 11 = 547.
    auto iconPos = [](int i) { return i == 0 ? CPoint{54, 44} : CPoint{118 + 39 * (i - 1), 9}; };
    FastCopy(*m_TopFrame, iconPos(0).x, iconPos(0).y, icons, cell(G().MonthKind()), true);
    for (int i = 1; i <= 12; ++i) {
        // The current month gets column 0 of the sheet first and its own icon on top; the other
        // way round the mark would cover the icon.
        if (i == G().Month())
            FastCopy(*m_TopFrame, iconPos(i).x, iconPos(i).y, icons, cell(0), true);
        FastCopy(*m_TopFrame, iconPos(i).x, iconPos(i).y, icons, cell(G().MonthKind(i)), true);
    }
}

CWarrior* CMainMapScene::MonthSpeaker() { return m_Campaign.RandomMember(Player()); }

// Month 1 names the year, the others the month: year 215, month 1 begins with "215 年", month 7
// with "7 月", followed by the speaker's phrase.
std::string CMainMapScene::MonthText(CWarrior* speaker) {
    std::string phrase = G().Phrase(speaker, 22);
    return G().Month() == 1 ? Format("%d 年%s。"_b5, G().Year(), phrase)
                            : Format("%d 月%s。"_b5, G().Month(), phrase);
}

// False when the month's picture cannot be loaded; Enter then leaves the map before the campaign
// has opened the month. The order matters: m_Started is cleared, OpenMonth runs, and
// StartNewsPhase then shows whatever item stands first in the queue.
bool CMainMapScene::EnterMonth() {
    CGameMain& g = G();
    g.m_AttackedThisMonth = 0;
    if (g.Month() == 1) Transition(FadeScreen(1, m_MainWnd));
    Present(nullptr);
    // The month's picture must be there; the campaign loads its own copy for the queue.
    if (!LoadSurface(res::NameOf(res::kMonthBanner, g.Month()))) return false;
    g.m_NewsQueue.m_Started = false;
    m_Campaign.OpenMonth();
    StartNewsPhase(g.m_NewsQueue);
    return true;
}

// A loaded month is not opened a second time: OpenMonth is not called, and the month's line,
// spoken by a random member of the player's faction, is queued instead. It goes through the
// ordinary queue, so phase 1 shows it and then hands over to the turns.
void CMainMapScene::EnterAfterLoad() {
    CGameMain& g = G();
    Transition(FadeScreen(1, m_MainWnd));
    CWarrior* speaker = MonthSpeaker();
    std::string text = MonthText(speaker);
    if (g.Month() == 1) Transition(FadeScreen(1, m_MainWnd));
    Present(nullptr);
    CNews news;
    news.m_Speaker = speaker;
    news.m_Text = text;
    news.m_QueuedAt = TickCount();
    news.m_Duration = 3000;
    g.m_NewsQueue.Add(std::move(news));
    StartNewsPhase(g.m_NewsQueue);
    g.m_FromLoad = 0;
}

// The report of the war just fought. False when another scene (the ending, or one the
// captive handling went on to) took over the screen.
bool CMainMapScene::EnterAfterWar(const CPostWarReport& report) {
    CGameMain& g = G();
    Transition(FadeScreen(1, m_MainWnd));
    Present(nullptr);
    CArmy* player = Player();
    // With no country left no menu is opened. A queue marked as not started makes the first idle
    // step show its front item instead of removing it.
    if (g.m_CountryList.CountOwned(player) == 0) {
        // The report stays queued; after it the next turn step ends the game.
        g.m_NewsQueue.m_Started = false;
        g.m_MapPhase = 1;
        return true;
    }
    // This blocks and puts m_MapPhase back to its old value at the end, so the phase for what
    // follows has to be set after it.
    ShowNews(g.m_NewsQueue);
    // The player's own attack goes back to his battle menu; a war a computer ruler (or a
    // rebellion) brought to him leaves the turn to the next faction.
    bool playerAttacked = TheWar().m_PlayerDefends == 0;
    if (playerAttacked)
        OpenCommandMenu(kBattleMenu);
    else
        g.m_MapPhase = 0;
    if (report.captives) {
        if (MapHooks().handleCaptives) MapHooks().handleCaptives(*this, g.m_TargetArmy);
        // The captive handling can replace the scene; the map's surfaces are then gone and nothing
        // below may run. False tells EnterMap to stop without enabling the idle calls.
        if (HasLeft()) return false;
        Transition(FadeScreen(0, m_MainWnd));
        // The next full present brings the map back: the menu is shown anew by the idle call,
        // the rulers' turns present the screen themselves.
        g.m_CommandMenu.visible = 0;
        if (g.m_MapPhase != 2) {
            DrawBackground(nullptr);
            Present(nullptr);
        }
    }
    // Forty is the whole map, ids 0 to 39 as in DrawAllFlags. News still waiting is told first,
    // since ChangeTo leaves the map and ShowNews does nothing after that.
    if (g.m_CountryList.CountOwned(player) >= 40) {
        ShowNews(g.m_NewsQueue);
        g.m_EndingKind = 0;
        ChangeTo({CSceneRequest::EKind::Ending});
        return false;
    }
    g.m_FromWar = 0;
    return true;
}

bool CMainMapScene::Leave(int flag) {
    // Set first, so that calls arriving during the teardown find the map gone.
    m_Left = true;
    m_IdleEnabled = 0;
    m_Background.reset();
    m_CleanMap.reset();
    m_TopFrame.reset();
    if (m_MusicPlayer) {
        if (m_MusicPlayer->Enabled()) m_MusicPlayer->Stop(m_MusicVoice);
        m_MusicPlayer.reset();
    }
    // Cleared only while it still points here; a map that has already taken over keeps its entry.
    if (m_Game && m_Game->m_MainScene == this) m_Game->m_MainScene = nullptr;
    return CFramedScene::Leave(flag);
}

// ------------------------------------------------------------------ drawing

bool CMainMapScene::DrawBackground(const CRect* rect) {
    CFramedScene::DrawBackground(rect);
    // The frame goes on after the base has repainted the same area, which would otherwise cover
    // it.
    DrawTopFrame(rect, false);
    return true;
}

std::string CMainMapScene::StatusLine() {
    CArmy* player = Player();
    // m_Currency picks the good to show and indexes m_Stock, so it is clamped to 0..3: a value of
    // 5 shows good 3. Without a player it is good 0 with a stock of 0.
    int currency = player ? std::clamp(static_cast<int>(player->m_Currency), 0, 3) : 0;
    return Format("　%d年　%d月　　　　總國力 %d　     %s    %s   %d"_b5, G().Year(), G().Month(),
                  G().m_CountryList.TotalPower(player), CGameMain::MonthKindName(G().MonthKind()),
                  GoodName(currency), player ? player->m_Stock[currency] : 0);
}

// Builds three layers in this order: the map, the status text, then the frame picture over both.
// False means that a surface is missing or the clip misses the frame, and that nothing was drawn
// or presented.
bool CMainMapScene::DrawTopFrame(const CRect* clip, bool present) {
    CSurface* back = GetBackSurface();
    if (!back || !m_Background || !m_TopFrame) return false;
    CRect area = Offset(kFrameRect, kFramePos.x, kFramePos.y);
    if (clip) {
        area = Intersect(area, *clip);
        if (area.IsEmpty()) return false;
    }
    FastCopy(*back, area.left, area.top, *m_Background, area, false);
    CRect status = Offset(kStatusRect, kFramePos.x, kFramePos.y);
    // The map copy above has wiped the text where the area touches the status box; elsewhere the
    // old text still stands and is left alone.
    if (!Intersect(status, area).IsEmpty()) {
        CTextDC dc(back, m_MainWnd->Font(), kWhite);
        DrawOutlinedText(dc, StatusLine(), kStatusTextRect, DT_LEFT | DT_TOP);
    }
    // Screen coordinates shifted back by kFramePos: an area that begins 10 pixels right of
    // kFramePos.x reads the frame picture from column 10.
    CRect source = Offset(area, -kFramePos.x, -kFramePos.y);
    FastCopy(*back, area.left, area.top, *m_TopFrame, source, true);
    if (present) Present(&area);
    return true;
}

// Paints into m_Background and not onto the screen; presenting is up to the caller. An owner who
// is no longer an army, or whose flag cell is empty, gets the flag of 999, so the old owner's flag
// does not stay behind.
void CMainMapScene::DrawFlagAt(CCountry* c) {
    const CSurface* flags = SurfaceOf(G().m_ArmyList.FlagSheet());
    if (!flags || !m_Background || !c) return;
    int owner = G().GetArmy(c->m_Owner) ? c->m_Owner : 999;
    CRect cell = G().m_ArmyList.FlagCell(owner);
    if (cell.IsEmpty()) cell = G().m_ArmyList.FlagCell(999);
    FastCopy(*m_Background, c->m_FlagPos.x, c->m_FlagPos.y, *flags, cell, false);
}

// Presents nothing. In EnterMap it runs before m_CleanMap exists, and the flags reach that copy
// with the rest of the picture.
void CMainMapScene::DrawAllFlags() {
    const CSurface* flags = SurfaceOf(G().m_ArmyList.FlagSheet());
    for (int id = 0; id < 40; ++id) {
        CCountry* c = G().GetCountry(id);
        if (!c) continue;
        DrawFlagAt(c);
        // The clean map keeps the flags of now, so that erasing a highlight never brings an
        // old owner's flag back.
        if (m_CleanMap && flags && m_Background)
            FastCopy(*m_CleanMap, c->m_FlagPos.x, c->m_FlagPos.y, *m_Background,
                     CRect::FromSize(c->m_FlagPos.x, c->m_FlagPos.y, CArmyList::kFlagWidth,
                                     CArmyList::kFlagHeight),
                     false);
    }
}

// DrawFlagAt comes first, as the clean map takes its flag from m_Background. No more than the
// flag's rectangle is presented.
void CMainMapScene::RedrawCountryFlag(int countryIndex) {
    CCountry* c = G().GetCountry(countryIndex);
    if (!c || !m_Background) return;
    DrawFlagAt(c);
    CRect r = G().m_ArmyList.FlagRect(countryIndex, G().m_CountryList);
    if (m_CleanMap) FastCopy(*m_CleanMap, r.left, r.top, *m_Background, r, false);
    PresentArea(r);
}

// Carries a changed part of m_Background to the screen: DrawBackground rebuilds it in the back
// surface with the top frame over it, and Present shows it. An empty area stops here, so a
// highlight that touched no country costs no redraw.
void CMainMapScene::PresentArea(const CRect& area) {
    if (area.IsEmpty()) return;
    DrawBackground(&area);
    Present(&area);
}

// Puts back the rectangles of the highlighted countries from m_CleanMap and forgets the
// highlights, but presents nothing. The area grows by what was restored, so the caller can show
// the old and the new places in one go.
void CMainMapScene::EraseHighlights(CRect& area, bool countryToo) {
    auto restore = [&](CCountry* c) {
        CRect r = G().m_CountryList.ShapeRect(c->m_Id);
        if (m_CleanMap && m_Background)
            FastCopy(*m_Background, r.left, r.top, *m_CleanMap, r, false);
        area = Union(area, r);
    };
    for (CArmy*& a : m_HighlightedArmies) {
        if (!a) continue;
        for (CCountry* c : m_Campaign.OwnedCountries(a)) restore(c);
        a = nullptr;
    }
    if (countryToo && m_HighlightedCountry) {
        restore(m_HighlightedCountry);
        m_HighlightedCountry = nullptr;
    }
}

// c must not be null, as its id is read untested; HighlightCountry checks it before the call.
void CMainMapScene::OverlayCountry(CCountry* c, int mode, CRect& area) {
    int sheet = SheetOfMode(mode);
    const CSurface* overlay = sheet >= 0 ? SurfaceOf(G().m_CountryList.Sheet(sheet)) : nullptr;
    CRect r = G().m_CountryList.ShapeRect(c->m_Id);
    if (overlay && m_Background)
        FastCopy(*m_Background, r.left, r.top, *overlay, G().m_CountryList.ShapeCell(c->m_Id),
                 true);
    // The flag goes on after the overlay so that the colour does not cover it. The area grows even
    // without a sheet, because the flag was repainted.
    DrawFlagAt(c);
    area = Union(area, r);
}

// Either army may be null, and with both null this merely clears. Erasing has to come first: it
// restores whole rectangles and would wipe colours painted before it. With present false
// m_Background is changed but the screen is not.
void CMainMapScene::HighlightArmies(CArmy* a1, CArmy* a2, int mode, bool present) {
    CRect area{};
    EraseHighlights(area, true);
    m_HighlightedArmies[0] = a1;
    m_HighlightedArmies[1] = a2;
    for (CArmy* a : {a1, a2}) {
        if (!a) continue;
        for (CCountry* c : m_Campaign.OwnedCountries(a)) OverlayCountry(c, mode, area);
    }
    if (present) PresentArea(area);
}

// Null just clears. The army slots are emptied too, as EraseHighlights does that whatever its
// second argument.
void CMainMapScene::HighlightCountry(CCountry* c, int mode) {
    CRect area{};
    EraseHighlights(area, true);
    m_HighlightedCountry = c;
    if (c) OverlayCountry(c, mode, area);
    PresentArea(area);
}

// ------------------------------------------------------------------ local loops

// A blocking transition ends by dropping the input given during it, a button's release among
// it: a button held before it counts as released, or it would stay held for good.
void CMainMapScene::Transition(bool ran) {
    // False means that nothing ran, so no input was dropped and the held flags still match the
    // buttons.
    if (!ran) return;
    m_LeftHeld = false;
    m_RightHeld = false;
}

// The local loops pass the messages they remove through here, because some of them are then kept
// from the window and its handlers: WaitNews, for one, swallows the press that begins a click.
// Without this m_LeftHeld and m_RightHeld would drift away from the real buttons.
void CMainMapScene::Observe(const CMessage& m) {
    switch (m.message) {
        case WM_LBUTTONDOWN:
            m_LeftHeld = true;
            break;
        case WM_LBUTTONUP:
            m_LeftHeld = false;
            break;
        case WM_RBUTTONDOWN:
            m_RightHeld = true;
            break;
        case WM_RBUTTONUP:
            m_RightHeld = false;
            break;
        case WM_KEYDOWN:
            if (m.wParam == VK_TAB) {
                m_TabHeld = true;
                m_TabSeenAt = TickCount();
            }
            break;
        case WM_KEYUP:
            if (m.wParam == VK_TAB) m_TabHeld = false;
            break;
        default:
            break;
    }
}

namespace {

// Input older than the last blocking transition is dropped, as the window does.
bool Stale(const CMainWnd& wnd, const CMessage& m) {
    // The signed difference survives the wrap of the tick count: 4990 against a minimum of 5000
    // gives -10 and is stale, while 5 against 0xFFFFFFF0 gives 21 and is kept.
    return IsFilteredInput(m.message) && static_cast<std::int32_t>(m.time - wnd.m_MinMouseTime) < 0;
}

}  // namespace

// Runs its own message loop until a left click with a choice made, which gives true, or a right
// click or a closing window, which gives false. Phase -1 makes Step and OnIdle do nothing, so a
// left click that picks nothing can be dispatched without advancing the game. The old phase
// returns and the close lock is lifted on both ways out.
bool CMainMapScene::RunPicker(const std::function<void(int, int)>& hover,
                              const std::function<bool()>& hasChoice) {
    CGameMain& g = G();
    int saved = g.m_MapPhase;
    g.m_MapPhase = -1;
    m_MainWnd->m_CloseBlocked = 1;
    bool picked = false;
    for (;;) {
        CMessage m;
        if (!m_MainWnd->PeekMessage(m, false)) continue;
        if (EndsLoop(m.message)) break;
        m_MainWnd->PeekMessage(m, true);
        // Observed even when stale, so that the release of a button pressed earlier is not lost.
        Observe(m);
        if (Stale(*m_MainWnd, m)) continue;
        if (m.message == WM_RBUTTONDOWN) break;
        if (m.message == WM_MOUSEMOVE) {
            hover(m.x, m.y);
        } else if (m.message == WM_LBUTTONDOWN && hasChoice()) {
            picked = true;
            break;
        }
        m_MainWnd->DispatchMessage(m);
    }
    g.m_MapPhase = saved;
    m_MainWnd->m_CloseBlocked = 0;
    return picked;
}

// Moving off the countries keeps the last highlight, so a click there still picks it; a country
// highlighted before the call counts as well. The highlight also stays after a cancel, where the
// result is null.
CCountry* CMainMapScene::PickCountry() {
    CGameMain& g = G();
    bool picked = RunPicker(
        [&](int x, int y) {
            CCountry* c = g.GetCountry(g.GetCountryAt(x, y));
            if (c && c != m_HighlightedCountry) HighlightCountry(c, kYellow);
        },
        [&] { return m_HighlightedCountry != nullptr; });
    return picked ? m_HighlightedCountry : nullptr;
}

// Works like PickCountry, with m_HighlightedArmies[0] as the choice. The test against that slot
// keeps mouse moves over the same faction from repainting the map.
CArmy* CMainMapScene::PickArmy() {
    CGameMain& g = G();
    bool picked = RunPicker(
        [&](int x, int y) {
            CArmy* a = g.GetArmyOfCountryAt(x, y);
            if (a && a != m_HighlightedArmies[0]) HoverArmy(a);
        },
        [&] { return m_HighlightedArmies[0] != nullptr; });
    return picked ? m_HighlightedArmies[0] : nullptr;
}

// ------------------------------------------------------------------ announcements

namespace {

// Measured on the 640 by 480 screen: a picture of 400 by 300 goes to (120,90).
CPoint Centred(const CSurface& s) { return {(640 - s.Width()) / 2, (480 - s.Height()) / 2}; }

}  // namespace

// Comes in from the right edge, x 640, to the centre. While Tab is held the slide is skipped but
// not the picture, which DrawItem then puts in place. A result above 0 from SlideImage counts as a
// transition that ran, so the held buttons are reset.
void CMainMapScene::SlideIn(CNews& news) {
    const CSurface* picture = SurfaceOf(news.m_Picture.get());
    if (!picture || FastForward()) return;
    PlayBank(3, 0);
    CPoint to = Centred(*picture);
    Transition(SlideImage(*picture, 640, to.y, to.x, to.y, m_MainWnd) > 0);
}

// Runs to x -640, which takes a picture up to 640 pixels wide wholly off the left side.
void CMainMapScene::SlideOut(CNews& news) {
    const CSurface* picture = SurfaceOf(news.m_Picture.get());
    if (!picture || FastForward()) return;
    CPoint from = Centred(*picture);
    Transition(SlideImage(*picture, from.x, from.y, -640, from.y, m_MainWnd) > 0);
}

void CMainMapScene::DrawItem(CNews& news) {
    if (const CSurface* picture = SurfaceOf(news.m_Picture.get())) {
        CSurface* back = GetBackSurface();
        if (!back) return;
        CPoint at = Centred(*picture);
        FastCopy(*back, at.x, at.y, *picture, picture->Rect(), true);
        // Clipped to the back surface, as a picture larger than the screen gets a negative corner
        // from Centred.
        CRect r = Intersect(CRect::FromSize(at.x, at.y, picture->Width(), picture->Height()),
                            back->Rect());
        Present(&r);
    }
    ShowMessage(news.m_Speaker, news.m_Text);
}

// Waits until the announcement's time is up (with the campaign's speed), the right button is
// held, or a left click; true when the window is closing.
bool CMainMapScene::WaitNews(CNews& news) {
    // A click needs its press and its release inside this wait. The release of a button pressed
    // during the item before is thus not taken as a click on this one.
    bool leftDown = false;
    for (;;) {
        CMessage m;
        if (!m_MainWnd->PeekMessage(m, false)) {
            // Time and the right button are tested while no message waits, so input already in the
            // queue is handled before the item can end.
            if (m_RightHeld) return false;
            if (news.m_Duration != 0 &&
                (FastForward() || TickCount() - news.m_QueuedAt >= NewsTime(news)))
                return false;
            continue;
        }
        if (EndsLoop(m.message)) return true;
        m_MainWnd->PeekMessage(m, true);
        Observe(m);
        if (Stale(*m_MainWnd, m)) continue;
        // Kept from the dispatcher: in phase 1 OnLButtonDown would step NextNews, which works on
        // the campaign's queue and not necessarily on the one being shown.
        if (m.message == WM_LBUTTONDOWN) {
            leftDown = true;
            continue;
        }
        if (m.message == WM_LBUTTONUP && leftDown) return false;
        m_MainWnd->DispatchMessage(m);
    }
}

// Shows a queue to its end before it returns, unlike StartNewsPhase, which leaves the rest to the
// idle calls. An empty queue or a map that has left is ignored. An open command menu is hidden
// first; phase 2 comes back at the end and OnIdle then shows the menu again. The window's close
// lock holds while the loop runs.
void CMainMapScene::ShowNews(NewsQueue& queue) {
    if (queue.IsEmpty() || !m_MainWnd || m_Left) return;
    CGameMain& g = G();
    m_MainWnd->m_CloseBlocked = 1;
    int saved = g.m_MapPhase;
    if (saved == 2) HideCommandMenu();
    g.m_MapPhase = 1;
    while (CNews* news = queue.Front()) {
        // The clock starts before the slide, so the slide uses up part of the item's time.
        news->m_QueuedAt = TickCount();
        SlideIn(*news);
        DrawItem(*news);
        bool closing = WaitNews(*news);
        // Takes the picture at rest out of the back surface before it slides away.
        DrawBackground(nullptr);
        SlideOut(*news);
        queue.PopFront();
        // The current item is already removed; Clear below drops the rest unseen.
        if (closing) break;
    }
    DrawBackground(nullptr);
    Present(nullptr);
    queue.Clear();
    queue.m_Started = false;
    g.m_MapPhase = saved;
    m_MainWnd->m_CloseBlocked = 0;
}

// A queue of its own lets this item go ahead and leaves those waiting in m_NewsQueue untouched.
void CMainMapScene::ShowNewsNow(CNews&& news) {
    NewsQueue now;
    now.Add(std::move(news));
    ShowNews(now);
}

// Begins phase 1 and returns with the first item on screen; m_Started tells NextNews to remove
// that item at the next step. With an empty queue OnIdle finds no front item and goes back to
// phase 0.
void CMainMapScene::StartNewsPhase(NewsQueue& queue) {
    G().m_MapPhase = 1;
    DrawBackground(nullptr);
    if (CNews* first = queue.Front()) {
        SlideIn(*first);
        DrawItem(*first);
    }
    Present(nullptr);
    queue.m_Started = true;
}

// One step of phase 1. A queue not yet started shows its front item and keeps it; a started one
// removes the front item and shows the next. With items A and B the first call shows A, the second
// removes A and shows B, the third removes B and sets phase 0.
void CMainMapScene::NextNews() {
    NewsQueue& queue = G().m_NewsQueue;
    if (queue.IsEmpty()) return;
    if (!queue.m_Started) {
        DrawBackground(nullptr);
        SlideIn(*queue.Front());
        DrawItem(*queue.Front());
        queue.m_Started = true;
        queue.Front()->m_QueuedAt = TickCount();
        return;
    }
    if (queue.Front()->m_Picture) {
        DrawBackground(nullptr);
        SlideOut(*queue.Front());
    }
    queue.PopFront();
    if (queue.IsEmpty()) {
        DrawBackground(nullptr);
        Present(nullptr);
        queue.Clear();
        queue.m_Started = false;
        G().m_MapPhase = 0;
        return;
    }
    DrawBackground(nullptr);
    SlideIn(*queue.Front());
    DrawItem(*queue.Front());
    queue.Front()->m_QueuedAt = TickCount();
}

// ------------------------------------------------------------------ turns

void CMainMapScene::NextTurn() {
    if (m_Left) return;
    // A step can change the scene through m_Link, so nothing of the map may be used after it.
    m_Campaign.StepTurn();
}

// The window is remembered because it is needed after Leave, and SetScene may destroy this map.
// Callers must not touch members afterwards. With a null successor the map is left and no scene is
// set.
void CMainMapScene::LeaveScene(std::unique_ptr<CScene> next) {
    CMainWnd* wnd = m_MainWnd;
    Leave(0);
    if (wnd && next) wnd->SetScene(std::move(next), 4, 0);
}

// The first request wins: LeaveScene sets m_Left, and a later one is ignored. The hooks are asked
// for a successor while the map still stands, so one that makes none can be answered with a
// fallback.
void CMainMapScene::ChangeTo(const CSceneRequest& request) {
    if (m_Left || !m_MainWnd) return;
    CMapHooks& hooks = MapHooks();
    CMainWnd* wnd = m_MainWnd;
    // A plain CScene serves when no ending can be made, so the map is left either way.
    auto ending = [&]() -> std::unique_ptr<CScene> {
        if (hooks.endingScene)
            if (auto s = hooks.endingScene(wnd)) return s;
        return std::make_unique<CScene>(wnd);
    };
    switch (request.kind) {
        case CSceneRequest::EKind::GameOver:
        case CSceneRequest::EKind::Ending:
            LeaveScene(ending());
            return;
        case CSceneRequest::EKind::NewMonthMap:
            LeaveScene(std::make_unique<CMainMapScene>(wnd));
            return;
        case CSceneRequest::EKind::SecondYearStep:
            if (hooks.secondYearScene)
                if (auto s = hooks.secondYearScene(wnd)) {
                    LeaveScene(std::move(s));
                    return;
                }
            LeaveScene(MakeSecondYearStep(wnd));
            return;
        case CSceneRequest::EKind::BranchScene:
            if (hooks.branchScene)
                if (auto s = hooks.branchScene(wnd)) {
                    LeaveScene(std::move(s));
                    return;
                }
            // Without the episode the battle month goes on as if it had been seen: the branch
            // is done (or it would stop every turn of the player) and the battle menu opens.
            if (G().m_Branch >= 0 && G().m_Branch < 6) G().m_BranchDone[G().m_Branch] = 1;
            OpenCommandMenu(kBattleMenu);
            return;
        case CSceneRequest::EKind::Script:
            LeaveScene(MakeScriptScene(wnd, request.family, request.number,
                                       std::make_unique<CMainMapScene>(wnd)));
            return;
    }
}

// False means that no war scene took over. The steps depend on their order: ShowNews needs the map
// in place, the war has to be prepared before its scene is made, and the map leaves only once that
// scene exists.
bool CMainMapScene::StartWar(const CWarSetup& war) {
    if (m_Left || !m_MainWnd) return false;
    CGameMain& g = G();
    // What led to the war is told before the map gives way to it.
    ShowNews(g.m_NewsQueue);
    int country = g.m_TargetCountry ? g.m_TargetCountry->m_Id : 999;
    // Kind 2 is the dragon battle; other values are fought as a field battle.
    BattleKind kind = war.warKind == 2 ? BattleKind::DragonBattle : BattleKind::FieldBattle;
    if (!PrepareWar(g, TheWar(), war.playerArmy, war.enemyArmy, country, war.playerDefends, kind))
        return false;
    std::unique_ptr<CScene> scene = MakeWarScene(m_MainWnd);
    if (!scene) return false;
    LeaveScene(std::move(scene));
    return true;
}

// ------------------------------------------------------------------ input

namespace {

// While a command or the system menu runs (its dialogs and pickers have loops of their own,
// which go on calling the map's idle handler). Counted outside the screen, which a command
// may replace before it returns.
struct CCommandRunning {
    // A count and not a flag: when one run is nested in another, the outer one stays marked after
    // the inner one ends.
    static inline int depth = 0;
    CCommandRunning() { ++depth; }
    ~CCommandRunning() { --depth; }
    CCommandRunning(const CCommandRunning&) = delete;
    CCommandRunning& operator=(const CCommandRunning&) = delete;
};

}  // namespace

// Drives the game without clicks. Phase 0 steps the campaign at each call; phase 1 moves on when
// the queue is not started, the left button is held or the item's time is up; phase 2 merely
// brings back a hidden menu. Other values, such as a picker's -1, do nothing.
int CMainMapScene::OnIdle() {
    if (!m_IdleEnabled || m_Left) return 0;
    m_IdleEnabled = 0;
    CGameMain& g = G();
    bool step = false;
    switch (g.m_MapPhase) {
        case 0:
            step = true;
            break;
        case 1: {
            CNews* front = g.m_NewsQueue.Front();
            if (!front) {
                // Nothing left to show: the turns go on.
                g.m_NewsQueue.m_Started = false;
                g.m_MapPhase = 0;
                break;
            }
            bool timed = front->m_Duration != 0 &&
                         (FastForward() || TickCount() - front->m_QueuedAt > NewsTime(*front));
            step = !g.m_NewsQueue.m_Started || m_LeftHeld || timed;
            break;
        }
        case 2:
            // A command's dialogs let the idle calls through; the menu it hid stays hidden
            // until the command is over.
            step = !g.m_CommandMenu.visible && CCommandRunning::depth == 0;
            break;
        default:
            break;
    }
    // Set again before the click: the click may replace this scene.
    m_IdleEnabled = 1;
    // The coordinates do not matter: in phase 2 this step is taken with the menu hidden, and
    // CommandClick then shows it and returns before looking at them. Nothing of the scene is used
    // after the step.
    if (step) Step(0, 0);
    return 1;
}

int CMainMapScene::OnLButtonDown(int x, int y) {
    // Set before the step, so a button kept down goes on stepping the news through OnIdle.
    m_LeftHeld = true;
    if (m_Left) return 1;
    Step(x, y);
    return 1;
}

// Shared by clicks and idle calls, which therefore advance the game in the same way; a phase
// outside 0..2 swallows the step.
void CMainMapScene::Step(int x, int y) {
    switch (G().m_MapPhase) {
        case 0:
            NextTurn();
            break;
        case 1:
            NextNews();
            break;
        case 2:
            CommandClick(x, y);
            break;
        default:
            break;
    }
}

int CMainMapScene::OnLButtonUp(int, int) {
    m_LeftHeld = false;
    return 1;
}

// Windows reports the second of two quick presses as a double click and not as a button down;
// without this, fast clicking would lose presses.
int CMainMapScene::OnLButtonDblClk(int x, int y) { return OnLButtonDown(x, y); }

int CMainMapScene::OnRButtonDown(int, int) {
    m_RightHeld = true;
    if (m_Left) return 1;
    int kind = G().m_CommandMenu.kind;
    // The system menu opens in the command phase, but not from the trade or conspiracy sub-menu.
    // CCommandRunning keeps OnIdle from bringing a hidden command menu back over its dialogs.
    if (G().m_MapPhase == 2 && kind != kTradeMenu && kind != kConspiracyMenu &&
        MapHooks().systemMenu) {
        CCommandRunning running;
        MapHooks().systemMenu(*this);
    }
    return 1;
}

int CMainMapScene::OnRButtonUp(int, int) {
    m_RightHeld = false;
    return 1;
}

int CMainMapScene::OnKeyDown(unsigned virtualKey) {
    // Repeats of a held Tab arrive here too and renew m_TabSeenAt, which keeps FastForward true
    // beyond kTabHoldMs.
    if (virtualKey == VK_TAB) {
        m_TabHeld = true;
        m_TabSeenAt = TickCount();
    }
    return 1;
}

// ------------------------------------------------------------------ the command menu

void CMainMapScene::OpenCommandMenu(int kind) {
    if (m_Left) return;
    // A hook takes over the building completely, but its menu has to end up in m_CommandMenu,
    // because that is what is shown next.
    if (MapHooks().buildMenu)
        MapHooks().buildMenu(*this, kind);
    else
        BuildMonthMenu(G(), G().m_CommandMenu, kind);
    ShowCommandMenu(G().m_CommandMenu);
}

// A click in the command phase: a hidden menu is shown again first; then the commands (or,
// until they are installed, only "結束", which asks and ends the turn).
void CMainMapScene::CommandClick(int x, int y) {
    CGameMain& g = G();
    CFrameMessage& menu = g.m_CommandMenu;
    // The click that brings the menu back is used up by doing so and runs no command, whatever row
    // it hit.
    if (!menu.visible) {
        DrawBackground(nullptr);
        DrawMenu(menu);
        HighlightArmy(Player(), true);
        Present(nullptr);
        menu.visible = 1;
        return;
    }
    PlayBank(2, 0);
    // The hook gets the raw click and decides alone what it means. Nothing of the scene may be
    // used after it.
    if (MapHooks().commandClick) {
        CCommandRunning running;
        MapHooks().commandClick(*this, x, y);
        return;
    }
    int id = menu.IdAt(HitMenuItem(x, y));
    if (id == kEndCommands) {
        int situation = MenuSituation(menu.kind);
        CWarrior* advisor = Advisor(g, Player());
        // Entry 3 of the menu's situation table is the question. On any answer but kYes the same
        // menu is built and shown again.
        if (AskYesNo(g.SituationLine(advisor, situation, 3)) == kYes) {
            EndCommandPhase();
            return;
        }
        OpenCommandMenu(menu.kind);
        return;
    }
    // True for 1000, 2000, 3000, 4000 and 5000. The sub-menu kinds 201 and 223 fail the remainder
    // test, 6000 fails the range.
    bool monthMenu = menu.kind % 1000 == 0 && menu.kind >= kTaxMenu && menu.kind <= kPersonnelMenu;
    bool subMenu = menu.kind == kTradeMenu || menu.kind == kConspiracyMenu;
    if (subMenu) {
        // A sub-menu goes back to the month menu that holds its item: trade to tax, conspiracy to
        // diplomacy. A negative id, no item hit, changes nothing.
        if (id >= 0) OpenCommandMenu(menu.kind == kTradeMenu ? kTaxMenu : kDiplomacyMenu);
    } else if (monthMenu) {
        OpenCommandMenu(menu.kind);
    } else {
        // For a kind that is neither, the click ends the phase, so the game does not stand still
        // on a menu without a way out.
        EndCommandPhase();
    }
}

}  // namespace valdane

namespace valdane {

namespace {

// A scene without a picture that chooses its successor as soon as it is entered. While
// SecondYearStep gives 0 or more, it plays that script with another of these scenes to follow; a
// negative number ends the chain with a fresh map. Two steps thus run as script, chooser, script,
// chooser, map.
class CSecondYearStepScene final : public CScene {
  public:
    using CScene::CScene;
    bool Enter(int, int) override {
        if (!m_Game || !m_MainWnd) return false;
        CCampaign campaign(*m_Game);
        int number = campaign.SecondYearStep();
        // Kept in a local because it is used after Leave.
        CMainWnd* wnd = m_MainWnd;
        std::unique_ptr<CScene> next =
            number >= 0 ? MakeScriptScene(wnd, 5, number, MakeSecondYearStep(wnd))
                        : std::make_unique<CMainMapScene>(wnd);
        Leave(0);
        // A successor that cannot enter is reported by the window itself.
        wnd->SetScene(std::move(next), 4, 0);
        return true;
    }
};

}  // namespace

std::unique_ptr<CScene> MakeSecondYearStep(CMainWnd* wnd) {
    return std::make_unique<CSecondYearStepScene>(wnd);
}

// Without a hook the script is skipped and the successor itself comes next, so a chain of scripts
// goes on. When the hook makes no scene, a new map follows; the successor has been passed on by
// then and is not used again.
std::unique_ptr<CScene> MakeScriptScene(CMainWnd* wnd, int family, int number,
                                        std::unique_ptr<CScene> successor) {
    if (MapHooks().scriptScene) {
        // The hook takes the successor only when it makes a scene of its own.
        if (auto s = MapHooks().scriptScene(wnd, family, number, std::move(successor))) return s;
        return std::make_unique<CMainMapScene>(wnd);
    }
    return successor;
}

void InstallMapSceneFactory() {
    SetMapSceneFactory([](CMainWnd* wnd) -> std::unique_ptr<CScene> {
        // Set when the scene is made and read when it is entered: a map from this factory goes
        // through the after-war branch of EnterMap. The maps made in ChangeTo leave the flag as it
        // is.
        if (wnd && wnd->Game()) wnd->Game()->m_FromWar = 1;
        return std::make_unique<CMainMapScene>(wnd);
    });
}

}  // namespace valdane

namespace valdane {

void CMainMapScene::ShowMessage(CWarrior* speaker, std::string_view text) {
    // A null speaker keeps the one set before and changes the text alone.
    if (speaker) m_MessageFrame.SetSpeaker(speaker);
    m_MessageFrame.SetText(text);
}

}  // namespace valdane

namespace valdane {

// Switching on does nothing when a player already exists or StartMusic found no track for this
// entry. Switching off stops the voice before the player is released.
void CMainMapScene::ApplyMusicOption(bool on) {
    if (on) {
        if (m_MusicPlayer || m_MusicPath.empty()) return;
        m_MusicPlayer = std::make_unique<CSoundPlayer>(m_MainWnd);
        m_MusicVoice = m_MusicPlayer->LoadWav(m_MusicPath, 8, 44100);
        return;
    }
    if (!m_MusicPlayer) return;
    if (m_MusicPlayer->Enabled()) m_MusicPlayer->Stop(m_MusicVoice);
    m_MusicPlayer.reset();
}

}  // namespace valdane
