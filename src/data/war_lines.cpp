// What is said on the war's screens. Provisional: one plain line per situation for every
// style; the content's own dialogue replaces this file.
#include "data/war_lines.h"

#include <array>

#include "core/big5_literal.h"

namespace valdane {

namespace {

constexpr std::array<std::string_view, static_cast<size_t>(EWarLine::Count)> kLines{
    "敵軍來了，主公，請選出迎戰的武將。"_b5,
    "敵軍包圍了我們的城池！"_b5,
    "我軍已包圍敵城。"_b5,
    "要撤出這場戰爭嗎？"_b5,
    "的地方。"_b5,
    "的狀態。"_b5,
    "技能值不足，無法使用。"_b5,
    "這種天候與地形無法使用。"_b5,
    "敵軍撤退了，我軍獲勝！"_b5,
    "敵軍逃回城裡了，準備攻城！"_b5,
    "這一仗我們贏了！"_b5,
    "我軍武將撤退了。"_b5,
    "我軍戰敗了……"_b5,
    "城池被封鎖了！"_b5,
    "我軍兵力幾乎全滅了！"_b5,
    "我軍士氣低落，要小心。"_b5,
    "敵軍已無再戰之力。"_b5,
    "我軍突破了敵陣，敵軍士氣大跌！"_b5,
    "我們的城池被封鎖了！"_b5,
    "城牆倒了……我們輸了。"_b5,
    "守住了，敵軍撤退了！"_b5,
    "敵軍攻破了一道城牆！"_b5,
    "我軍的防守還撐得住。"_b5,
    "敵軍閉城不出。"_b5,
    "攻下城池了！"_b5,
    "沒能攻下城池。"_b5,
    "我軍佔了上風！"_b5,
    "敵軍的防守很堅固。"_b5,
    "對方不肯聽。"_b5,
    "對方動搖了！"_b5,
    "撤兵吧。"_b5,
    "來者何人，報上名來！"_b5,
    "我來取你的首級！"_b5,
};

}  // namespace

std::string_view WarLine(EWarLine line, int style) {
    (void)style;
    auto i = static_cast<size_t>(line);
    return i < kLines.size() ? kLines[i] : std::string_view{};
}

}  // namespace valdane
