#pragma once
// The "dig" sandbox: the excavator between a pile of sand (tagged "Parcel")
// ahead of it and a parked dump truck to its right, tail toward the pile.
// Scoop with the keys (I/K boom, T/G arm, L/J bucket, F/H swing), swing over
// the bed and the load pours in; the third load fills the truck. The outside
// view takes the left half and moves to "WheelCamNewPos" while a load pours;
// the cab view takes the right half.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/core/MissionHost.h"

namespace yw {
class GameObject;
class Scene;
}  // namespace yw

namespace content {

void buildDigScene(yw::Scene& scene);

// Where the scene puts things, for tests and scripts.
struct DigLayout {
  static constexpr yw::Vec3 pile{0, 0, 5.5f};
  static constexpr float pileRadius = 1.2f;
  static constexpr yw::Vec3 truck{4.5f, 0, -1.3f};  // facing -z, bed centre on x = 4.5, z = 0
  // Joint poses (boom, arm, bucket): teeth in the pile, and the bucket lifted clear.
  static constexpr yw::Vec3 digPose{10, 60, 40};
  static constexpr yw::Vec3 carryPose{40, 40, 120};
  static constexpr float dumpSwing = 90;  // over the bed
};

// Stands in for the excavator mission manager in the sandbox: the current
// host while it lives; reports the filled truck with a log line and a caption.
class DigMissionStandIn : public yw::Component, public yw::MissionHost::Excavator {
 public:
  yw::GameObject* loadedCaption = nullptr;
  int completions = 0;

  void MissionComplete() override;
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace content
