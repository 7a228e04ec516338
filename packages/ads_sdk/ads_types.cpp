/*
 * Holds the screen size that the client reports and resolves ad sizes against it. Adaptive and
 * smart sizes are worked out on each call, so they follow a later setScreenSize.
 */
#include "packages/ads_sdk/ads_types.h"

#include <algorithm>
#include <atomic>

namespace yw::ads {
namespace {
std::atomic<int> g_screenW{1280}, g_screenH{720};
}

const char* toString(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::BottomLeft: return "bottom-left";
  }
  return "?";
}

void setScreenSize(int width, int height) {
  // Zero or negative values leave that dimension as it was.
  if (width > 0) g_screenW = width;
  if (height > 0) g_screenH = height;
}
int screenWidth() { return g_screenW; }
int screenHeight() { return g_screenH; }

AdSize AdSize::currentOrientationAnchoredAdaptive(int width) { return {Type::AnchoredAdaptive, width, 0}; }

int AdSize::pixelWidth() const {
  if (type == Type::Fixed) return width;
  return width == FullWidth ? screenWidth() : std::min(width, screenWidth());
}

// For anchored adaptive, 1280x720 gives 1280 / 6 = 213, capped at 90. The inner max keeps the
// upper bound at 50 or more on low screens (300 / 7 = 42), because std::clamp needs low <= high.
int AdSize::pixelHeight() const {
  const int h = screenHeight();
  switch (type) {
    case Type::Fixed: return height;
    // Smart banners step with the screen height.
    case Type::Smart: return h <= 400 ? 32 : h <= 720 ? 50 : 90;
    // Anchored adaptive: about a sixth of the width, within the SDK's band for the height.
    case Type::AnchoredAdaptive: return std::clamp(pixelWidth() / 6, 50, std::max(50, std::min(90, h / 7)));
  }
  return height;
}

}  // namespace yw::ads
