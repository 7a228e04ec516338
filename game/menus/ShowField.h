#pragma once
// Shows or hides an object held in a scene-editor field. An empty field is a
// content fault: it is logged as "<cls> on <object>: <field> is not set; it is
// not shown" (or hidden) and the step is skipped.
namespace yw {

class Component;
class GameObject;

void showField(const char* cls, const Component& owner, GameObject* obj, bool on, const char* field);

}  // namespace yw
