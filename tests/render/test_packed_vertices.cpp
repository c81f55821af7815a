// Packed vertex attributes: a surface stored compact on the GPU draws like its float twin, the
// packed values decode to what was given (whole-number texture coordinates exactly), and the
// processor-side arrays stay floats.
#include "render_test_util.h"
#include "shader_material.h"
#include "test_support.h"
#include "vertex_packing.h"

namespace {
// Shows what the vertex stage received: normal, texture coordinates and colour side by side.
const char* PROBE_SHADER = R"(render_mode unshaded;
uniform int channel = 0;
varying vec3 model_normal;
void vertex() { model_normal = NORMAL; }
void fragment() {
    if (channel == 0) ALBEDO = model_normal * 0.5 + 0.5;
    else if (channel == 1) ALBEDO = vec3(fract(UV), UV.x >= 63.0 ? 1.0 : 0.0);
    else if (channel == 2) ALBEDO = COLOR.rgb;
    else ALBEDO = TANGENT.xyz * 0.5 + 0.5;
}
)";

// Both twins come from this function, so they differ in nothing but the packing mask. Colours and
// tangents are rebuilt from the positions so that they vary over the sphere.
MeshPtr probe_sphere(uint32_t packing, bool row_uv) {
    SurfaceArrays a = Primitives::sphere_arrays(1.0f, 48, 24);
    a.colors.clear();
    a.tangents.clear();
    for (size_t i = 0; i < a.positions.size(); ++i) {
        const QVector3D p = a.positions[i];
        a.colors.push_back(QVector4D(p.x() * 0.5f + 0.5f, p.y() * 0.5f + 0.5f, 0.3f, 1));
        // (-z, 0, x) is horizontal and at right angles to the radius, as a tangent must be. The
        // sign in w changes at the equator, so both values are packed.
        a.tangents.push_back(QVector4D(QVector3D(-p.z(), 0, p.x()).normalized(), p.y() < 0 ? -1 : 1));
        if (row_uv) a.uvs[i] = QVector2D(63.0f, 0.0f); // an atlas row: a whole number in u
    }
    auto mesh = std::make_shared<Mesh>();
    // The arrays are moved out here, so `a` must not be read afterwards. Packing is set by surface
    // index, so the surface has to be added first.
    mesh->add_surface(std::move(a));
    mesh->set_surface_packing(0, packing);
    return mesh;
}

// Returns the largest difference in a red, green or blue channel, from 0 to 1; alpha is not
// compared. The loop runs over the size of `a`, so `b` must be at least as large.
double largest_difference(const QImage& a, const QImage& b) {
    double worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            worst = std::max({worst, double(std::abs(p.redF() - q.redF())), double(std::abs(p.greenF() - q.greenF())),
                              double(std::abs(p.blueF() - q.blueF()))});
        }
    return worst;
}
} // namespace

class TestPackedVertices : public QObject {
    Q_OBJECT

private slots:
    void packing_rounds_to_the_nearest_step() {
        struct Case {
            QVector4D in;
            uint32_t out;
        };
        // x, y and z take ten bits each from the lowest bit up, w the top two. Negative values are
        // stored as two's complement: -511 becomes 1024 - 511 = 513, and -1 in two bits becomes 3.
        const Case cases[] = {
            {QVector4D(0, 0, 0, 0), 0u},
            {QVector4D(1, 0, 0, 1), 511u | (1u << 30)},
            {QVector4D(-1, 0, 0, -1), 513u | (3u << 30)},     // -511 in 10 bits, -1 in 2 bits
            {QVector4D(0, 2, -3, 0), (511u << 10) | (513u << 20)}, // clamped
        };
        for (const Case& c : cases)
            QCOMPARE(VertexPacking::snorm_2_10_10_10(c.in), c.out);
        // 63 is 1.96875 * 2^5: the exponent 5 + 15 = 20 gives 0x5000 and the fraction 0.96875 *
        // 1024 = 992 gives 0x3E0.
        QCOMPARE(VertexPacking::half(63.0f), uint16_t(0x53E0));
        QCOMPARE(VertexPacking::half(-0.5f), uint16_t(0xB800));
        // The largest finite half is 65504, so a million becomes infinity.
        QCOMPARE(VertexPacking::half(1e6f), uint16_t(0x7C00));
    }

    void packed_surface_draws_like_its_float_twin() {
        REQUIRE_GL();
        for (bool row_uv : {false, true}) {
            auto plain = probe_sphere(VertexPacking::NONE, row_uv);
            auto packed = probe_sphere(VertexPacking::ALL, row_uv);
            QCOMPARE(packed->arrays(0).normals, plain->arrays(0).normals); // the floats stay
            auto material = ShaderMaterial::create(Shader::from_source(PROBE_SHADER, "probe"));
            for (int channel = 0; channel < 4; ++channel) {
                material->set_param("channel", channel);
                QImage pictures[2];
                for (int k = 0; k < 2; ++k) {
                    // Each twin gets a fresh viewport of the same size and camera, so equal pixel
                    // coordinates show the same point of the sphere.
                    auto vp = make_viewport(QSize(96, 96), QVector3D(0.4f, 0.6f, 3.2f));
                    auto* node = new MeshNode(k ? packed : plain, vp->root());
                    node->set_material_override(material);
                    QVERIFY(vp->render());
                    pictures[k] = vp->image();
                }
                // Something was drawn, and the twins differ by no more than the packing's steps.
                QVERIFY(mean_luminance(pictures[0], 48, 48) > 0.05);
                // The limit is three steps of an 8-bit channel, about 0.012.
                QVERIFY2(largest_difference(pictures[0], pictures[1]) <= 3.0 / 255.0,
                         qPrintable(QString("channel %1 row %2").arg(channel).arg(row_uv)));
                // A u slightly below 63 would give a fraction near 1 and leave the flag dark, so
                // red instead of blue.
                if (row_uv && channel == 1) // u = 63 arrives whole: no fraction, the flag lit
                    QCOMPARE(pictures[1].pixelColor(48, 48), QColor(0, 0, 255));
            }
        }
    }

    void packed_buffers_are_smaller() {
        REQUIRE_GL();
        auto plain = probe_sphere(VertexPacking::NONE, false);
        auto packed = probe_sphere(VertexPacking::ALL, false);
        // No viewport renders in this test, so the context is made current by hand before
        // gpu_surface uploads anything.
        QVERIFY(Renderer::make_current());
        // The counter is a running total. Each mesh's cost is the difference between the readings
        // around its upload, so nothing else may allocate in between.
        const qint64 before = GpuResource::video_memory_bytes();
        plain->gpu_surface(0);
        const qint64 after_plain = GpuResource::video_memory_bytes();
        packed->gpu_surface(0);
        const qint64 after_packed = GpuResource::video_memory_bytes();
        // Per vertex: 12 + 12 + 8 + 16 + 16 bytes of floats against 12 + 4 + 4 + 4 + 4 packed.
        const qint64 plain_bytes = after_plain - before, packed_bytes = after_packed - after_plain;
        QVERIFY(plain_bytes > 0);
        // 28 of 64 bytes is 0.44; the limit of 0.6 leaves room for data that both twins store
        // alike.
        QVERIFY2(packed_bytes < plain_bytes * 0.6, qPrintable(QString("%1 %2").arg(packed_bytes).arg(plain_bytes)));
    }
};

ORBANEL_TEST_MAIN(TestPackedVertices)
#include "test_packed_vertices.moc"
