/*
 * Names the four load states that a waterfall's status can take.
 */
#pragma once

namespace yw {

enum class AdLoadingStatus : int { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

const char* ToString(AdLoadingStatus s);

}  // namespace yw
