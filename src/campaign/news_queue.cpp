/*
 * Keeps up to ten announcements in arrival order, with the oldest in slot 0; they are moved, not
 * copied, because each owns its picture.
 */
#include "campaign/news_queue.h"

#include <utility>

namespace valdane {

bool CNews::SetPicture(IImageLoader* images, std::string_view name) {
    m_Picture = images ? images->LoadImage(name, EImageUse::Sprite) : nullptr;
    return m_Picture != nullptr;
}

bool NewsQueue::Add(CNews news) {
    if (m_Count >= kCapacity || news.IsEmpty()) return false;
    m_Items[static_cast<size_t>(m_Count++)] = std::move(news);
    return true;
}

void NewsQueue::PopFront() {
    if (m_Count == 0) return;
    for (int i = 1; i < m_Count; ++i)
        m_Items[static_cast<size_t>(i - 1)] = std::move(m_Items[static_cast<size_t>(i)]);
    // With a single item nothing was shifted, so this assignment is what releases its picture.
    m_Items[static_cast<size_t>(--m_Count)] = CNews{};
}

void NewsQueue::Clear() {
    for (auto& n : m_Items) n = CNews{};
    m_Count = 0;
    m_Started = false;
}

}  // namespace valdane
