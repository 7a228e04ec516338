#pragma once
// What the developer explorer shows, without any drawing: the loaded scenes'
// object trees, the selected object's fields and its components' fields, the
// trigger volumes as world-space wire segments with their tags, the mission
// panel (a component named by the program), the progress keys and the frame
// timings. The overlay (engine/debug/explorer.h) draws it; tests read it.
//
// Fields are written only while the game is paused (time scale 0): a running
// physics step or routine would overwrite a value typed into a moving object.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/explorable.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class Component;
class Engine;
class GameObject;

namespace explorer {

struct TreeRow {
  std::string name;
  int depth = 0;  // 0 for a scene's roots
  bool hasChildren = false;
  WeakRef<GameObject> object;
};

struct SceneTree {
  std::string scene;  // the active scene's name, or "DontDestroyOnLoad"
  std::vector<TreeRow> rows;  // depth first, parents before children
};

struct Field {
  std::string name;
  FieldValue value;  // as read when the view was built
  // Empty: read-only. Returns false when its owner is gone.
  std::function<bool(const FieldValue&)> set;
  bool editable() const { return bool(set); }
};

struct ComponentView {
  std::string kind;
  WeakRef<Component> component;
  std::vector<Field> fields;  // "enabled" first, then what the component lists (Explorable)
};

struct ObjectView {
  WeakRef<GameObject> object;
  std::string name;
  std::vector<Field> fields;  // active, tag, local position, rotation (Euler degrees), scale
  std::vector<ComponentView> components;
};

struct Segment {
  Vec3 a, b;
};

struct Label {
  Vec3 at;
  std::string text;
};

// The trigger volumes of the engine's physics world as world-space lines, and
// one label per trigger (its object's tag, or its name when untagged) at the
// shape's centre. Clears both lists first.
void triggerWires(Engine& engine, std::vector<Segment>& segments, std::vector<Label>& labels);

// All fields of one component: "enabled", then its own (Explorable).
ComponentView viewOf(Component& c);

class Model {
 public:
  explicit Model(Engine& engine) : engine_(&engine) {}

  // Rebuilds the trees of every loaded scene (the active one, then the persistent one).
  void refreshTree();
  const std::vector<SceneTree>& tree() const { return tree_; }

  // Null clears the selection.
  void select(GameObject* object);
  GameObject* selected() const { return selected_.get(); }
  // Re-reads the selected object's fields (empty view when none or gone).
  void refreshSelection();
  const ObjectView& selection() const { return selection_; }

  // The game is paused when its time scale is 0. setPaused(true) stops time and
  // keeps the scale it had; setPaused(false) gives it back (1 when it was 0 already).
  bool paused() const;
  void setPaused(bool on);

  // Writes a field of a view; refused (false) while the game runs, when the
  // field is read-only, when the value has another type, or when its owner is gone.
  bool write(const Field& field, const FieldValue& value) const;

  // The component whose fields make the mission panel (the running mission
  // manager), asked each time the panel is shown; null: no mission.
  std::function<Component*()> missionSource;
  // The mission panel's view, or an empty one.
  ComponentView mission() const;

 private:
  Engine* engine_;
  std::vector<SceneTree> tree_;
  WeakRef<GameObject> selected_;
  ObjectView selection_;
  float scaleBeforePause_ = 1;
};

}  // namespace explorer
}  // namespace yw
