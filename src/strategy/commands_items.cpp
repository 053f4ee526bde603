/*
 * Runs the exchange in which the player may give one item to a warrior. The two factories check
 * the item and build the scene, and Enter composes its picture once into the background. The first
 * left click runs the whole exchange inside RunSteps, with its own menu and dialog loops, and
 * Finish then replaces the window's scene. A closed window travels back as false from Ask through
 * RunSteps, so Finish is skipped in that case.
 */
#include "strategy/commands_items.h"

#include <string>

#include "campaign/campaign.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "present/sound_player.h"
#include "present/surface.h"
#include "strategy/main_map_scene.h"
#include "strategy/post_war_report.h"
#include "strategy/use_item_dlg.h"
#include "war/war_scenes.h"

namespace valdane {

CEventPictureScene::CEventPictureScene(CMainWnd* wnd, int item, CCountry* country)
    : CFramedScene(wnd), m_Item(item), m_Country(country) {}

bool CEventPictureScene::Enter(int, int) {
    if (!m_Game || !m_MainWnd) return false;
    m_Background = LoadSurface("load_bg");
    // A blank surface of the scene's size stands in for a missing background, so the item picture
    // below has something to be copied onto.
    if (!m_Background) m_Background = std::make_unique<CSurface>(m_Width, m_Height);
    std::unique_ptr<IImage> image = m_Game->ItemPicture(m_Item);
    if (const CSurface* picture = SurfaceOf(image.get())) {
        int x = (m_Width - picture->Width()) / 2, y = (m_Height - picture->Height()) / 2;
        FastCopy(*m_Background, x, y, *picture, picture->Rect(), false);
    }
    CreateMessageFrame();
    SetMapPhase(1);
    DrawBackground(nullptr);
    FadeScreen(1, m_MainWnd);
    Present(nullptr);
    return true;
}

// RunSteps waits in nested loops, so another click can arrive before it returns; m_Running
// swallows it, and m_Done does the same once Finish has begun.
int CEventPictureScene::OnLButtonDown(int, int) {
    if (m_Running || m_Done) return 1;
    m_Running = true;
    if (RunSteps()) Finish();
    m_Running = false;
    return 1;
}

// False means either "no" or a closed window, so callers must test closed before they take false
// as an answer.
bool CEventPictureScene::Ask(std::string_view question, bool* closed) {
    CFrameMessage menu;
    menu.AddItem(std::string("是"_b5), std::string(question), kYes);
    menu.AddItem(std::string("否"_b5), std::string(question), kNo);
    menu.hover = 0;
    int answer = RunMenu(menu, false);
    *closed = answer < 0;
    if (*closed) return false;
    m_MessageFrame.ClearChoices();
    PlayBank(answer == kYes ? 0 : 1, 0);
    return answer == kYes;
}

bool CEventPictureScene::RunSteps() {
    CGameMain& g = *m_Game;
    CArmy* army = g.PlayerArmy();
    const CItem* item = g.GetItem(m_Item);
    if (!army || !item) return true;
    CWarrior* messenger = Messenger(g, g.GetWarrior(army->m_Ruler));
    if (messenger) m_MessageFrame.SetSpeaker(messenger);
    WaitForClick("報告！在敵城寶物庫中、\n發現了戰利品。"_b5);
    bool closed = false;
    // Declining to choose, or leaving the dialog without a warrior, leads to the question about
    // ending without use; "no" there starts over. Refusing the confirmation goes straight back to
    // the first question.
    for (;;) {
        if (Ask("請指派武將。"_b5, &closed)) {
            CUseItemDlg dlg(this, army->m_Id, m_Item, m_MainWnd);
            int r = dlg.DoModal();
            if (r == 0) return false;
            CWarrior* w = g.GetWarrior(dlg.SelectedWarrior());
            if (r == 1 && w) {
                if (Ask(Format("可以給%s%s嗎？"_b5, w->m_Name, item->m_Name), &closed)) {
                    CCampaign campaign(g);
                    std::string text =
                        campaign.ApplyItem(*item, w, dlg.m_WazaSlot, g.GetMazic(dlg.TeachWaza()));
                    if (!text.empty()) WaitForClick(text);
                    break;
                }
                if (closed) return false;
                continue;
            }
        }
        if (closed) return false;
        if (Ask("不使用戰利品就結束嗎？"_b5, &closed)) break;
        if (closed) return false;
    }
    WaitForClick("就這些戰利品。"_b5);
    return true;
}

void CEventPictureScene::Finish() {
    m_Done = true;
    // 999 marks the treasury as empty; a reward has no country and nothing to clear.
    if (m_Country) m_Country->m_Object = 999;
    CMainWnd* wnd = m_MainWnd;
    FadeScreen(0, wnd);
    std::unique_ptr<CScene> next = m_Game ? TakeReturnScene(*m_Game) : nullptr;
    // Without a waiting scene the map is entered as after the war the item came from.
    if (!next && m_Game) m_Game->m_FromWar = 1;
    if (!next) next = std::make_unique<CMainMapScene>(wnd);
    Leave(0);
    if (wnd) wnd->SetScene(std::move(next), 4, 0);
}

// The item is looked up before the scene is built, so a treasury value without an item record
// gives null instead of a scene.
std::unique_ptr<CScene> MakeItemScene(CMainWnd* wnd, CCountry* country) {
    if (!wnd || !country || !wnd->Game() || !wnd->Game()->GetItem(country->m_Object))
        return nullptr;
    return std::make_unique<CEventPictureScene>(wnd, country->m_Object, country);
}

std::unique_ptr<CScene> MakeRewardScene(CMainWnd* wnd, int item) {
    if (!wnd || !wnd->Game() || !wnd->Game()->GetItem(item)) return nullptr;
    return std::make_unique<CEventPictureScene>(wnd, item, nullptr);
}

}  // namespace valdane
