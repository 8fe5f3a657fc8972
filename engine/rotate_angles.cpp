#include "engine/rotate_angles.h"

#include <cmath>
#include <numbers>

namespace kinor {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

constexpr double degree = std::numbers::pi / 180.0;

// The transposes of the view's rotations about z, y and x; each carries the
// cosine of its own angle in both diagonal places.
Matrix turn_z(double angle) {
    const double c = std::cos(angle * degree), s = std::sin(angle * degree);
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

Matrix turn_y(double angle) {
    const double c = std::cos(angle * degree), s = std::sin(angle * degree);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

Matrix turn_x(double angle) {
    const double c = std::cos(angle * degree), s = std::sin(angle * degree);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

Matrix multiply(const Matrix& left, const Matrix& right) {
    Matrix product{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int i = 0; i < 3; ++i) product[row][column] += left[row][i] * right[i][column];
    return product;
}

double wrap_once(double angle) {
    if (angle > 360.0) angle -= 360.0;
    if (angle < 0.0) angle += 360.0;
    return angle;
}

}  // namespace

Angles rotate_angles(double a, double b, double c, double d) {
    const Matrix m = multiply(multiply(multiply(turn_z(c), turn_y(b)), turn_x(a)), turn_y(d));

    Angles result;
    if (m[2][0] == 1.0) {
        result.y = 90.0;
        result.x = std::atan2(m[0][1], m[1][1]) / degree - c;
        result.z = c;
    } else if (m[2][0] == -1.0) {
        result.y = -90.0;
        result.x = c - std::atan2(m[0][1], m[1][1]) / degree;
        result.z = c;
    } else {
        double y = std::atan2(m[2][0], std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0])) / degree;
        if (y < 0.0) y += 360.0;
        // Of the two angles that give the same matrix, keep the one near the old y.
        const double change = std::fabs(y - b);
        if (change > 90.0 && change < 270.0) y = 180.0 - y;

        // Sum and difference of the x and z angles, each placed near its old value.
        double sum = std::atan2((m[1][2] + m[0][1]) / (m[2][0] + 1.0),
                                (m[1][1] - m[0][2]) / (m[2][0] + 1.0)) /
                     degree;
        if (sum < 0.0) sum += 360.0;
        if (sum - (c + a) < -180.0) sum += 360.0;
        if (sum - (c + a) < -180.0) sum += 360.0;

        double difference = std::atan2((m[0][1] - m[1][2]) / (m[2][0] - 1.0),
                                       (m[0][2] + m[1][1]) / (1.0 - m[2][0])) /
                            degree;
        if (difference - (a - c) < -180.0) difference += 360.0;
        if (difference - (a - c) > 180.0) difference -= 360.0;

        result.y = y;
        result.x = (sum + difference) / 2.0;
        result.z = (sum - difference) / 2.0;
    }
    result.x = wrap_once(result.x);
    result.y = wrap_once(result.y);
    result.z = wrap_once(result.z);
    return result;
}

int spin_position(double angle) {
    // Truncating after adding one half is the spin control's own rounding,
    // negative angles included (-0.7 gives 0, not -1).
    int n = static_cast<int>(angle + 0.5);  // NOLINT(bugprone-incorrect-roundings)
    if (n == 360) n = 0;
    return n & 0xFFFF;
}

std::array<int, 3> drag_spin_positions(int published_x, int published_y, int published_z, int dx,
                                       int dy) {
    const Angles turned = rotate_angles(published_x + dy, published_y, published_z, dx);
    return {spin_position(turned.x), spin_position(turned.y), spin_position(turned.z)};
}

}  // namespace kinor
