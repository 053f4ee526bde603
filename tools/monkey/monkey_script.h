#pragma once
// The monkey's input: a random input script (the format of --input) drawn from a seed. Most
// events land where the game happens (the command panel, the dialogs' buttons and lists, the
// system menu, the map's countries, the war scene's places and menus), so a campaign really
// moves on: trades, conscriptions, wars, saves and loads. A share is fully random: any event
// anywhere, any key.
#include <cstdint>
#include <string>
#include <vector>

namespace valdane {

struct CMonkeyPlan {
    std::uint32_t seed = 1;
    int events = 10000;  // input events (clicks, keys, moves), not counting the waits
    // When false, the monkey steers past the system menu's end of the game: its own trips to
    // the menu pick the other rows, and every other right-button event is followed at once by
    // a click on one of them (or on the cancel button), so that no later event picks it.
    bool endGame = false;
};

// The script's text: a comment with the plan, then one event a line. The same plan gives the
// same text on every machine. times, when given, receives each event's time on the game's
// clock, in order.
std::string MonkeyScript(const CMonkeyPlan& plan, std::vector<std::uint32_t>* times = nullptr);

// The small generator the monkey draws from (a 64-bit xorshift, the same everywhere).
class CMonkeyDice {
  public:
    explicit CMonkeyDice(std::uint64_t seed);
    std::uint64_t Next();
    // 0 .. n-1 (n > 0).
    int Below(int n);
    // low .. high.
    int Between(int low, int high) { return low + Below(high - low + 1); }

  private:
    std::uint64_t m_State;
};

}  // namespace valdane
