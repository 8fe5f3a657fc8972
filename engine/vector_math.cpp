#include "engine/vector_math.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define KINOR_VECTOR_MATH 1  // x86-64: the vector library, 2 or 4 lanes
#include <sleef.h>
#else
#include <cmath>
#endif

namespace kinor {

#if KINOR_VECTOR_MATH

// Four lanes where the processor has AVX2 (vector_math_avx2.cpp), two
// otherwise; both within 1 ulp.
namespace vector_math_avx2 {
void sincos_array(const double* angle, double* sine, double* cosine, int count);
void asin_array(const double* x, double* result, int count);
void atan2_array(const double* y, const double* x, double* result, int count);
}  // namespace vector_math_avx2

namespace {
bool has_avx2() {
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return supported;
}
}  // namespace

void sincos_array(const double* angle, double* sine, double* cosine, int count) {
    if (has_avx2()) return vector_math_avx2::sincos_array(angle, sine, cosine, count);
    for (int i = 0; i < count; i += 2) {
        const Sleef___m128d_2 sc = Sleef_sincosd2_u10(_mm_loadu_pd(angle + i));
        _mm_storeu_pd(sine + i, sc.x);
        _mm_storeu_pd(cosine + i, sc.y);
    }
}

void asin_array(const double* x, double* result, int count) {
    if (has_avx2()) return vector_math_avx2::asin_array(x, result, count);
    for (int i = 0; i < count; i += 2)
        _mm_storeu_pd(result + i, Sleef_asind2_u10(_mm_loadu_pd(x + i)));
}

void atan2_array(const double* y, const double* x, double* result, int count) {
    if (has_avx2()) return vector_math_avx2::atan2_array(y, x, result, count);
    for (int i = 0; i < count; i += 2)
        _mm_storeu_pd(result + i, Sleef_atan2d2_u10(_mm_loadu_pd(y + i), _mm_loadu_pd(x + i)));
}

#else  // other processors: the C library, one element at a time

void sincos_array(const double* angle, double* sine, double* cosine, int count) {
    for (int i = 0; i < count; ++i) {
        sine[i] = std::sin(angle[i]);
        cosine[i] = std::cos(angle[i]);
    }
}

void asin_array(const double* x, double* result, int count) {
    for (int i = 0; i < count; ++i) result[i] = std::asin(x[i]);
}

void atan2_array(const double* y, const double* x, double* result, int count) {
    for (int i = 0; i < count; ++i) result[i] = std::atan2(y[i], x[i]);
}
#endif

}  // namespace kinor
