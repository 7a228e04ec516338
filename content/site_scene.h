#pragma once
// The "site" sandbox: every site prop kind laid out as a small fenced yard
// with a road through its gate, an excavator and a dump truck for scale. The
// camera starts high over the yard; C steps through the low views (a chase
// camera's height on the road, and two views inside the yard).
#include "engine/scene/component.h"

namespace yw {
class Scene;
}

namespace content {

void buildSiteScene(yw::Scene& scene);

// Moves its object through fixed camera poses, one step per press of C.
class SiteViews : public yw::Component {
 public:
  void onStart() override;
  void onUpdate() override;
  int view() const { return view_; }

 private:
  void apply();
  int view_ = 0;
};

}  // namespace content
