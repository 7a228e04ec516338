#pragma once
// One line along the bottom of the window while progress cannot be saved
// (full disk, read-only data folder, ...), saying why. Lives in the persistent
// scene; it draws nothing while every write reaches the file.
#include "engine/scene/component.h"

namespace app {

class SaveWarning : public yw::Component {
 public:
  void onGui() override;
};

}  // namespace app
