#pragma once
// Global ad flags.
#include <string>

namespace yw {

class Constantss {
 public:
  // "0" blocks the loading of every full-screen kind.
  static std::string adsRemoteConfigStatus;
  static bool isGamePaused;
  // True while an interstitial or video ad is on screen.
  static bool isAdPlaying;
  static bool showInterstitial;

 private:
  // Back to the start-of-run values; registered with statics::resetAll().
  static void ResetStatics();
  static const bool resetRegistered;
};

}  // namespace yw
