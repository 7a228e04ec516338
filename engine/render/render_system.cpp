#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/small_sort.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"

namespace yw {
namespace {
RenderSystem* g_current = nullptr;
enum { kPreCull, kPreRender, kPostRender };

constexpr float kCoarseBelowPixels = 20;  // radius on screen

// The coarse stand-ins of the round primitives, looked up without allocating.
const std::shared_ptr<const Mesh>* coarseOf(const Mesh* m) {
  static const std::shared_ptr<const Mesh> fine[3] = {Mesh::sphere(), Mesh::cylinder(), Mesh::capsule()};
  static const std::shared_ptr<const Mesh> coarse[3] = {Mesh::coarse(fine[0].get()), Mesh::coarse(fine[1].get()),
                                                        Mesh::coarse(fine[2].get())};
  for (int i = 0; i < 3; ++i)
    if (m == fine[i].get()) return &coarse[i];
  return nullptr;
}

const Material& defaultMaterial() {
  static Material m(Color::rgb(200, 200, 200));
  return m;
}

// Planes of the view frustum from a view-projection matrix; inside when
// dot(plane, (p, 1)) >= -radius for all six.
void frustumPlanes(const Mat4& m, Vec4 out[6]) {
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  out[0] = r3 + r0;
  out[1] = r3 - r0;
  out[2] = r3 + r1;
  out[3] = r3 - r1;
  out[4] = r3 + r2;
  out[5] = r3 - r2;
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(Vec3(out[i]));
    if (len > 0) out[i] /= len;
  }
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  backend_->drawableSize(screenW_, screenH_);
  screen::setSize(screenW_, screenH_);
  g_current = this;
}

RenderSystem::~RenderSystem() {
  if (g_current == this) g_current = nullptr;
}

std::unique_ptr<RenderSystem> RenderSystem::create(const RenderOptions& options, std::string* error) {
  std::string why;
  auto backend = makeGlBackend(options, why);
  if (!backend) {
    if (error) *error = why;
    return nullptr;
  }
  return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(backend)));
}

std::unique_ptr<RenderSystem> RenderSystem::createNull(int width, int height) {
  return std::unique_ptr<RenderSystem>(new RenderSystem(makeNullBackend(width, height)));
}

RenderSystem* RenderSystem::current() { return g_current; }
bool RenderSystem::hasContext() const { return backend_->hasContext(); }

void RenderSystem::cameraCallbacks(Camera& cam, int which) {
  GameObject& o = cam.gameObject();
  // Callbacks may add components; those wait for the next frame.
  const size_t n = o.components().size();
  for (size_t i = 0; i < n && i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!c->isActiveAndEnabled() || c->destroyed()) continue;
    switch (which) {
      case kPreCull: c->onPreCull(); break;
      case kPreRender: c->onPreRender(); break;
      default: c->onPostRender(); break;
    }
  }
}

void RenderSystem::render() {
  backend_->drawableSize(screenW_, screenH_);
  screen::setSize(screenW_, screenH_);
  drawing_ = !drawOnlyCaptured_ || captureRequested_ || !screenshotPath_.empty();
  if (drawing_) backend_->beginFrame();
  building_ = {};

  // World matrices and bounding spheres once per frame, shared by all cameras.
  const auto& renderers = MeshRenderer::all();
  world_.resize(renderers.size());
  worldRenderer_.resize(renderers.size());
  for (size_t i = 0; i < renderers.size(); ++i) {
    const MeshRenderer* r = renderers[i];
    worldRenderer_[i] = r;
    const MeshFilter* f = r->filter();
    World& w = world_[i];
    w.matrix = r->transform().localToWorldMatrix();
    if (!f || !f->mesh) {
      w.sphere = {0, 0, 0, -1};
      continue;
    }
    const Bounds b = f->mesh->bounds();
    const Vec3 c = Vec3(w.matrix * Vec4(b.center, 1));
    const float sx = glm::length(Vec3(w.matrix[0])), sy = glm::length(Vec3(w.matrix[1])),
                sz = glm::length(Vec3(w.matrix[2]));
    const float radius = glm::length(b.extents * Vec3(sx, sy, sz));
    w.sphere = {c, radius};
  }

  cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
  stableSortSmall(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  if (cameras_.empty()) {
    // Nothing looks at the scene: a black frame, not last frame's leftovers.
    RenderPass pass;
    pass.viewport = {0, 0, float(screenW_), float(screenH_)};
    pass.clear = CameraClear::SolidColor;
    pass.background = Color::black();
    if (drawing_) backend_->drawPass(pass, nullptr, 0, instances_);
  }
  for (Camera* cam : cameras_) {
    // An earlier camera's callbacks may have switched this one off.
    if (std::find(Camera::allCameras().begin(), Camera::allCameras().end(), cam) == Camera::allCameras().end())
      continue;
    drawCamera(*cam, screenW_, screenH_);
  }
}

void RenderSystem::drawCamera(Camera& cam, int screenW, int screenH) {
  cameraCallbacks(cam, kPreCull);
  const RenderTexture* target = cam.targetTexture.get();
  const int tw = target ? target->width() : screenW, th = target ? target->height() : screenH;
  const Vec4 px = cam.pixelRect(tw, th);
  if (px.z <= 0 || px.w <= 0) return;
  cam.setAspect(px.z / px.w);

  RenderPass pass;
  pass.target = target;
  pass.viewport = px;
  pass.clear = cam.clearFlags;
  pass.background = cam.backgroundColor;
  const Mat4 view = cam.worldToCameraMatrix();
  pass.viewProjection = cam.projectionMatrix() * view;
  if (const Light* l = Light::main()) {
    pass.lightDirection = l->transform().forward();
    pass.lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    pass.ambient = l->ambient;
  } else {
    pass.lightDirection = glm::normalize(Vec3(0.3f, -1, 0.5f));
    pass.lightColor = Color::white();
  }

  Vec4 planes[6];
  frustumPlanes(pass.viewProjection, planes);
  // Pixels covered by one unit at distance one (the vertical projection scale).
  const float pixelsPerUnitAtOne = std::abs(cam.projectionMatrix()[1][1]) * px.w * 0.5f;
  items_.clear();
  for (size_t i = 0; i < world_.size(); ++i) {
    const World& w = world_[i];
    if (w.sphere.w < 0) continue;
    const Vec4 p(Vec3(w.sphere), 1);
    bool inside = true;
    for (int k = 0; k < 6 && inside; ++k) inside = glm::dot(planes[k], p) >= -w.sphere.w;
    if (!inside) continue;
    const MeshRenderer* r = worldRenderer_[i];
    const Material* m = r->material ? r->material.get() : &defaultMaterial();
    const Vec4 vp = view * p;
    const std::shared_ptr<const Mesh>* mesh = &r->filter()->mesh;
    // Round primitives a few pixels across draw with fewer triangles.
    if (w.sphere.w * pixelsPerUnitAtOne < kCoarseBelowPixels * std::max(-vp.z, 1e-3f)) {
      if (const auto* c = coarseOf(mesh->get())) mesh = c;
    }
    items_.push_back({mesh, m, unsigned(i), -vp.z, m->transparent()});
  }
  // Opaque by mesh and material; transparent back to front.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.distance > b.distance;
    if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
    return a.material < b.material;
  });
  instances_.resize(items_.size());
  batches_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    instances_[i] = world_[it.renderer].matrix;
    if (!batches_.empty() && batches_.back().mesh->get() == it.mesh->get() && batches_.back().material == it.material &&
        batches_.back().transparent == it.transparent) {
      ++batches_.back().count;
    } else {
      batches_.push_back({it.mesh, it.material, unsigned(i), 1, it.transparent});
    }
  }

  cameraCallbacks(cam, kPreRender);
  pass.invertCulling = graphics::invertCulling();
  if (drawing_) backend_->drawPass(pass, batches_.data(), batches_.size(), instances_);
  building_.drawCalls += int(batches_.size());
  building_.visibleRenderers += int(items_.size());
  building_.cameras += 1;
  cameraCallbacks(cam, kPostRender);
}

void RenderSystem::addOverlayQuad(OverlayLayer layer, const OverlayQuad& quad) {
  overlay_[int(layer)].push_back(quad);
}

void RenderSystem::renderOverlay() {
  overlayAll_.clear();
  for (auto& layer : overlay_) {
    overlayAll_.insert(overlayAll_.end(), layer.begin(), layer.end());
    layer.clear();
  }
  if (!overlayAll_.empty() && drawing_) building_.drawCalls += backend_->drawOverlay(overlayAll_, screenW_, screenH_);
  stats_ = building_;
}

void RenderSystem::endOfFrame() {
  if (captureRequested_ || !screenshotPath_.empty()) {
    captureRequested_ = false;
    if (!backend_->readPixels(capture_, captureW_, captureH_)) captureW_ = captureH_ = 0;
    if (!screenshotPath_.empty()) {
      std::string error;
      screenshotOk_ = captureW_ > 0 && Texture::writePng(screenshotPath_, captureW_, captureH_, capture_.data(), &error);
      if (screenshotOk_) {
        log::info("screenshot written to " + screenshotPath_);
      } else {
        log::error("screenshot not written: " + (captureW_ > 0 ? error : std::string("nothing was drawn (no context)")));
      }
      screenshotPath_.clear();
    }
  }
  if (drawing_) backend_->present();
}

Color RenderSystem::capturedPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= captureW_ || y >= captureH_) return Color::clear();
  const unsigned char* p = &capture_[(size_t(y) * size_t(captureW_) + size_t(x)) * 4];
  return Color::rgb(p[0], p[1], p[2], p[3]);
}

void RenderSystem::requestScreenshot(std::string path) {
  screenshotPath_ = std::move(path);
  screenshotOk_ = false;
}

void RenderSystem::finish() { backend_->finish(); }

void RenderSystem::setFullscreen(bool on) { backend_->setFullscreen(on); }
void RenderSystem::setWindowSize(int width, int height) {
  if (width < 320 || height < 240 || width > 16384 || height > 16384) {
    log::error("Render: window size " + std::to_string(width) + "x" + std::to_string(height) +
               " refused (320x240 to 16384x16384); size unchanged");
    return;
  }
  backend_->setWindowSize(width, height);
}
bool RenderSystem::fullscreen() const { return backend_->fullscreen(); }

}  // namespace yw
