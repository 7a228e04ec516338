#pragma once
// A sound player on an object: one clip for play/stop (optionally looping)
// and any number of one-shots over it. Disabling or destroying the source
// stops its sounds. Without an AudioSystem it stays silent and never plays.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"

namespace yw {

class AudioSource : public Component {
 public:
  AudioSource();
  AudioSource(const AudioSource& other);  // a copy plays as a new source

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  bool loop() const { return params_.loop; }
  void setLoop(bool on);          // also affects the clip already playing
  float volume() const { return params_.volume; }
  void setVolume(float volume);   // clamped to 0..1, also for playing sounds
  float pitch() const { return params_.pitch; }
  void setPitch(float pitch);     // playback speed, clamped to 0..3
  bool playOnAwake = false;       // play `clip` when the source is enabled

  // Starts `clip` from the beginning, replacing the clip that plays.
  void play();
  // Plays `clip` once over whatever plays; `volumeScale` multiplies the volume.
  void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void stop();
  // True while the clip or a one-shot of this source is audible.
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void warnOnce(const char* what);
  std::shared_ptr<AudioClip> clip_;
  VoiceParams params_;
  std::uint32_t id_;
  bool warned_ = false;
};

}  // namespace yw
