#pragma once
// The full-window layer that holds the send-fleet dialog (z 3200 in the window's OverlayLayer,
// above sheets, below reward flights): a black dim at opacity 0.65 that swallows input, and the
// dialog anchored to the bottom edge, centred, its bottom 8 units above the safe area.
//
// Made by `UiParts::open_fleet_dialog`; belongs to the window's root. It is freed once no dialog is
// left in it: the dialog frees itself when it closes, and a dialog that switches the origin planet
// first adds its replacement here (which places itself). Main thread only.
#include <QPointer>
#include <QWidget>

class FleetDialogHolder : public QWidget {
    Q_OBJECT
public:
    static constexpr int Z = 3200;
    static constexpr const char* DIALOG_CLASS = "scripts/views/fleet_dialog";

    // `fixed_width` > 0 gives the dialog that width instead of the window-dependent one.
    explicit FleetDialogHolder(double fixed_width = 0);
    // Takes the first dialog and anchors it.
    void hold(QWidget* dialog);
    QList<QWidget*> dialogs() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_dialog();

    QPointer<QWidget> _anchored;
    double _fixed_width = 0;
};
