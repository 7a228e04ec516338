/*
 * Builds construction-site scenery as game objects from a kind name and a few parameters, and
 * makes the textured ground under it. A request is looked up in a table of kinds, resolve() checks
 * it and fills in defaults, a palette function picks the paints, and the kind's builder draws
 * simple solids into one mesh per paint. Prop then hangs these meshes and any box or hull
 * colliders under a root object. Meshes, materials and textures sit in static caches behind weak
 * pointers, so equal props share them and they go with their last user. The caches take no lock,
 * so calls must not overlap between threads.
 */
#include "content/site_props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <unordered_map>

#include "content/ui_parts.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace content {

namespace {

// The identity rotation, written with the w component first; it is the default wherever a part is
// not turned.
constexpr Quat kI{1, 0, 0, 0};
constexpr float kPi = 3.14159265f;

// ---- geometry in the prop's own frame ----

// Triangles are wound clockwise seen from outside: each face is emitted so that
// cross(b - a, c - a) points along its outward normal.
class Geo {
 public:
  // Read at the moment a face is added, so a builder must set it before drawing. At 0.5 one copy
  // of the picture spans 2 m. Lathes and ellipsoids ignore it and stretch the picture once around
  // themselves.
  float uvPerMetre = 0.5f;  // planar texture coordinates: repeats per metre

  // The corners go around the face in either direction, since emit() picks the winding from `n`.
  // `n` is also stored as the shading normal, so it should have unit length. Without `uv` the
  // texture coordinates come from the position.
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n, const Vec2* uv = nullptr) {
    const Vertex v[4] = {{a, n, uv ? uv[0] : planar(a, n)},
                         {b, n, uv ? uv[1] : planar(b, n)},
                         {c, n, uv ? uv[2] : planar(c, n)},
                         {d, n, uv ? uv[3] : planar(d, n)}};
    emit(v, n);
  }
  // Both sides of a thin sheet.
  void sheet(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
    // Two separate quads are needed because the sides carry opposite normals; the second call
    // passes the same corners and emit() reverses the winding.
    quad(a, b, c, d, n);
    quad(a, b, c, d, -n);
  }
  // A convex polygon, fanned from its first point.
  void fan(const std::vector<Vec3>& p, const Vec3& n) {
    // Each triangle goes in as a quad whose last corner is repeated, so its second half has no
    // area. Writing i + 1 < size() keeps fewer than three points from wrapping the unsigned count;
    // they simply draw nothing.
    for (size_t i = 1; i + 1 < p.size(); ++i) quad(p[0], p[i], p[i + 1], p[i + 1], n);
  }
  // Draws six faces, one pair per axis k, with u and v as the other two axes: k = 1 gives u = 2
  // and v = 0. Corners are laid out around the origin, turned by `r` and then moved to `centre`.
  // Each face has its own four vertices, 24 in all, so edges stay sharp.
  void box(const Vec3& centre, const Vec3& size, const Quat& r = kI) {
    const Vec3 h = size * 0.5f;
    for (int k = 0; k < 3; ++k)
      for (float s : {-1.0f, 1.0f}) {
        const int u = (k + 1) % 3, v = (k + 2) % 3;
        Vec3 c[4];
        const float uu[4] = {-1, 1, 1, -1}, vv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
          Vec3 p{0, 0, 0};
          p[k] = s * h[k];
          p[u] = uu[i] * h[u];
          p[v] = vv[i] * h[v];
          c[i] = centre + r * p;
        }
        Vec3 n{0, 0, 0};
        n[k] = s;
        quad(c[0], c[1], c[2], c[3], r * n);
      }
  }
  // An axis-aligned box between two corners.
  void span(const Vec3& lo, const Vec3& hi) { box((lo + hi) * 0.5f, glm::abs(hi - lo)); }
  // A box from a to b, `w` wide and `t` thick.
  void beam(const Vec3& a, const Vec3& b, float w, float t) {
    // Lays a box along the line so that its local z runs from a to b. Ends closer than 0.01 mm
    // give no direction to divide by, so nothing is drawn.
    const Vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-5f) return;
    const Vec3 f = d / len;
    // The up hint must not run parallel to the beam, or the roll about it would be undefined.
    // Within about 18 degrees of vertical (cosine 0.95) the hint changes from y to z.
    const Vec3 hint = std::abs(f.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    box((a + b) * 0.5f, {w, t, len}, math::lookRotation(f, hint));
  }
  // A cone frustum about the line a-b: radius ra at a, rb at b.
  void lathe(const Vec3& a, const Vec3& b, float ra, float rb, int seg, bool capA = true, bool capB = true) {
    // The wall is a strip of `seg` quads between two circles; the caps are fans over the same
    // circle points, so walls and caps meet without a gap. With a and b practically equal axes()
    // fails and nothing is drawn.
    Vec3 d, u, v;
    float len;
    if (!axes(a, b, d, u, v, len)) return;
    for (int s = 0; s < seg; ++s) {
      const Vec3 e0 = ring(u, v, s, seg), e1 = ring(u, v, s + 1, seg);
      // The wall runs along d * len + e * (rb - ra), and this normal is at right angles to it: the
      // dot product is len * (ra - rb) + len * (rb - ra) = 0. A cone that narrows toward b
      // therefore has normals leaning toward b, and a cylinder gets plain radial ones.
      const Vec3 n0 = glm::normalize(e0 * len + d * (ra - rb)), n1 = glm::normalize(e1 * len + d * (ra - rb));
      const float s0 = float(s) / float(seg), s1 = float(s + 1) / float(seg);
      const Vertex q[4] = {{a + e0 * ra, n0, {s0, 0}}, {b + e0 * rb, n0, {s0, 1}}, {b + e1 * rb, n1, {s1, 1}},
                           {a + e1 * ra, n1, {s1, 0}}};
      emit(q, n0 + n1);
    }
    auto cap = [&](const Vec3& c, float r, const Vec3& n) {
      // A pointed end has no area to close.
      if (r < 1e-4f) return;
      std::vector<Vec3> p;
      for (int s = 0; s < seg; ++s) p.push_back(c + ring(u, v, s, seg) * r);
      fan(p, n);
    };
    if (capA) cap(a, ra, -d);
    if (capB) cap(b, rb, d);
  }
  void cylinder(const Vec3& a, const Vec3& b, float r, int seg = 12) { lathe(a, b, r, r, seg); }
  // A pipe: outer and inner walls and the two end rings.
  void tube(const Vec3& a, const Vec3& b, float r, float inner, int seg) {
    // `inner` is the radius of the bore, not the wall thickness, and must be smaller than `r`.
    Vec3 d, u, v;
    float len;
    if (!axes(a, b, d, u, v, len)) return;
    // The outer wall is drawn without caps, because full discs would close the bore; the loop
    // below adds flat rings instead.
    lathe(a, b, r, r, seg, false, false);
    for (int s = 0; s < seg; ++s) {
      const Vec3 e0 = ring(u, v, s, seg), e1 = ring(u, v, s + 1, seg);
      const Vertex q[4] = {{a + e0 * inner, -e0, {0, 0}}, {b + e0 * inner, -e0, {0, 1}},
                           {b + e1 * inner, -e1, {1, 1}}, {a + e1 * inner, -e1, {1, 0}}};
      // The bore is seen from inside the pipe, so its faces look toward the axis.
      emit(q, -(e0 + e1));
      quad(a + e0 * inner, a + e0 * r, a + e1 * r, a + e1 * inner, -d);
      quad(b + e0 * inner, b + e0 * r, b + e1 * r, b + e1 * inner, d);
    }
  }
  // Sweeps phi from the top pole down and th around the y axis. The column s = seg repeats the
  // place of s = 0 but carries u = 1, so the picture does not run backward over the last strip.
  // The radii must not be zero, since the normal divides by them.
  void ellipsoid(const Vec3& c, const Vec3& radii, int seg = 16, int rings = 10) {
    auto at = [&](int i, int s) {
      const float phi = kPi * float(i) / float(rings), th = 2 * kPi * float(s) / float(seg);
      const Vec3 unit{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      // Dividing by the radii gives the true normal of a stretched sphere. Multiplying would tilt
      // it the wrong way: on a flat ellipsoid the normals must lean more toward the short axis.
      return Vertex{c + unit * radii, glm::normalize(unit / radii), {float(s) / float(seg), float(i) / float(rings)}};
    };
    for (int i = 0; i < rings; ++i)
      for (int s = 0; s < seg; ++s) {
        // At the poles two of the four corners fall together and one triangle is flat. The summed
        // normals below still give emit() a clear outward direction.
        const Vertex q[4] = {at(i, s), at(i + 1, s), at(i + 1, s + 1), at(i, s + 1)};
        emit(q, q[0].normal + q[1].normal + q[2].normal + q[3].normal);
      }
  }
  // A convex profile in the xy plane swept from z0 to z1, both ends closed.
  void prism(const std::vector<Vec2>& xy, float z0, float z1) {
    // The outline may go around either way. Its last point is joined to its first, so a profile
    // that stands on the ground gets an underside too.
    std::vector<Vec3> front, back;
    for (const Vec2& p : xy) {
      back.push_back({p.x, p.y, z0});
      front.push_back({p.x, p.y, z1});
    }
    fan(back, {0, 0, -1});
    fan(front, {0, 0, 1});
    sides(back, front, {0, 0, 1});
  }
  // A convex outline in the xz plane raised from y0 to y1; no underside (it
  // lies on the ground).
  void slab(const std::vector<Vec2>& xz, float y0, float y1) {
    // Here the y of each 2D point is used as z.
    std::vector<Vec3> lo, hi;
    for (const Vec2& p : xz) {
      lo.push_back({p.x, y0, p.y});
      hi.push_back({p.x, y1, p.y});
    }
    fan(hi, {0, 1, 0});
    sides(lo, hi, {0, 1, 0});
  }
  // A low plate standing on the ground with its top at y1, not a sheet floating at that height.
  // Plates of different heights over the same spot therefore show the highest one.
  void rect(float x0, float z0, float x1, float z1, float y1) { slab({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, 0, y1); }

  // Adds one quad as four new vertices and two triangles split along the corner 0-2 diagonal. All
  // faces but those of the mound come through here, which is what keeps the winding rule in one
  // place.
  void emit(const Vertex (&q)[4], const Vec3& outward) {
    const unsigned base = unsigned(mesh_.vertices.size());
    for (const Vertex& v : q) mesh_.vertices.push_back(v);
    // Adding the cross products of both triangles still gives a usable direction when one of them
    // has no area, as with fan() and the poles of an ellipsoid.
    const Vec3 n = glm::cross(q[1].position - q[0].position, q[2].position - q[0].position) +
                   glm::cross(q[2].position - q[0].position, q[3].position - q[0].position);
    // Both orders use the same diagonal and differ only in direction; `cw` keeps the corners as
    // given.
    static constexpr unsigned cw[] = {0, 1, 2, 0, 2, 3}, ccw[] = {0, 2, 1, 0, 3, 2};
    for (unsigned i : glm::dot(n, outward) >= 0 ? cw : ccw) mesh_.indices.push_back(base + i);
  }
  // Direct access for moundGrid(), whose faces share vertices. Whoever writes here must do the
  // winding and normals itself.
  Mesh& mesh() { return mesh_; }
  bool empty() const { return mesh_.vertices.empty(); }
  // Works on a copy, so the Geo can be drawn into further. The bounds are computed last, when
  // every vertex is in place.
  std::shared_ptr<const Mesh> build(const std::string& name) const {
    auto m = std::make_shared<Mesh>(mesh_);
    m->name = name;
    m->recalculateBounds();
    return m;
  }

 private:
  // Drops the axis the face looks along most and uses the other two; ties go to y, then x. A top
  // face at x = 3 with 0.5 repeats per metre gets u = 1.5. The coordinates come from the prop's
  // frame rather than the face, so the pattern runs on across neighbouring boxes.
  Vec2 planar(const Vec3& p, const Vec3& n) const {
    const Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return Vec2(p.x, p.z) * uvPerMetre;
    if (a.x >= a.z) return Vec2(p.z, p.y) * uvPerMetre;
    return Vec2(p.x, p.y) * uvPerMetre;
  }
  // Gives a unit direction d and two unit vectors across it. On false d, u and v have not been
  // set, so callers must leave at once.
  static bool axes(const Vec3& a, const Vec3& b, Vec3& d, Vec3& u, Vec3& v, float& len) {
    len = glm::length(b - a);
    if (len < 1e-5f) return false;
    d = (b - a) / len;
    // The helper axis must not be close to d, or the cross product would shrink toward zero; a
    // steep line takes x instead of y.
    u = glm::normalize(glm::cross(d, std::abs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    v = glm::cross(d, u);
    return true;
  }
  static Vec3 ring(const Vec3& u, const Vec3& v, int s, int seg) {
    // The modulo makes step `seg` use exactly the numbers of step 0, so the ring closes without a
    // hairline crack from rounding.
    const float t = 2 * kPi * float(s % seg) / float(seg);
    return u * std::cos(t) + v * std::sin(t);
  }
  // Side walls between two matching convex outlines; `axis` runs from lo to hi.
  void sides(const std::vector<Vec3>& lo, const std::vector<Vec3>& hi, const Vec3& axis) {
    // The average of the lower points serves as an inside point for telling outward from inward.
    Vec3 centre{0, 0, 0};
    for (const Vec3& p : lo) centre += p;
    centre /= float(lo.size());
    for (size_t i = 0; i < lo.size(); ++i) {
      // The index wraps, so the last point is joined to the first.
      const size_t j = (i + 1) % lo.size();
      Vec3 n = glm::cross(lo[j] - lo[i], axis);
      // Two equal neighbouring points make an edge without length, whose normal could not be
      // normalized.
      if (glm::length(n) < 1e-8f) continue;
      n = glm::normalize(n);
      // The cross product points in or out depending on which way the outline goes around, so it
      // is turned away from the centre where needed.
      if (glm::dot(n, (lo[i] + lo[j]) * 0.5f - centre) < 0) n = -n;
      quad(lo[i], lo[j], hi[j], hi[i], n);
    }
  }
  Mesh mesh_;
};

// ---- paints and textures ----

enum class Tex { None, Grain, Gravel, Wire, Sign };

// One layer of a prop: its index in the palette is the index of the Geo that the builder draws it
// into. The name ends up on the child object and the material.
struct Paint {
  const char* name;
  Color color;
  Tex tex = Tex::None;
  bool unlit = false;
};

// A repeatable pseudo-random value from 0 to 1, both included. Unsigned arithmetic wraps by
// definition, so equal input gives equal output in every run. 24 bits are kept because a float
// holds that many exactly.
float hash01(int x, int y, unsigned seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffffu) / float(0xffffffu);
}

// Smooth value noise on a grid of `cells` that wraps at the texture's edge.
float tiledNoise(int x, int y, int size, int cells, unsigned seed) {
  // Finds the place in units of cells: with size 64 and 8 cells, x = 12 gives 1.5, halfway between
  // grid columns 1 and 2. x and y must not be negative, since the casts below round toward zero.
  const float fx = float(x) * float(cells) / float(size), fy = float(y) * float(cells) / float(size);
  const int ix = int(fx), iy = int(fy);
  const float tx = fx - float(ix), ty = fy - float(iy);
  // The modulo makes the last cell blend toward the first one, which is what lets the pattern
  // tile.
  auto at = [&](int i, int j) { return hash01(i % cells, j % cells, seed); };
  // This blend curve has zero slope at 0 and 1, so no creases show along the grid lines.
  auto s = [](float t) { return t * t * (3 - 2 * t); };
  const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * s(tx);
  const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * s(tx);
  return a + (b - a) * s(ty);
}

// A grey pattern; its mean is what the paint's colour is divided by, so the
// surface averages to the paint's colour at any distance.
struct Pattern {
  std::shared_ptr<Texture> texture;
  float mean = 1;
};

// The brightness never passes 1, so the pattern can only darken; the mean returned with it lets
// material() make up for that.
Pattern makePattern(Tex kind) {
  const int size = kind == Tex::Wire ? 32 : 64;
  auto t = std::make_shared<Texture>(size, size);
  double sum = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = 1, a = 1;
      switch (kind) {
        case Tex::Grain:
          // Runs from 0.86 to 1: a broad ripple plus a little noise per pixel.
          v = 0.86f + 0.08f * tiledNoise(x, y, size, 8, 3) + 0.06f * hash01(x, y, 5);
          break;
        case Tex::Gravel: {
          // One random value decides both kinds of speck: about 8 % of the pixels are lighter and
          // 10 % darker. The extremes are 0.66 and 1.
          const float h = hash01(x, y, 11);
          v = 0.8f + 0.12f * tiledNoise(x, y, size, 16, 7) + (h > 0.92f ? 0.08f : h < 0.1f ? -0.14f : 0.0f);
          break;
        }
        case Tex::Wire:
          // Only alpha varies here. Lines fall on every 4th column and every 16th row, and both
          // divide the 32 pixel size, so the grid continues across the edge.
          a = (x % 4 == 0 || y % 16 == 0) ? 1.0f : 0.0f;
          break;
        default:
          break;
      }
      sum += v;
      t->setPixel(x, y, {v, v, v, a});
    }
  // The wire stays white all over, so its mean is 1 and its colour needs no correction.
  return {t, kind == Tex::Wire ? 1.0f : float(sum / (size * size))};
}

// Shared while some material uses it (no texture outlives the program's GL context).
Pattern pattern(Tex kind) {
  // Four slots serve None to Wire. Tex::Sign would index past the end, so it must not come here;
  // material() draws sign pictures itself.
  static std::array<std::weak_ptr<Texture>, 4> textures;
  static std::array<float, 4> means{};
  // The mean is kept beside the weak pointer, because it cannot be read back cheaply from a
  // texture that is still in use.
  if (auto t = textures[size_t(kind)].lock()) return {t, means[size_t(kind)]};
  Pattern p = makePattern(kind);
  textures[size_t(kind)] = p.texture;
  means[size_t(kind)] = p.mean;
  return p;
}

// ---- sign text: a 5x7 pixel font drawn into the board's picture ----

struct Glyph {
  char c;
  // Rows go from top to bottom, with the five columns in the low bits and 0x10 as the leftmost, as
  // the drawing loop in signTexture() reads them.
  unsigned char rows[7];
};
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
};

// Lower case is drawn as capitals. A character without a glyph becomes '?', so that entry must
// stay in the table or the fallback would call itself forever. A space gives null, and the caller
// then only moves on.
const Glyph* glyphOf(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return c == ' ' ? nullptr : glyphOf('?');
}

// Lines of at most `width` characters, broken at '\n' and between words.
std::vector<std::string> wrapText(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The test is <= so that an empty text still gives one empty line, and a text ending in '\n'
  // gives an empty last line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    size_t i = start;
    while (i < end) {
      // Without another space the search gives npos, and min() cuts it to the end of the line; a
      // space found beyond '\n' is cut the same way.
      const size_t sp = std::min(text.find(' ', i), end);
      const std::string word = text.substr(i, sp - i);
      // The 1 is the joining space: at width 10, "SITE" and "OFFICE" need 4 + 1 + 6 = 11 and are
      // split. A word that is too long by itself stays whole on its own line, which the caller
      // sees when it measures the lines.
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      i = sp + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The board's face: a red border and dark (or, on a dark board, white) text
// centred in as large a pixel size as fits. `aspect` is width / height.
std::shared_ptr<Texture> signTexture(const std::string& text, Color board, float aspect) {
  // The width is fixed and the height follows the board, so the letters keep their shape: aspect 2
  // gives 256 by 128. The clamp keeps extreme boards within 32 to 512 rows.
  const int w = 256, h = std::clamp(int(256 / aspect), 32, 512);
  auto t = std::make_shared<Texture>(w, h);
  const Color border = Color::rgb(200, 40, 30);
  // The weights follow how bright the eye sees red, green and blue; below 0.45 the board counts as
  // dark.
  const bool dark = board.r * 0.3f + board.g * 0.59f + board.b * 0.11f < 0.45f;
  const Color ink = dark ? Color::white() : Color::rgb(25, 28, 34);
  const int edge = std::max(3, h / 14);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool rim = x < edge || y < edge || x >= w - edge || y >= h - edge;
      t->setPixel(x, y, rim ? border : Color{board.r, board.g, board.b, 1});
    }
  // Four edges are taken off: the border and an equal margin on both sides. At 128 rows the edge
  // is 9, which leaves 220 by 92 pixels for text.
  const int innerW = w - 4 * edge, innerH = h - 4 * edge;
  size_t chars = size_t(std::max(1, innerW / 6));
  std::vector<std::string> lines;
  int scale = 1;
  // Largest pixel size whose wrapped lines fit both ways.
  for (int s = 8; s >= 1; --s) {
    chars = size_t(std::max(1, innerW / (6 * s)));
    lines = wrapText(text, chars);
    size_t longest = 0;
    for (const auto& l : lines) longest = std::max(longest, l.size());
    // Both checks are needed, as wrapping keeps a long word whole and it may still be too wide. If
    // no size passes, scale keeps its 1 and `lines` holds the wrapping made for s = 1.
    if (int(longest) * 6 * s <= innerW && int(lines.size()) * 9 * s <= innerH) {
      scale = s;
      break;
    }
  }
  // The gap below the last line does not count, or the block would sit too high. One line at scale
  // 8 is 72 - 16 = 56 high; on 128 rows `top` is 64 + 28 = 92, and the letters fill rows 36 to 91.
  const int blockH = int(lines.size()) * 9 * scale - 2 * scale;
  int top = h / 2 + blockH / 2;  // y of the first line's top, counted from the bottom
  for (const std::string& line : lines) {
    // The gap after the last character is left out for the same reason, to centre the visible ink.
    const int lineW = int(line.size()) * 6 * scale - scale;
    int x0 = (w - lineW) / 2;
    for (char c : line) {
      // Every font pixel becomes a square of scale by scale pixels. Rows count downward from
      // `top`, because y grows upward in the picture.
      if (const Glyph* g = glyphOf(c))
        for (int r = 0; r < 7; ++r)
          for (int col = 0; col < 5; ++col)
            if (g->rows[r] & (0x10 >> col))
              for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) t->setPixel(x0 + col * scale + dx, top - r * scale - dy - 1, ink);
      // Moves on for a space as well, which has no glyph.
      x0 += 6 * scale;
    }
    top -= 9 * scale;
  }
  return t;
}

// Shared materials: one per paint (and sign text), alive while a scene uses it.
std::shared_ptr<Material> material(const Paint& p, const std::string& signText = {}, float signAspect = 2) {
  // Weak pointers let a material die with the last object that uses it; a dead entry is simply
  // replaced on the next request.
  static std::unordered_map<std::string, std::weak_ptr<Material>> cache;
  char key[96];
  // The key holds what affects the look but not the paint's name, so two paints that look alike
  // share one material under the name of the first. Anything new in Paint that changes the look
  // must be added here.
  std::snprintf(key, sizeof key, "%.4f %.4f %.4f %.4f %d %d %.3f", double(p.color.r), double(p.color.g),
                double(p.color.b), double(p.color.a), int(p.tex), int(p.unlit), double(signAspect));
  // The text counts only for a sign, so other layers of a prop do not split into separate
  // materials over it.
  const std::string k = std::string(key) + (p.tex == Tex::Sign ? "|" + signText : "");
  if (auto it = cache.find(k); it != cache.end())
    if (auto m = it->second.lock()) return m;
  auto m = std::make_shared<Material>(p.color);
  m->name = std::string("Site") + p.name;
  m->unlit = p.unlit;
  if (p.tex == Tex::Sign) {
    m->mainTexture = signTexture(signText, p.color, signAspect);
    // The board's colour is already painted into the picture, and the material's colour would tint
    // it a second time.
    m->setColor(Color::white());
  } else if (p.tex != Tex::None) {
    const Pattern pat = pattern(p.tex);
    m->mainTexture = pat.texture;
    // Dividing by the mean undoes the darkening: colour 0.45 with mean 0.9 is raised to 0.5, and
    // 0.5 * 0.9 is 0.45 again. The cap at 1 means that a very bright paint can come out slightly
    // darker.
    const float k2 = 1 / pat.mean;
    m->setColor({std::min(1.0f, p.color.r * k2), std::min(1.0f, p.color.g * k2), std::min(1.0f, p.color.b * k2),
                 p.tex == Tex::Wire ? 0.95f : p.color.a});
  }
  // Drops only dead entries, so changing sign texts do not pile up forever; the cache may still
  // pass 512 while that many materials are in use.
  if (cache.size() > 512)
    std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
  cache[k] = m;
  return m;
}

// ---- modules: cached meshes, one per paint layer ----

using Layers = std::vector<Geo>;
using Module = std::vector<std::shared_ptr<const Mesh>>;  // null where a layer is empty

// Builds a text key, for example "road|7.000|30.000|2.000|1.000". Three decimals make sizes that
// agree to the millimetre share a mesh. Each value that shapes the mesh must be in the key, or a
// prop would get one built for other values.
std::string keyOf(std::initializer_list<float> values, const std::string& tag) {
  std::string k = tag;
  char buf[24];
  for (float v : values) {
    std::snprintf(buf, sizeof buf, "|%.3f", double(v));
    k += buf;
  }
  return k;
}

// Returns one mesh per layer and calls `fill` only when no complete set is alive. A builder must
// therefore not work out anything in `fill` that it needs afterwards.
Module cachedModule(const std::string& key, size_t layers, const std::function<void(Layers&)>& fill) {
  struct Entry {
    std::vector<std::weak_ptr<const Mesh>> meshes;
    // Tells a layer that was empty from the start, which is fine, from one whose mesh has died;
    // both give null from lock().
    std::vector<bool> present;
  };
  static std::unordered_map<std::string, Entry> cache;
  if (auto it = cache.find(key); it != cache.end()) {
    Module m;
    bool alive = true;
    // The locked pointers go straight into `m`, so nothing can expire between the check and the
    // return. If a single layer has died, the whole module is built again.
    for (size_t i = 0; i < it->second.meshes.size(); ++i) {
      m.push_back(it->second.meshes[i].lock());
      if (it->second.present[i] && !m.back()) alive = false;
    }
    if (alive && m.size() == layers) return m;
  }
  Layers geo(layers);
  fill(geo);
  Module m;
  Entry e;
  for (size_t i = 0; i < layers; ++i) {
    // Empty layers stay in the list as null, so the indices keep matching the palette.
    m.push_back(geo[i].empty() ? nullptr : geo[i].build(key));
    e.meshes.push_back(m.back());
    e.present.push_back(m.back() != nullptr);
  }
  // An entry goes only when none of its meshes is alive, as one living layer means that a prop
  // still uses it.
  if (cache.size() > 512)
    std::erase_if(cache, [](const auto& kv) {
      for (const auto& w : kv.second.meshes)
        if (!w.expired()) return false;
      return true;
    });
  cache[key] = std::move(e);
  return m;
}

// ---- building one prop ----

struct Resolved {
  // The request after resolve(): zeros have become the kind's defaults. An axis can still be 0
  // where the kind has no use for it, such as the height of a road.
  Vec3 size;
  int count;
  float spacing;
  bool solid;
  std::string style;
  std::string text;
  unsigned seed;
};

// The builder's workbench for one prop: it makes child objects under the root and is thrown away
// afterwards. It keeps only a reference to the Resolved values, so these must outlive it, as they
// do in buildSiteProp().
class Prop {
 public:
  Prop(GameObject* root, const Resolved& r, std::vector<Paint> palette)
      : r(r), root_(root), palette_(std::move(palette)) {}
  const Resolved& r;

  size_t layers() const { return palette_.size(); }
  // The layer count comes from the palette, so `fill` may index only as many layers as there are
  // paints.
  Module module(const std::string& key, const std::function<void(Layers&)>& fill) const {
    return cachedModule(key, palette_.size(), fill);
  }
  // A copy of a module at `at`: a node with one child per painted layer.
  Transform* place(const Module& m, const Vec3& at = {0, 0, 0}, const Quat& rot = kI, const std::string& name = "Part") {
    // The pose sits on a node of its own, so all painted layers of the copy move together. The
    // meshes are shared between copies, not duplicated.
    GameObject* node = GameObject::create(name, &root_->transform());
    node->transform().setLocalPosition(at);
    node->transform().setLocalRotation(rot);
    for (size_t i = 0; i < m.size(); ++i) {
      // Skipping keeps `i` in step with the palette, which a list without the nulls would not.
      if (!m[i]) continue;
      GameObject* o = GameObject::create(palette_[i].name, &node->transform());
      o->addComponent<MeshFilter>()->mesh = m[i];
      o->addComponent<MeshRenderer>()->material = materialOf(i);
    }
    return &node->transform();
  }
  // Static colliders, only on solid props.
  void box(const Vec3& centre, const Vec3& size, const Vec3& at = {0, 0, 0}, const Quat& rot = kI) {
    // `at` and `rot` pose the collider's object, while `centre` is an offset within it. Builders
    // call this unconditionally and rely on this check.
    if (!r.solid) return;
    auto* c = collider(at, rot)->addComponent<BoxCollider>();
    c->setCenter(centre);
    c->setSize(size);
  }
  void convex(std::shared_ptr<const Mesh> hull, const Vec3& at = {0, 0, 0}, const Quat& rot = kI) {
    if (!r.solid) return;
    collider(at, rot)->addComponent<MeshCollider>()->setMesh(std::move(hull));
  }
  // Items of a row along z, centred on the origin.
  std::vector<float> row(int n, float pitch) const {
    // With n = 4 and pitch 1.5 this gives -2.25, -0.75, 0.75 and 2.25. One item lands on 0, and
    // none gives an empty list.
    std::vector<float> z;
    for (int i = 0; i < n; ++i) z.push_back((float(i) - float(n - 1) * 0.5f) * pitch);
    return z;
  }
  // Must be set before the first place(), because the material is made then and kept for the rest
  // of the prop.
  float signAspect = 2;

 private:
  // Each collider gets its own object, so that it can have its own position and rotation.
  GameObject* collider(const Vec3& at, const Quat& rot) {
    GameObject* o = GameObject::create("Collider", &root_->transform());
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(rot);
    return o;
  }
  // Looks up each layer's material once on first use, so a row of a hundred cones formats its
  // cache keys only once per layer.
  std::shared_ptr<Material> materialOf(size_t layer) {
    if (materials_.size() != palette_.size()) materials_.resize(palette_.size());
    if (!materials_[layer]) materials_[layer] = material(palette_[layer], r.text, signAspect);
    return materials_[layer];
  }
  GameObject* root_;
  std::vector<Paint> palette_;
  std::vector<std::shared_ptr<Material>> materials_;
};

// ---- the kinds ----
// Each builder reads its resolved size (x across, y height, z length), count,
// spacing and style; layer 0 of its palette takes the colour override.

void road(Prop& p) {
  // The asphalt is a plate, with the edge lines and lane dividers as thin plates above it. They
  // all stand on the ground, so SiteLayers::roadPaint must be higher than SiteLayers::lane for the
  // lines to show.
  const float w = p.r.size.x, len = p.r.size.z;
  const int lanes = p.r.count;
  const bool lined = p.r.style != "plain";
  p.place(p.module(keyOf({w, len, float(lanes), float(lined)}, "road"), [&](Layers& g) {
    g[0].uvPerMetre = 0.35f;
    g[0].rect(-w / 2, -len / 2, w / 2, len / 2, SiteLayers::lane);
    if (!lined) return;
    // The edge lines are 0.15 m wide and centred 0.3 m in from the sides.
    const float y = SiteLayers::roadPaint, lw = 0.15f;
    for (float s : {-1.0f, 1.0f}) {
      const float x = s * (w / 2 - 0.3f);
      g[1].rect(x - lw / 2, -len / 2, x + lw / 2, len / 2, y);
    }
    // Dashed lane dividers, 3 m on and 3 m off, symmetric about the middle.
    const int dashes = std::max(1, int(len / 6));
    // Starts at 1, since k = 0 would be the road's edge: two lanes give one divider in the middle,
    // and one lane gives none.
    for (int k = 1; k < lanes; ++k) {
      const float x = -w / 2 + w * float(k) / float(lanes);
      for (float z : p.row(dashes, 6))
        g[1].rect(x - lw / 2, std::max(-len / 2, z - 1.5f), x + lw / 2, std::min(len / 2, z + 1.5f), y);
    }
  }));
  p.box({0, SiteLayers::lane / 2, 0}, {w, SiteLayers::lane, len});
}

void gravelLane(Prop& p) {
  // The bevel takes at most a quarter of the width per side, so the flat top keeps at least half:
  // a 4 m lane is 3.6 m wide on top, a 0.4 m one 0.2 m.
  const float w = p.r.size.x, len = p.r.size.z, bevel = std::min(0.2f, w / 4), y = SiteLayers::lane;
  p.place(p.module(keyOf({w, len}, "gravel"), [&](Layers& g) {
    g[0].uvPerMetre = 0.5f;
    g[0].prism({{-w / 2, 0}, {-w / 2 + bevel, y}, {w / 2 - bevel, y}, {w / 2, 0}}, -len / 2, len / 2);
  }));
  p.box({0, y / 2, 0}, {w, y, len});
}

void fence(Prop& p) {
  const float len = p.r.size.z, h = p.r.size.y;
  // Rounds to whole panels and then stretches them to fill the length exactly: 14 m at 3.5 m gives
  // 4 panels, and 15 m gives 4 of 3.75 m.
  const int n = std::max(1, int(std::lround(len / p.r.spacing)));
  const float pl = len / float(n);
  const bool hoarding = p.r.style == "hoarding";
  const Module panel = p.module(keyOf({pl, h, float(hoarding)}, "fence"), [&](Layers& g) {
    // The end posts of a mesh panel stand 4 cm in from its ends, so neighbours leave a gap that
    // the clamp bridges.
    const float z0 = -pl / 2 + 0.04f, z1 = pl / 2 - 0.04f;
    if (hoarding) {
      g[0].span({-0.015f, 0.14f, -pl / 2 + 0.01f}, {0.015f, h, pl / 2 - 0.01f});
      g[2].span({0.015f, 0.1f, -pl / 2}, {0.08f, h - 0.05f, -pl / 2 + 0.06f});  // post behind the joint
      return;
    }
    for (float z : {z0, z1}) g[0].cylinder({0, 0.06f, z}, {0, h, z}, 0.022f, 6);
    for (float y : {0.16f, h - 0.03f}) g[0].cylinder({0, y, z0}, {0, y, z1}, 0.018f, 6);
    // The picture spans 1 / 1.6 = 0.625 m, so its lines give upright wires about 8 cm apart and
    // level ones about 31 cm apart.
    g[1].uvPerMetre = 1.6f;
    g[1].sheet({0, 0.16f, z0}, {0, h - 0.03f, z0}, {0, h - 0.03f, z1}, {0, 0.16f, z1}, {1, 0, 0});
    g[2].span({-0.03f, h - 0.35f, -pl / 2 - 0.05f}, {0.03f, h - 0.27f, -pl / 2 + 0.05f});  // clamp
  });
  // The shape has no parameters, so fences of every size and style share it. That holds only while
  // both fence palettes have the same number of layers, with the feet at index 3.
  const Module foot = p.module("fence_foot", [](Layers& g) {
    g[3].prism({{-0.33f, 0}, {-0.3f, 0.13f}, {0.3f, 0.13f}, {0.33f, 0}}, -0.1f, 0.1f);
  });
  for (float z : p.row(n, pl)) p.place(panel, {0, 0, z}, kI, "Panel");
  // One foot more than there are panels, as both ends of the row need one.
  for (int i = 0; i <= n; ++i) p.place(foot, {0, 0, -len / 2 + pl * float(i)}, kI, "Foot");
  // A single box covers the whole row. It is 0.3 m thick, much more than the panels themselves.
  p.box({0, h / 2, 0}, {0.3f, h, len});
}

void cone(Prop& p) {
  // All measures are given for a 0.75 m cone and scaled by k, so a cone of any height keeps its
  // proportions.
  const float h = p.r.size.y, k = h / 0.75f;
  const Module m = p.module(keyOf({h}, "cone"), [&](Layers& g) {
    g[2].span({-0.19f * k, 0, -0.19f * k}, {0.19f * k, 0.04f * k, 0.19f * k});
    const float y0 = 0.04f * k, rb = 0.15f * k, rt = 0.025f * k;
    // Interpolates along the full slope, so the coloured pieces form one straight cone.
    auto radius = [&](float y) { return rb + (rt - rb) * (y - y0) / (h - y0); };
    // Heights where the colour changes; i % 2 alternates the two paints. At 0.75 m the cuts are
    // 0.04, 0.315, 0.42, 0.495, 0.57 and 0.75. Only the topmost piece gets a cap, since the other
    // ends are hidden.
    const float cuts[] = {y0, 0.42f * h, 0.56f * h, 0.66f * h, 0.76f * h, h};
    for (int i = 0; i < 5; ++i)
      g[i % 2].lathe({0, cuts[i], 0}, {0, cuts[i + 1], 0}, radius(cuts[i]), radius(cuts[i + 1]), 16, false, i == 4);
  });
  for (float z : p.row(p.r.count, p.r.spacing)) {
    p.place(m, {0, 0, z}, kI, "Cone");
    p.box({0, h / 2, 0}, {0.38f * k, h, 0.38f * k}, {0, 0, z});
  }
}

void barrier(Prop& p) {
  const float len = p.r.size.z, h = p.r.size.y;
  const Module m = p.module(keyOf({len, h}, "barrier"), [&](Layers& g) {
    // Two striped boards, 0.5 m stripes alternating from the middle out.
    const int stripes = std::max(2, int(len / 0.5f));
    for (float y : {h - 0.09f, h * 0.45f})
      for (int i = 0; i < stripes; ++i) {
        const float z0 = -len / 2 + len * float(i) / float(stripes), z1 = -len / 2 + len * float(i + 1) / float(stripes);
        g[i % 2].span({-0.02f, y - 0.08f, z0}, {0.02f, y + 0.08f, z1});
      }
    // A-frame legs with a ground bar.
    for (float z : {-len / 2 + 0.25f, len / 2 - 0.25f}) {
      // The two legs lean together, from 0.32 m off the middle at the ground to 0.03 m at the top.
      for (float s : {-1.0f, 1.0f}) g[2].beam({s * 0.32f, 0.03f, z}, {s * 0.03f, h, z}, 0.05f, 0.04f);
      g[2].span({-0.36f, 0, z - 0.04f}, {0.36f, 0.05f, z + 0.04f});
    }
  });
  for (float z : p.row(p.r.count, p.r.spacing)) {
    p.place(m, {0, 0, z}, kI, "Barrier");
    p.box({0, h / 2, 0}, {0.72f, h, len}, {0, 0, z});
  }
}

std::vector<Vec2> jerseyProfile(float w, float h) {
  // The outline is written for a barrier 0.6 m wide and 0.81 m high and scaled to the size asked
  // for. The points run up one side, over the top and down the other; the prism closes the bottom.
  const float kx = w / 0.6f, ky = h / 0.81f;
  return {{-0.3f * kx, 0}, {-0.3f * kx, 0.075f * ky}, {-0.2f * kx, 0.33f * ky}, {-0.075f * kx, h},
          {0.075f * kx, h}, {0.2f * kx, 0.33f * ky}, {0.3f * kx, 0.075f * ky}, {0.3f * kx, 0}};
}

void jerseyBarrier(Prop& p) {
  const Vec3 s = p.r.size;
  const Module m = p.module(keyOf({s.x, s.y, s.z}, "jersey"), [&](Layers& g) {
    g[0].uvPerMetre = 0.7f;
    g[0].prism(jerseyProfile(s.x, s.y), -s.z / 2, s.z / 2);
    // Lifting slots near the foot, dark.
    for (float z : {-s.z / 4, s.z / 4})
      for (float side : {-1.0f, 1.0f})
        g[1].span({side * 0.3f * s.x / 0.6f - 0.005f, 0.005f, z - 0.15f}, {side * 0.3f * s.x / 0.6f + 0.005f, 0.07f, z + 0.15f});
  });
  // This kind's default spacing is 0, which means end to end here: 2 m segments are placed every
  // 2.05 m.
  const float pitch = p.r.spacing > 0 ? p.r.spacing : s.z + 0.05f;  // joints show
  for (float z : p.row(p.r.count, pitch)) {
    p.place(m, {0, 0, z}, kI, "Segment");
    // The concrete layer's own mesh doubles as the collision hull; the dark slots are left out of
    // it.
    if (p.r.solid) p.convex(m[0], {0, 0, z});
  }
}

void hut(Prop& p) {
  const Vec3 s = p.r.size;
  p.place(p.module(keyOf({s.x, s.y, s.z}, "hut"), [&](Layers& g) {
    // The hut stands 0.25 m off the ground on blocks, and the roof takes the top 0.18 m. Walls are
    // set in 4 cm from the frame, so the posts and rails stand out and their faces do not
    // coincide.
    const float w = s.x / 2, l = s.z / 2, f = 0.25f, top = s.y - 0.18f;  // floor and roof edge heights
    g[0].span({-w + 0.04f, f, -l + 0.04f}, {w - 0.04f, top, l - 0.04f});  // walls
    // Frame: corner posts, floor and eaves rails, roof.
    for (float x : {-w, w - 0.12f})
      for (float z : {-l, l - 0.12f}) g[1].span({x, f, z}, {x + 0.12f, top, z + 0.12f});
    for (float y0 : {f, top - 0.14f}) {
      for (float x : {-w, w - 0.12f}) g[1].span({x, y0, -l}, {x + 0.12f, y0 + 0.14f, l});
      for (float z : {-l, l - 0.12f}) g[1].span({-w, y0, z}, {w, y0 + 0.14f, z + 0.12f});
    }
    g[1].span({-w - 0.05f, top, -l - 0.05f}, {w + 0.05f, s.y, l + 0.05f});
    // Wall panel joints every 1.2 m on the long sides.
    for (float z = -l + 1.2f; z < l - 0.6f; z += 1.2f)
      for (float x : {-w + 0.02f, w - 0.05f}) g[1].span({x, f + 0.14f, z - 0.02f}, {x + 0.03f, top - 0.14f, z + 0.02f});
    // Door on +x near the +z end, windows elsewhere.
    const float dz = l - 1.0f;
    // The door is 0.9 m wide with its middle 1 m from the +z end. It reaches 1 cm beyond the
    // frame's outer face.
    g[2].span({w - 0.03f, f + 0.05f, dz - 0.45f}, {w + 0.01f, f + 2.05f, dz + 0.45f});
    g[1].span({w + 0.01f, f + 1.0f, dz + 0.3f}, {w + 0.05f, f + 1.08f, dz + 0.36f});  // handle
    auto window = [&](float x, float z, bool alongZ) {
      // The upper edge stays at least 0.3 m below the roof in a low hut. At the default 2.7 m the
      // other limit applies, f + 1.9 = 2.15 m.
      const float y0 = f + 1.0f, y1 = std::min(top - 0.3f, f + 1.9f);
      if (alongZ) {
        g[3].span({x - 0.02f, y0, z - 0.6f}, {x + 0.02f, y1, z + 0.6f});
        g[4].span({x - 0.035f, y0 - 0.06f, z - 0.66f}, {x + 0.035f, y0, z + 0.66f});  // sill
      } else {
        g[3].span({x - 0.5f, y0, z - 0.02f}, {x + 0.5f, y1, z + 0.02f});
        g[4].span({x - 0.56f, y0 - 0.06f, z - 0.035f}, {x + 0.56f, y0, z + 0.035f});
      }
    };
    // The limit keeps the last window 5 cm or more clear of the door: it reaches 0.6 m from its
    // middle and the door 0.45 m. The default 6 m hut gets windows at -1.7 and 0.3.
    for (float z = -l + 1.3f; z < dz - 1.1f; z += 2.0f) window(w - 0.03f, z, true);
    for (float z = -l + 1.3f; z < l - 0.9f; z += 2.0f) window(-w + 0.03f, z, true);
    // The end window with its sill is 1.12 m wide, so a narrow hut goes without one.
    if (s.x > 1.4f) window(0, -l + 0.03f, false);
    // Corner blocks under the frame and a step at the door.
    for (float x : {-w + 0.2f, w - 0.2f})
      for (float z : {-l + 0.2f, 0.0f, l - 0.2f}) g[4].span({x - 0.18f, 0, z - 0.18f}, {x + 0.18f, f, z + 0.18f});
    g[1].span({w + 0.05f, 0, dz - 0.45f}, {w + 0.4f, f * 0.55f, dz + 0.45f});
  }));
  // One box from the ground to the roof: the gap under the floor is closed to physics, and the
  // door step has no collider.
  p.box({0, s.y / 2, 0}, {s.x, s.y, s.z});
}

void container(Prop& p) {
  const Vec3 s = p.r.size;
  p.place(p.module(keyOf({s.x, s.y, s.z}, "container"), [&](Layers& g) {
    // Half width and half length, so the frame parts can be placed from the outer faces inward.
    const float w = s.x / 2, l = s.z / 2, h = s.y, post = 0.16f, rail = 0.16f;
    // Walls set in from the frame, with ribs standing out (corrugation).
    g[0].span({-w + 0.05f, rail, -l + 0.05f}, {w - 0.05f, h - rail, l - 0.05f});
    // Ribs 0.14 m wide every 0.28 m make equal ridges and grooves.
    const float pitch = 0.28f;
    for (float side : {-1.0f, 1.0f}) {
      // Only whole ribs between the corner posts: 5.74 / 0.28 gives 20 on a 6.06 m side. row()
      // centres them, so the remainder is split between both ends.
      const int n = int((s.z - 2 * post) / pitch);
      // A rib reaches 3 cm beyond the wall, which is set in 5 cm, so it stays 2 cm inside the
      // container's outer size.
      for (float z : p.row(n, pitch)) g[0].span({side * (w - 0.05f) - 0.03f, rail, z - 0.07f}, {side * (w - 0.05f) + 0.03f, h - rail, z + 0.07f});
      const int m = int((s.x - 2 * post) / pitch);
      for (float x : p.row(m, pitch)) g[0].span({x - 0.07f, rail, side * (l - 0.05f) - 0.03f}, {x + 0.07f, h - rail, side * (l - 0.05f) + 0.03f});
    }
    // Frame: corner posts, top and bottom rails.
    for (float x : {-w, w - post})
      for (float z : {-l, l - post}) g[0].span({x, 0, z}, {x + post, h, z + post});
    for (float y0 : {0.0f, h - rail}) {
      for (float x : {-w, w - post}) g[0].span({x, y0, -l}, {x + post, y0 + rail, l});
      for (float z : {-l, l - post}) g[0].span({-w, y0, z}, {w, y0 + rail, z + post});
    }
    // Corner castings, door gap and locking bars on the -z end.
    for (float x : {-w - 0.005f, w - 0.175f})
      for (float z : {-l - 0.005f, l - 0.175f})
        for (float y : {0.0f, h - 0.17f}) g[2].span({x, y, z}, {x + 0.18f, y + 0.17f, z + 0.18f});
    g[2].span({-0.01f, rail, -l - 0.001f}, {0.01f, h - rail, -l + 0.06f});
    for (float x : {-0.75f * w, -0.3f * w, 0.3f * w, 0.75f * w}) {
      g[1].cylinder({x, rail + 0.05f, -l - 0.03f}, {x, h - rail - 0.05f, -l - 0.03f}, 0.025f, 6);
      g[1].span({x - 0.04f, h * 0.45f, -l - 0.07f}, {x + 0.04f, h * 0.45f + 0.2f, -l - 0.02f});  // handle
    }
  }));
  p.box({0, s.y / 2, 0}, {s.x, s.y, s.z});
}

// A smooth mound: height falls from the top with zero slope at both ends, its
// foot wavers a little about the ellipse of the footprint.
float pileHeight(float rho) { return rho >= 1 ? 0 : std::pow(1 - std::pow(rho, 1.6f), 1.5f); }

void moundGrid(Geo& g, const Vec3& s, unsigned seed, int seg, int rings, bool smooth) {
  // Three phases from the seed shape the foot. The drawn heap and its collision hull use the same
  // seed, so they share one outline.
  const float ph[3] = {hash01(1, 2, seed) * 6.28f, hash01(3, 4, seed) * 6.28f, hash01(5, 6, seed) * 6.28f};
  // Whole multiples of the angle make the outline close on itself; the radius wavers by at most
  // 0.105 either way.
  auto wave = [&](float th) {
    return 1 + 0.05f * std::sin(2 * th + ph[0]) + 0.035f * std::sin(3 * th + ph[1]) + 0.02f * std::sin(5 * th + ph[2]);
  };
  // The foot's reach along x and z over the grid's own angles meets the
  // footprint: a heap fills its size and never spills past it.
  float reach[4] = {1e-3f, 1e-3f, 1e-3f, 1e-3f};  // +x, -x, +z, -z
  // Finds the farthest point in each of the four directions first; the vertices below are divided
  // by it. The farthest point toward +x of a 6 m heap thus lands at exactly 3 m, whatever the
  // waves do. The small starting value keeps the division away from zero.
  for (int k = 0; k < seg; ++k) {
    // Within this loop `s` is a sine and hides the size of the same name.
    const float th = 2 * kPi * float(k) / float(seg), c = wave(th) * std::cos(th), s = wave(th) * std::sin(th);
    float& rx = reach[c >= 0 ? 0 : 1];
    float& rz = reach[s >= 0 ? 2 : 3];
    rx = std::max(rx, std::abs(c));
    rz = std::max(rz, std::abs(s));
  }
  Mesh& m = g.mesh();
  const unsigned base = unsigned(m.vertices.size());
  for (int i = 0; i <= rings; ++i)
    for (int k = 0; k < seg; ++k) {
      const float rho = float(i) / float(rings), th = 2 * kPi * float(k) / float(seg);
      // The bumps fade to nothing at the top and at the foot, so they disturb neither the apex nor
      // the outline.
      const float bump = smooth ? 0.035f * std::sin(7 * th + ph[1]) * std::sin(rho * kPi) : 0;
      const float y = s.y * std::max(0.0f, pileHeight(rho) + bump * rho);
      const float r = rho * wave(th), c = std::cos(th), sn = std::sin(th);
      // The foot ring is set to exactly 0, so no rounding leaves the edge hanging above the
      // ground.
      const Vec3 pos{c * r / reach[c >= 0 ? 0 : 1] * s.x / 2, i == rings ? 0.0f : y, sn * r / reach[sn >= 0 ? 2 : 3] * s.z / 2};
      m.vertices.push_back({pos, {0, 1, 0}, Vec2(pos.x, pos.z) * g.uvPerMetre});
      if (i == 0) break;  // one apex vertex
    }
  // The apex is one vertex and the rings follow it. With 48 segments ring 2 starts at base + 1 +
  // 48. The modulo joins the last segment to the first.
  auto index = [&](int i, int k) { return i == 0 ? base : base + 1 + unsigned((i - 1) * seg + (k % seg)); };
  // The heap is a height field without overhangs, so every face must look upward, and a triangle
  // that does not is turned around.
  auto tri = [&](unsigned a, unsigned b, unsigned c) {
    const Vec3 n = glm::cross(m.vertices[b].position - m.vertices[a].position, m.vertices[c].position - m.vertices[a].position);
    for (unsigned v : n.y >= 0 ? std::array{a, b, c} : std::array{a, c, b}) m.indices.push_back(v);
  };
  for (int i = 0; i < rings; ++i)
    for (int k = 0; k < seg; ++k) {
      // The innermost ring is a fan around the apex; the others are strips of two triangles per
      // cell.
      if (i == 0) {
        tri(index(0, 0), index(1, k), index(1, k + 1));
        continue;
      }
      tri(index(i, k), index(i + 1, k), index(i + 1, k + 1));
      tri(index(i, k), index(i + 1, k + 1), index(i, k + 1));
    }
  // Smooth normals from the faces around each vertex.
  std::vector<Vec3> acc(m.vertices.size() - base, Vec3(0));
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const unsigned a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // Skips triangles that were in the mesh before this mound, whose vertices have no place in
    // `acc`.
    if (a < base) continue;
    // Left unnormalized on purpose of weighting: its length grows with the triangle's area, so
    // large faces count for more in the average.
    const Vec3 n = glm::cross(m.vertices[b].position - m.vertices[a].position, m.vertices[c].position - m.vertices[a].position);
    for (unsigned v : {a, b, c}) acc[v - base] += n;
  }
  for (size_t v = 0; v < acc.size(); ++v)
    if (glm::length(acc[v]) > 1e-9f) m.vertices[base + v].normal = glm::normalize(acc[v]);
}

void pile(Prop& p) {
  const Vec3 s = p.r.size;
  // The seed belongs in the key because it changes the outline; the style does not, as it only
  // changes the paint.
  const std::string key = keyOf({s.x, s.y, s.z, float(p.r.seed)}, "pile");
  p.place(p.module(key, [&](Layers& g) {
    g[0].uvPerMetre = 0.4f;
    moundGrid(g[0], s, p.r.seed, 48, 14, true);
  }));
  if (p.r.solid) {
    // Physics gets a coarser heap of 144 triangles without bumps, against 1296 in the drawn one.
    // It is built for each solid pile and does not pass through the module cache.
    Geo hull;
    moundGrid(hull, s, p.r.seed, 16, 5, false);
    p.convex(hull.build(key + "|hull"));
  }
}

void lampPost(Prop& p) {
  const float h = p.r.size.y;
  const Module m = p.module(keyOf({h}, "lamp"), [&](Layers& g) {
    g[1].span({-0.3f, 0, -0.3f}, {0.3f, 0.45f, 0.3f});  // ballast block
    g[0].cylinder({0, 0.45f, 0}, {0, h, 0}, 0.07f, 10);
    g[0].span({-0.7f, h - 0.25f, -0.04f}, {0.7f, h - 0.17f, 0.04f});  // cross arm
    // Two floodlights aimed ahead and down.
    const Quat aim = math::euler(35, 0, 0);
    for (float x : {-0.5f, 0.5f}) {
      const Vec3 c{x, h - 0.3f, 0.12f};
      g[2].box(c, {0.42f, 0.3f, 0.14f}, aim);
      // The housing is 0.14 m deep, so its front lies at 0.07; a 1 cm lens centred at 0.072 stands
      // out 7 mm.
      g[3].box(c + aim * Vec3(0, 0, 0.072f), {0.36f, 0.24f, 0.01f}, aim);
    }
  });
  for (float z : p.row(p.r.count, p.r.spacing)) {
    p.place(m, {0, 0, z}, kI, "Lamp");
    // The ballast and the pole get a box each; the cross arm and the floodlights have none.
    p.box({0, 0.225f, 0}, {0.6f, 0.45f, 0.6f}, {0, 0, z});
    p.box({0, h / 2, 0}, {0.16f, h, 0.16f}, {0, 0, z});
  }
}

void bay(Prop& p) {
  // The side lines run the full length and the end lines fit between them, so no two plates
  // overlap at the corners. The open style leaves out the line at the -z end.
  const float w = p.r.size.x, len = p.r.size.z, lw = 0.12f, y = SiteLayers::marking;
  const bool open = p.r.style == "open";
  p.place(p.module(keyOf({w, len, float(open)}, "bay"), [&](Layers& g) {
    g[0].rect(-w / 2, -len / 2, -w / 2 + lw, len / 2, y);
    g[0].rect(w / 2 - lw, -len / 2, w / 2, len / 2, y);
    g[0].rect(-w / 2 + lw, len / 2 - lw, w / 2 - lw, len / 2, y);
    if (!open) g[0].rect(-w / 2 + lw, -len / 2, w / 2 - lw, -len / 2 + lw, y);
  }));
  p.box({0, y / 2, 0}, {w, y, len});
}

void arrow(Prop& p) {
  const float w = p.r.size.x, len = p.r.size.z, y = SiteLayers::marking;
  const std::string& st = p.r.style;
  // The style enters the key as a number: 0 straight, 1 left, 2 right.
  p.place(p.module(keyOf({w, len, st == "left" ? 1.0f : st == "right" ? 2.0f : 0.0f}, "arrow"), [&](Layers& g) {
    if (st == "straight") {
      // The head is limited by both length and width. At the default 1.2 by 4 m it is min(1.6,
      // 1.32) = 1.32 m long and starts at z = 0.68.
      const float head = std::min(len * 0.4f, w * 1.1f), shaft = w * 0.32f, zb = len / 2 - head;
      // The shaft runs 1 cm into the head, so no seam shows between them.
      g[0].rect(-shaft / 2, -len / 2, shaft / 2, zb + 0.01f, y);
      g[0].slab({{-w / 2, zb}, {0, len / 2}, {w / 2, zb}}, 0, y);
      return;
    }
    // A turn: the stem rises on the far side and bends toward the head.
    const float side = st == "right" ? 1.0f : -1.0f;
    const float shaft = w * 0.3f, headLen = w * 0.38f, headW = std::min(len * 0.45f, w * 0.6f);
    // zc is the line of the crossbar, xs the stem and xh the base of the head. For a right turn at
    // the default size they are 1.64, -0.42 and 0.144.
    const float zc = len / 2 - headW / 2, xs = -side * (w / 2 - shaft / 2), xh = side * (w / 2 - headLen);
    g[0].rect(xs - shaft / 2, -len / 2, xs + shaft / 2, zc + shaft / 2, y);
    // The stem and the head swap sides for a left turn, so the lower x must be sorted out first.
    g[0].rect(std::min(xs, xh), zc - shaft / 2, std::max(xs, xh), zc + shaft / 2, y);
    g[0].slab({{xh, zc - headW / 2}, {side * w / 2, zc}, {xh, zc + headW / 2}}, 0, y);
  }));
  p.box({0, y / 2, 0}, {w, y, len});
}

constexpr float kPallet = 0.144f;

void palletGeo(Geo& g, float y, float w, float l) {
  for (int i = 0; i < 5; ++i) {
    // Five boards with the outer ones flush with the edges: a 0.8 m pallet has them at -0.35,
    // -0.175, 0, 0.175 and 0.35.
    const float x = -w / 2 + 0.05f + (w - 0.1f) * float(i) / 4;
    g.span({x - 0.05f, y + 0.122f, -l / 2}, {x + 0.05f, y + kPallet, l / 2});  // top deck
  }
  for (float x : {-w / 2 + 0.05f, 0.0f, w / 2 - 0.05f}) {
    g.span({x - 0.05f, y, -l / 2}, {x + 0.05f, y + 0.022f, l / 2});  // bottom boards
    for (float z : {-l / 2 + 0.0725f, 0.0f, l / 2 - 0.0725f}) g.span({x - 0.05f, y + 0.022f, z - 0.0725f}, {x + 0.05f, y + 0.1f, z + 0.0725f});
  }
  for (float z : {-l / 2 + 0.0725f, 0.0f, l / 2 - 0.0725f}) g.span({-w / 2, y + 0.1f, z - 0.0725f}, {w / 2, y + 0.122f, z + 0.0725f});
}

void palletStack(Prop& p) {
  const float w = p.r.size.x, l = p.r.size.z;
  const int n = p.r.count;
  const std::string& st = p.r.style;
  float top = 0;
  // The load heights match what is drawn below: three courses of 0.2 m for blocks, four layers of
  // 0.16 m for sacks.
  const float loadH = st == "bricks" ? 0.75f : st == "blocks" ? 0.6f : 0.64f;
  p.place(p.module(keyOf({w, l, float(n)}, "pallets|" + st), [&](Layers& g) {
    g[0].uvPerMetre = 1;
    float y = 0;
    for (int i = 0; i < n; ++i) {
      palletGeo(g[0], y, w, l);
      y += kPallet;
      // No load height is added, so the next pallet stands directly on this one.
      if (st == "empty") continue;
      if (st == "bricks") {
        g[1].span({-w / 2 + 0.02f, y, -l / 2 + 0.02f}, {w / 2 - 0.02f, y + loadH, l / 2 - 0.02f});
        // The straps are 1 cm larger than the bricks at the sides and top, so they show on the
        // surface.
        for (float z : {-l / 4, l / 4}) g[2].span({-w / 2 + 0.01f, y, z - 0.015f}, {w / 2 - 0.01f, y + loadH + 0.01f, z + 0.015f});
      } else if (st == "blocks") {
        for (int c = 0; c < 3; ++c)
          for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 3; ++b) {
              // The load area is split into two by three, and each block gives up 1 cm per side
              // for visible joints.
              const float x0 = -w / 2 + 0.02f + float(a) * (w - 0.04f) / 2, z0 = -l / 2 + 0.02f + float(b) * (l - 0.04f) / 3;
              g[1].span({x0 + 0.01f, y + float(c) * 0.2f, z0 + 0.01f}, {x0 + (w - 0.04f) / 2 - 0.01f, y + float(c + 1) * 0.2f - 0.005f, z0 + (l - 0.04f) / 3 - 0.01f});
            }
      } else {  // sacks: four layers of two, crosswise in turn
        for (int c = 0; c < 4; ++c)
          for (int a = 0; a < 2; ++a) {
            // Layers are 0.16 m apart and a sack's half height is 0.08, so each just touches the
            // one below.
            const float yc = y + 0.08f + float(c) * 0.16f;
            // Even layers lay two sacks side by side across x, odd layers two along z, as a bonded
            // stack does.
            const Vec3 r = c % 2 ? Vec3(w / 2 - 0.02f, 0.08f, l / 4 - 0.02f) : Vec3(w / 4 - 0.02f, 0.08f, l / 2 - 0.02f);
            const Vec3 at = c % 2 ? Vec3(0, yc, (float(a) - 0.5f) * l / 2) : Vec3((float(a) - 0.5f) * w / 2, yc, 0);
            g[1].ellipsoid(at, r, 12, 6);
          }
      }
      y += loadH;
    }
  }));
  // Worked out again here instead of reading y from the lambda, which does not run when the mesh
  // comes from the cache. Two pallets of bricks give 0.288 + 1.5 = 1.788 m.
  top = float(n) * kPallet + (st == "empty" ? 0 : float(n) * loadH);
  p.box({0, top / 2, 0}, {w, top, l});
}

void pipeStack(Prop& p) {
  const float d = p.r.size.x, len = p.r.size.z, r = d / 2;
  const int n = p.r.count;
  // The wall is a share of the radius, not a length in metres: a concrete pipe of radius 0.3 has
  // walls of 0.06 m.
  const float wall = p.r.style == "concrete" ? 0.2f : p.r.style == "steel" ? 0.06f : 0.08f;
  // Pipes resting in the hollows of the row below rise by the height of an equilateral triangle,
  // sqrt(3) / 2 of the diameter.
  const float bearer = 0.1f, rowH = d * 0.866f;
  p.place(p.module(keyOf({d, len, float(n), wall}, "pipes"), [&](Layers& g) {
    for (int row = 0; row < n; ++row)
      for (float x : p.row(n - row, d)) {
        const float y = bearer + r + float(row) * rowH;
        g[0].tube({x, y, -len / 2}, {x, y, len / 2}, r, r * (1 - wall), 20);
      }
    for (float z : {-len / 3, len / 3}) {
      g[1].span({-float(n) * r - 0.15f, 0, z - 0.08f}, {float(n) * r + 0.15f, bearer, z + 0.08f});
      for (float s : {-1.0f, 1.0f})  // chocks against rolling
        g[1].prism({{s * float(n) * r + s * 0.0f, bearer}, {s * (float(n) * r + 0.14f), bearer}, {s * float(n) * r, bearer + r * 0.5f}}, z - 0.08f, z + 0.08f);
    }
  }));
  // Bearer, one full diameter and the steps between rows: three rows of 0.6 m pipes come to about
  // 1.74 m.
  const float top = bearer + d + float(n - 1) * rowH;
  p.box({0, top / 2, 0}, {float(n) * d + 0.3f, top, len});
}

void sign(Prop& p) {
  // The board keeps to 0.55 of its width and 0.6 of the sign's height, whichever is less; at 2 by
  // 2.2 m it is 1.1 m high.
  const float w = p.r.size.x, h = p.r.size.y, bh = std::min(w * 0.55f, h * 0.6f), t = 0.04f;
  // Must come before place(), which makes the sign's picture with this ratio. With the ratio left
  // at 2 the letters would be stretched on other boards.
  p.signAspect = w / bh;
  // The text is not in this key, because it lives in the material: signs of one size share their
  // meshes whatever they say.
  p.place(p.module(keyOf({w, h}, "sign"), [&](Layers& g) {
    // The board's front ends 2 mm behind the printed face, so the two do not flicker.
    g[0].span({-w / 2, h - bh, -t / 2}, {w / 2, h, t / 2 - 0.002f});
    // The face looks along +z: seen from the front, u runs from +x to -x.
    const Vec2 uv[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    g[2].quad({-w / 2, h - bh, t / 2}, {-w / 2, h, t / 2}, {w / 2, h, t / 2}, {w / 2, h - bh, t / 2}, {0, 0, 1}, uv);
    for (float x : {-w / 2 + 0.2f, w / 2 - 0.2f}) g[1].span({x - 0.04f, 0, -t / 2 - 0.08f}, {x + 0.04f, h - 0.05f, -t / 2});
    for (float x : {-w / 2 + 0.2f, w / 2 - 0.2f}) g[1].span({x - 0.2f, 0, -t / 2 - 0.3f}, {x + 0.2f, 0.12f, -t / 2 + 0.14f});  // feet
  }));
  p.box({0, h / 2, -0.06f}, {w, h, 0.44f});
}

void tree(Prop& p) {
  const float h = p.r.size.y;
  const bool conifer = p.r.style == "conifer";
  for (size_t i = 0; i < size_t(p.r.count); ++i) {
    // Steps the seed by 7 per tree. Taken modulo 5 below, this gives 0, 2, 4, 1, 3 from seed 0, so
    // neighbours differ and a size has at most five cached shapes.
    const unsigned seed = p.r.seed + unsigned(i) * 7u;
    const Module m = p.module(keyOf({h, float(conifer), float(seed % 5)}, "tree"), [&](Layers& g) {
      const float k = h / 5;
      if (conifer) {
        g[1].cylinder({0, 0, 0}, {0, h * 0.3f, 0}, 0.12f * k, 8);
        for (int c = 0; c < 3; ++c) {
          // The three cones start at 0.2, 0.44 and 0.68 of the height and are 0.42 of it tall, so
          // they overlap. The last one would reach 1.1 and is cut to the full height.
          const float y0 = h * (0.2f + 0.24f * float(c)), r0 = k * (1.3f - 0.32f * float(c));
          g[0].lathe({0, y0, 0}, {0, std::min(h, y0 + h * 0.42f), 0}, r0, 0.02f, 10);
        }
        return;
      }
      g[1].cylinder({0, 0, 0}, {0, h * 0.5f, 0}, 0.13f * k, 8);
      // Uses seed % 5, the same value as in the key. Using the full seed would make the cached
      // shape depend on which tree was built first.
      const float j = 0.3f * (hash01(int(seed % 5), 1, 9) - 0.5f);
      g[0].ellipsoid({0, h * 0.66f, 0}, Vec3(1.35f, 1.2f, 1.35f) * k, 14, 8);
      g[0].ellipsoid({0.65f * k, h * (0.56f + j * 0.2f), 0.3f * k}, Vec3(0.95f) * k, 12, 7);
      g[0].ellipsoid({-0.5f * k, h * (0.6f - j * 0.2f), -0.55f * k}, Vec3(0.9f) * k, 12, 7);
    });
    const float z = p.row(p.r.count, p.r.spacing)[i];
    // The turn hides that shapes repeat, and it comes from the seed, so a scene looks the same
    // every time.
    p.place(m, {0, 0, z}, math::euler(0, float(seed % 360) * 37.0f, 0), "Tree");
    // Only the lower half of the height collides, as a box about as thick as the trunk; the crown
    // can be passed through.
    p.box({0, h * 0.25f, 0}, {0.3f * h / 5, h * 0.5f, 0.3f * h / 5}, {0, 0, z});
  }
}

void buildingFrame(Prop& p) {
  const Vec3 s = p.r.size;
  const int floors = p.r.count;
  // With the defaults 14 m over 4 floors gives storeys of 3.5 m.
  const float storey = s.y / float(floors), bay = p.r.spacing;
  const bool steel = p.r.style == "steel";
  // Rounds to whole bays, at least one, and the columns are spread to fill the side: 12 by 16 m at
  // 4 m gives 3 by 4 bays and so 4 by 5 columns.
  const int nx = std::max(1, int(std::lround(s.x / bay))), nz = std::max(1, int(std::lround(s.z / bay)));
  const float col = steel ? 0.3f : 0.4f, slab = 0.25f;
  // Column centres run between the outer columns, which are moved in by half a column so that
  // their faces lie flush with the footprint.
  auto cx = [&](int i) { return -s.x / 2 + col / 2 + (s.x - col) * float(i) / float(nx); };
  auto cz = [&](int i) { return -s.z / 2 + col / 2 + (s.z - col) * float(i) / float(nz); };
  // Slabs on every floor but the last, which has its columns and bars only.
  const int slabs = std::max(0, floors - 1);
  p.place(p.module(keyOf({s.x, s.y, s.z, float(floors), bay, float(steel)}, "frame"), [&](Layers& g) {
    g[1].span({-s.x / 2, 0, -s.z / 2}, {s.x / 2, 0.2f, s.z / 2});  // ground slab
    for (int i = 0; i <= nx; ++i)
      for (int k = 0; k <= nz; ++k) {
        const float x = cx(i), z = cz(k);
        // The top storey's columns stand at different heights: work in progress.
        const float top = float(slabs) * storey + storey * (0.4f + 0.6f * hash01(i, k, 21));
        if (steel) {
          // A steel column is an I-section made of a thin web and two flanges.
          g[0].span({x - col / 2, 0.2f, z - 0.015f}, {x + col / 2, top, z + 0.015f});  // web
          for (float f : {-1.0f, 1.0f}) g[0].span({x - col / 2, 0.2f, z + f * col / 2 - 0.02f}, {x + col / 2, top, z + f * col / 2 + 0.02f});
        } else {
          g[0].span({x - col / 2, 0.2f, z - col / 2}, {x + col / 2, top, z + col / 2});
          // Four bars stick out 0.7 m above each concrete column, so the tallest pass the nominal
          // height.
          for (float dx : {-0.12f, 0.12f})
            for (float dz : {-0.12f, 0.12f}) g[2].span({x + dx - 0.012f, top, z + dz - 0.012f}, {x + dx + 0.012f, top + 0.7f, z + dz + 0.012f});
        }
      }
    for (int f = 1; f <= slabs; ++f) {
      const float y = float(f) * storey;
      // The slab's top lies at the storey height and its thickness hangs below. It overhangs the
      // columns by 10 cm on every side, and its collider below matches that.
      g[1].span({-s.x / 2 - 0.1f, y - slab, -s.z / 2 - 0.1f}, {s.x / 2 + 0.1f, y, s.z / 2 + 0.1f});
      if (steel)
        for (int i = 0; i <= nx; ++i) g[0].span({cx(i) - 0.1f, y - slab - 0.3f, -s.z / 2}, {cx(i) + 0.1f, y - slab, s.z / 2});
    }
    // Guard rails around the highest slab.
    if (slabs > 0) {
      const float y = float(slabs) * storey, hx = s.x / 2 + 0.05f, hz = s.z / 2 + 0.05f;
      for (float ry : {0.5f, 1.0f}) {
        for (float z : {-hz, hz}) g[3].span({-hx, y + ry - 0.03f, z - 0.03f}, {hx, y + ry + 0.03f, z + 0.03f});
        for (float x : {-hx, hx}) g[3].span({x - 0.03f, y + ry - 0.03f, -hz}, {x + 0.03f, y + ry + 0.03f, hz});
      }
      for (int i = 0; i <= nx; ++i)
        for (float z : {-hz, hz}) g[3].span({cx(i) - 0.03f, y, z - 0.03f}, {cx(i) + 0.03f, y + 1.05f, z + 0.03f});
    }
  }));
  // The colliders take the full height, although the drawn columns end at different heights. Like
  // the other colliders they are made outside the lambda, which a cached mesh would skip.
  for (int i = 0; i <= nx; ++i)
    for (int k = 0; k <= nz; ++k) p.box({cx(i), s.y / 2, cz(k)}, {col, s.y, col});
  p.box({0, 0.1f, 0}, {s.x, 0.2f, s.z});
  for (int f = 1; f <= slabs; ++f) p.box({0, float(f) * storey - slab / 2, 0}, {s.x + 0.2f, slab, s.z + 0.2f});
}

// ---- the table ----

using Palette = std::vector<Paint> (*)(const Resolved&);

// One row of the table: what a kind takes, its paints and its builder. Both functions are plain
// pointers, so the lambdas in the table cannot capture anything.
struct Kind {
  const char* name;
  SitePropDefaults defaults;
  // 0 means that the kind takes no count at all, and resolve() then refuses any value but 0.
  int maxCount;
  Palette palette;
  void (*build)(Prop&);
};

const Color kPaintWhite = Color::rgb(236, 236, 230), kSteel = Color::rgb(150, 154, 158), kDark = Color::rgb(48, 50, 54),
            kConcrete = Color::rgb(172, 170, 163), kWood = Color::rgb(186, 146, 96);

// Built on the first call and never changed, so pointers to its rows and defaults stay valid for
// the rest of the run. The defaults are listed as size, count, spacing, solid and styles, and the
// first style is the default one. Palette order must match the layer numbers in the builder.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> table = {
      {"road", {{7, 0, 30}, 2, 0, false, {"lined", "plain"}}, 8,
       [](const Resolved&) { return std::vector<Paint>{{"Asphalt", Color::rgb(62, 64, 68), Tex::Grain}, {"Lines", kPaintWhite}}; },
       road},
      {"gravel_lane", {{4, 0, 20}, 0, 0, false, {}}, 0,
       [](const Resolved&) { return std::vector<Paint>{{"Gravel", Color::rgb(150, 142, 128), Tex::Gravel}}; }, gravelLane},
      {"fence", {{0, 2, 14}, 0, 3.5f, true, {"mesh", "hoarding"}}, 0,
       [](const Resolved& r) {
         // The second entry only holds its place: a hoarding draws nothing there, but the posts
         // and feet must stay at 2 and 3 as in the mesh style.
         if (r.style == "hoarding")
           return std::vector<Paint>{{"Boards", Color::rgb(52, 98, 66)}, {"Mesh", kSteel}, {"Posts", kSteel}, {"Feet", kDark}};
         return std::vector<Paint>{{"Frame", Color::rgb(176, 180, 184)}, {"Mesh", Color::rgb(190, 194, 198), Tex::Wire},
                                   {"Clamps", kSteel}, {"Feet", kDark}};
       },
       fence},
      {"cone", {{0, 0.75f, 0}, 1, 1.5f, false, {}}, 100,
       [](const Resolved&) {
         return std::vector<Paint>{{"Orange", Color::rgb(240, 96, 20)}, {"Bands", Color::rgb(240, 240, 240)}, {"Base", Color::rgb(30, 30, 32)}};
       },
       cone},
      {"barrier", {{0, 1.0f, 2.0f}, 1, 2.4f, true, {}}, 100,
       [](const Resolved&) {
         return std::vector<Paint>{{"Red", Color::rgb(205, 30, 30)}, {"White", Color::rgb(240, 240, 240)}, {"Legs", kDark}};
       },
       barrier},
      {"jersey_barrier", {{0.6f, 0.81f, 2.0f}, 1, 0, true, {}}, 100,
       [](const Resolved&) {
         return std::vector<Paint>{{"Concrete", kConcrete, Tex::Grain}, {"Slots", Color::rgb(70, 70, 68)}};
       },
       jerseyBarrier},
      {"hut", {{2.5f, 2.7f, 6.0f}, 0, 0, true, {}}, 0,
       [](const Resolved&) {
         return std::vector<Paint>{{"Walls", Color::rgb(226, 226, 220)}, {"Frame", Color::rgb(52, 78, 122)},
                                   {"Door", Color::rgb(86, 92, 100)}, {"Glass", Color::rgb(70, 100, 128)}, {"Trim", kDark}};
       },
       hut},
      {"container", {{2.44f, 2.59f, 6.06f}, 0, 0, true, {}}, 0,
       [](const Resolved&) {
         return std::vector<Paint>{{"Body", Color::rgb(164, 62, 38)}, {"Bars", kSteel}, {"Castings", kDark}};
       },
       container},
      {"pile", {{6, 2.5f, 6}, 0, 0, true, {"sand", "gravel", "dirt"}}, 0,
       [](const Resolved& r) {
         const Color c = r.style == "gravel" ? Color::rgb(128, 124, 118) : r.style == "dirt" ? Color::rgb(112, 86, 60) : Color::rgb(204, 168, 108);
         return std::vector<Paint>{{"Heap", c, r.style == "gravel" ? Tex::Gravel : Tex::Grain}};
       },
       pile},
      {"lamp_post", {{0, 6, 0}, 1, 10, true, {}}, 100,
       [](const Resolved&) {
         return std::vector<Paint>{{"Pole", Color::rgb(120, 124, 128)}, {"Ballast", kConcrete},
                                   {"Heads", kDark}, {"Lenses", Color::rgb(255, 246, 210), Tex::None, true}};
       },
       lampPost},
      {"bay", {{3.5f, 0, 7}, 0, 0, false, {"closed", "open"}}, 0,
       [](const Resolved&) { return std::vector<Paint>{{"Paint", Color::rgb(238, 196, 36)}}; }, bay},
      {"arrow", {{1.2f, 0, 4}, 0, 0, false, {"straight", "left", "right"}}, 0,
       [](const Resolved&) { return std::vector<Paint>{{"Paint", kPaintWhite}}; }, arrow},
      {"pallet_stack", {{0.8f, 0, 1.2f}, 5, 0, true, {"empty", "bricks", "blocks", "sacks"}}, 30,
       [](const Resolved& r) {
         const Color load = r.style == "bricks" ? Color::rgb(168, 74, 52) : r.style == "blocks" ? Color::rgb(160, 160, 154) : Color::rgb(222, 212, 186);
         return std::vector<Paint>{{"Wood", kWood}, {"Load", load}, {"Straps", Color::rgb(40, 70, 150)}};
       },
       palletStack},
      {"pipe_stack", {{0.6f, 0, 4}, 3, 0, true, {"concrete", "steel", "plastic"}}, 12,
       [](const Resolved& r) {
         const Color c = r.style == "steel" ? Color::rgb(86, 90, 98) : r.style == "plastic" ? Color::rgb(232, 122, 32) : kConcrete;
         return std::vector<Paint>{{"Pipes", c, r.style == "concrete" ? Tex::Grain : Tex::None}, {"Timber", kWood}};
       },
       pipeStack},
      {"sign", {{2.0f, 2.2f, 0}, 0, 0, true, {}}, 0,
       [](const Resolved&) {
         return std::vector<Paint>{{"Board", Color::rgb(245, 245, 240)}, {"Posts", kSteel}, {"Face", Color::rgb(245, 245, 240), Tex::Sign}};
       },
       sign},
      {"tree", {{0, 5, 0}, 1, 6, true, {"round", "conifer"}}, 100,
       [](const Resolved& r) {
         const Color leaves = r.style == "conifer" ? Color::rgb(44, 92, 52) : Color::rgb(76, 124, 54);
         return std::vector<Paint>{{"Leaves", leaves}, {"Trunk", Color::rgb(96, 72, 50)}};
       },
       tree},
      {"building_frame", {{12, 14, 16}, 4, 4, true, {"concrete", "steel"}}, 40,
       [](const Resolved& r) {
         // The style picks both colour and texture here, which is why palettes are functions of
         // the resolved request and not fixed lists.
         const Color c = r.style == "steel" ? Color::rgb(150, 64, 44) : Color::rgb(182, 180, 172);
         return std::vector<Paint>{{"Structure", c, r.style == "steel" ? Tex::None : Tex::Grain},
                                   {"Slabs", Color::rgb(160, 158, 152), Tex::Grain},
                                   {"Rebar", Color::rgb(90, 60, 44)}, {"Rails", Color::rgb(236, 120, 28)}};
       },
       buildingFrame},
  };
  return table;
}

// The match is exact and case-sensitive; an unknown name gives null.
const Kind* findKind(std::string_view name) {
  for (const Kind& k : kinds())
    if (name == k.name) return &k;
  return nullptr;
}

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// %g leaves out trailing zeros, so a message says 2.5 and not 2.500000.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

// Empty when the parameters fit the kind; else what is wrong.
std::string resolve(const Kind& k, const SitePropParams& p, Resolved& r) {
  // Stops at the first problem and may leave `r` half filled, so the caller must drop it when the
  // answer is not empty.
  const SitePropDefaults& d = k.defaults;
  static const char* axis[] = {"size.x", "size.y", "size.z"};
  for (int i = 0; i < 3; ++i) {
    const float v = p.size[i];
    // Not-a-number passes every comparison as false, so it needs the isfinite() test. As 0 stands
    // for the default, a size of exactly 0 cannot be asked for.
    if (!std::isfinite(v) || v < 0 || v > 1000) return std::string(axis[i]) + " must be 0 (default) or a length up to 1000 m, got " + number(v);
    r.size[i] = v > 0 ? v : d.size[i];
  }
  if (!std::isfinite(p.spacing) || p.spacing < 0 || p.spacing > 1000)
    return "spacing must be 0 (default) or a length up to 1000 m, got " + number(p.spacing);
  r.spacing = p.spacing > 0 ? p.spacing : d.spacing;
  // Comes before the range check, which would otherwise answer with the odd range "0 to 0".
  if (k.maxCount == 0 && p.count != 0) return "takes no count";
  if (p.count < 0 || p.count > k.maxCount) return "count must be 0 (default) to " + std::to_string(k.maxCount) + ", got " + std::to_string(p.count);
  r.count = p.count > 0 ? p.count : d.count;
  // An optional is used because false is a real choice here and must differ from "not given".
  r.solid = p.solid.value_or(d.solid);
  if (d.styles.empty() && !p.style.empty()) return "takes no style, got '" + p.style + "'";
  if (!d.styles.empty()) {
    // The default style is filled in before the lookup, so the builders can compare names without
    // handling an empty one.
    r.style = p.style.empty() ? d.styles[0] : p.style;
    if (std::find(d.styles.begin(), d.styles.end(), r.style) == d.styles.end())
      return "unknown style '" + p.style + "'; styles: " + joined(d.styles);
  }
  if (!p.text.empty() && std::string_view(k.name) != "sign") return "takes no text (only a sign does)";
  r.text = p.text;
  r.seed = p.seed;
  // Shapes that need a minimum to be built at all.
  if (std::string_view(k.name) == "fence" && r.size.y < 0.3f) return "size.y (height) must be at least 0.3 m";
  if (std::string_view(k.name) == "sign" && r.size.y < 0.5f) return "size.y (height) must be at least 0.5 m";
  if (std::string_view(k.name) == "cone" && r.size.y < 0.1f) return "size.y (height) must be at least 0.1 m";
  // The count is already at least 1 here, from the request or the default, so the division holds.
  // 14 m over 20 floors would be 0.7 m and is refused.
  if (std::string_view(k.name) == "building_frame" && r.size.y / float(r.count) < 1.0f)
    return "storeys under 1 m: size.y " + number(r.size.y) + " over " + std::to_string(r.count) + " floors";
  return {};
}

}  // namespace

// Names in table order, collected once from the table, so a new kind appears here by itself.
const std::vector<std::string>& sitePropKinds() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Kind& k : kinds()) n.push_back(k.name);
    return n;
  }();
  return names;
}

bool isSitePropKind(std::string_view kind) { return findKind(kind) != nullptr; }

// The pointer leads into the static table: it stays valid and must not be freed. An unknown kind
// gives null.
const SitePropDefaults* sitePropDefaults(std::string_view kind) {
  const Kind* k = findKind(kind);
  return k ? &k->defaults : nullptr;
}

// Returns the prop's root, or null after writing the reason to `error` if one was passed. On
// success `error` is left as it was, so callers should test the returned pointer.
GameObject* buildSiteProp(const std::string& kind, const std::string& name, Transform* parent, const SitePropParams& p,
                          std::string* error) {
  auto fail = [&](const std::string& what) -> GameObject* {
    if (error) *error = "site prop '" + name + "': " + what;
    return nullptr;
  };
  const Kind* k = findKind(kind);
  if (!k) return fail("unknown kind '" + kind + "'; known kinds: " + joined(sitePropKinds()));
  Resolved r{};
  // All checks are over before the first object is created, so a refused request leaves nothing
  // behind in the scene.
  if (std::string why = resolve(*k, p, r); !why.empty()) return fail("(" + kind + ") " + why);

  std::vector<Paint> palette = k->palette(r);
  // Only the first paint changes; the others keep the kind's colours. Each palette has at least
  // one entry, so the index holds.
  if (p.color) palette[0].color = *p.color;
  GameObject* root = GameObject::create(name, parent);
  // The builder only lives until the return, while the objects it made stay under `root`. `r` is
  // declared before it and so outlives the reference it keeps.
  Prop prop(root, r, std::move(palette));
  k->build(prop);
  return root;
}

Color siteGroundColor() { return Color::rgb(126, 112, 86); }

// The site's ground texture, made once: red is fine grain with pebbles, green
// a tint at the fine scale and wide patches at the large one, blue tyre tracks
// (see TerrainShading). Every layer wraps at the edge.
std::shared_ptr<Texture> groundTexture() {
  // Weak like the other caches: the texture is made again if no ground uses it any more.
  static std::weak_ptr<Texture> cached;
  if (auto t = cached.lock()) return t;
  constexpr int n = 512;
  std::vector<float> grain(n * n), tint(n * n), track(n * n, 0.0f);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Four scales of noise whose weights add up to 1, so the sum stays within 0 to 1. With 4 m
      // per repeat the coarsest lumps are 25 cm wide and a single pixel is about 8 mm.
      const float g = 0.4f * tiledNoise(x, y, n, 16, 21) + 0.3f * tiledNoise(x, y, n, 48, 22) +
                      0.2f * tiledNoise(x, y, n, 128, 23) + 0.1f * hash01(x, y, 24);
      grain[size_t(y * n + x)] = g;
      tint[size_t(y * n + x)] = 0.6f * tiledNoise(x, y, n, 4, 25) + 0.4f * tiledNoise(x, y, n, 12, 26);
    }
  // Pebbles: small round stones, some light, some dark.
  for (int i = 0; i < 2600; ++i) {
    // hash01() can return exactly 1, which gives n, one past the last pixel; the modulo below
    // brings it back to 0.
    const int cx = int(hash01(i, 1, 31) * n), cy = int(hash01(i, 2, 31) * n);
    // Multiplying two random values favours small stones. The radius runs from 0.8 to 3 pixels,
    // about 6 to 23 mm on the ground.
    const float r = 0.8f + 2.2f * hash01(i, 3, 31) * hash01(i, 4, 31);
    const float v = hash01(i, 5, 31) < 0.55f ? 0.95f : 0.12f;
    const int ri = int(std::ceil(r));
    for (int dy = -ri; dy <= ri; ++dy)
      for (int dx = -ri; dx <= ri; ++dx) {
        const float d = std::sqrt(float(dx * dx + dy * dy)) / r;
        if (d > 1) continue;
        // Adding n before the modulo keeps it from going negative, so a stone on the border
        // continues on the opposite side.
        float& g = grain[size_t(((cy + dy + n) % n) * n + (cx + dx + n) % n)];
        // Blends toward the stone's shade by 85 % in the middle and not at all at the rim, which
        // makes it look rounded.
        g = g + (v - g) * (1 - d * d) * 0.85f;
      }
  }
  // Tyre tracks: pairs of wavy lanes with a tread, along both axes of the wide tile.
  for (int pair = 0; pair < 3; ++pair) {
    // The middle pair runs along x and the other two along y, so the tracks cross.
    const bool alongY = pair != 1;
    const float base = hash01(pair, 7, 41) * n, amp = 18 + 30 * hash01(pair, 8, 41);
    const int waves = 1 + pair % 2;
    for (int t = 0; t < n; ++t) {
      // A whole number of waves fits in the tile, so a track leaves at the height where it enters
      // again.
      const float centre = base + amp * std::sin(2 * kPi * float(waves * t) / float(n));
      for (float side : {-9.0f, 9.0f})
        for (int w = -3; w <= 3; ++w) {
          const int across = int(std::lround(centre + side)) + w;
          // The tread repeats every 4 pixels, which divides 512, so it tiles as well. Each wheel
          // lane is 7 pixels wide and fades to a quarter at its sides.
          const float tread = (t % 4 < 2 ? 1.0f : 0.75f) * (1 - std::abs(float(w)) / 4.0f);
          // The wave can carry a lane below 0 or past n, and since % keeps the sign in C++, n is
          // added and the modulo taken again.
          const int x = alongY ? (across % n + n) % n : t, y = alongY ? t : (across % n + n) % n;
          float& v = track[size_t(y * n + x)];
          // Takes the larger value where tracks cross, so a crossing does not grow stronger than a
          // single track.
          v = std::max(v, tread * (0.6f + 0.4f * tiledNoise(t, pair, n, 8, 43)));
        }
    }
  }
  auto t = std::make_shared<Texture>(n, n);
  std::vector<unsigned char> px(size_t(n) * n * 4);
  // Clamps before scaling, as a value outside 0 to 1 would wrap around in a byte.
  auto byte = [](float v) { return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255); };
  for (size_t i = 0; i < size_t(n) * n; ++i) {
    px[i * 4] = byte(grain[i]);
    px[i * 4 + 1] = byte(tint[i]);
    px[i * 4 + 2] = byte(track[i]);
    px[i * 4 + 3] = 255;
  }
  t->setPixels(std::move(px));
  cached = t;
  return t;
}

GameObject* siteGround(float size, std::optional<Color> color) {
  // The plane comes with a plain material in the default colour, which is replaced below.
  GameObject* g = groundPlane(size, siteGroundColor(), "SiteGround");
  auto tex = groundTexture();
  const Color want = color.value_or(siteGroundColor());
  const Vec3 mean = TerrainShading::mean(*tex);
  // Divides the wanted colour by the texture's average effect, so that the ground as a whole shows
  // that colour: 0.4 wanted with a mean of 0.5 gives 0.8. Above 1 it is capped, and a very bright
  // ground then comes out darker than asked.
  auto m = std::make_shared<Material>(Color{std::min(1.0f, want.r / mean.x), std::min(1.0f, want.g / mean.y),
                                            std::min(1.0f, want.b / mean.z), 1});
  m->name = "SiteGround";
  m->surface = Surface::Terrain;
  m->mainTexture = tex;
  // The repeat count follows the size, so the grain keeps its scale on any site: a 100 m ground
  // repeats it 25 times each way.
  m->mainTextureScale = Vec2(size / 4);  // the fine grain repeats every 4 m, the tracks every 55 m
  auto* r = g->getComponent<MeshRenderer>();
  r->material = m;
  r->castShadows = false;
  return g;
}

}  // namespace content
