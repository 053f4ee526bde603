// The SDL side of the mixer: one output device, the mixer in its callback.
#include <SDL_audio.h>
#include <SDL_error.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio_mixer.h"
#include "platform/sdl_system.h"

namespace valdane {

namespace {

SDL_AudioDeviceID g_Device = 0;
// Owned here and deleted only by CloseAudio: when the program is ended from inside a library
// (the X server going away calls exit), the sound banks' destructors still remove their
// voices and the device's thread still mixes, so the mixer must outlive the static objects.
CAudioMixer* g_Mixer = nullptr;

void SDLCALL Callback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<CAudioMixer*>(user);
    mixer->Mix(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

// The ALSA library prints every step of a failed search for a sound card on standard error
// (a dozen lines on a machine without one) before SDL can report the failure. SDL loads the
// library itself, at run time; loading it first and giving it a handler that says nothing
// keeps those lines away, whatever SDL then does with it. Without the library there is
// nothing to silence.
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(QuietAlsaError);
    // The library stays loaded with the handler in place: SDL's own dlopen finds it so.
}

// One line, once in the run, whatever tried to open the device.
void SayNoSound(const std::string& why) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "valdane: no sound device (%s); the game runs without sound\n",
                 why.c_str());
}

}  // namespace

bool OpenAudio() {
    if (g_Device) return true;
    SilenceAlsa();
    if (!StartSdlSubsystem(kSdlAudio)) {
        SayNoSound(SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    auto mixer = std::make_unique<CAudioMixer>(44100);
    want.userdata = mixer.get();
    // SDL converts to whatever the device takes; the mixer always works at 44100 stereo.
    g_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g_Device) {
        SayNoSound(SDL_GetError());
        StopSdlSubsystem(kSdlAudio);
        return false;
    }
    g_Mixer = mixer.release();
    SDL_PauseAudioDevice(g_Device, 0);
    return true;
}

void CloseAudio() {
    if (!g_Device) return;
    SDL_CloseAudioDevice(g_Device);
    g_Device = 0;
    delete g_Mixer;
    g_Mixer = nullptr;
    StopSdlSubsystem(kSdlAudio);
}

CAudioMixer* AudioMixer() { return g_Mixer; }

}  // namespace valdane
