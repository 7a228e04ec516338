#pragma once
// The benchmark scene shared with a peer engine, built with the public API
// only. The runner (peer_scene_main.cpp), the benchmarks and a reduced-size
// test all use this one definition, so the benchmark cannot drift into
// measuring a broken scene.
//
// Ground 200 x 1 x 200 with its top at y = 0; boxes (1 m, mass 1, friction 1,
// bounce 0, drag 0.1) in a grid 1.5 m apart falling into columns; static 2 m
// trigger cubes 3 m apart at y = 0.5, each counting what enters and leaves;
// plain objects with one per-frame counter each. Frames of exactly 1/60 s,
// physics at 50 Hz.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw::peer {

struct SceneSize {
  int boxesX = 10, boxesZ = 10, layers = 5;
  int triggersX = 20, triggersZ = 10;
  int plainObjects = 1000;
  // One dynamic box far from the rest, woken every step: the world is never
  // all asleep, so no step is skipped (the like-for-like settled cost).
  bool farBodyAwake = false;
  // Each column's two lowest boxes overlap one trigger (true of the full grid
  // and of the reduced one the test uses).
  long long expectedEnters() const { return (long long)boxesX * boxesZ * (layers < 2 ? layers : 2); }
};

struct Counters {
  long long entered = 0;
  long long exited = 0;
};

class TriggerCounter : public Component {
 public:
  explicit TriggerCounter(Counters* c = nullptr) : counters(c) {}
  void onTriggerEnter(Collider&) override { ++counters->entered; }
  void onTriggerExit(Collider&) override { ++counters->exited; }
  Counters* counters;
};

class KeepAwake : public Component {
 public:
  void onFixedStep() override { gameObject().getComponent<Rigidbody>()->wakeUp(); }
};

class Ticker : public Component {
 public:
  void onUpdate() override { ++ticks; }
  long long ticks = 0;
};

// Times the fixed-step part of each frame: from the first fixed-step callback
// (this component is created first) to the end of the last subsystem's step.
class StepTimer : public Component {
 public:
  void onFixedStep() override { start = std::chrono::steady_clock::now(); }
  std::chrono::steady_clock::time_point start;
  double totalSeconds = 0;
  long long steps = 0;
};

class StepTimerEnd : public Subsystem {
 public:
  explicit StepTimerEnd(StepTimer* t) : timer(t) {}
  int order() const override { return 1000; }
  void fixedStep(float) override {
    timer->totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - timer->start).count();
    ++timer->steps;
  }
  StepTimer* timer;
};

inline float centred(int i, int n, float spacing) { return (float(i) - float(n - 1) * 0.5f) * spacing; }

inline Vec3 boxStart(const SceneSize& size, int i, int k, int layer) {
  return {centred(i, size.boxesX, 1.5f), 2.0f + 1.5f * float(layer), centred(k, size.boxesZ, 1.5f)};
}

// Builds the scene into the engine's active scene. The returned timer is
// owned by the scene. Boxes, when asked for, come layer by layer, each layer
// row by row (index = (layer * boxesZ + k) * boxesX + i).
inline StepTimer* build(Engine& engine, const SceneSize& size, Counters& counters,
                        std::vector<Rigidbody*>* boxes = nullptr) {
  StepTimer* timer = nullptr;
  engine.build([&] {
    timer = GameObject::create("StepTimer")->addComponent<StepTimer>();
    const PhysicsMaterial grip{1.0f, 0.0f};

    GameObject* ground = GameObject::create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    auto* g = ground->addComponent<BoxCollider>();
    g->setSize({200, 1, 200});
    g->setMaterial(grip);

    for (int j = 0; j < size.layers; ++j)
      for (int k = 0; k < size.boxesZ; ++k)
        for (int i = 0; i < size.boxesX; ++i) {
          GameObject* o = GameObject::create("Box");
          o->transform().setPosition(boxStart(size, i, k, j));
          auto* c = o->addComponent<BoxCollider>();
          c->setSize({1, 1, 1});
          c->setMaterial(grip);
          auto* rb = o->addComponent<Rigidbody>();
          rb->setMass(1);
          rb->setDrag(0.1f);
          rb->setAngularDrag(0.1f);
          if (boxes) boxes->push_back(rb);
        }

    for (int k = 0; k < size.triggersZ; ++k)
      for (int i = 0; i < size.triggersX; ++i) {
        GameObject* o = GameObject::create("Trigger");
        o->transform().setPosition({centred(i, size.triggersX, 3.0f), 0.5f, centred(k, size.triggersZ, 3.0f)});
        auto* c = o->addComponent<BoxCollider>();
        c->setSize({2, 2, 2});
        c->setIsTrigger(true);
        o->addComponent<TriggerCounter>(&counters);
      }

    if (size.farBodyAwake) {
      GameObject* o = GameObject::create("FarBox");
      o->transform().setPosition({90, 0.5f, 90});
      o->addComponent<BoxCollider>()->setMaterial(grip);
      o->addComponent<Rigidbody>();
      o->addComponent<KeepAwake>();
    }

    for (int n = 0; n < size.plainObjects; ++n) GameObject::create("Plain")->addComponent<Ticker>();
  });
  PhysicsWorld::of(engine);
  engine.addSubsystem(std::make_unique<StepTimerEnd>(timer));
  return timer;
}

struct RunResult {
  int frames = 0;
  double wallMs = 0;
  double msPerFrame = 0;
  double physicsMsPerStep = 0;
  double settledMsPerStep = 0;  // physics over the frames after settleFrames
  long long steps = 0;
  Counters counters;
};

// Builds the scene in a fresh engine and runs it; building is not timed.
inline RunResult run(const SceneSize& size, int frames, int settleFrames = 0) {
  Engine engine;
  RunResult r;
  StepTimer* timer = build(engine, size, r.counters);
  const float dt = 1.0f / 60.0f;
  const auto t0 = std::chrono::steady_clock::now();
  double settledFrom = 0;
  long long settledSteps = 0;
  for (int f = 0; f < frames; ++f) {
    if (f == settleFrames) {
      settledFrom = timer->totalSeconds;
      settledSteps = timer->steps;
    }
    engine.frame(dt);
  }
  const auto t1 = std::chrono::steady_clock::now();
  if (timer->steps > settledSteps)
    r.settledMsPerStep = (timer->totalSeconds - settledFrom) * 1000.0 / double(timer->steps - settledSteps);
  r.frames = frames;
  r.wallMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  r.msPerFrame = frames > 0 ? r.wallMs / frames : 0;
  r.steps = timer->steps;
  r.physicsMsPerStep = timer->steps > 0 ? timer->totalSeconds * 1000.0 / double(timer->steps) : 0;
  return r;
}

inline std::string line(const RunResult& r) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "yardworks frames=%d wall_ms=%.1f ms_per_frame=%.4f physics_ms_per_step=%.4f triggers_entered=%lld",
                r.frames, r.wallMs, r.msPerFrame, r.physicsMsPerStep, r.counters.entered);
  return buf;
}

// The settled phase with and without the all-asleep shortcut.
inline std::string settledLine(const RunResult& skipping, const RunResult& awake) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "yardworks settled physics_ms_per_step=%.4f (all asleep, step skipped) like_for_like=%.4f "
                "(one far body kept awake)",
                skipping.settledMsPerStep, awake.settledMsPerStep);
  return buf;
}

}  // namespace yw::peer
