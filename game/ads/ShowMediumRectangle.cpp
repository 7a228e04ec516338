#include "game/ads/ShowMediumRectangle.h"

namespace yw {

ShowMediumRectangle::ShowMediumRectangle() : BannerPanel(&MediationHandler::ShowMediumBanner, &MediationHandler::hideMediumBanner, ads::AdPosition::BottomLeft) {}

}  // namespace yw
