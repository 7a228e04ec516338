#include "engine/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include <glm/gtc/matrix_transform.hpp>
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
constexpr float kFlatCaster = 0.08f;      // thinner than this (world height) casts no shadow: roads, markings
constexpr float kSunShadowDistance = 70;  // metres of view the sun's map covers
constexpr float kOcclusionHalf = 36;      // the overhead map covers this far around the view's focus
constexpr float kLargeObject = 150;       // radius: ground-sized surfaces draw after what stands on them
constexpr float kBlobFadeTop = 4.5f;     // a caster this high above the ground darkens it no more
constexpr float kBlobLift = 0.1f;        // above the ground and the flat things on it
constexpr float kBlobLargest = 12;       // half a footprint: larger things are buildings, not vehicles

double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// An orthographic view along `dir` of a sphere, snapped to whole texels so the
// shadow edges stay put while the camera moves.
Mat4 fittedOrtho(const Vec3& centre, float radius, const Vec3& dir, float behind, int size) {
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAt(Vec3(0), dir, up);
  Vec4 c = view * Vec4(centre, 1);
  const float texel = 2 * radius / float(size);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - behind,
                               -c.z + radius);
  return proj * view;
}

// The coarse stand-ins of the round primitives, looked up without allocating.
const std::shared_ptr<const Mesh>* coarseOf(const Mesh* m) {
  static const std::shared_ptr<const Mesh> fine[3] = {Mesh::sphere(), Mesh::cylinder(), Mesh::capsule()};
  static const std::shared_ptr<const Mesh> coarse[3] = {Mesh::coarse(fine[0].get()), Mesh::coarse(fine[1].get()),
                                                        Mesh::coarse(fine[2].get())};
  for (int i = 0; i < 3; ++i)
    if (m == fine[i].get()) return &coarse[i];
  return nullptr;
}

// A sphere (centre, radius; negative: nothing to draw) against frustum planes.
bool inside(const Vec4 planes[6], const Vec4& sphere) {
  if (sphere.w < 0) return false;
  const Vec4 p(Vec3(sphere), 1);
  for (int k = 0; k < 6; ++k)
    if (glm::dot(planes[k], p) < -sphere.w) return false;
  return true;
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

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), shadow_(std::make_unique<ShadowSetup>()) {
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
  auto rs = std::unique_ptr<RenderSystem>(new RenderSystem(std::move(backend)));
  rs->setSettings(options.settings);
  return rs;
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
  drawing_ = backend_->hasContext() && (!drawOnlyCaptured_ || captureRequested_ || !screenshotPath_.empty());
  if (drawing_) updateAutoScale();
  FrameSetup frame;
  frame.width = screenW_;
  frame.height = screenH_;
  frame.sceneWidth = std::max(1, int(std::lround(float(screenW_) * scale_)));
  frame.sceneHeight = std::max(1, int(std::lround(float(screenH_) * scale_)));
  frame.msaa = settings_.quality == RenderQuality::High;
  frame.vertexLighting = settings_.quality == RenderQuality::Low;
  if (drawing_) backend_->beginFrame(frame);
  building_ = {};
  shadowsDrawn_ = false;
  *shadow_ = {};

  // World matrices and bounding spheres once per frame, shared by all cameras;
  // a frame that draws nothing needs none of them.
  const auto& renderers = MeshRenderer::all();
  world_.resize(drawing_ ? renderers.size() : 0);
  worldRenderer_.resize(world_.size());
  float groundRadius = 0;
  groundY_ = 0;
  for (size_t i = 0; i < world_.size(); ++i) {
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
    const Material* m = r->material.get();
    const float height = std::abs(w.matrix[0][1]) * b.extents.x + std::abs(w.matrix[1][1]) * b.extents.y +
                         std::abs(w.matrix[2][1]) * b.extents.z;
    w.flat = height * 2 < kFlatCaster;
    if (w.flat && radius > groundRadius) {
      groundRadius = radius;
      groundY_ = c.y;
    }
    w.caster = r->castShadows && !w.flat && !(m && (m->unlit || m->transparent()));
  }

  cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
  stableSortSmall(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  if (cameras_.empty() && drawing_) {
    // Nothing looks at the scene: a black frame, not last frame's leftovers.
    RenderPass pass;
    pass.clear = CameraClear::SolidColor;
    pass.viewport = {0, 0, float(frame.sceneWidth), float(frame.sceneHeight)};
    pass.background = Color::black();
    backend_->drawPass(pass, nullptr, 0, instances_);
  }
  for (Camera* cam : cameras_) {
    // An earlier camera's callbacks may have switched this one off.
    if (std::find(Camera::allCameras().begin(), Camera::allCameras().end(), cam) == Camera::allCameras().end())
      continue;
    drawCamera(*cam, screenW_, screenH_);
  }
  if (drawing_) backend_->composeScene();
}

void RenderSystem::updateAutoScale() {
  const double now = nowSeconds();
  const double dt = lastFrameAt_ < 0 ? 0 : now - lastFrameAt_;
  lastFrameAt_ = now;
  if (!settings_.autoScale) {
    scale_ = settings_.renderScale;
    return;
  }
  if (dt <= 0 || dt > 0.5) return;  // first frame or a stall (loading), not the drawing
  frameTimeAvg_ = frameTimeAvg_ <= 0 ? dt : frameTimeAvg_ * 0.8 + dt * 0.2;
  if (++framesSinceScale_ < 8) return;
  // Pixel work goes with the square of the scale: aim a little under budget.
  float next = scale_;
  if (frameTimeAvg_ > budget_ * 1.02) {
    next = scale_ * float(std::sqrt(budget_ * 0.92 / frameTimeAvg_));
  } else if (frameTimeAvg_ < budget_ * 0.75 && scale_ < settings_.renderScale) {
    next = scale_ + 0.05f;
  }
  next = std::clamp(std::round(next * 40) / 40, 0.5f, std::max(0.5f, settings_.renderScale));
  if (next != scale_) {
    scale_ = next;
    framesSinceScale_ = 0;
    frameTimeAvg_ = 0;
  }
}

void RenderSystem::setSettings(const RenderSettings& s) {
  settings_ = s;
  settings_.renderScale = std::clamp(s.scale(), 0.5f, 1.0f);
  scale_ = settings_.renderScale;
  framesSinceScale_ = 0;
  frameTimeAvg_ = 0;
}

void RenderSystem::batchCasters(const Vec4 planes[6], std::vector<InstanceBatch>& batches,
                                std::vector<Mat4>& instances) {
  casterItems_.clear();
  for (size_t i = 0; i < world_.size(); ++i) {
    const World& w = world_[i];
    if (!w.caster || !inside(planes, w.sphere)) continue;
    // Round primitives cast with their coarse stand-ins: a shadow shows no facets,
    // and a software renderer transforms every caster's vertices on one thread.
    const std::shared_ptr<const Mesh>* mesh = &worldRenderer_[i]->filter()->mesh;
    if (const auto* c = coarseOf(mesh->get())) mesh = c;
    casterItems_.push_back({mesh, nullptr, unsigned(i), 0, false});
  }
  std::sort(casterItems_.begin(), casterItems_.end(),
            [](const Item& a, const Item& b) { return a.mesh->get() < b.mesh->get(); });
  instances.resize(casterItems_.size());
  batches.clear();
  for (size_t i = 0; i < casterItems_.size(); ++i) {
    const Item& it = casterItems_[i];
    instances[i] = world_[it.renderer].matrix;
    if (!batches.empty() && batches.back().mesh->get() == it.mesh->get()) {
      ++batches.back().count;
    } else {
      batches.push_back({it.mesh, &defaultMaterial(), unsigned(i), 1, false, 0});
    }
  }
}

// One blob per caster near the ground: its footprint grown by a soft rim,
// fading out as the caster stands higher above the ground (the largest flat
// surface's height).
void RenderSystem::gatherBlobs(const Vec4 planes[6]) {
  blobs_.clear();
  for (size_t i = 0; i < world_.size(); ++i) {
    const World& w = world_[i];
    if (!w.caster || !inside(planes, w.sphere)) continue;
    const Bounds b = worldRenderer_[i]->filter()->mesh->bounds();
    const Mat4& m = w.matrix;
    const Vec3 a[3] = {Vec3(m[0]) * b.extents.x, Vec3(m[1]) * b.extents.y, Vec3(m[2]) * b.extents.z};
    const float halfHeight = std::abs(a[0].y) + std::abs(a[1].y) + std::abs(a[2].y);
    const Vec3 centre = Vec3(m * Vec4(b.center, 1));
    const float bottom = centre.y - halfHeight - groundY_;
    if (bottom > kBlobFadeTop || bottom < -1) continue;
    Vec3 u, v;
    if (glm::length(a[1]) < 1e-6f || std::abs(a[1].y) > 0.9f * glm::length(a[1])) {
      u = {a[0].x, 0, a[0].z};  // upright: the box's own footprint
      v = {a[2].x, 0, a[2].z};
    } else {  // tilted or lying: the footprint of its bounding box
      u = {std::abs(a[0].x) + std::abs(a[1].x) + std::abs(a[2].x), 0, 0};
      v = {0, 0, std::abs(a[0].z) + std::abs(a[1].z) + std::abs(a[2].z)};
    }
    const float lu = glm::length(u), lv = glm::length(v);
    if (lu < 0.02f || lv < 0.02f || std::max(lu, lv) > kBlobLargest) continue;
    const float t = std::clamp((bottom - 0.3f) / (kBlobFadeTop - 0.3f), 0.0f, 1.0f);
    const float strength = 0.62f * (1 - t * t * (3 - 2 * t));
    if (strength < 0.02f) continue;
    blobs_.push_back({Vec3(centre.x, groundY_ + kBlobLift, centre.z), u * (1.4f + 0.25f / lu), v * (1.4f + 0.25f / lv), strength});
  }
}

// Once per frame, for the first camera drawing to the window: the sun's map
// over the near part of its view, the overhead map around what it looks at.
void RenderSystem::drawShadows(const Camera& cam) {
  shadowsDrawn_ = true;
  ShadowSetup& sh = *shadow_;
  const bool high = settings_.quality == RenderQuality::High;
  const Light* light = Light::main();
  const Mat4 view = cam.worldToCameraMatrix();
  const Mat4 inv = glm::inverse(cam.projectionMatrix() * view);
  const Vec3 eye = Vec3(glm::inverse(view)[3]);
  Vec3 forward = -Vec3(glm::inverse(view)[2]);
  Vec3 nearC[4], farC[4];
  for (int i = 0; i < 4; ++i) {
    const float x = (i & 1) ? 1.f : -1.f, y = (i & 2) ? 1.f : -1.f;
    Vec4 a = inv * Vec4(x, y, -1, 1), b = inv * Vec4(x, y, 1, 1);
    nearC[i] = Vec3(a) / a.w;
    farC[i] = Vec3(b) / b.w;
  }
  const float nearD = glm::dot(nearC[0] - eye, forward), farD = glm::dot(farC[0] - eye, forward);
  if (!(farD > nearD)) return;

  Vec4 planes[6];
  if (high && light) {
    const float d = std::min(kSunShadowDistance, farD);
    const float t = (d - nearD) / (farD - nearD);
    Vec3 centre(0);
    Vec3 corners[8];
    for (int i = 0; i < 4; ++i) {
      corners[i] = nearC[i];
      corners[4 + i] = nearC[i] + (farC[i] - nearC[i]) * t;
    }
    for (const Vec3& c : corners) centre += c / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius);
    sh.sun = true;
    // One filtered tap (the sampler's own 2x2 comparison) on a 1024 map: four
    // taps and 2048 texels cost a software renderer about a tenth of the frame.
    sh.sunSize = 1024;
    sh.pcfTaps = 1;
    sh.sunDistance = d;
    sh.sunViewProjection = fittedOrtho(centre, radius, light->transform().forward(), 120, sh.sunSize);
    frustumPlanes(sh.sunViewProjection, planes);
    batchCasters(planes, sunBatches_, sunInstances_);
  }
  // The overhead map (or the blobs) centres where the view meets the ground ahead.
  Vec3 focus = eye + forward * std::min(20.0f, farD);
  if (forward.y < -0.05f) focus = eye + forward * std::min(std::abs((eye.y - groundY_) / forward.y) * 0.6f, 40.0f);
  const float texel = 2 * kOcclusionHalf / float(high ? 256 : 192);
  const float cx = std::floor(focus.x / texel) * texel, cz = std::floor(focus.z / texel) * texel;
  if (!high) {
    // A blob under each caster costs pixels only where it lies; the map's read
    // on every ground pixel was about a seventh of a low frame on one core.
    const Mat4 area = glm::ortho(-kOcclusionHalf, kOcclusionHalf, -kOcclusionHalf, kOcclusionHalf, -1.0f, 80.0f) *
                      glm::lookAt(Vec3(cx, focus.y + 40, cz), Vec3(cx, focus.y + 39, cz), Vec3(0, 0, 1));
    frustumPlanes(area, planes);
    gatherBlobs(planes);
    sh.blobs = blobs_.data();
    sh.blobCount = blobs_.size();
    backend_->drawShadowMaps(sh, sunBatches_.data(), 0, sunInstances_, occBatches_.data(), 0, occInstances_);
    return;
  }
  sh.occlusion = true;
  sh.occlusionSize = 256;
  const float top = focus.y + 40;
  sh.occlusionTop = top;
  sh.occlusionDepth = 80;
  // Looking straight down: x stays x, world +z is up in the map.
  const Mat4 look = glm::lookAt(Vec3(cx, top, cz), Vec3(cx, top - 1, cz), Vec3(0, 0, 1));
  sh.occlusionViewProjection =
      glm::ortho(-kOcclusionHalf, kOcclusionHalf, -kOcclusionHalf, kOcclusionHalf, 0.0f, sh.occlusionDepth) * look;
  frustumPlanes(sh.occlusionViewProjection, planes);
  batchCasters(planes, occBatches_, occInstances_);
  backend_->drawShadowMaps(sh, sunBatches_.data(), sh.sun ? sunBatches_.size() : 0, sunInstances_,
                           occBatches_.data(), occBatches_.size(), occInstances_);
}

void RenderSystem::drawCamera(Camera& cam, int screenW, int screenH) {
  cameraCallbacks(cam, kPreCull);
  const RenderTexture* target = cam.targetTexture.get();
  const int tw = target ? target->width() : screenW, th = target ? target->height() : screenH;
  Vec4 px = cam.pixelRect(tw, th);
  if (px.z <= 0 || px.w <= 0) return;
  cam.setAspect(px.z / px.w);
  if (!drawing_) {
    // Nothing reaches the backend: the aspect and the callbacks are all that
    // anyone else sees of this camera, so culling and batching are skipped.
    cameraCallbacks(cam, kPreRender);
    building_.cameras += 1;
    cameraCallbacks(cam, kPostRender);
    return;
  }
  if (!target) {
    // The 3D view is the window at the render scale.
    const float sx = float(std::max(1, int(std::lround(float(screenW) * scale_)))) / float(screenW);
    const float sy = float(std::max(1, int(std::lround(float(screenH) * scale_)))) / float(screenH);
    px = {std::round(px.x * sx), std::round(px.y * sy), std::max(1.0f, std::round(px.z * sx)),
          std::max(1.0f, std::round(px.w * sy))};
    if (!shadowsDrawn_) drawShadows(cam);
  }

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
  pass.cameraPosition = Vec3(glm::inverse(view)[3]);
  pass.shadows = !target && shadowsDrawn_;

  Vec4 planes[6];
  frustumPlanes(pass.viewProjection, planes);
  // Pixels covered by one unit at distance one (the vertical projection scale).
  const float pixelsPerUnitAtOne = std::abs(cam.projectionMatrix()[1][1]) * px.w * 0.5f;
  items_.clear();
  for (size_t i = 0; i < world_.size(); ++i) {
    const World& w = world_[i];
    if (!inside(planes, w.sphere)) continue;
    const Vec4 p(Vec3(w.sphere), 1);
    const MeshRenderer* r = worldRenderer_[i];
    const Material* m = r->material ? r->material.get() : &defaultMaterial();
    const Vec4 vp = view * p;
    const std::shared_ptr<const Mesh>* mesh = &r->filter()->mesh;
    // Round primitives a few pixels across draw with fewer triangles.
    if (w.sphere.w * pixelsPerUnitAtOne < kCoarseBelowPixels * std::max(-vp.z, 1e-3f)) {
      if (const auto* c = coarseOf(mesh->get())) mesh = c;
    }
    // Ground-sized surfaces go last among the solid ones: what stands on them hides their pixels first.
    const float distance = -vp.z + (w.sphere.w > kLargeObject ? 1e6f : 0.0f);
    items_.push_back({mesh, m, unsigned(i), distance, m->transparent()});
  }
  // Opaque by mesh and material (nearest first inside a batch); transparent back to front.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.distance > b.distance;
    if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
    if (a.material != b.material) return a.material < b.material;
    return a.distance < b.distance;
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
      batches_.push_back({it.mesh, it.material, unsigned(i), 1, it.transparent, it.distance});
    }
  }
  // Solid batches front to back (their nearest instance), so hidden pixels skip shading.
  const auto firstTransparent = std::find_if(batches_.begin(), batches_.end(), [](const InstanceBatch& b) { return b.transparent; });
  // In place: std::stable_sort would take a buffer from the heap every frame.
  stableSortSmall(batches_.begin(), firstTransparent,
                  [](const InstanceBatch& a, const InstanceBatch& b) { return a.distance < b.distance; });

  cameraCallbacks(cam, kPreRender);
  pass.invertCulling = graphics::invertCulling();
  backend_->drawPass(pass, batches_.data(), batches_.size(), instances_);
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

bool RenderSettings::parseQuality(const std::string& text, RenderQuality& out, std::string* error) {
  if (text == "low" || text == "high") {
    out = text == "low" ? RenderQuality::Low : RenderQuality::High;
    return true;
  }
  if (error) *error = "render quality must be low or high, not '" + text + "'";
  return false;
}

bool RenderSettings::parseScale(const std::string& text, RenderSettings& out, std::string* error) {
  if (text == "auto") {
    out.autoScale = true;
    out.renderScale = 1;
    return true;
  }
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !(v >= 0.5f && v <= 1.0f)) {
    if (error) *error = "render scale must be auto or a number from 0.5 to 1, not '" + text + "'";
    return false;
  }
  out.autoScale = false;
  out.renderScale = v;
  return true;
}

std::string RenderSettings::scaleText() const {
  if (autoScale) return "auto";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", double(scale()));
  return buf;
}

RenderSettings RenderSettings::load(const SettingsStore& store) {
  RenderSettings s;
  std::string error;
  if (store.hasKey(kQualityKey) && !parseQuality(store.getString(kQualityKey), s.quality, &error))
    log::error(std::string("settings ") + kQualityKey + ": " + error + "; using " + s.qualityText());
  error.clear();
  if (store.hasKey(kScaleKey) && !parseScale(store.getString(kScaleKey), s, &error))
    log::error(std::string("settings ") + kScaleKey + ": " + error + "; using the quality's own scale");
  return s;
}

void RenderSettings::save(SettingsStore& store) const {
  store.setString(kQualityKey, qualityText());
  if (renderScale > 0 || autoScale) store.setString(kScaleKey, scaleText());
}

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
