/*
 * Renders small scenes offscreen with shader-code and standard materials and compares single
 * pixels of the resulting picture with colours worked out by hand. The scenes are built through
 * the helpers in the anonymous namespace or directly on a viewport's root; a test then changes a
 * parameter, renders again and reads the new picture. The picture is that of the last render, so a
 * change shows up only after another render call. A temporary resource root, filled once before
 * the tests, supplies the shader file that the loading and patching tests share. Expected values
 * are sRGB bytes, while the materials' numbers are linear: 0.5 becomes about 188 and 0.25 about
 * 137.
 */
#include "render_test_util.h"
#include "resources.h"
#include "shader_material.h"
#include "test_support.h"
#include "texture.h"

#include <QTemporaryDir>

namespace {
// Unshaded, so the pixel is exactly tint * gain whatever the lights. The CLIP lines are plain
// comments to the shader compiler, which lets the source run as it stands and also serve as a
// template for text replacement. world_y carries the height in world space to the fragment stage,
// where patched code can test it.
const char* TINT_SHADER = R"(render_mode unshaded;
uniform vec3 tint = vec3(0.0, 1.0, 0.0);
uniform float gain = 1.0;
// CLIP_UNIFORMS
varying float world_y;
void vertex() {
    world_y = (MODEL_MATRIX * vec4(VERTEX, 1.0)).y;
    // CLIP_VERTEX
}
void fragment() {
    // CLIP_FRAGMENT
    ALBEDO = tint * gain;
}
)";

// A camera looking at a quad filling most of the view.
std::unique_ptr<Viewport> quad_view(MeshNode** quad) {
    // The quad spans -1 to 1 in x and y at z = 0, with the camera 3 units in front, so image
    // column 32 and row 32 fall on its middle.
    auto vp = make_viewport(QSize(64, 64), QVector3D(0, 0, 3));
    *quad = new MeshNode(Primitives::quad(QVector2D(2, 2)), vp->root());
    // The quad hangs under the viewport's root, so callers keep the returned viewport for as long
    // as they use the pointer.
    return vp;
}

// Reads the last rendered picture; integer halves give pixel (32, 32) for a 64x64 view and (16,
// 16) for 32x32.
QColor centre(const Viewport& vp) {
    return vp.image().pixelColor(vp.size().width() / 2, vp.size().height() / 2);
}

// The fourth component of color is the alpha. Being unshaded, the quad gives its colour to the
// blend unchanged, so a test can compute the result from the colours and alphas alone. A larger z
// is nearer to a camera on the positive z axis.
MeshNode* blended_quad(Node3D* parent, const QVector4D& color, float z, bool additive = false) {
    auto* q = new MeshNode(Primitives::quad(QVector2D(1, 1)), parent);
    auto m = StandardMaterial::create();
    m->set_albedo(color);
    m->set_unshaded(true);
    m->set_transparency(StandardMaterial::Transparency::Alpha);
    if (additive) m->set_blend_mode(StandardMaterial::BlendMode::Add);
    q->set_material_override(m);
    q->set_position(QVector3D(0, 0, z));
    return q;
}
} // namespace

// The temporary directory is a member so that the shader file stays on disk until the last test
// has run; its destructor removes it.
class TestMaterials : public QObject {
    Q_OBJECT
    QTemporaryDir _res;

private slots:
    // Qt Test calls this once before the first test, and a failed check here keeps the tests from
    // running at all.
    void initTestCase() {
        QVERIFY(_res.isValid());
        // QFile does not create missing directories, so the path has to exist before the open
        // below.
        QDir(_res.path()).mkpath("world3d/shaders");
        QFile file(_res.filePath("world3d/shaders/tint.glsl"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TINT_SHADER);
        // Closing flushes the buffered text, so a later load reads the whole shader.
        file.close();
        // From here on resource names are relative to the temporary directory; the tests leave out
        // the .glsl ending.
        Resources::set_root(_res.path());
    }

    // Takes a shader from file to pixel: the declared defaults must be readable before any render,
    // and the first picture must use them without a set_param call.
    void shader_file_loads_with_defaults_and_named_uniforms() {
        REQUIRE_GL();
        auto material = ShaderMaterial::load("world3d/shaders/tint");
        QVERIFY(material);
        // A missing file gives a null material, not an empty one.
        QVERIFY(!ShaderMaterial::load("world3d/shaders/missing"));
        QCOMPARE(material->shader(), Shader::load("world3d/shaders/tint")); // cached
        // std::get throws if the parameter holds another type, so this checks the type parsed from
        // the declaration as well as its value.
        QCOMPARE(std::get<QVector3D>(material->param("tint")), QVector3D(0, 1, 0));
        QVERIFY(material->shader()->code().contains("// CLIP_FRAGMENT"));
        MeshNode* quad = nullptr;
        auto vp = quad_view(&quad);
        quad->set_material_override(material);
        QVERIFY(vp->render());
        QCOMPARE(centre(*vp), QColor(0, 255, 0));
        material->set_param("tint", QVector3D(1, 0, 0));
        material->set_param("gain", 0.5f);
        QVERIFY(vp->render());
        QVERIFY(std::abs(centre(*vp).red() - 188) <= 2); // 0.5 linear is 188 in sRGB
        QCOMPARE(centre(*vp).green(), 0);
    }

    // Builds the clipped shader in two steps, because replaced returns source text: the first
    // result is wrapped in a temporary shader just to replace the second marker. The default of
    // 100000 lies far above the quad, so nothing is discarded until clip_y is lowered.
    void patched_markers_make_a_clipped_variant() {
        REQUIRE_GL();
        ShaderPtr plain = Shader::load("world3d/shaders/tint");
        QString code = plain->replaced("// CLIP_UNIFORMS", "uniform float clip_y = 100000.0;");
        code = Shader::from_source(code)->replaced("// CLIP_FRAGMENT", "if (world_y > clip_y) discard;");
        auto clipped = ShaderMaterial::create(Shader::from_source(code, "tint_clip"));
        QCOMPARE(std::get<float>(clipped->param("clip_y")), 100000.0f);
        QVERIFY(plain->code().contains("// CLIP_FRAGMENT")); // the original stays as it was
        MeshNode* quad = nullptr;
        auto vp = quad_view(&quad);
        quad->set_material_override(clipped);
        QVERIFY(vp->render());
        // Image rows count downwards: row 20 shows the quad above y = 0 and row 44 the part below
        // it, so a cut at 0 separates them.
        QCOMPARE(vp->image().pixelColor(32, 20), QColor(0, 255, 0));
        clipped->set_param("clip_y", 0.0f);
        QVERIFY(vp->render());
        QCOMPARE(vp->image().pixelColor(32, 20), QColor(0, 0, 0)); // above the cut
        QCOMPARE(vp->image().pixelColor(32, 44), QColor(0, 255, 0));
    }

    void vertex_code_runs_in_the_shadow_pass() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(96, 64), QVector3D(0, 8, 0.01f), 60);
        auto* ground = new MeshNode(Primitives::plane(QVector2D(20, 20)), vp->root());
        ground->set_material_override(plain_material(QVector3D(0.8f, 0.8f, 0.8f)));
        auto* blocker = new MeshNode(Primitives::box(QVector3D(1, 0.2f, 1)), vp->root());
        blocker->set_position(QVector3D(0, 2, 0));
        // The shift happens in model space; the blocker is neither turned nor scaled, so 3 here is
        // 3 world units along x.
        auto moved = ShaderMaterial::create(
            Shader::from_source("uniform float shift = 0.0;\nvoid vertex() { VERTEX.x += shift; }\nvoid "
                                "fragment() { ALBEDO = vec3(0.1); }"));
        moved->set_param("shift", 3.0f);
        blocker->set_material_override(moved);
        // The unmoved mesh reaches from -0.5 to 0.5 in x, but the shader puts it at 2.5 to 3.5.
        // The custom bounds take in both places, as bounds taken from the mesh would know nothing
        // of the shift.
        blocker->set_custom_bounds(Aabb(QVector3D(-1, -1, -1), QVector3D(6, 2, 2)));
        auto* sun = new DirectionalLight(vp->root());
        // One degree off vertical moves the shadow of a box 2 units up by only about 0.035, so it
        // lies almost exactly below the box.
        sun->set_rotation_degrees(QVector3D(-89, 0, 0));
        sun->set_shadow_enabled(true);
        sun->set_shadow_splits(1);
        sun->set_shadow_max_distance(30);
        QVERIFY(vp->render());
        Camera3D* cam = vp->camera();
        // Takes a point on the ground (y = 0) and returns the brightness around the pixel where
        // the camera sees it.
        auto at = [&](float x, float z) {
            return mean_luminance(vp->image(), int(cam->project({x, 0, z}).x()),
                                  int(cam->project({x, 0, z}).y()), 1);
        };
        // The shadow falls under the moved box, not where the box would be unmoved.
        QVERIFY(at(3, 0) < 0.1 && at(2.7f, 0) < 0.2);
        // x = 0.3 would lie under the unmoved box, which ends at 0.5, so light there shows that
        // the shadow pass used the shifted vertices.
        QVERIFY(at(0, 0) > 0.6 && at(0.3f, 0) > 0.6);
    }

    // The camera stands at z = 3, so the quad at 0.5 is the nearer one. Half-transparent colours
    // make the order visible: whichever is drawn last keeps 0.5 and the other is halved to 0.25.
    void transparent_surfaces_blend_back_to_front_and_by_priority() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(32, 32), QVector3D(0, 0, 3));
        // Added near first: the renderer must still draw the far one first.
        auto* near = blended_quad(vp->root(), QVector4D(1, 0, 0, 0.5f), 0.5f);
        auto* far = blended_quad(vp->root(), QVector4D(0, 0, 1, 0.5f), 0.0f);
        QVERIFY(vp->render());
        QColor c = centre(*vp);
        // red over blue: 0.5 red, 0.25 blue (linear) -> about 188 and 137 in sRGB.
        QVERIFY2(std::abs(c.red() - 188) <= 3 && std::abs(c.blue() - 137) <= 3,
                 qPrintable(QString("%1 %2 %3").arg(c.red()).arg(c.green()).arg(c.blue())));
        // A higher render priority draws later, whatever the depth.
        far->material_override()->set_render_priority(1);
        // Blue is now drawn last, so the two values swap: 0.5 blue and 0.25 red.
        QVERIFY(vp->render());
        c = centre(*vp);
        QVERIFY(std::abs(c.blue() - 188) <= 3 && std::abs(c.red() - 137) <= 3);
        // Additive light adds on top of what lies behind, and writes no depth.
        near->set_visible(false);
        // Back to the default order, with only the far quad left: 0.5 blue over black.
        far->material_override()->set_render_priority(0);
        blended_quad(vp->root(), QVector4D(0, 1, 0, 1), 1.0f, true);
        QVERIFY(vp->render());
        c = centre(*vp);
        // Ordinary blending at alpha 1 would have replaced the blue; adding keeps it at 0.5 and
        // brings green to full.
        QVERIFY(c.green() == 255 && std::abs(c.blue() - 188) <= 3);
        // The blue and the green quad; the hidden one costs no draw call.
        QCOMPARE(vp->stats().visible.draw_calls, 2);
    }

    void alpha_scissor_and_depth_prepass_cut_by_alpha() {
        REQUIRE_GL();
        // Left half opaque, right half transparent.
        QImage pic(8, 8, QImage::Format_RGBA8888);
        // A new QImage holds undefined pixels, so the right half must be cleared explicitly.
        pic.fill(Qt::transparent);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                pic.setPixelColor(x, y, QColor(255, 255, 255, 255));
        // Linear filtering or mipmaps would mix alpha values across the edge between columns 3 and
        // 4; nearest sampling keeps them at 0 or 1, so both modes must cut at the same place.
        TextureOptions nearest;
        nearest.filter = TextureFilter::Nearest;
        nearest.mipmaps = false;
        auto texture = Texture::from_image(pic, nearest);
        QVERIFY(texture);
        for (auto mode : {StandardMaterial::Transparency::AlphaScissor,
                          StandardMaterial::Transparency::AlphaDepthPrePass}) {
            auto vp = make_viewport(QSize(64, 32), QVector3D(0, 0, 3));
            auto* cut = new MeshNode(Primitives::quad(QVector2D(2, 2)), vp->root());
            auto m = StandardMaterial::create();
            m->set_unshaded(true);
            m->set_albedo_texture(texture);
            m->set_transparency(mode);
            cut->set_material_override(m);
            // A red quad behind: seen through the cut-out half only.
            auto* back = new MeshNode(Primitives::quad(QVector2D(4, 4)), vp->root());
            auto red = plain_material(QVector3D(1, 0, 0));
            // There is no light in this scene, so a shaded red would not come out as pure 255.
            red->set_unshaded(true);
            back->set_material_override(red);
            back->set_position(QVector3D(0, 0, -1));
            QVERIFY(vp->render());
            // Columns 26 and 38 lie 6 pixels either side of the middle column 32, one in the
            // opaque half and one in the cut-out half.
            QCOMPARE(vp->image().pixelColor(26, 16), QColor(255, 255, 255));
            QCOMPARE(vp->image().pixelColor(38, 16), QColor(255, 0, 0));
        }
    }

    void double_sided_and_camera_facing_surfaces() {
        REQUIRE_GL();
        MeshNode* quad = nullptr;
        auto vp = quad_view(&quad);
        auto m = plain_material(QVector3D(1, 1, 1));
        m->set_unshaded(true);
        quad->set_material_override(m);
        // With the default single-sided material the back is culled and the black background
        // shows.
        quad->set_rotation_degrees(QVector3D(0, 180, 0)); // its back towards the camera
        QVERIFY(vp->render());
        QCOMPARE(centre(*vp), QColor(0, 0, 0));
        m->set_double_sided(true);
        QVERIFY(vp->render());
        QCOMPARE(centre(*vp), QColor(255, 255, 255));
        // Single-sided again, so white below means that the billboard turns the front, not merely
        // some face, to the camera.
        m->set_double_sided(false);
        quad->set_rotation_degrees(QVector3D(0, 89, 0)); // edge on
        m->set_billboard(StandardMaterial::Billboard::Enabled);
        QVERIFY(vp->render());
        QCOMPARE(centre(*vp), QColor(255, 255, 255));
        // Edge on at 89 degrees the quad would cover under 2 percent of its width, so a white
        // pixel 15 columns from the middle needs the full turn.
        QCOMPARE(vp->image().pixelColor(32 + 15, 32), QColor(255, 255, 255)); // full width again
    }

    void broken_shader_draws_nothing_and_breaks_nothing() {
        REQUIRE_GL();
        MeshNode* quad = nullptr;
        auto vp = quad_view(&quad);
        // The undeclared name makes the fragment code fail to compile; the failure has to stay
        // with this one surface.
        quad->set_material_override(
            ShaderMaterial::create(Shader::from_source("void fragment() { ALBEDO = nonsense; }", "broken")));
        auto* other = new MeshNode(Primitives::quad(QVector2D(0.5f, 0.5f)), vp->root());
        // This quad spans 0.35 to 0.85 in x and y, clear of the centre, which can therefore show
        // whether the broken one drew anything.
        other->set_position(QVector3D(0.6f, 0.6f, 0.1f));
        auto m = plain_material(QVector3D(0, 0, 1));
        m->set_unshaded(true);
        other->set_material_override(m);
        QVERIFY(vp->render());
        QCOMPARE(centre(*vp), QColor(0, 0, 0));
        QCOMPARE(vp->image().pixelColor(vp->camera()->project({0.6f, 0.6f, 0.1f}).toPoint()),
                 QColor(0, 0, 255));
        // Only the blue quad counts; a surface without a working shader is not submitted.
        QCOMPARE(vp->stats().visible.draw_calls, 1);
    }

    void float_and_array_textures_reach_shaders() {
        REQUIRE_GL();
        // An RGBA32F texture read with texelFetch and a two-layer array.
        auto floats = Texture::from_floats(2, 1, 4, {0.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.5f, 1.0f, 1.0f});
        QImage red(4, 4, QImage::Format_RGBA8888), blue(4, 4, QImage::Format_RGBA8888);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        // Layers of one array texture share a single size and format, hence two pictures made
        // alike.
        auto layers = Texture::array_from_images({red, blue});
        QCOMPARE(layers->layers(), 2);
        auto half = Texture::from_floats(1, 1, 2, {0.5f, 0.25f}, true);
        // One quad shows all three textures: the left half the float texel, the upper right the
        // array layer and the lower right the second channel of half_values. UV.y grows downwards
        // in the picture.
        auto material = ShaderMaterial::create(Shader::from_source(R"(render_mode unshaded;
uniform sampler2D values;
uniform sampler2DArray layers;
uniform sampler2D half_values;
uniform float layer = 0.0;
void fragment() {
    vec3 v = texelFetch(values, ivec2(1, 0), 0).rgb;
    vec3 l = texture(layers, vec3(UV, layer)).rgb;
    float h = texture(half_values, UV).g;
    ALBEDO = UV.x < 0.5 ? v : (UV.y < 0.5 ? l : vec3(h));
})"));
        material->set_param("values", floats);
        material->set_param("layers", layers);
        material->set_param("half_values", half);
        MeshNode* quad = nullptr;
        auto vp = quad_view(&quad);
        quad->set_material_override(material);
        QVERIFY(vp->render());
        const QColor v = vp->image().pixelColor(20, 32);
        // Texel 1 holds 0.25, 0.5 and 1.0, which gives 137, 188 and 255. Values read back wrongly
        // or in another channel order would miss at least one of these.
        QVERIFY(std::abs(v.red() - 137) <= 2 && std::abs(v.green() - 188) <= 2 && v.blue() == 255);
        QCOMPARE(vp->image().pixelColor(44, 20), QColor(255, 0, 0));
        QVERIFY(std::abs(vp->image().pixelColor(44, 44).red() - 137) <= 2);
        // The layer index is the third texture coordinate, a float, so changing a uniform switches
        // the picture without another upload.
        material->set_param("layer", 1.0f);
        QVERIFY(vp->render());
        QCOMPARE(vp->image().pixelColor(44, 20), QColor(0, 0, 255));
    }

    void compatibility_mode_follows_half_float_targets() {
        REQUIRE_GL();
        QCOMPARE(Renderer::compatibility_mode(), !Renderer::hdr_supported());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
ORBANEL_TEST_MAIN(TestMaterials)
#include "test_materials.moc"
