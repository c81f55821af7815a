#include "stage_parts.h"

#include "animation_player.h"
#include "directional_light.h"
#include "frame_loop.h"

#include <QPainter>
#include <QRadialGradient>
#include <functional>

namespace stage_parts {

QImage radial_gradient(int size, const QList<QPair<double, QVector4D>>& stops) {
    QImage image(size, size, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    QRadialGradient g(QPointF(size / 2.0, size / 2.0), size / 2.0);
    for (const auto& [at, c] : stops)
        g.setColorAt(at, QColor::fromRgbF(std::clamp(c.x(), 0.0f, 1.0f), std::clamp(c.y(), 0.0f, 1.0f),
                                          std::clamp(c.z(), 0.0f, 1.0f), std::clamp(c.w(), 0.0f, 1.0f)));
    p.fillRect(image.rect(), g);
    return image;
}

TexturePtr radial_texture(int size, const QList<QPair<double, QVector4D>>& stops) {
    TextureOptions options;
    options.srgb = true;
    options.wrap = TextureWrap::Clamp;
    return Texture::from_image(radial_gradient(size, stops), options);
}

TexturePtr spark_dot() {
    static TexturePtr dot = radial_texture(32, {{0, {1, 1, 1, 1}}, {0.4, {1, 1, 1, 0.6f}}, {1, {1, 1, 1, 0}}});
    return dot;
}

void run_on_frames(QWidget* stage, std::function<bool()> started, std::function<void()> start,
                   std::function<void(double)> step) {
    stage->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(&FrameLoop::instance(), &FrameLoop::frame, stage,
                     [stage, started = std::move(started), start = std::move(start),
                      step = std::move(step)](double delta) {
                         if (!started()) {
                             if (stage->parentWidget() || stage->isVisible()) start();
                             return;
                         }
                         step(delta);
                     });
}

EnvironmentPtr environment(std::shared_ptr<Sky> sky, const QVector3D& ambient, float ambient_energy,
                           float exposure) {
    auto env = std::make_shared<Environment>();
    env->sky = std::move(sky);
    env->reflections_from_sky = true;
    env->ambient_color = ambient;
    env->ambient_energy = ambient_energy;
    env->tonemap = Environment::Tonemap::Aces;
    env->exposure = exposure;
    env->white = 6.0f;
    return env;
}

DirectionalLight* add_light(Node3D* parent, double down, double turn, const QVector3D& colour, double energy,
                            double specular) {
    auto* light = new DirectionalLight(parent);
    light->set_rotation_degrees(QVector3D(float(-down), float(turn), 0));
    light->set_color(colour);
    light->set_energy(float(energy));
    light->set_specular(float(specular));
    return light;
}

StandardMaterialPtr additive_material(TexturePtr texture, bool billboard) {
    auto m = StandardMaterial::create();
    m->set_unshaded(true);
    m->set_transparency(StandardMaterial::Transparency::Alpha);
    m->set_blend_mode(StandardMaterial::BlendMode::Add);
    m->set_albedo_texture(std::move(texture));
    m->set_fog(false);
    if (billboard) m->set_billboard(StandardMaterial::Billboard::Enabled);
    return m;
}

StandardMaterialPtr spark_material() {
    auto m = additive_material(spark_dot());
    m->set_billboard(StandardMaterial::Billboard::Particles);
    m->set_vertex_color_albedo(true);
    return m;
}

AnimationPlayer* first_player(Node3D* model) {
    AnimationPlayer* found = nullptr;
    model->visit([&found](Node3D* n) {
        if (!found) found = qobject_cast<AnimationPlayer*>(n);
    });
    return found && !found->animation_names().isEmpty() ? found : nullptr;
}

} // namespace stage_parts
