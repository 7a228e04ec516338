/*
 * Flips the camera's image by rebuilding its matrices before each cull and negating x ahead of the
 * projection.
 */
#include "game/machines/MirrorFlipCamera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace yw {

void MirrorFlipCamera::onCreate() {
  camera = gameObject().getComponent<Camera>();
  if (!camera) log::error("MirrorFlipCamera: object \"" + gameObject().name() + "\" has no Camera");
}

void MirrorFlipCamera::onPreCull() {
  if (!camera) return;
  // Without these resets the flip would multiply last frame's result, and -1 times -1 would
  // unmirror alternate frames.
  camera->resetWorldToCameraMatrix();
  camera->resetProjectionMatrix();
  camera->setProjectionMatrix(camera->projectionMatrix() * glm::scale(Mat4(1), Vec3(-1, 1, 1)));
}

void MirrorFlipCamera::onPreRender() {
  if (camera) graphics::setInvertCulling(true);
}

// Restores the shared culling state for whatever renders next.
void MirrorFlipCamera::onPostRender() {
  if (camera) graphics::setInvertCulling(false);
}

}  // namespace yw
