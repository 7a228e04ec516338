#pragma once
// The audio subsystem: owns the backend and moves the silent backend on with
// game time. AudioSource and AudioListener find it through current(); with no
// AudioSystem installed they do nothing.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/scene/engine.h"

namespace yw {

class AudioSystem : public Subsystem {
 public:
  enum class Output { Silent, Device };

  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Adds an AudioSystem to the engine unless it has one. Device tries the
  // SDL sound device; when it cannot open, one log line says so and the game
  // goes on with the silent backend.
  static AudioSystem& install(Engine& engine, Output output);
  static AudioSystem* current();

  AudioBackend& backend() { return *backend_; }
  int order() const override { return 100; }
  void endOfFrame() override;

 private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace yw
