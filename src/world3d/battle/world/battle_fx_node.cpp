/*
 * Copies the effects layer's results into scene nodes: pool buffers go to instanced meshes in
 * `end_frame`, shield slots to bubble nodes in `update_shields` and `clear`. Changes made through
 * `fx()` therefore stay unseen until one of these runs. The pools are made at full capacity, and
 * later only their buffers and visible counts change.
 */
#include "battle_fx_node.h"

#include "instanced_mesh_node.h"
#include "mesh_node.h"
#include "primitives.h"

namespace Battle {

namespace {
constexpr float BOUNDS = 8000.0f;

ShaderMaterialPtr shader_material(const QString& name, int priority) {
    auto m = ShaderMaterial::load("world3d/shaders/" + name);
    if (!m)
        m = ShaderMaterial::create(
            Shader::from_source("void fragment() { ALBEDO = vec3(1.0, 0.0, 1.0); }", name));
    m->set_render_priority(priority);
    return m;
}

InstancedMeshNode* pool(Node3D* parent, const QString& name, MeshPtr mesh, MaterialPtr material, int count,
                        bool per_instance_data) {
    auto* node = new InstancedMeshNode(parent);
    node->set_name(name);
    node->set_mesh(std::move(mesh));
    node->set_material_override(std::move(material));
    node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    node->set_custom_bounds(
        Aabb(QVector3D(-BOUNDS, -BOUNDS, -BOUNDS) * 0.5f, QVector3D(BOUNDS, BOUNDS, BOUNDS)));
    node->set_use_colors(per_instance_data);
    node->set_use_custom_data(per_instance_data);
    node->set_instance_count(count);
    // Nothing is drawn until `end_frame` sets the first live count.
    node->set_visible_instance_count(0);
    return node;
}

MeshPtr beam_quad() {
    SurfaceArrays a = Primitives::quad_arrays(QVector2D(1, 1));
    // Lifts the quad by half its height, so that a quad centred on the origin runs from y = 0 to
    // 1. Stretching an instance along y then moves its far end and leaves its base in place.
    for (QVector3D& p : a.positions)
        p += QVector3D(0, 0.5f, 0);
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(a));
    return mesh;
}
} // namespace

MeshPtr shard_mesh(MaterialPtr material) {
    static const QVector3D P[6] = {{-0.5f, -0.22f, -0.3f},  {0.3f, -0.28f, -0.42f}, {0.55f, -0.16f, 0.22f},
                                   {-0.28f, -0.24f, 0.44f}, {-0.22f, 0.3f, -0.12f}, {0.26f, 0.34f, 0.08f}};
    static const int T[8][3] = {{0, 1, 4}, {1, 5, 4}, {1, 2, 5}, {2, 3, 5},
                                {3, 4, 5}, {3, 0, 4}, {0, 3, 1}, {1, 3, 2}};
    SurfaceArrays a;
    auto add_face = [&a](const QVector3D& f, const QVector3D& s, const QVector3D& t) {
        // Swapping the last two corners reverses both winding and normal: (0,0,0), (1,0,0),
        // (0,1,0) gives (0, 0, -1), and the swapped order gives (0, 0, 1). Corners are not shared
        // between faces, which keeps the shading flat and makes 8 * 2 * 3 = 48 vertices.
        const QVector3D n = QVector3D::crossProduct(t - f, s - f).normalized();
        for (const QVector3D& v : {f, s, t}) {
            a.positions.push_back(v);
            a.normals.push_back(n);
            a.colors.push_back(QVector4D(0.9f, 0.55f, 0.5f, 1));
        }
    };
    for (const auto& t : T) {
        add_face(P[t[0]], P[t[1]], P[t[2]]);
        add_face(P[t[0]], P[t[2]], P[t[1]]);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(a), std::move(material), "steel_dark");
    return mesh;
}

BattleFxNode::BattleFxNode(MaterialPtr shard_material, Node3D* parent) : Node3D(parent) {
    set_name("Effekte");
    _sprites = pool(this, "Lichtflecken", Primitives::quad(QVector2D(1, 1)),
                    shader_material("battle_sprite", 2), BattleFx::MAX_SPRITES, true);
    _beams =
        pool(this, "Strahlen", beam_quad(), shader_material("battle_beam", 2), BattleFx::MAX_BEAMS, true);
    // No override here: the shards' material sits on the mesh's own surface. They also carry no
    // per-instance colour or custom data.
    _shards = pool(this, "Splitter", shard_mesh(shard_material), nullptr, BattleFx::MAX_SHARDS, false);
    const MeshPtr sphere = Primitives::sphere(1, 28, 14);
    for (int i = 0; i < BattleFx::SHIELDS; ++i) {
        auto* node = new MeshNode(sphere, this);
        node->set_name(QString("Schild %1").arg(i));
        // Each bubble needs its own material, because colour and hits are set as material
        // parameters; the sphere mesh can be shared.
        _shield_mats[std::size_t(i)] = shader_material("battle_shield", 1);
        node->set_material_override(_shield_mats[std::size_t(i)]);
        node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        node->set_visible(false);
        _shield_nodes[std::size_t(i)] = node;
    }
}

void BattleFxNode::clear() {
    _fx.clear();
    // Shards and shields disappear at once; the sprite and beam counts are next set in
    // `end_frame`.
    _shards->set_visible_instance_count(0);
    _sync_shields();
}

void BattleFxNode::update_shields(double dt, const std::function<Xform(int)>& center) {
    _fx.update_shields(dt, center);
    _sync_shields();
}

void BattleFxNode::_sync_shields() {
    for (int i = 0; i < BattleFx::SHIELDS; ++i) {
        const BattleFx::ShieldSlot& slot = _fx.shields()[std::size_t(i)];
        MeshNode* node = _shield_nodes[std::size_t(i)];
        const bool shown = slot.unit != BattleFx::FREE && slot.shown;
        node->set_visible(shown);
        if (!shown) continue;
        const Basis& b = slot.xf.basis;
        const QVector3D& o = slot.xf.origin;
        // QMatrix4x4 takes its values row by row, so the basis vectors are spread out as columns,
        // with the origin as the fourth. Passing them as rows would transpose the rotation.
        node->set_transform(QMatrix4x4(b.x.x(), b.y.x(), b.z.x(), o.x(), b.x.y(), b.y.y(), b.z.y(), o.y(),
                                       b.x.z(), b.y.z(), b.z.z(), o.z(), 0, 0, 0, 1));
        ShaderMaterial& m = *_shield_mats[std::size_t(i)];
        m.set_param("color", slot.color);
        for (int h = 0; h < 4; ++h)
            m.set_param(QString("hit%1").arg(h), BattleFx::hit_value(slot, h));
    }
}

void BattleFxNode::end_frame() {
    // The layer must finish its frame before its buffers and live counts are read.
    _fx.end_frame();
    _sprites->set_buffer(_fx.sprite_buffer());
    _sprites->set_visible_instance_count(_fx.live_sprites());
    _beams->set_buffer(_fx.beam_buffer());
    _beams->set_visible_instance_count(_fx.live_beams());
    // With no live shards the upload is skipped, but the count is still set, so a count of 0 hides
    // what the old buffer holds.
    if (_fx.live_shards() > 0) _shards->set_buffer(_fx.shard_buffer());
    _shards->set_visible_instance_count(_fx.live_shards());
}

} // namespace Battle
