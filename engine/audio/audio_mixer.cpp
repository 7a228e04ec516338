/*
 * Keeps a flat pool of voices behind one mutex, each with a fractional position in its clip.
 * Control calls find voices by owner, while mix() resamples, scales and sums them and drops those
 * that ran out. The lock covers a whole mix, so control calls wait for the current block.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace yw {

AudioMixer::AudioMixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) { voices_.reserve(kMaxVoices); }

bool AudioMixer::play(std::uint32_t owner, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale,
                      const VoiceParams& params) {
  if (!clip || clip->frames() == 0) return false;
  std::lock_guard lock(mutex_);
  if (!oneShot) {
    for (auto& v : voices_)
      if (v.owner == owner && !v.oneShot) {
        // Overwriting in place restarts the sound at frame 0 and needs no free slot, so it works
        // even with the pool full.
        v = {std::move(clip), owner, false, 1, params, 0};
        return true;
      }
  }
  if (voices_.size() >= size_t(kMaxVoices)) return false;
  voices_.push_back({std::move(clip), owner, oneShot, volumeScale, params, 0});
  return true;
}

void AudioMixer::setParams(std::uint32_t owner, const VoiceParams& params) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v.owner == owner) v.params = params;
}

void AudioMixer::stop(std::uint32_t owner) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

bool AudioMixer::isPlaying(std::uint32_t owner) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [owner](const Voice& v) { return v.owner == owner; });
}

int AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return int(voices_.size());
}

void AudioMixer::setGain(float gain) {
  std::lock_guard lock(mutex_);
  gain_ = gain;
}

float AudioMixer::gain() const {
  std::lock_guard lock(mutex_);
  return gain_;
}

void AudioMixer::mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  if (out) std::fill(out, out + 2 * frames, 0.0f);
  for (size_t vi = 0; vi < voices_.size();) {
    Voice& v = voices_[vi];
    const AudioClip& clip = *v.clip;
    const float* s = clip.samples().data();
    const int n = clip.frames();
    const int ch = clip.channels();
    // Clip frames per output frame: a 44100 Hz clip at 48000 Hz and pitch 1 moves 0.91875. A
    // negative pitch counts as 0.
    const double step = double(clip.sampleRate()) / rate_ * std::max(0.0f, v.params.pitch);
    const float g = gain_ * v.params.volume * v.scale;
    bool ended = false;
    if (!out) {
      // Nothing to hear: move the voice on in one go.
      v.position += step * frames;
      if (v.position >= n) {
        if (v.params.loop && !v.oneShot) v.position = std::fmod(v.position, double(n));
        else ended = true;
      }
    } else {
      const bool loop = v.params.loop && !v.oneShot;
      for (int f = 0; f < frames; ++f) {
        if (v.position >= n) {
          if (!loop) {
            ended = true;
            break;
          }
          // Subtracting the length instead of resetting to 0 keeps the fraction, so the loop does
          // not drift.
          v.position -= n;
        }
        int i = int(v.position);
        float t = float(v.position - i);
        // Past the last frame a loop blends towards frame 0; a single play holds the last sample.
        int j = i + 1 < n ? i + 1 : (loop ? 0 : i);
        float l = s[i * ch] + (s[j * ch] - s[i * ch]) * t;
        float r = ch == 2 ? s[i * ch + 1] + (s[j * ch + 1] - s[i * ch + 1]) * t : l;
        out[2 * f] += l * g;
        out[2 * f + 1] += r * g;
        v.position += step;
      }
    }
    if (ended) {
      // The last voice fills the gap, so the index stays put to let that voice be mixed too.
      voices_[vi] = std::move(voices_.back());
      voices_.pop_back();
    } else {
      ++vi;
    }
  }
  // Clamped after all voices are summed; clamping earlier would distort voices that cancel out.
  if (out)
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace yw
