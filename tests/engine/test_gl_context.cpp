/*
 * Checks that the shared OpenGL context is made on demand, that drawing into an offscreen target
 * can be read back, and that the device facts agree with the context. The first test needs a
 * process in which no context exists yet, so its place at the top matters: its probe_gl() call
 * makes one and leaves it current.
 */
#include "console.h"
#include "device_facts.h"
#include "gl_context.h"
#include "test_support.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

class TestGlContext : public QObject {
    Q_OBJECT
private slots:
    // First: nothing else may have made the context yet.
    void display_facts_make_no_context_until_gl_is_asked_for() {
        DeviceFacts::refresh(nullptr);
        QVERIFY(!DeviceFacts::current().gl_available);
        QVERIFY(!QOpenGLContext::currentContext());
        DeviceFacts::probe_gl();
        QVERIFY(DeviceFacts::current().gl_available);
        QVERIFY(QOpenGLContext::currentContext());
    }

    void core_context_renders_into_a_framebuffer_and_reads_back() {
        GlContext* gl = GlContext::shared();
        QVERIFY2(gl, "no OpenGL context could be made");
        console_line("GL_RENDERER " + gl->renderer());
        QVERIFY(!gl->renderer().isEmpty());
        QVERIFY(gl->core_profile() || gl->context()->isOpenGLES());
        QVERIFY(gl->make_current());

        OffscreenTarget target(QSize(64, 32));
        QVERIFY(target.valid());
        target.bind();
        auto* f = gl->context()->extraFunctions();
        f->glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // glClear obeys the scissor box, so the second clear paints only x 0 to 31 and the right
        // half keeps the first colour.
        f->glEnable(GL_SCISSOR_TEST);
        f->glScissor(0, 0, 32, 32); // left half in GL's bottom-left origin
        f->glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        f->glClear(GL_COLOR_BUFFER_BIT);
        // The context is shared and keeps its state; a scissor test left on would clip later
        // clears.
        f->glDisable(GL_SCISSOR_TEST);
        const QImage picture = target.read_back();
        target.release();
        QCOMPARE(picture.size(), QSize(64, 32));
        QCOMPARE(picture.pixelColor(5, 5), QColor(255, 0, 0));
        const QColor right = picture.pixelColor(60, 5);
        QCOMPARE(right.red(), 0);
        // 0.5 in 8 bits is 127.5, which may be stored as 127 or 128, so one step either way is
        // allowed.
        QVERIFY(qAbs(right.green() - 128) <= 1);
        QCOMPARE(right.blue(), 255);
    }

    void device_facts_name_the_adapter() {
        DeviceFacts::probe_gl();
        QVERIFY(DeviceFacts::current().gl_available);
        QCOMPARE(DeviceFacts::current().adapter_name, GlContext::shared()->renderer());
        QVERIFY(DeviceFacts::current().rendering_method.startsWith("opengl3") ||
                DeviceFacts::current().rendering_method == "gles3");
    }
};

ORBANEL_TEST_MAIN(TestGlContext)
#include "test_gl_context.moc"
