/*
 * Builds the plinth as a small node tree under the pivot, with shapes sized from the radius and
 * glowing parts coloured from the accent, which is first converted to linear light. The glowing
 * parts share one unshaded material recipe and cast no shadow; the disc alone is a lit metal. The
 * two soft textures are drawn once and kept for the process, so later plinths reuse them.
 */
#include "model_plinth.h"

#include "instanced_mesh_node.h"
#include "mesh_node.h"
#include "primitives.h"
#include "standard_material.h"
#include "texture.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVector2D>
#include <QtMath>
#include <cmath>

namespace {
QVector3D linear(const QColor& c) {
    auto one = [](double v) { return float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4)); };
    return QVector3D(one(c.redF()), one(c.greenF()), one(c.blueF()));
}

// White with an alpha running through `stops` (share of the radius, alpha), made once per size.
TexturePtr radial(int size, const QList<QPair<double, double>>& stops) {
    QImage image(size, size, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QRadialGradient gradient(QPointF(size / 2.0, size / 2.0), size / 2.0);
    for (const auto& [at, alpha] : stops)
        gradient.setColorAt(at, QColor(255, 255, 255, int(std::lround(alpha * 255))));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    TextureOptions options;
    options.wrap = TextureWrap::Clamp;
    return Texture::from_image(image, options);
}

TexturePtr floor_glow_texture() {
    static TexturePtr t = radial(128, {{0.0, 0.42}, {0.55, 0.1}, {1.0, 0.0}});
    return t;
}

TexturePtr halo_texture() {
    // On the halo's plane of side 3.4 r the gradient's radius is 1.7 r, so the brightest band at
    // 0.62 lies at about 1.05 r, just past the disc's wider radius of 1.04 r.
    static TexturePtr t = radial(256, {{0.0, 0.0}, {0.52, 0.0}, {0.62, 0.34}, {1.0, 0.0}});
    return t;
}

// Without a texture the result is opaque; with one it adds its light to what lies behind, so the
// texture's transparent parts leave no edge.
StandardMaterialPtr glow(const QVector3D& colour, const TexturePtr& texture = {}) {
    auto m = StandardMaterial::create();
    m->set_unshaded(true);
    m->set_albedo(colour);
    if (texture) {
        m->set_albedo_texture(texture);
        m->set_transparency(StandardMaterial::Transparency::Alpha);
        m->set_blend_mode(StandardMaterial::BlendMode::Add);
        m->set_double_sided(true);
    }
    return m;
}

template <class N> N* no_shadow(N* node) {
    node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    return node;
}

MeshNode* ring(Node3D* parent, float radius, float half, const QVector3D& colour) {
    auto* n = no_shadow(new MeshNode(Primitives::torus(radius - half, radius + half, 96, 8), parent));
    n->set_material_override(glow(colour));
    n->set_position(QVector3D(0, -0.015f, 0));
    return n;
}

MeshNode* flat(Node3D* parent, float side, float below, const TexturePtr& texture, const QVector3D& colour) {
    auto* n = no_shadow(new MeshNode(Primitives::plane(QVector2D(side, side)), parent));
    n->set_material_override(glow(colour, texture));
    n->set_position(QVector3D(0, -below, 0));
    return n;
}
} // namespace

Node3D* model_plinth::build(Node3D* pivot, float r, bool ship, const QColor& accent) {
    const QVector3D colour = linear(accent);
    auto* root = new Node3D(pivot);
    root->set_name("plinth");

    auto* disc = new MeshNode(Primitives::cylinder(r, 1.04f * r, 0.28f, 72, 1), root);
    disc->set_name("plinth_disc");
    auto metal = StandardMaterial::create();
    metal->set_albedo(QVector3D(0.075f, 0.095f, 0.135f));
    metal->set_metallic(0.85f);
    metal->set_roughness(0.34f);
    disc->set_material_override(metal);
    disc->set_position(QVector3D(0, -0.16f, 0));

    ring(root, 0.985f * r, 0.04f, colour * 1.7f)->set_name("plinth_ring_outer");
    ring(root, 0.8f * r, 0.018f, colour)->set_name("plinth_ring_inner");

    auto* ticks = no_shadow(new InstancedMeshNode(root));
    ticks->set_name("plinth_ticks");
    ticks->set_mesh(Primitives::box(QVector3D(0.035f, 0.012f, 0.07f) * r));
    ticks->set_material_override(glow(colour * 0.75f));
    ticks->set_instance_count(TICKS);
    for (int i = 0; i < TICKS; ++i) {
        const float a = 360.0f * float(i) / TICKS;
        // Each fourth tick is longer, which makes 12 long ones among the 48, set 7.5 degrees
        // apart.
        const float length = i % 4 == 0 ? 1.9f : 1.0f;
        const float rad = qDegreesToRadians(a);
        // Long ticks sit slightly further in, at 0.862 r against 0.88 r, so most of their extra
        // length points inwards.
        const float dist = r * (0.9f - 0.02f * length);
        QMatrix4x4 m;
        m.translate(std::sin(rad) * dist, -0.012f, std::cos(rad) * dist);
        // The calls apply to the box in reverse: it is stretched along its own z first, then
        // turned so that z points outwards, then moved into place. Scaling before the turn would
        // skew the ticks.
        m.rotate(a, 0, 1, 0);
        m.scale(1, 1, length);
        ticks->set_instance_transform(i, m);
    }

    if (ship) flat(root, 1.9f * r, 0.008f, floor_glow_texture(), colour)->set_name("plinth_floor_glow");
    flat(root, 3.4f * r, 0.3f, halo_texture(), colour)->set_name("plinth_halo");
    return root;
}
