/*
 * Turns calls on a scene object into backend requests keyed by this source's id. Clip and
 * parameters live here and go along with each play(), so settings made without an audio system
 * still count later. The backend is looked up on every call and never cached.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {
namespace {
std::atomic<std::uint32_t> g_nextId{1};
AudioBackend* backend() {
  auto* a = AudioSystem::current();
  return a ? &a->backend() : nullptr;
}
// NaN gives the fallback, which for volume and pitch is the present value: setPitch(5) stores 3,
// setPitch(NaN) changes nothing.
float clampOr(float v, float lo, float hi, float fallback) { return std::isnan(v) ? fallback : std::clamp(v, lo, hi); }
}  // namespace

AudioSource::AudioSource() : id_(g_nextId++) {}

// The fresh id keeps stop() on one copy from silencing the other. The warning flag is not copied,
// so a copy can warn once itself.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), playOnAwake(other.playOnAwake), clip_(other.clip_), params_(other.params_), id_(g_nextId++) {}

void AudioSource::setLoop(bool on) {
  params_.loop = on;
  if (auto* b = backend()) b->setParams(id_, params_);
}

void AudioSource::setVolume(float volume) {
  params_.volume = clampOr(volume, 0, 1, params_.volume);
  if (auto* b = backend()) b->setParams(id_, params_);
}

void AudioSource::setPitch(float pitch) {
  params_.pitch = clampOr(pitch, 0, 3, params_.pitch);
  if (auto* b = backend()) b->setParams(id_, params_);
}

// A missing clip is a content fault; say so once per source, not every frame
// a held button asks for the sound.
void AudioSource::warnOnce(const char* what) {
  if (warned_) return;
  warned_ = true;
  log::warning("AudioSource on \"" + gameObject().name() + "\": " + what + " without a clip; nothing plays");
}

void AudioSource::play() {
  if (!clip_) return warnOnce("play()");
  if (auto* b = backend()) b->play(id_, clip_, false, 1, params_);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return warnOnce("playOneShot()");
  // The effects level is multiplied in now and fixed for this sound: scale 0.5 at effects 0.5
  // plays at 0.25 of the source volume.
  if (auto* b = backend())
    b->play(id_, clip, true, clampOr(volumeScale, 0, 1, 1) * AudioListener::effectsVolume(), params_);
}

void AudioSource::stop() {
  if (auto* b = backend()) b->stop(id_);
}

bool AudioSource::isPlaying() const {
  auto* b = backend();
  return b && b->isPlaying(id_);
}

// Disabling stopped the voice, so enabling again starts the clip from its beginning.
void AudioSource::onEnable() {
  if (playOnAwake && clip_) play();
}
void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

}  // namespace yw
