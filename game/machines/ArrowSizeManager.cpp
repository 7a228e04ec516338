/*
 * Overwrites the object's local scale once, at creation, whatever it was.
 */
#include "game/machines/ArrowSizeManager.h"

#include "engine/scene/transform.h"

namespace yw {

void ArrowSizeManager::onCreate() { transform().setLocalScale({0.9f, 1, 0.45f}); }

}  // namespace yw
