#pragma once
// One way of playing a level's main part ("drive", later the forklift,
// digging and the other kinds), after the briefing is closed and before the
// end panel shows. A kind reads the scene through the watch and acts only
// through the hands; it never touches the scene.
#include <string>

namespace autopilot {

class PlayerHands;
class SceneWatch;

struct PilotStep {
  SceneWatch& watch;
  PlayerHands& hands;
  float dt;      // simulated seconds since the last step
  double simS;   // simulated seconds since the level started
};

class PilotKind {
 public:
  virtual ~PilotKind() = default;
  // One decision between two frames. Returns true once the kind has done its
  // part: the autopilot then waits for the end panel, touching nothing.
  virtual bool step(const PilotStep& s) = 0;
  // What it is doing now, for the log when a run times out.
  virtual std::string describe() const = 0;
};

}  // namespace autopilot
