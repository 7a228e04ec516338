/*
 * Defines the global ad flags and registers their reset. ResetStatics must repeat the initial
 * values, or a reset run would start differently from a fresh one.
 */
#include "game/ads/Constantss.h"

#include "engine/core/statics.h"

namespace yw {

std::string Constantss::adsRemoteConfigStatus = "1";
bool Constantss::isGamePaused = false;
bool Constantss::isAdPlaying = false;
bool Constantss::showInterstitial = true;

const bool Constantss::resetRegistered = statics::add(&Constantss::ResetStatics);

void Constantss::ResetStatics() {
  adsRemoteConfigStatus = std::string("1");
  isGamePaused = false;
  isAdPlaying = false;
  showInterstitial = true;
}

}  // namespace yw
