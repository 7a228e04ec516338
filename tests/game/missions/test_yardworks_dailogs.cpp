/*
 * Types mission briefings into a small chat panel and checks which sentence is chosen, when each
 * letter appears, and what skipping, closing and disabling do. The settings keys must be stored
 * before the panel is built, because they select the sentence; the panel then opens after 0.3 s
 * and types one letter every 0.05 s. Tests step frames until a condition holds and compare the
 * elapsed time, while a silent audio backend records the clicks. The settings, the dialog's static
 * value and the global construction manager pointer outlive a single panel, so SetUp resets them
 * for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/YardworksDailogs.h"

using namespace yw;
namespace K = yw::ProgressKeys;

namespace {

// A chat panel with its text, continue button, click source and timer text,
// and a construction-site manager link holding a fork-view camera.
class DailogsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    // A static keeps its value from one test to the next within the process, so it has to be set
    // back here.
    YardworksDailogs::i = 0;  // a fresh run
    forkCam = GameObject::create("ForkCam");
    gm.forkCam = forkCam;
    MissionHost::Construction::current = &gm;
  }
  void TearDown() override {
    // The pointer refers to a member of this fixture, which is destroyed after the test, so it
    // must not be left set.
    MissionHost::Construction::current = nullptr;
    setPrefs(SettingsStore::inMemory());
  }

  // Builds the panel as a scene would: fields set before creation.
  YardworksDailogs* build(std::vector<std::string> sentences, float speed = 0.05f) {
    // A test may call this several times. Each call points the fixture's members at the newest
    // panel, so pointers kept from an earlier call no longer match them.
    engine.build([&] {
      GameObject* ui = GameObject::create("Dialogs");
      chatting = GameObject::create("Chatting", &ui->transform());
      // The panel starts hidden, while the dialog component sits on its parent, which stays active
      // and can run the opening delay.
      chatting->setActive(false);
      text = GameObject::create("Dailog", &chatting->transform())->addComponent<Text>();
      next = GameObject::create("Next", &chatting->transform())->addComponent<Button>();
      timeText = GameObject::create("TimeText");
      timeText->setActive(false);
      d = ui->addComponent<YardworksDailogs>();
      d->dailog = text;
      d->sentences1 = std::move(sentences);
      d->TypingSpeed = speed;
      d->next = next;
      d->chatting = chatting;
      d->textAudioSourse = ui->addComponent<AudioSource>();
      d->textAudioClip = AudioClip::click();
      d->timeText = timeText;
    });
    return d;
  }
  void step(int frames = 1) { engine.run(frames, dt); }
  // Steps until `done` holds (at most 5 s); returns the seconds it took.
  template <class F>
  double stepUntil(F done) {
    // The condition is tested before the first frame, so one that already holds returns 0. It is
    // evaluated once more by the EXPECT, so it must have no side effects. A timeout marks the test
    // as failed but does not stop it.
    const double t0 = engine.time();
    for (int n = 0; n < 500 && !done(); ++n) step();
    EXPECT_TRUE(done());
    return engine.time() - t0;
  }
  bool panelOpen() const { return chatting->activeSelf(); }
  bool nextShown() const { return next->gameObject().activeSelf(); }
  int clicks() const { return int(silent.plays().size()); }

  Engine engine;
  // Declaration order matters: the audio system needs the engine above it, and the recorder below
  // is taken from the audio system. The reference cast throws if the backend is of another type.
  AudioSystem& audio = AudioSystem::install(engine, AudioSystem::Output::Silent);
  SilentAudioBackend& silent = dynamic_cast<SilentAudioBackend&>(audio.backend());
  LogCapture log;
  MissionHost::Construction gm;
  // A hair over 10 ms: five frames always cover a 0.05 s wait (five float
  // frames of exactly 0.01 fall short of it by rounding and take a sixth).
  const float dt = 0.0101f;
  GameObject* forkCam = nullptr;
  GameObject* chatting = nullptr;
  GameObject* timeText = nullptr;
  Text* text = nullptr;
  Button* next = nullptr;
  YardworksDailogs* d = nullptr;
};

// Each sentence carries its own index, so the text on the panel tells which one was chosen.
std::vector<std::string> numbered(int count) {
  std::vector<std::string> s;
  for (int n = 0; n < count; ++n) s.push_back("Briefing " + std::to_string(n));
  return s;
}

TEST_F(DailogsFixture, TheLevelKeysChooseTheSentence) {
  struct Case {
    const char* name;
    int gameMode, manualMode, current, excavator, manual;
    int index;
  };
  // The keys hold different values in each row, so reading the wrong one gives a wrong index.
  // Manual levels follow the ten automatic ones: manual key 3 gives 3 + 10 = 13.
  const Case cases[] = {
      {"construction level 7", 0, 1, 7, 4, 3, 7},
      {"automatic excavator level 5", 1, 0, 7, 4, 3, 4},
      {"manual excavator level 4", 1, 1, 7, 4, 3, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().setInt(K::GameMode, c.gameMode);
    prefs().setInt(K::ManualMode, c.manualMode);
    prefs().setInt(K::CurrentLevel, c.current);
    prefs().setInt(K::ExcavatorLevel, c.excavator);
    prefs().setInt(K::ManualLevel, c.manual);
    // Read without stepping a frame, so the choice must be made while the panel is being built.
    EXPECT_EQ(build(numbered(23))->sentenceIndex(), c.index);
    EXPECT_EQ(YardworksDailogs::instance, d);
  }
}

TEST_F(DailogsFixture, TwelveLettersTakeSixTenthsOfASecondWithAClickEach) {
  build({"Drive there."});  // 12 letters
  step();
  EXPECT_FALSE(panelOpen());
  EXPECT_FALSE(nextShown());
  const double opening = stepUntil([&] { return panelOpen(); });
  // A wait ends on a frame boundary, hence a tolerance of one frame: 30 frames of 0.0101 s give
  // 0.303 s.
  EXPECT_NEAR(opening, 0.3, dt + 1e-6);
  EXPECT_EQ(text->text, "D");  // the first letter comes with the panel
  EXPECT_FALSE(nextShown());

  // The first letter costs no time, so the twelfth comes after 11 waits, 11 * 0.05 = 0.55 s.
  // typing() stays true through one more wait after it, which gives 0.6 s.
  const double lastLetter = stepUntil([&] { return text->text.size() == 12; });
  EXPECT_NEAR(lastLetter, 0.55, dt + 1e-6);
  EXPECT_EQ(text->text, "Drive there.");
  const double done = lastLetter + stepUntil([&] { return !d->typing(); });
  EXPECT_NEAR(done, 0.6, dt + 1e-6);
  // The space clicks like any other character.
  EXPECT_EQ(clicks(), 12);
  EXPECT_EQ(silent.plays()[0].clip, "click");
  EXPECT_EQ(YardworksDailogs::i, 1);
}

TEST_F(DailogsFixture, TheContinueButtonWaitsForTheWholeSentenceAndStaysShown) {
  prefs().setInt(K::GameMode, 1);
  build({"Dig.", "Dump."});
  stepUntil([&] { return text->text == "Dig"; });
  // The extra frame lets the button check run on the new text, whichever of typing and checking
  // comes first in a frame.
  step();
  EXPECT_FALSE(nextShown()) << "three of four letters typed";
  stepUntil([&] { return text->text == "Dig."; });
  step();
  EXPECT_TRUE(nextShown());
  text->text = "Di";  // a line that stops matching does not hide it again
  step();
  EXPECT_TRUE(nextShown());
}

TEST_F(DailogsFixture, ALetterIsAWholeUtf8Character) {
  build({"Grüße"});
  // The test for non-empty text keeps the wait from ending before the first letter is typed. In
  // UTF-8 this word has 7 bytes but 5 characters, hence 5 clicks.
  stepUntil([&] { return !text->text.empty() && !d->typing(); });
  EXPECT_EQ(text->text, "Grüße");
  EXPECT_EQ(clicks(), 5);
}

TEST_F(DailogsFixture, ClosingRestoresTheForkViewInConstructionLevelsAndHidesTheTimerInExcavatorMode) {
  struct Case {
    const char* name;
    int gameMode;
    bool forkCamOn;
    bool forkCamWhileOpen, forkCamAfter, timerAfter;
  };
  // In construction mode the fork view is off while the panel is open and returns only if it was
  // on before. Excavator mode leaves the view alone and hides the timer instead.
  const Case cases[] = {
      {"construction, fork view on", 0, true, false, true, true},
      {"construction, fork view off", 0, false, false, false, true},
      {"excavator, fork view on", 1, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().setInt(K::GameMode, c.gameMode);
    forkCam->setActive(c.forkCamOn);
    timeText = nullptr;
    build({"Go."});
    // The timer starts in the opposite of the expected state, so the check passes only if
    // something really switches it.
    timeText->setActive(!c.timerAfter);
    stepUntil([&] { return panelOpen(); });
    EXPECT_EQ(forkCam->activeSelf(), c.forkCamWhileOpen);
    d->offPanal();
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(forkCam->activeSelf(), c.forkCamAfter);
    EXPECT_EQ(timeText->activeSelf(), c.timerAfter);
  }
}

TEST_F(DailogsFixture, WithoutTheConstructionManagerThePanelStillTypesAndSaysSoOnce) {
  MissionHost::Construction::current = nullptr;
  build({"Go."});
  stepUntil([&] { return text->text == "Go."; });
  EXPECT_EQ(log.count("YardworksDailogs on Dialogs: YardworksGamePlay.gm_Instance is not set; "
                      "switching the fork view off skipped"),
            1);
  EXPECT_TRUE(forkCam->activeSelf());
}

TEST_F(DailogsFixture, SkipDoesNothingInTheFirstMissionOfARun) {
  prefs().setInt(K::CurrentLevel, 0);
  build(numbered(3));
  stepUntil([&] { return text->text == "Briefing 0"; });
  d->skip();
  // 100 frames are about 1 s, enough to type another ten-letter briefing at 0.05 s a letter if the
  // skip had gone through.
  step(100);
  EXPECT_EQ(d->sentenceIndex(), 0);
  EXPECT_EQ(text->text, "Briefing 0");
  EXPECT_EQ(YardworksDailogs::i, 1);
}

TEST_F(DailogsFixture, InALaterMissionSkipTypesTheNextSentenceThenClearsTheLast) {
  YardworksDailogs::i = 1;  // one mission already played in this run
  prefs().setInt(K::CurrentLevel, 1);
  build(numbered(3));
  stepUntil([&] { return text->text == "Briefing 1"; });
  EXPECT_EQ(YardworksDailogs::i, 2);

  d->skip();
  EXPECT_EQ(d->sentenceIndex(), 2);
  // The first letter is written inside skip itself, with no frame in between.
  EXPECT_EQ(text->text, "B");
  EXPECT_EQ(YardworksDailogs::i, 3);
  stepUntil([&] { return !d->typing(); });
  EXPECT_EQ(text->text, "Briefing 2");

  d->skip();  // odd again: ignored
  EXPECT_EQ(text->text, "Briefing 2");
  // Set by hand because the skip before this was ignored. Index 2 is the last of three sentences,
  // so this skip has none to move to and the index stays.
  YardworksDailogs::i = 4;
  d->skip();  // the last sentence: cleared, nothing more typed
  step(100);
  EXPECT_EQ(d->sentenceIndex(), 2);
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(YardworksDailogs::i, 5);
}

// The continue button can be pressed mid-sentence when it is wired to skip
// before the first line is complete; the old sentence must not keep typing
// into the new one.
TEST_F(DailogsFixture, SkippingWhileTypingTypesOnlyTheNextSentence) {
  YardworksDailogs::i = 1;
  build({"First sentence.", "Second."});
  stepUntil([&] { return text->text == "First"; });
  d->skip();
  stepUntil([&] { return !d->typing(); });
  // 20 frames are about 0.2 s, or four letter waits, in which a leftover of the first sentence
  // would add to the text.
  step(20);
  EXPECT_EQ(text->text, "Second.");
}

TEST_F(DailogsFixture, ALevelWithoutABriefingIsReportedAndTypesNothing) {
  // Index 5 lies beyond the three sentences. The report is expected straight from the build; the
  // panel still opens, but with no text, click or continue button.
  prefs().setInt(K::CurrentLevel, 5);
  build(numbered(3));
  EXPECT_TRUE(log.contains(
      "YardworksDailogs on Dialogs: no briefing for level index 5 (sentences1 holds 3); the panel stays empty"));
  step(100);
  EXPECT_TRUE(panelOpen());
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(clicks(), 0);
  EXPECT_FALSE(nextShown());
}

TEST_F(DailogsFixture, DisablingStopsTheOpeningAndTheTyping) {
  build({"A long enough sentence."});
  step();
  d->setEnabled(false);
  step(100);
  EXPECT_FALSE(panelOpen());

  d->setEnabled(true);
  d->OnPanelOn();
  // Three frames are 0.03 s, less than one letter wait, so the typing is cut mid-sentence. The
  // text is compared with its own copy, so the number of letters typed by then does not matter.
  step(3);
  const std::string typed = text->text;
  d->setEnabled(false);
  step(100);
  EXPECT_EQ(text->text, typed);
}

}  // namespace
