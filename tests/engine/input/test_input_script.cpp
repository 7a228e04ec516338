/*
 * Checks the text format of input scripts and the builder that makes the same events in code.
 * Parsing turns each line into one or two events with an absolute frame, sorted by frame, or
 * refuses the whole script with an error that names the line. Loading a file adds the path to such
 * errors. No engine runs here; only the event lists and messages are compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"

using namespace yw;

namespace {

using T = ScriptEvent::Type;

TEST(InputScriptParse, ReadsEveryKindOfLine) {
  const char* text =
      "# drive forward, then tap the horn\n"
      "\n"
      "10 key down up\n"
      "+5 key up UP\n"
      "20 key hold 3 page down\n"
      "30 button hold 2 1 1\n"
      "31 axis 1 lefty -0.5\n"
      "40 pointer press 1 100.5 200\n"
      "41 pointer move 1 110 200\n"
      "42 pointer release 1\n"
      "50 ui click Play\n"
      "60 ui hold 4 Arm Up\n";
  std::string error;
  auto s = InputScript::parse(text, error);
  ASSERT_TRUE(s) << error;
  struct Want {
    long long frame;
    T type;
  };
  // "+5" counts from the frame of the line before, so 10 becomes 15. A hold turns into two events:
  // 3 frames from 20 release at 23, and 4 from 60 release at 64. The button held for 2 frames from
  // 30 releases at 32, after the axis event of 31, though its line comes first. A click is a hold
  // of one frame.
  const Want want[] = {{10, T::KeyDown},        {15, T::KeyUp},         {20, T::KeyDown},
                       {23, T::KeyUp},          {30, T::ButtonDown},    {31, T::Axis},
                       {32, T::ButtonUp},       {40, T::PointerPress},  {41, T::PointerMove},
                       {42, T::PointerRelease}, {50, T::TargetPress},   {51, T::TargetRelease},
                       {60, T::TargetPress},    {64, T::TargetRelease}};
  ASSERT_EQ(s->events().size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s->events()[i].frame, want[i].frame);
    EXPECT_EQ(s->events()[i].type, want[i].type);
  }
  const auto& e = s->events();
  EXPECT_EQ(e[0].key, input::keyCode("up"));
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[2].key, input::keyCode("page down"));
  // Scripts number gamepads from 1, events from 0. In "hold 2 1 1" the numbers are frames, gamepad
  // and button.
  EXPECT_EQ(e[4].pad, 0);  // "joystick 1"
  EXPECT_EQ(e[4].index, 1);
  EXPECT_EQ(e[5].index, int(GamepadAxis::LeftY));
  EXPECT_FLOAT_EQ(e[5].value, -0.5f);
  EXPECT_EQ(e[7].position, Vec2(100.5f, 200));
  // A target name runs to the end of the line and may contain spaces.
  EXPECT_EQ(e[12].name, "Arm Up");
}

TEST(InputScriptParse, RefusesAMalformedLineWithItsNumber) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Each bad line follows one at frame 1, so "+1000000000" gives 1000000001, one past the limit.
  // "+9223372036854775807" would overflow a signed 64-bit sum and must be refused, not wrapped.
  // Without the plus, one more than that does not fit the type at all, so it is not accepted as a
  // number.
  const Case cases[] = {
      {"key down a", "expected a frame number or +N first"},
      {"-3 key down a", "expected a frame number or +N first"},
      {"5", "missing the device after the frame number"},
      {"5 mouse down", "unknown device \"mouse\" (key, button, axis, pointer or ui)"},
      {"5 key press a", "expected down, up or hold after \"key\""},
      {"5 key down pgup", "unknown key \"pgup\""},
      {"5 key down", "missing key name"},
      {"5 key hold 0 a", "expected a frame count of at least 1 after \"hold\""},
      {"5 button down 5 1", "expected a gamepad number 1 to 4"},
      {"5 button down 1 16", "expected a button number 0 to 15"},
      {"5 button down 1 2 3", "unexpected \"3\" at the end"},
      {"5 axis 1 lefty 1.5", "expected an axis value from -1 to 1"},
      {"5 axis 1 lefty nan", "expected an axis value from -1 to 1"},
      {"5 axis 1 sideways 0", "expected an axis: leftx, lefty, rightx, righty, lefttrigger or righttrigger"},
      {"5 pointer press 1 100", "expected the position as two numbers X Y in window pixels"},
      {"5 pointer press 11 1 1", "expected a pointer id 0 to 10"},
      {"5 ui press", "missing UI target name"},
      {"+9223372036854775807 key up a", "frame number too large (at most 1000000000)"},
      {"+1000000000 key up a", "frame number too large (at most 1000000000)"},
      {"1000000001 key up a", "frame number too large (at most 1000000000)"},
      {"9223372036854775808 key up a", "expected a frame number or +N first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    // A comment and a good line first, so the number counts every line.
    auto s = InputScript::parse(std::string("# header\n1 key down a\n") + c.line + "\n1 key up a\n", error);
    EXPECT_FALSE(s);
    EXPECT_EQ(error, std::string("line 3: ") + c.error + ": \"" + c.line + "\"");
  }
}

TEST(InputScriptParse, LoadNamesAMissingFile) {
  std::string error;
  EXPECT_FALSE(InputScript::load("/nonexistent/dir/input.txt", error));
  EXPECT_EQ(error, "cannot read input script \"/nonexistent/dir/input.txt\"");
}

TEST(InputScriptParse, LoadPrefixesErrorsWithThePath) {
  std::string path = ::testing::TempDir() + "yw_bad_script.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // load() reads it. The Windows line ends must not show up in the quoted line of the error.
  std::ofstream(path) << "0 key down a\r\n1 key sideways a\r\n";
  std::string error;
  EXPECT_FALSE(InputScript::load(path, error));
  EXPECT_EQ(error, path + ": line 2: expected down, up or hold after \"key\": \"1 key sideways a\"");
  std::remove(path.c_str());
}

TEST(InputScriptBuild, EventsOfOneFrameKeepTheirOrder) {
  InputScript s;
  // Added out of order on purpose. Sorting by frame has to be stable: if the two events of frame 5
  // changed places, "a" would be released before it is pressed and stay held.
  s.keyDown(5, "a").keyUp(2, "b").keyUp(5, "a").keyDown(2, "c");
  ASSERT_EQ(s.events().size(), 4u);
  EXPECT_EQ(s.events()[0].key, input::keyCode("b"));
  EXPECT_EQ(s.events()[1].key, input::keyCode("c"));
  EXPECT_EQ(s.events()[2].type, T::KeyDown);
  EXPECT_EQ(s.events()[3].type, T::KeyUp);
  EXPECT_EQ(s.lastFrame(), 5);
}

}  // namespace
