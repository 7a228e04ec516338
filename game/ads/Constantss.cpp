#include "game/ads/Constantss.h"

namespace yw {

std::string Constantss::adsRemoteConfigStatus = "1";
bool Constantss::isGamePaused = false;
bool Constantss::isAdPlaying = false;
bool Constantss::showInterstitial = true;

void Constantss::ResetForTests() {
  adsRemoteConfigStatus = std::string("1");
  isGamePaused = false;
  isAdPlaying = false;
  showInterstitial = true;
}

}  // namespace yw
