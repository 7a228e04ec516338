#pragma once
// How a surface looks: a colour, a main texture with offset and scale, named
// colour properties ("_Color" is the main colour), transparency by alpha.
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

class Material {
 public:
  Material() = default;
  explicit Material(Color c) { setColor(c); }

  std::string name;
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  bool unlit = false;

  Color color() const { return getColor("_Color"); }
  void setColor(Color c) { setColor("_Color", c); }
  Color getColor(const std::string& property) const;
  void setColor(const std::string& property, Color c);
  bool hasProperty(const std::string& property) const { return colors_.count(property) > 0; }
  bool transparent() const { return color().a < 0.999f; }

 private:
  std::map<std::string, Color> colors_{{"_Color", Color::white()}};
};

}  // namespace yw
