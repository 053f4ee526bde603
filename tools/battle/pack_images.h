#pragma once
// The battle's pictures read from a data folder's image packs, so that written frames show the
// built art. The battle names most of its pictures by pack entry ("battle\_back\iwa1"), a few
// screens' pictures by catalogue name: a name is looked up in the catalogue first, then taken
// as the entry itself.
#include <memory>
#include <string>

#include "data/image.h"
#include "present/image_catalog.h"

namespace valdane {

class CPackImageLoader final : public IImageLoader {
  public:
    // False when the folder holds no image directory (01/index.dat).
    bool Open(const std::string& dataFolder);
    std::unique_ptr<IImage> LoadImage(std::string_view name, EImageUse use) override;

  private:
    CImageCatalog m_Catalog;
};

}  // namespace valdane
