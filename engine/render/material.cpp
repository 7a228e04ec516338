/*
 * Decides how a surface responds to light. A material's explicit surface kind wins; otherwise
 * words in its name pick one, and a table turns the kind into roughness and highlight strength. A
 * separate part averages the terrain shading over a texture, so that ground colours can be
 * corrected for it.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <cctype>

#include "engine/render/texture.h"

namespace yw {

SurfaceLook surfaceLook(Surface s) {
  switch (s) {
    case Surface::Metal: return {0.3f, 0.9f};
    case Surface::Glass: return {0.08f, 1.2f};
    case Surface::Rubber: return {0.85f, 0.08f};
    case Surface::Concrete: return {0.9f, 0.05f};
    case Surface::Matte: return {1.0f, 0.0f};
    case Surface::Terrain: return {1.0f, 0.0f};
    case Surface::Paint:
    case Surface::Auto: break;
  }
  return {0.45f, 0.35f};
}

Surface surfaceFromName(const std::string& name) {
  std::string n(name);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto has = [&](std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return n.find(w) != std::string::npos; });
  };
  // The first group that matches wins, so order matters: "SteelFloor" has words from two groups
  // and becomes Metal, not Concrete.
  if (has({"glass", "window", "windscreen", "lamp", "lens"})) return Surface::Glass;
  if (has({"rubber", "tyre", "tire", "track"})) return Surface::Rubber;
  if (has({"steel", "chrome", "metal", "rim", "iron", "fork", "pipe"})) return Surface::Metal;
  if (has({"concrete", "floor", "asphalt", "road", "kerb", "block", "ballast"})) return Surface::Concrete;
  if (has({"ground", "dirt", "soil", "sand", "gravel", "pile", "grass", "wood", "pallet", "sack", "jute", "bag",
           "crate", "stone"}))
    return Surface::Matte;
  return Surface::Paint;
}

Surface Material::resolvedSurface() const {
  if (surface != Surface::Auto) return surface;
  // The name lookup never yields Auto, so Auto here means nothing is cached yet; a changed name
  // also forces a new lookup.
  if (resolved_ == Surface::Auto || resolvedFor_ != name) {
    resolved_ = surfaceFromName(name);
    resolvedFor_ = name;
  }
  return resolved_;
}

Color Material::getColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::white() : it->second;
}

void Material::setColor(const std::string& property, Color c) { colors_[property] = c; }

}  // namespace yw

namespace yw {

// Averages the fine and wide factors separately and multiplies them, which treats the two scales
// as uncorrelated. Red and green near 0.5 with no blue give about 1 in both; full blue then lowers
// the wide factor to 0.7.
Vec3 TerrainShading::mean(const Texture& t) {
  const auto& px = t.pixels();
  const size_t n = px.size() / 4;
  if (n == 0) return Vec3(1);
  Vec3 fine(0);
  double wide = 0;
  for (size_t i = 0; i < n; ++i) {
    const float r = px[i * 4] / 255.f, g = px[i * 4 + 1] / 255.f, b = px[i * 4 + 2] / 255.f;
    const float grain = 1 + grainDepth * (r - 0.5f);
    fine += grain * glm::mix(Vec3(1), Vec3(1.07f, 1.0f, 0.9f), g - 0.5f);
    wide += (0.78 + 0.44 * g) * (1 - trackDepth * b);
  }
  return fine / float(n) * float(wide / double(n));
}

}  // namespace yw
