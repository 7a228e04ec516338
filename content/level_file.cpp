/*
 * Turns a JSON level description into a checked LevelSpec and then into live scene objects.
 * Parsing walks the document once from parse() down through object(), component() and marker(),
 * and the first problem throws a Fault carrying the path of the offending value, which
 * parseLevelFile turns into text. buildLevel then trusts several things parsing has established,
 * such as parents listed before children and references that exist, so a spec made by other means
 * must keep the same rules. The last functions find the content directory and form the path of a
 * level file.
 */
#include "content/level_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/excavator_model.h"
#include "content/site_props.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "game/machines/DetectStones.h"
#include "game/machines/Particles.h"
#include "game/missions/TractorSuccess.h"

#ifndef YW_SOURCE_CONTENT_DIR
// Used when the build does not define the path. Being relative, it then depends on the working
// directory.
#define YW_SOURCE_CONTENT_DIR "content"
#endif

using json = nlohmann::json;
using namespace yw;

namespace content {

namespace {

// The tags an object may carry in a level file. A tag that is not listed here is refused by
// object(), so a new one has to be added before a file can use it.
const std::vector<std::string_view> kTags = {
    // driving, digging and placement
    "TruckPlace", "Player", "coin", "Parcel", "DropBox", "DumpDuc", "Pick", "Target", "Snow",
    // forklift body triggers
    "Pick2", "Pick3", "PickL71", "PickL8", "PickL9", "Drop", "Drop2", "DropL8", "DropL10", "Place2", "PlaceL71",
    "LifterOnTruck", "LifterOnTruck14",
    // fork contacts
    "PickUp", "PickUp2", "PickUp3", "PickUpL71", "PickUpL8", "PickUpL81", "PickUpL9", "PickUpL91", "PickUpL92",
    "PickUpL12", "PickUpL121", "PickUpL122", "PickUpL123", "PickUpL124", "PickUpL125", "PickUpL126", "PickUpL127",
    "Place", "PlaceLvl4", "PlaceL8", "PlaceL81", "PlaceL9", "PlaceL91", "PlaceL92"};

// Each component type and the object fields it takes.
struct ComponentType {
  std::string_view name;
  std::vector<std::string_view> refFields;
};
// Parsing accepts exactly these types and fields. A new entry also needs a branch in buildLevel,
// or the component would pass the checks and then never be created.
const std::vector<ComponentType> kComponents = {
    {"TractorSuccess", {"particles", "drivecontrols", "parkeffects"}},
    {"Particles", {"particles", "drivecontrols", "parkeffects"}},
    {"DetectStones", {}},
    {"Body", {}},
};

constexpr float kLooseBodyMass = 150;

const std::vector<std::string_view> kMarkerRoles = {"truck", "lifter", "excavator", "dumptruck", "lowloader"};

// Primitives are built here and all other kinds go to buildSiteProp. The kind "empty" gets no mesh
// and serves as a bare parent or trigger holder.
const std::vector<std::string_view> kPrimitives = {"empty", "box", "cylinder", "sphere", "capsule", "plane"};

// Site props (roads, fences, huts) come from the props library.
std::vector<std::string_view> sitePropKindNames() {
  // The views point into the strings of sitePropKinds(), so that list has to outlive the returned
  // vector.
  std::vector<std::string_view> v;
  for (const std::string& k : sitePropKinds()) v.push_back(k);
  return v;
}
SitePropParams propParams(const ObjectSpec& s) {
  SitePropParams p;
  // A size of 0 tells the props library to use the kind's own default, so a size the file did not
  // give is passed as zeros and not as the spec's stored value.
  p.size = s.sizeGiven ? s.size : Vec3(0, 0, 0);
  p.color = s.color;
  p.count = s.count;
  p.spacing = s.spacing;
  p.solid = s.solid;
  p.style = s.style;
  p.text = s.text;
  p.seed = s.seed;
  return p;
}

const std::vector<std::string_view>& componentNames() {
  // Collected from kComponents on the first call and kept, so the reference handed out stays
  // valid.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (auto& c : kComponents) v.push_back(c.name);
    return v;
  }();
  return names;
}

std::string joined(const std::vector<std::string_view>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : ", ") + std::string(x);
  return s;
}

bool contains(const std::vector<std::string_view>& v, std::string_view x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Parsing reports its first fault by throwing this; parseLevelFile turns it
// into the error text.
struct Fault {
  // The pointer is the slash-separated path of the value, such as /objects/2/kind. It is empty
  // when the fault concerns the whole document.
  std::string pointer, message;
};

[[noreturn]] void fail(const std::string& pointer, std::string message) { throw Fault{pointer, std::move(message)}; }

// The two overloads extend a path by a field name or by an array index: "/objects" and 2 give
// "/objects/2".
std::string at(const std::string& base, std::string_view key) { return base + "/" + std::string(key); }
std::string at(const std::string& base, size_t i) { return base + "/" + std::to_string(i); }

const char* typeName(const json& j) {
  switch (j.type()) {
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::null: return "null";
    // The library has separate types for signed, unsigned and floating numbers, and all of them
    // are reported the same way.
    default: return "a number";
  }
}

void expect(const json& j, json::value_t t, const std::string& p, const char* what) {
  bool ok = j.type() == t;
  // number_float stands for any number here, because a plain 3 is stored as an integer and would
  // fail an exact type match.
  if (t == json::value_t::number_float) ok = j.is_number();
  if (!ok) fail(p, std::string("expected ") + what + ", found " + typeName(j));
}

std::string str(const json& j, const std::string& p) {
  expect(j, json::value_t::string, p, "a string");
  return j.get<std::string>();
}

float num(const json& j, const std::string& p) {
  expect(j, json::value_t::number_float, p, "a number");
  const double d = j.get<double>();
  // Both limits are exclusive, and the negated form also refuses NaN. The bound keeps later
  // conversions of counts and seeds to int within range.
  if (!(d > -1e6 && d < 1e6)) fail(p, "number out of range");
  return float(d);
}

Vec3 vec3(const json& j, const std::string& p) {
  if (!j.is_array() || j.size() != 3) fail(p, std::string("expected [x, y, z], found ") + typeName(j));
  // Each element is read with its own path, so a bad y in the first object's position is reported
  // at /objects/0/pos/1.
  return {num(j[0], at(p, size_t(0))), num(j[1], at(p, size_t(1))), num(j[2], at(p, size_t(2)))};
}

Vec3 positiveVec3(const json& j, const std::string& p) {
  const Vec3 v = vec3(j, p);
  if (v.x <= 0 || v.y <= 0 || v.z <= 0) fail(p, "sizes must be above 0");
  return v;
}

Color color(const json& j, const std::string& p) {
  const std::string s = str(j, p);
  auto hex = [&](size_t i) {
    const std::string h = s.substr(i, 2);
    // Both characters are tested because strtol would quietly stop at the first one that is not a
    // hex digit. The cast matters since isxdigit is undefined for negative char values.
    if (h.size() != 2 || !std::isxdigit(uint8_t(h[0])) || !std::isxdigit(uint8_t(h[1])))
      fail(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    return int(std::strtol(h.c_str(), nullptr, 16));
  };
  // The length test comes first, so s[0] and every offset read below exist. As an example,
  // "#ff8000" gives 255, 128, 0 and an alpha of 255, while two more digits set the alpha.
  if (s.size() != 7 && s.size() != 9) fail(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
  if (s[0] != '#') fail(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
  return Color::rgb(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
}

// Fails on a key that `allowed` does not list (a typo would otherwise be
// silently ignored).
void onlyKeys(const json& obj, const std::string& p, std::initializer_list<std::string_view> allowed) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (auto a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      std::string list;
      for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      fail(at(p, it.key()), "unknown field \"" + it.key() + "\" (known: " + list + ")");
    }
  }
}

// Accepts a letter and one or two digits: L26 passes, L27 and A10 are out of range.
bool validLevelId(std::string_view id) {
  if (id.size() < 2 || id.size() > 3) return false;
  const char k = id[0];
  if (k != 'L' && k != 'A' && k != 'M') return false;
  int n = 0;
  for (char c : id.substr(1)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // A leading zero is refused so that a level has only one spelling: L7 is valid and L07 is not.
  if (id.size() == 3 && id[1] == '0') return false;
  return k == 'L' ? n <= 26 : n <= 9;
}

LevelMarker marker(const json& j, const std::string& p) {
  expect(j, json::value_t::object, p, "an object");
  onlyKeys(j, p, {"pos", "rot"});
  // The position is required, while a missing rotation leaves the marker's default.
  if (!j.contains("pos")) fail(p, "missing field \"pos\"");
  LevelMarker m;
  m.position = vec3(j["pos"], at(p, "pos"));
  if (j.contains("rot")) m.euler = vec3(j["rot"], at(p, "rot"));
  return m;
}

ComponentSpec component(const json& j, const std::string& p) {
  expect(j, json::value_t::object, p, "an object");
  if (!j.contains("type")) fail(p, "missing field \"type\"");
  ComponentSpec c;
  // Kept so that buildLevel can still name the place in the file when a scene reference turns out
  // to be missing.
  c.path = p;
  c.type = str(j["type"], at(p, "type"));
  const auto type = std::find_if(kComponents.begin(), kComponents.end(), [&](auto& t) { return t.name == c.type; });
  if (type == kComponents.end())
    fail(at(p, "type"), "unknown component \"" + c.type + "\" (known: " + joined(componentNames()) + ")");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type") continue;
    if (!contains(type->refFields, it.key()))
      fail(at(p, it.key()), "unknown field \"" + it.key() + "\" of " + c.type +
                                (type->refFields.empty() ? " (it has none)" : " (known: " + joined(type->refFields) + ")"));
    const std::string ref = str(it.value(), at(p, it.key()));
    // The first character says where to look, and the length test refuses one with no name after
    // it. Only the form is checked here: "@" names are looked up at the end of parse(), "$" names
    // in buildLevel.
    if (ref.size() < 2 || (ref[0] != '@' && ref[0] != '$'))
      fail(at(p, it.key()), "expected \"@object\" (this level) or \"$object\" (the scene), found \"" + ref + "\"");
    c.refs[it.key()] = ref;
  }
  return c;
}

ObjectSpec object(const json& j, const std::string& p, const std::vector<std::string_view>& propKinds) {
  expect(j, json::value_t::object, p, "an object");
  onlyKeys(j, p, {"name", "parent", "kind", "pos", "rot", "size", "color", "solid", "count", "spacing", "style",
                  "seed", "active", "tag", "text", "trigger", "components"});
  ObjectSpec o;
  o.path = p;
  if (!j.contains("name")) fail(p, "missing field \"name\"");
  o.name = str(j["name"], at(p, "name"));
  if (o.name.empty()) fail(at(p, "name"), "a name must not be empty");
  // An empty parent means the same as none, and the object then goes directly under the level
  // root.
  if (j.contains("parent")) o.parent = str(j["parent"], at(p, "parent"));
  if (j.contains("kind")) {
    o.kind = str(j["kind"], at(p, "kind"));
    if (!contains(kPrimitives, o.kind) && !contains(propKinds, o.kind)) {
      std::vector<std::string_view> all = kPrimitives;
      all.insert(all.end(), propKinds.begin(), propKinds.end());
      fail(at(p, "kind"), "unknown kind \"" + o.kind + "\" (known: " + joined(all) + ")");
    }
  }
  if (j.contains("pos")) o.position = vec3(j["pos"], at(p, "pos"));
  if (j.contains("rot")) o.euler = vec3(j["rot"], at(p, "rot"));
  // Decided after the kind is read, so an object without one is judged by the default kind of
  // ObjectSpec.
  const bool primitive = contains(kPrimitives, o.kind);
  if (j.contains("size")) {
    // A prop takes its kind's default for a 0 component.
    o.size = primitive ? positiveVec3(j["size"], at(p, "size")) : vec3(j["size"], at(p, "size"));
    // This can only trip for props, since a primitive's size has already been held to the stricter
    // rule of being above 0.
    if (o.size.x < 0 || o.size.y < 0 || o.size.z < 0) fail(at(p, "size"), "sizes must not be negative");
    // Lets propParams tell a size written in the file from the spec's default.
    o.sizeGiven = true;
  }
  if (!primitive) {
    if (j.contains("spacing")) {
      o.spacing = num(j["spacing"], at(p, "spacing"));
      if (o.spacing < 0) fail(at(p, "spacing"), "spacing must not be negative");
    }
    if (j.contains("style")) o.style = str(j["style"], at(p, "style"));
    if (j.contains("seed")) {
      const float n = num(j["seed"], at(p, "seed"));
      // The round trip through int finds fractions: 2.5 becomes 2, which differs, so it is
      // refused.
      if (n < 0 || n != float(int(n))) fail(at(p, "seed"), "expected a whole number from 0");
      o.seed = unsigned(n);
    }
  } else {
    // Refused outright, because a primitive would otherwise ignore these fields without a word.
    for (const char* k : {"spacing", "style", "seed"})
      if (j.contains(k)) fail(at(p, k), "\"" + std::string(k) + "\" is for site props, not for a " + o.kind);
  }
  if (j.contains("color")) o.color = color(j["color"], at(p, "color"));
  if (j.contains("solid")) {
    expect(j["solid"], json::value_t::boolean, at(p, "solid"), "a boolean");
    o.solid = j["solid"].get<bool>();
  }
  if (j.contains("count")) {
    const float n = num(j["count"], at(p, "count"));
    // The range is tested before the conversion, and the upper limit bounds how many pieces one
    // entry can ask for.
    if (n < 1 || n > 200 || n != float(int(n))) fail(at(p, "count"), "expected a whole number from 1 to 200");
    o.count = int(n);
  }
  if (j.contains("active")) {
    expect(j["active"], json::value_t::boolean, at(p, "active"), "a boolean");
    o.active = j["active"].get<bool>();
  }
  if (j.contains("tag")) {
    o.tag = str(j["tag"], at(p, "tag"));
    if (!contains(kTags, o.tag)) fail(at(p, "tag"), "unknown tag \"" + o.tag + "\"");
  }
  if (j.contains("text")) o.text = str(j["text"], at(p, "text"));
  if (j.contains("trigger")) {
    const json& t = j["trigger"];
    const std::string tp = at(p, "trigger");
    expect(t, json::value_t::object, tp, "an object");
    onlyKeys(t, tp, {"shape", "center", "size", "radius"});
    // Fields the file leaves out keep the defaults of Trigger.
    ObjectSpec::Trigger tr;
    if (t.contains("shape")) {
      tr.shape = str(t["shape"], at(tp, "shape"));
      if (tr.shape != "box" && tr.shape != "sphere")
        fail(at(tp, "shape"), "unknown shape \"" + tr.shape + "\" (known: box, sphere)");
    }
    if (t.contains("center")) tr.center = vec3(t["center"], at(tp, "center"));
    if (t.contains("size")) tr.size = positiveVec3(t["size"], at(tp, "size"));
    if (t.contains("radius")) {
      tr.radius = num(t["radius"], at(tp, "radius"));
      if (tr.radius <= 0) fail(at(tp, "radius"), "a radius must be above 0");
    }
    // Set only when the file has a trigger section, so an empty section still produces a trigger
    // with default values.
    o.trigger = tr;
  }
  if (j.contains("components")) {
    const std::string cp = at(p, "components");
    expect(j["components"], json::value_t::array, cp, "an array");
    for (size_t i = 0; i < j["components"].size(); ++i) o.components.push_back(component(j["components"][i], at(cp, i)));
  }
  return o;
}

// Per-level sections: an object keyed by level ID.
template <class F>
void perLevel(const json& doc, std::string_view key, LevelSpec& spec, F&& read) {
  // The section is optional, and a file without it leaves the entries as they are.
  if (!doc.contains(key)) return;
  const std::string p = "/" + std::string(key);
  expect(doc[std::string(key)], json::value_t::object, p, "an object keyed by level ID");
  for (auto it = doc[std::string(key)].begin(); it != doc[std::string(key)].end(); ++it) {
    // Tested before the lookup by [] below, which would otherwise add an unknown ID as a new
    // level.
    if (!spec.levels.count(it.key()))
      fail(at(p, it.key()), "level \"" + it.key() + "\" is not in /levels");
    read(spec.levels[it.key()], it.value(), at(p, it.key()));
  }
}

LevelSpec parse(const json& doc, const std::string& file) {
  LevelSpec spec;
  spec.file = file;
  expect(doc, json::value_t::object, "", "an object");
  // A "notes" field is let through here and not read any further.
  onlyKeys(doc, "", {"levels", "origin", "briefing", "markers", "objects", "coins", "autopilot", "notes"});
  if (!doc.contains("levels")) fail("", "missing field \"levels\" (the level IDs that use this file)");
  expect(doc["levels"], json::value_t::array, "/levels", "an array");
  for (size_t i = 0; i < doc["levels"].size(); ++i) {
    const std::string id = str(doc["levels"][i], at("/levels", i));
    if (!validLevelId(id)) fail(at("/levels", i), "\"" + id + "\" is not a level ID (L0..L26, A0..A9, M0..M9)");
    if (spec.levels.count(id)) fail(at("/levels", i), "level \"" + id + "\" is listed twice");
    // Creates the empty entry that the briefing and marker sections fill in, which is why the
    // levels have to be read before them.
    spec.levels[id];
  }
  if (spec.levels.empty()) fail("/levels", "lists no level");
  if (doc.contains("origin")) spec.origin = vec3(doc["origin"], "/origin");
  perLevel(doc, "briefing", spec, [](LevelEntry& e, const json& j, const std::string& p) { e.briefing = str(j, p); });
  perLevel(doc, "markers", spec, [](LevelEntry& e, const json& j, const std::string& p) {
    expect(j, json::value_t::object, p, "an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!contains(kMarkerRoles, it.key()))
        fail(at(p, it.key()), "unknown marker \"" + it.key() + "\" (known: " + joined(kMarkerRoles) + ")");
      e.markers[it.key()] = marker(it.value(), at(p, it.key()));
    }
  });
  // Only the type is checked; its contents are not copied into the spec.
  if (doc.contains("autopilot")) expect(doc["autopilot"], json::value_t::object, "/autopilot", "an object");

  const std::vector<std::string_view> props = sitePropKindNames();
  // The transparent comparator lets the reference check below look up a string_view without making
  // a string.
  std::set<std::string, std::less<>> names;
  if (doc.contains("objects")) {
    expect(doc["objects"], json::value_t::array, "/objects", "an array");
    for (size_t i = 0; i < doc["objects"].size(); ++i) {
      ObjectSpec o = object(doc["objects"][i], at("/objects", i), props);
      // A parent must come earlier in the list because buildLevel creates objects in file order.
      // The object's own name is added only afterwards, so it cannot be its own parent.
      if (!o.parent.empty() && !names.count(o.parent))
        fail(at(o.path, "parent"), "no object \"" + o.parent + "\" before this one");
      if (!names.insert(o.name).second) fail(at(o.path, "name"), "the name \"" + o.name + "\" is used twice");
      spec.objects.push_back(std::move(o));
    }
  }
  // This waits until all names are known, so a component may refer to an object that comes later
  // in the file.
  for (const ObjectSpec& o : spec.objects)
    for (const ComponentSpec& c : o.components)
      for (auto& [field, ref] : c.refs)
        if (ref[0] == '@' && !names.count(std::string_view(ref).substr(1)))
          fail(at(c.path, field), "no object \"" + ref.substr(1) + "\" in this file");
  if (doc.contains("coins")) {
    expect(doc["coins"], json::value_t::array, "/coins", "an array");
    for (size_t i = 0; i < doc["coins"].size(); ++i) spec.coins.push_back(vec3(doc["coins"][i], at("/coins", i)));
  }
  return spec;
}

// Objects of one colour share a single material, so changing it would recolour all of them. The
// cache is static and keeps its materials until the program ends.
std::shared_ptr<Material> sharedPaint(Color c) {
  static std::map<std::tuple<int, int, int, int>, std::shared_ptr<Material>> cache;
  // Channels are rounded to whole steps so that tiny float differences do not make separate
  // entries: 0.5 gives 127.5 + 0.5 = 128.
  const auto key = std::make_tuple(int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f),
                                   int(c.a * 255 + 0.5f));
  auto& m = cache[key];
  if (!m) m = paint(c, "LevelPaint");
  return m;
}

void primitive(GameObject* o, const ObjectSpec& s) {
  std::shared_ptr<const Mesh> mesh;
  if (s.kind == "box") mesh = Mesh::cube();
  if (s.kind == "cylinder") mesh = Mesh::cylinder();
  if (s.kind == "sphere") mesh = Mesh::sphere();
  if (s.kind == "capsule") mesh = Mesh::capsule();
  if (s.kind == "plane") mesh = Mesh::plane();
  // An "empty" object leaves here, before its size, colour or solid flag would be used.
  if (!mesh) return;
  o->transform().setLocalScale(s.size);
  o->addComponent<MeshFilter>()->mesh = mesh;
  o->addComponent<MeshRenderer>()->material = sharedPaint(s.color.value_or(Color::rgb(170, 170, 165)));
  // A primitive has no collider unless the file asks for one.
  if (!s.solid.value_or(false)) return;
  // Spheres and capsules get a collider of their own shape; boxes, cylinders and planes share the
  // box.
  if (s.kind == "sphere") o->addComponent<SphereCollider>();
  else if (s.kind == "capsule") o->addComponent<CapsuleCollider>();
  else o->addComponent<BoxCollider>();
}

void addTrigger(GameObject* o, const ObjectSpec::Trigger& t) {
  // A sphere reads only the radius and a box only the size. Any shape other than "sphere" becomes
  // a box, and parsing lets no third name through.
  if (t.shape == "sphere") {
    auto* c = o->addComponent<SphereCollider>();
    c->setCenter(t.center);
    c->setRadius(t.radius);
    c->setIsTrigger(true);
    return;
  }
  auto* c = o->addComponent<BoxCollider>();
  c->setCenter(t.center);
  c->setSize(t.size);
  c->setIsTrigger(true);
}

// A gold disc on edge over the lane, a trigger tagged "coin".
void coin(Transform* parent, int n, Vec3 at) {
  GameObject* c = GameObject::create("Coin" + std::to_string(n), parent);
  c->setTag("coin");
  c->transform().setLocalPosition(at);
  // Tips the flat cylinder by a quarter turn so that the disc stands on its edge.
  c->transform().setLocalEulerAngles({90, 0, 0});
  c->transform().setLocalScale({0.8f, 0.12f, 0.8f});
  c->addComponent<MeshFilter>()->mesh = Mesh::cylinder();
  c->addComponent<MeshRenderer>()->material = sharedPaint(Color::rgb(255, 196, 30));
  auto* s = c->addComponent<SphereCollider>();
  // The radius is local and gets multiplied by the coin's scale, so it is divided by 0.8 first:
  // 1.125 x 0.8 = 0.9, wider than the visible disc.
  s->setRadius(0.9f / 0.8f);
  s->setIsTrigger(true);
}

}  // namespace

const std::vector<std::string_view>& knownLevelTags() { return kTags; }
const std::vector<std::string_view>& knownMarkerRoles() { return kMarkerRoles; }
const std::vector<std::string_view>& knownLevelComponents() { return componentNames(); }

std::optional<LevelSpec> parseLevelFile(std::string_view text, const std::string& file, std::string* error) {
  // With exceptions turned off, a syntax fault comes back as a discarded value instead of being
  // thrown.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    // Parse again with exceptions for the position of the fault.
    try {
      json again = json::parse(text);
    } catch (const json::exception& e) {  // a syntax fault, or a number no double holds
      if (error) *error = file + ": not valid JSON: " + e.what();
    }
    return std::nullopt;
  }
  try {
    return parse(doc, file);
  } catch (const Fault& f) {
    // The message reads file, path, reason. An empty path is shown as "/" for the document itself.
    if (error) *error = file + ": " + (f.pointer.empty() ? "/" : f.pointer) + ": " + f.message;
    return std::nullopt;
  }
}

std::optional<LevelSpec> loadLevelFile(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  // Failing to open is reported separately; an empty file opens and is then refused as invalid
  // JSON.
  if (!in) {
    if (error) *error = file + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseLevelFile(ss.str(), file, error);
}

// Works in passes: check the scene references, create all objects, add their components, place the
// coins, hide the inactive objects, and move the markers into the world. On failure it returns
// nothing and leaves no objects behind.
std::optional<BuiltLevel> buildLevel(const LevelSpec& spec, const std::string& rootName, Transform* parent,
                                     const SceneRefs& refs, std::string* error, const Vec3& base) {
  // Scene references first, so a fault leaves nothing built.
  for (const ObjectSpec& o : spec.objects)
    for (const ComponentSpec& c : o.components)
      for (auto& [field, ref] : c.refs)
        if (ref[0] == '$' && !refs.count(std::string_view(ref).substr(1))) {
          if (error) *error = spec.file + ": " + c.path + "/" + field + ": the scene has no object \"" + ref.substr(1) + "\"";
          return std::nullopt;
        }

  BuiltLevel out;
  out.root = GameObject::create(rootName, parent);
  // The caller's base and the file's origin add up, so one file can be built at several places.
  // Objects and coins are placed relative to this root.
  out.root->transform().setLocalPosition(base + spec.origin);
  Transform* root = &out.root->transform();
  // Collected here and switched off near the end, once components have been added.
  std::vector<std::pair<GameObject*, const ObjectSpec*>> inactive;
  for (const ObjectSpec& s : spec.objects) {
    // Relies on the parent having been created in an earlier turn of this loop, since [] would
    // otherwise add a null entry and the call would go through it.
    Transform* under = s.parent.empty() ? root : &out.objects[s.parent]->transform();
    GameObject* o = nullptr;
    if (contains(kPrimitives, s.kind)) {
      o = GameObject::create(s.name, under);
      primitive(o, s);
    } else {
      std::string why;
      o = buildSiteProp(s.kind, s.name, under, propParams(s), &why);
      if (!o) {
        // A parameter the props library refuses.
        if (error) *error = spec.file + ": " + s.path + ": " + why;
        // Everything created so far hangs under the root, so destroying it removes the half-built
        // level.
        GameObject::destroy(out.root);
        return std::nullopt;
      }
    }
    // Applied after creation for primitives and props alike, relative to the parent chosen above.
    o->transform().setLocalPosition(s.position);
    o->transform().setLocalEulerAngles(s.euler);
    if (!s.tag.empty()) o->setTag(s.tag);
    if (s.trigger) addTrigger(o, *s.trigger);
    out.objects[s.name] = o;
    if (!s.active) inactive.emplace_back(o, &s);
  }
  // The lookups have no test for a missing name: "@" names were checked by parse() and "$" names
  // at the top of this function.
  auto resolve = [&](const std::string& ref) -> GameObject* {
    const std::string_view name = std::string_view(ref).substr(1);
    if (ref[0] == '@') return out.objects.find(name)->second;
    return refs.find(name)->second;
  };
  // A second pass, because a component may refer to an object created after its own.
  for (const ObjectSpec& s : spec.objects) {
    GameObject* o = out.objects[s.name];
    for (const ComponentSpec& c : s.components) {
      auto ref = [&](const char* field) -> GameObject* {
        auto it = c.refs.find(field);
        // A field left out of the file becomes a null pointer in the component.
        return it == c.refs.end() ? nullptr : resolve(it->second);
      };
      if (c.type == "TractorSuccess") {
        auto* t = o->addComponent<TractorSuccess>();
        t->particles = ref("particles");
        t->drivecontrols = ref("drivecontrols");
        t->parkeffects = ref("parkeffects");
      } else if (c.type == "Particles") {
        auto* t = o->addComponent<Particles>();
        t->particles = ref("particles");
        t->drivecontrols = ref("drivecontrols");
        t->parkeffects = ref("parkeffects");
      } else if (c.type == "DetectStones") {
        o->addComponent<DetectStones>();
      } else if (c.type == "Body") {
        // Loose material a machine pushes about (snow blocks): light against a 21 t excavator.
        o->addComponent<Rigidbody>()->setMass(kLooseBodyMass);
      }
    }
  }
  // Coins are numbered from 1 in file order, so the first is named Coin1.
  int n = 0;
  for (const Vec3& at : spec.coins) coin(root, ++n, at);
  // Hidden last, so components on them are built like the others.
  for (auto& [o, s] : inactive) o->setActive(false);

  // Works on a copy, since the markers are shifted below and the spec must stay as parsed for
  // another build.
  out.levels = spec.levels;
  // Markers become world positions by adding the root's position: with the root at (0, 0, 40), a
  // marker at (2, 0, 5) ends at (2, 0, 45). Only this shift is applied, so the parent is expected
  // to have no rotation or scale.
  const Vec3 origin = out.root->transform().position();
  for (auto& [id, e] : out.levels) {
    for (auto& [role, m] : e.markers) m.position += origin;
  }
  return out;
}

std::string contentDir() {
  // Read on every call and ahead of the stored result, so it overrides the search. An empty value
  // counts as unset, and the directory is not checked for existence.
  if (const char* dir = std::getenv("YARDWORKS_CONTENT"); dir && *dir) return dir;
  // The search runs once, and later calls reuse its result.
  static const std::string found = [] {
    namespace fs = std::filesystem;
    // Passing an error code makes the filesystem calls report failure through it instead of
    // throwing.
    std::error_code ec;
    std::vector<fs::path> candidates;
    // An installed or unpacked game carries its content; a build tree reads the source's.
    if (const fs::path exe = fs::read_symlink("/proc/self/exe", ec); !ec) {
      candidates.push_back(exe.parent_path() / "content");
      // One level above the program's own directory: for a program in /usr/bin this gives
      // /usr/share/yardworks.
      candidates.push_back(exe.parent_path().parent_path() / "share" / "yardworks");
    }
    candidates.emplace_back(YW_SOURCE_CONTENT_DIR);
#ifdef YW_INSTALL_CONTENT_DIR
    candidates.emplace_back(YW_INSTALL_CONTENT_DIR);
#endif
    // The order of the list is the priority, and the first entry that has a "levels" directory
    // wins.
    for (const fs::path& c : candidates)
      if (fs::is_directory(c / "levels", ec)) return c.lexically_normal().string();
    return std::string(YW_SOURCE_CONTENT_DIR);  // where a fault message is most useful
  }();
  return found;
}

std::string levelsDir() { return contentDir() + "/levels"; }

// The ID is the file name without its ending, so "L3" gives levels/L3.json under the content
// directory.
std::string levelFilePath(std::string_view fileId) { return levelsDir() + "/" + std::string(fileId) + ".json"; }

}  // namespace content
