#pragma once
// Coin pickup and the coin counter. Sits on the object whose collider
// collects the coins: a collider tagged "coin" entering it adds 10 to the
// stored balance at once, hides that coin and plays the pickup effect; the
// counter then counts up to the new balance, one value every 0.02 s, about
// 1.5 s later. coinON() replays the icon flash and the count on demand (the
// rewarded coin ad raises the balance elsewhere).
//
// A hidden coin cannot be met again, so each coin counts once, also when
// several colliders of the collecting body reach it in the same step.
// Disabling cancels the pending calls and stops the counting (the engine does
// both for every component).
#include "engine/scene/component.h"

namespace yw {

class GameObject;
class Text;

class YardworksCoinManager : public Component {
 public:
  YardworksCoinManager();

  static constexpr int kCoinValue = 10;

  // Scene values (set where the scene is built).
  GameObject* power_particles = nullptr;  // pickup effect
  GameObject* coin_image = nullptr;       // icon flashed next to the counter
  int currentcoins = 0;                   // balance shown at the end of the last count
  Text* coin = nullptr;                   // the counter

  void coinON();
  void aftercoinstext();
  void coin_imagefunc();
  void coin_imagefalse();

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Routine Counting();
  void show(int value);
};

}  // namespace yw
