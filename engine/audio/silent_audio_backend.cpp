/*
 * Turns elapsed game time into whole sample frames mixed into no output buffer, and records each
 * play, and a count of stops, after the base class has handled it. The clock that advance() moves
 * supplies the time in each record.
 */
#include "engine/audio/silent_audio_backend.h"

namespace yw {

SilentAudioBackend::SilentAudioBackend() : AudioBackend(48000) {}

void SilentAudioBackend::advance(double seconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(seconds > 0)) return;
  time_ += seconds;
  // pending_ counts in sample frames: at 48000 Hz a step of 1/144 s is 333.33 frames, so 333 are
  // mixed and the fraction carries over.
  pending_ += seconds * mixer().sampleRate();
  int frames = int(pending_);
  pending_ -= frames;
  if (frames > 0) mixer().mix(nullptr, frames);
}

void SilentAudioBackend::play(std::uint32_t owner, const std::shared_ptr<const AudioClip>& clip, bool oneShot,
                              float volumeScale, const VoiceParams& params) {
  AudioBackend::play(owner, clip, oneShot, volumeScale, params);
  if (plays_.size() >= kMaxRecords) plays_.erase(plays_.begin(), plays_.begin() + long(kMaxRecords / 2));
  plays_.push_back({clip ? clip->name() : std::string(), owner, oneShot, params.loop && !oneShot,
                    params.volume * (oneShot ? volumeScale : 1), params.pitch, time_});
}

void SilentAudioBackend::stop(std::uint32_t owner) {
  AudioBackend::stop(owner);
  ++stops_;
}

void SilentAudioBackend::clearRecord() {
  plays_.clear();
  stops_ = 0;
}

}  // namespace yw
