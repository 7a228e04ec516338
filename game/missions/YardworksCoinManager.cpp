/*
 * Stores a picked-up coin first and lets the display follow. onTriggerEnter() writes the new
 * balance to the settings, then starts Counting(), which flashes the icon and walks the counter up
 * from currentcoins. coinON() reaches the same routine through delayed calls. The stored balance
 * is the reference; currentcoins only marks where the next count starts.
 */
#include "game/missions/YardworksCoinManager.h"

#include <string>

#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"

namespace yw {

namespace {

constexpr const char* kName = "YardworksCoinManager";

int balance() { return prefs().getInt(ProgressKeys::coinsreward); }

}  // namespace

YardworksCoinManager::YardworksCoinManager() {
  registerMethod("aftercoinstext", &YardworksCoinManager::aftercoinstext);
  registerMethod("coin_imagefunc", &YardworksCoinManager::coin_imagefunc);
  registerMethod("coin_imagefalse", &YardworksCoinManager::coin_imagefalse);
}

void YardworksCoinManager::onStart() {
  // A negative stored balance becomes 0 before it is copied, so the first count cannot start below
  // zero.
  if (balance() < 0) prefs().setInt(ProgressKeys::coinsreward, 0);
  currentcoins = balance();
  if (refSet(coin, *this, kName, "coin", "showing the balance")) show(currentcoins);
}

void YardworksCoinManager::show(int value) {
  if (coin) coin->text = std::to_string(value);  // a missing counter was reported at start
}

void YardworksCoinManager::onTriggerEnter(Collider& other) {
  GameObject& picked = other.gameObject();
  if (!picked.compareTag("coin")) return;
  prefs().setInt(ProgressKeys::coinsreward, balance() + kCoinValue);
  showRef(power_particles, true, *this, kName, "power_particles");
  picked.setActive(false);
  startRoutine(Counting());
}

Routine YardworksCoinManager::Counting() {
  co_await seconds(0.5);
  showRef(coin_image, true, *this, kName, "coin_image");
  co_await seconds(1);
  showRef(coin_image, false, *this, kName, "coin_image");
  showRef(power_particles, false, *this, kName, "power_particles");
  co_await nextFrame();
  if (currentcoins >= balance()) co_return;
  // The balance is read again on each pass, so a coin taken mid-count moves the end: from 30 with
  // a balance of 40 it shows 30 to 40, or on to 50 after another pickup. Since the loop keeps
  // currentcoins at the balance, that pickup's own Counting() then returns early.
  for (int n = currentcoins; n <= balance(); ++n) {
    show(n);
    currentcoins = balance();
    co_await seconds(0.02);
  }
}

void YardworksCoinManager::coinON() {
  invoke("coin_imagefunc", 0.7f);
  invoke("aftercoinstext", 1.3f);
}

void YardworksCoinManager::aftercoinstext() { startRoutine(Counting()); }

void YardworksCoinManager::coin_imagefunc() {
  showRef(coin_image, true, *this, kName, "coin_image");
  invoke("coin_imagefalse", 1.1f);
}

void YardworksCoinManager::coin_imagefalse() { showRef(coin_image, false, *this, kName, "coin_image"); }

}  // namespace yw
