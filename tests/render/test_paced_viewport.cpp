// A real viewport under the frame pacer: it draws while its host is shown and stops while hidden.
#include "device_facts.h"
#include "frame_loop.h"
#include "pace.h"
#include "test_support.h"
#include "viewport.h"

#include <QWidget>

class TestPacedViewport : public QObject {
    Q_OBJECT
private slots:
    void pacer_switches_a_viewport_with_its_host() {
        // Pace is built only after the probe has shown that GL works, as the check that it is not
        // off depends on the device facts.
        DeviceFacts::probe_gl();
        QVERIFY(DeviceFacts::current().gl_available);
        Pace pace;
        QVERIFY(!pace.off());

        QWidget host;
        host.resize(64, 64);
        host.show();
        Viewport viewport;
        viewport.set_size(QSize(32, 32));
        QVERIFY(viewport.available());
        int drawn = 0;
        connect(&FrameLoop::instance(), &FrameLoop::frame, this, [&] {
            // render_if_due returns true only when it draws, so drawn counts pictures, not frames
            // of the loop.
            if (viewport.render_if_due()) ++drawn;
        });
        pace.drive(&viewport, &host);

        FrameLoop::instance().step(10);
        QVERIFY(drawn > 0);
        QVERIFY(!viewport.image().isNull());

        host.hide();
        FrameLoop::instance().step(2);
        // The count is taken two steps after hiding, so a draw during the switch is allowed; the
        // ten steps that follow must add none.
        const int while_hidden = drawn;
        FrameLoop::instance().step(10);
        QCOMPARE(drawn, while_hidden);
        QCOMPARE(viewport.update_mode(), PacedViewport::UpdateMode::Never);

        host.show();
        FrameLoop::instance().step(10);
        QVERIFY(drawn > while_hidden);
    }
};

ORBANEL_TEST_MAIN(TestPacedViewport)
#include "test_paced_viewport.moc"
