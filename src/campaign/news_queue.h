#pragma once
// The announcements waiting to be shown on the strategy map, one after another.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/image.h"

namespace valdane {

class CWarrior;

struct CNews {
    CWarrior* m_Speaker = nullptr;  // whose face is shown, or none
    std::string m_Text;
    std::unique_ptr<IImage> m_Picture;
    std::uint32_t m_QueuedAt = 0;  // tick count when it was queued
    std::uint32_t m_Duration = 0;  // how long it stays up, in milliseconds
    int m_Extra = 0;               // used by the map

    // Loads the named picture (magenta transparent); false when it is missing.
    bool SetPicture(IImageLoader* images, std::string_view name);
    bool IsEmpty() const {
        return !m_Speaker && m_Text.empty() && !m_Picture && m_QueuedAt == 0 && m_Duration == 0;
    }
};

class NewsQueue {
  public:
    static constexpr int kCapacity = 10;

    // False (and dropped) when the queue is full or the announcement holds nothing at all.
    bool Add(CNews news);
    CNews* Front() { return m_Count ? &m_Items[0] : nullptr; }
    void PopFront();
    void Clear();
    int Count() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }

    bool m_Started = false;  // the map has begun showing the queue

  private:
    std::array<CNews, kCapacity> m_Items;
    int m_Count = 0;
};

}  // namespace valdane
