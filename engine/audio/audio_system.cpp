/*
 * Chooses a backend, owns it and publishes the newest system through a global pointer, which
 * sources and the listener query on each call.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"

namespace yw {
namespace {
AudioSystem* g_audio = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
  // Picks up a volume set before any audio system existed.
  backend_->setGain(AudioListener::volume());
  if (g_audio) log::error("Audio: a second AudioSystem was created; the newest plays");
  g_audio = this;
}

AudioSystem::~AudioSystem() {
  // An older system going away must not unregister a newer one.
  if (g_audio == this) g_audio = nullptr;
}

AudioSystem& AudioSystem::install(Engine& engine, Output output) {
  // An existing system wins, and the requested output is then ignored.
  if (auto* s = engine.subsystem<AudioSystem>()) return *s;
  std::unique_ptr<AudioBackend> backend;
  if (output == Output::Device) {
    auto sdl = std::make_unique<SdlAudioBackend>();
    std::string error;
    if (sdl->open(error)) backend = std::move(sdl);
    else log::warning("Audio: cannot open the sound device (" + error + "); the game goes on without sound");
  }
  if (!backend) backend = std::make_unique<SilentAudioBackend>();
  return *static_cast<AudioSystem*>(engine.addSubsystem(std::make_unique<AudioSystem>(std::move(backend))));
}

AudioSystem* AudioSystem::current() { return g_audio; }

void AudioSystem::endOfFrame() {
  // Unscaled time, so sounds keep their pace when game time is slowed or paused.
  if (Engine::exists()) backend_->advance(Engine::current().unscaledDeltaTime());
}

}  // namespace yw
