#pragma once
// Helpers of the renderer tests: pixel brightness and small scenes.
#include "camera_3d.h"
#include "directional_light.h"
#include "environment.h"
#include "mesh_node.h"
#include "node_3d.h"
#include "primitives.h"
#include "renderer.h"
#include "standard_material.h"
#include "viewport.h"

#include <QImage>
#include <QtTest>
#include <memory>

inline double luminance(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// Mean brightness of a square of pixels around (x, y).
inline double mean_luminance(const QImage& image, int x, int y, int half = 2) {
    double sum = 0;
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const int px = std::clamp(x + dx, 0, image.width() - 1),
                      py = std::clamp(y + dy, 0, image.height() - 1);
            sum += luminance(image, px, py);
            ++n;
        }
    return sum / n;
}

// A viewport of the given size with a camera at `eye` looking at the origin and a black
// environment without ambient light.
inline std::unique_ptr<Viewport> make_viewport(QSize size, const QVector3D& eye = QVector3D(0, 0, 5),
                                               float fov = 40) {
    auto vp = std::make_unique<Viewport>();
    vp->set_size(size);
    vp->set_update_mode(Viewport::UpdateMode::Never);
    auto env = std::make_shared<Environment>();
    env->background_color = QVector3D(0, 0, 0);
    vp->set_environment(env);
    auto* camera = new Camera3D(vp->root());
    camera->set_perspective(fov, 0.1f, 100.0f);
    camera->set_position(eye);
    camera->look_at(QVector3D(0, 0, 0));
    camera->make_current();
    return vp;
}

inline StandardMaterialPtr plain_material(const QVector3D& albedo, float roughness = 0.8f) {
    auto m = StandardMaterial::create();
    m->set_albedo(albedo);
    m->set_roughness(roughness);
    return m;
}

#define REQUIRE_GL() QVERIFY2(Renderer::available(), "no OpenGL context")
