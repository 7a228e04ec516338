/*
 * Keeps a running average of the frame time and, while visible, formats it with engine counts into
 * line_ and draws that text twice.
 */
#include "app/debug_overlay.h"

#include <cstdio>

#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/ui/gui.h"

namespace app {

void DebugOverlay::onGui() {
  yw::Engine& e = yw::Engine::current();
  const float ms = e.unscaledDeltaTime() * 1000;
  // Each call closes a tenth of the gap: from 0, steady 16 ms frames give 1.6, then 3.04. It runs
  // while hidden too, so the average is current when the overlay appears.
  smoothedMs_ += (ms - smoothedMs_) * 0.1f;
  if (!visible) return;
  const yw::RenderSystem* rs = yw::RenderSystem::current();
  std::snprintf(line_, sizeof line_, "frame %.1f ms (avg %.1f)\nfixed steps %d\nobjects %zu\ndraw calls %d", ms,
                smoothedMs_, e.fixedStepsThisFrame(), e.activeScene().objectCount() + e.persistentScene().objectCount(),
                rs ? rs->stats().drawCalls : 0);
  yw::GuiStyle shadow;
  shadow.fontSize = 18;
  shadow.color = yw::Color::black();
  yw::gui::label({11, 11, 400, 120}, line_, shadow);
  yw::GuiStyle style = shadow;
  style.color = yw::Color::yellow();
  yw::gui::label({10, 10, 400, 120}, line_, style);
}

}  // namespace app
