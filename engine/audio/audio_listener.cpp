/*
 * Keeps two global levels that act at different times: the master volume is pushed to the running
 * backend at once, while the effects level is only stored and read when a one-shot starts.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace yw {
namespace {
std::atomic<float> g_volume{1.0f};
std::atomic<float> g_effects{1.0f};
}

float AudioListener::volume() { return g_volume.load(); }

void AudioListener::setVolume(float volume) {
  // Tested before the clamp, because std::clamp lets NaN through.
  if (std::isnan(volume)) {
    log::error("AudioListener: volume is not a number; kept " + std::to_string(g_volume.load()));
    return;
  }
  volume = std::clamp(volume, 0.0f, 1.0f);
  g_volume = volume;
  // Without an audio system the value just waits; the AudioSystem constructor applies it.
  if (auto* a = AudioSystem::current()) a->backend().setGain(volume);
}

}  // namespace yw

namespace yw {

float AudioListener::effectsVolume() { return g_effects.load(); }

void AudioListener::setEffectsVolume(float volume) {
  if (std::isnan(volume)) {
    log::error("AudioListener: effects volume is not a number; kept " + std::to_string(g_effects.load()));
    return;
  }
  g_effects = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace yw
