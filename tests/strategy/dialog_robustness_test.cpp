// Every strategy dialog against records that are not there (unknown faction, warrior,
// country or item ids) and against missing pictures: it opens and is cancelled by the right
// button, or does not open at all, and never reaches for what is missing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dialog_fixture.h"
#include "strategy/amount_dialogs.h"
#include "strategy/choice_dialogs.h"
#include "strategy/info_dialogs.h"
#include "strategy/save_load_dlg.h"
#include "strategy/use_item_dlg.h"

namespace valdane {
namespace {

using DialogRobustness = testing::CDialogFixture;

std::vector<std::unique_ptr<CStrategyDlg>> Everything(CScene* owner, CMainWnd* wnd, int faction,
                                                      int warrior, int country, int item) {
    std::vector<std::unique_ptr<CStrategyDlg>> all;
    all.push_back(std::make_unique<CSelectCommandDlg>(owner, faction, wnd));
    all.push_back(std::make_unique<CSelectMoneyDlg>(owner, faction, wnd));
    all.push_back(std::make_unique<CSelectQuantityDlg>(owner, faction, 0, 9, wnd));
    all.push_back(std::make_unique<CSelectSoldierNumDlg>(owner, warrior, -5, wnd));
    all.push_back(std::make_unique<CSelectPostDlg>(owner, faction, warrior, wnd));
    all.push_back(std::make_unique<CChangePostDlg>(owner, faction, warrior, wnd));
    all.push_back(std::make_unique<CArmyInfoDlg>(owner, faction, wnd));
    all.push_back(std::make_unique<CCountryInfoDlg>(owner, faction, country, wnd));
    all.push_back(std::make_unique<CWarriorInfoDlg>(owner, faction, warrior, wnd));
    all.push_back(std::make_unique<CSoldierInfoDlg>(owner, faction, warrior, wnd));
    all.push_back(std::make_unique<CMazicInfoDlg>(owner, faction, warrior, 7, wnd));
    all.push_back(std::make_unique<CUseItemDlg>(owner, faction, item, wnd));
    all.push_back(std::make_unique<CSaveLoadDlg>(owner, 1, wnd));
    return all;
}

TEST_F(DialogRobustness, UnknownRecordsOpenEmptyDialogsThatStillCancel) {
    game.m_Paths.m_HistoryPath = "/nonexistent-valdane-history/";
    for (auto& d : Everything(owner.get(), &f.wnd, 999, 999, 999, 999)) {
        // Clicks everywhere on the dialog's buttons, then the right button.
        d->Create();
        std::vector<testing::CStep> steps;
        for (const auto& b : d->m_Buttons)
            if (b->m_Id != 2 && b->m_Id != 1) steps = Then(steps, ClickAt(Middle(b->m_Rect)));
        steps = Then(steps, ClickAt({d->m_DialogWidth / 2, d->m_DialogHeight / 2}));
        int result = Run(*d, Then(steps, RightClick()));
        EXPECT_TRUE(result == 2 || result == 1) << typeid(*d).name();
    }
    EXPECT_EQ(f.wnd.CurrentScene(), owner.get());
}

TEST_F(DialogRobustness, WithoutPicturesNoDialogOpens) {
    SetGameCatalog(nullptr);
    for (auto& d : Everything(owner.get(), &f.wnd, 0, game.GetArmy(0)->m_Ruler, 0, 0)) {
        EXPECT_EQ(d->DoModal(), 0) << typeid(*d).name();
        EXPECT_EQ(f.wnd.CurrentScene(), owner.get());
    }
}

}  // namespace
}  // namespace valdane
