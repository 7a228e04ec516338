/*
 * Turns the argument words into a CommandLine, or into an exit status and a message for the caller
 * to print. The parser walks the words once from left to right, checks each value as it is met and
 * returns at the first problem. Once prefs or analytics has been seen, the words that follow are
 * collected for that subcommand, apart from --data-dir. Rules that join several options wait until
 * the loop is done, because options may come in any order.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

#include "autopilot/level_id.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace app {
namespace {

// The empty options tell the caller to stop. The message has no final newline, since main adds one
// when the exit status is not 0.
ParseResult fail(const std::string& what) {
  return {std::nullopt, 2, "yardworks: " + what + "\nRun 'yardworks --help' for usage."};
}

// Level errors are one line: what was wrong and what is accepted.
ParseResult failLevel(const std::string& what) {
  return {std::nullopt, 2, "yardworks: " + what + " (" + autopilot::LevelId::accepted() + ")"};
}

// True only when the whole text is one decimal int: 60x stops at the x, and overflow sets ec. A
// leading plus or space is refused too. For 60x, out has already been set to 60, so callers must
// not use it when this returns false.
bool parseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    // stof throws on text without a number and on values beyond float, such as 1e99; both become
    // false.
    out = std::stof(s, &used);
  } catch (...) {
    return false;
  }
  // stof is content with a prefix and also reads inf and nan, so 0.5s fails on used (3 of 4
  // characters) and inf on isfinite.
  return used == s.size() && std::isfinite(out);
}

// Why the screenshot cannot be written there, or empty when it can.
std::string screenshotProblem(const std::string& path) {
  namespace fs = std::filesystem;
  // back() needs a non-empty path, which parseCommandLine checks before it calls here.
  if (path.back() == '/') return "needs a file name, got the folder '" + path + "'";
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "needs a file name, got the folder '" + path + "'";
  const fs::path p(path);
  std::string ext = p.extension().string();
  // Only this copy is lowered: shot.PNG passes and the path keeps its spelling.
  for (char& c : ext) c = char(std::tolower((unsigned char)c));
  if (ext != ".png") return "writes a PNG: the name must end in .png, got '" + path + "'";
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "cannot write '" + path + "': the folder '" + folder.string() + "' does not exist";
  // Permissions do not tell (root, read-only mounts): try it, leaving no file behind.
  const bool existed = fs::exists(p, ec);
  // An existing file is opened without O_TRUNC, so its contents survive the test. For a new one,
  // O_EXCL makes the open fail if that name has appeared since the exists check, so the unlink
  // below removes only a file made here.
  const int fd = ::open(path.c_str(), existed ? O_WRONLY : O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return "cannot write '" + path + "': " + std::strerror(errno);
  ::close(fd);
  if (!existed) ::unlink(path.c_str());
  return {};
}

}  // namespace

std::string usage() {
  return "Usage: yardworks [options]\n"
         "       yardworks [--data-dir DIR] prefs list | get KEY | set KEY VALUE | set-string KEY VALUE\n"
         "       yardworks [--data-dir DIR] analytics tail [N]\n"
         "\n"
         "Options:\n"
         "  --headless          run without a window or sound (offscreen drawing)\n"
         "  --frames N          run N frames, then exit (headless default 60)\n"
         "  --dt S              fixed frame time in seconds (headless default 1/60)\n"
         "  --scene NAME|INDEX  start this scene (default 0, the start-up scene: splash or consent, then the menu)\n"
         "  --data-dir DIR      folder for the settings store and persistent data\n"
         "  --offline           report no internet connection\n"
         "  --screenshot FILE   write the last frame as a PNG\n"
         "  --size WxH          window or frame size in pixels (default 1280x720)\n"
         "  --script FILE       play scripted input (see docs/script-format.md)\n"
         "  --angles            log the excavator's joint angles once per simulated second\n"
         "  --level ID          play level ID (L0..L26, A0..A9, M0..M9): writes its keys, starts the mission scene\n"
         "  --tutorial          with --level: keep \"TutorialSet\" as stored (else it is set to 1)\n"
         "  --autopilot         with --level: play the level to its end, print one result line\n"
         "                      (exit 0 complete, 1 failed or timeout; see docs/autopilot.md)\n"
         "  --dump-state FILE   write a JSON snapshot of the scene at the end of the run\n"
         "  --log LEVEL         also print the debug log on stderr from LEVEL up: error, warn (default), info, debug\n"
         "                      (the whole log is always in yardworks.log in the data folder)\n"
         "  --quality low|high  render quality for this run (shadows, edges); default as stored\n"
         "  --render-scale S    share of the window's pixels the 3D view draws, 0.5..1 or auto\n"
         "  --help              show this help\n"
         "\n"
         "Keys in the window: F1 debug overlay, F11 fullscreen.\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // Holds option names without their values, so --frames 5 --frames=6 is caught. --data-dir is
  // entered from both halves of the loop, which keeps it unique across the words before and after
  // the subcommand.
  std::set<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // This test comes first so that words such as --help or --force after prefs reach the
    // subcommand instead of being read as options here.
    if (!cl.subcommand.empty()) {
      // The subcommand's own words; --data-dir is still ours.
      if (arg == "--data-dir" || arg.rfind("--data-dir=", 0) == 0) {
        if (!seen.insert("--data-dir").second) return fail("--data-dir given twice");
        if (arg == "--data-dir") {
          if (i + 1 >= args.size()) return fail("--data-dir needs a folder");
          cl.dataDir = args[++i];
        } else {
          cl.dataDir = arg.substr(11);
        }
        if (cl.dataDir.empty()) return fail("--data-dir needs a folder");
        continue;
      }
      cl.subcommandArgs.push_back(arg);
      continue;
    }
    if (arg == "--help" || arg == "-h") return {std::nullopt, 0, usage()};
    if (arg == "prefs" || arg == "analytics") {
      cl.subcommand = arg;
      continue;
    }
    if (arg.rfind("--", 0) != 0) return fail("unexpected argument '" + arg + "'");
    std::string value;
    bool inlineValue = false;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // An option handled in the chain below must also be named in one of these two lists; a name
    // left out is reported as unknown before the chain is reached.
    const bool flag = arg == "--headless" || arg == "--offline" || arg == "--angles" || arg == "--tutorial" ||
                      arg == "--autopilot";
    const bool takesValue = arg == "--frames" || arg == "--dt" || arg == "--scene" || arg == "--data-dir" ||
                            arg == "--screenshot" || arg == "--size" || arg == "--script" || arg == "--level" ||
                            arg == "--dump-state" || arg == "--log" || arg == "--quality" ||
                            arg == "--render-scale";
    if (!flag && !takesValue) return fail("unknown option '" + arg + "'");
    if (!seen.insert(arg).second) return fail(arg + " given twice");
    if (flag && inlineValue) return fail(arg + " takes no value");
    // The next word is taken whatever it looks like. An empty inline value, as in --frames=, does
    // not use up the next word and is left to the option's own check.
    if (takesValue && !inlineValue) {
      if (i + 1 >= args.size()) return fail(arg + " needs a value");
      value = args[++i];
    }
    if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--offline") {
      cl.offline = true;
    } else if (arg == "--angles") {
      cl.angles = true;
    } else if (arg == "--tutorial") {
      cl.tutorial = true;
    } else if (arg == "--autopilot") {
      cl.autopilot = true;
    } else if (arg == "--level") {
      if (!autopilot::LevelId::parse(value))
        return failLevel("unknown level '" + value + "'");
      cl.level = value;
    } else if (arg == "--dump-state") {
      if (value.empty() || value.back() == '/') return fail("--dump-state needs a file name");
      cl.dumpState = value;
    } else if (arg == "--quality" || arg == "--render-scale") {
      // A scratch object: the parsers serve as checks here, and the option keeps its text so that
      // runGame can apply it over the stored settings.
      yw::RenderSettings rs;
      std::string why;
      if (arg == "--quality" ? !yw::RenderSettings::parseQuality(value, rs.quality, &why)
                             : !yw::RenderSettings::parseScale(value, rs, &why))
        return fail(arg + ": " + why);
      (arg == "--quality" ? cl.quality : cl.renderScale) = value;
    } else if (arg == "--frames") {
      // The lower bound keeps 0 free to mean that --frames was not given.
      if (!parseInt(value, cl.frames) || cl.frames < 1)
        return fail("--frames needs a whole number of at least 1, got '" + value + "'");
    } else if (arg == "--dt") {
      if (!parseFloat(value, cl.dt) || cl.dt <= 0 || cl.dt > 1)
        return fail("--dt needs seconds above 0 and at most 1, got '" + value + "'");
    } else if (arg == "--scene") {
      if (value.empty()) return fail("--scene needs a scene name or build index");
      cl.scene = value;
    } else if (arg == "--data-dir") {
      if (value.empty()) return fail("--data-dir needs a folder");
      cl.dataDir = value;
    } else if (arg == "--screenshot") {
      if (value.empty()) return fail("--screenshot needs a file name");
      if (const std::string why = screenshotProblem(value); !why.empty()) return fail("--screenshot " + why);
      cl.screenshot = value;
    } else if (arg == "--script") {
      if (value.empty()) return fail("--script needs a file name");
      std::error_code ec;
      if (std::filesystem::is_directory(value, ec))
        return fail("--script needs a file of scripted input, got the folder '" + value + "'");
      cl.script = value;
    } else if (arg == "--log") {
      cl.logLevel = yw::log::parseLevel(value);
      if (!cl.logLevel) return fail("--log needs error, warn, info or debug, got '" + value + "'");
    } else if (arg == "--size") {
      // 1280x720 splits at index 4 into 1280 and 720. In 1280x720x2 the second part is 720x2,
      // which parseInt refuses.
      const size_t x = value.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !parseInt(value.substr(0, x), w) || !parseInt(value.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        return fail("--size needs WIDTHxHEIGHT in pixels (16 to 16384 each), got '" + value + "'");
      cl.width = w;
      cl.height = h;
      // An explicit 1280x720 equals the defaults, so the numbers alone could not show that --size
      // was given.
      cl.sizeGiven = true;
    }
  }
  // Checked after the loop so that --autopilot may come before --level. With both flags and no
  // level, the message names --autopilot.
  if (cl.level.empty() && (cl.autopilot || cl.tutorial))
    return failLevel(std::string(cl.autopilot ? "--autopilot" : "--tutorial") + " needs --level ID");
  if (!cl.level.empty() && !cl.scene.empty())
    return fail("--level starts the mission scene; give --level or --scene, not both");
  return {cl, 0, ""};
}

}  // namespace app
