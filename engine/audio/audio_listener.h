#pragma once
// The listener: one global volume over every sound, 0 (muted) to 1.
namespace yw {

class AudioListener {
 public:
  static float volume();
  // Clamped to 0..1 and applied at once; a value that is not a number is
  // refused with a log line.
  static void setVolume(float volume);
  // Scales one-shot sounds (clicks, signals, alerts) under the master volume,
  // 0..1, for the ones started after the change; same refusal of NaN.
  static float effectsVolume();
  static void setEffectsVolume(float volume);
};

}  // namespace yw
