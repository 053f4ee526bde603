#include "monkey_script.h"

#include <iterator>

namespace valdane {

namespace {

struct CSpot {
    int x, y;
};

// The buttons of the drawn dialogs: OK and Yes, the amount dialog's confirmation, the choice
// lists' first rows, the item and result screens' buttons.
constexpr CSpot kDialogButtons[] = {{570, 408}, {320, 362}, {264, 327}, {240, 286}, {362, 292},
                                    {362, 298}, {320, 300}, {435, 322}, {478, 366}, {498, 412},
                                    {320, 420}, {322, 250}, {240, 186}, {240, 211}, {240, 261},
                                    {320, 268}, {320, 310}, {320, 334}};

// The war scene: the five places of the front line and the two columns of warriors beside
// them, and the rows of its menu (opened by the right button).
constexpr CSpot kWarSpots[] = {{586, 62},  {498, 112}, {586, 162}, {498, 212},
                               {586, 262}, {320, 203}, {320, 232}, {320, 261}};

// The system menu's rows, top to bottom; the last but one ends the game.
constexpr int kSystemMenuRows[] = {172, 189, 206, 223, 240, 264, 282, 329, 306};
constexpr int kSystemMenuSafeRows = 8;  // all but the end of the game
constexpr int kLoadRow = 264, kSaveRow = 282;
// The answer Yes of the message panel, and the save dialog's five slots.
constexpr CSpot kYes{570, 408};
constexpr int kSlotRows[] = {251, 279, 307, 335, 362};

// Keys the scenes answer to, and a few they do not.
constexpr const char* kKeys[] = {
    "Return", "Escape",   "Space", "Tab",    "Left",   "Up",  "Right", "Down", "Home",     "End",
    "PageUp", "PageDown", "Back",  "Delete", "Insert", "Y",   "N",     "A",    "S",        "L",
    "Q",      "1",        "2",     "3",      "F1",     "F10", "Num5",  "Add",  "Subtract", "Pause"};

constexpr const char* kAnyEvent[] = {"move",  "down",   "up",  "rdown",    "rup",
                                     "click", "rclick", "dbl", "dblclick", "rdbl"};

template <typename T, size_t N>
const T& Pick(CMonkeyDice& dice, const T (&items)[N]) {
    return items[dice.Below(static_cast<int>(N))];
}

class CWriter {
  public:
    CWriter(CMonkeyDice& dice, std::string& out, std::uint32_t start,
            std::vector<std::uint32_t>* times)
        : m_Dice(dice), m_Out(out), m_Time(start), m_Times(times) {}

    // The time before the next event: mostly quick, now and then long enough for a timed
    // announcement or a battle's round to run out.
    void Gap() {
        int roll = m_Dice.Below(100);
        int ms = roll < 70   ? m_Dice.Between(40, 400)
                 : roll < 95 ? m_Dice.Between(400, 1500)
                             : m_Dice.Between(1500, 4000);
        m_Out += "+" + std::to_string(ms) + " ";
        m_Time += static_cast<std::uint32_t>(ms);
        if (m_Times) m_Times->push_back(m_Time);
    }
    void Event(const char* what, int x, int y) {
        Steer(what);
        Gap();
        m_Out += std::string(what) + " " + std::to_string(Clamp(x, 639)) + " " +
                 std::to_string(Clamp(y, 479)) + "\n";
    }
    void Key(const char* name) {
        Gap();
        m_Out += std::string("key ") + name + "\n";
    }
    int Jitter(int v, int by) { return v + m_Dice.Between(-by, by); }

    // After any right-button event the system menu may be open: when the monkey steers past
    // the end of the game, its next event runs one of the other rows (or the cancel button),
    // so no later click or move can pick that row by chance.
    bool m_SteerPastEndGame = true;
    bool m_MenuMayBeOpen = false;

  private:
    void Steer(const char* what) {
        if (m_SteerPastEndGame && what[0] == 'r') m_MenuMayBeOpen = true;
    }

    static int Clamp(int v, int high) { return v < 0 ? 0 : v > high ? high : v; }
    CMonkeyDice& m_Dice;
    std::string& m_Out;
    std::uint32_t m_Time;
    std::vector<std::uint32_t>* m_Times;
};

}  // namespace

CMonkeyDice::CMonkeyDice(std::uint64_t seed)
    : m_State(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (m_State == 0) m_State = 1;
}

std::uint64_t CMonkeyDice::Next() {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 7;
    m_State ^= m_State << 17;
    return m_State;
}

int CMonkeyDice::Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % unsigned(n)); }

std::string MonkeyScript(const CMonkeyPlan& plan, std::vector<std::uint32_t>* times) {
    CMonkeyDice dice(plan.seed);
    // The first event comes after the first map has opened.
    constexpr std::uint32_t kStart = 1500;
    std::string out = "# monkey seed " + std::to_string(plan.seed) + " events " +
                      std::to_string(plan.events) + "\nat 500 wait 1000\n";
    if (times) times->clear();
    CWriter w(dice, out, kStart, times);
    w.m_SteerPastEndGame = !plan.endGame;
    int made = 0;
    auto safeRow = [&] {
        w.Event("click", dice.Between(285, 355),
                w.Jitter(kSystemMenuRows[dice.Below(kSystemMenuSafeRows)], 3));
    };
    while (made < plan.events) {
        int roll = dice.Below(100);
        if (w.m_MenuMayBeOpen) {
            w.m_MenuMayBeOpen = false;
            safeRow();
        } else if (roll < 24) {
            // The command panel: one of its rows.
            w.Event("click", dice.Between(534, 626), w.Jitter(408 + 19 * dice.Below(4), 4));
        } else if (roll < 40) {
            // The map and the message panel: news clicked away, a country picked.
            w.Event("click", dice.Between(20, 620), dice.Between(90, 350));
        } else if (roll < 54) {
            const CSpot& s = Pick(dice, kDialogButtons);
            w.Event("click", w.Jitter(s.x, 3), w.Jitter(s.y, 3));
        } else if (roll < 58) {
            // A row of a dialog's list.
            w.Event(dice.Below(4) ? "click" : "dblclick", dice.Between(200, 440),
                    dice.Between(160, 380));
        } else if (roll < 66) {
            const CSpot& s = Pick(dice, kWarSpots);
            w.Event("click", w.Jitter(s.x, 4), w.Jitter(s.y, 4));
        } else if (roll < 73) {
            // The right button: a cancel, or the system menu (the war scene's menu).
            w.Event("rclick", dice.Between(100, 540), dice.Between(100, 380));
        } else if (roll < 78) {
            // A trip to the system menu: an information dialog, the line-up, the options,
            // loading or saving (and, when the plan allows it, the end of the game).
            w.Event("rclick", w.Jitter(320, 40), w.Jitter(200, 30));
            int trip = dice.Below(100);
            if (trip < 60) {
                // Saving or loading: the row, Yes, a slot.
                w.Event("click", dice.Between(285, 355),
                        w.Jitter(trip < 35 ? kSaveRow : kLoadRow, 3));
                w.Event("click", w.Jitter(kYes.x, 3), w.Jitter(kYes.y, 3));
                w.Event("click", dice.Between(250, 390), w.Jitter(Pick(dice, kSlotRows), 5));
                made += 3;
            } else if (plan.endGame) {
                w.Event("click", dice.Between(285, 355), w.Jitter(Pick(dice, kSystemMenuRows), 3));
                ++made;
            } else {
                safeRow();
                ++made;
            }
            w.m_MenuMayBeOpen = false;
        } else if (roll < 84) {
            w.Key(Pick(dice, kKeys));
        } else if (roll < 88) {
            w.Event("move", dice.Between(0, 639), dice.Between(0, 479));
        } else {
            // Anything anywhere.
            w.Event(Pick(dice, kAnyEvent), dice.Between(0, 639), dice.Between(0, 479));
        }
        ++made;
    }
    return out;
}

}  // namespace valdane
