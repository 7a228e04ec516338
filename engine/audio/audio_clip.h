#pragma once
// Sound data in memory: float samples, interleaved, one or two channels.
// Clips come from WAV files or are generated, so the game has sound without
// asset files. Shared between sources through shared_ptr; immutable once made.
#include <memory>
#include <string>
#include <vector>

namespace yw {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  // Reads a WAV file. On failure returns null and sets `error` to a line that
  // names the file and what was wrong.
  static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string& error);

  // Generated clips, 44.1 kHz mono, the same samples on every run.
  static std::shared_ptr<AudioClip> click();           // short UI click, about 30 ms
  static std::shared_ptr<AudioClip> hydraulicWhine();  // 1 s, loops seamlessly
  static std::shared_ptr<AudioClip> engineHum();       // 1 s, loops seamlessly

  const std::string& name() const { return name_; }
  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }
  int frames() const { return int(samples_.size()) / channels_; }
  float length() const { return float(frames()) / float(rate_); }  // seconds
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::string name_;
  int rate_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace yw
