#pragma once
// The 2D galaxy map of the galaxy place view: one galaxy as a square grid of numbered systems
// with fog, markers, rings and the player's fleet routes (wrapping across the edges). Panned and
// zoomed by finger, mouse and trackpad; reports a tapped system and, when the player keeps zooming
// in past the largest zoom, the centred system. Makes no requests: the view hands it its data.
//
// Owned by the galaxy place view (parent tree). Lengths are canvas units; painting scales by the
// kit's unit. Main thread only.
#include "galaxy_map_rules.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QWidget>

class GalaxyMap : public QWidget {
    Q_OBJECT
public:
    explicit GalaxyMap(QWidget* parent = nullptr);

    void set_data(int count, const QJsonArray& systems, int own_system);
    void set_fleets(const QJsonArray& fleets);
    void set_revealed(const QList<int>& systems);
    void zoom_step(double factor);
    void center_on(int system);
    // Off while the 3D galaxy stands in the map's place: no per-frame redraws.
    void set_frame_work(bool on) { _frame_work = on; }

    double _cell() const { return _zoom * galaxy_map_rules::CELL; }
    QPointF _cell_center(int system) const { return grid().cell_center(system); }
    QPointF _torus_delta(QPointF d) const { return grid().torus_delta(d); }

    double zoom() const { return _zoom; }
    QPointF offset() const { return _offset; }
    int count() const { return _count; }
    int cols() const { return _cols; }
    bool is_revealed(int system) const { return _revealed.isEmpty() || _revealed.contains(system); }
    bool _has_entry(int system) const { return _by_system.contains(system); }
    // The system under a widget point (canvas units), 0 for none.
    int _system_at(QPointF p) const;

signals:
    void system_tapped(int system);
    void system_zoomed(int system);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    galaxy_map_rules::Grid grid() const { return galaxy_map_rules::Grid{_count, _cols, _cell()}; }
    QSizeF size_units() const;
    double unit() const;
    void _zoom_around(double z, QPointF pivot);
    void _clamp_offset();
    void _emit_tap(QPointF pos);
    void apply(const galaxy_map_rules::Gesture::Action& a, bool bounded);
    void _draw_systems(QPainter& p, int c0, int c1, int r0, int r1);
    void _draw_fleets(QPainter& p);
    void _draw_one_route(QPainter& p, QPointF a, QPointF b, const QColor& colour, double progress, double rest);
    void _draw_system_cloud(QPainter& p, QPointF centre, qint64 planets, const QColor& colour);
    void _dashed_line(QPainter& p, QPointF a, QPointF b, const QColor& colour, double phase);
    void _dashed_ring(QPainter& p, QPointF centre, double radius, const QColor& colour);

    double _zoom = 1.0;
    QPointF _offset{0, 0};
    int _count = 200;
    int _cols = 15;
    int _own_system = 1;
    QHash<int, SystemEntry> _by_system;
    QJsonArray _fleets;
    QSet<int> _revealed;
    galaxy_map_rules::Gesture _gesture;
    galaxy_map_rules::TapDebounce _debounce;
    QPointF _last_mouse;
    double _overzoom = 1.0;
    bool _needs_center = false;
    bool _frame_work = true;
};
