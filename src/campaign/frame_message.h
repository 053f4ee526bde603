#pragma once
// The menu model of the message panel: up to four commands, the hovered one and the face
// shown beside them. The player's month menu is one of these (m_CommandMenu).
#include <array>
#include <string>
#include <utility>

namespace valdane {

class CWarrior;

struct CommandMenuItem {
    std::string label;
    std::string help;
    int id = -1;

    void Reset() { *this = CommandMenuItem{}; }
    bool IsValid() const { return id >= 0 && !label.empty(); }
};

class CFrameMessage {
  public:
    static constexpr int kMaxItems = 4;

    int kind = 0;
    int count = 0;
    int hover = -1;
    CWarrior* speaker = nullptr;
    std::array<CommandMenuItem, kMaxItems> items;
    int visible = 0;

    void Clear() { *this = CFrameMessage{}; }
    // A fifth item, or one without a label or with a negative id, is refused: the panel
    // would show a row that can neither be read nor chosen.
    bool AddItem(std::string label, std::string help, int id) {
        return AddItem(CommandMenuItem{std::move(label), std::move(help), id});
    }
    bool AddItem(CommandMenuItem item) {
        if (count >= kMaxItems || !item.IsValid()) return false;
        items[static_cast<size_t>(count++)] = std::move(item);
        return true;
    }
    int IdAt(int index) const {
        return index >= 0 && index < count ? items[static_cast<size_t>(index)].id : -1;
    }
};

}  // namespace valdane
