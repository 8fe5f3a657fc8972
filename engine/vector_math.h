// Sine, cosine, arcsine and arctangent over whole arrays of doubles, a few
// lanes at a time. The round coordinate systems spend most of their time in
// these functions; one call per block of nodes lets them use the vector units.
#pragma once

namespace kinor {

// Element counts must be multiples of vector_math_lanes; the caller pads.
inline constexpr int vector_math_lanes = 4;

void sincos_array(const double* angle, double* sine, double* cosine, int count);
// Arguments in -1..1.
void asin_array(const double* x, double* result, int count);
void atan2_array(const double* y, const double* x, double* result, int count);

}  // namespace kinor
