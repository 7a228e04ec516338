/*
 * Turns the four motion flags and the two page keys into bounded steps of carriage, mast section,
 * forks and panel indicators. Each physics step first decides whether the mast section takes part,
 * then passes every active demand to carriage() or forks(), which move the parts through the
 * moveToward helpers. References are checked where they are used, so a missing one is logged once
 * rather than stopping the whole step.
 */
#include "game/machines/ForkController.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw {

ForkController* ForkController::fork_Instance = nullptr;

namespace {

// One bit per reference in reported_; the values must stay distinct powers of two, or one missing
// field would silence another's message.
enum Field : unsigned {
  kFork = 1, kMast = 2, kForkLeft = 4, kForkRight = 8,
  kUIUpDown = 16, kUILeft = 32, kUIRight = 64, kSound = 128,
};

// Moves a local position toward `target` by at most `d`.
void moveToward(Transform& t, const Vec3& target, float d) {
  t.setLocalPosition(math::moveTowards(t.localPosition(), target, d));
}

// The same with one component of the target given and the others kept.
void moveTowardY(Transform& t, float y, float d) {
  const Vec3 p = t.localPosition();
  moveToward(t, {p.x, y, p.z}, d);
}

void moveTowardX(Transform& t, float x, float d) {
  const Vec3 p = t.localPosition();
  moveToward(t, {x, p.y, p.z}, d);
}

// Indicator positions of the on-screen fork panel (its own units).
constexpr float kIndicatorTop = 13, kIndicatorBottom = -14;
constexpr float kLeftSpread = -4, kRightSpread = -18;
constexpr float kLeftSqueezed = 4, kRightSqueezed = 18;
// The buttons move the lift indicator nine times faster than the keys, and
// the spread indicators nine times faster than the squeeze ones.
constexpr float kFastIndicator = 9;

}  // namespace

void ForkController::onCreate() { fork_Instance = this; }

void ForkController::onDestroy() {
  if (fork_Instance == this) fork_Instance = nullptr;
}

bool ForkController::present(const void* p, unsigned bit, const char* field) {
  if (p) return true;
  if (!(reported_ & bit)) {
    reported_ |= bit;
    log::error("ForkController on " + gameObject().name() + ": " + field + " is not set; its motion is skipped");
  }
  return false;
}

void ForkController::playForkSound() {
  if (!soundSource || !soundSource->mainListner) {
    if (!(reported_ & kSound)) {
      reported_ |= kSound;
      log::error("ForkController on " + gameObject().name() +
                 ": soundSource has no mainListner; the fork sound is skipped");
    }
    return;
  }
  soundSource->mainListner->playOneShot(soundSource->forkSound);
}

void ForkController::Spread() {
  playForkSound();
  spread = true;
}

void ForkController::Squeez() {
  playForkSound();
  squeez = true;
}

void ForkController::carriage(const Vec3& forkEnd, float indicatorY, const Vec3& mastEnd, float v,
                              float indicatorStep) {
  if (present(fork, kFork, "fork")) moveToward(*fork, forkEnd, v);
  if (present(forkUIUpDown, kUIUpDown, "forkUIUpDown"))
    moveTowardY(forkUIUpDown->transform(), indicatorY, indicatorStep);
  // The band is tested first, so a missing mast is reported only once the carriage is where the
  // mast section should follow.
  if (mastMoveTrue && present(mast, kMast, "mast")) moveToward(*mast, mastEnd, v);
}

void ForkController::forks(float z, float leftIndicatorX, float rightIndicatorX, float v, float indicatorStep) {
  if (present(forkLeft, kForkLeft, "forkLeft")) {
    const Vec3 l = forkLeft->localPosition();
    moveToward(*forkLeft, {l.x, l.y, z}, v);
    if (present(forkRight, kForkRight, "forkRight")) {
      // The right fork aims at the left fork's x and y, read after its move, with z mirrored: a z
      // of 0.5 sends the left to +0.5 and the right to -0.5. Hence it stays put while forkLeft is
      // missing.
      const Vec3 m = forkLeft->localPosition();
      moveToward(*forkRight, {m.x, m.y, -z}, v);
    }
  }
  if (present(forkUILeft, kUILeft, "forkUILeft"))
    moveTowardX(forkUILeft->transform(), leftIndicatorX, indicatorStep);
  if (present(forkUIRight, kUIRight, "forkUIRight"))
    moveTowardX(forkUIRight->transform(), rightIndicatorX, indicatorStep);
}

void ForkController::onFixedStep() {
  const float v = speedTranslate * Engine::current().fixedDeltaTime();
  if (fork) {
    const float y = fork->localPosition().y;
    // Decided once, before any part moves, so all demands of this step share it. Both ends are
    // exclusive: with maxYmast.y 1 and maxY.y 3, the mast section moves at carriage height 2 but
    // not at 1 or 3.
    mastMoveTrue = maxYmast.y < y && y < maxY.y;
  } else {
    mastMoveTrue = false;
  }
  // Demands are applied in turn and add up: Page Up held with moveUp set moves the carriage up to
  // 2v and the lift indicator up to 10v in one step.
  if (input::getKey("page up")) carriage(maxY, kIndicatorTop, maxYmast, v, v);
  if (input::getKey("page down")) carriage(minY, kIndicatorBottom, minYmast, v, v);
  if (moveUp) carriage(maxY, kIndicatorTop, maxYmast, v, kFastIndicator * v);
  if (moveDown) carriage(minY, kIndicatorBottom, minYmast, v, kFastIndicator * v);
  if (spread) forks(maxX.z, kLeftSpread, kRightSpread, v, kFastIndicator * v);
  if (squeez) forks(minX.z, kLeftSqueezed, kRightSqueezed, v, v);
}

}  // namespace yw
