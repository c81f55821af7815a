#pragma once
// Scene root of checks/device_check: a live report of the device in a framed label, printed line
// by line ("GERAET ...") whenever it changes: at start, at once on a window resize and once a
// second. Runs until the program is ended.
#include "check_scene.h"

class KitLabel;

class DeviceCheck : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "DeviceCheck";
    static constexpr double REFRESH_INTERVAL = 1.0;
    static inline const QColor BACKGROUND{0x16, 0x23, 0x3d};

    explicit DeviceCheck(QWidget* parent = nullptr);
    // Recomputes the report; prints and shows it when it changed.
    void refresh();

protected:
    void check_frame(int frame) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF _frame_rect() const; // canvas units
    void _place();

    KitLabel* _label = nullptr;
    QString _report;
    double _since_refresh = 0;
    bool _started = false;
};
