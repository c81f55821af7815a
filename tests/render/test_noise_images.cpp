/*
 * Checks the noise generator, the texture that runs it on another thread, and the image resizing
 * and cropping helpers. NoiseTexture hands out an object that is not ready yet; the picture
 * arrives while the frame loop is stepped, so tests wait through wait_ready before they look at
 * it. FractalNoise makes the same picture directly, which allows comparison and tests without
 * waiting. The image helpers work on hand-drawn pictures whose sizes and colours can be worked out
 * on paper.
 */
#include "frame_loop.h"
#include "image_tools.h"
#include "noise_texture.h"
#include "render_test_util.h"
#include "shader_material.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QThread>

namespace {
// Seamless tiling and the normal map stay at their defaults; the tests rely on those being a
// tiling grey picture and change them only where they need the contrast.
NoiseParams small(quint32 seed) {
    NoiseParams p;
    p.width = p.height = 64;
    p.seed = seed;
    p.frequency = 0.05f;
    p.octaves = 4;
    p.gain = 0.52f;
    return p;
}

// Steps the frame loop instead of sleeping, since the texture becomes ready as the loop runs on
// this thread. Returns whether it did so before the loop gave up, so callers must check the
// result.
bool wait_ready(const Texture& texture) {
    return FrameLoop::instance().step_until([&] { return texture.ready(); }, 200000);
}

// Mean absolute difference of neighbouring columns (a and b) over all rows.
double column_step(const QImage& img, int a, int b) {
    // With columns 63 and 0 of a 64 wide picture this measures the jump where two tiles would
    // meet. The picture needs at least one row, as the sum is divided by the height.
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        sum += std::abs(qGray(img.pixel(a, y)) - qGray(img.pixel(b, y)));
    return sum / img.height();
}
} // namespace

class TestNoiseImages : public QObject {
    Q_OBJECT
private slots:
    void noise_is_made_off_the_main_thread() {
        auto texture = NoiseTexture::create(small(20260811));
        // Connected before the loop is stepped, otherwise the one signal could be missed.
        QSignalSpy changed(texture.get(), &Texture::changed);
        QVERIFY(!texture->ready());
        QVERIFY(wait_ready(*texture));
        QCOMPARE(changed.count(), 1);
        // A null id would also differ from the current thread and pass the next check for nothing,
        // so it is ruled out first.
        QVERIFY(texture->made_on() != nullptr);
        QVERIFY(texture->made_on() != QThread::currentThreadId());
        const QImage img = texture->image();
        QCOMPARE(img.size(), QSize(64, 64));
        QCOMPARE(img.format(), QImage::Format_Grayscale8);
        // Normalised to the full range.
        int lo = 255, hi = 0;
        // lo and hi start at the opposite ends, so the first pixel sets both.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                lo = std::min(lo, qGray(img.pixel(x, y))), hi = std::max(hi, qGray(img.pixel(x, y)));
        QCOMPARE(lo, 0);
        QCOMPARE(hi, 255);
        // The same seed gives the same picture, another seed another one.
        QCOMPARE(FractalNoise::image(small(20260811)), img);
        QVERIFY(FractalNoise::image(small(77)) != img);
    }

    void seamless_noise_wraps_and_normal_maps_encode_slopes() {
        NoiseParams p = small(4242);
        const QImage img = FractalNoise::image(p);
        // Across the seam the picture changes no more than between neighbours inside it.
        const double seam = column_step(img, 63, 0), inside = column_step(img, 31, 32);
        // The factor leaves room for chance differences and the 1 for nearly flat columns: with an
        // inside step of 4 the seam may be up to 11.
        QVERIFY2(seam < inside * 2.5 + 1, qPrintable(QString("seam %1, inside %2").arg(seam).arg(inside)));
        p.seamless = false;
        // A lower frequency makes neighbours more alike, so the unwrapped edge stands out more
        // clearly against them.
        p.frequency = 0.02f;
        const QImage plain = FractalNoise::image(p);
        QVERIFY(column_step(plain, 63, 0) > column_step(plain, 31, 32) * 2.5);
        // Starts from fresh parameters, which also undoes the changes to seamless and frequency
        // above.
        p = small(9031);
        p.normal_map = true;
        p.bump_strength = 9.0f;
        const QImage normals = FractalNoise::image(p);
        QCOMPARE(normals.format(), QImage::Format_RGBA8888);
        double blue = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                blue += qBlue(normals.pixel(x, y));
        // 4096 is 64 x 64 pixels. With -1 to 1 stored as 0 to 255, a mean of 160 is an outward
        // component of about 0.25.
        QVERIFY(blue / 4096 > 160); // mostly facing out of the picture
    }

    // The handle is let go at the closing brace, before the loop has been stepped, so the work may
    // still be under way. There is no value to compare: the test passes if the late result does no
    // harm.
    void a_freed_noise_texture_drops_its_late_picture() {
        {
            auto texture = NoiseTexture::create(small(1));
            Q_UNUSED(texture);
        }
        auto other = NoiseTexture::create(small(2));
        QVERIFY(wait_ready(*other)); // the first one's picture arrived meanwhile and was dropped
        // Two more steps give a result that comes after the second texture a chance to be
        // delivered too.
        FrameLoop::instance().step(2);
    }

    void shaders_see_noise_once_ready() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(32, 32), QVector3D(0, 0, 2));
        auto* quad = new MeshNode(Primitives::quad(QVector2D(4, 4)), vp->root());
        auto m = ShaderMaterial::create(
            Shader::from_source("render_mode unshaded;\nuniform sampler2D noise_tex : hint_black;\nvoid "
                                "fragment() { ALBEDO = texture(noise_tex, UV).rgb; }"));
        NoiseParams p = small(5);
        p.octaves = 1;
        auto noise = NoiseTexture::create(p);
        m->set_param("noise_tex", TexturePtr(noise));
        quad->set_material_override(m);
        QVERIFY(vp->render());
        // The worker may finish before the first render, so black is only demanded while the
        // texture is still pending.
        if (!noise->ready()) QCOMPARE(vp->image().pixelColor(16, 16), QColor(0, 0, 0)); // the fallback
        QVERIFY(wait_ready(*noise));
        QVERIFY(vp->render());
        double sum = 0;
        for (int x = 0; x < 32; ++x)
            sum += luminance(vp->image(), x, 16);
        // Over 32 pixels this is a mean of about 0.06, more than a black fallback could give.
        QVERIFY(sum > 2);
    }

    void lanczos_resize_keeps_colours_and_edges() {
        QImage src(64, 64, QImage::Format_RGBA8888);
        src.fill(Qt::transparent);
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x)
                src.setPixelColor(x, y, QColor(200, 40, 20));
        const QImage half = ImageTools::resize_lanczos(src, QSize(32, 32));
        QCOMPARE(half.size(), QSize(32, 32));
        // Halving puts the square at 8 to 23, so (16, 16) lies well inside it, where all
        // contributing pixels have the same colour.
        QCOMPARE(half.pixelColor(16, 16), QColor(200, 40, 20));
        QCOMPARE(qAlpha(half.pixel(2, 2)), 0);
        // Semi-transparent edge pixels keep the colour, not a darkened one.
        const QColor edge = half.pixelColor(8, 16);
        // At very low alpha the stored colour is too coarsely rounded to compare, so such a pixel
        // is passed over.
        if (edge.alpha() > 20) QVERIFY(std::abs(edge.red() - 200) < 30);
        // Growing a flat picture keeps it flat.
        QImage grey(10, 10, QImage::Format_RGB32);
        grey.fill(QColor(90, 90, 90));
        const QImage big = ImageTools::resize_lanczos(grey, QSize(35, 17));
        QCOMPARE(big.size(), QSize(35, 17));
        QCOMPARE(big.pixelColor(20, 8), QColor(90, 90, 90));
        // At the corner the filter reaches past the picture; weights not normalised there would
        // darken it.
        QCOMPARE(big.pixelColor(0, 0), QColor(90, 90, 90));
    }

    void crop_to_the_used_rectangle() {
        QImage img(100, 80, QImage::Format_RGBA8888);
        img.fill(Qt::transparent);
        for (int y = 30; y < 50; ++y)
            for (int x = 20; x < 41; ++x)
                img.setPixelColor(x, y, Qt::white);
        // Columns 20 to 40 and rows 30 to 49 are white, hence 21 x 20.
        QCOMPARE(ImageTools::used_rect(img), QRect(20, 30, 21, 20));
        // A margin of 6 on both sides: 21 + 12 = 33 and 20 + 12 = 32.
        QCOMPARE(ImageTools::crop_to_used(img, 6, 8).size(), QSize(33, 32));
        // Near the border the grown rectangle is cut to the picture.
        img.setPixelColor(99, 79, Qt::white);
        // The content now spans 80 x 50 up to the corner, so the margin fits only on the left and
        // top: 86 x 56.
        QCOMPARE(ImageTools::crop_to_used(img, 6, 8).size(), QSize(86, 56));
        // Content under 9 pixels in either direction stays untrimmed, as does an empty picture.
        QImage thin(50, 50, QImage::Format_RGBA8888);
        thin.fill(Qt::transparent);
        thin.setPixelColor(25, 25, Qt::white);
        QCOMPARE(ImageTools::crop_to_used(thin, 3, 8).size(), QSize(50, 50));
        thin.fill(Qt::transparent);
        QVERIFY(ImageTools::used_rect(thin).isNull());
        QCOMPARE(ImageTools::crop_to_used(thin, 6, 8).size(), QSize(50, 50));
    }
};

ORBANEL_TEST_MAIN(TestNoiseImages)
#include "test_noise_images.moc"
