// The SDL functions the engine and the program call, defined here as
// forwarders into libSDL2 opened on first use (engine/core/shared_library.h),
// so that a headless run, which wants no window, sound device or gamepad,
// does not load SDL and its dependencies. The callers include SDL's headers
// and call SDL as usual; each forwarder has the type SDL declares.
//
// The first SDL call of each path is an SDL_InitSubSystem, which fails like
// SDL does (-1, the reason in SDL_GetError) when the library cannot be
// loaded; the calls that only follow a successful start abort with the
// reason if they are ever reached without one. A function not listed here
// is a link error, not a silent direct dependency.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "engine/core/shared_library.h"

namespace {

yw::SharedLibrary& sdl() {
  static yw::SharedLibrary library("libSDL2-2.0.so.0");
  return library;
}

template <auto* Declared>
auto bindOrNull(const char* name) {
  std::remove_pointer_t<decltype(Declared)>* fn = nullptr;
  sdl().bind(fn, name);
  return fn;
}

template <auto* Declared>
auto bindOrAbort(const char* name) {
  auto* fn = bindOrNull<Declared>(name);
  if (!fn) {
    std::fprintf(stderr, "yardworks: %s\n", sdl().error().c_str());
    std::abort();
  }
  return fn;
}

}  // namespace

// Reached only after the library loaded.
#define YW_SDL_FORWARD(ret, name, params, args)                  \
  extern "C" ret SDLCALL name params {                           \
    static const auto real = bindOrAbort<&::name>(#name);        \
    return real args;                                            \
  }
// Fails without loading: `failed` is returned, the reason is in SDL_GetError.
#define YW_SDL_TRY(ret, name, params, args, failed)              \
  extern "C" ret SDLCALL name params {                           \
    static const auto real = bindOrNull<&::name>(#name);         \
    return real ? real args : failed;                            \
  }

YW_SDL_TRY(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
YW_SDL_TRY(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode), nullptr)
YW_SDL_TRY(SDL_AudioSpec*, SDL_LoadWAV_RW,
           (SDL_RWops * src, int freesrc, SDL_AudioSpec* spec, Uint8** audio_buf, Uint32* audio_len),
           (src, freesrc, spec, audio_buf, audio_len), nullptr)

// Asked before anything started SDL (the input system's shut-down, the
// clipboard): answered without loading it.
extern "C" Uint32 SDLCALL SDL_WasInit(Uint32 flags) {
  if (!sdl().loaded()) return 0;
  static const auto real = bindOrAbort<&::SDL_WasInit>("SDL_WasInit");
  return real(flags);
}

extern "C" void SDLCALL SDL_QuitSubSystem(Uint32 flags) {
  if (!sdl().loaded()) return;
  static const auto real = bindOrAbort<&::SDL_QuitSubSystem>("SDL_QuitSubSystem");
  real(flags);
}

extern "C" const char* SDLCALL SDL_GetError(void) {
  if (!sdl().loaded()) return sdl().error().c_str();
  static const auto real = bindOrAbort<&::SDL_GetError>("SDL_GetError");
  return real();
}

// Video and the window.
YW_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), ())
YW_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags))
YW_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
YW_SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
YW_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
YW_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
YW_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
YW_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
YW_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
YW_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
YW_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
YW_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))

// Events, time, clipboard and gamepads.
YW_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event))
YW_SDL_FORWARD(Uint64, SDL_GetPerformanceCounter, (void), ())
YW_SDL_FORWARD(Uint64, SDL_GetPerformanceFrequency, (void), ())
YW_SDL_FORWARD(int, SDL_SetClipboardText, (const char* text), (text))
YW_SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
YW_SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController * controller), (controller))
YW_SDL_FORWARD(const char*, SDL_GameControllerName, (SDL_GameController * controller), (controller))
YW_SDL_FORWARD(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * controller), (controller))
YW_SDL_FORWARD(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))

// Sound.
YW_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
               (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                int allowed_changes),
               (device, iscapture, desired, obtained, allowed_changes))
YW_SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
YW_SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
YW_SDL_FORWARD(void, SDL_FreeWAV, (Uint8 * audio_buf), (audio_buf))
YW_SDL_FORWARD(int, SDL_BuildAudioCVT,
               (SDL_AudioCVT * cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate),
               (cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate))
YW_SDL_FORWARD(int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt))

// The developer explorer (Dear ImGui's SDL glue, linked from its package).
YW_SDL_FORWARD(SDL_Window*, SDL_GL_GetCurrentWindow, (void), ())
YW_SDL_FORWARD(SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())
YW_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
YW_SDL_FORWARD(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
YW_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
YW_SDL_FORWARD(SDL_Window*, SDL_GetKeyboardFocus, (void), ())
YW_SDL_FORWARD(SDL_Window*, SDL_GetMouseFocus, (void), ())
YW_SDL_FORWARD(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
YW_SDL_FORWARD(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))
YW_SDL_FORWARD(void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y))
YW_SDL_FORWARD(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled))
YW_SDL_FORWARD(SDL_Keymod, SDL_GetModState, (void), ())
YW_SDL_FORWARD(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
YW_SDL_FORWARD(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
YW_SDL_FORWARD(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
YW_SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle))
YW_SDL_FORWARD(char*, SDL_GetClipboardText, (void), ())
YW_SDL_FORWARD(void, SDL_free, (void* mem), (mem))
YW_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
YW_SDL_FORWARD(Sint16, SDL_GameControllerGetAxis, (SDL_GameController * controller, SDL_GameControllerAxis axis),
               (controller, axis))
YW_SDL_FORWARD(Uint8, SDL_GameControllerGetButton,
               (SDL_GameController * controller, SDL_GameControllerButton button), (controller, button))
