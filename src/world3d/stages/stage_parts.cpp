/*
 * Builds textures, lights and materials for the stage scenes, and ties effect layers and frame
 * callbacks to a stage's lifetime. `follow_stage` hangs an event filter on the stage that
 * re-places the layer whenever the stage moves or changes. `run_on_frames` connects a stage to the
 * frame loop, first starting it and then stepping it. The spark look is a chain: `spark_material`
 * takes the one shared `spark_dot`, which is painted by `radial_gradient` and uploaded by
 * `radial_texture`.
 */
#include "stage_parts.h"

#include "animation_player.h"
#include "directional_light.h"
#include "frame_loop.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>

namespace stage_parts {

namespace {
// How far the effects reach past a stage's edges: the rays 0.62 of the larger side from the
// centre, the halo's shock ring 0.6 of the smaller side.
int bleed_of(const QSize& stage) {
    // The 0.62 has to match `reach_of` in the rays, or their tips are cut off. A 410 x 300 stage
    // gives 254.2 - 150 = 104.2, rounded up to 105, plus 2 spare points: 107.
    const double reach = 0.62 * std::max(stage.width(), stage.height());
    return int(std::ceil(std::max(reach - 0.5 * std::min(stage.width(), stage.height()), 0.0))) + 2;
}

// Lives as a child of the stage, so it ends with it and takes the layer along. Both pointers are
// QPointers because the layer is normally the stage's sibling and their common parent may delete
// it first; the destructor then deletes null.
class LayerFollower : public QObject {
public:
    LayerFollower(QWidget* stage, StageLayer* layer) : QObject(stage), _stage(stage), _layer(layer) {
        stage->installEventFilter(this);
        _place();
    }
    ~LayerFollower() override { delete _layer.data(); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            _place();
            break;
        default:
            break;
        }
        // The filter only watches; returning false lets the stage handle the event itself.
        return false;
    }

private:
    void _place() {
        // If placing the layer sends a watched event back to the stage, `_placing` ends the nested
        // call at once.
        if (!_layer || !_stage || _placing) return;
        _placing = true;
        QWidget* parent = _stage->parentWidget();
        QWidget* host = parent ? parent : _stage.data();
        // Qt hides a widget when its parent is set, so this happens only on a real change and
        // before the visibility is set below. `stackUnder` also needs both widgets under the same
        // parent.
        if (_layer->parentWidget() != host) _layer->setParent(host);
        if (parent) {
            const int bleed = bleed_of(_stage->size());
            _layer->bleed = bleed;
            _layer->setGeometry(_stage->geometry().adjusted(-bleed, -bleed, bleed, bleed));
            _layer->stackUnder(_stage);
            // `isHidden` stays false while only an ancestor is invisible, so the layer appears
            // together with the stage once that ancestor is shown.
            _layer->setVisible(!_stage->isHidden());
        } else {
            // As a child the layer is clipped to the stage, so there is no room for a bleed, and
            // its geometry is in the stage's own coordinates.
            _layer->bleed = 0;
            _layer->setGeometry(_stage->rect());
            _layer->show();
        }
        _placing = false;
    }

    QPointer<QWidget> _stage;
    QPointer<StageLayer> _layer;
    bool _placing = false;
};
} // namespace

void follow_stage(QWidget* stage, StageLayer* layer) { new LayerFollower(stage, layer); }

QImage radial_gradient(int size, const QList<QPair<double, QVector4D>>& stops) {
    QImage image(size, size, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Source mode writes the gradient's alpha straight into the picture instead of blending it.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // For size 32 the radius is 16, so a stop at 0.4 lies 6.4 pixels out. The corners lie beyond
    // the radius and take the last stop's colour; end with alpha 0 for a round dot.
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
    // Made on the first call and then shared by all callers.
    static TexturePtr dot = radial_texture(32, {{0, {1, 1, 1, 1}}, {0.4, {1, 1, 1, 0.6f}}, {1, {1, 1, 1, 0}}});
    return dot;
}

void run_on_frames(QWidget* stage, std::function<bool()> started, std::function<void()> start,
                   std::function<void(double)> step) {
    stage->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With `stage` as the context object, Qt drops the connection when the stage is destroyed, so
    // the callbacks never see a dead stage.
    QObject::connect(&FrameLoop::instance(), &FrameLoop::frame, stage,
                     [stage, started = std::move(started), start = std::move(start),
                      step = std::move(step)](double delta) {
                         if (!started()) {
                             // The starting frame does not step. As long as `started` keeps saying
                             // no, `start` is called again on the next frame.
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
    // `down` 50 and `turn` 30 become the rotation (-50, 30, 0).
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
    // Set after `additive_material`, which was called without its own billboard mode.
    m->set_billboard(StandardMaterial::Billboard::Particles);
    m->set_vertex_color_albedo(true);
    return m;
}

AnimationPlayer* first_player(Node3D* model) {
    AnimationPlayer* found = nullptr;
    model->visit([&found](Node3D* n) {
        // Keeps the first player met; later ones are not considered, even when the first turns out
        // to hold no animation.
        if (!found) found = qobject_cast<AnimationPlayer*>(n);
    });
    return found && !found->animation_names().isEmpty() ? found : nullptr;
}

} // namespace stage_parts
