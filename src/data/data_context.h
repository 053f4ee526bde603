#pragma once
// What a list needs to load itself: where the tables come from and who loads pictures.
#include "data/image.h"
#include "data/param_table.h"

namespace valdane {

struct CDataContext {
    const ITableSource* tables = nullptr;  // null: no tables, the lists stay empty
    IImageLoader* images = nullptr;        // null: no pictures

    std::optional<ParamTable> Open(int id) const {
        if (!tables) return std::nullopt;
        auto bytes = tables->Open(id);
        if (!bytes) return std::nullopt;
        return ParamTable(*bytes);
    }
    std::unique_ptr<IImage> Image(std::string_view name, EImageUse use) const {
        return images ? images->LoadImage(name, use) : nullptr;
    }
};

// The linear search by id every list uses; null for 999 or an id not present.
template <typename Record>
Record* FindById(std::vector<Record>& records, int id) {
    if (id == 999) return nullptr;
    for (auto& r : records)
        if (r.m_Id == id) return &r;
    return nullptr;
}
template <typename Record>
const Record* FindById(const std::vector<Record>& records, int id) {
    return FindById(const_cast<std::vector<Record>&>(records), id);
}

template <typename Record>
Record* FindByNameIn(std::vector<Record>& records, std::string_view name) {
    if (name.empty()) return nullptr;
    for (auto& r : records)
        if (r.m_Name == name) return &r;
    return nullptr;
}

}  // namespace valdane
