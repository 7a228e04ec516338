#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

namespace yw {

SdlAudioBackend::SdlAudioBackend() : AudioBackend(48000) {}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (initialisedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open(std::string& error) {
  if (device_) return true;
  if (!initialisedAudio_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    initialisedAudio_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = mixer().sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    error = SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioBackend::callback(void* self, unsigned char* stream, int len) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  int frames = len / int(2 * sizeof(float));
  b->mixer().mix(reinterpret_cast<float*>(stream), frames);
  b->framesMixed_ += frames;
}

}  // namespace yw
