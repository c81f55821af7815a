// The OpenGL facts read in the child process: its line format, and a real child on this display
// that names the same adapter as a context made here, without this process loading GL.
#include "device_facts.h"
#include "gl_context.h"
#include "gl_probe_process.h"
#include "test_support.h"

#include <QOpenGLContext>

using gl_probe_process::Facts;

class TestGlProbeProcess : public QObject {
    Q_OBJECT
private slots:
    void lines_are_read_back_and_anything_else_is_refused() {
        QCOMPARE(gl_probe_process::parse(gl_probe_process::output_line(true, "llvmpipe (LLVM 15)", "opengl3 core")),
                 (Facts{true, "llvmpipe (LLVM 15)", "opengl3 core"}));
        QCOMPARE(gl_probe_process::parse(gl_probe_process::output_line(false, "x", "y")), Facts{});
        // Tabs and line breaks in a name cannot break the line.
        QCOMPARE(gl_probe_process::parse(gl_probe_process::output_line(true, "A\tB\nC", "gles3")),
                 (Facts{true, "A B C", "gles3"}));
        for (const QByteArray& bad : {QByteArray(), QByteArray("GL\tname\topengl3 core"), QByteArray("NOGL"),
                                      QByteArray("GL\tname\n"), QByteArray("GL\t\topengl3 core\n"),
                                      QByteArray("NOGL\nNOGL\n"), QByteArray("Segmentation fault\n"),
                                      QByteArray("GL\ta\tb\tc\n")})
            QVERIFY2(!gl_probe_process::parse(bad), bad.constData());
        QVERIFY(!gl_probe_process::take(100)); // none started
    }

    void a_child_that_finished_before_it_is_taken_still_answers() {
        gl_probe_process::start();
        QTRY_VERIFY_WITH_TIMEOUT(!gl_probe_process::running(), 20000);
        const std::optional<Facts> facts = gl_probe_process::take(0);
        QVERIFY(facts);
        QVERIFY(facts->gl_available);
        QVERIFY(!facts->adapter_name.isEmpty());
        QVERIFY(!gl_probe_process::take(0)); // taken once
    }

    void the_child_names_the_adapter_without_a_context_here() {
        gl_probe_process::start();
        QVERIFY(gl_probe_process::running());
        DeviceFacts::probe_gl();
        const DeviceFacts facts = DeviceFacts::current();
        QVERIFY(!QOpenGLContext::currentContext()); // nothing made in this process
        QVERIFY(facts.gl_available);
        GlContext* gl = GlContext::shared();
        QVERIFY(gl);
        QCOMPARE(facts.adapter_name, gl->renderer());
        QCOMPARE(facts.rendering_method, gl->description());
    }
};

ORBANEL_TEST_MAIN(TestGlProbeProcess)
#include "test_gl_probe_process.moc"
