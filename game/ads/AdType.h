#pragma once

namespace yw {

// Whether the device may show ads (the memory gate).
enum class AdType : int { NOAds = 0, Ads = 1 };

const char* ToString(AdType t);

}  // namespace yw
