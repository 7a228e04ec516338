#pragma once
// The menu scene (SceneIds::Menu): the construction-site menu on one canvas.
// Title panel (play, store links, exit, steering choice), mode panel (three
// modes and four coming-soon placeholders), level panel (23 level entries
// with lock pictures and the newest-level marker, the level ad offer) and,
// over every panel, the coin balance with the coin ad offer.
#include "engine/scene/component.h"

namespace yw {
class Scene;
class Text;
}  // namespace yw

namespace content {

void buildMenuScene(yw::Scene& scene);

// Shows the stored coin balance; the text changes only when the balance does.
class MenuCoinsLabel : public yw::Component {
 public:
  yw::Text* label = nullptr;
  float width = 150;    // of the label's box, canvas units
  int fontSize = 44;    // the size a short count is drawn at
  void onUpdate() override;

 private:
  int shown_ = -1;
  bool shownOnce_ = false;
};

}  // namespace content
