/*
 * Computes one normal per polygon and sets up fixed-function GL lighting that uses such normals.
 * The normal is plain arithmetic on node positions; the lighting is a scope object that saves GL
 * state, switches on one light, and restores the state when destroyed, so planes must be drawn
 * while it lives.
 */
#include "render/plane_lighting.h"

#include <GL/gl.h>

#include <cmath>

namespace kinor {

std::array<float, 3> plane_normal(std::span<const int> points, const float* xs, const float* ys,
                                  const float* zs, int node_limit) {
    double nx = 0.0, ny = 0.0, nz = 0.0;
    int previous = -1, first = -1;
    // Newell's sum over the closed loop: the square (0,0), (1,0), (1,1), (0,1) gives nz = 2, twice
    // its area.
    const auto add_edge = [&](int a, int b) {
        nx += (static_cast<double>(ys[a]) - ys[b]) * (static_cast<double>(zs[a]) + zs[b]);
        ny += (static_cast<double>(zs[a]) - zs[b]) * (static_cast<double>(xs[a]) + xs[b]);
        nz += (static_cast<double>(xs[a]) - xs[b]) * (static_cast<double>(ys[a]) + ys[b]);
    };
    for (int n : points) {
        if (n < 1 || n > node_limit) continue;
        const int i = n - 1;
        if (previous >= 0) add_edge(previous, i);
        if (first < 0) first = i;
        previous = i;
    }
    if (previous >= 0 && first >= 0) add_edge(previous, first);
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Fewer than three usable points sum to zero; the negated test also catches NaN.
    if (!(length > 0.0) || !std::isfinite(length)) return {0.0f, 0.0f, 1.0f};
    return {static_cast<float>(nx / length), static_cast<float>(ny / length),
            static_cast<float>(nz / length)};
}

PlaneLighting::PlaneLighting() {
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    // The light's direction is fixed in eye coordinates: from the viewer.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL transforms the position by the current modelview matrix, so the model's rotation must not
    // be in it.
    glLoadIdentity();
    const GLfloat towards_viewer[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, towards_viewer);
    glPopMatrix();
    // Ambient and diffuse add up to 1, so a plane facing the viewer keeps its full colour.
    const GLfloat ambient[4] = {0.35f, 0.35f, 0.35f, 1.0f};
    const GLfloat diffuse[4] = {0.65f, 0.65f, 0.65f, 1.0f};
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // A scaling modelview matrix would otherwise change the normals' length and so the brightness.
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

PlaneLighting::~PlaneLighting() { glPopAttrib(); }

}  // namespace kinor
