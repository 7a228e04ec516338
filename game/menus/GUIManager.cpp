/*
 * Draws the map on repaint events only, sized from the current screen: at 1920 by 1080 it measures
 * 192 by 216 pixels.
 */
#include "game/menus/GUIManager.h"

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/ui/gui.h"

namespace yw {

void GUIManager::onCreate() { offset = 10; }

void GUIManager::onGui() {
  if (!gui::isRepaint()) return;
  const float w = float(screen::width()), h = float(screen::height());
  gui::drawTexture({0.01f * w, 0.01f * h, 0.1f * w, 0.2f * h}, MiniMapTexture.get(), MiniMapMaterial.get());
}

}  // namespace yw
