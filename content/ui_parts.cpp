#include "content/ui_parts.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace yw;

namespace content {

GameObject* uiObject(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::create(name, parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->setAnchoredPosition(pos);
  return o;
}

void caption(Transform* parent, const std::string& text, int size, Color color, TextAnchor align) {
  GameObject* o = uiObject("Label", parent, {0, 0}, {0, 0});
  o->getComponent<RectTransform>()->stretchToParent();
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
}

}  // namespace content
