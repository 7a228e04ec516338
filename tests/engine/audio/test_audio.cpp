/*
 * Exercises audio at three depths: a bare mixer fed constant clips, a whole engine on the silent
 * backend, and the SDL backend under a driver picked through the environment. In the engine tests
 * a source's play calls reach the backend, which records them, while engine.run moves game time on
 * so that voices end without real waiting. The mixer tests count in frames at 1000 Hz, so that a
 * voice's end can be pinned to a single frame. The listener volume is static and outlives each
 * engine, so the fixtures put it back to 1.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace {

// One channel of equal samples, so the expected output doesn't depend on where in the clip the
// mixer reads. 100 frames at 1000 Hz last 0.1 s.
std::shared_ptr<const AudioClip> constantClip(float value, int frames, int rate) {
  return std::make_shared<AudioClip>("constant", rate, 1, std::vector<float>(size_t(frames), value));
}

// The reset sits in the destructor so that it also runs after a failed ASSERT; otherwise a test
// that ends at volume 0 would mute the next one.
struct ListenerVolumeReset : ::testing::Test {
  ~ListenerVolumeReset() override { AudioListener::setVolume(1); }
};

// Member order matters: the system is installed into a built engine, the backend reference comes
// from that system, and the speaker is created last. The reference cast throws if the installed
// backend is not the silent one.
struct SilentAudio : ListenerVolumeReset {
  Engine engine;
  AudioSystem& audio = AudioSystem::install(engine, AudioSystem::Output::Silent);
  SilentAudioBackend& silent = dynamic_cast<SilentAudioBackend&>(audio.backend());
  AudioSource* source = GameObject::create("Speaker")->addComponent<AudioSource>();
};

TEST_F(SilentAudio, ListenerVolumeReachesTheBackendAsGain) {
  // Pairs of volume set and gain expected. Values are clamped to 0..1, so -2 gives 0 and 7 gives
  // 1.
  const std::pair<float, float> cases[] = {{0, 0}, {0.25f, 0.25f}, {1, 1}, {-2, 0}, {7, 1}};
  for (auto [set, gain] : cases) {
    SCOPED_TRACE(set);
    AudioListener::setVolume(set);
    EXPECT_FLOAT_EQ(AudioListener::volume(), gain);
    EXPECT_FLOAT_EQ(silent.gain(), gain);
  }
}

// NaN fails every ordered comparison, so the clamping cases above say nothing about it. The
// earlier 0.5 has to survive in the backend too.
TEST_F(SilentAudio, ANanVolumeIsRefusedAndTheOldOneKept) {
  AudioListener::setVolume(0.5f);
  LogCapture logs;
  AudioListener::setVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(silent.gain(), 0.5f);
  EXPECT_TRUE(logs.contains("AudioListener: volume is not a number; kept 0.500000"));
}

TEST_F(SilentAudio, OneShotsAndLoopsAreRecordedAndKeepGameTime) {
  auto click = AudioClip::click();
  source->setVolume(0.8f);
  // The source has no clip of its own yet; a one-shot brings its own. Its scale multiplies the
  // source volume: 0.8 * 0.5 = 0.4, the volume recorded below.
  source->playOneShot(click, 0.5f);
  ASSERT_EQ(silent.plays().size(), 1u);
  EXPECT_EQ(silent.plays()[0].clip, "click");
  EXPECT_TRUE(silent.plays()[0].oneShot);
  EXPECT_FALSE(silent.plays()[0].loop);
  EXPECT_FLOAT_EQ(silent.plays()[0].volume, 0.4f);
  EXPECT_TRUE(source->isPlaying());
  engine.run(2, 0.02f);  // 40 ms: past the 30 ms click
  EXPECT_FALSE(source->isPlaying());

  source->setClip(AudioClip::hydraulicWhine());
  source->setLoop(true);
  source->play();
  // Played over the running loop, so it must add a third record and leave the loop alone.
  source->playOneShot(click);
  ASSERT_EQ(silent.plays().size(), 3u);
  EXPECT_EQ(silent.plays()[1].clip, "hydraulic whine");
  EXPECT_TRUE(silent.plays()[1].loop);
  EXPECT_FALSE(silent.plays()[1].oneShot);
  // Plays are stamped with game time: the two 0.02 s frames run so far make 0.04.
  EXPECT_NEAR(silent.plays()[1].time, 0.04, 1e-9);
  engine.run(100, 0.02f);  // two seconds of a one-second clip
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(silent.mixer().voiceCount(), 1);  // the one-shot is over, the loop goes on
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

// The first 60 frames are 1.2 s, which puts the one-second hum 0.2 s into its second pass. With
// the loop cleared 0.8 s remain, and the next 1.2 s run past the end.
TEST_F(SilentAudio, ClearingLoopLetsThePlayingClipRunOut) {
  source->setClip(AudioClip::engineHum());
  source->setLoop(true);
  source->play();
  engine.run(60, 0.02f);
  source->setLoop(false);
  engine.run(60, 0.02f);
  EXPECT_FALSE(source->isPlaying());
}

// A looping clip never ends by itself, so the silence can only come from disabling the object.
TEST_F(SilentAudio, DisablingTheObjectStopsItsSounds) {
  source->setClip(AudioClip::engineHum());
  source->setLoop(true);
  source->play();
  source->gameObject().setActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudio, PlayWithoutAClipWarnsOnceAndPlaysNothing) {
  LogCapture logs;
  for (int i = 0; i < 3; ++i) source->play();
  source->playOneShot(nullptr);
  // Three play() calls share one warning, and the null one-shot doesn't add another of that text.
  EXPECT_EQ(logs.count("AudioSource on \"Speaker\": play() without a clip; nothing plays"), 1);
  EXPECT_TRUE(silent.plays().empty());
}

// The mixer moves voices on in two ways: sample by sample into a buffer (the
// device) and in one go (silent); both must end voices at the same point.
TEST(AudioMixer, VoicesEndWhereTheirClipEnds) {
  struct Case {
    float pitch;
    bool loop;
    bool oneShot;
    int endsAfter;  // mixed frames; 0 = never
  };
  // A voice lasts clip frames divided by pitch: 100 / 2 = 50 and 100 / 0.5 = 200.
  const Case cases[] = {{1, false, false, 100}, {2, false, false, 50}, {0.5f, false, false, 200},
                        {1, true, false, 0},    {1, true, true, 100}};  // a one-shot never loops
  for (bool toBuffer : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " oneShot " << c.oneShot
                                      << " buffer " << toBuffer);
      AudioMixer mixer(1000);
      mixer.play(1, constantClip(0.1f, 100, 1000), c.oneShot, 1, {1, c.pitch, c.loop});
      // Output is stereo, two floats per frame. The longest single mix below is 950 frames, so
      // 1000 leave room.
      std::vector<float> out(2 * 1000);
      // Stops one frame short of the end, then mixes two more to cross it: 99 frames still play,
      // 101 don't. A looping voice is taken to 950 frames, well into its tenth pass, and must
      // survive both steps.
      int before = c.endsAfter ? c.endsAfter - 1 : 950;
      mixer.mix(toBuffer ? out.data() : nullptr, before);
      EXPECT_TRUE(mixer.isPlaying(1));
      mixer.mix(toBuffer ? out.data() : nullptr, 2);
      EXPECT_EQ(mixer.isPlaying(1), c.endsAfter == 0);
    }
  }
}

TEST(AudioMixer, OutputScalesByGainAndVolumesAndClips) {
  struct Case {
    float gain, volume, scale;
    int voices;
    float expected;
  };
  // Expected is 0.5 * gain * volume * scale * voices, held to 1. So 0.5 * 0.5 * 0.5 = 0.125, and
  // three voices sum to 1.5, which clips to 1.
  const Case cases[] = {{1, 1, 1, 1, 0.5f}, {0, 1, 1, 1, 0}, {0.5f, 0.5f, 1, 1, 0.125f}, {1, 1, 0.5f, 1, 0.25f},
                        {1, 1, 1, 3, 1}};  // three voices at 0.5 clip to full scale
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "gain " << c.gain << " volume " << c.volume << " voices " << c.voices);
    AudioMixer mixer(1000);
    mixer.setGain(c.gain);
    // Each voice gets its own source id and is a one-shot, so none replaces another and their
    // samples add up.
    for (int v = 0; v < c.voices; ++v) mixer.play(std::uint32_t(v + 1), constantClip(0.5f, 100, 1000), true, c.scale, {c.volume, 1, false});
    // Prefilled with a value no mix can give: the mixer has to overwrite the buffer, even with
    // zeros at gain 0, and not add to what is there.
    std::vector<float> out(2 * 10, -9);
    mixer.mix(out.data(), 10);
    for (float s : out) EXPECT_FLOAT_EQ(s, c.expected);
  }
}

// The second main play takes the place of the first and the one-shot comes on top, which makes two
// voices. stop() takes the id and ends both kinds.
TEST(AudioMixer, PlayReplacesTheMainVoiceButNotOneShots) {
  AudioMixer mixer(1000);
  auto clip = constantClip(0.1f, 100, 1000);
  mixer.play(1, clip, false, 1, {});
  mixer.play(1, clip, false, 1, {});
  mixer.play(1, clip, true, 1, {});
  EXPECT_EQ(mixer.voiceCount(), 2);
  mixer.stop(1);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioClip, GeneratedLoopsJoinWithoutAJump) {
  for (auto clip : {AudioClip::hydraulicWhine(), AudioClip::engineHum()}) {
    SCOPED_TRACE(clip->name());
    const auto& s = clip->samples();
    float largestStep = 0, peak = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
      peak = std::max(peak, std::fabs(s[i]));
    }
    // Going from the last sample back to the first may be no steeper than the steepest step inside
    // the clip; a larger jump would be heard as a tick on every pass.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(clip->length(), 1.0f, 1e-6);
  }
  // Two separately obtained clicks must match sample for sample, so generation can't depend on
  // chance.
  auto a = AudioClip::click(), b = AudioClip::click();
  EXPECT_EQ(a->samples(), b->samples());
  EXPECT_LT(a->length(), 0.05f);
}

// Writes a plain 16-bit PCM file; samples are interleaved, so their count must be a multiple of
// channels. Numbers go out in host byte order, which suits the format on little-endian machines.
// 100 stereo frames are 200 samples, so data is 400 bytes and the RIFF size 436.
void writeWav16(const std::string& path, int rate, int channels, const std::vector<std::int16_t>& samples) {
  auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream f(path, std::ios::binary);
  std::uint32_t data = std::uint32_t(samples.size() * 2);
  f.write("RIFF", 4);
  u32(f, 36 + data);
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  u16(f, 1);
  u16(f, std::uint16_t(channels));
  u32(f, std::uint32_t(rate));
  u32(f, std::uint32_t(rate * channels * 2));
  u16(f, std::uint16_t(channels * 2));
  u16(f, 16);
  f.write("data", 4);
  u32(f, data);
  f.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(data));
}

TEST(AudioClip, LoadsAWavFileAsFloat) {
  std::string path = ::testing::TempDir() + "yw_test_tone.wav";
  std::vector<std::int16_t> samples;
  // 16-bit samples are divided by 32768 on loading: 16384 becomes 0.5 on the left and -8192
  // becomes -0.25 on the right.
  for (int i = 0; i < 100; ++i) samples.insert(samples.end(), {16384, -8192});
  writeWav16(path, 22050, 2, samples);
  std::string error;
  auto clip = AudioClip::loadWav(path, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "yw_test_tone.wav");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->frames(), 100);
  EXPECT_NEAR(clip->samples()[0], 0.5f, 1e-3);
  EXPECT_NEAR(clip->samples()[1], -0.25f, 1e-3);
  std::remove(path.c_str());
}

TEST(AudioClip, AMissingOrBrokenFileIsAnErrorNamingIt) {
  std::string broken = ::testing::TempDir() + "yw_not_a_sound.wav";
  std::ofstream(broken) << "this is not a sound";
  // One path can't be opened and the other opens but holds no sound; both must report in the same
  // form.
  for (const std::string& path : {std::string("/nonexistent/dir/beep.wav"), broken}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(AudioClip::loadWav(path, error));
    // Only the start of the message is fixed; the reason after the colon may vary.
    EXPECT_EQ(error.rfind("cannot load sound \"" + path + "\": ", 0), 0u) << error;
  }
  std::remove(broken.c_str());
}

// These two need SDL's audio subsystem to themselves.
struct SdlAudio : ListenerVolumeReset {
  void SetUp() override {
    // SDL picks its driver when the subsystem starts, so a changed variable would have no effect
    // once audio is up. Skipping in SetUp keeps the test body from running.
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio already in use in this process";
  }
};

// Sets SDL_AUDIODRIVER for one test, restoring it after.
struct AudioDriver {
  explicit AudioDriver(const char* name) {
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved = old, had = true;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    // The flag tells a variable that was unset from one set to an empty string.
    if (had) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }
  std::string saved;
  bool had = false;
};

TEST_F(SdlAudio, TheDummyDeviceOpensMixesAndTakesTheListenerVolume) {
  // Declared outside the inner block so that the engine and its device are gone before the
  // variable is restored.
  const AudioDriver driver("dummy");
  {
    Engine engine;
    auto& audio = AudioSystem::install(engine, AudioSystem::Output::Device);
    ASSERT_EQ(audio.backend().name(), "sdl");
    auto& sdl = dynamic_cast<SdlAudioBackend&>(audio.backend());
    AudioListener::setVolume(0);
    EXPECT_FLOAT_EQ(sdl.gain(), 0);
    // The device mixes in real time without engine.run, so the test polls, for five seconds at
    // most.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sdl.framesMixed() == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(sdl.framesMixed(), 0);
  }
}

TEST_F(SdlAudio, ADeviceThatCannotOpenFallsBackToSilenceWithOneLogLine) {
  const AudioDriver driver("no-such-driver");
  {
    LogCapture logs;
    Engine engine;
    auto& audio = AudioSystem::install(engine, AudioSystem::Output::Device);
    EXPECT_EQ(audio.backend().name(), "silent");
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].rfind("Audio: cannot open the sound device (", 0), 0u) << logs.lines()[0];
    auto* source = GameObject::create("Speaker")->addComponent<AudioSource>();
    source->playOneShot(AudioClip::click());  // still works, silently
    EXPECT_TRUE(source->isPlaying());
  }
}

// ALSA prints its own lines on stderr while SDL probes; they become debug
// lines of the log, so a machine without sound shows only our one line.
TEST_F(SdlAudio, AlsasOwnNoiseStaysOffStderr) {
  const AudioDriver driver("alsa");
  {
    LogCapture logs;
    Engine engine;
    // Capture covers just the install call, where the device is opened.
    testing::internal::CaptureStderr();
    auto& audio = AudioSystem::install(engine, AudioSystem::Output::Device);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    int ours = 0;
    for (const std::string& l : logs.lines()) ours += l.rfind("Audio: cannot open the sound device (", 0) == 0;
    // The outcome depends on the machine: one line if it fell back to silence, none if a device
    // opened.
    EXPECT_EQ(ours, audio.backend().name() == "silent" ? 1 : 0);
  }
}

}  // namespace
