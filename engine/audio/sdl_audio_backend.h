#pragma once
// The sound device through SDL2 audio; the device thread mixes in its
// callback. open() fails cleanly when there is no device (no ALSA card, an
// unknown SDL_AUDIODRIVER); the caller then falls back to the silent backend.
#include <atomic>
#include <string>

#include "engine/audio/audio_backend.h"

namespace yw {

class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  std::string_view name() const override { return "sdl"; }

  // Opens and starts the device: 48 kHz stereo float. Returns false and sets
  // `error` when it cannot.
  bool open(std::string& error);
  bool isOpen() const { return device_ != 0; }
  // Sample frames the callback has produced so far.
  long long framesMixed() const { return framesMixed_.load(); }

 private:
  static void callback(void* self, unsigned char* stream, int len);
  unsigned device_ = 0;
  bool initialisedAudio_ = false;
  std::atomic<long long> framesMixed_{0};
};

}  // namespace yw
