#pragma once
// The UI subsystem: lays out the canvases, hands pointers (mouse and touches,
// from engine/input) to buttons before the frame's per-frame callbacks, and
// draws the canvases over the 3D view.
//
// The UI gets input first: a pointer over a raycast-target graphic is consumed
// (pointerConsumed, and Pointer::consumed in input::pointers()), so game code
// that reads pointers can ignore what a widget took.
//
//   UISystem::install(engine);   // after InputSystem::install, to serve its
//                                 // scripted presses on named UI targets
#include <functional>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class Button;
class Canvas;
class Graphic;
class InputSystem;
class RenderSystem;

class UISystem : public Subsystem {
 public:
  static UISystem& install(Engine& engine);
  static UISystem* current();
  ~UISystem() override;

  int order() const override { return 50; }  // after input, before the render system's overlay flush
  void preUpdate() override;
  void renderOverlay() override;

  // Pointers a widget took this frame.
  bool pointerConsumed(int pointerId) const;
  bool anyPointerConsumed() const { return !consumed_.empty(); }
  // Window-pixel centre of the topmost graphic on an object named `name`, or
  // on a child of a button object so named. False when none is shown.
  bool findTarget(std::string_view name, Vec2& windowPosition);

  // Replaces input::pointers() as the source (tests of the UI alone).
  using PointerSource = std::function<const std::vector<Pointer>&()>;
  void setPointerSource(PointerSource source) { source_ = std::move(source); }

 private:
  struct Hit {
    Graphic* graphic;
    Button* button;  // nearest button on the graphic's object or above, may be null
    Vec4 rect;       // window pixels, top-left origin
  };
  struct Hold {
    int pointer;
    WeakRef<Component> button;
  };
  void serveTargets();  // answers the input system's scripted presses on named targets
  void layout(RenderSystem* drawInto);
  void walk(GameObject& o, const Vec4& parentLocal, Vec2 origin, Vec2 scale, const Canvas& canvas, float unitScale,
            int w, int h, RenderSystem* drawInto);
  const Hit* hitAt(Vec2 p) const;
  void release(Button* b, bool click);

  std::vector<Canvas*> canvases_;
  std::vector<Hit> drawn_;
  std::vector<Hold> holds_;
  std::vector<int> consumed_;
  PointerSource source_;
  InputSystem* resolverSetOn_ = nullptr;
};

}  // namespace yw
