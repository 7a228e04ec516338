#pragma once
// How a surface looks: a colour, a main texture with offset and scale, named
// colour properties ("_Color" is the main colour), transparency by alpha, and
// what it is made of (roughness and highlight strength of the sun's glint).
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace yw {

class Texture;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color red() { return {1, 0, 0, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color blue() { return {0, 0, 1, 1}; }
  static Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  static Color rgb(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  bool operator==(const Color&) const = default;
};

// What a surface is made of. Auto reads it from the material's name once
// ("Steel", "TruckGlass", "Rubber", "Concrete"...), painted metal otherwise.
// Terrain samples the main texture at two scales (detail in red, large-scale
// variation and tracks in green and blue), so the ground never shows a repeat.
enum class Surface { Auto, Matte, Paint, Metal, Rubber, Glass, Concrete, Terrain };

struct SurfaceLook {
  float roughness = 0.6f;  // 0 mirror-like .. 1 chalky
  float specular = 0.2f;   // strength of the sun's highlight
};
SurfaceLook surfaceLook(Surface s);

// How a Terrain surface uses its texture: red is fine grain (around 0.5), green
// both a warm/cool tint at the fine scale and light/dark patches at the wide
// scale (uv times wideScale), blue the tyre tracks at the wide scale.
struct TerrainShading {
  static constexpr float wideScale = 1.0f / 13.7f;  // not a whole ratio: the two scales never line up
  static constexpr float trackDepth = 0.3f;
  static constexpr float grainDepth = 0.6f;
  // The average colour factor the shading gives a texture: divide the wanted
  // ground colour by it so that the ground averages to that colour at any distance.
  static Vec3 mean(const class Texture& texture);
};
Surface surfaceFromName(const std::string& name);

class Material {
 public:
  Material() = default;
  explicit Material(Color c) { setColor(c); }

  std::string name;
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  bool unlit = false;
  Surface surface = Surface::Auto;

  // The surface with Auto resolved (cached after the first call while the name stays).
  Surface resolvedSurface() const;

  Color color() const { return getColor("_Color"); }
  void setColor(Color c) { setColor("_Color", c); }
  Color getColor(const std::string& property) const;
  void setColor(const std::string& property, Color c);
  bool hasProperty(const std::string& property) const { return colors_.count(property) > 0; }
  bool transparent() const { return color().a < 0.999f; }

 private:
  std::map<std::string, Color> colors_{{"_Color", Color::white()}};
  mutable Surface resolved_ = Surface::Auto;
  mutable std::string resolvedFor_;
};

}  // namespace yw
