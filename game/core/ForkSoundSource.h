#pragma once
// Where the forklift's fork sound comes from: an audio source and the clip it
// plays when the forks start to spread or squeeze. The in-level UI manager
// carries both (in game/menus, above the machines, hence this record in
// game/core); a sandbox scene or a test can supply its own.
#include <memory>

namespace yw {

class AudioClip;
class AudioSource;

struct ForkSoundSource {
  AudioSource* mainListner = nullptr;
  std::shared_ptr<AudioClip> forkSound;
};

}  // namespace yw
