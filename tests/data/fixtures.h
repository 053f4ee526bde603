/*
 * Stands in for the data files and the picture loader, so that a test can state its input in code.
 * Tables are kept as text by id, pictures as factories by name, and both are handed to the lists
 * under test through the interfaces they load from.
 */
#pragma once
// Small tables and pictures that tests build themselves.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/param_table.h"

namespace valdane::testing {

class CFixtureTables final : public ITableSource {
  public:
    void Set(int id, std::string bytes) { m_Tables[id] = std::move(bytes); }
    std::optional<std::string_view> Open(int id) const override {
        // The view points into the stored string, so it holds until Set replaces that id or this
        // object ends.
        auto it = m_Tables.find(id);
        if (it == m_Tables.end()) return std::nullopt;
        return std::string_view(it->second);
    }

  private:
    std::map<int, std::string> m_Tables;
};

// A picture of one colour per pixel, given row by row.
class CFixtureImage final : public IImage {
  public:
    CFixtureImage(int w, int h, std::uint32_t fill) : m_W(w), m_H(h), m_Pixels(w * h, fill) {}
    int Width() const override { return m_W; }
    int Height() const override { return m_H; }
    bool PixelColor(int x, int y, std::uint32_t& color) const override {
        if (x < 0 || y < 0 || x >= m_W || y >= m_H) return false;
        // Pixels lie row after row: in a picture 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
        color = m_Pixels[static_cast<size_t>(y * m_W + x)];
        return true;
    }
    // The caller must keep x and y inside the picture; the index is not checked here.
    void Set(int x, int y, std::uint32_t color) {
        m_Pixels[static_cast<size_t>(y * m_W + x)] = color;
    }

  private:
    int m_W, m_H;
    std::vector<std::uint32_t> m_Pixels;
};

// Hands out pictures by name; names not registered are missing.
class CFixtureImages final : public IImageLoader {
  public:
    std::map<std::string, std::function<std::unique_ptr<IImage>()>> pictures;
    std::vector<std::string> requested;

    std::unique_ptr<IImage> LoadImage(std::string_view name, EImageUse) override {
        // The name is noted before the lookup, so missing pictures are recorded too. A found
        // factory runs on each load and its result goes to the caller.
        requested.emplace_back(name);
        auto it = pictures.find(std::string(name));
        return it == pictures.end() ? nullptr : it->second();
    }
};

}  // namespace valdane::testing
