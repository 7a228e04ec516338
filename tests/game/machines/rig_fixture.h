#pragma once
// Builds the real content models in a fresh engine and binds a rig over them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/bulldozer_model.h"
#include "content/excavator_model.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/machines/Excavator.h"

namespace yw {
// Reaches the private steer-to-target step.
class ExcavatorProbe {
 public:
  static bool step(Excavator& e, Transform& target, const DriveParams& p) { return e.Move(target, p); }
};
}  // namespace yw

// Owns a rig and its routines, as a machine controller does.
struct RigOwner : yw::Component {
  std::unique_ptr<yw::Excavator> rig;
};

struct RigFixture : ::testing::Test {
  yw::Engine engine;
  yw::LogCapture log;
  yw::GameObject* model = nullptr;
  RigOwner* owner = nullptr;
  yw::Excavator* rig = nullptr;

  void SetUp() override { bind(content::buildExcavatorModel()); }

  void bind(yw::GameObject* root) {
    model = root;
    owner = model->addComponent<RigOwner>();
    owner->rig = std::make_unique<yw::Excavator>(model);
    rig = owner->rig.get();
  }

  // Every local pose under the model, depth first.
  static void collect(const yw::Transform& t, std::vector<std::pair<yw::Vec3, yw::Quat>>& out) {
    out.emplace_back(t.localPosition(), t.localRotation());
    for (const yw::Transform* c : t.children()) collect(*c, out);
  }
  std::vector<std::pair<yw::Vec3, yw::Quat>> pose() const {
    std::vector<std::pair<yw::Vec3, yw::Quat>> out;
    collect(model->transform(), out);
    return out;
  }
};
