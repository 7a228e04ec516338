#include "game/menus/fpsDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/gui.h"

namespace yw {

namespace {
// Rounds half away from zero at `decimals`, as the readout's number format does
// ("0.5" reads "1"), where printf alone rounds half to even.
double roundAway(double v, int decimals) {
  const double scale = decimals == 0 ? 1.0 : 10.0;
  return std::round(v * scale) / scale;
}
}  // namespace

void fpsDisplay::onStart() { GameObject::dontDestroyOnLoad(&gameObject()); }

void fpsDisplay::onUpdate() { deltaTime += (time::deltaTime() - deltaTime) * 0.1f; }

void fpsDisplay::onGui() {
  const int w = screen::width(), h = screen::height();
  GuiStyle style;
  style.alignment = TextAnchor::UpperLeft;
  style.fontSize = (h * 2) / 20;
  style.color = Color::red();
  const double msec = double(deltaTime) * 1000.0;
  const double fps = 1.0 / double(deltaTime);
  std::snprintf(text_, sizeof text_, "%.1f ms (%.0f fps)", roundAway(msec, 1), roundAway(fps, 0));
  gui::label({0, 150, float(w), float((h * 2) / 100)}, text_, style);
}

}  // namespace yw
