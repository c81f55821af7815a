#pragma once
// The slot placement tool's window ("tools/placement_editor"): the base surface picture with the
// layers of the placement model drawn over it, a row of layer buttons and "Kopieren", and the
// info line. It reads pictures from the resource tree and nothing else; its only outputs are the
// clipboard, standard output and the info line.
//
// Made by the tool's main without a parent; main thread. Redraws every frame of the frame loop.
#include "placement_model.h"

#include <QHash>
#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

class PlacementEditor : public QWidget {
    Q_OBJECT
public:
    explicit PlacementEditor(QWidget* parent = nullptr);

    placement::PlacementModel& model() { return _model; }
    const placement::PlacementModel& model() const { return _model; }
    QString info_text() const;
    QList<QPushButton*> layer_buttons() const { return _layer_buttons; }
    QPushButton* copy_button() const { return _copy; }
    // Builds the copy text of the current layer, puts it on the clipboard and prints it.
    QString copy_layer();
    // Canvas units per widget pixel, and the tool's size in units.
    double unit() const;
    QSizeF tool_size() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _select_layer(int index);
    void _rewrite_info();
    void _style_buttons();
    QPointF _units(QPointF pixels) const;
    const QImage& _building(const QString& key, const QString& suffix);

    placement::PlacementModel _model;
    QImage _background;
    QHash<QString, QImage> _buildings; // by key + suffix; null when missing
    QList<QPushButton*> _layer_buttons;
    QPushButton* _copy = nullptr;
    QLabel* _info = nullptr;
    QString _message; // the last double-click's message, shown under the info line
    bool _panning = false;
    QPointF _last_mouse;
};
