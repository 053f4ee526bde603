#pragma once
// The picture catalogue of the built data folder, loaded the way the program loads it: the
// five data folders of dataDir, the program's own catalogue table and the pack directories.
#include <string>

#include "data/builtin_tables.h"
#include "present/image_catalog.h"

namespace valdane::testing {

// False when the table or the pack directories cannot be read (the content is not built).
inline bool LoadBuiltCatalogue(CImageCatalog& catalog, std::string dataDir) {
    if (!dataDir.empty() && dataDir.back() != '/') dataDir += '/';
    catalog.m_BitmapPath = dataDir + "01/";
    catalog.m_ScriptPath = dataDir + "02/";
    catalog.m_BgmPath = dataDir + "03/";
    catalog.m_MovePath = dataDir + "04/";
    catalog.m_SoundPath = dataDir + "05/";
    auto table = BuiltInTables().Open(kTableImages);
    if (!table) return false;
    catalog.LoadCatalogue(*table);
    return catalog.LoadDirectories();
}

}  // namespace valdane::testing
