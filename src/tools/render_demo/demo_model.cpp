/*
 * Builds a small animated glTF model in memory and writes it as one binary file. A writer gathers
 * raw bytes in a single buffer, and its helpers append entries to the model's lists and return
 * their indices for the next step: bytes become a view, a view an accessor, and accessors feed a
 * mesh or an animation sampler. Nodes, scene and animation refer to each other by index as well,
 * so the order of the lists matters. The buffer joins the model only in the final write.
 */
#include "demo_model.h"

#include "primitives.h"

#include <QFile>
#include <QQuaternion>
#include <cmath>
#include <tiny_gltf.h>

namespace {
class ModelWriter {
public:
    tinygltf::Model model;

    // Stores the floats as a new view; `data` must hold `count` times the components of `type`.
    // With `positions` set, three floats are read per element, so that flag fits VEC3 data only.
    int accessor(const std::vector<float>& data, int type, size_t count, bool positions = false) {
        // The local variable hides the method of the same name even in its own initialiser, hence
        // `this->`.
        const int view = this->view(data.data(), data.size() * 4);
        tinygltf::Accessor a;
        a.bufferView = view;
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.count = count;
        a.type = type;
        if (positions) {
            // glTF requires bounds on POSITION accessors. They start inverted so that the first
            // vertex sets both; without vertices they stay inverted.
            a.minValues = {1e9, 1e9, 1e9};
            a.maxValues = {-1e9, -1e9, -1e9};
            for (size_t i = 0; i < count; ++i)
                for (size_t k = 0; k < 3; ++k) {
                    a.minValues[k] = std::min(a.minValues[k], double(data[i * 3 + k]));
                    a.maxValues[k] = std::max(a.maxValues[k], double(data[i * 3 + k]));
                }
        }
        model.accessors.push_back(a);
        return int(model.accessors.size()) - 1;
    }

    // Each call adds a material of its own, even when the name repeats.
    int mesh(const SurfaceArrays& s, const std::string& material_name, const std::vector<double>& color,
             const std::vector<double>& emission, float metallic, float roughness) {
        std::vector<float> pos, nrm;
        for (const QVector3D& p : s.positions)
            pos.insert(pos.end(), {p.x(), p.y(), p.z()});
        for (const QVector3D& n : s.normals)
            nrm.insert(nrm.end(), {n.x(), n.y(), n.z()});
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.attributes["POSITION"] = accessor(pos, TINYGLTF_TYPE_VEC3, s.positions.size(), true);
        prim.attributes["NORMAL"] = accessor(nrm, TINYGLTF_TYPE_VEC3, s.normals.size());
        const int view = this->view(s.indices.data(), s.indices.size() * 4);
        tinygltf::Accessor ia;
        ia.bufferView = view;
        ia.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        ia.count = s.indices.size();
        ia.type = TINYGLTF_TYPE_SCALAR;
        model.accessors.push_back(ia);
        prim.indices = int(model.accessors.size()) - 1;
        tinygltf::Material m;
        m.name = material_name;
        m.pbrMetallicRoughness.baseColorFactor = color;
        m.pbrMetallicRoughness.metallicFactor = metallic;
        m.pbrMetallicRoughness.roughnessFactor = roughness;
        m.emissiveFactor = emission;
        model.materials.push_back(m);
        prim.material = int(model.materials.size()) - 1;
        tinygltf::Mesh mesh;
        mesh.primitives.push_back(prim);
        model.meshes.push_back(mesh);
        return int(model.meshes.size()) - 1;
    }

    int view(const void* data, size_t size) {
        // glTF wants 4-byte components aligned, so the padding must come before the offset is
        // taken: with 6 bytes stored, two zeros follow and the view starts at 8.
        while (_bytes.size() % 4)
            _bytes.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = _bytes.size();
        v.byteLength = size;
        const auto* p = static_cast<const unsigned char*>(data);
        _bytes.insert(_bytes.end(), p, p + size);
        model.bufferViews.push_back(v);
        return int(model.bufferViews.size()) - 1;
    }

    // Call this last, since it copies the bytes gathered so far into buffer 0, to which the views
    // refer.
    bool write(const QString& path) {
        tinygltf::Buffer buffer;
        buffer.data = _bytes;
        model.buffers = {buffer};
        tinygltf::TinyGLTF writer;
        return writer.WriteGltfSceneToFile(&model, QFile::encodeName(path).toStdString(), true, true, false,
                                           true);
    }

private:
    std::vector<unsigned char> _bytes;
};
} // namespace

bool write_demo_model(const QString& path) {
    ModelWriter w;
    w.model.asset.version = "2.0";
    SurfaceArrays base = Primitives::cylinder_arrays(0.35f, 0.6f, 2.0f, 24, 1, true, true);
    // Raising the vertices by half the height, not the node, keeps the tower's origin at its foot,
    // from which the children's offsets count.
    for (QVector3D& p : base.positions)
        p += QVector3D(0, 1, 0);
    SurfaceArrays head = Primitives::box_arrays(QVector3D(1.2f, 0.35f, 0.5f));
    SurfaceArrays band = Primitives::torus_arrays(0.62f, 0.72f, 32, 8);
    const int base_mesh = w.mesh(base, "steel_mid", {0.2, 0.215, 0.24, 1}, {0, 0, 0}, 0.55f, 0.42f);
    const int head_mesh = w.mesh(head, "paint_red", {0.42, 0.05, 0.04, 1}, {0, 0, 0}, 0.2f, 0.5f);
    const int band_mesh = w.mesh(band, "glow_cyan", {0.05, 0.2, 0.25, 1}, {0.2, 0.85, 1.0}, 0.0f, 0.4f);

    tinygltf::Node tower, spin, ring;
    tower.name = "tower";
    tower.mesh = base_mesh;
    spin.name = "spin_head";
    spin.mesh = head_mesh;
    spin.translation = {0, 2.2, 0};
    ring.name = "band";
    ring.mesh = band_mesh;
    ring.translation = {0, 0.8, 0};
    // These are positions in the node list below: 1 is the head, 2 the band. The animation
    // channels also target 1, so reordering the list means changing them too.
    tower.children = {1, 2};
    w.model.nodes = {tower, spin, ring};
    tinygltf::Scene scene;
    scene.nodes = {0};
    w.model.scenes = {scene};
    w.model.defaultScene = 0;

    std::vector<float> times, turns, heights;
    // Nine keys span 4 seconds. Steps of 45 degrees are needed because interpolation takes the
    // shorter arc: keys at 0 and 360 degrees alone would show no turn. The last key repeats the
    // first pose, so a loop has no jump.
    for (int k = 0; k <= 8; ++k) {
        const float t = float(k) * 0.5f;
        times.push_back(t);
        const QQuaternion q = QQuaternion::fromAxisAndAngle(0, 1, 0, float(k) * 45.0f);
        turns.insert(turns.end(), {q.x(), q.y(), q.z(), q.scalar()});
        // An animated translation replaces the node's own, so the base height of 2.2 is repeated
        // here; k = 2 gives 2.45 and k = 6 gives 1.95.
        heights.insert(heights.end(), {0.0f, 2.2f + 0.25f * std::sin(float(k) * float(M_PI) / 4.0f), 0.0f});
    }
    tinygltf::Animation anim;
    anim.name = "work";
    const int input = w.accessor(times, TINYGLTF_TYPE_SCALAR, times.size());
    for (int path = 0; path < 2; ++path) {
        tinygltf::AnimationSampler s;
        s.input = input;
        s.output = path == 0 ? w.accessor(turns, TINYGLTF_TYPE_VEC4, times.size())
                             : w.accessor(heights, TINYGLTF_TYPE_VEC3, times.size());
        s.interpolation = "LINEAR";
        anim.samplers.push_back(s);
        tinygltf::AnimationChannel ch;
        ch.sampler = path;
        ch.target_node = 1;
        ch.target_path = path == 0 ? "rotation" : "translation";
        anim.channels.push_back(ch);
    }
    w.model.animations = {anim};
    return w.write(path);
}
