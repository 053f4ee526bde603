#pragma once
// The battle's pictures by pack entry name ("battle\\_back\\kusa", "Face\\012"): the battle
// names its sprites, panels and faces as they lie in the image packs, without going through
// the catalogue's logical names. The loader reads them through a catalogue's image pack
// directory: the game's own (GameCatalog()) unless it was given one or opened a data folder.
#include <memory>
#include <string>
#include <string_view>

#include "data/image.h"
#include "present/image_catalog.h"

namespace valdane {

class CPackEntryImages final : public IImageLoader {
  public:
    // The catalogue whose image directory names the entries; null: the game's catalogue at
    // the moment of each load.
    explicit CPackEntryImages(const CImageCatalog* catalog = nullptr) : m_Catalog(catalog) {}

    // Reads the image directory of a data folder ("<dataDir>/01/index.dat") into a catalogue
    // of the loader's own, which it uses from then on. False when the directory cannot be
    // read (the loader then finds no picture).
    bool Open(const std::string& dataDir);

    // Magenta- or white-keyed, plain, or with its exact colours for reading, by use. Null
    // when the entry is missing or its picture cannot be read.
    std::unique_ptr<IImage> LoadImage(std::string_view entryName, EImageUse use) override;

  private:
    const CImageCatalog* Catalog() const;

    const CImageCatalog* m_Catalog = nullptr;
    std::unique_ptr<CImageCatalog> m_Own;
};

}  // namespace valdane
