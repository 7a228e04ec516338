/*
 * Drives the on-screen ad from the engine's frame: preUpdate advances the network's presentation,
 * and renderOverlay passes it with the time left to the client's draw function. Without a draw
 * function nothing is drawn, but the countdown and closing go on.
 */
#include "packages/ads_sdk/house_ad_presenter.h"

#include <algorithm>

namespace yw::ads {
namespace {

std::function<void(const Presentation&, double)>& overlay() {
  static std::function<void(const Presentation&, double)> f;
  return f;
}

double now() { return Engine::exists() ? Engine::current().unscaledTime() : 0; }

}  // namespace

void HouseAdPresenter::preUpdate() { LocalAdNetwork::get().tick(now()); }

void HouseAdPresenter::renderOverlay() {
  const Presentation* p = LocalAdNetwork::get().presentation();
  if (p && overlay()) overlay()(*p, secondsLeft());
}

double HouseAdPresenter::secondsLeft() {
  const Presentation* p = LocalAdNetwork::get().presentation();
  if (!p) return -1;
  // Started at 10 with duration 3, at 11.5 this gives 1.5; past the end it stays at 0.
  return std::max(0.0, p->startedAt + p->duration - now());
}

bool HouseAdPresenter::requestClose() {
  LocalAdNetwork& net = LocalAdNetwork::get();
  if (!net.closable(now())) return false;
  net.closePresentation();
  return true;
}

void HouseAdPresenter::setOverlay(std::function<void(const Presentation&, double)> draw) { overlay() = std::move(draw); }

}  // namespace yw::ads
