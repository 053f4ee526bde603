/*
 * Loads pictures by pack entry name through an image catalogue and turns each into the form its
 * use asks for.
 */
#include "present/pack_entry_images.h"

#include <optional>

namespace valdane {

bool CPackEntryImages::Open(const std::string& dataDir) {
    m_Own = std::make_unique<CImageCatalog>();
    m_Own->m_BitmapPath = dataDir + "/01/";
    // Set before the load, so after a failure the loader stays with its own catalogue and does not
    // fall back to the game's.
    m_Catalog = m_Own.get();
    return m_Own->ImageDirectory().Load(m_Own->m_BitmapPath + "index.dat");
}

const CImageCatalog* CPackEntryImages::Catalog() const {
    return m_Catalog ? m_Catalog : GameCatalog();
}

std::unique_ptr<IImage> CPackEntryImages::LoadImage(std::string_view entryName, EImageUse use) {
    const CImageCatalog* catalog = Catalog();
    if (!catalog) return nullptr;
    auto dib = catalog->ReadImageEntry(entryName);
    if (!dib) return nullptr;
    // This use keeps the decoded bitmap itself; the others go through a 16-bit surface, which
    // would round the colours.
    if (use == EImageUse::Bitmap) return std::make_unique<CSurfaceImage>(nullptr, std::move(dib));
    auto surface = std::make_unique<CSurface>(DibToSurface(*dib));
    if (use == EImageUse::Sprite) surface->SetColorKey(kMagentaKey);
    if (use == EImageUse::SpriteWhiteKey) surface->SetColorKey(Rgb565(255, 255, 255));
    return std::make_unique<CSurfaceImage>(std::move(surface), std::nullopt);
}

}  // namespace valdane
