/*
 * Opens the briefing panel and types the level's sentence into it. onCreate() picks the index,
 * onStart() schedules OnPanelOn(), and that starts Typing(). onUpdate() compares the line with the
 * full sentence and reveals the continue button when they match. Typing() appends, so the line has
 * to be empty when it starts.
 */
#include "game/missions/YardworksDailogs.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"

namespace yw {

namespace {

constexpr const char* kName = "YardworksDailogs";

bool constructionMode() { return prefs().getInt(ProgressKeys::GameMode) == 0; }

// Bytes of the UTF-8 sequence starting with `lead`, so a letter is never
// typed in halves (a stray continuation byte counts as one).
size_t letterLength(unsigned char lead) {
  // Tested from the highest lead byte down, because 0xF0 would also pass the lower limits. 0xC3
  // fails the first two tests and gives 2.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

YardworksDailogs* YardworksDailogs::instance = nullptr;
int YardworksDailogs::i = 0;

YardworksDailogs::YardworksDailogs() { registerMethod("OnPanelOn", &YardworksDailogs::OnPanelOn); }

void YardworksDailogs::onCreate() {
  instance = this;
  SettingsStore& p = prefs();
  // Manual levels sit ten places further on in the table: manual level 3 uses sentence 13.
  if (p.getInt(ProgressKeys::GameMode) == 0)
    index = p.getInt(ProgressKeys::CurrentLevel);
  else if (p.getInt(ProgressKeys::ManualMode) != 0)
    index = p.getInt(ProgressKeys::ManualLevel) + 10;
  else
    index = p.getInt(ProgressKeys::ExcavatorLevel);
  forkCamWasOn = false;
  if (!hasSentence())
    log::error(std::string(kName) + " on " + gameObject().name() + ": no briefing for level index " +
               std::to_string(index) + " (sentences1 holds " + std::to_string(sentences1.size()) +
               "); the panel stays empty");
}

void YardworksDailogs::onStart() {
  invoke("OnPanelOn", 0.3f);
  if (refSet(next, *this, kName, "next", "hiding the continue button")) next->gameObject().setActive(false);
}

void YardworksDailogs::OnPanelOn() {
  showRef(chatting, true, *this, kName, "chatting");
  StartConversation();
  if (!constructionMode()) return;
  MissionHost::Construction* gm = MissionHost::construction(*this, kName, "switching the fork view off");
  if (!gm) return;
  if (gm->forkCam && gm->forkCam->activeInHierarchy()) {
    // Remembered so that offPanal() switches the camera on again only if this panel switched it
    // off.
    forkCamWasOn = true;
    gm->forkCam->setActive(false);
  }
}

void YardworksDailogs::StartConversation() {
  startTyping();
  ++i;
}

void YardworksDailogs::startTyping() {
  stopRoutine(typing_);
  typing_ = startRoutine(Typing());
}

Routine YardworksDailogs::Typing() {
  if (!hasSentence() || !refSet(dailog, *this, kName, "dailog", "typing")) co_return;
  const std::string sentence = sentences1[size_t(index)];  // a copy: the table may change while typing
  for (size_t at = 0; at < sentence.size();) {
    const size_t n = letterLength(static_cast<unsigned char>(sentence[at]));
    dailog->text.append(sentence, at, n);
    // Moves on by whole letters; a sentence cut off inside a letter still ends the loop, as
    // append() stops at the end of the string.
    at += n;
    if (textAudioSourse) textAudioSourse->playOneShot(textAudioClip);
    co_await seconds(TypingSpeed);
  }
}

void YardworksDailogs::onUpdate() {
  if (!dailog || !next || !hasSentence()) return;
  // The activeSelf() test keeps the button from being switched on again each frame.
  if (dailog->text == sentences1[size_t(index)] && !next->gameObject().activeSelf())
    next->gameObject().setActive(true);
}

void YardworksDailogs::skip() {
  if (i % 2 != 0) return;
  // With three sentences, index 1 moves on to 2; at index 2 the typing stops and the line is
  // cleared, while index stays valid. Either way the counter turns odd, so a second call does
  // nothing until it is even again.
  if (index < int(sentences1.size()) - 1) {
    ++index;
    if (dailog) dailog->text.clear();
    startTyping();
  } else {
    stopRoutine(typing_);
    if (dailog) dailog->text.clear();
  }
  ++i;
}

void YardworksDailogs::offPanal() {
  showRef(chatting, false, *this, kName, "chatting");
  if (constructionMode()) {
    if (forkCamWasOn) {
      MissionHost::Construction* gm = MissionHost::construction(*this, kName, "switching the fork view back on");
      if (gm &&
          refSet(gm->forkCam, *this, kName, "YardworksGamePlay.forkCam", "switching the fork view back on"))
        gm->forkCam->setActive(true);
      // Cleared even if the camera could not be reached, so a later close does not try again.
      forkCamWasOn = false;
    }
    showRef(timeText, true, *this, kName, "timeText");
  } else {
    showRef(timeText, false, *this, kName, "timeText");
  }
}

void YardworksDailogs::onDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace yw
