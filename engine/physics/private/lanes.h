#pragma once
// Internal: Bullet's vectors four lanes at a time, with the sums in the order
// Bullet's scalar code adds them, so the results are Bullet's to the bit
// (the distributed library is built without SIMD).
#include <btBulletDynamicsCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace yw::lanes {

inline __m128 load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// x, y and z kept, the fourth lane zero.
inline __m128 xyz(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1))); }

// As Bullet's vectors made from three values: the fourth lane zero.
inline btVector3 vector(__m128 v) {
  btVector3 out;
  _mm_storeu_ps(out.m_floats, xyz(v));
  return out;
}

// a * v.x + b * v.y + c * v.z, summed in that order.
inline __m128 weighted(__m128 a, __m128 b, __m128 c, __m128 v) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, _mm_shuffle_ps(v, v, 0x00)), _mm_mul_ps(b, _mm_shuffle_ps(v, v, 0x55))),
                    _mm_mul_ps(c, _mm_shuffle_ps(v, v, 0xaa)));
}

// x + y + z in that order, as Bullet's dot products add.
inline float sumInOrder(__m128 v) {
  const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)), z = _mm_movehl_ps(v, v);
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, y), z));
}

// A basis's rows and its columns (the rows' x, y and z lanes).
struct Basis {
  __m128 row[3], column[3];
  explicit Basis(const btMatrix3x3& m) {
    __m128 c0 = row[0] = load(m[0]), c1 = row[1] = load(m[1]), c2 = row[2] = load(m[2]), c3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    column[0] = c0, column[1] = c1, column[2] = c2;
  }
};

}  // namespace yw::lanes
#endif
