#include "app/game_app.h"

#include <SDL2/SDL.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/debug_overlay.h"
#include "app/level_keys.h"
#include "app/state_dump.h"
#include "autopilot/autopilot.h"
#include "autopilot/kind_registry.h"
#include "autopilot/level_plan.h"
#include "autopilot/plan_reader.h"
#include "content/level_file.h"
#include "content/mission_scene.h"
#include "app/save_warning.h"
#include "content/scene_registry.h"
#include "content/yard_scene.h"
#include "engine/audio/audio_system.h"
#include "game/menus/Settings.h"
#include "packages/ads_sdk/local_ad_network.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/debug/explorer.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "game/core/MissionHost.h"
#include "game/core/SceneIds.h"

namespace app {
namespace {

// Without --scene: the start-up scene (splash or consent, then the menu); with
// --level the mission scene, which the menus load for a level. By build index,
// as the menus load them, so a test's stand-in at that index is used.
const std::string kDefaultScene = std::to_string(yw::SceneIds::Startup.index);
const std::string kMissionScene = std::to_string(yw::SceneIds::GamePlay.index);

// The scene to start: a build index or a name; empty when neither is known.
std::string resolveScene(const yw::Engine& engine, const std::string& wanted) {
  int index = -1;
  auto [p, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
  if (ec == std::errc() && p == wanted.data() + wanted.size()) {
    const auto& names = engine.buildSceneNames();
    return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : std::string();
  }
  return engine.hasScene(wanted) ? wanted : std::string();
}

std::string sceneList(const yw::Engine& engine) {
  std::string s;
  const auto& names = engine.buildSceneNames();
  for (size_t i = 0; i < names.size(); ++i) s += "  " + std::to_string(i) + " " + names[i] + "\n";
  s += "  (sandboxes by name, e.g. yard)\n";
  return s;
}

// The level's autopilot kind from its level file; null with the message printed.
std::unique_ptr<autopilot::PilotKind> loadKind(const autopilot::LevelId& id, const std::string& dir) {
  std::string error;
  auto plan = autopilot::LevelPlan::load(id, dir, &error);
  if (!plan) {
    std::cerr << "yardworks: " << error << "\n";
    return nullptr;
  }
  try {
    return autopilot::KindRegistry::make(autopilot::PlanReader(plan->entry(), plan->file(), plan->pointer()));
  } catch (const autopilot::PlanError& e) {
    std::cerr << "yardworks: " << e.what() << "\n";
    return nullptr;
  }
}

// The end of a run: the snapshot, then the autopilot's line. Returns the
// exit status for an autopilot run, or `status` as it was.
int finishRun(yw::Engine& engine, const CommandLine& o, autopilot::Autopilot* pilot, long long wallMs, int status) {
  if (!o.dumpState.empty()) {
    std::string error;
    if (!writeSceneState(engine, o.dumpState, &error)) {
      std::cerr << "yardworks: --dump-state: " << error << "\n";
      if (status == 0) status = 1;
    }
  }
  if (!pilot) return status;
  pilot->giveUp();  // a no-op once it has a result
  std::cout << pilot->resultLine(wallMs) << std::endl;
  return pilot->result() == autopilot::Autopilot::Result::Complete ? status : 1;
}

// The explorer's mission panel: the running mission manager of either side.
yw::Component* runningMission() {
  if (auto* c = dynamic_cast<yw::Component*>(yw::MissionHost::Construction::current)) return c;
  return dynamic_cast<yw::Component*>(yw::MissionHost::Excavator::current);
}

// The run's log file, closed when the run ends (tests run several in one process).
struct RunLog {
  explicit RunLog(const std::string& folder) {
    std::string error;
    if (!yw::log::openFile(folder, &error)) yw::log::debug("log: no log file: " + error);
  }
  ~RunLog() { yw::log::closeFile(); }
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
};

}  // namespace

int runGame(const CommandLine& o, const RunHooks& hooks) {
  if (o.logLevel) yw::log::setStderrLevel(*o.logLevel);
  if (o.headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) {
      std::cerr << "yardworks: cannot use --data-dir '" << o.dataDir << "': " << ec.message() << "\n";
      return 2;
    }
    yw::platform::setPersistentDataPath(o.dataDir);
  }
  // The store makes the folder; the log lives beside it.
  yw::setPrefs(yw::SettingsStore::openFile(yw::platform::persistentDataPath()));
  const RunLog runLog(yw::platform::persistentDataPath());
  if (o.offline) yw::platform::overrideReachability(true, yw::Reachability::NotReachable);

  std::optional<yw::InputScript> script;
  if (!o.script.empty()) {
    std::string error;
    script = yw::InputScript::load(o.script, error);
    if (!script) {
      std::cerr << "yardworks: --script " << o.script << ": " << error << "\n";
      return 2;
    }
  }

  // A level: its autopilot plan is checked before anything is written or built.
  std::optional<autopilot::LevelId> level;
  std::unique_ptr<autopilot::PilotKind> kind;
  if (!o.level.empty()) {
    level = autopilot::LevelId::parse(o.level);
    if (!level) {
      std::cerr << "yardworks: unknown level '" << o.level << "': " << autopilot::LevelId::accepted() << "\n";
      return 2;
    }
    // Every level file of the mission scene loads, or the run does not start.
    if (!hooks.registerScenes) {
      if (const std::string fault = content::checkMissionLevels(); !fault.empty()) {
        std::cerr << "yardworks: " << fault << "\n";
        return 2;
      }
    }
    if (o.autopilot) {
      kind = loadKind(*level, hooks.levelsDir.empty() ? content::levelsDir() : hooks.levelsDir);
      if (!kind) return 2;
    }
    writeLevelKeys(*level, o.tutorial);
  }

  yw::log::debug("content: " + content::contentDir());
  yw::Font::setShippedFontFile(content::contentDir() + "/fonts/DejaVuSans.ttf");

  yw::Engine engine;
  content::registerScenes(engine);
  if (hooks.registerScenes) hooks.registerScenes(engine);
  const std::string wanted = level ? kMissionScene : o.scene.empty() ? kDefaultScene : o.scene;
  const std::string scene = resolveScene(engine, wanted);
  if (scene.empty()) {
    std::cerr << "yardworks: no scene '" << o.scene << "'. Scenes:\n" << sceneList(engine);
    return 2;
  }

  yw::InputSystem& input = yw::InputSystem::install(engine);
  yw::RenderOptions ro;
  ro.headless = o.headless;
  ro.width = o.width;
  ro.height = o.height;
  ro.settings = yw::RenderSettings::load(yw::prefs());
  if (!o.quality.empty()) yw::RenderSettings::parseQuality(o.quality, ro.settings.quality);
  if (!o.renderScale.empty()) yw::RenderSettings::parseScale(o.renderScale, ro.settings);
  std::string error;
  // A headless run that keeps no picture needs no GL context: the null renderer
  // has the same screen size and camera callbacks and starts in a fraction of the time.
  const bool keepsPicture = !o.screenshot.empty();
  auto renderer = o.headless && !keepsPicture ? yw::RenderSystem::createNull(ro.width, ro.height)
                                              : yw::RenderSystem::create(ro, &error);
  if (renderer && !renderer->hasContext()) renderer->setSettings(ro.settings);
  if (!renderer) {
    if (o.headless)
      std::cerr << "yardworks: cannot draw offscreen: " << error << "\n";
    else
      std::cerr << "yardworks: " << error << "\nNo display? Run with --headless to play without a window.\n";
    return 1;
  }
  auto* rs = static_cast<yw::RenderSystem*>(engine.addSubsystem(std::move(renderer)));
  // Nobody watches a headless run: only the screenshot frame is drawn.
  rs->setDrawOnlyCapturedFrames(o.headless);
  input.setScreenSize({float(yw::screen::width()), float(yw::screen::height())});
  if (!o.headless) yw::InputSystem::initGamepads();
  yw::UISystem::install(engine);
  // In a window the player closes house ads; headless runs close them by themselves.
  if (!o.headless) yw::ads::LocalAdNetwork::get().setAutoClose(false);
  yw::AudioSystem::install(engine, o.headless ? yw::AudioSystem::Output::Silent : yw::AudioSystem::Output::Device);
  // The player's settings; a headless run keeps the size it was given, and a
  // window the --size of this run (not stored).
  yw::Settings::Values settings = yw::Settings::load(yw::prefs());
  if (o.sizeGiven) settings.resolution = {o.width, o.height};
  yw::Settings::apply(settings, !o.headless);
  if (script) input.play(*script);
  content::setJointAngleLogging(o.angles);

  auto* overlayObj = yw::GameObject::create("DebugOverlay");
  yw::GameObject::dontDestroyOnLoad(overlayObj);
  auto* overlay = overlayObj->addComponent<DebugOverlay>();
  overlayObj->addComponent<SaveWarning>();

  std::unique_ptr<autopilot::Autopilot> pilot;
  if (kind) pilot = std::make_unique<autopilot::Autopilot>(*level, std::move(kind), input);

  engine.loadSceneNow(scene);
  const auto wallStart = std::chrono::steady_clock::now();
  auto wallMs = [&] {
    return (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                             wallStart)
        .count();
  };

  if (o.headless) {
    // An autopilot run without --frames goes on until its result.
    const long long frames = o.frames > 0 ? o.frames : pilot ? -1 : CommandLine::kDefaultHeadlessFrames;
    const float dt = o.dt > 0 ? o.dt : 1.0f / 60;
    for (long long i = 0; (frames < 0 || i < frames) && !yw::platform::quitRequested(); ++i) {
      if (i == frames - 1 && !o.screenshot.empty()) rs->requestScreenshot(o.screenshot);
      engine.frame(dt);
      if (pilot) {
        pilot->afterFrame();
        if (pilot->finished()) break;
      }
    }
    int status = 0;
    if (!o.screenshot.empty()) {
      // A run the autopilot ended early draws its screenshot now.
      if (pilot && pilot->finished() && !rs->lastScreenshotOk()) {
        rs->requestScreenshot(o.screenshot);
        engine.frame(dt);
      }
      if (!rs->lastScreenshotOk()) {
        status = 1;
      } else {
        std::cout << "screenshot: " << std::filesystem::absolute(o.screenshot).string() << "\n";
      }
    }
    return finishRun(engine, o, pilot.get(), wallMs(), status);
  }

  // Desktop: real time, until the window closes, the game quits or --frames runs out.
  yw::Explorer& explorer = yw::Explorer::install(engine);
  explorer.model().missionSource = runningMission;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  bool running = true;
  for (int i = 0; running && (o.frames == 0 || i < o.frames); ++i) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) running = false;
      if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
        if (ev.key.keysym.sym == SDLK_F11) rs->setFullscreen(!rs->fullscreen());
        if (ev.key.keysym.sym == SDLK_F1) overlay->visible = !overlay->visible;
      }
      if (explorer.handleEvent(&ev)) continue;  // F12, or input meant for the explorer
      input.handleSdlEvent(&ev);
    }
    if (yw::platform::quitRequested()) running = false;
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - last) / freq);
    last = now;
    if (o.dt > 0) dt = o.dt;
    if (dt > 0.25f) dt = 0.25f;  // a stall (window drag, breakpoint) is not replayed
    const bool lastFrame = o.frames > 0 && i == o.frames - 1;
    const bool pilotDone = pilot && pilot->finished();
    if (!o.screenshot.empty() && (lastFrame || !running || pilotDone)) rs->requestScreenshot(o.screenshot);
    engine.frame(dt);
    if (pilotDone) break;
    if (pilot) pilot->afterFrame();
  }
  return finishRun(engine, o, pilot.get(), wallMs(), !o.screenshot.empty() && !rs->lastScreenshotOk() ? 1 : 0);
}

}  // namespace app
