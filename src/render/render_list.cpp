/*
 * Turns the node tree into the sorted draw lists of one frame. collect walks the tree to gather
 * geometry and lights, settles the order and number of lights, makes the items through
 * add_geometry, and then sorts indices of items into opaque, transparent, prepass and casters. The
 * order matters: items refer to lights by their position in directional and points, and casters
 * can be judged only when the bounds of the visible items are known. Items hold bare pointers into
 * the tree, so the list is good only while the tree stays as it was.
 */
#include "render_list.h"

#include "directional_light.h"
#include "geometry_node.h"
#include "instance_buffer.h"
#include "mesh.h"
#include "point_light.h"
#include "standard_material.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
// One shared material for surfaces without their own. The static reference keeps it alive, so
// items can hold a bare pointer to it.
MaterialPtr default_material() {
    static const MaterialPtr material = StandardMaterial::create();
    return material;
}

// The longest of the three axis columns, so uneven scaling is judged by its largest stretch.
float max_scale(const QMatrix4x4& m) {
    return std::max({m.column(0).toVector3D().length(), m.column(1).toVector3D().length(),
                     m.column(2).toVector3D().length()});
}

// Distance from p to the nearest point of the box; 0 inside. Per axis, only the part by which p
// lies outside counts.
float box_distance(const Aabb& box, const QVector3D& p) {
    const QVector3D lo = box.position(), hi = box.end();
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const float v = p[i] < lo[i] ? lo[i] - p[i] : p[i] > hi[i] ? p[i] - hi[i] : 0.0f;
        d2 += v * v;
    }
    return std::sqrt(d2);
}
} // namespace

void RenderList::collect(Node3D* root, const ViewSetup& view, bool shadows_wanted) {
    items.clear();
    opaque.clear(), transparent.clear(), prepass.clear(), casters.clear();
    directional.clear(), points.clear();
    _geometry.clear();
    shadow_light = nullptr;
    node_count = object_count = 0;
    // Starts at the largest value so that add_geometry can lower it with std::min.
    caster_reach = std::numeric_limits<float>::max();
    if (!root) return;
    walk(root, true);

    const Frustum frustum(view.projection * view.view);
    // The shadow caster goes first; at most four directional lights.
    auto shadowed = std::find_if(directional.begin(), directional.end(),
                                 [](DirectionalLight* l) { return l->shadow_enabled(); });
    if (shadows_wanted && shadowed != directional.end()) {
        shadow_light = *shadowed;
        // Moves the shadow light to the front and keeps the order of the others. It has to come
        // before the cut to four, or a shadow light in fifth place would be lost.
        std::rotate(directional.begin(), shadowed, shadowed + 1);
    }
    if (int(directional.size()) > MAX_DIRECTIONAL) directional.resize(MAX_DIRECTIONAL);
    // Drops lights that give no light or whose sphere of reach misses the view.
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&](PointLight* l) {
                                    return l->energy() <= 0 || l->range() <= 0 ||
                                           !frustum.intersects_sphere(l->world_position(), l->range());
                                }),
                 points.end());
    if (int(points.size()) > MAX_POINTS) {
        // With too many lights the 64 nearest to the camera stay. pick_lights relies on this
        // limit, as its candidate array has exactly that many places.
        std::partial_sort(points.begin(), points.begin() + MAX_POINTS, points.end(),
                          [&](PointLight* a, PointLight* b) {
                              return (a->world_position() - view.position).lengthSquared() <
                                     (b->world_position() - view.position).lengthSquared();
                          });
        points.resize(MAX_POINTS);
    }

    for (GeometryNode* g : _geometry)
        add_geometry(g, view, frustum);

    // The box around everything visible: only shadows that can fall into it matter.
    std::optional<Aabb> receivers;
    for (const DrawItem& item : items)
        if (item.visible) receivers = receivers ? receivers->merged(item.bounds) : item.bounds;
    for (int i = 0; i < int(items.size()); ++i) {
        const DrawItem& item = items[size_t(i)];
        // Independent of the test below: an item can be both drawn and a caster, and one outside
        // the view can still throw its shadow into it.
        if (item.caster && receivers && shades_anything_seen(item.bounds, frustum, *receivers))
            casters.push_back(i);
        if (!item.visible) continue;
        if (item.state.transparent()) {
            transparent.push_back(i);
            // Prepass items stay in the transparent list too, so they appear in both.
            if (item.state.depth_prepass) prepass.push_back(i);
        } else {
            opaque.push_back(i);
        }
    }
    // Front to back by the farthest corner: what lies behind everything else (grounds, large
    // backdrops) comes last, and the depth test spares its hidden pixels the shading, which on a
    // software rasterizer is most of a frame. Material changes cost little beside that.
    std::sort(opaque.begin(), opaque.end(), [&](int a, int b) {
        const DrawItem &x = items[size_t(a)], &y = items[size_t(b)];
        // Surfaces of one node share their bounds and so tie here; the material then decides,
        // which groups equal materials.
        if (x.far_depth != y.far_depth) return x.far_depth < y.far_depth;
        return x.material->uid() < y.material->uid();
    });
    // Lower priority first, then the farthest first, so nearer surfaces blend over those behind
    // them. The stable sort keeps tree order among equals, which avoids flicker between frames.
    std::stable_sort(transparent.begin(), transparent.end(), [&](int a, int b) {
        const DrawItem &x = items[size_t(a)], &y = items[size_t(b)];
        if (x.priority != y.priority) return x.priority < y.priority;
        return x.depth > y.depth;
    });
    if (casters.empty()) caster_reach = 0;
}

// Adds the node and its descendants, parents before children. A hidden node hides its whole
// subtree, but the walk goes on below it so that node_count covers the full tree.
void RenderList::walk(Node3D* node, bool visible) {
    ++node_count;
    visible = visible && node->visible();
    if (visible) {
        if (auto* g = qobject_cast<GeometryNode*>(node))
            _geometry.push_back(g);
        else if (auto* d = qobject_cast<DirectionalLight*>(node))
            directional.push_back(d);
        else if (auto* p = qobject_cast<PointLight*>(node))
            points.push_back(p);
    }
    for (Node3D* child : node->child_nodes())
        walk(child, visible);
}

void RenderList::add_geometry(GeometryNode* g, const ViewSetup& view, const Frustum& frustum) {
    const GeometryNode::DrawSource src = g->draw_source();
    if (!src.mesh || src.mesh->surface_count() == 0) return;
    if (src.instances && src.instance_count <= 0) return;
    const Aabb bounds = g->cull_bounds();
    // The camera's mask and the frustum decide only about drawing; a node that fails them can
    // still be a caster.
    const bool in_view = g->cast_shadow() != GeometryNode::ShadowCasting::ShadowsOnly &&
                         (g->layers() & view.cull_mask) && frustum.intersects(bounds);
    const bool caster = shadow_light && g->cast_shadow() != GeometryNode::ShadowCasting::Off;
    if (!in_view && !caster) return;

    DrawItem base;
    base.node = g;
    base.mesh = src.mesh;
    base.instances = src.instances;
    base.instance_count = src.instance_count;
    base.transform = src.transform;
    base.bounds = bounds;
    // Measured along the view direction, not as the straight distance to the eye.
    base.depth = QVector3D::dotProduct(bounds.center() - view.position, view.forward);
    base.far_depth = base.depth;
    for (int c = 0; c < 8; ++c)
        base.far_depth =
            std::max(base.far_depth, QVector3D::dotProduct(bounds.corner(c) - view.position, view.forward));
    // An item that only casts a shadow keeps empty light lists.
    if (in_view) pick_lights(bounds, g->layers(), g->light_limit(), view.position, base);

    // Level of detail: the coarsest list whose error stays under the threshold on screen.
    float pixels_per_unit = 0;
    if (in_view) {
        if (view.orthographic)
            pixels_per_unit = float(view.size.height()) / std::max(view.ortho_height, 1e-6f);
        else
            pixels_per_unit =
                float(view.size.height()) /
                (2.0f * view.tan_half_fov * std::max(box_distance(bounds, view.position), 0.05f));
        // Level errors are in mesh units, so the node's scale is needed to compare them with
        // pixels.
        pixels_per_unit *= max_scale(src.transform);
    }

    bool any_visible = false;
    for (int s = 0; s < src.mesh->surface_count(); ++s) {
        const Mesh::Surface& surface = src.mesh->surface(s);
        if (surface.arrays.vertex_count() == 0) continue;
        DrawItem item = base;
        item.surface = s;
        MaterialPtr material = g->surface_material(s);
        item.material = material ? material.get() : default_material().get();
        item.state = item.material->state();
        item.priority = item.material->render_priority();
        item.visible = in_view;
        // Transparent surfaces and shaders that write their own position cast no shadow.
        item.caster = caster && !item.state.transparent() && !item.material->shader()->writes_position();
        // The last level that passes wins. At 108 pixels per unit and a threshold of 1, an error
        // of 0.005 gives 0.54 and passes, while 0.02 gives 2.16 and does not. Items outside the
        // view keep full detail.
        if (in_view && view.lod_threshold > 0)
            for (size_t level = 0; level < surface.lods.size(); ++level)
                if (surface.lods[level].error * pixels_per_unit < view.lod_threshold)
                    item.lod = int(level) + 1;
        // The node passed, but this surface may not: a transparent one outside the view has no
        // use.
        if (!item.visible && !item.caster) continue;
        any_visible = any_visible || item.visible;
        if (item.caster) {
            const Aabb& b = bounds;
            // The corner nearest to the light along its direction. It is counted before
            // shades_anything_seen sorts out casters, so caster_reach may be lower than the
            // remaining ones need, but not higher.
            const QVector3D dir = shadow_light->direction();
            float lowest = std::numeric_limits<float>::max();
            for (int c = 0; c < 8; ++c)
                lowest = std::min(lowest, QVector3D::dotProduct(b.corner(c), dir));
            caster_reach = std::min(caster_reach, lowest);
        }
        items.push_back(item);
    }
    // Counts nodes with something visible, not surfaces.
    if (any_visible) ++object_count;
}

// A shadow runs from its caster along the light until it meets a receiver, and every receiver
// lies above the lowest point of the receivers' box: the caster's box swept that far along the
// light holds every shadow it casts on them. One that misses the view or the receivers shades
// nothing seen.
bool RenderList::shades_anything_seen(const Aabb& caster, const Frustum& frustum, const Aabb& receivers) const {
    const QVector3D dir = shadow_light->direction();
    if (dir.y() > -1e-3f) return true; // a level or rising light: its shadows are not bounded below
    // From the caster's top to the receivers' floor, measured along the light. With a drop of 10
    // and a direction of (0.6, -0.8, 0) the reach is 12.5, which moves the box by (7.5, -10, 0).
    const float reach = std::max(caster.end().y() - receivers.position().y(), 0.0f) / -dir.y();
    // The box around the start and end positions contains the whole sweep. It is larger than the
    // sweep, so a caster may be kept needlessly but not lost.
    const Aabb swept = caster.merged(Aabb(caster.position() + dir * reach, caster.size()));
    return swept.intersects(receivers) && frustum.intersects(swept);
}

void RenderList::pick_lights(const Aabb& box, quint32 layers, int limit, const QVector3D& eye,
                             DrawItem& item) const {
    item.dir_mask = 0;
    // Bit i stands for directional[i], so the list must not be reordered after this.
    for (size_t i = 0; i < directional.size(); ++i)
        if (directional[i]->cull_mask() & layers) item.dir_mask |= 1 << i;
    struct Candidate {
        int index;
        float distance, eye_distance;
    };
    std::array<Candidate, MAX_POINTS> found;
    int n = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const PointLight* l = points[i];
        if (!(l->cull_mask() & layers)) continue;
        const float d = box_distance(box, l->world_position());
        // A light counts only if its range reaches the node's box.
        if (d < l->range()) found[size_t(n++)] = {int(i), d, (l->world_position() - eye).lengthSquared()};
    }
    // Nearest to the object first; lights inside a large object's box go by nearness to the eye.
    const int keep = std::min(n, std::clamp(limit, 0, DrawItem::MAX_LIGHTS));
    std::partial_sort(found.begin(), found.begin() + keep, found.begin() + n,
                      [](const Candidate& a, const Candidate& b) {
                          // Lights inside the box all have distance 0, so the eye distance decides
                          // among them.
                          if (a.distance != b.distance) return a.distance < b.distance;
                          return a.eye_distance < b.eye_distance;
                      });
    // Only the first point_count entries of points are meaningful; the rest keep their initial 0,
    // which is also a valid index.
    item.point_count = keep;
    for (int k = 0; k < keep; ++k)
        item.points[size_t(k)] = found[size_t(k)].index;
}
