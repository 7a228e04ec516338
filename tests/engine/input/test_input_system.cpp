/*
 * Tests what game code reads from the input system, frame by frame. Input comes in as direct
 * events, as scripts played back or as SDL events; it is gathered between frames and shows up in
 * the named keys, axes, buttons and pointers once the next frame runs. So the tests send input
 * first, step the engine and then read. Pressed and released states last one frame, which makes
 * the number of steps matter.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace {

// The input system is installed into the engine, so engine has to stay declared first.
struct InputFixture : ::testing::Test {
  Engine engine;
  InputSystem& in = InputSystem::install(engine);
  void step(int frames = 1) { engine.run(frames, 0.02f); }
};

// What a component sees of one key in its per-frame callback.
struct KeyWatcher : Component {
  std::string key;
  std::vector<std::string> seen;  // per frame: "h" held, "d" down, "u" up
  // Adds one entry in each update, an empty one when nothing happens, so the index in "seen" is
  // the frame number as long as the watcher exists before the first step.
  void onUpdate() override {
    std::string s;
    if (input::getKey(key)) s += "h";
    if (input::getKeyDown(key)) s += "d";
    if (input::getKeyUp(key)) s += "u";
    seen.push_back(s);
  }
};

TEST_F(InputFixture, ScriptedKeyIsHeldDownAndUpOnTheRightFrames) {
  auto* w = GameObject::create("watcher")->addComponent<KeyWatcher>();
  w->key = "page up";
  // Held for 3 frames from frame 2, then a tap that lasts one frame at frame 7.
  in.play(InputScript().keyHold(2, 3, "page up").keyHold(7, 1, "page up"));
  step(9);
  // Held from frame 2 for 3 frames: down on 2, held through 4, up on 5. The tap is down on 7 and
  // up on 8. On the release frame the key no longer counts as held.
  std::vector<std::string> expected = {"", "", "hd", "h", "h", "u", "", "hd", "u"};
  EXPECT_EQ(w->seen, expected);
}

TEST_F(InputFixture, PlaybackStartsAtTheNextFrame) {
  step(5);
  // Script frames count from the start of playback: frame 0 is the next one to run, here the
  // sixth, and not the engine's own frame 0, which is long past.
  in.play(InputScript().keyDown(0, "r"));
  EXPECT_FALSE(input::getKeyDown("r"));
  step();
  EXPECT_TRUE(input::getKeyDown("r"));
  EXPECT_EQ(engine.frameCount(), 6);
}

TEST_F(InputFixture, PressAndReleaseBetweenTwoFramesStillShowsOneHeldFrame) {
  // Both events arrive before a frame runs. Keeping just the final state would lose the tap, so
  // the press and the release are both reported in the one frame that follows.
  in.keyEvent(input::keyCode("space"), true);
  in.keyEvent(input::keyCode("space"), false);
  step();
  EXPECT_TRUE(input::getKey("space"));
  EXPECT_TRUE(input::getKeyDown("space"));
  EXPECT_TRUE(input::getKeyUp("space"));
  step();
  EXPECT_FALSE(input::getKey("space") || input::getKeyDown("space") || input::getKeyUp("space"));
}

TEST_F(InputFixture, NamedAxesFromKeysAndSticks) {
  // The keys and the three stick values are the input; the last four numbers are the expected
  // axes.
  struct Case {
    std::vector<const char*> keys;
    float leftX, leftY, rightY;
    float horizontal, vertical, joyLeftY, joyRightY;
  };
  // The stick numbers fit a dead zone of 0.2: 0.6 becomes (0.6 - 0.2) / (1 - 0.2) = 0.5, and full
  // tilt still gives 1. In the last case the key's 1 and the stick's -0.5 add up to 0.5; in the
  // one before, 1 + 1 is limited to 1.
  const Case cases[] = {
      {{}, 0, 0, 0, 0, 0, 0, 0},
      {{"left"}, 0, 0, 0, -1, 0, 0, 0},
      {{"d"}, 0, 0, 0, 1, 0, 0, 0},
      {{"left", "right"}, 0, 0, 0, 0, 0, 0, 0},
      {{"w"}, 0, 0, 0, 0, 1, 0, 0},
      {{"down"}, 0, 0, 0, 0, -1, 0, 0},
      // Sticks: device sign (down positive) on the Joystick axes, screen-up on Vertical.
      {{}, 0, 1, -1, 0, -1, 1, -1},
      {{}, -1, 0, 0, -1, 0, 0, 0},
      // A resting stick's noise inside the dead zone reads exactly 0.
      {{}, 0.1f, -0.15f, 0.19f, 0, 0, 0, 0},
      // Just past the dead zone the value is rescaled from 0.
      {{}, 0, 0.6f, 0, 0, -0.5f, 0.5f, 0},
      // Keys and stick add, and the sum stays in -1..1.
      {{"right"}, 1, 0, 0, 1, 0, 0, 0},
      {{"right"}, -0.6f, 0, 0, 0.5f, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " sticks " << c.leftX << "," << c.leftY << ","
                                    << c.rightY);
    // Input state lasts from one case to the next, so all keys are released first and each stick
    // axis is set even when it is 0.
    for (int k = 0; k < input::keyCount(); ++k) in.keyEvent(k, false);
    for (const char* k : c.keys) in.keyEvent(input::keyCode(k), true);
    in.axisEvent(0, GamepadAxis::LeftX, c.leftX);
    in.axisEvent(0, GamepadAxis::LeftY, c.leftY);
    in.axisEvent(0, GamepadAxis::RightY, c.rightY);
    step();
    EXPECT_NEAR(input::getAxis("Horizontal"), c.horizontal, 1e-5);
    EXPECT_NEAR(input::getAxis("Vertical"), c.vertical, 1e-5);
    EXPECT_NEAR(input::getAxis("JoystickLeftY"), c.joyLeftY, 1e-5);
    EXPECT_NEAR(input::getAxis("JoystickRightY"), c.joyRightY, 1e-5);
  }
}

TEST_F(InputFixture, JoystickButtonsByName) {
  // Pad 1 button 1 pressed at frame 0 and released at frame 2; pad 2 button 3 held.
  in.play(InputScript().buttonHold(0, 2, 1, 1).buttonDown(0, 2, 3));
  step();
  EXPECT_TRUE(input::getButtonDown("joystick 1 button 1"));
  EXPECT_TRUE(input::getButton("joystick 1 button 1"));
  EXPECT_FALSE(input::getButton("joystick 1 button 3"));  // that is pad 2's
  EXPECT_TRUE(input::getButton("joystick 2 button 3"));
  EXPECT_TRUE(input::getButton("joystick button 3"));  // any pad
  step();
  // On the middle frame the button is merely held, so neither edge shows.
  EXPECT_FALSE(input::getButtonDown("joystick 1 button 1"));
  EXPECT_FALSE(input::getButtonUp("joystick 1 button 1"));
  step();
  EXPECT_TRUE(input::getButtonUp("joystick 1 button 1"));
  EXPECT_FALSE(input::getButton("joystick 1 button 1"));
}

TEST_F(InputFixture, APadThatGoesAwayReleasesItsButtonsAndCentresItsSticks) {
  in.buttonEvent(0, 1, true);
  in.axisEvent(0, GamepadAxis::LeftY, 1);
  step();
  // No release event is sent. The disconnect has to produce the edge itself, or code waiting for
  // the button to come up would wait forever.
  in.padDisconnected(0);
  step();
  EXPECT_TRUE(input::getButtonUp("joystick 1 button 1"));
  EXPECT_EQ(input::getAxis("JoystickLeftY"), 0);
}

// Bad names are harmless to read: they give false or 0. Each is asked for three times but logged
// once, so a query made every frame does not flood the log. Button 16 is the first past the
// scripts' range of 0 to 15.
TEST_F(InputFixture, UnknownNamesReadNothingAndAreLoggedOnce) {
  LogCapture logs;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(input::getKey("pgup"));
    EXPECT_EQ(input::getAxis("Sideways"), 0);
    EXPECT_FALSE(input::getButton("joystick 1 button 16"));
  }
  EXPECT_EQ(logs.count("Input: unknown key name \"pgup\""), 1);
  EXPECT_EQ(logs.count("Input: unknown axis name \"Sideways\""), 1);
  EXPECT_EQ(logs.count("Input: unknown button name \"joystick 1 button 16\""), 1);
}

TEST_F(InputFixture, TwoTouchesAreHeldAtOnce) {
  // Pointer 1 is down on frames 0 to 2 and released on 3, and pointer 2 runs one frame behind it.
  // The move on frame 2 changes only the position of pointer 1.
  in.play(InputScript()
              .pointerHold(0, 3, 1, {100, 600})
              .pointerHold(1, 3, 2, {1200, 600})
              .pointerMove(2, 1, {110, 590}));
  // Writes the pointers as text in list order: the id, then d for down, p for pressed and r for
  // released.
  auto ids = [] {
    std::string s;
    for (const auto& p : input::pointers())
      s += std::to_string(p.id) + (p.down ? "d" : "") + (p.pressed ? "p" : "") + (p.released ? "r" : "") + " ";
    return s;
  };
  step();
  EXPECT_EQ(ids(), "1dp ");
  step();
  EXPECT_EQ(ids(), "1d 2dp ");
  step();
  EXPECT_EQ(ids(), "1d 2d ");
  EXPECT_EQ(input::pointers()[0].position, Vec2(110, 590));
  step();
  EXPECT_EQ(ids(), "1r 2d ");
  step();
  // A released pointer stays listed for one frame, no longer down, so its release can be seen;
  // then it is gone.
  EXPECT_EQ(ids(), "2r ");
  step();
  EXPECT_EQ(ids(), "");
}

TEST_F(InputFixture, ConsumedPointerIsMarkedForTheRestOfTheFrame) {
  in.play(InputScript().pointerHold(0, 2, 0, {5, 5}));
  step();
  // Consuming only sets a mark. The pointer stays in the list, and the mouse button that pointer 0
  // stands for still reads as pressed.
  input::consumePointer(0);
  ASSERT_EQ(input::pointers().size(), 1u);
  EXPECT_TRUE(input::pointers()[0].consumed);
  EXPECT_TRUE(input::getMouseButtonDown(0));
  step();
  // The pointer is still held on this second frame, so the mark is cleared by the new frame and
  // not by a release.
  EXPECT_FALSE(input::pointers()[0].consumed);
}

TEST_F(InputFixture, UiTargetPressesResolveThroughTheHookAndMissingOnesAreLogged) {
  // Returning false means there is no such target; the position is only filled in when the name is
  // known.
  in.setTargetResolver([](std::string_view name, Vec2& at) {
    if (name != "ArmUp") return false;
    at = {300, 400};
    return true;
  });
  std::string error;
  // Both lines fall on frame 0. The second names a target the resolver does not know, and its
  // press must be dropped without disturbing the first.
  auto script = InputScript::parse("0 ui hold 2 ArmUp\n0 ui press Boom Down\n", error);
  ASSERT_TRUE(script) << error;
  LogCapture logs;
  in.play(*script);
  step();
  ASSERT_EQ(input::pointers().size(), 1u);
  EXPECT_TRUE(input::pointers()[0].pressed);
  EXPECT_GE(input::pointers()[0].id, 1);  // a touch, so a second target can be held too
  EXPECT_EQ(input::pointers()[0].position, Vec2(300, 400));
  EXPECT_TRUE(logs.contains("Input script: line 2: no UI target named \"Boom Down\"; press skipped"));
  // Frames 1 and 2 run here; the hold of 2 frames from frame 0 releases on frame 2.
  step(2);
  ASSERT_EQ(input::pointers().size(), 1u);
  EXPECT_TRUE(input::pointers()[0].released);
}

// SDL events as the desktop client forwards them.
struct SdlEvents : InputFixture {
  void send(SDL_Event e) { in.handleSdlEvent(&e); }
  static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

TEST_F(SdlEvents, KeysMapByNameAndRepeatsAreNotNewPresses) {
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_PAGEUP, "page up"}, {SDLK_PAGEDOWN, "page down"}, {SDLK_RSHIFT, "right shift"},
      {SDLK_r, "r"},           {SDLK_6, "6"},                 {SDLK_F11, "f11"}};
  for (auto [sym, name] : keys) {
    SCOPED_TRACE(name);
    send(key(SDL_KEYDOWN, sym));
    step();
    EXPECT_TRUE(input::getKeyDown(name));
    // SDL repeats key-down events while a key is held; such a repeat must not look like a new
    // press.
    send(key(SDL_KEYDOWN, sym, true));
    step();
    EXPECT_TRUE(input::getKey(name));
    EXPECT_FALSE(input::getKeyDown(name));
    send(key(SDL_KEYUP, sym));
    step();
    EXPECT_TRUE(input::getKeyUp(name));
  }
}

TEST_F(SdlEvents, FingersBecomeTouchPointersInWindowPixels) {
  // Fractions are scaled by this size: 0.25 * 1000 = 250 across and 0.5 * 500 = 250 down.
  in.setScreenSize({1000, 500});
  send(finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f));
  send(finger(SDL_FINGERDOWN, 43, 0.75f, 0.5f));
  // The mouse SDL makes up from a touch must not press pointer 0 as well.
  SDL_Event synth{};
  synth.type = SDL_MOUSEBUTTONDOWN;
  synth.button.which = SDL_TOUCH_MOUSEID;
  synth.button.button = SDL_BUTTON_LEFT;
  send(synth);
  step();
  // SDL's finger ids 42 and 43 become pointers 1 and 2. Exactly two entries also shows that the
  // made-up mouse press added no pointer 0.
  ASSERT_EQ(input::pointers().size(), 2u);
  EXPECT_EQ(input::pointers()[0].id, 1);
  EXPECT_EQ(input::pointers()[0].position, Vec2(250, 250));
  EXPECT_EQ(input::pointers()[1].id, 2);
  EXPECT_EQ(input::pointers()[1].position, Vec2(750, 250));
  send(finger(SDL_FINGERUP, 42, 0.25f, 0.5f));
  step();
  EXPECT_TRUE(input::pointers()[0].released);
  EXPECT_TRUE(input::pointers()[1].down);
  // The freed id is given to the next finger once its release frame is over.
  step();
  // Finger 43 is still down and keeps pointer 2, so the new finger gets the freed id 1 and not 3.
  send(finger(SDL_FINGERDOWN, 44, 0.1f, 0.1f));
  step();
  EXPECT_EQ(input::pointers()[0].id, 1);
  EXPECT_TRUE(input::pointers()[0].pressed);
}

}  // namespace
