#pragma once
// A window in memory over the built pictures and a fresh campaign, with a plain screen under
// the dialogs. Run drives a dialog through its own message loop on posted messages (points in
// dialog coordinates) and keeps the screen as it was just before the dialog closed; Show
// draws a dialog once as the current scene for a screenshot. Screenshots go to the folder
// named by VALDANE_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../present/built_catalogue.h"
#include "../present/window_fixtures.h"
#include "campaign/game_main.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "present/image_catalog.h"
#include "strategy/dialog_base.h"

#ifndef VALDANE_DATA_DIR
#define VALDANE_DATA_DIR "Data"
#endif

namespace valdane::testing {

struct CStep {
    unsigned message;
    CPoint at;
};

class CDialogFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string data = VALDANE_DATA_DIR;
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, data))
            << data << ": build valdane_content first";
        SetGameCatalog(&catalog);
        ASSERT_TRUE(game.InitCampaign());
        f.wnd.SetGame(&game);
        owner = std::make_unique<CScene>(&f.wnd);
        f.wnd.PushModal(owner.get());
        f.Back().Fill(Rgb565(0, 0, 96));
        f.wnd.Present(nullptr);
    }
    void TearDown() override {
        f.wnd.PopModal(owner.get());
        SetGameCatalog(nullptr);
    }

    int Run(CStrategyDlg& d, const std::vector<CStep>& steps) {
        f.queue.DiscardInput();
        EXPECT_TRUE(d.Create());  // for its position; DoModal creates it again
        for (const CStep& s : steps) f.Post(s.message, d.m_X + s.at.x, d.m_Y + s.at.y);
        size_t shows = f.display.shows.size();
        int result = d.DoModal();
        EXPECT_GT(f.display.shows.size(), shows + 1) << "the dialog was shown";
        if (f.display.shows.size() >= 2) open = f.display.shows[f.display.shows.size() - 2].screen;
        f.queue.DiscardInput();
        return result;
    }
    // Draws the dialog as the current scene and writes the screenshot.
    void Show(CStrategyDlg& d, const std::string& name) {
        ASSERT_TRUE(d.Create()) << name;
        f.Back().Fill(Rgb565(0, 0, 96));
        f.wnd.Present(nullptr);
        f.wnd.PushModal(&d);
        EXPECT_TRUE(d.Draw());
        Shot(name);
        f.wnd.PopModal(&d);
        f.Back().Fill(Rgb565(0, 0, 96));
    }
    static CPoint Middle(CRect r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static std::vector<CStep> ClickAt(CPoint p) {
        return {{WM_MOUSEMOVE, p}, {WM_LBUTTONDOWN, p}, {WM_LBUTTONUP, p}};
    }
    static std::vector<CStep> Then(std::vector<CStep> a, const std::vector<CStep>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static std::vector<CStep> RightClick() { return {{WM_RBUTTONDOWN, {3, 3}}}; }
    // Pixels of a colour in a dialog rectangle of the kept screen.
    int Count(const CStrategyDlg& d, CRect r, Pixel16 colour) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (open[static_cast<size_t>((d.m_Y + y) * 640 + d.m_X + x)] == colour) ++n;
        return n;
    }
    // Pixels of a dialog rectangle of the kept screen that differ from the dialog picture.
    int Changed(const CStrategyDlg& d, CRect r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (open[static_cast<size_t>((d.m_Y + y) * 640 + d.m_X + x)] !=
                    d.m_Background->At(x, y))
                    ++n;
        return n;
    }
    // The screen as it is now, or as the last Run left it (kept).
    void Shot(const std::string& name, bool kept = false) {
        const char* dir = std::getenv("VALDANE_SHOT_DIR");
        if (!dir) return;
        std::string path = std::string(dir) + "/" + name + ".png";
        EXPECT_TRUE(
            WritePng565(path.c_str(), kept ? open.data() : f.display.ScreenPixels(), 640, 480))
            << path;
    }

    CImageCatalog catalog;
    CGameMain game;
    CWindowFixture f;
    std::unique_ptr<CScene> owner;
    std::vector<std::uint16_t> open;
    static constexpr Pixel16 kCyan = Rgb565(0, 255, 255);
};

}  // namespace valdane::testing
