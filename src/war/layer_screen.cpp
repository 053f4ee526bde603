/*
 * Keeps pictures, texts and hot rectangles under the numbers their screen gives them, and paints
 * them together on request. The Set methods create or overwrite a whole entry, while the Move,
 * Show and Activate methods change only what is already there and ignore unknown numbers. None of
 * them draws, so a change is seen only after the next Compose. Compose itself alters no layer and
 * can be repeated for any part of the screen.
 */
#include "war/layer_screen.h"

#include "present/image_catalog.h"

namespace valdane {

namespace {

// Text returns a reference, so a layer number out of range needs a string that outlives the call.
const std::string kNoText;

}  // namespace

// A failed load still goes through SetImageSurface with a null surface, so the layer's former
// picture does not linger.
bool CLayerScreen::SetImage(int layer, std::string_view name, CPoint at, bool visible, bool keyed) {
    std::unique_ptr<CSurface> s = LoadSurface(name);
    bool ok = s != nullptr;
    SetImageSurface(layer, std::move(s), at, visible, keyed);
    return ok;
}

// Takes ownership of the surface and frees the layer's former one, which ends the life of pointers
// handed out by Image. A null surface keeps the entry with its position but draws nothing.
void CLayerScreen::SetImageSurface(int layer, std::unique_ptr<CSurface> surface, CPoint at,
                                   bool visible, bool keyed) {
    if (surface && keyed) surface->SetColorKey(kMagentaKey);
    CImageLayer& l = m_Images[layer];
    l.surface = std::move(surface);
    l.at = at;
    l.visible = visible;
    l.keyed = keyed;
}

void CLayerScreen::MoveImage(int layer, CPoint at) {
    auto it = m_Images.find(layer);
    if (it != m_Images.end()) it->second.at = at;
}

void CLayerScreen::ShowImage(int layer, bool visible) {
    auto it = m_Images.find(layer);
    if (it != m_Images.end()) it->second.visible = visible;
}

// A layer set to visible still counts as hidden while it has no picture.
bool CLayerScreen::ImageVisible(int layer) const {
    auto it = m_Images.find(layer);
    return it != m_Images.end() && it->second.visible && it->second.surface;
}

// The pointer is borrowed: it ends with the layer's next picture, ClearImage or Clear.
CSurface* CLayerScreen::Image(int layer) const {
    auto it = m_Images.find(layer);
    return it != m_Images.end() ? it->second.surface.get() : nullptr;
}

CRect CLayerScreen::ImageRect(int layer) const {
    auto it = m_Images.find(layer);
    if (it == m_Images.end() || !it->second.surface) return {};
    const CImageLayer& l = it->second;
    return {l.at.x, l.at.y, l.at.x + l.surface->Width(), l.at.y + l.surface->Height()};
}

void CLayerScreen::ClearImage(int layer) { m_Images.erase(layer); }

// Replaces every property of the layer and shows it, even if ShowText had hidden it before.
void CLayerScreen::SetText(int layer, CPoint at, std::string_view big5, std::uint32_t colour,
                           CSize box, unsigned format) {
    if (layer < 0 || layer >= kTextLayers) return;
    CTextLayer& t = m_Texts[layer];
    t.at = at;
    t.box = box;
    t.text.assign(big5);
    t.colour = colour;
    t.format = format;
    t.visible = true;
}

void CLayerScreen::ShowText(int layer, bool visible) {
    if (layer >= 0 && layer < kTextLayers) m_Texts[layer].visible = visible;
}

bool CLayerScreen::TextVisible(int layer) const {
    return layer >= 0 && layer < kTextLayers && m_Texts[layer].visible;
}

const std::string& CLayerScreen::Text(int layer) const {
    return layer >= 0 && layer < kTextLayers ? m_Texts[layer].text : kNoText;
}

void CLayerScreen::SetHot(int id, CRect rect, bool active) { m_Hots[id] = CHot{rect, active}; }

void CLayerScreen::ActivateHot(int id, bool active) {
    auto it = m_Hots.find(id);
    if (it != m_Hots.end()) it->second.active = active;
}

bool CLayerScreen::HotActive(int id) const {
    auto it = m_Hots.find(id);
    return it != m_Hots.end() && it->second.active;
}

int CLayerScreen::HitTest(int x, int y) const {
    // The map runs through its ids in ascending order. Where 3 and 7 overlap, 3 is hit, and 7 only
    // once 3 is inactive.
    for (const auto& [id, hot] : m_Hots)
        if (hot.active && hot.rect.Contains(x, y)) return id;
    return -1;
}

void CLayerScreen::Compose(CSurface& back, const CSurface* base, CFontFace* font,
                           const CRect* rect) const {
    CRect clip = rect ? Intersect(*rect, {0, 0, back.Width(), back.Height()})
                      : CRect{0, 0, back.Width(), back.Height()};
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    if (base) FastCopy(back, clip.left, clip.top, *base, clip, false);
    for (const auto& [id, l] : m_Images) {
        if (!l.visible || !l.surface) continue;
        CRect where{l.at.x, l.at.y, l.at.x + l.surface->Width(), l.at.y + l.surface->Height()};
        CRect part = Intersect(where, clip);
        if (part.right <= part.left || part.bottom <= part.top) continue;
        // The visible part in the picture's own coordinates. An 80 by 40 picture at (100, 50) with
        // a clip from (120, 60) to (300, 200) shows {120, 60, 180, 90}, read from {20, 10, 80,
        // 40}.
        CRect src{part.left - l.at.x, part.top - l.at.y, part.right - l.at.x, part.bottom - l.at.y};
        FastCopy(back, part.left, part.top, *l.surface, src, l.keyed);
    }
    if (!font) return;
    for (const CTextLayer& t : m_Texts) {
        if (!t.visible || t.text.empty()) continue;
        CRect box{t.at.x, t.at.y, t.at.x + t.box.cx, t.at.y + t.box.cy};
        // The overlap only decides whether the text is drawn. The layout uses the full box, so
        // line breaks stay the same in a partial repaint.
        CRect part = Intersect(box, clip);
        if (part.right <= part.left || part.bottom <= part.top) continue;
        CTextDC dc(&back, font, t.colour);
        // White text goes to the plain tagged drawing; another colour is drawn outlined in that
        // colour.
        if (t.colour == kWhite)
            DrawTaggedText(dc, t.text, box, t.format);
        else
            DrawOutlinedTextColor(dc, t.text, box, t.format, t.colour);
    }
}

void CLayerScreen::Clear() {
    m_Images.clear();
    // The text layers are a fixed array, so they are reset to hidden and empty instead of removed.
    for (CTextLayer& t : m_Texts) t = CTextLayer{};
    m_Hots.clear();
}

}  // namespace valdane
