#pragma once
// A window in memory over the built pictures, a fresh campaign and a field war between
// factions 0 (the player) and 1 over a country of faction 1, with both front lines filled as
// the war screen fills them. Screenshots go to the folder named by VALDANE_SHOT_DIR when it is
// set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../present/built_catalogue.h"
#include "../present/window_fixtures.h"
#include "campaign/game_main.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "present/image_catalog.h"
#include "war/war_scenes.h"
#include "war/war_setup.h"
#include "war/war_state.h"

// The built Data folder; the build passes it to the test programs.
#ifndef VALDANE_DATA_DIR
#define VALDANE_DATA_DIR "Data"
#endif

namespace valdane::testing {

// The map the war returns to, told apart from every other scene.
class CMapMarker : public CScene {
  public:
    using CScene::CScene;
    bool Enter(int, int) override { return true; }
};

class CWarFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string data = VALDANE_DATA_DIR;
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, data))
            << data << ": build valdane_content first";
        SetGameCatalog(&catalog);
        SetMapSceneFactory([](CMainWnd* wnd) { return std::make_unique<CMapMarker>(wnd); });

        ASSERT_TRUE(game.InitCampaign());
        f.wnd.SetGame(&game);
        for (int id = 0; id < 40 && !country; ++id)
            if (CCountry* c = game.GetCountry(id); c && c->m_Owner == 1) country = c;
        ASSERT_NE(country, nullptr);
        ASSERT_TRUE(
            PrepareWar(game, TheWar(), 0, 1, country->m_Id, false, BattleKind::FieldBattle));
        FillList(EWarList::Player, 0);
        FillList(EWarList::Enemy, 1);
    }
    void TearDown() override {
        SetMapSceneFactory(nullptr);
        SetGameCatalog(nullptr);
    }
    void FillList(EWarList list, int faction) {
        const CArmy* army = game.GetArmy(faction);
        ASSERT_NE(army, nullptr);
        for (int slot = 0; slot < CWarState::kListSize; ++slot) {
            auto& e = TheWar().List(list)[static_cast<size_t>(slot)];
            e.warrior = army->m_Members[slot];
            CWarrior* w = game.GetWarrior(e.warrior);
            e.troops = w ? w->m_Soldiers : 0;
            e.active = w && w->m_Soldiers > 0 ? 1 : 0;
            if (w) {
                e.name = w->m_Name;
                w->m_Morale = 50;
            }
        }
    }
    int PlayerWarrior(int slot = 0) const {
        return TheWar().m_PlayerList[static_cast<size_t>(slot)].warrior;
    }
    int EnemyWarrior(int slot = 0) const {
        return TheWar().m_EnemyList[static_cast<size_t>(slot)].warrior;
    }
    void Click(int x, int y) {
        f.Post(WM_MOUSEMOVE, x, y);
        f.Post(WM_LBUTTONDOWN, x, y);
        f.Post(WM_LBUTTONUP, x, y);
        f.DispatchAll();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) f.Post(WM_TIMER, 0, 0, 1);
        f.DispatchAll();
    }
    // The screen as it is now, or as a recorded show left it.
    void Shot(const std::string& name, const std::uint16_t* pixels = nullptr) {
        const char* dir = std::getenv("VALDANE_SHOT_DIR");
        if (!dir) return;
        std::string path = std::string(dir) + "/" + name + ".png";
        EXPECT_TRUE(WritePng565(path.c_str(), pixels ? pixels : f.display.ScreenPixels(), 640, 480))
            << path;
    }

    CImageCatalog catalog;
    CGameMain game;
    CWindowFixture f;
    CCountry* country = nullptr;
};

}  // namespace valdane::testing
