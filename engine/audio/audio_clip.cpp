#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace yw {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;

// Deterministic white noise in -1..1.
struct Noise {
  std::uint32_t state = 0x12345678u;
  float next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 23) - 1.0f;
  }
};

// Frequencies are whole numbers of hertz over one second, so the loop clips
// end where they begin and repeat without a click.
float partials(float t, float f0, const float* amps, int n) {
  float s = 0;
  for (int k = 0; k < n; ++k) s += amps[k] * std::sin(kTwoPi * f0 * float(k + 1) * t);
  return s;
}

// Low-passed noise that repeats every `n` samples: the filter runs over the
// same noise twice and keeps the second pass, so its state at the end matches
// the start.
std::vector<float> loopingNoise(int n, float coeff) {
  std::vector<float> white(static_cast<size_t>(n)), out(static_cast<size_t>(n));
  Noise noise;
  for (auto& w : white) w = noise.next();
  float y = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      y += coeff * (white[size_t(i)] - y);
      out[size_t(i)] = y;
    }
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), rate_(sampleRate > 0 ? sampleRate : kRate), channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {
  samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
    error = "cannot load sound \"" + path + "\": " + SDL_GetError();
    return nullptr;
  }
  int outChannels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, Uint8(outChannels), spec.freq) < 0) {
    error = "cannot convert sound \"" + path + "\": " + SDL_GetError();
    SDL_FreeWAV(buf);
    return nullptr;
  }
  std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = int(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = "cannot convert sound \"" + path + "\": " + SDL_GetError();
    return nullptr;
  }
  int bytes = cvt.needed ? cvt.len_cvt : int(len);
  std::vector<float> samples(size_t(bytes) / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  if (samples.empty()) {
    error = "sound \"" + path + "\" holds no samples";
    return nullptr;
  }
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  return std::make_shared<AudioClip>(name, spec.freq, outChannels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::click() {
  const int n = kRate * 30 / 1000;
  std::vector<float> s(static_cast<size_t>(n));
  Noise noise;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    s[size_t(i)] = (0.6f * std::sin(kTwoPi * 2200 * t) + 0.4f * noise.next()) * std::exp(-t / 0.004f) * 0.8f;
  }
  return std::make_shared<AudioClip>("click", kRate, 1, std::move(s));
}

namespace {
// A one-second loop: harmonics of f0, amplitude-modulated at modHz, over
// low-passed noise.
struct Tone {
  float f0;
  std::vector<float> amps;
  float modHz, modDepth;
  float noiseCoeff, noiseMix;
  float gain;
};
std::vector<float> loopTone(const Tone& t) {
  std::vector<float> s = loopingNoise(kRate, t.noiseCoeff);
  for (int i = 0; i < kRate; ++i) {
    float time = float(i) / kRate;
    float mod = 1 - t.modDepth + t.modDepth * std::sin(kTwoPi * t.modHz * time);
    s[size_t(i)] = t.gain * (partials(time, t.f0, t.amps.data(), int(t.amps.size())) * mod + t.noiseMix * s[size_t(i)]);
  }
  return s;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::hydraulicWhine() {
  // A pump whine with its harmonics, rippling at the piston rate, over hiss.
  return std::make_shared<AudioClip>("hydraulic whine", kRate, 1,
                                     loopTone({440, {0.35f, 0.15f, 0.10f, 0.05f}, 30, 0.2f, 0.15f, 0.25f, 0.8f}));
}

std::shared_ptr<AudioClip> AudioClip::engineHum() {
  // A diesel idle: a low fundamental with strong harmonics, pulsing with the
  // cylinder firings, over low rumble.
  return std::make_shared<AudioClip>("engine hum", kRate, 1,
                                     loopTone({40, {0.30f, 0.22f, 0.15f, 0.10f, 0.06f}, 20, 0.25f, 0.02f, 0.6f, 0.9f}));
}

}  // namespace yw
