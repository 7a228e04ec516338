/*
 * Publishes the newest controller before the base sets up, and withdraws it only if it is still
 * published.
 */
#include "game/machines/ExcavatorController.h"

namespace yw {

ExcavatorController* ExcavatorController::excavat_Instance = nullptr;

void ExcavatorController::onCreate() {
  excavat_Instance = this;
  MachineControllerBase::onCreate();
}

void ExcavatorController::onDestroy() {
  if (excavat_Instance == this) excavat_Instance = nullptr;
}

}  // namespace yw
