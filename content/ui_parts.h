#pragma once
// Small builders for sandbox scenes: ground, sun and target markers; a
// rect-transformed UI object and a caption that fills its parent.
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/ui/text_anchor.h"

namespace yw {
class GameObject;
class Transform;
}  // namespace yw

namespace content {

// A ground plane of `size` x `size` units at y = 0 with a static collider.
yw::GameObject* groundPlane(float size, yw::Color color, const std::string& material);
// The directional light, turned by Euler `angles`.
yw::GameObject* sun(yw::Vec3 angles);
// Red spheres "Target1".."TargetN", each tagged with its own name.
void targetMarkers(const yw::Vec3* positions, int count);

// A UI object under `parent`, `size` canvas units at anchored position `pos`.
yw::GameObject* uiObject(const std::string& name, yw::Transform* parent, yw::Vec2 pos, yw::Vec2 size);

// A caption stretched over `parent`.
void caption(yw::Transform* parent, const std::string& text, int size, yw::Color color = yw::Color::white(),
             yw::TextAnchor align = yw::TextAnchor::MiddleCenter);

}  // namespace content
