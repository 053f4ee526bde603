#pragma once
// Input scripts: a text file of timed input events that the program plays in place of the
// player (--input), and the same format written from a player's own game (--record).
//
// One event a line; "#" starts a comment, blank lines are skipped. Times are milliseconds of
// the game's clock since the program started. A line may start with its time:
//   at 1200 click 320 240     at game time 1200
//   +250 key Return           250 ms after the line before
//   key Escape                no time: right after the line before
// The events:
//   move X Y                  the mouse moves to (X, Y) of the 640 x 480 picture
//   down X Y / up X Y         the left button pressed / released there
//   rdown X Y / rup X Y       the right button
//   dbl X Y / rdbl X Y        the second press of a double click (left / right)
//   click X Y / rclick X Y    press and release there (a move first when the mouse was
//                             elsewhere); dblclick X Y: down, up, dbl, up
//   key NAME                  a key: Return, Escape, Space, Tab, Back, Left, Up, Right, Down,
//                             Home, End, PageUp, PageDown, Insert, Delete, Shift, Control,
//                             Pause, F1..F12, A..Z, 0..9, Num0..Num9, Multiply, Add,
//                             Subtract, Decimal, Divide (any case)
//   wait N                    nothing happens for N ms (the next line's time moves on)
//   shot FILE                 the picture on the screen now, written as a PNG
//   close                     the window's close button (ignored while the screen blocks it)
//   quit                      the program ends (the window closes whatever the screen does)
//   lag N                     the game's clock jumps N ms (a recording of a game on the real
//                             clock notes where the program was busy)
//   play                      the player takes over: real input counts again and the program
//                             goes on after the script (nothing may follow)
// The first line may be a header with the run's starting state (as --record writes it):
//   start rand-state 1 clock fixed
// An event happens at the first moment the program waits for input at or after its time.
// When the last line has happened the program quits, unless the script ends with "play".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdane {

enum class EScriptAction {
    Move,
    LDown,
    LUp,
    LDouble,
    RDown,
    RUp,
    RDouble,
    Click,
    RClick,
    DoubleClick,
    Key,
    Wait,
    Shot,
    Close,
    Quit,
    Lag,
    Play,
};

struct CScriptLine {
    int line = 0;            // its line number in the file
    std::uint32_t time = 0;  // when it happens, on the game's clock
    EScriptAction action = EScriptAction::Wait;
    int x = 0, y = 0;
    unsigned key = 0;      // virtual-key code
    std::uint32_t ms = 0;  // wait and lag
    std::string file;      // shot
};

struct CInputScript {
    std::optional<std::uint32_t> randState;  // from the header
    std::optional<bool> fixedClock;          // from the header
    std::vector<CScriptLine> lines;
    std::uint32_t endTime = 0;  // after the last line and its wait
    bool endsWithPlay = false;
};

// Reads a script; on a mistake nothing, and *error says what is wrong ("line 7: ...").
std::optional<CInputScript> ParseInputScript(std::string_view text, std::string* error);

// The virtual-key code of a key name (any case), 0 for none; the name of a code, empty for
// a code without one.
unsigned KeyCodeOfName(std::string_view name);
std::string KeyNameOfCode(unsigned code);

// The text of an event line as the recorder writes it: "at 1200 down 320 240".
std::string FormatScriptLine(const CScriptLine& line);
// The header line: "start rand-state 1 clock fixed".
std::string FormatScriptHeader(std::uint32_t randState, bool fixedClock);

}  // namespace valdane
