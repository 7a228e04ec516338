#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace yw {
namespace {

// ALSA prints its own diagnostics straight to stderr while SDL probes for a
// device (eight lines when there is none). While alive, stderr goes to a
// temporary file; its lines become debug lines of our log, and the one line
// the player needs is the caller's.
class StderrToDebugLog {
 public:
  StderrToDebugLog() {
    file_ = std::tmpfile();
    if (!file_) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) restore();
  }
  ~StderrToDebugLog() {
    restore();
    if (!file_) return;
    std::rewind(file_);
    char line[512];
    while (std::fgets(line, sizeof line, file_)) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      if (!text.empty()) log::debug("Audio: " + text);
    }
    std::fclose(file_);
  }
  StderrToDebugLog(const StderrToDebugLog&) = delete;
  StderrToDebugLog& operator=(const StderrToDebugLog&) = delete;

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace

SdlAudioBackend::SdlAudioBackend() : AudioBackend(48000) {}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (initialisedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open(std::string& error) {
  if (device_) return true;
  const StderrToDebugLog quiet;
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
