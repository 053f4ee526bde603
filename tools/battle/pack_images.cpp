/*
 * Open points the catalogue at the 01 folder and loads its index; LoadImage then resolves a name,
 * turns the bitmap into a surface and sets the see-through colour its use calls for. Open has to
 * run first, since it fills both lookups.
 */
#include "pack_images.h"

#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "present/bmp.h"

namespace valdane {

bool CPackImageLoader::Open(const std::string& dataFolder) {
    std::string folder =
        dataFolder.empty() || dataFolder.back() == '/' ? dataFolder : dataFolder + "/";
    m_Catalog.m_BitmapPath = folder + "01/";
    if (auto table = BuiltInTables().Open(kTableImages)) m_Catalog.LoadCatalogue(*table);
    return m_Catalog.ImageDirectory().Load(m_Catalog.m_BitmapPath + "index.dat");
}

std::unique_ptr<IImage> CPackImageLoader::LoadImage(std::string_view name, EImageUse use) {
    std::string entry = m_Catalog.FindImage(name);
    auto dib = m_Catalog.ReadImageEntry(entry.empty() ? name : entry);
    if (!dib) return nullptr;
    auto surface = std::make_unique<CSurface>(DibToSurface(*dib));
    // A use other than these two gets no colour key.
    if (use == EImageUse::Sprite) surface->SetColorKey(kMagentaKey);
    if (use == EImageUse::SpriteWhiteKey) surface->SetColorKey(Rgb565(255, 255, 255));
    return std::make_unique<CSurfaceImage>(std::move(surface), std::nullopt);
}

}  // namespace valdane
