#pragma once
// Checks on scene-editor references. An empty reference is a content fault
// that must not become a crash: the step that needs it logs
//   "<component> on <object>: <field> is not set; <step> skipped"
// and is skipped; the rest of the handler runs as written.
#include <functional>
#include <string_view>

namespace yw {

class Component;
class GameObject;

// True when `ref` is set; otherwise logs the line above and returns false.
bool refSet(const void* ref, const Component& who, std::string_view component, std::string_view field,
            std::string_view step);
bool refSet(const std::function<void()>& fn, const Component& who, std::string_view component, std::string_view field,
            std::string_view step);

// Shows or hides `obj`; an empty one is logged with the step "showing it" or "hiding it".
void showRef(GameObject* obj, bool on, const Component& who, std::string_view component, std::string_view field);

}  // namespace yw
