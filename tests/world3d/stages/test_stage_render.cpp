// The stages drawn (GL): the crate's burst changes its picture from one frame to the next, a
// still medal's picture holds the medal, and a dimmed one is darker.
#include "frame_loop.h"
#include "medal_stage.h"
#include "offscreen_frame.h"
#include "reward_stage.h"
#include "test_support.h"
#include "viewport.h"

#include <QtTest>

namespace {
// Counts pixels by alpha alone, so an opaque black pixel is lit too; 1600 such pixels in an 80 by
// 80 image give 0.25.
double lit_share(const QImage& image) {
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    // The floor of 1 keeps a null image from dividing by zero; its share is 0.
    return double(lit) / std::max(image.width() * image.height(), 1);
}
// A sum, not an average: an opaque white pixel adds 3, so only images of equal size can be
// compared.
double brightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.redF() + c.greenF() + c.blueF();
        }
    return sum;
}
} // namespace

class TestStageRender : public QObject {
    Q_OBJECT
private slots:
    void the_burst_changes_the_picture() {
        QWidget host;
        host.resize(96, 96);
        auto* stage = new RewardStage(&host);
        stage->resize(96, 96);
        bool burst = false;
        connect(stage, &RewardStage::burst, [&burst] { burst = true; });
        host.show();
        FrameLoop::instance().step(1);
        QVERIFY(stage->frame()->available());
        QImage before;
        // The picture is redrawn ahead of each step, so when the signal ends the loop, before
        // holds the last frame drawn ahead of the burst. If the burst came in the step above,
        // before would stay null and fail the lit_share check.
        for (int i = 0; i < 120 && !burst; ++i) {
            before = stage->frame()->draw_now();
            FrameLoop::instance().step(1);
        }
        QVERIFY(burst);
        FrameLoop::instance().step(2);
        const QImage after = stage->frame()->draw_now();
        QVERIFY(lit_share(before) > 0.05);
        QVERIFY(after != before);
        QVERIFY(brightness(after) > brightness(before)); // flash, glow and sparks add light
    }

    void a_still_medal_fills_its_picture_and_dims() {
        double bright[2] = {0, 0};
        for (const bool dimmed : {false, true}) {
            QWidget host;
            host.resize(80, 80);
            auto* stage = new MedalStage(&host);
            stage->resize(80, 80);
            stage->still = true;
            stage->effects = false;
            stage->dimmed = dimmed;
            host.show();
            FrameLoop::instance().step(3);
            stage->draw_now();
            const QImage picture = stage->snapshot();
            // The snapshot is in device pixels: at a ratio of 2 it must be 160 by 160.
            QCOMPARE(picture.size(), QSize(80, 80) * host.devicePixelRatioF());
            QVERIFY2(lit_share(picture) > 0.25, qPrintable(QString::number(lit_share(picture))));
            // The tint applies to what is shown, not to the snapshot.
            QImage shown(stage->size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage has uninitialised pixels, which would otherwise leak into the sum.
            shown.fill(Qt::transparent);
            stage->frame()->picture()->render(&shown);
            bright[dimmed ? 1 : 0] = brightness(shown);
        }
        // Dimming must remove over 15 percent: from 1000, the sum must fall below 850. Two blank
        // pictures fail, as 0 is not below 0.
        QVERIFY2(bright[1] < bright[0] * 0.85, qPrintable(QString("%1 %2").arg(bright[0]).arg(bright[1])));
    }
};

ORBANEL_TEST_MAIN(TestStageRender)
#include "test_stage_render.moc"
