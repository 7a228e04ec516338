#pragma once
// The mission briefing: a chat panel in which the level's sentence is typed
// out letter by letter, a click per letter, with a continue button shown once
// the whole sentence is on screen. The sentence is chosen at creation from
// the level keys (construction level, automatic excavator level, or manual
// excavator level + 10). While the panel is open in a construction-site
// level the forklift's fork-view camera is off.
//
// `i` counts conversations started and sentences advanced for the whole run;
// skip() acts only while it is even, so in the first mission of a run (the
// opening conversation made it odd) it does nothing.
//
// Disabling cancels the pending panel opening and stops the typing (the
// engine does both for every component).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace yw {

class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Text;

class YardworksDailogs : public Component {
 public:
  YardworksDailogs();

  static YardworksDailogs* instance;  // set at creation, cleared when destroyed

  // Scene values (set where the scene is built).
  Text* dailog = nullptr;               // the line being typed
  std::vector<std::string> sentences1;  // one briefing per level index (0..22, or 0..9 and 10..19)
  float TypingSpeed = 0.05f;            // seconds between two letters
  Button* next = nullptr;               // continue button
  GameObject* chatting = nullptr;       // the chat panel
  AudioSource* textAudioSourse = nullptr;
  std::shared_ptr<AudioClip> textAudioClip;
  GameObject* timeText = nullptr;       // the level timer's text

  static int i;

  void OnPanelOn();
  void StartConversation();
  void skip();
  void offPanal();

  int sentenceIndex() const { return index; }
  bool typing() const { return isRoutineRunning(typing_); }

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  bool hasSentence() const { return index >= 0 && index < int(sentences1.size()); }
  // One typing routine at a time: a new one, or clearing the line, stops the
  // one still running, so two sentences never interleave in the text.
  void startTyping();
  Routine Typing();

  int index = 0;
  bool forkCamWasOn = false;
  RoutineId typing_;
};

}  // namespace yw
