/*
 * Compares memory read at creation with the limit at start; exactly 2048 MB leaves the setting
 * untouched.
 */
#include "game/menus/DeviceMemCheck.h"

#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "game/core/ProgressKeys.h"

namespace yw {

void DeviceMemCheck::onCreate() {
  deviceMemNeeded = 2048;
  deviceMem = platform::systemMemoryMB();
}

void DeviceMemCheck::onStart() {
  if (deviceMem < deviceMemNeeded) prefs().setInt(ProgressKeys::Coinsoff, 1);
}

}  // namespace yw
