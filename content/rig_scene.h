#pragma once
// The "rig" sandbox: the excavator and the bulldozer on open ground with six
// tagged targets inside the excavator's arrival band. RigScene sits on the
// excavator's root, owns its rig and starts its timed moves on keys:
//   1..6  the automatic reach to "Target1".."Target6" (as the machine's hot keys)
//   r     rest pose        p  boom up, arm out, bucket curled
//   o     swung 90 degrees h  hook mode on or off
#include <memory>

#include "engine/scene/component.h"

namespace yw {
class Excavator;
class Scene;
}  // namespace yw

namespace content {

class RigScene : public yw::Component {
 public:
  RigScene();
  ~RigScene() override;

  static void build(yw::Scene& scene);

  void onCreate() override;
  void onUpdate() override;

  // Starts the hot-key move of row `key` (1..6).
  void startMove(int key);
  void startPose(float swing, float boom, float arm, float bucket);

  std::unique_ptr<yw::Excavator> rig;
  yw::Excavator* bulldozerRig() const { return bulldozer_.get(); }

 private:
  std::unique_ptr<yw::Excavator> bulldozer_;
};

}  // namespace content
