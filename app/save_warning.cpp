/*
 * Draws the settings store's save problem twice, in black one pixel right and down and then in
 * yellow on top, so the line keeps a dark edge; an empty problem text draws nothing.
 */
#include "app/save_warning.h"

#include "engine/core/settings_store.h"
#include "engine/render/screen.h"
#include "engine/ui/gui.h"

namespace app {

void SaveWarning::onGui() {
  const std::string& problem = yw::prefs().saveProblem();
  if (problem.empty()) return;
  const float w = float(yw::screen::width());
  const float y = float(yw::screen::height()) - 30;
  yw::GuiStyle style;
  style.fontSize = 16;
  style.alignment = yw::TextAnchor::MiddleCenter;
  style.color = yw::Color::black();
  yw::gui::label({1, y + 1, w, 28}, problem, style);
  style.color = yw::Color::yellow();
  yw::gui::label({0, y, w, 28}, problem, style);
}

}  // namespace app
