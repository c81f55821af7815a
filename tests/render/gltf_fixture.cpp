/*
 * Turns a FixtureModel into a glTF file on disk. Vertex, index and animation data go through
 * Writer::add, which appends them to one byte array and returns accessor indices for the mesh
 * primitives and animation samplers to refer to. The byte array becomes buffer 0 only at the end,
 * after the last add. The result is what tinygltf reports for the write.
 */
#include "gltf_fixture.h"

#include <QFile>
#include <cstring>
#include <tiny_gltf.h>

namespace {
// Holds references, so the model and byte array must outlive it. Each add() makes one buffer view
// and one accessor and only appends, which keeps indices handed out earlier valid.
struct Writer {
    tinygltf::Model& model;
    std::vector<unsigned char>& bytes;

    int add(const void* data, size_t size, int type, int component, size_t count, int target,
            const std::vector<double>& min = {}, const std::vector<double>& max = {}) {
        // Accessor data must start on a multiple of its component size. Three 16-bit indices take
        // 6 bytes, so two zeros follow and the next floats start at 8.
        while (bytes.size() % 4)
            bytes.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = size;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
        model.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = int(model.bufferViews.size()) - 1;
        a.componentType = component;
        a.count = count;
        a.type = type;
        a.minValues = min;
        a.maxValues = max;
        model.accessors.push_back(a);
        return int(model.accessors.size()) - 1;
    }
};
} // namespace

bool write_gltf_fixture(const FixtureModel& fixture, const QString& path) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    std::vector<unsigned char> bytes;
    Writer w{model, bytes};
    for (const auto& surfaces : fixture.meshes) {
        tinygltf::Mesh mesh;
        for (const FixtureSurface& s : surfaces) {
            tinygltf::Primitive prim;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            const SurfaceArrays& a = s.arrays;
            // Starts from the first vertex, so a surface needs at least one position. glTF
            // requires min and max on the POSITION accessor.
            QVector3D lo = a.positions[0], hi = a.positions[0];
            for (const QVector3D& p : a.positions)
                for (int k = 0; k < 3; ++k)
                    lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
            prim.attributes["POSITION"] =
                w.add(a.positions.data(), a.positions.size() * 12, TINYGLTF_TYPE_VEC3,
                      TINYGLTF_COMPONENT_TYPE_FLOAT, a.positions.size(), TINYGLTF_TARGET_ARRAY_BUFFER,
                      {lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()});
            if (!a.normals.empty())
                prim.attributes["NORMAL"] =
                    w.add(a.normals.data(), a.normals.size() * 12, TINYGLTF_TYPE_VEC3,
                          TINYGLTF_COMPONENT_TYPE_FLOAT, a.normals.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
            if (!a.uvs.empty())
                prim.attributes["TEXCOORD_0"] =
                    w.add(a.uvs.data(), a.uvs.size() * 8, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT,
                          a.uvs.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
            // Small index lists as 16-bit, like most exporters write them.
            std::vector<uint16_t> short_indices(a.indices.begin(), a.indices.end());
            // The indices were narrowed to 16 bits, so each must be below 65535, the value glTF
            // reserves.
            prim.indices = w.add(short_indices.data(), short_indices.size() * 2, TINYGLTF_TYPE_SCALAR,
                                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, short_indices.size(),
                                 TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            tinygltf::Material mat;
            mat.name = s.material.toStdString();
            mat.pbrMetallicRoughness.baseColorFactor = {s.color.x(), s.color.y(), s.color.z(), s.color.w()};
            mat.pbrMetallicRoughness.metallicFactor = 0.25;
            mat.pbrMetallicRoughness.roughnessFactor = 0.5;
            // Each surface gets its own material, even when names repeat, so material numbers
            // follow the order of surfaces across the meshes.
            model.materials.push_back(mat);
            prim.material = int(model.materials.size()) - 1;
            mesh.primitives.push_back(prim);
        }
        model.meshes.push_back(mesh);
    }
    tinygltf::Scene scene;
    for (size_t i = 0; i < fixture.nodes.size(); ++i) {
        const FixtureNode& f = fixture.nodes[i];
        tinygltf::Node n;
        n.name = f.name.toStdString();
        n.mesh = f.mesh;
        if (!f.translation.isNull())
            n.translation = {f.translation.x(), f.translation.y(), f.translation.z()};
        model.nodes.push_back(n);
        if (f.parent < 0) scene.nodes.push_back(int(i));
    }
    // A second pass, because a parent may stand later in the list than its child and its node
    // would not exist yet during the first.
    for (size_t i = 0; i < fixture.nodes.size(); ++i)
        if (fixture.nodes[i].parent >= 0)
            model.nodes[size_t(fixture.nodes[i].parent)].children.push_back(int(i));
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    if (!fixture.tracks.empty()) {
        tinygltf::Animation anim;
        anim.name = fixture.animation_name.toStdString();
        for (const FixtureTrack& t : fixture.tracks) {
            tinygltf::AnimationSampler s;
            // The first and last times serve as min and max, so times must be non-empty and
            // ascending. Target 0 leaves the buffer view without a vertex or index role.
            s.input =
                w.add(t.times.data(), t.times.size() * 4, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT,
                      t.times.size(), 0, {t.times.front()}, {t.times.back()});
            std::vector<float> out;
            for (const QVector4D& v : t.values) {
                out.push_back(v.x()), out.push_back(v.y()), out.push_back(v.z());
                // Rotations keep all four parts as x, y, z, w; translations drop w. Two
                // translation keys thus give 6 floats, while the accessor count stays 2.
                if (t.rotation) out.push_back(v.w());
            }
            s.output = w.add(out.data(), out.size() * 4, t.rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
                             TINYGLTF_COMPONENT_TYPE_FLOAT, t.values.size(), 0);
            s.interpolation = "LINEAR";
            anim.samplers.push_back(s);
            tinygltf::AnimationChannel ch;
            ch.sampler = int(anim.samplers.size()) - 1;
            ch.target_node = t.node;
            ch.target_path = t.rotation ? "rotation" : "translation";
            anim.channels.push_back(ch);
        }
        model.animations.push_back(anim);
    }
    tinygltf::Buffer buffer;
    buffer.data = bytes;
    model.buffers.push_back(buffer);
    tinygltf::TinyGLTF writer;
    const bool binary = path.endsWith(".glb");
    // Buffers are embedded, so one file holds everything. Only a path ending in lowercase .glb
    // gives the binary form; another name gives indented JSON.
    return writer.WriteGltfSceneToFile(&model, QFile::encodeName(path).toStdString(), true, true, !binary,
                                       binary);
}
