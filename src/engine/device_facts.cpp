/*
 * Fills one process-wide record of device facts from the window, the screens, the focus window and
 * an OpenGL probe. Injected facts switch all three sources of updates off, because each checks the
 * same flag before writing.
 */
#include "device_facts.h"

#include "gl_context.h"
#include "gl_probe_process.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScreen>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>

namespace {
bool g_injected = false;
bool g_gl_probed = false;
// A driver that takes longer than this to make a context is taken to hang.
constexpr int CHILD_PROBE_TIMEOUT_MS = 10000;
} // namespace

DeviceFacts& DeviceFacts::current() {
    static DeviceFacts facts;
    return facts;
}

void DeviceFacts::inject(const DeviceFacts& facts) {
    // Replaces the whole record, so fields the caller left alone fall back to their defaults.
    current() = facts;
    g_injected = true;
}

bool DeviceFacts::injected() { return g_injected; }

namespace {
QList<int>& vibration_log() {
    static QList<int> log;
    return log;
}
} // namespace

void DeviceFacts::vibrate(int milliseconds) {
    // The desktop platforms have no vibration; a mobile back end hands the request on here.
    if (!current().can_vibrate || milliseconds <= 0) return;
    vibration_log().append(milliseconds);
}

const QList<int>& DeviceFacts::vibrations() { return vibration_log(); }

void DeviceFacts::refresh(const QWidget* window) {
    if (g_injected) return;
    DeviceFacts& f = current();
    // Without a window the primary screen answers, and the window size from an earlier refresh
    // stays in place.
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        f.pixel_ratio = screen->devicePixelRatio();
        f.dpi = screen->logicalDotsPerInch();
        f.screen_size = screen->size();
    }
    if (window) {
        f.window_size = window->size();
        // Comes after the screen's ratio on purpose: the window's own value wins.
        f.pixel_ratio = window->devicePixelRatioF();
    }
    // A default QSize is invalid, so the screen decides until a window was seen. 400x800 gives
    // "portrait"; a square 800x800 gives "landscape".
    const QSize s = f.window_size.isValid() ? f.window_size : f.screen_size;
    f.orientation = s.height() > s.width() ? "portrait" : "landscape";
    // Desktop windows have neither notches nor a virtual keyboard that covers them; the fields stay
    // for platforms that report them and for tests.
    f.safe_area = {};
    f.cutouts.clear();
    if (QInputMethod* im = QGuiApplication::inputMethod(); im && im->isVisible())
        f.keyboard_height = int(im->keyboardRectangle().height());
    else
        f.keyboard_height = 0;
    f.system_name = QSysInfo::productType();
    f.system_version = QSysInfo::productVersion();
    f.device_model = QSysInfo::machineHostName().isEmpty() ? QSysInfo::currentCpuArchitecture()
                                                           : QSysInfo::prettyProductName();
}

void DeviceFacts::track_focus() {
    static bool tracking = false;
    // Returning before the flag is set lets a call made without an application be repeated later
    // with effect.
    if (tracking || !qGuiApp) return;
    tracking = true;
    const auto follow = [](QWindow* focus) {
        // Tested at every change, so injecting after tracking began also stops the updates.
        if (!g_injected) current().window_focused = focus != nullptr;
    };
    // The signal reports only changes, so the present state is taken over first.
    follow(QGuiApplication::focusWindow());
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, follow);
}

void DeviceFacts::probe_gl() {
    if (g_injected || g_gl_probed) return;
    // Set before probing, so a failed probe is not repeated either.
    g_gl_probed = true;
    DeviceFacts& f = current();
    // A child's answer is final, even when it reports no OpenGL; the shared context is made in
    // this process only when there is no answer.
    if (const auto child = gl_probe_process::take(CHILD_PROBE_TIMEOUT_MS)) {
        f.gl_available = child->gl_available;
        f.adapter_name = child->adapter_name;
        f.rendering_method = child->gl_available ? child->rendering_method : QString("none");
        return;
    }
    GlContext* gl = GlContext::shared();
    f.gl_available = gl != nullptr;
    f.adapter_name = gl ? gl->renderer() : QString();
    f.rendering_method = gl ? gl->description() : QString("none");
}
