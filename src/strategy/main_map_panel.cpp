// The map screen's side of the message panel at the bottom: the face and text of whoever
// speaks and the rows of the command menu. The panel keeps what it shows here; the rows are
// the panel's fixed geometry, bottom centre on the screen.
#include <array>

#include "campaign/game_main.h"
#include "present/main_wnd.h"
#include "strategy/main_map_scene.h"

namespace valdane {

namespace {

// The menu rows in panel coordinates: four rows of 17 pixels for four items, else three rows
// of 20 pixels inside the menu area.
constexpr std::array<CRect, 4> kRows4{{
    {521, 31, 614, 48},
    {521, 48, 614, 65},
    {521, 65, 614, 82},
    {521, 82, 614, 102},
}};
constexpr std::array<CRect, 3> kRows3{{
    {526, 36, 609, 56},
    {526, 56, 609, 76},
    {526, 76, 609, 97},
}};

}  // namespace

CRect CMainMapScene::PanelRect() const {
    int x = (640 - kPanelWidth) / 2;
    int y = 480 - kPanelHeight - 2;
    return CRect::FromSize(x, y, kPanelWidth, kPanelHeight);
}

void CMainMapScene::DrawPanel(const CRect*) {}

void CMainMapScene::ShowMessage(CWarrior* speaker, std::string_view text) {
    if (speaker) m_PanelSpeaker = speaker;
    m_PanelText = std::string(text);
}

void CMainMapScene::DrawMenuInPanel(const CFrameMessage& menu) {
    m_PanelMenu = menu;
    if (menu.hover >= 0 && menu.hover < menu.count) {
        const std::string& help = menu.items[static_cast<size_t>(menu.hover)].help;
        if (!help.empty()) m_PanelText = help;
    }
    if (menu.speaker) m_PanelSpeaker = menu.speaker;
}

int CMainMapScene::HitMenuItem(int x, int y) const {
    CRect panel = PanelRect();
    CPoint p{x - panel.left, y - panel.top};
    for (int i = 0; i < m_PanelMenu.count && i < 4; ++i) {
        CRect r = m_PanelMenu.count == 4 ? kRows4[static_cast<size_t>(i)]
                  : i < 3                ? kRows3[static_cast<size_t>(i)]
                                         : CRect{};
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
    }
    return -1;
}

}  // namespace valdane
