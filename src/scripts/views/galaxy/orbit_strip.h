#pragma once
// The orbit strip of the galaxy place view in system mode: the sun at the left edge, the system's
// positions side by side on one lane with their markers and numbers, debris marks and the
// player's fleets flying to the system or back. A release reports the nearest lane.
//
// Owned by the galaxy place view (parent tree); keeps the lists it is given. Lengths are canvas
// units. Main thread only.
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QWidget>

class OrbitStrip : public QWidget {
    Q_OBJECT
public:
    explicit OrbitStrip(QWidget* parent = nullptr);
    void set_data(const QJsonArray& slot_list, const QJsonArray& fleets);
    void set_frame_work(bool on) { _frame_work = on; }
    int slot_count() const { return _slot_count; }
    // x of a position's lane, canvas units.
    double _lane_x(int position) const;
    // The nest picture rasterised with Qt SVG for a square of `side_points` at the device pixel
    // ratio (kept per pixel size); null when the picture is missing.
    QImage _nest_picture(double side_points);

signals:
    void slot_tapped(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double unit() const;
    void release_at(double x_points);

    QJsonArray _slots;
    QJsonArray _fleets;
    int _slot_count = 15;
    bool _frame_work = true;
    QHash<int, QImage> _nest_cache; // by device pixel size
};
