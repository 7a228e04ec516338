#pragma once
// The "ads" sandbox: the ad manager on the local ad network with buttons that
// request and show each full-screen kind, a rewarded coin ad, two panels that
// carry the banner glue components, the coin balance and the ad log on screen,
// so a person can watch the waterfall work.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/scene/component.h"

namespace yw {
class Scene;
class Text;
class GameObject;
}  // namespace yw

namespace content {

void buildAdsScene(yw::Scene& scene);

// Shows the balance and the last ad lines; the lines arrive from any thread.
class AdsSandboxPanel : public yw::Component {
 public:
  yw::Text* coins = nullptr;
  yw::Text* logText = nullptr;
  yw::Text* status = nullptr;
  yw::GameObject* bannerPanel = nullptr;
  yw::GameObject* rectanglePanel = nullptr;

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  struct Lines {
    std::mutex mutex;
    std::deque<std::string> lines;
    unsigned version = 0;
  };
  std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
  int sink_ = 0;
  unsigned shownVersion_ = ~0u;
  int shownCoins_ = -1;
};

}  // namespace content
