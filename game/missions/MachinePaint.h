#pragma once
// Paints a machine's parts with the paint its stored key chooses ("ForkMat",
// "ExcavatorMat", "TruckMat"): 0, 1, 2 pick the first, second, third
// material; any other value leaves the parts as they are. A missing
// material, part or renderer is logged with the field's name and skipped.
#include <memory>
#include <span>

namespace yw {

class Component;
class GameObject;
class Material;

struct PaintPart {
  GameObject* object;
  const char* field;
};

struct PaintChoice {
  const char* key;
  const std::shared_ptr<Material>* materials[3];
  const char* materialFields[3];
};

void paintByKey(const Component& who, const char* component, const PaintChoice& choice,
                std::span<const PaintPart> parts);

// The nine paints of the three machines, as editor fields of the component
// that derives from it, and the painting of their parts by the three keys.
struct MachinePaints {
  std::shared_ptr<Material> forkMat1, forkMat2, forkMat3;
  std::shared_ptr<Material> excMat1, excMat2, excMat3;
  std::shared_ptr<Material> truckMat1, truckMat2, truckMat3;

  void paint(const Component& who, const char* component, std::span<const PaintPart> fork,
             std::span<const PaintPart> exc, std::span<const PaintPart> truck) const;
};

}  // namespace yw
