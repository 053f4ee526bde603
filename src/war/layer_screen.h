#pragma once
// The numbered layers the war, tactic and result screens are composed from: image layers
// (a picture at a position, keyed magenta unless said otherwise, shown or hidden), text
// layers (128 of them: a position, a box, the text, a colour, shown or hidden; drawn with
// the screen's font over the pictures on every repaint) and hot rectangles (the menus' hit
// tests). Layer numbers are fixed per screen element by the screen that uses them; higher
// image layers are drawn over lower ones.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/geometry.h"
#include "present/surface.h"
#include "present/text.h"

namespace valdane {

class CFontFace;

class CLayerScreen {
  public:
    static constexpr int kTextLayers = 128;

    // Image layers. SetImage loads a catalogue picture (false, and the layer empty, when
    // it cannot be loaded).
    bool SetImage(int layer, std::string_view name, CPoint at, bool visible = true,
                  bool keyed = true);
    void SetImageSurface(int layer, std::unique_ptr<CSurface> surface, CPoint at,
                         bool visible = true, bool keyed = true);
    void MoveImage(int layer, CPoint at);
    void ShowImage(int layer, bool visible);
    bool ImageVisible(int layer) const;
    CSurface* Image(int layer) const;
    CRect ImageRect(int layer) const;  // empty when the layer has no picture
    void ClearImage(int layer);

    // Text layers 0..127 (others are ignored). The text is Big5 with colour tags; format as
    // DrawTaggedText takes it.
    void SetText(int layer, CPoint at, std::string_view big5, std::uint32_t colour = kWhite,
                 CSize box = {256, 80}, unsigned format = DT_LEFT | DT_WORDBREAK);
    void ShowText(int layer, bool visible);
    bool TextVisible(int layer) const;
    const std::string& Text(int layer) const;

    // Hot rectangles.
    void SetHot(int id, CRect rect, bool active = true);
    void ActivateHot(int id, bool active);
    bool HotActive(int id) const;
    // The lowest-numbered active hot rectangle holding the point, -1 when none.
    int HitTest(int x, int y) const;

    // Draws base (when given) over rect (all of the screen when null), then the visible image
    // layers in layer order and the visible text layers with font, clipped to rect.
    void Compose(CSurface& back, const CSurface* base, CFontFace* font,
                 const CRect* rect = nullptr) const;

    void Clear();

  private:
    struct CImageLayer {
        std::unique_ptr<CSurface> surface;
        CPoint at;
        bool visible = true;
        bool keyed = true;
    };
    struct CTextLayer {
        CPoint at;
        CSize box{256, 80};
        std::string text;
        std::uint32_t colour = kWhite;
        unsigned format = DT_LEFT | DT_WORDBREAK;
        bool visible = false;
    };
    struct CHot {
        CRect rect;
        bool active = true;
    };
    std::map<int, CImageLayer> m_Images;
    CTextLayer m_Texts[kTextLayers];
    std::map<int, CHot> m_Hots;
};

}  // namespace valdane
