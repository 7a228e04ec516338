/*
 * Gives BannerPanel the small banner's show and hide methods.
 */
#include "game/ads/BannerAdz.h"

namespace yw {

BannerAdz::BannerAdz() : BannerPanel(&MediationHandler::ShowSmallBanner, &MediationHandler::hideSmallBanner, ads::AdPosition::Top) {}

}  // namespace yw
