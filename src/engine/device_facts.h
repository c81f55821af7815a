#pragma once
// Facts about the device and display. Filled from Qt where it can (`refresh`), injectable in tests
// (`inject` stops `refresh` from overwriting). One process-wide value; main thread only.
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

struct DeviceFacts {
    double pixel_ratio = 1.0;
    double dpi = 96.0;
    QSize window_size;
    QSize screen_size;
    QMargins safe_area;        // in logical pixels
    QList<QRect> cutouts;
    QString orientation = "landscape"; // "portrait" or "landscape"
    int keyboard_height = 0;   // in logical pixels
    bool gl_available = false;
    QString adapter_name;      // GL_RENDERER, empty without OpenGL
    QString rendering_method;  // e.g. "opengl3 core", or "none"
    QString system_name;
    QString system_version;
    QString device_model;
    // Only mobile devices vibrate; desktops ignore vibration requests.
    bool can_vibrate = false;
    // Whether a window of the application has the input focus; kept current by `track_focus`.
    bool window_focused = true;

    // Keeps `window_focused` current from the application's focus window, unless injected. Once
    // is enough; later calls do nothing.
    static void track_focus();

    static DeviceFacts& current();
    // Refreshes from the window (may be null) and the screens, unless injected. The OpenGL facts
    // are `probe_gl`'s.
    static void refresh(const class QWidget* window = nullptr);
    // Fills the OpenGL facts once, unless injected: from the child probe when one was started
    // (gl_probe_process), else by making the shared context, which loads the GL driver (tens of
    // MiB with a software one): only what needs GL or its adapter asks.
    static void probe_gl();
    static void inject(const DeviceFacts& facts);
    static bool injected();
    // Asks the device to vibrate; nothing happens (and nothing is recorded) where it cannot. The
    // durations asked for on a device that can are kept, newest last, for tests and probes.
    static void vibrate(int milliseconds);
    static const QList<int>& vibrations();
};
