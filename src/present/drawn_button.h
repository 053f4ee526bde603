#pragma once
// CDrawnButton: the three-picture button of dialogs and screens (normal, pushed,
// highlighted; each keyed magenta, any may be missing). Its rectangle is relative to its
// dialog's corner; it draws itself into the target scene's back buffer and presents its
// rectangle. A click is a press and a release both on the button; while pressed the mouse is
// captured, moving off shows it normal and moving back shows it pressed.
#include <memory>
#include <string_view>

#include "core/geometry.h"
#include "present/surface.h"

namespace valdane {

class CPopupDialog;
class CScene;

class CDrawnButton {
  public:
    CDrawnButton(CPopupDialog* dialog, CScene* target);
    CDrawnButton(CPopupDialog* dialog, CScene* target, CRect rect, std::string_view normalName,
                 std::string_view pushName, std::string_view hilightName, int id = -1);
    virtual ~CDrawnButton();

    void LoadImages(std::string_view normalName, std::string_view pushName,
                    std::string_view hilightName);
    void SetRect(CRect rect) { m_Rect = rect; }
    void Draw();
    // Points in dialog coordinates.
    bool OnMouseMove(int x, int y);
    bool OnLButtonDown(int x, int y);
    bool OnLButtonUp(int x, int y);

    bool Hit(int x, int y) const { return m_Rect.Contains(x, y); }

    CPopupDialog* m_Dialog;
    CScene* m_Target;
    CRect m_Rect;
    std::unique_ptr<CSurface> m_Normal;
    std::unique_ptr<CSurface> m_Push;
    std::unique_ptr<CSurface> m_Hilight;
    int m_Id = -1;
    std::uint8_t m_Captured = 0;
    std::uint8_t m_Pressed = 0;
    std::uint8_t m_Hover = 0;

  private:
    void DrawPicture(const CSurface* picture);
};

}  // namespace valdane
