// The surface atlas of AssetMaterials: parameter rows, the two texture arrays, atlas materials
// and merged meshes.
#include "asset_materials.h"

#include "asset_state.h"
#include "console.h"
#include "renderer.h"
#include "resources.h"
#include "vertex_packing.h"

namespace {
// Fills the row table once, surfaces first and glows after them, so a row number is a position in
// the two lists joined: "steel_dark" is row 0, "glass_dark" row 17 and "glow_warm" row 18. merge()
// writes these numbers into vertices, so existing rows must keep their places and new ones go at
// the end.
void lay_out_rows() {
    AssetState& s = asset_state();
    if (s.rows_laid_out) return;
    s.rows_laid_out = true;
    for (const auto& [name, def] : AssetMaterials::SURFACES) {
        s.row_index.insert(name, int(s.rows.size()));
        s.rows.push_back({name, def});
    }
    for (const auto& [name, glow] : AssetMaterials::GLOWS) {
        s.row_index.insert(name, int(s.rows.size()));
        s.rows.push_back({name, AssetMaterials::glow_definition(glow)});
    }
}

float texture_mid(const QString& tex) {
    for (const auto& t : AssetMaterials::TEX)
        if (t.name == tex) return t.mid;
    // A texture name without a TEX entry gets a middle value.
    return 0.5f;
}

// The two arrays in TEX_ORDER: colour pictures and normal maps. A missing picture is a flat
// layer (mid grey, flat normal), reported once.
void make_texture_arrays() {
    AssetState& s = asset_state();
    if (s.colour_array) return;
    QList<QImage> colours, normals;
    QSize size;
    for (const QString& name : AssetMaterials::TEX_ORDER)
        for (const auto& t : AssetMaterials::TEX)
            if (t.name == name) {
                // Adds the colour picture and then the normal map for each name, so one layer
                // number fits both arrays.
                for (const QString& suffix : {QString(), QString("_n")}) {
                    const QString path = AssetMaterials::TEX_DIR + t.file + suffix + ".png";
                    // Converting a null image gives a null image again, so the test below still
                    // catches a missing file.
                    QImage image = Resources::image(path).convertToFormat(QImage::Format_RGBA8888);
                    if (image.isNull()) console_warning("AssetMaterials: Bild fehlt: " + path);
                    else if (size.isEmpty()) size = image.size();
                    (suffix.isEmpty() ? colours : normals) << image;
                }
            }
    // With no picture loaded at all, the flat layers still need a size that is not empty.
    if (size.isEmpty()) size = QSize(4, 4);
    for (QList<QImage>* list : {&colours, &normals})
        for (QImage& image : *list)
            if (image.isNull()) {
                image = QImage(size, QImage::Format_RGBA8888);
                // The normal map's fill stands for a vector of about (0, 0, 1), which leaves the
                // surface normal unbent.
                image.fill(list == &colours ? QColor(128, 128, 128) : QColor(128, 128, 255));
            }
    // Grey detail maps read as data (their `mid` is the mean of the stored values).
    s.colour_array = Texture::array_from_images(colours);
    s.normal_array = Texture::array_from_images(normals);
}

// Writes one definition as a row of texels with four floats each. The index counts whole rows,
// then columns, then channels: with six columns, row 2, column 1, channel 3 lands at (2 * 6 + 1) *
// 4 + 3 = 55. The order of the texels is the layout of the "params" texture, so the shader that
// reads it must agree.
void write_row(std::vector<float>& image, int row, const SurfaceDefinition& d, bool linear) {
    auto colour = [linear](const QVector3D& c) { return linear ? srgb_to_linear(c) : c; };
    // Energy multiplies after the conversion, so it scales linear light and may push emission
    // above 1.
    const QVector3D tint = colour(d.tint), wear = colour(d.wear_color), emission = colour(d.emission) * d.energy;
    // indexOf() gives -1 for an unknown texture, which becomes layer 0.
    const float tex = float(std::max(0, int(AssetMaterials::TEX_ORDER.indexOf(d.tex))));
    const float texels[AssetMaterials::ATLAS_COLUMNS][4] = {
        {tint.x(), tint.y(), tint.z(), tex},
        {d.scale, d.mid.value_or(texture_mid(d.tex)), d.contrast, d.normal},
        {d.metal, d.rough, d.variation, d.desaturate},
        {wear.x(), wear.y(), wear.z(), d.wear},
        {d.wear_metal, d.wear_rough, d.stripes, d.grid},
        {emission.x(), emission.y(), emission.z(), d.shade},
    };
    for (int c = 0; c < AssetMaterials::ATLAS_COLUMNS; ++c)
        for (int k = 0; k < 4; ++k)
            image[size_t((row * AssetMaterials::ATLAS_COLUMNS + c) * 4 + k)] = texels[c][k];
}
} // namespace

// Turns a glow into a surface row, with wear, contrast, normal and variation switched off.
// "glow_warm" gets a quarter of its colour as tint, (0.25, 0.1375, 0.04), and its full colour as
// emission with energy 3. Setting mid here keeps write_row() from looking up the texture's own
// value.
SurfaceDefinition AssetMaterials::glow_definition(const GlowDefinition& glow) {
    SurfaceDefinition d;
    d.tex = "paint";
    d.tint = glow.color * 0.25f;
    d.metal = 0.0f;
    d.rough = 0.4f / 1.15f;
    d.scale = 0.3f;
    d.wear = 0.0f;
    d.contrast = 0.0f;
    d.normal = 0.0f;
    d.variation = 0.0f;
    d.mid = 1000.0f;
    d.shade = 0.0f;
    d.emission = glow.color;
    d.energy = glow.energy;
    return d;
}

// Adds a surface at the end of the table and returns its row. A known name returns its existing
// row and the new definition is ignored; a full table gives -1. atlas_params() copies the rows
// present when it is called, so register a surface before building the material that needs it.
int AssetMaterials::register_surface(const QString& name, const SurfaceDefinition& def) {
    lay_out_rows();
    AssetState& s = asset_state();
    if (const auto found = s.row_index.find(name); found != s.row_index.end()) return *found;
    if (int(s.rows.size()) >= ATLAS_ROWS) return -1;
    s.row_index.insert(name, int(s.rows.size()));
    s.rows.push_back({name, def});
    return int(s.rows.size()) - 1;
}

int AssetMaterials::row_of(const QString& name) {
    lay_out_rows();
    return asset_state().row_index.value(name, -1);
}

// Builds the parameter picture with some rows dressed as others. Mapping "paint_blue" to
// "paint_red" writes the values of row 12 into row 11, so a merged mesh changes its look while its
// vertices keep their row numbers. A name without a mapping, or with an unknown target, keeps its
// own values. Rows not in use stay zero.
std::vector<float> AssetMaterials::atlas_params(const QHash<QString, QString>& recolour) {
    lay_out_rows();
    const AssetState& s = asset_state();
    std::vector<float> image(size_t(ATLAS_COLUMNS * ATLAS_ROWS * 4), 0.0f);
    const bool linear = !Renderer::compatibility_mode();
    for (int row = 0; row < int(s.rows.size()); ++row) {
        const int target = s.row_index.value(recolour.value(s.rows[size_t(row)].first), -1);
        write_row(image, row, s.rows[size_t(target >= 0 ? target : row)].second, linear);
    }
    return image;
}

ShaderMaterialPtr AssetMaterials::atlas_material(const QHash<QString, QString>& recolour) {
    AssetState& s = asset_state();
    if (!s.atlas_shader) s.atlas_shader = look_shader(ATLAS_SHADER_PATH);
    // Callers must expect null when the shader cannot be had; the pictures are not loaded in that
    // case.
    if (!s.atlas_shader) return nullptr;
    make_texture_arrays();
    TextureOptions exact;
    // The cells are data: mipmaps or smooth filtering would mix the values of neighbouring rows
    // and columns.
    exact.mipmaps = false;
    exact.filter = TextureFilter::Nearest;
    exact.wrap = TextureWrap::Clamp;
    auto m = ShaderMaterial::create(s.atlas_shader);
    m->set_param("params", Texture::from_floats(ATLAS_COLUMNS, ATLAS_ROWS, 4, atlas_params(recolour), false, exact));
    m->set_param("surface_arr", s.colour_array);
    m->set_param("normal_arr", s.normal_array);
    m->set_name("atlas");
    return m;
}

namespace {
// Joins the surfaces whose material name has an atlas row into one surface and copies the others
// behind it. Each joined vertex carries its row number, which lets one shared material draw them
// all.
AssetMaterials::MergeResult merge(const MeshPtr& mesh) {
    AssetMaterials::MergeResult result;
    SurfaceArrays joined;
    std::vector<float> rows; // one noted row per joined vertex
    std::vector<int> left_over;
    for (int i = 0; i < mesh->surface_count(); ++i) {
        const MaterialPtr own = mesh->surface_material(i);
        const QString name = own ? own->name() : QString();
        const int row = AssetMaterials::row_of(name);
        if (row < 0) {
            left_over.push_back(i);
            continue;
        }
        const SurfaceArrays& a = mesh->arrays(i);
        SurfaceArrays part;
        // Only positions, normals and indices are carried over; the UVs are replaced by the row
        // number below.
        part.positions = a.positions;
        part.normals = a.normals;
        part.indices = a.indices;
        // A surface without indices gets 0, 1, 2 and so on, so it can share one index list with
        // indexed surfaces.
        if (part.indices.empty()) // as triangles
            for (int k = 0; k < a.vertex_count(); ++k)
                part.indices.push_back(uint32_t(k));
        joined.append(part);
        // A 24-vertex surface in row 11 and an 8-vertex one in row 18 give 32 entries: 24 times
        // 11, then 8 times 18.
        rows.insert(rows.end(), size_t(a.vertex_count()), float(row));
    }
    auto out = std::make_shared<Mesh>();
    if (!rows.empty()) {
        // Every joined array must hold one entry per noted row (a malformed surface breaks it).
        const bool agree = size_t(joined.vertex_count()) == rows.size() &&
                           (joined.normals.empty() || joined.normals.size() == rows.size());
        if (!agree) {
            console_warning("AssetMaterials: Zusammenlegen fehlgeschlagen, Netz bleibt wie es ist");
            // merged is left as the result began, and the caller gets the input mesh itself, not a
            // copy.
            result.mesh = mesh;
            return result;
        }
        joined.uvs.resize(rows.size());
        for (size_t k = 0; k < rows.size(); ++k)
            joined.uvs[k] = QVector2D(rows[k], 0.0f);
        const int index = out->add_surface(std::move(joined), AssetMaterials::atlas_material_shared(), "atlas");
        out->set_surface_packing(index, AssetMaterials::MERGE_FLAGS);
    }
    for (int i : left_over) {
        const MaterialPtr own = mesh->surface_material(i);
        const QString name = own ? own->name() : QString();
        // The library's material comes first; without one the surface keeps its own, and its name
        // is noted once in missing.
        MaterialPtr material = AssetMaterials::get_material(name);
        if (!material) {
            material = own;
            if (!name.isEmpty() && !result.missing.contains(name)) result.missing << name;
        }
        const int index = out->add_surface(mesh->arrays(i), material, mesh->surface_name(i));
        out->set_surface_packing(index, AssetMaterials::MERGE_FLAGS);
    }
    result.mesh = out;
    result.merged = true;
    return result;
}
} // namespace

// Makes the plain atlas material on first use. A null result is not kept as a success, so the next
// call tries again.
ShaderMaterialPtr AssetMaterials::atlas_material_shared() {
    AssetState& s = asset_state();
    if (!s.shared_atlas) s.shared_atlas = atlas_material();
    return s.shared_atlas;
}

// Merges each mesh once and remembers the result, by resource path if it has one and otherwise by
// its address. Two mesh objects with the same path therefore share the result of the first. A null
// mesh gives an empty result.
AssetMaterials::MergeResult AssetMaterials::merged_mesh(const MeshPtr& mesh) {
    if (!mesh) return {};
    AssetState& s = asset_state();
    const QString path = mesh->resource_path();
    if (!path.isEmpty()) {
        if (auto found = s.merged_by_path.find(path); found != s.merged_by_path.end()) return *found;
        return *s.merged_by_path.insert(path, merge(mesh));
    }
    if (auto found = s.merged_by_mesh.find(mesh.get()); found != s.merged_by_mesh.end()) return found->second.second;
    // The entry also holds the mesh pointer, which keeps the mesh alive so its address cannot pass
    // to another mesh and find the wrong result.
    return s.merged_by_mesh.emplace(mesh.get(), std::make_pair(mesh, merge(mesh))).first->second.second;
}
