#pragma once
// The bridge from ad steps to analytics. Names are mapped but not sent: the
// sending hook is empty, so no ad event leaves the game.
#include <functional>
#include <string>

#include "game/ads/AdmobGAEvents.h"

namespace yw {

class AdmobGA_Helper {
 public:
  static void GA_Log(AdmobGAEvents event);
  static void LogGAEvent(const std::string& name);
  // The analytics name of an event, "Admob_<kind>_<stage>_<tier>_Ecpm" and a few plain names.
  static const char* EventName(AdmobGAEvents event);

  // Sees every reported value in order (tests, the ads sandbox). Main thread.
  static void SetObserver(std::function<void(AdmobGAEvents)> observer);
};

}  // namespace yw
