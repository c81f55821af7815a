/*
 * Finds the nearest thing a ray hits in a node tree. `walk` goes down the tree and hands each
 * mesh, or each copy of an instanced one, to `test_transform`, which tries the box first and the
 * triangles second. The hits meet in one `Best`, compared by distance.
 */
#include "scene_picker.h"

#include "geometry_node.h"
#include "instance_buffer.h"
#include "mesh.h"

namespace {
// The comparison is strict, so of two hits at equal distance the one met first stays.
struct Best {
    std::optional<PickHit> hit;
    void offer(const PickHit& h) {
        if (!hit || h.distance < hit->distance) hit = h;
    }
};

// Nearest triangle of a mesh along a ray given in the mesh's frame; the distance is in that frame.
std::optional<std::pair<float, std::pair<int, QVector3D>>> triangle_hit(const Mesh& mesh, const Ray& local) {
    std::optional<std::pair<float, std::pair<int, QVector3D>>> best;
    for (int s = 0; s < mesh.surface_count(); ++s) {
        const SurfaceArrays& a = mesh.arrays(s);
        // The small margin gives a flat surface, whose box has no thickness, something for the ray
        // to hit.
        if (!local.intersect(mesh.surface(s).bounds.grown(1e-4f))) continue;
        const int n = a.index_count();
        // Three indices make a triangle; an incomplete group at the end is passed over.
        for (int i = 0; i + 2 < n; i += 3) {
            const QVector3D& p0 = a.positions[a.index(i)];
            const QVector3D& p1 = a.positions[a.index(i + 1)];
            const QVector3D& p2 = a.positions[a.index(i + 2)];
            if (auto t = local.intersect_triangle(p0, p1, p2); t && (!best || *t < best->first))
                best = {{*t, {s, QVector3D::crossProduct(p1 - p0, p2 - p0).normalized()}}};
        }
    }
    return best;
}

// One camera-facing surface is enough to have the whole mesh picked by its box.
bool billboarded(GeometryNode* g, const Mesh& mesh) {
    for (int s = 0; s < mesh.surface_count(); ++s)
        if (MaterialPtr m = g->surface_material(s); m && m->state().billboard != 0) return true;
    return false;
}

void test_transform(GeometryNode* g, const Mesh& mesh, const QMatrix4x4& transform, int instance,
                    const Ray& ray, bool triangles, Best& best) {
    const Aabb box = mesh.bounds().transformed(transform);
    const auto box_t = ray.intersect(box.grown(1e-4f));
    if (!box_t) return;
    if (!triangles || billboarded(g, mesh)) {
        // A box hit has no surface, and its normal simply points back along the ray.
        best.offer({g, instance, -1, ray.at(*box_t), -ray.direction(), *box_t});
        return;
    }
    bool invertible = false;
    const QMatrix4x4 inverse = transform.inverted(&invertible);
    // A transform with a zero scale has no inverse, so there is no mesh frame to test in.
    if (!invertible) return;
    const Ray local = ray.transformed(inverse);
    const auto hit = triangle_hit(mesh, local);
    if (!hit) return;
    // Distances in the mesh's frame change with its scale, so the hit is mapped back and measured
    // in the world; only then can hits on different nodes be compared.
    const QVector3D world = transform.map(local.at(hit->first));
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
    const QVector3D normal = inverse.transposed().mapVector(hit->second.second).normalized();
    best.offer({g, instance, hit->second.first, world, normal, (world - ray.origin()).length()});
}

void walk(Node3D* node, const Ray& ray, quint32 mask, bool triangles, Best& best) {
    // A hidden node hides its whole subtree, while one on another layer is skipped alone and its
    // children are still visited.
    if (!node->visible()) return;
    if (auto* g = qobject_cast<GeometryNode*>(node);
        g && (g->layers() & mask) && g->cast_shadow() != GeometryNode::ShadowCasting::ShadowsOnly) {
        const GeometryNode::DrawSource src = g->draw_source();
        if (src.mesh && ray.intersect(g->cull_bounds())) {
            if (src.instances) {
                const auto& data = src.instances->data();
                const int stride = src.instances->stride();
                for (int i = 0; i < src.instance_count; ++i) {
                    QMatrix4x4 m;
                    const float* p = &data[size_t(i) * size_t(stride)];
                    // Each copy begins with three rows of four floats; the fourth row keeps the
                    // identity's 0, 0, 0, 1.
                    for (int row = 0; row < 3; ++row)
                        for (int col = 0; col < 4; ++col)
                            m(row, col) = p[row * 4 + col];
                    test_transform(g, *src.mesh, src.transform * m, i, ray, triangles, best);
                }
            } else {
                test_transform(g, *src.mesh, src.transform, -1, ray, triangles, best);
            }
        }
    }
    for (Node3D* child : node->child_nodes())
        walk(child, ray, mask, triangles, best);
}
} // namespace

std::optional<PickHit> ScenePicker::intersect(Node3D* root, const Ray& ray, quint32 layer_mask,
                                              bool triangles) {
    Best best;
    if (root) walk(root, ray, layer_mask, triangles, best);
    return best.hit;
}
