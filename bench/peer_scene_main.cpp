// Runs the shared benchmark scene once and prints one line in the peer's form,
// then the settled cost with and without the all-asleep shortcut.
// Exits non-zero when the trigger counts show a broken scene.
#include <cstdio>

#include "bench/peer_scene.h"
#include "engine/core/log.h"

int main() {
  yw::log::setEchoToStderr(false);
  const yw::peer::SceneSize size;
  constexpr int kFrames = 3000, kSettled = 1500;  // asleep well before 25 s
  const yw::peer::RunResult r = yw::peer::run(size, kFrames, kSettled);
  std::printf("%s\n", yw::peer::line(r).c_str());
  yw::peer::SceneSize awake = size;
  awake.farBodyAwake = true;
  const yw::peer::RunResult a = yw::peer::run(awake, kFrames, kSettled);
  std::printf("%s\n", yw::peer::settledLine(r, a).c_str());
  for (const yw::peer::RunResult* x : {&r, &a}) {
    if (x->counters.entered != size.expectedEnters() || x->counters.exited != 0) {
      std::fprintf(stderr, "peer scene is wrong: triggers entered %lld (expected %lld), exited %lld (expected 0)\n",
                   x->counters.entered, size.expectedEnters(), x->counters.exited);
      return 1;
    }
  }
  return 0;
}
