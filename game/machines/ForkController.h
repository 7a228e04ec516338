#pragma once
// Moves the forklift's forks: the carriage lifts and lowers along a two-stage
// mast (the moving mast section follows the carriage only while the carriage
// is above the section's own upper end), and the two forks spread and
// squeeze. Four public flags demand the motion; buttons and other components
// set and clear them, the controller never clears them itself. Page Up and
// Page Down lift and lower while held. Every physics step each part moves at
// most speedTranslate x dt (local units) toward its end position, and the
// on-screen fork panel's three indicators follow.
//
// Driving the forklift belongs to the vehicle package.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/core/ForkSoundSource.h"

namespace yw {

class ForkController : public Component {
 public:
  // Scene values (set where the scene is built).
  Transform* fork = nullptr;  // carriage; moves in its parent's local space
  Transform* mast = nullptr;  // moving mast section
  Transform* forkLeft = nullptr;   // forks move along their parent's local z:
  Transform* forkRight = nullptr;  // the left one to +z, the right one to -z
  float speedTranslate = 0;
  Vec3 maxY{0, 0, 0}, minY{0, 0, 0};          // carriage end positions (local)
  Vec3 maxYmast{0, 0, 0}, minYmast{0, 0, 0};  // mast section end positions (local)
  Vec3 maxX{0, 0, 0}, minX{0, 0, 0};          // z: spread and squeezed fork positions

  bool moveUp = false;
  bool moveDown = false;
  bool spread = false;
  bool squeez = false;

  GameObject* forkUIUpDown = nullptr;
  GameObject* forkUILeft = nullptr;
  GameObject* forkUIRight = nullptr;
  ForkSoundSource* soundSource = nullptr;

  // The most recently created controller; cleared when it is destroyed.
  static ForkController* fork_Instance;

  // Button handlers. Lift and lower are stopped by clearing the flags.
  void LiftUp() { moveUp = true; }
  void LiftDown() { moveDown = true; }
  void Spread();
  void SpreadStop() { spread = false; }
  void Squeez();
  void SqueezStop() { squeez = false; }

  void onCreate() override;
  void onDestroy() override;
  void onFixedStep() override;

 private:
  // Carriage, lift indicator and (inside the band) mast section toward one end.
  void carriage(const Vec3& forkEnd, float indicatorY, const Vec3& mastEnd, float v, float indicatorStep);
  // Forks to +z and -z, and the two spread indicators.
  void forks(float z, float leftIndicatorX, float rightIndicatorX, float v, float indicatorStep);
  void playForkSound();
  // Reports an empty reference once per field; true when `p` is set.
  bool present(const void* p, unsigned bit, const char* field);

  // This step, the carriage is strictly between the mast section's upper end
  // and its own: the band in which the mast section moves with it.
  bool mastMoveTrue = false;
  unsigned reported_ = 0;
};

}  // namespace yw
