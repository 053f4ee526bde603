#pragma once
// The window messages the game's loops and scenes work with. Screens were written against a
// message queue that can be looked at without removing anything, polled by nested loops and
// dispatched to the window; these are its messages, with the numbers and key codes the
// screens compare against.
#include <cstdint>

namespace valdane {

inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;  // the system close command (window close button)
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;

// wParam of a WM_CLOSE that must close the window even while closing is blocked (the
// program was asked to end from outside: SIGTERM, SIGINT or SIGHUP).
inline constexpr unsigned kCloseForced = 1;

// Virtual-key codes (wParam of WM_KEYDOWN). Letters and digits are their upper-case ASCII.
inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_MENU = 0x12;
inline constexpr unsigned VK_PAUSE = 0x13;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;
inline constexpr unsigned VK_NEXT = 0x22;
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_INSERT = 0x2D;
inline constexpr unsigned VK_DELETE = 0x2E;
inline constexpr unsigned VK_NUMPAD0 = 0x60;  // .. VK_NUMPAD0 + 9
inline constexpr unsigned VK_MULTIPLY = 0x6A;
inline constexpr unsigned VK_ADD = 0x6B;
inline constexpr unsigned VK_SUBTRACT = 0x6D;
inline constexpr unsigned VK_DECIMAL = 0x6E;
inline constexpr unsigned VK_DIVIDE = 0x6F;
inline constexpr unsigned VK_F1 = 0x70;  // .. VK_F1 + 11 for F12

struct CMessage {
    unsigned message = WM_NULL;
    unsigned wParam = 0;  // timer id, virtual-key code, exit code of WM_QUIT, kCloseForced
    int x = 0;            // mouse position in 640 x 480 picture coordinates
    int y = 0;
    std::uint32_t time = 0;  // tick count (TickCount()) when the input happened
};

inline bool IsMouseButtonMessage(unsigned m) {
    return m >= WM_LBUTTONDOWN && m <= WM_RBUTTONDBLCLK;
}
// Messages whose time is compared with the window's m_MinMouseTime.
inline bool IsFilteredInput(unsigned m) { return IsMouseButtonMessage(m) || m == WM_KEYDOWN; }

}  // namespace valdane
