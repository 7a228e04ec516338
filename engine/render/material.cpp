#include "engine/render/material.h"

namespace yw {

Color Material::getColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::white() : it->second;
}

void Material::setColor(const std::string& property, Color c) { colors_[property] = c; }

}  // namespace yw
