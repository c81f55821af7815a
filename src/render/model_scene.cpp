/*
 * Turns a glTF file into shared meshes, materials and animations plus a prototype node tree, which
 * instantiate() copies for each caller. load() resolves a resource path and hands it to
 * load_file(), which looks in a process-wide table before read() does the parsing. read() depends
 * on its order: materials come before the meshes that refer to them, meshes and node names before
 * the tree, and names before the animation tracks, whose targets are paths of those names. The
 * accessor helpers report unusable data as an empty vector, so read() can drop one attribute,
 * primitive or track and keep the rest.
 */
#include "model_scene.h"

#include "animation_player.h"
#include "console.h"
#include "mesh_lod.h"
#include "mesh_node.h"
#include "resources.h"
#include "standard_material.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <functional>
#include <tiny_gltf.h>

namespace {
// Keyed by absolute file path. The table is built on first use and holds a reference to each model
// until clear_cache().
QHash<QString, std::shared_ptr<ModelScene>>& cache() {
    static QHash<QString, std::shared_ptr<ModelScene>> table;
    return table;
}

// The floats of an accessor, `components` per element; normalised integers become 0..1.
std::vector<float> read_floats(const tinygltf::Model& m, int index, int components) {
    std::vector<float> out;
    if (index < 0 || index >= int(m.accessors.size())) return out;
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    // Sparse accessors and those without a buffer view are not decoded; the caller sees them as
    // absent.
    if (a.bufferView < 0 || a.sparse.isSparse) return out;
    const tinygltf::BufferView& view = m.bufferViews[size_t(a.bufferView)];
    const tinygltf::Buffer& buffer = m.buffers[size_t(view.buffer)];
    const int have = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (have <= 0 || size <= 0) return out;
    // The view's own stride when it interleaves attributes, otherwise the packed element size.
    const int stride = a.ByteStride(view);
    if (stride <= 0) return out;
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: 10 elements of 12 bytes at
    // stride 32 end 9 * 32 + 12 = 300 bytes after start.
    if (start + size_t(stride) * (a.count ? a.count - 1 : 0) + size_t(have * size) > buffer.data.size())
        return out;
    // Components that the file does not have keep this zero.
    out.assign(a.count * size_t(components), 0.0f);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + i * size_t(stride);
        // Extra components in the file are skipped, so a four-component colour read as three loses
        // its alpha.
        for (int c = 0; c < std::min(have, components); ++c) {
            const unsigned char* q = p + c * size;
            float v = 0;
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied rather than cast, because the bytes in the buffer need not be aligned for
                // the type.
                memcpy(&v, q, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                v = float(*q) / (a.normalized ? 255.0f : 1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                v = float(*reinterpret_cast<const int8_t*>(q)) / (a.normalized ? 127.0f : 1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                memcpy(&s, q, 2);
                v = float(s) / (a.normalized ? 65535.0f : 1.0f);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                memcpy(&s, q, 2);
                v = float(s) / (a.normalized ? 32767.0f : 1.0f);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t s;
                memcpy(&s, q, 4);
                v = float(s);
                break;
            }
            default:
                break;
            }
            out[i * size_t(components) + size_t(c)] = v;
        }
        if (components == 4 && have == 3) out[i * 4 + 3] = 1.0f; // RGB colours are opaque
    }
    return out;
}

// Widens 1, 2 or 4 byte indices to 32 bits. The result is empty when the primitive has no index
// accessor (-1) or when the data would run past the buffer.
std::vector<uint32_t> read_indices(const tinygltf::Model& m, int index) {
    std::vector<uint32_t> out;
    if (index < 0 || index >= int(m.accessors.size())) return out;
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    if (a.bufferView < 0) return out;
    const tinygltf::BufferView& view = m.bufferViews[size_t(a.bufferView)];
    const tinygltf::Buffer& buffer = m.buffers[size_t(view.buffer)];
    const int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    const int stride = a.ByteStride(view);
    const size_t start = view.byteOffset + a.byteOffset;
    if (size <= 0 || stride <= 0 ||
        start + size_t(stride) * (a.count ? a.count - 1 : 0) + size_t(size) > buffer.data.size())
        return out;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + i * size_t(stride);
        uint32_t v = 0;
        if (size == 1)
            v = *p;
        else if (size == 2) {
            uint16_t s;
            memcpy(&s, p, 2);
            v = s;
        } else
            memcpy(&v, p, 4);
        out[i] = v;
    }
    return out;
}

// Missing components count as 1, so an empty factor gives opaque white, and a three-value factor
// gets fallback_alpha.
QVector4D color_of(const std::vector<double>& v, float fallback_alpha = 1) {
    return QVector4D(v.size() > 0 ? float(v[0]) : 1, v.size() > 1 ? float(v[1]) : 1,
                     v.size() > 2 ? float(v[2]) : 1, v.size() > 3 ? float(v[3]) : fallback_alpha);
}

// Follows texture to image to pixels. Null when a link is missing or the image is not 8-bit RGB or
// RGBA; the material then has its plain colour.
TexturePtr texture_of(const tinygltf::Model& m, int texture_index) {
    if (texture_index < 0 || texture_index >= int(m.textures.size())) return nullptr;
    const int source = m.textures[size_t(texture_index)].source;
    if (source < 0 || source >= int(m.images.size())) return nullptr;
    const tinygltf::Image& img = m.images[size_t(source)];
    if (img.bits != 8 || img.width <= 0 || img.height <= 0 || (img.component != 3 && img.component != 4))
        return nullptr;
    const QImage::Format format = img.component == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    // QImage trusts the pointer and sizes it is given, so the pixel count has to be checked first.
    if (img.image.size() < size_t(img.width) * size_t(img.height) * size_t(img.component)) return nullptr;
    // The row length is passed explicitly because QImage otherwise assumes rows padded to 4 bytes:
    // 5 RGB pixels take 15 bytes here, not 16. This image only borrows the model's pixels, so
    // copy() below is needed for them to outlive the model.
    const QImage view(img.image.data(), img.width, img.height, img.width * img.component, format);
    TextureOptions options;
    // glTF stores base colour pictures in sRGB, and that is the one kind of picture read here. A
    // data picture such as a normal map would need this off.
    options.srgb = true;
    return Texture::from_image(view.copy(), options);
}

// The index must be in range; read() calls this once for each material in the file.
MaterialPtr material_of(const tinygltf::Model& m, int index) {
    const tinygltf::Material& g = m.materials[size_t(index)];
    auto mat = StandardMaterial::create();
    mat->set_name(QString::fromStdString(g.name));
    const auto& pbr = g.pbrMetallicRoughness;
    mat->set_albedo(color_of(pbr.baseColorFactor));
    mat->set_metallic(float(pbr.metallicFactor));
    mat->set_roughness(float(pbr.roughnessFactor));
    mat->set_albedo_texture(texture_of(m, pbr.baseColorTexture.index));
    const QVector4D emission = color_of(g.emissiveFactor);
    // color_of turns an empty factor into white, so without the empty check a material that has no
    // emission could glow.
    if (!g.emissiveFactor.empty() && emission.toVector3D().lengthSquared() > 0) {
        mat->set_emission_enabled(true);
        mat->set_emission(emission.toVector3D());
        // The factor itself stops at 1 in glTF; this extension carries brightness above that.
        const auto ext = g.extensions.find("KHR_materials_emissive_strength");
        if (ext != g.extensions.end() && ext->second.Has("emissiveStrength"))
            mat->set_emission_energy(float(ext->second.Get("emissiveStrength").GetNumberAsDouble()));
    }
    // Any other mode, such as OPAQUE, leaves the transparency that StandardMaterial starts with.
    if (g.alphaMode == "BLEND") mat->set_transparency(StandardMaterial::Transparency::Alpha);
    if (g.alphaMode == "MASK") {
        mat->set_transparency(StandardMaterial::Transparency::AlphaScissor);
        mat->set_alpha_scissor_threshold(float(g.alphaCutoff));
    }
    mat->set_double_sided(g.doubleSided);
    return mat;
}

// A node has either a full matrix or separate parts; parts that are absent leave the identity.
QMatrix4x4 transform_of(const tinygltf::Node& n) {
    QMatrix4x4 m;
    // glTF lists matrices by column, so values 12, 13 and 14 land in m(0, 3), m(1, 3) and m(2, 3),
    // the translation.
    if (n.matrix.size() == 16) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m(r, c) = float(n.matrix[size_t(c * 4 + r)]);
        return m;
    }
    // Each call multiplies on the right, so a point is scaled first, then rotated, then moved.
    // Reordering the calls would change the result.
    if (n.translation.size() == 3)
        m.translate(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]));
    // glTF stores x, y, z, w, while QQuaternion takes the scalar w first.
    if (n.rotation.size() == 4)
        m.rotate(QQuaternion(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]),
                             float(n.rotation[2])));
    if (n.scale.size() == 3) m.scale(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
    return m;
}
} // namespace

std::shared_ptr<ModelScene> ModelScene::load(const QString& resource_path) {
    const QString file = Resources::absolute(resource_path);
    if (file.isEmpty()) return nullptr;
    return load_file(file);
}

std::shared_ptr<ModelScene> ModelScene::load_file(const QString& file_path) {
    // Made absolute so that relative and absolute spellings of one file share a cache entry.
    const QString key = QFileInfo(file_path).absoluteFilePath();
    if (auto found = cache().value(key)) return found;
    // std::make_shared cannot reach the private constructor.
    std::shared_ptr<ModelScene> scene(new ModelScene());
    // A failed read is not cached, so the next call tries the file again.
    if (!scene->read(key)) return nullptr;
    cache().insert(key, scene);
    return scene;
}

// Models that callers still hold stay alive; a later load of the same path reads the file again
// and gives a separate model.
void ModelScene::clear_cache() {
    cache().clear();
}

// Defined here because the header only declares Node3D, and deleting the prototype needs the full
// type.
ModelScene::~ModelScene() = default;

// Fills an empty ModelScene. On false the object is of no use, and load_file() drops it.
bool ModelScene::read(const QString& file_path) {
    _path = file_path;
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const std::string path = QFile::encodeName(file_path).toStdString();
    const bool binary = file_path.endsWith(".glb", Qt::CaseInsensitive);
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                           : loader.LoadASCIIFromFile(&model, &error, &warning, path);
    if (!ok) {
        console_warning(QString("glTF %1: %2").arg(file_path, QString::fromStdString(error)));
        return false;
    }

    // Kept in file order, so a primitive's material number indexes this directly and primitives
    // with the same number share one material.
    std::vector<MaterialPtr> materials;
    for (size_t i = 0; i < model.materials.size(); ++i)
        materials.push_back(material_of(model, int(i)));
    for (size_t mi = 0; mi < model.meshes.size(); ++mi) {
        const tinygltf::Mesh& gm = model.meshes[mi];
        auto mesh = std::make_shared<Mesh>();
        // The mesh number makes the path distinct within the file, as in "car.glb#2" for the third
        // mesh.
        mesh->set_resource_path(QString("%1#%2").arg(file_path).arg(mi));
        for (const tinygltf::Primitive& prim : gm.primitives) {
            // In tinygltf -1 means the file gave no mode, and the glTF default is triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
            auto attribute = [&](const char* name) {
                const auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            SurfaceArrays a;
            const std::vector<float> pos = read_floats(model, attribute("POSITION"), 3);
            if (pos.empty()) continue;
            // The vertex count from the positions is the measure for all other attributes and for
            // the indices.
            const size_t n = pos.size() / 3;
            // An attribute is taken whole or not at all: with 24 positions, normals must give 72
            // floats, and 60 would leave the array empty. So each array has either n entries or
            // none.
            auto fill3 = [&](std::vector<QVector3D>& dst, const std::vector<float>& src) {
                if (src.size() != n * 3) return;
                for (size_t i = 0; i < n; ++i)
                    dst.emplace_back(src[i * 3], src[i * 3 + 1], src[i * 3 + 2]);
            };
            auto fill2 = [&](std::vector<QVector2D>& dst, const std::vector<float>& src) {
                if (src.size() != n * 2) return;
                for (size_t i = 0; i < n; ++i)
                    dst.emplace_back(src[i * 2], src[i * 2 + 1]);
            };
            auto fill4 = [&](std::vector<QVector4D>& dst, const std::vector<float>& src) {
                if (src.size() != n * 4) return;
                for (size_t i = 0; i < n; ++i)
                    dst.emplace_back(src[i * 4], src[i * 4 + 1], src[i * 4 + 2], src[i * 4 + 3]);
            };
            fill3(a.positions, pos);
            fill3(a.normals, read_floats(model, attribute("NORMAL"), 3));
            fill2(a.uvs, read_floats(model, attribute("TEXCOORD_0"), 2));
            fill2(a.uv2s, read_floats(model, attribute("TEXCOORD_1"), 2));
            fill4(a.colors, read_floats(model, attribute("COLOR_0"), 4));
            fill4(a.tangents, read_floats(model, attribute("TANGENT"), 4));
            a.indices = read_indices(model, prim.indices);
            bool valid = true;
            // Must run before make_lods, which lets meshoptimizer look up positions by these
            // indices. An empty list passes.
            for (uint32_t index : a.indices)
                valid = valid && index < n;
            if (!valid) {
                console_warning(QString("glTF %1: index out of range in mesh %2").arg(file_path).arg(mi));
                // Drops this primitive only; the mesh keeps its other surfaces.
                continue;
            }
            MaterialPtr material = prim.material >= 0 && prim.material < int(materials.size())
                                       ? materials[size_t(prim.material)]
                                       : nullptr;
            // Has to come before add_surface, which takes the arrays by move.
            std::vector<LodLevel> lods = make_lods(a);
            // Skipped primitives leave no gap, so the surface number can be lower than the
            // primitive's and must be taken from here.
            const int s = mesh->add_surface(std::move(a), material, material ? material->name() : QString());
            if (!lods.empty()) mesh->set_surface_lods(s, std::move(lods));
        }
        // Added even when no primitive was usable, so that node mesh numbers still match positions
        // in _meshes.
        _meshes.push_back(mesh);
    }

    // Node names; siblings with one name get a number so that paths stay unique.
    std::vector<QString> names(model.nodes.size());
    // The parent of each node, -1 for those that no node lists as a child. path_of() climbs it to
    // build track targets.
    std::vector<int> parent(model.nodes.size(), -1);
    for (size_t i = 0; i < model.nodes.size(); ++i)
        for (int c : model.nodes[i].children)
            if (c >= 0 && c < int(model.nodes.size())) parent[size_t(c)] = int(i);
    // Names have to be unique among siblings only. Three nodes called "Wheel" become "Wheel",
    // "Wheel2" and "Wheel3", and an unnamed node 7 becomes "Node7".
    auto assign_names = [&](const std::vector<int>& siblings) {
        QSet<QString> used;
        for (int index : siblings) {
            if (index < 0 || index >= int(model.nodes.size())) continue;
            QString base = QString::fromStdString(model.nodes[size_t(index)].name);
            if (base.isEmpty()) base = QString("Node%1").arg(index);
            QString name = base;
            // Tries on until a name is free, since the file may already use a numbered one:
            // "Wheel", "Wheel2", "Wheel" ends with "Wheel3".
            for (int k = 2; used.contains(name); ++k)
                name = QString("%1%2").arg(base).arg(k);
            used.insert(name);
            names[size_t(index)] = name;
        }
    };
    // Without a default scene the first one is used. A file with no scenes leaves roots empty, and
    // the prototype is then a bare root.
    const int scene_index = model.defaultScene >= 0 ? model.defaultScene : 0;
    std::vector<int> roots;
    if (scene_index < int(model.scenes.size())) roots = model.scenes[size_t(scene_index)].nodes;
    // The scene's roots are siblings too, as they all end up under the prototype.
    assign_names(roots);
    for (const tinygltf::Node& n : model.nodes)
        assign_names(n.children);

    _prototype = std::make_unique<Node3D>();
    _prototype->set_name(QFileInfo(file_path).completeBaseName());
    // The nodes between the root and the one being built. A node that lists one of its ancestors
    // as a child would otherwise recurse without end.
    QSet<int> visiting;
    std::function<void(int, Node3D*)> build = [&](int index, Node3D* into) {
        if (index < 0 || index >= int(model.nodes.size()) || visiting.contains(index)) return;
        visiting.insert(index);
        const tinygltf::Node& gn = model.nodes[size_t(index)];
        // The constructors attach the node to `into`, which then owns it.
        Node3D* node = nullptr;
        if (gn.mesh >= 0 && gn.mesh < int(_meshes.size()))
            node = new MeshNode(_meshes[size_t(gn.mesh)], into);
        else
            node = new Node3D(into);
        node->set_name(names[size_t(index)]);
        node->set_transform(transform_of(gn));
        for (int c : gn.children)
            build(c, node);
        // Removed on the way out, so a node listed under two parents is built under both.
        visiting.remove(index);
    };
    for (int r : roots)
        build(r, _prototype.get());

    // Names joined from the topmost node down, such as "Body/Arm/Hand". The prototype's own name
    // is left out, so the path is relative to the root and still fits when an instance is renamed.
    auto path_of = [&](int index) {
        QStringList parts;
        for (int i = index; i >= 0; i = parent[size_t(i)])
            parts.prepend(names[size_t(i)]);
        return parts.join('/');
    };
    for (size_t ai = 0; ai < model.animations.size(); ++ai) {
        const tinygltf::Animation& ga = model.animations[ai];
        std::vector<Animation::Track> tracks;
        for (const tinygltf::AnimationChannel& ch : ga.channels) {
            if (ch.sampler < 0 || ch.sampler >= int(ga.samplers.size())) continue;
            if (ch.target_node < 0 || ch.target_node >= int(model.nodes.size())) continue;
            const tinygltf::AnimationSampler& s = ga.samplers[size_t(ch.sampler)];
            Animation::Track t;
            t.target = path_of(ch.target_node);
            // Channels with other targets, such as morph weights, are skipped.
            if (ch.target_path == "translation")
                t.path = Animation::Path::Translation;
            else if (ch.target_path == "rotation")
                t.path = Animation::Path::Rotation;
            else if (ch.target_path == "scale")
                t.path = Animation::Path::Scale;
            else
                continue;
            // Linear is also the glTF default when the sampler names no interpolation.
            t.interpolation = s.interpolation == "STEP"          ? Animation::Interpolation::Step
                              : s.interpolation == "CUBICSPLINE" ? Animation::Interpolation::CubicSpline
                                                                 : Animation::Interpolation::Linear;
            t.times = read_floats(model, s.input, 1);
            const int comps = t.path == Animation::Path::Rotation ? 4 : 3;
            const std::vector<float> v = read_floats(model, s.output, comps);
            // Rotations stay in x, y, z, w order; translations and scales get 0 as fourth value.
            for (size_t i = 0; i + size_t(comps) <= v.size(); i += size_t(comps))
                t.values.emplace_back(v[i], v[i + 1], v[i + 2], comps == 4 ? v[i + 3] : 0.0f);
            // A cubic spline key stores an in-tangent, a value and an out-tangent, so 10 keys need
            // 30 values. Tracks whose counts disagree are dropped, which also covers accessors
            // that could not be read.
            const size_t per_key = t.interpolation == Animation::Interpolation::CubicSpline ? 3 : 1;
            if (t.times.empty() || t.values.size() != t.times.size() * per_key) continue;
            tracks.push_back(std::move(t));
        }
        const QString name =
            ga.name.empty() ? QString("Animation%1").arg(ai) : QString::fromStdString(ga.name);
        _animations.push_back(std::make_shared<Animation>(name, std::move(tracks)));
    }
    if (!_animations.empty()) {
        // Owned by the prototype and added after the model's nodes, so it is the root's last child
        // and duplicate() reaches it like any other.
        auto* player = new AnimationPlayer(_prototype.get());
        for (const AnimationPtr& a : _animations)
            player->add_animation(a);
    }
    return true;
}

// The caller owns the new tree, which has no parent yet. The prototype itself stays out of any
// viewport.
Node3D* ModelScene::instantiate() const {
    return _prototype ? _prototype->duplicate() : nullptr;
}
