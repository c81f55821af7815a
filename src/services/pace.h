#pragma once
// The frame pacer: decides each frame which registered off-screen 3D views draw (every frame,
// every n-th frame, or not at all while their host is hidden), by the player's mode ("sparsam",
// "ausgewogen", "voll", stored in grafik.cfg [bild] takt), falling to a resting rate after 8 s
// without input unless a held control is visible. The 2D interface always draws every frame.
//
// `Pace::create` makes the program's one pacer after the application object exists (it reads the
// options and the settings then), last of the four services, and it is freed first (services.h).
// Registrations are weak: a freed viewport, host or held object drops out. Main thread.
#include "pace_rules.h"
#include "paced_viewport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class Pace : public QObject {
    Q_OBJECT
public:
    static inline const QStringList& MODES = pace_rules::MODES;
    static inline const QStringList& TITLES = pace_rules::TITLES;
    static inline const QList<std::pair<int, int>>& RATES = pace_rules::RATES;
    static inline const QString& DEFAULT_MODE = pace_rules::DEFAULT_MODE;
    static constexpr double IDLE_AFTER = pace_rules::IDLE_AFTER;

    static Pace& create();
    static Pace& instance();
    static bool exists();

    // Reads the options (--bildrate=, --takt-probe) and grafik.cfg. The program's pacer comes
    // from `create`.
    explicit Pace(QObject* parent = nullptr);
    ~Pace() override;

    const QString& mode() const { return _clock.mode; }
    // Switches to one of MODES and saves it; anything else changes nothing.
    void set_mode(const QString& name);
    // Paces `viewport`, shown by `host`; the caller has set it to draw every frame.
    void drive(PacedViewport* viewport, QWidget* host);
    // Keeps the pacer out of rest while `node` exists, is in a shown window and is visible.
    void hold(QObject* node);
    void wake();
    bool resting() const { return _clock.resting; }
    int step() const { return _clock.step; }
    // Off with --bildrate=frei, and where no OpenGL context can be made (no 3D view can exist
    // there). Asks for GL, so the pacer asks only once a view is driven.
    bool off() const;

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _on_frame(double delta);
    bool _hold_active();

    struct Driven {
        QPointer<PacedViewport> viewport;
        QPointer<QWidget> host;
    };
    pace_rules::PaceClock _clock;
    bool _off = false;
    bool _probe = false;
    QList<Driven> _views;
    QList<QPointer<QObject>> _holds;
    double _probe_time = 0;
    int _probe_frames = 0;
    int _probe_drawn = 0;
};
