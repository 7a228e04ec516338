/*
 * Holds one process-wide screen size, raising each side to at least 1 when set.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace yw::screen {
namespace {
int g_width = 1280, g_height = 720;
}
int width() { return g_width; }
int height() { return g_height; }
void setSize(int w, int h) {
  g_width = std::max(1, w);
  g_height = std::max(1, h);
}
}  // namespace yw::screen
