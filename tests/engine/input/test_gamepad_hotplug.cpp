/*
 * Drives the input system with a virtual SDL game controller, from attaching to detaching. SDL
 * queues the events, a pump hands them to the input system and then runs one frame, and the
 * results are read by name. Each change needs its own pump before it can be checked.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/scene/engine.h"

using namespace yw;

namespace {

// A virtual gamepad goes through the same SDL game controller events as a
// real one: plugged in, used, pulled out.
TEST(GamepadHotPlug, AVirtualPadIsOpenedReadAndForgottenWhenPulledOut) {
  Engine engine;
  auto& in = InputSystem::install(engine);
  ASSERT_TRUE(InputSystem::initGamepads());
  // Empties the queue before the frame, since a button edge is visible for a single frame.
  auto pump = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) in.handleSdlEvent(&e);
    engine.frame(0.02f);
  };
  LogCapture logs;
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  pump();
  EXPECT_EQ(in.connectedGamepads(), 1);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  // 32767 is the top of SDL's axis range and reads as 1. SDL's B button has index 1, hence "button
  // 1".
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  pump();
  EXPECT_TRUE(input::getButtonDown("joystick 1 button 1"));
  EXPECT_FLOAT_EQ(input::getAxis("JoystickLeftY"), 1);

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(in.connectedGamepads(), 0);
  // The button was never released, so this edge comes from the disconnect itself.
  EXPECT_TRUE(input::getButtonUp("joystick 1 button 1"));
  EXPECT_EQ(input::getAxis("JoystickLeftY"), 0);
  EXPECT_EQ(logs.count("Input: gamepad 1 disconnected"), 1);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
