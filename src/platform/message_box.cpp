/*
 * Converts the Big5 text and caption to UTF-8, writes them to the error output whether or not a
 * box can be shown, then has SDL show the box. SDL gets the IDOK to IDNO values as button ids, so
 * its answer is returned as it is. The answer for a failed or dismissed box is picked together
 * with the buttons.
 */
#include "platform/message_box.h"

#include <SDL_messagebox.h>

#include <cstdio>
#include <string>

#include "core/big5.h"
#include "platform/sdl_system.h"
#include "platform/sdl_window.h"

namespace valdane {

int ShowMessageBox(std::string_view big5Text, std::string_view big5Caption,
                   EMessageBoxButtons buttons, EMessageBoxIcon icon) {
    std::string text = Big5ToUtf8(big5Text), caption = Big5ToUtf8(big5Caption);
    std::fprintf(stderr, "valdane: %s: %s\n", caption.c_str(), text.c_str());

    SDL_MessageBoxButtonData data[2]{};
    int count = 0;
    int fallback = IDOK;
    switch (buttons) {
        case EMessageBoxButtons::Ok:
            data[count++] = {
                SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                IDOK, "OK"};
            break;
        case EMessageBoxButtons::OkCancel:
            data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
            data[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
            fallback = IDCANCEL;
            break;
        case EMessageBoxButtons::YesNo:
            data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
            data[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
            fallback = IDNO;
            break;
    }
    // An empty name means video has not been started, so it is started here. If dummy is already
    // running, starting again does not change the driver and the fallback is returned.
    if (VideoDriverName() == "dummy" || VideoDriverName().empty()) {
        if (!StartSdlSubsystem(kSdlVideo) || VideoDriverName() == "dummy") return fallback;
    }
    Uint32 flags = icon == EMessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                   : icon == EMessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                      : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = MessageBoxParent();
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = count;
    box.buttons = data;
    // SDL reports -1 when the box is closed without a button, which then counts as the fallback.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) return fallback;
    return pressed;
}

}  // namespace valdane
