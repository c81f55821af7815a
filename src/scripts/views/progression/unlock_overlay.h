#pragma once
// `UnlockOverlay`: full-window reveals, one at a time, above everything else: an unlocked
// achievement, a rank promotion, or a medal view asked for in the achievements sheet. A class of
// static operations that is never instanced; the queue and flags live for the program's run.
//
// Each reveal is an `UnlockReveal` layer (z 4090, node group `coach_block`) added to the host
// window's overlay layer, not under the host, so it outlives a host freed while it shows; the next
// pump then finds the host gone and drops the queue. Main thread only.
#include "unlock_rules.h"

#include <QJsonArray>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class KitLabel;
class MedalStageView;
class QGraphicsOpacityEffect;

class UnlockOverlay {
public:
    UnlockOverlay() = delete;
    static constexpr int Z = 4090;
    static constexpr const char* GROUP = "coach_block";

    // Up to five unlock reveals at the end of the queue; a notice for the rest.
    static void show_achievements(QWidget* host, const QJsonArray& unlocked);
    // A promotion at the front of the queue (or the probe of `--einblendung=` on the first call).
    static void show_rank(QWidget* host, const QJsonObject& rank, int from);
    // A medal view at the front of the queue.
    static void show_medal(QWidget* host, const QJsonObject& achievement);

    static const QList<unlock_rules::Entry>& queue() { return _queue; }
    static bool running() { return _running; }
    // Clears queue and flags (tests).
    static void _reset();

private:
    static void _pump(QWidget* host);
    static QCoro::Task<> _run(QPointer<QWidget> host);
    static QCoro::Task<> _probe(QPointer<QWidget> host, QString kind, QJsonObject rank, int from);
    static void _closed(QPointer<QWidget> host);

    static QList<unlock_rules::Entry> _queue;
    static bool _running;
    static bool _asked;
    static bool _probe_done;
};

// One reveal on the frame clock: dim, glow, medal (3D stage or flat picture), card column.
class UnlockReveal : public QWidget {
    Q_OBJECT
public:
    UnlockReveal(QWidget* host, const unlock_rules::Entry& entry, const unlock_rules::Look& look);

    const unlock_rules::Entry& entry() const { return _entry; }
    bool settled() const { return _settled; }
    bool closing() const { return _closing; }
    double elapsed() const { return _t; }
    double hold() const { return _hold; }
    // 1 to 0 while the countdown runs after settling.
    double countdown() const { return _countdown; }
    double card_opacity() const { return _card_opacity; }
    QWidget* card_column() const { return _column; }
    QWidget* reward_item() const { return _reward_item; }
    MedalStageView* medal_stage() const { return _stage; }
    const unlock_rules::Layout& placed() const { return _layout; }
    // The texts of the card, in order (tests and probes).
    QStringList texts() const;
    void close();

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build_card();
    void add_achievement_lines(class QVBoxLayout* lines);
    void add_promotion_lines(class QVBoxLayout* lines);
    void add_reward_box(class QVBoxLayout* lines);
    QWidget* pill(const QString& text, const QColor& tone);
    void on_frame(double delta);
    void settle();
    void place();

    QPointer<QWidget> _host;
    unlock_rules::Entry _entry;
    unlock_rules::Look _look;
    bool _view = false;
    double _aspect = 1;
    double _hold = unlock_rules::HOLD_SECONDS;
    QImage _flat;
    MedalStageView* _stage = nullptr;
    QWidget* _column = nullptr;
    QWidget* _countdown_line = nullptr;
    QWidget* _reward_item = nullptr;
    QGraphicsOpacityEffect* _column_fade = nullptr;
    unlock_rules::Layout _layout;
    double _t = 0, _settle_t = -1, _close_t = -1;
    double _countdown = 1, _card_opacity = 0;
    bool _settled = false, _closing = false, _pressed = false;
};
