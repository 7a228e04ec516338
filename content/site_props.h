#pragma once
// Procedural construction-site props, built by kind name (the level loader
// reads the kind from a level file).
//
// Every prop stands at its own origin: the base centre on the ground (local
// y 0), +z along its length, +x across it. The caller places the returned root.
// Props are static scenery: nothing runs per frame. Meshes are cached per kind
// and resolved parameters, materials per colour, so that equal props batch
// into one draw per material; the caches hold weak references and empty
// themselves when no scene uses them.
//
// Flat kinds (road, gravel_lane, bay, arrow) are thin slabs from y 0 up to the
// heights in SiteLayers, so stacked markings never share a depth with what
// lies under them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace yw {
class GameObject;
class Transform;
}  // namespace yw

namespace content {

// Top surfaces of the flat kinds, in metres above the ground.
struct SiteLayers {
  static constexpr float lane = 0.03f;     // road asphalt and gravel lane top
  static constexpr float roadPaint = 0.042f;  // lines painted on a road
  static constexpr float marking = 0.055f;  // bays and arrows: above road paint
};

// What a level file may set. Zero (or unset, or empty) takes the kind's
// default; see sitePropDefaults() and the table in site_props.cpp.
struct SitePropParams {
  yw::Vec3 size{0, 0, 0};          // per kind (x across, y height, z length); a 0 component takes the default
  std::optional<yw::Color> color;  // the kind's main paint
  int count = 0;                   // lanes, items in a row, pallets, floors... per kind
  float spacing = 0;               // row pitch, fence panel length, column bay... per kind
  std::optional<bool> solid;       // static colliders fitted to the shape
  std::string style;               // a variant: pile material, arrow shape...
  std::string text;                // sign: the board's text ('\n' breaks lines)
  unsigned seed = 0;               // shape variation (pile, tree)
};

struct SitePropDefaults {
  yw::Vec3 size;
  int count;
  float spacing;
  bool solid;
  std::vector<std::string> styles;  // first: the default; empty: the kind has no styles
};

// Builds the prop `kind` as an object named `name` under `parent` (the scene
// root when null), at the parent's origin. Call while a scene is being built
// or is active. Null when the kind is unknown or a parameter is out of range,
// with `error` (when given) naming the prop, the kind and what was wrong.
yw::GameObject* buildSiteProp(const std::string& kind, const std::string& name, yw::Transform* parent,
                              const SitePropParams& p, std::string* error);
bool isSitePropKind(std::string_view kind);
const std::vector<std::string>& sitePropKinds();
// Null for an unknown kind.
const SitePropDefaults* sitePropDefaults(std::string_view kind);

// The site's ground: a `size` x `size` plane at y 0 with a static collider and
// a fine grain whose average is exactly `color`, so it reads the same from
// near and far. Named "Ground".
yw::Color siteGroundColor();
yw::GameObject* siteGround(float size, std::optional<yw::Color> color = std::nullopt);

}  // namespace content
