#pragma once
// A backend without a device: voices advance with game time, nothing is
// heard, and every play and stop is recorded for tests and headless checks.
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace yw {

struct PlayRecord {
  std::string clip;
  std::uint32_t owner = 0;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;  // source volume times the one-shot's scale
  float pitch = 1;
  double time = 0;   // seconds of game time since the backend started
};

class SilentAudioBackend : public AudioBackend {
 public:
  // The record keeps the latest plays; older ones are dropped past this many.
  static constexpr size_t kMaxRecords = 4096;

  SilentAudioBackend();
  std::string_view name() const override { return "silent"; }
  void advance(double seconds) override;
  void play(std::uint32_t owner, const std::shared_ptr<const AudioClip>& clip, bool oneShot, float volumeScale,
            const VoiceParams& params) override;
  void stop(std::uint32_t owner) override;

  const std::vector<PlayRecord>& plays() const { return plays_; }
  int stops() const { return stops_; }
  void clearRecord();

 private:
  std::vector<PlayRecord> plays_;
  int stops_ = 0;
  double time_ = 0;
  double pending_ = 0;  // seconds not yet worth a whole sample frame
};

}  // namespace yw
