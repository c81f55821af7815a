/*
 * Applies the pace clock's decisions to the registered 3D views. Each frame signal advances the
 * clock, which may ask whether a held object keeps it awake, and the result is written to the
 * views as update modes. Input seen by the application-wide event filter resets the idle time.
 * With pacing switched off by option, no filter is installed and the views are left alone.
 */
#include "pace.h"

#include "console.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "settings_file.h"
#include "user_args.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {

Pace* g_pace = nullptr;
const QString GRAPHICS = "grafik.cfg";

} // namespace

Pace& Pace::create() {
    Q_ASSERT(!g_pace && qApp);
    g_pace = new Pace;
    return *g_pace;
}

Pace& Pace::instance() {
    Q_ASSERT(g_pace);
    return *g_pace;
}

Pace::~Pace() {
    // A pacer constructed directly, not through `create`, must not clear the pointer to the
    // program's own.
    if (g_pace == this) g_pace = nullptr;
}

bool Pace::exists() {
    return g_pace != nullptr;
}

Pace::Pace(QObject* parent) : QObject(parent) {
    _probe = UserArgs::has("--takt-probe");
    const pace_rules::RateOption rate = pace_rules::parse_bildrate(UserArgs::values("--bildrate="));
    if (rate.off) {
        _off = true;
        // The probe still reports frames when pacing is off, so the frame signal is needed for it
        // alone.
        if (_probe) connect(&FrameLoop::instance(), &FrameLoop::frame, this, &Pace::_on_frame);
        return;
    }
    _clock.fixed_rate = rate.fixed_rate;
    SettingsFile file(GRAPHICS);
    if (file.load()) {
        const QString stored = file.value("bild", "takt").toString();
        // An unknown stored name leaves the clock's default mode in place.
        if (MODES.contains(stored)) _clock.mode = stored;
    }
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &Pace::_on_frame);
    qApp->installEventFilter(this);
}

void Pace::set_mode(const QString& name) {
    if (!MODES.contains(name) || name == _clock.mode) return;
    _clock.mode = name;
    SettingsFile file(GRAPHICS);
    file.load();
    file.set_value("bild", "takt", name);
    file.save_merged();
    // Lets the new mode take effect on the next tick instead of at the next regular decision.
    _clock.decide_anew = true;
    emit changed();
}

bool Pace::off() const {
    DeviceFacts::probe_gl();
    return _off || !DeviceFacts::current().gl_available;
}

void Pace::drive(PacedViewport* viewport, QWidget* host) {
    if (!viewport || !host || off()) return;
    // A viewport is listed once; a second entry with another host could set a conflicting mode in
    // the same frame.
    for (const Driven& d : _views)
        if (d.viewport == viewport) return;
    _views.append({viewport, host});
}

void Pace::hold(QObject* node) {
    if (node && !_holds.contains(node)) _holds.append(node);
    wake();
}

void Pace::wake() {
    _clock.wake();
}

bool Pace::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
        wake();
        break;
    case QEvent::MouseMove:
        // Plain hovering does not count as input, but dragging with a button down does.
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) wake();
        break;
    default:
        break;
    }
    // The filter only watches: the base class returns false, so the event still reaches its
    // receiver.
    return QObject::eventFilter(watched, event);
}

// Called by the clock only when the idle time has run out, so entries are cleared out then and not
// each frame. A widget hidden inside a shown window stays listed without counting; one whose
// window is hidden is dropped and must be held again. An object that is no widget counts for as
// long as it exists.
bool Pace::_hold_active() {
    bool active = false;
    for (auto it = _holds.begin(); it != _holds.end();) {
        QObject* node = *it;
        auto* widget = qobject_cast<QWidget*>(node);
        // Gone, or out of every shown window: forgotten for good.
        if (!node || (widget && !widget->window()->isVisible())) {
            it = _holds.erase(it);
            continue;
        }
        if (!widget || widget->isVisible()) active = true;
        ++it;
    }
    return active;
}

void Pace::_on_frame(double delta) {
    if (_probe) {
        _probe_time += delta;
        ++_probe_frames;
        if (_probe_time >= 1.0) {
            console_line(QString("TAKT Oberfläche %1 · 3D %2 · Abstand %3 · %4 · %5")
                             .arg(_probe_frames)
                             .arg(_off ? _probe_frames : _probe_drawn)
                             .arg(_clock.step)
                             .arg(_clock.mode, _clock.resting ? "Ruhe" : "Bedienung"));
            _probe_time = 0;
            _probe_frames = 0;
            _probe_drawn = 0;
        }
    }
    if (_off) return;

    const bool drawing = _clock.tick(delta, [this] { return _hold_active(); });
    using Mode = PacedViewport::UpdateMode;
    bool drew = false;
    for (auto it = _views.begin(); it != _views.end();) {
        if (!it->viewport || !it->host) {
            it = _views.erase(it);
            continue;
        }
        PacedViewport* v = it->viewport;
        if (!it->host->isVisible()) {
            // The mode is set only when it differs, so a hidden view is not touched again each
            // frame.
            if (v->update_mode() != Mode::Never) v->set_update_mode(Mode::Never);
        } else if (_clock.step == 1) {
            if (v->update_mode() != Mode::Always) v->set_update_mode(Mode::Always);
            drew = true;
        } else if (drawing) {
            // One drawing is requested per due frame: with step 3 on every third tick, and nothing
            // in between.
            v->set_update_mode(Mode::Once);
            drew = true;
        } else if (v->update_mode() == Mode::Always) {
            // Reached after the step rose above 1: a view still on `Always` would draw on the
            // skipped frames as well. `Once` is left alone so that a requested drawing is not
            // cancelled.
            v->set_update_mode(Mode::Never);
        }
        ++it;
    }
    // Counts frames in which some view was due, not the number of views.
    if (drew) ++_probe_drawn;
}
