// The four-lane versions of the array routines of vector_math.cpp. Only this
// file is compiled with -mavx2 -mfma (see engine/CMakeLists.txt), and it is
// only called after a run-time check; it includes nothing but the vector
// library, so no shared inline code is built for the wider instruction set.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__AVX2__)
#include <sleef.h>

namespace kinor::vector_math_avx2 {

void sincos_array(const double* angle, double* sine, double* cosine, int count) {
    for (int i = 0; i < count; i += 4) {
        const Sleef___m256d_2 sc = Sleef_sincosd4_u10avx2(_mm256_loadu_pd(angle + i));
        _mm256_storeu_pd(sine + i, sc.x);
        _mm256_storeu_pd(cosine + i, sc.y);
    }
}

void asin_array(const double* x, double* result, int count) {
    for (int i = 0; i < count; i += 4)
        _mm256_storeu_pd(result + i, Sleef_asind4_u10avx2(_mm256_loadu_pd(x + i)));
}

void atan2_array(const double* y, const double* x, double* result, int count) {
    for (int i = 0; i < count; i += 4)
        _mm256_storeu_pd(result + i,
                         Sleef_atan2d4_u10avx2(_mm256_loadu_pd(y + i), _mm256_loadu_pd(x + i)));
}

}  // namespace kinor::vector_math_avx2
#endif
