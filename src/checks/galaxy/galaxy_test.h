#pragma once
// The galaxy check scene (root of res/world3d/galaxy_test.scene): installs the canned galaxy
// server and a fixture client state, shows the real galaxy view or, with --view=bridge, a bare
// galaxy bridge between a top and a bottom panel, and drives openings, selections, taps and
// gestures on the timetable of its options; prints what happened and, with --shot=, saves the
// window's picture, prints "SHOT ..." after a good save and ends (status 1 when saving failed).
// Without --shot= it runs until it is ended.
//
// Made by the scene registry without a parent; the window owns it. Main thread only.
#include "galaxy_test_rules.h"
#include "view_contract.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class GalaxyBridge;
class GalaxyTestApi;
class KitLabel;
class KitPanel;

class GalaxyTest : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "GalaxyTest";

    explicit GalaxyTest(QWidget* parent = nullptr);
    ~GalaxyTest() override;

    GalaxyBridge* bridge() const;
    GalaxyPlaceView* view() const { return _view; }
    GalaxyTestApi* server() const { return _server.get(); }
    void frame(double dt);

signals:
    void finished(int code);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _install_fixture();
    void _connect_bridge();
    void _run(galaxy_test::Step step);
    void _gesture_step(double dt);
    void _print_camera(const QString& word);
    void _shot();
    void _finish(int code);

    galaxy_test::Options _options;
    galaxy_test::Timetable _timetable;
    std::shared_ptr<GalaxyTestApi> _server;
    KitPanel* _top = nullptr;
    KitPanel* _bottom = nullptr;
    QWidget* _holder = nullptr;
    QWidget* _bridge_area = nullptr;
    QPointer<GalaxyBridge> _bare;
    QPointer<GalaxyPlaceView> _view;
    KitLabel* _log = nullptr;
    double _time = 0;
    bool _done = false;
    bool _bridge_connected = false;
    // The gesture script: the phase under way and its drag steps.
    int _gesture_phase = 0, _gesture_steps = 0;
    double _since_step = 0;
};
