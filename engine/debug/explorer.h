#pragma once
// The developer explorer of a windowed run: F12 opens an overlay (Dear ImGui)
// over the game with the scene trees, the selected object's fields and its
// components', the trigger volumes drawn as wireframes with their tags, the
// mission panel, the progress keys and the frame, physics and draw timings
// (docs/explorer.md). Fields are editable while the game is paused.
//
// The program hands it every SDL event first; one it takes (F12, the mouse
// over the overlay, typing into a field) must not reach the game. Closed, it
// costs one check per frame. A build without Dear ImGui has the same class:
// F12 then logs once that the explorer is not built in.
#include <memory>

#include "engine/debug/explorer_model.h"
#include "engine/scene/engine.h"

namespace yw {

class Explorer : public Subsystem {
 public:
  // Adds one to the engine (a run with a window; headless runs have none).
  static Explorer& install(Engine& engine);
  // Whether this program was built with Dear ImGui.
  static bool builtIn();

  explicit Explorer(Engine& engine);
  ~Explorer() override;

  // After the render system flushes its overlay, before anything presents.
  int order() const override { return 1001; }
  void renderOverlay() override;
  void sceneUnloading(Scene& scene) override;

  // An SDL_Event; true when the explorer took it.
  bool handleEvent(const void* sdlEvent);
  void setOpen(bool on);
  bool open() const { return open_; }

  explorer::Model& model() { return model_; }

 private:
  struct Gui;
  void draw();

  Engine* engine_;
  explorer::Model model_;
  std::unique_ptr<Gui> gui_;
  bool open_ = false;
  bool failed_ = false;  // could not start (no GL context, or not built in): said once
};

}  // namespace yw
