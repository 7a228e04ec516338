#include "engine/physics/private/box_box_contacts.h"

#include <cmath>

#include "engine/physics/private/lanes.h"

namespace yw {
namespace {

constexpr int kNext[3] = {1, 2, 0};
constexpr int kLast[3] = {2, 0, 1};

// A point of the incident face in the reference face's frame: x and y along
// its sides, z its height over the face (negative inside the reference box).
struct FacePoint {
  btScalar x, y, z;
};

// Keeps the part of the polygon where coordinate kAxis times kSign is at
// most `limit`.
template <int kAxis, int kSign>
int clip(const FacePoint* in, int n, FacePoint* out, btScalar limit) {
  auto value = [limit](const FacePoint& p) { return btScalar(kSign) * (kAxis == 0 ? p.x : p.y) - limit; };
  int m = 0;
  if (n == 0) return 0;
  const FacePoint* p = &in[n - 1];
  btScalar vp = value(*p);
  for (int i = 0; i < n; ++i) {
    const FacePoint& q = in[i];
    const btScalar vq = value(q);
    if ((vp < 0 && vq > 0) || (vp > 0 && vq < 0)) {
      const btScalar s = vp / (vp - vq);
      out[m++] = {p->x + (q.x - p->x) * s, p->y + (q.y - p->y) * s, p->z + (q.z - p->z) * s};
    }
    if (vq <= 0) out[m++] = q;
    p = &q;
    vp = vq;
  }
  return m;
}

btScalar area2(const FacePoint& o, const FacePoint& a, const FacePoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Four of the points that span most of the patch: the deepest, the one
// farthest from it, the one making the largest triangle with both, and the
// one adding most area outside that triangle.
int keepFour(FacePoint* p, int n) {
  if (n <= 4) return n;
  int k[4] = {0, -1, -1, -1};
  for (int i = 1; i < n; ++i)
    if (p[i].z < p[k[0]].z) k[0] = i;
  btScalar best = -1;
  for (int i = 0; i < n; ++i) {
    const btScalar dx = p[i].x - p[k[0]].x, dy = p[i].y - p[k[0]].y, d = dx * dx + dy * dy;
    if (i != k[0] && d > best) best = d, k[1] = i;
  }
  best = 0;
  btScalar turn = 1;  // the triangle's orientation
  for (int i = 0; i < n; ++i) {
    const btScalar a = area2(p[k[0]], p[k[1]], p[i]);
    if (std::fabs(a) > best) best = std::fabs(a), k[2] = i, turn = a > 0 ? 1 : -1;
  }
  int m = 2;
  if (k[2] >= 0) {
    m = 3;
    best = 0;
    for (int i = 0; i < n; ++i)
      for (int e = 0; e < 3; ++e) {
        const btScalar outside = -turn * area2(p[k[e]], p[k[kNext[e]]], p[i]);
        if (outside > best) best = outside, k[3] = i;
      }
    if (k[3] >= 0) m = 4;
  }
  FacePoint kept[4];
  for (int i = 0; i < m; ++i) kept[i] = p[k[i]];
  for (int i = 0; i < m; ++i) p[i] = kept[i];
  return m;
}

#if defined(__SSE2__)
using lanes::load;
using lanes::vector;
using lanes::weighted;

// The reference face's frame: world offsets into face coordinates (dot
// products with its two sides and normal) and face points back into the
// world, three axes at a time with Bullet's order of sums.
struct FaceFrame {
  __m128 u, v, n, centre, x, y, z;
  FaceFrame(const btVector3& au, const btVector3& av, const btVector3& normal, const btVector3& c)
      : u(load(au)), v(load(av)), n(load(normal)), centre(load(c)) {
    x = u, y = v, z = n;
    __m128 w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
  }
  FacePoint local(__m128 d) const {
    float f[4];
    _mm_storeu_ps(f, weighted(x, y, z, d));
    return {f[0], f[1], f[2]};
  }
  __m128 world(const FacePoint& p) const {
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(centre, _mm_mul_ps(u, _mm_set1_ps(p.x))), _mm_mul_ps(v, _mm_set1_ps(p.y))),
                      _mm_mul_ps(n, _mm_set1_ps(p.z)));
  }
};
#endif

// One face of `ref` against the nearest face of `inc`; `n` is the face's
// normal in the world, pointing from ref toward inc.
int faceContacts(const btVector3& hRef, const btTransform& ref, int axis, const btVector3& n, const btVector3& hInc,
                 const btTransform& inc, bool refIsA, BoxContact out[4]) {
  const btMatrix3x3& rb = ref.getBasis();
  const btMatrix3x3& ib = inc.getBasis();
  const int u = kNext[axis], v = kLast[axis];
  const btVector3 au = rb.getColumn(u), av = rb.getColumn(v);
  const btVector3 center = ref.getOrigin() + n * hRef[axis];

  // The incident face: the one whose normal is most against n.
  btScalar along[3];
#if defined(__SSE2__)
  const lanes::Basis incBasis(ib);
  float dots[4];
  _mm_storeu_ps(dots, weighted(incBasis.row[0], incBasis.row[1], incBasis.row[2], load(n)));
  for (int k = 0; k < 3; ++k) along[k] = dots[k];
#else
  for (int k = 0; k < 3; ++k) along[k] = ib.getColumn(k).dot(n);
#endif
  int m = 0;
  btScalar best = 0, dm = 0;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(along[k]) > best) best = std::fabs(along[k]), m = k, dm = along[k];
  const int m1 = kNext[m], m2 = kLast[m];
  // The face's centre and half edges, in the reference face's frame.
#if defined(__SSE2__)
  const FaceFrame frame(au, av, n, center);
  const __m128* columns = incBasis.column;
  const FacePoint c = frame.local(_mm_sub_ps(
      _mm_sub_ps(load(inc.getOrigin()), _mm_mul_ps(columns[m], _mm_set1_ps(dm > 0 ? hInc[m] : -hInc[m]))),
      load(center)));
  const FacePoint e1 = frame.local(_mm_mul_ps(columns[m1], _mm_set1_ps(hInc[m1])));
  const FacePoint e2 = frame.local(_mm_mul_ps(columns[m2], _mm_set1_ps(hInc[m2])));
#else
  auto local = [&](const btVector3& d) { return FacePoint{d.dot(au), d.dot(av), d.dot(n)}; };
  const FacePoint c = local(inc.getOrigin() - ib.getColumn(m) * (dm > 0 ? hInc[m] : -hInc[m]) - center);
  const FacePoint e1 = local(ib.getColumn(m1) * hInc[m1]), e2 = local(ib.getColumn(m2) * hInc[m2]);
#endif

  FacePoint a[8], b[8];
  a[0] = {c.x + e1.x + e2.x, c.y + e1.y + e2.y, c.z + e1.z + e2.z};
  a[1] = {c.x - e1.x + e2.x, c.y - e1.y + e2.y, c.z - e1.z + e2.z};
  a[2] = {c.x - e1.x - e2.x, c.y - e1.y - e2.y, c.z - e1.z - e2.z};
  a[3] = {c.x + e1.x - e2.x, c.y + e1.y - e2.y, c.z + e1.z - e2.z};
  // A face lying wholly inside the reference face (a box on a wider one)
  // comes through the clipping unchanged.
  bool within = true;
  for (int i = 0; i < 4; ++i)
    within = within && a[i].x - hRef[u] <= 0 && -a[i].x - hRef[u] <= 0 && a[i].y - hRef[v] <= 0 &&
             -a[i].y - hRef[v] <= 0;
  int count = 4;
  if (!within) {
    count = clip<0, 1>(a, 4, b, hRef[u]);
    count = clip<0, -1>(b, count, a, hRef[u]);
    count = clip<1, 1>(a, count, b, hRef[v]);
    count = clip<1, -1>(b, count, a, hRef[v]);
  }

  int inside = 0;
  for (int i = 0; i < count; ++i)
    if (a[i].z <= 0) a[inside++] = a[i];
  inside = keepFour(a, inside);
#if defined(__SSE2__)
  const btVector3 away = vector(_mm_xor_ps(frame.n, _mm_set1_ps(-0.0f)));
  for (int i = 0; i < inside; ++i) {
    const __m128 p = frame.world(a[i]);  // on inc's surface
    if (refIsA)
      out[i] = {vector(p), away, a[i].z};
    else
      out[i] = {vector(_mm_sub_ps(p, _mm_mul_ps(frame.n, _mm_set1_ps(a[i].z)))), n, a[i].z};
  }
#else
  for (int i = 0; i < inside; ++i) {
    const btVector3 p = center + au * a[i].x + av * a[i].y + n * a[i].z;  // on inc's surface
    if (refIsA)
      out[i] = {p, -n, a[i].z};
    else
      out[i] = {p - n * a[i].z, n, a[i].z};
  }
#endif
  return inside;
}

#if defined(__SSE2__)
// A pose applied to a point and a world point into its frame, three axes at
// once with Bullet's order of sums per axis; the fourth lane zero, as
// Bullet's vectors made from three values.
struct Pose {
  lanes::Basis basis;
  __m128 origin;
  explicit Pose(const btTransform& t) : basis(t.getBasis()), origin(load(t.getOrigin())) {}
  __m128 operator()(const btVector3& p) const {
    return lanes::xyz(_mm_add_ps(weighted(basis.column[0], basis.column[1], basis.column[2], load(p)), origin));
  }
  // Bullet's invXform: column . offset.
  __m128 local(__m128 p) const { return weighted(basis.row[0], basis.row[1], basis.row[2], _mm_sub_ps(p, origin)); }
  btVector3 local(const btVector3& p) const { return vector(local(load(p))); }
};

// B's pose in A's frame, as Bullet's inverseTimes works it out (rows of
// A^T B, and B's centre in A's frame).
btTransform relative(const Pose& a, const Pose& b) {
  btTransform rel;
  btMatrix3x3& basis = rel.getBasis();
  for (int i = 0; i < 3; ++i)
    basis[i] = vector(weighted(b.basis.row[0], b.basis.row[1], b.basis.row[2], a.basis.column[i]));
  rel.getOrigin() = vector(a.local(b.origin));
  return rel;
}
#else
struct Pose {
  const btTransform& t;
  explicit Pose(const btTransform& pose) : t(pose) {}
  btVector3 local(const btVector3& p) const { return t.invXform(p); }
};

btTransform relative(const Pose& a, const Pose& b) { return a.t.inverseTimes(b.t); }
#endif

// What the separating-axis test reads, for B in A's frame: r[i][j] = a_i . b_j,
// B's centre t, each face axis's overlap (A's three, then B's), and per edge
// pair a_i x b_j its squared length, the centres' distance along it and the
// gap along it (not yet per unit length).
struct Axes {
  btScalar r[3][4], t[4], face[6];
  btScalar len2[3][4], d[3][4], apart[3][4];
};

#if defined(__SSE2__)
// All fifteen axes four lanes at a time, each value's sums in the order the
// one-at-a-time form below adds them.
void findAxes(const btVector3& ha, const btTransform& rel, const btVector3& hb, Axes& x) {
  auto splat = [](btScalar v) { return _mm_set1_ps(v); };
  __m128 r[3], absR[3];
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (int i = 0; i < 3; ++i) {
    r[i] = load(rel.getBasis()[i]);
    absR[i] = _mm_add_ps(_mm_andnot_ps(sign, r[i]), splat(btScalar(1e-6)));
    _mm_storeu_ps(x.r[i], r[i]);
  }
  const __m128 t = load(rel.getOrigin());
  _mm_storeu_ps(x.t, t);
  const __m128 hA = load(ha), hB = load(hb);
  // A's faces: columns of |r| against B's half sizes.
  __m128 c0 = absR[0], c1 = absR[1], c2 = absR[2], c3 = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
  const __m128 faceA = _mm_sub_ps(
      _mm_andnot_ps(sign, t),
      _mm_add_ps(_mm_add_ps(_mm_add_ps(hA, _mm_mul_ps(splat(hb[0]), c0)), _mm_mul_ps(splat(hb[1]), c1)),
                 _mm_mul_ps(splat(hb[2]), c2)));
  // B's faces: rows of r and |r|.
  const __m128 d = weighted(r[0], r[1], r[2], t);
  const __m128 faceB = _mm_sub_ps(_mm_andnot_ps(sign, d), _mm_add_ps(weighted(absR[0], absR[1], absR[2], hA), hB));
  btScalar fa[4], fb[4];
  _mm_storeu_ps(fa, faceA);
  _mm_storeu_ps(fb, faceB);
  for (int k = 0; k < 3; ++k) x.face[k] = fa[k], x.face[3 + k] = fb[k];
  // Edge pairs, B's three edges per lane for each edge of A.
  const __m128 hbNext = _mm_shuffle_ps(hB, hB, _MM_SHUFFLE(3, 0, 2, 1));  // hb[j1]
  const __m128 hbLast = _mm_shuffle_ps(hB, hB, _MM_SHUFFLE(3, 1, 0, 2));  // hb[j2]
  for (int i = 0; i < 3; ++i) {
    const int i1 = kNext[i], i2 = kLast[i];
    const __m128 len2 = _mm_sub_ps(splat(1), _mm_mul_ps(r[i], r[i]));
    const __m128 di = _mm_sub_ps(_mm_mul_ps(splat(x.t[i2]), r[i1]), _mm_mul_ps(splat(x.t[i1]), r[i2]));
    const __m128 ra = _mm_add_ps(_mm_mul_ps(splat(ha[i1]), absR[i2]), _mm_mul_ps(splat(ha[i2]), absR[i1]));
    const __m128 next = _mm_shuffle_ps(absR[i], absR[i], _MM_SHUFFLE(3, 0, 2, 1));  // |r[i][j1]|
    const __m128 last = _mm_shuffle_ps(absR[i], absR[i], _MM_SHUFFLE(3, 1, 0, 2));  // |r[i][j2]|
    const __m128 rb = _mm_add_ps(_mm_mul_ps(hbNext, last), _mm_mul_ps(hbLast, next));
    _mm_storeu_ps(x.len2[i], len2);
    _mm_storeu_ps(x.d[i], di);
    _mm_storeu_ps(x.apart[i], _mm_sub_ps(_mm_sub_ps(_mm_andnot_ps(sign, di), ra), rb));
  }
}
#else
void findAxes(const btVector3& ha, const btTransform& rel, const btVector3& hb, Axes& x) {
  const btMatrix3x3& r = rel.getBasis();
  const btVector3& t = rel.getOrigin();
  btScalar absR[3][3];
  for (int i = 0; i < 3; ++i) {
    x.t[i] = t[i];
    for (int j = 0; j < 3; ++j) {
      x.r[i][j] = r[i][j];
      absR[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
    }
  }
  for (int i = 0; i < 3; ++i)
    x.face[i] = std::fabs(t[i]) - (ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]);
  for (int j = 0; j < 3; ++j) {
    const btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    x.face[3 + j] = std::fabs(d) - (ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j]);
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = kNext[i], i2 = kLast[i];
    for (int j = 0; j < 3; ++j) {
      const int j1 = kNext[j], j2 = kLast[j];
      x.len2[i][j] = btScalar(1) - r[i][j] * r[i][j];
      x.d[i][j] = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      x.apart[i][j] = std::fabs(x.d[i][j]) - ra - rb;
    }
  }
}
#endif

// The points, given B's pose in A's frame.
int contactsAt(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb,
               const btTransform& rel, BoxContact out[4]) {
  const btMatrix3x3& basisA = ta.getBasis();
  Axes x;
  findAxes(ha, rel, hb, x);
  const auto& r = x.r;
  const btScalar* t = x.t;

  // Faces: the least overlap over A's and B's face normals.
  btScalar faceS = -BT_LARGE_FLOAT;
  int face = 0;
  for (int k = 0; k < 6; ++k) {
    const btScalar s = x.face[k];
    if (s > 0) return 0;
    if (s > faceS) faceS = s, face = k;
  }

  // Edge pairs: a_i x b_j, measured per unit length.
  const btScalar faceLimit = faceS + btScalar(1e-3);
  btScalar edgeS = -BT_LARGE_FLOAT;
  int edgeI = -1, edgeJ = -1;
  btVector3 edgeAxis(0, 0, 0);  // in A's frame, unit, toward B
  for (int i = 0; i < 3; ++i) {
    const int i1 = kNext[i], i2 = kLast[i];
    for (int j = 0; j < 3; ++j) {
      const btScalar len2 = x.len2[i][j];
      if (len2 < btScalar(1e-6)) continue;  // parallel edges: the faces cover them
      const btScalar d = x.d[i][j];
      const btScalar apart = x.apart[i][j];
      if (apart > 0) return 0;
      // Per unit length the gap only grows more negative (len <= 1), so an
      // axis already no better than the best edge, or than what the faces
      // would win against, cannot change the outcome.
      if (apart <= edgeS || apart * btScalar(1.05) <= faceLimit) continue;
      const btScalar len = std::sqrt(len2);
      const btScalar s = apart / len;
      if (s > edgeS) {
        edgeS = s, edgeI = i, edgeJ = j;
        btVector3 axis(0, 0, 0);
        axis[i1] = -r[i2][j] / len;
        axis[i2] = r[i1][j] / len;
        edgeAxis = d < 0 ? -axis : axis;
      }
    }
  }

  // Faces win unless an edge pair is clearly shallower: resting stacks keep
  // their face contacts through small wobbles.
  if (edgeI < 0 || edgeS * btScalar(1.05) <= faceLimit) {
    if (face < 3) {
      const btVector3 axis = basisA.getColumn(face);
      return faceContacts(ha, ta, face, t[face] > 0 ? axis : -axis, hb, tb, true, out);
    }
    const int j = face - 3;
    const btVector3 axis = tb.getBasis().getColumn(j);
    const bool towardA = (ta.getOrigin() - tb.getOrigin()).dot(axis) > 0;
    return faceContacts(hb, tb, j, towardA ? axis : -axis, ha, ta, false, out);
  }

  // Edge against edge: one point, between the closest points of the two edges.
  const btMatrix3x3& basisB = tb.getBasis();
  const btVector3 n = basisA * edgeAxis;  // world, from A toward B
  btVector3 ca = ta.getOrigin(), cb = tb.getOrigin();
  for (int k = 0; k < 3; ++k) {
    if (k != edgeI) {
      const btVector3 ak = basisA.getColumn(k);
      ca += ak.dot(n) > 0 ? ak * ha[k] : -ak * ha[k];
    }
    if (k != edgeJ) {
      const btVector3 bk = basisB.getColumn(k);
      cb += bk.dot(n) < 0 ? bk * hb[k] : -bk * hb[k];
    }
  }
  const btVector3 da = basisA.getColumn(edgeI), db = basisB.getColumn(edgeJ);
  const btVector3 w = cb - ca;
  const btScalar k = da.dot(db), wa = w.dot(da), wb = w.dot(db);
  const btScalar den = btScalar(1) - k * k;
  btScalar sb = (k * wa - wb) / den;
  sb = btMax(-hb[edgeJ], btMin(hb[edgeJ], sb));
  out[0] = {cb + db * sb, -n, edgeS};
  return 1;
}

}  // namespace

int boxBoxContacts(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb,
                   BoxContact out[4]) {
  return contactsAt(ha, ta, hb, tb, relative(Pose(ta), Pose(tb)), out);
}

BoxBoxAlgorithm::BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                                 const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(ci, a, b), manifold_(ci.m_manifold) {
  if (!manifold_ && m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject())) {
    manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    own_ = true;
  }
}

BoxBoxAlgorithm::~BoxBoxAlgorithm() {
  if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

namespace {

// The result's shape identifiers are protected in Bullet; a member pointer
// named through a derived class reads them.
struct ResultIds : btManifoldResult {
  static constexpr int btManifoldResult::*kPart0 = &ResultIds::m_partId0;
  static constexpr int btManifoldResult::*kPart1 = &ResultIds::m_partId1;
  static constexpr int btManifoldResult::*kIndex0 = &ResultIds::m_index0;
  static constexpr int btManifoldResult::*kIndex1 = &ResultIds::m_index1;
};

// What a new point takes from the pair rather than from its own position.
struct PairTerms {
  btScalar friction, restitution, rollingFriction, spinningFriction;
  int part0, part1, index0, index1;
};

btScalar clampFriction(btScalar f) { return btMax(btScalar(-10), btMin(btScalar(10), f)); }

// Bullet's combination of the two materials, without its calls while they
// are Bullet's own.
PairTerms pairTerms(const btCollisionObject* a, const btCollisionObject* b, const btManifoldResult& out) {
  PairTerms t;
  if (gCalculateCombinedFrictionCallback == &btManifoldResult::calculateCombinedFriction &&
      gCalculateCombinedRestitutionCallback == &btManifoldResult::calculateCombinedRestitution &&
      gCalculateCombinedRollingFrictionCallback == &btManifoldResult::calculateCombinedRollingFriction &&
      gCalculateCombinedSpinningFrictionCallback == &btManifoldResult::calculateCombinedSpinningFriction) {
    const btScalar fa = a->getFriction(), fb = b->getFriction();
    t.friction = clampFriction(fa * fb);
    t.restitution = a->getRestitution() * b->getRestitution();
    t.rollingFriction = clampFriction(a->getRollingFriction() * fb + b->getRollingFriction() * fa);
    t.spinningFriction = clampFriction(a->getSpinningFriction() * fb + b->getSpinningFriction() * fa);
  } else {
    t.friction = gCalculateCombinedFrictionCallback(a, b);
    t.restitution = gCalculateCombinedRestitutionCallback(a, b);
    t.rollingFriction = gCalculateCombinedRollingFrictionCallback(a, b);
    t.spinningFriction = gCalculateCombinedSpinningFrictionCallback(a, b);
  }
  t.part0 = out.*ResultIds::kPart0;
  t.part1 = out.*ResultIds::kPart1;
  t.index0 = out.*ResultIds::kIndex0;
  t.index1 = out.*ResultIds::kIndex1;
  return t;
}


// Bullet's new-point fields for one contact, all but those a matched point
// keeps (user data, impulses, previous right-hand side, age).
inline void fillPoint(btManifoldPoint& p, const btVector3& pointA, const btVector3& localA, const Pose& b,
                      const BoxContact& c, const PairTerms& pair) {
  p.m_positionWorldOnB = c.pointOnB;
  p.m_positionWorldOnA = pointA;
  p.m_localPointA = localA;
  p.m_localPointB = b.local(c.pointOnB);
  p.m_normalWorldOnB = c.normalOnB;
  p.m_distance1 = c.depth;
  p.m_combinedFriction = pair.friction;
  p.m_combinedRollingFriction = pair.rollingFriction;
  p.m_combinedSpinningFriction = pair.spinningFriction;
  p.m_combinedRestitution = pair.restitution;
  p.m_partId0 = pair.part0;
  p.m_partId1 = pair.part1;
  p.m_index0 = pair.index0;
  p.m_index1 = pair.index1;
  p.m_contactPointFlags = 0;
  p.m_contactMotion1 = p.m_contactMotion2 = 0;
  p.m_contactCFM = p.m_contactERP = p.m_frictionCFM = 0;
  // Bullet fills in friction directions here too, but with no direction
  // cached on the point (flags cleared above) every solve works them out
  // afresh before reading them.
  p.m_lateralFrictionDir1.setValue(0, 0, 0);
  p.m_lateralFrictionDir2.setValue(0, 0, 0);
}

void clearKept(btManifoldPoint& p) {
  p.m_userPersistentData = nullptr;
  p.m_appliedImpulse = p.m_prevRHS = p.m_appliedImpulseLateral1 = p.m_appliedImpulseLateral2 = 0;
  p.m_lifeTime = 0;
}

// Objects whose contacts need Bullet's per-point handling: material
// callbacks, contact stiffness and friction anchors.
constexpr int kBulletPointFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                                  btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING |
                                  btCollisionObject::CF_HAS_FRICTION_ANCHOR;

// Boxes that have moved less than a millimetre (and a thousandth in each
// axis of their turn) against each other since their points were found keep
// those points, refreshed to the new poses: the boxes of a resting stack
// shift by less than that every step, and finding a pair's points again costs
// several times the refresh.
constexpr btScalar kReuseMove = 1e-3f;

bool movedLittle(const btTransform& now, const btTransform& then) {
  constexpr btScalar e2 = kReuseMove * kReuseMove;
  if ((now.getOrigin() - then.getOrigin()).length2() >= e2) return false;
  for (int r = 0; r < 3; ++r)
    if ((now.getBasis()[r] - then.getBasis()[r]).length2() >= e2) return false;
  return true;
}

#if defined(__SSE2__)
// Bullet's refresh of a manifold to new poses: each point's world positions,
// depth and age, then the points that went too deep apart or slid too far
// dropped, last first.
void refreshPoints(btPersistentManifold& m, const Pose& a, const Pose& b) {
  for (int i = m.getNumContacts() - 1; i >= 0; --i) {
    btManifoldPoint& p = m.getContactPoint(i);
    const __m128 onA = a(p.m_localPointA), onB = b(p.m_localPointB);
    _mm_storeu_ps(p.m_positionWorldOnA.m_floats, onA);
    _mm_storeu_ps(p.m_positionWorldOnB.m_floats, onB);
    p.m_distance1 = lanes::sumInOrder(_mm_mul_ps(_mm_sub_ps(onA, onB), load(p.m_normalWorldOnB)));
    ++p.m_lifeTime;
  }
  const btScalar threshold = m.getContactBreakingThreshold();
  for (int i = m.getNumContacts() - 1; i >= 0; --i) {
    btManifoldPoint& p = m.getContactPoint(i);
    if (!m.validContactDistance(p)) {
      m.removeContactPoint(i);
      continue;
    }
    const btVector3 slid = p.m_positionWorldOnB - (p.m_positionWorldOnA - p.m_normalWorldOnB * p.m_distance1);
    if (slid.dot(slid) > threshold * threshold)
      m.removeContactPoint(i);
    else if (gContactProcessedCallback)
      gContactProcessedCallback(p, const_cast<void*>(static_cast<const void*>(m.getBody0())),
                                const_cast<void*>(static_cast<const void*>(m.getBody1())));
  }
}
#else
void refreshPoints(btPersistentManifold& m, const Pose& a, const Pose& b) { m.refreshContactPoints(a.t, b.t); }
#endif

// The same manifold Bullet's addContactPoint gives, point by point, with the
// pair's terms found once; `a` and `b` are the two objects' poses.
void addPoints(btPersistentManifold& m, const btCollisionObject* oa, const btCollisionObject* ob, const Pose& a,
               const Pose& b, const BoxContact* points, int n, const btManifoldResult& out) {
  const btScalar threshold = m.getContactBreakingThreshold();
  const btScalar nearest2 = threshold * threshold;
  const PairTerms pair = pairTerms(oa, ob, out);
  for (int i = 0; i < n; ++i) {
    const BoxContact& c = points[i];
    if (c.depth > threshold) continue;
    const int count = m.getNumContacts();
    const btVector3 pointA = c.pointOnB + c.normalOnB * c.depth;
    const btVector3 localA = a.local(pointA);
    int slot = -1;
    btScalar best = nearest2;
    for (int k = 0; k < count; ++k) {
      const btVector3 d = m.getContactPoint(k).m_localPointA - localA;
      const btScalar d2 = d.dot(d);
      if (d2 < best) best = d2, slot = k;
    }
    if (slot >= 0) {
      fillPoint(m.getContactPoint(slot), pointA, localA, b, c, pair);  // keeps impulses and age
    } else if (count < MANIFOLD_CACHE_SIZE) {
      m.setNumContacts(count + 1);
      btManifoldPoint& p = m.getContactPoint(count);
      fillPoint(p, pointA, localA, b, c, pair);
      clearKept(p);
    } else {
      // Full: Bullet picks the point to drop by the area the rest span.
      btManifoldPoint p;
      fillPoint(p, pointA, localA, b, c, pair);
      clearKept(p);
      m.addManifoldPoint(p);
    }
    if (count == 0 && gContactStartedCallback) gContactStartedCallback(&m);
  }
}

}  // namespace

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                       const btDispatcherInfo&, btManifoldResult* out) {
  if (!manifold_) return;
  out->setPersistentManifold(manifold_);
  const btCollisionObject* oa = a->getCollisionObject();
  const btCollisionObject* ob = b->getCollisionObject();
  // Top-level boxes in the manifold's own order; parts of compounds, shared
  // manifolds and special materials go through Bullet.
  const bool plain = own_ && manifold_->getBody0() == oa && &a->getWorldTransform() == &oa->getWorldTransform() &&
                     &b->getWorldTransform() == &ob->getWorldTransform() &&
                     !((oa->getCollisionFlags() | ob->getCollisionFlags()) & kBulletPointFlags);
  const btTransform& ta = a->getWorldTransform();
  const btTransform& tb = b->getWorldTransform();
  const Pose poseA(ta), poseB(tb);
  const btTransform rel = relative(poseA, poseB);
  if (plain && manifold_->getNumContacts() == foundPoints_ && movedLittle(rel, foundAt_)) {
    refreshPoints(*manifold_, poseA, poseB);
    return;
  }
  BoxContact points[4];
  const int n = contactsAt(static_cast<const btBoxShape*>(a->getCollisionShape())->getHalfExtentsWithMargin(), ta,
                           static_cast<const btBoxShape*>(b->getCollisionShape())->getHalfExtentsWithMargin(), tb, rel,
                           points);
  if (!plain) {
    for (int i = 0; i < n; ++i) out->addContactPoint(points[i].normalOnB, points[i].pointOnB, points[i].depth);
    if (own_) out->refreshContactPoints();
    return;
  }
  if (n > 0) addPoints(*manifold_, oa, ob, poseA, poseB, points, n, *out);
  refreshPoints(*manifold_, poseA, poseB);
  foundPoints_ = manifold_->getNumContacts();
  foundAt_ = rel;
}

}  // namespace yw
