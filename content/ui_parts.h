#pragma once
// Small builders for sandbox UI: a rect-transformed object and a caption that
// fills its parent.
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/ui/text_anchor.h"

namespace yw {
class GameObject;
class Transform;
}  // namespace yw

namespace content {

// A UI object under `parent`, `size` canvas units at anchored position `pos`.
yw::GameObject* uiObject(const std::string& name, yw::Transform* parent, yw::Vec2 pos, yw::Vec2 size);

// A caption stretched over `parent`.
void caption(yw::Transform* parent, const std::string& text, int size, yw::Color color = yw::Color::white(),
             yw::TextAnchor align = yw::TextAnchor::MiddleCenter);

}  // namespace content
