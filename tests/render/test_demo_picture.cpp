// The render demo's picture against the committed reference (fixtures/demo_reference.png, made by
// `orbanel-render-demo --shot` before the renderer was tuned): a faster renderer may differ from
// it by a small pixel tolerance, never by a feature.
#include "demo_model.h"
#include "demo_scene.h"
#include "frame_loop.h"
#include "test_support.h"
#include "viewport.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr int CHANNEL_TOLERANCE = 24; // of 255: a pixel that differs by more counts as changed
constexpr double CHANGED_SHARE = 0.005;
constexpr double MEAN_DIFFERENCE = 1.0; // of 255, over every channel of every pixel

struct Difference {
    double changed_share = 1;
    double mean = 255;
};

Difference compare(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888), y = b.convertToFormat(QImage::Format_RGBA8888);
    qint64 changed = 0;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int col = 0; col < x.width(); ++col) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(int(p[col * 4 + c]) - int(q[col * 4 + c]));
                worst = std::max(worst, d);
                sum += d;
            }
            if (worst > CHANNEL_TOLERANCE) ++changed;
        }
    }
    const double pixels = double(x.width()) * x.height();
    return {double(changed) / pixels, sum / (pixels * 4)};
}
} // namespace

class TestDemoPicture : public QObject {
    Q_OBJECT
private slots:
    void matches_the_reference_picture() {
        const QImage reference(ORBANEL_DEMO_REFERENCE);
        QVERIFY(!reference.isNull());
        Viewport viewport;
        QVERIFY(viewport.available()); // GL is required: without it the test fails
        viewport.set_size(reference.size());
        viewport.set_msaa(2);
        QTemporaryDir folder;
        const QString model = folder.filePath("tower.glb");
        DemoScene scene;
        QVERIFY(write_demo_model(model));
        QVERIFY(scene.build(viewport, model));
        viewport.set_update_mode(Viewport::UpdateMode::Always);
        // As the demo takes its shot: 40 frames, then one read back at once.
        for (int i = 0; i < 40; ++i) {
            FrameLoop::instance().step(1);
            scene.update(FrameLoop::instance().time());
            viewport.render_if_due();
        }
        QVERIFY(viewport.render());
        const QImage picture = viewport.image();
        QCOMPARE(picture.size(), reference.size());
        const Difference d = compare(picture, reference);
        const QString figures = QString("changed %1 %, mean difference %2").arg(d.changed_share * 100).arg(d.mean);
        if (d.changed_share > CHANGED_SHARE || d.mean > MEAN_DIFFERENCE)
            picture.save(QDir::temp().filePath("demo_picture_now.png"));
        QVERIFY2(d.changed_share <= CHANGED_SHARE, qPrintable(figures));
        QVERIFY2(d.mean <= MEAN_DIFFERENCE, qPrintable(figures));

        // The comparison itself sees a lost feature: the picture without its glow fails it.
        viewport.environment()->glow.enabled = false;
        QVERIFY(viewport.render());
        const Difference without_glow = compare(viewport.image(), reference);
        QVERIFY(without_glow.changed_share > CHANGED_SHARE || without_glow.mean > MEAN_DIFFERENCE);
    }
};

ORBANEL_TEST_MAIN(TestDemoPicture)
#include "test_demo_picture.moc"
