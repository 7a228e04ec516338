#pragma once
// The engine object: owns the scenes, runs one frame at a time, and hosts the
// subsystems (physics, drawing, UI, input, audio) that plug into the frame.
//
// One frame, in order:
//   0. subsystems: beginFrame (input polling)
//   1. apply a scene load requested earlier
//   2. onCreate/onEnable for what is new (scene builders), onStart for what has not started
//   3. fixed steps by accumulator (time scale applied, capped per frame):
//      onFixedStep callbacks, then subsystems' fixedStep (physics step, then contacts)
//   4. subsystems' preUpdate (UI events), onUpdate callbacks, routines waiting a frame
//      or on time, delayed calls that are due
//   5. onLateUpdate callbacks
//   6. subsystems' render (cameras), onGui callbacks, subsystems' renderOverlay (canvas)
//   7. end-of-frame routines, end-of-frame notifications, deferred destroys
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace yw {

class Component;
class GameObject;

// A subsystem plugs into the frame; lower order runs first within a phase.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual int order() const { return 0; }
  virtual void beginFrame() {}
  virtual void fixedStep(float /*dt*/) {}
  virtual void preUpdate() {}
  virtual void render() {}
  virtual void renderOverlay() {}
  virtual void endOfFrame() {}
  // Called before a scene's objects are destroyed by a load or at shutdown.
  virtual void sceneUnloading(Scene& /*scene*/) {}
};

using SceneBuilder = std::function<void(Scene&)>;

// Where the last frame's time went, in milliseconds of wall time; measured only
// while asked for (the explorer shows it), so other frames read no clock.
struct FrameTimings {
  float frameMs = 0;    // all of Engine::frame
  float physicsMs = 0;  // the subsystems' fixed steps (the physics step and its contact events)
  float drawMs = 0;     // cameras, GUI callbacks and overlays (not the present)
};

// Progress of an asynchronous scene load.
struct AsyncLoad {
  float progress = 0;  // 0..1
  bool isDone = false;
  bool allowActivation = true;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; exactly one exists at a time.
  static Engine& current();
  static bool exists();

  void frame(float realDelta);
  // Runs frames of a fixed delta (headless runs and tests).
  void run(int frames, float dt);

  // Time.
  double time() const { return time_; }  // scaled seconds since start
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float fixedDeltaTime() const { return fixedDelta_; }
  void setFixedDeltaTime(float dt) { fixedDelta_ = dt; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  long long frameCount() const { return frameCount_; }
  int fixedStepsThisFrame() const { return fixedStepsThisFrame_; }
  void setMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n; }
  bool inFixedStep() const { return inFixedStep_; }
  bool inFrame() const { return inFrame_; }
  void setMeasureTimings(bool on) { measureTimings_ = on; }
  bool measuresTimings() const { return measureTimings_; }
  const FrameTimings& timings() const { return timings_; }

  // Scenes.
  void setBuildScene(int index, std::string name, SceneBuilder builder);
  void addSandboxScene(std::string name, SceneBuilder builder);
  bool hasScene(const std::string& name) const;
  int sceneIndex(const std::string& name) const;  // -1 when not in the build list
  // Applied at the start of the next frame. Unknown scenes log one error and load nothing.
  void loadScene(int buildIndex);
  void loadScene(const std::string& name);
  // Progress advances over the next frames; applied when done.
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
  // Loads right now, outside a frame (start-up, tests).
  void loadSceneNow(const std::string& name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  const std::vector<std::string>& buildSceneNames() const { return buildNames_; }

  // Subsystems. The engine owns them.
  template <class T>
  T* subsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  Subsystem* addSubsystem(std::unique_ptr<Subsystem> s);

  // Runs once at the end of this frame (step 7), in the order queued.
  void atEndOfFrame(std::function<void()> fn);

  // Builds objects as a scene builder does: created and enabled after `fn`
  // returns, in hierarchy order.
  void build(const std::function<void()>& fn);

  // Internal hooks used by GameObject and Component.
  void componentAttached(Component* c);
  void componentBecameLive(Component* c);
  void componentLeftLive(Component* c);
  void componentDestroyed(Component* c);
  void queueDestroy(GameObject* o);
  void queueDestroy(Component* c);
  void tagChanged(GameObject* o, const std::string& oldTag, const std::string& newTag);
  const std::vector<GameObject*>* tagged(std::string_view tag) const;
  bool building() const { return buildDepth_ > 0; }
  std::vector<GameObject*> allObjects() const;

  RoutineId startRoutine(Component* owner, Routine r);
  void stopRoutine(Component* owner, RoutineId id);
  void stopRoutines(Component* owner);
  bool routineRunning(RoutineId id) const;
  void invoke(Component* owner, const std::string& name, float delay, float interval, std::function<void()> fn);
  void cancelInvoke(Component* owner, const std::string* name);
  bool isInvoking(const Component* owner, const std::string* name) const;

  // Fired when a scene load is applied (after its builder and created/enabled).
  std::function<void(Scene&)> onSceneLoaded;

 private:
  struct RoutineSlot {
    Routine::Handle handle;
    Component* owner;
    RoutineId id;
    bool dead = false;
  };
  struct Delayed {
    Component* owner;
    std::string name;
    double due;
    float interval;  // < 0: once
    std::function<void()> fn;
    std::uint64_t seq;
    bool cancelled = false;
  };
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncLoad> async;
    int framesLeft = 0;
  };

  void applySceneLoad(const std::string& name);
  void awakeHierarchy(GameObject* o);
  void runStarts();
  void runList(int list);
  void resumeRoutines(bool endOfFrameOnly);
  void resumeOne(RoutineSlot& slot);
  void runDelayed();
  void flushDestroys();
  void destroyObjectNow(GameObject* o);
  void destroySceneObjects(Scene& s);
  bool requestLoad(const std::string& name, std::shared_ptr<AsyncLoad> async);
  void sortSubsystems();

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::string> buildNames_;
  std::unordered_map<std::string, std::pair<int, SceneBuilder>> scenes_;
  std::unique_ptr<PendingLoad> pendingLoad_;

  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<Component*> lists_[4];  // fixed, update, late, gui; null holes compacted after use
  int listIterating_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<RoutineSlot> routines_;
  Routine::promise_type* runningRoutine_ = nullptr;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<Delayed> delayed_;
  std::vector<std::pair<double, std::uint64_t>> dueScratch_;  // (due, seq) of this frame's due calls
  std::uint64_t delayedSeq_ = 0;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  struct StrHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, StrHash, std::equal_to<>> tags_;
  int buildDepth_ = 0;

  double time_ = 0, unscaledTime_ = 0;
  double accumulator_ = 0;
  float delta_ = 0, unscaledDelta_ = 0;
  float fixedDelta_ = 0.02f;
  float timeScale_ = 1;
  long long frameCount_ = 0;
  int fixedStepsThisFrame_ = 0;
  int maxFixedSteps_ = 8;
  bool inFixedStep_ = false;
  bool inFrame_ = false;
  bool measureTimings_ = false;
  FrameTimings timings_;

  friend class GameObject;
  friend class Scene;
};

// Short forms for game code.
namespace time {
inline float deltaTime() { return Engine::current().deltaTime(); }
inline float fixedDeltaTime() { return Engine::current().fixedDeltaTime(); }
inline float timeScale() { return Engine::current().timeScale(); }
inline void setTimeScale(float s) { Engine::current().setTimeScale(s); }
inline double now() { return Engine::current().time(); }
inline double unscaledNow() { return Engine::current().unscaledTime(); }
inline long long frameCount() { return Engine::current().frameCount(); }
}  // namespace time

}  // namespace yw
