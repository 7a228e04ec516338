#include "engine/core/log.h"
#include "engine/scene/engine.h"

int main() {
  yw::Engine engine;
  engine.run(10, 1.0f / 60);
  yw::log::info("yardworks: ran 10 frames");
  return 0;
}
