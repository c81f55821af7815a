#pragma once
// The isometric base board (`iso_base`): a 4 × 4 board of diamond tiles under a twinkling star
// field with eleven plots; a built building is a block that grows with its level and carries a
// level badge, an unbuilt plot a small outlined diamond. A tap on a block or plot reports its key
// and selects it. No screen places it; the check scene "checks/iso_base.scene" shows it.
//
// Owned by its parent; main thread only. Reads the levels from `GameState` and redraws on its
// `state_updated`.
#include "iso_base_rules.h"

#include <QList>
#include <QPair>
#include <QRectF>
#include <QWidget>

class IsoBase : public QWidget {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "IsoBase";

    explicit IsoBase(QWidget* parent = nullptr);
    void select(const QString& key);
    QString selected() const { return _selected; }
    // Tap areas of the last draw, in drawing order (canvas units).
    const QList<QPair<QString, QRectF>>& hit_areas() const { return _hit_areas; }
    const QList<iso_base_rules::Star>& stars() const { return _stars; }

signals:
    void building_tapped(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void _on_frame(double delta);
    void _tap(QPointF at_points);

    QList<QPair<QString, QRectF>> _hit_areas;
    QList<iso_base_rules::Star> _stars;
    double _time = 0;
    QString _selected;
};
