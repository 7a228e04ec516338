#pragma once
// Where sound goes. The engine talks to one backend: the SDL device, or the
// silent backend (headless runs, CI, and whenever the device cannot open),
// which keeps time with the game and records what was played.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_mixer.h"

namespace yw {

class AudioBackend {
 public:
  explicit AudioBackend(int sampleRate) : mixer_(sampleRate) {}
  virtual ~AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  virtual std::string_view name() const = 0;
  // Game time passed (unscaled seconds). Only a backend without a device
  // thread needs it to move its voices on.
  virtual void advance(double /*seconds*/) {}

  // What a source asks for; see AudioMixer.
  virtual void play(std::uint32_t owner, const std::shared_ptr<const AudioClip>& clip, bool oneShot, float volumeScale,
                    const VoiceParams& params) {
    mixer_.play(owner, clip, oneShot, volumeScale, params);
  }
  virtual void stop(std::uint32_t owner) { mixer_.stop(owner); }
  void setParams(std::uint32_t owner, const VoiceParams& params) { mixer_.setParams(owner, params); }
  bool isPlaying(std::uint32_t owner) const { return mixer_.isPlaying(owner); }

  // The listener volume as the output gain, 0..1.
  void setGain(float gain) { mixer_.setGain(gain); }
  float gain() const { return mixer_.gain(); }

  AudioMixer& mixer() { return mixer_; }

 private:
  AudioMixer mixer_;
};

}  // namespace yw
