// Runs the shared benchmark scene once and prints one line in the peer's form.
// Exits non-zero when the trigger counts show a broken scene.
#include <cstdio>

#include "bench/peer_scene.h"
#include "engine/core/log.h"

int main() {
  yw::log::setEchoToStderr(false);
  const yw::peer::SceneSize size;
  const yw::peer::RunResult r = yw::peer::run(size, 3000);
  std::printf("%s\n", yw::peer::line(r).c_str());
  if (r.counters.entered != size.expectedEnters() || r.counters.exited != 0) {
    std::fprintf(stderr, "peer scene is wrong: triggers entered %lld (expected %lld), exited %lld (expected 0)\n",
                 r.counters.entered, size.expectedEnters(), r.counters.exited);
    return 1;
  }
  return 0;
}
