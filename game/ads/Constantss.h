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

  // Back to the start-of-run values (tests).
  static void ResetForTests();
};

}  // namespace yw
