#pragma once
// Buttons that open the maker's developer page in the store, from three
// places in the menus.
#include <string>

#include "engine/scene/component.h"

namespace yw {

class CrossPromo : public Component {
 public:
  std::string developerPageUrl;

  void MoreGames();
  void MoreGamesPause();
  void MoreGamesComplete();

 private:
  void openDeveloperPage() const;
};

}  // namespace yw
