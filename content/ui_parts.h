#pragma once
// Small builders for sandbox scenes: ground, sun and target markers; a
// rect-transformed UI object and a caption that fills its parent.
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/ui/text_anchor.h"

namespace yw {
class GameObject;
class Text;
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

// A UI object with a plain image of colour `c` (it takes pointers).
yw::GameObject* uiImage(const std::string& name, yw::Transform* parent, yw::Vec2 pos, yw::Vec2 size, yw::Color c);

// A white, centred text of `fontSize` on its own UI object.
yw::Text* uiLabel(const std::string& name, yw::Transform* parent, yw::Vec2 pos, yw::Vec2 size, int fontSize,
                  const std::string& text);

// An empty object under `parent`, built hidden.
yw::GameObject* hiddenObject(const std::string& name, yw::Transform* parent);

// A caption stretched over `parent`.
void caption(yw::Transform* parent, const std::string& text, int size, yw::Color color = yw::Color::white(),
             yw::TextAnchor align = yw::TextAnchor::MiddleCenter);

}  // namespace content
