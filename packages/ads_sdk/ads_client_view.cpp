/*
 * Draws the local network's banners and full-screen house ad, and turns pointer presses into
 * clicks on them. onUpdate handles input and onGui draws; both read their state from
 * LocalAdNetwork and HouseAdPresenter, so this component keeps only textures and materials. They
 * also share closeButtonRect, which keeps the clickable area and the drawn button in the same
 * place.
 */
#include "packages/ads_sdk/ads_client_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/gui.h"
#include "packages/ads_sdk/banner_view.h"
#include "packages/ads_sdk/house_ad_presenter.h"
#include "packages/ads_sdk/local_ad_network.h"

namespace yw::ads {
namespace {

// A sunset sky over a yard with a crane-yellow digger arm: enough to read as a
// house ad for the game.
std::shared_ptr<Texture> makePicture() {
  const int w = 256, h = 144;
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float v = float(y) / h;
      // The shapes are painted in order, each test overwriting the colour chosen before it, so the
      // ground covers the sky and the digger covers both.
      Color c{0.95f - 0.5f * v, 0.55f - 0.2f * v, 0.25f + 0.45f * v, 1};  // sky, y from the bottom
      if (y < 30) c = Color::rgb(110, 90, 60);                              // ground
      const float bx = float(x - 70), by = float(y - 30);
      if (bx > 0 && bx < 60 && by > 0 && by < 28) c = Color::rgb(240, 180, 20);  // body
      // A band around a line of slope 0.9: its centre rises from y 40 at x 120 to about 103 at x
      // 190, where it meets the top of the arm.
      if (x > 120 && x < 190 && std::abs((y - 40) - (x - 120) * 0.9f) < 5) c = Color::rgb(240, 180, 20);  // boom
      if (x > 186 && x < 200 && y > 40 && y < 103) c = Color::rgb(240, 180, 20);                          // arm
      t->setPixel(x, y, c);
    }
  }
  return t;
}

bool inside(const Vec2& p, float x, float y, float w, float h) {
  // Left and top edges count as inside, right and bottom do not, so two rectangles that touch
  // never both claim a point on their shared edge.
  return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
}

}  // namespace

AdsClientView::AdsClientView()
    : white_(std::make_shared<Texture>(1, 1)),
      backdrop_(Color::rgb(12, 20, 36)),
      bannerEmpty_(Color::rgb(60, 60, 60, 200)),
      bannerFilled_(Color::rgb(250, 190, 30)),
      button_(Color::rgb(230, 60, 40)),
      frame_(Color::rgb(255, 255, 255)) {}

void AdsClientView::closeButtonRect(int screenW, int, float& x, float& y, float& w, float& h) {
  w = h = 64;
  // A 64-pixel square kept 24 pixels from the right and top: on a screen 1280 wide, x is 1192.
  x = float(screenW) - w - 24;
  y = 24;
}

void AdsClientView::onUpdate() {
  setScreenSize(screen::width(), screen::height());
  LocalAdNetwork& net = LocalAdNetwork::get();
  for (const Pointer& p : input::pointers()) {
    // Only a fresh press that nothing else has taken counts; holding a pointer down does not click
    // again.
    if (!p.pressed || p.consumed) continue;
    if (net.presenting()) {
      float x, y, w, h;
      closeButtonRect(screenWidth(), screenHeight(), x, y, w, h);
      // The press is consumed only if the presenter accepts the close. Either way the loop moves
      // on, so a banner under the house ad cannot be clicked.
      if (inside(p.position, x, y, w, h) && HouseAdPresenter::requestClose()) input::consumePointer(p.id);
      continue;  // the house ad covers everything
    }
    net.forEachBanner([&](BannerView& v) {
      if (v.visible() && v.isLoaded() &&
          inside(p.position, float(v.x()), float(v.y()), float(v.size().pixelWidth()), float(v.size().pixelHeight()))) {
        net.click(v);
        input::consumePointer(p.id);
      }
    });
  }
}

void AdsClientView::onGui() {
  LocalAdNetwork& net = LocalAdNetwork::get();
  const float sw = float(screenWidth()), sh = float(screenHeight());
  net.forEachBanner([&](BannerView& v) {
    if (!v.visible()) return;
    const GuiRect r{float(v.x()), float(v.y()), float(v.size().pixelWidth()), float(v.size().pixelHeight())};
    gui::drawTexture(r, white_.get(), v.isLoaded() ? &bannerFilled_ : &bannerEmpty_);
    GuiStyle style;
    // The text scales with the banner up to a cap: a height of 50 gives size 22, a height of 90
    // reaches the limit of 26.
    style.fontSize = int(std::min(r.height * 0.45f, 26.0f));
    style.wordWrap = r.height >= 100;
    style.alignment = TextAnchor::MiddleCenter;
    style.color = v.isLoaded() ? Color::rgb(30, 30, 30) : Color::rgb(200, 200, 200);
    gui::label(r, v.isLoaded() ? "YARDWORKS - dig, lift, haul!" : "ad space", style);
  });

  const Presentation* p = net.presentation();
  if (!p) return;
  // Generated at the first house ad, so a session that shows none never builds it.
  if (!picture_) picture_ = makePicture();
  // Drawn after the banners so that the backdrop covers them.
  gui::drawTexture({0, 0, sw, sh}, white_.get(), &backdrop_);
  // Keeps the picture at 16:9 within half the height and 60% of the width. At 1280 by 720 the
  // height decides, giving 640 by 360; at 720 by 1280 the width does, giving 432 by 243.
  const float ph = std::min(sh * 0.5f, sw * 0.6f * 9 / 16), pw = ph * 16 / 9;
  gui::drawTexture({(sw - pw) / 2, sh * 0.18f, pw, ph}, picture_.get(), &frame_);
  GuiStyle title;
  title.fontSize = int(sh * 0.1f);
  title.alignment = TextAnchor::MiddleCenter;
  gui::label({0, sh * 0.02f, sw, sh * 0.15f}, "YARDWORKS", title);
  GuiStyle note = title;
  note.fontSize = std::max(14, int(sh * 0.04f));
  const double left = HouseAdPresenter::secondsLeft();
  char text[96];
  // Rounded up, so the last fraction of a second still reads 1 and the countdown does not show 0
  // before the closing text.
  if (left > 0)
    std::snprintf(text, sizeof text, p->rewarded ? "Reward in %d s" : "Close in %d s", int(std::ceil(left)));
  else
    std::snprintf(text, sizeof text, p->rewarded ? "Reward earned - close the ad" : "Tap X to close");
  const float below = sh * 0.18f + ph + sh * 0.02f;
  gui::label({0, below, sw, sh * 0.07f}, text, note);
  gui::label({0, below + sh * 0.08f, sw, sh * 0.07f}, "Dig, lift and haul on 23 sites.", note);
  // The button appears only once the countdown is over, together with the text that invites
  // closing.
  if (left <= 0) {
    float x, y, w, h;
    closeButtonRect(int(sw), int(sh), x, y, w, h);
    gui::drawTexture({x, y, w, h}, white_.get(), &button_);
    GuiStyle cross = title;
    cross.fontSize = int(h * 0.7f);
    gui::label({x, y, w, h}, "X", cross);
  }
}

}  // namespace yw::ads
