/*
 * Keeps the chosen on-screen steering type in one global that outlives any component. Both setters
 * end in the same range check, and reset() restores touch.
 */
#include "packages/vehicles/vehicle_settings.h"

#include <string>

#include "engine/core/log.h"

namespace yw {
namespace {
MobileControllerType g_mobile = MobileControllerType::TouchScreen;
}

MobileControllerType VehicleSettings::mobileController() { return g_mobile; }

void VehicleSettings::setMobileController(int type) {
  // Checked before the cast, so the stored value is one of the three types; 3 or -1 leaves the
  // earlier choice.
  if (type < 0 || type > 2) {
    log::warning("VehicleSettings: mobile controller type " + std::to_string(type) +
                 " is not 0 (touch), 1 (gyro) or 2 (steering wheel); kept " +
                 std::to_string(int(g_mobile)));
    return;
  }
  g_mobile = MobileControllerType(type);
}

void VehicleSettings::setMobileController(MobileControllerType type) { setMobileController(int(type)); }

void VehicleSettings::reset() { g_mobile = MobileControllerType::TouchScreen; }

}  // namespace yw
