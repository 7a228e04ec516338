#pragma once
// Mixes the playing voices into interleaved stereo float. Thread-safe: the
// main thread starts and stops voices while the device thread mixes.
// Voices belong to an owner (one AudioSource); an owner has at most one
// main voice (play) and any number of one-shots.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace yw {

struct VoiceParams {
  float volume = 1;  // the owner's volume, applies to all its voices
  float pitch = 1;   // playback speed; 0 holds the voice still
  bool loop = false; // the main voice repeats
};

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;

  explicit AudioMixer(int sampleRate);
  int sampleRate() const { return rate_; }

  // A main voice replaces the owner's previous main voice. Returns false when
  // all voices are taken.
  bool play(std::uint32_t owner, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale,
            const VoiceParams& params);
  void setParams(std::uint32_t owner, const VoiceParams& params);
  void stop(std::uint32_t owner);  // all voices of the owner
  bool isPlaying(std::uint32_t owner) const;
  int voiceCount() const;

  // The listener volume, 0..1, multiplies everything.
  void setGain(float gain);
  float gain() const;

  // Writes `frames` stereo frames to `out` (2 * frames floats), or only moves
  // the voices on when `out` is null.
  void mix(float* out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::uint32_t owner;
    bool oneShot;
    float scale;
    VoiceParams params;
    double position;  // in clip frames
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float gain_ = 1;
  int rate_;
};

}  // namespace yw
