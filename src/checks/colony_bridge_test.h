#pragma once
// The colony bridge's check scene (res/world3d/bridge_test.scene): the bridge, or with
// --view=base the base view and its bridge, on a canned planet with a running, a waiting and a
// ship order. A tapped slot shows "angetippt: KEY" and prints "TAP KEY". Only with --shot= are
// frames counted: at frame 90 the --tap=X,Y window position gets one touch (finger 0), at 100 a
// "DBG root" line, and at the --frames= frame (default 150, at least 101; later while the world
// is still building) the window's and the viewport's pictures (_sub.png) are saved, "SHOT" is
// printed and the program ends. A picture that cannot be saved prints the shell's failure line
// and ends with a failure status. The base view's own requests get empty answers; a bare bridge
// where 3D cannot run prints the 3D failure line and ends with a failure status.
#include "check_scene.h"

#include <QPointer>
#include <optional>

class ColonyBridge;
class KitLabel;
class QWidget;

class ColonyBridgeTest : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "ColonyBridgeTest";
    explicit ColonyBridgeTest(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _shot();

    QWidget* _holder = nullptr;
    QWidget* _hosted = nullptr; // the bridge or the base view
    QPointer<ColonyBridge> _bridge;
    KitLabel* _log = nullptr;
    QString _shot_path;
    int _frames = 150;
    std::optional<QPointF> _tap;
    bool _no_3d = false; // a bare bridge was asked for where 3D cannot run
};
