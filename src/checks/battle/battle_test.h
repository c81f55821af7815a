#pragma once
// The battle check scene (root of res/world3d/battle_test.scene): shows one sample combat report
// in the real battle bridge, or, with --view=post, the real message centre on the canned message
// server, opening a combat message and pressing "Kampf ansehen". Steered by its options it seeks,
// pauses, runs a gesture script, measures frame times and the bridge's HUD and tag work per
// frame, runs the sound check (--ton), and with --shot= saves the window's picture, prints
// "SHOT ..." after a good save and ends (status 1 when saving failed). Without --shot=, --bench
// or --ton it stays open for hand use.
//
// Made by the scene registry without a parent; the window owns it. Main thread only.
#include "battle_bridge.h"
#include "battle_test_rules.h"
#include "view_contract.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <memory>

class BattleSoundCheck;
class BattleTestApi;

namespace Battle {
class BattleWorld;
}

class BattleTest : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "BattleTest";

    explicit BattleTest(QWidget* parent = nullptr);
    ~BattleTest() override;

    BattleBridge* bridge() const { return _bridge; }
    MessageConsoleView* view() const { return _view; }
    BattleTestApi* server() const { return _server.get(); }
    void frame(double dt);

signals:
    void finished(int code);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _install_fixture();
    void _replay_steps();
    void _post_steps();
    void _begin_gesture(int kind, const QString& label);
    void _gesture_step();
    void _print_camera(const QString& label);
    BattleBridge* _find_bridge() const;
    void _shot(const QString& note);
    void _finish(int code);

    battle_test::Options _options;
    battle_test::Steps _steps;
    std::shared_ptr<BattleTestApi> _server;
    QWidget* _holder = nullptr;
    QPointer<BattleBridge> _bridge;
    QPointer<MessageConsoleView> _view;
    double _clock = 0;
    double _reached = -1;
    bool _done = false;
    // Message-centre mode: the moment the bridge was closed before the shot.
    double _closed_at = -1;
    std::unique_ptr<BattleSoundCheck> _sound; // sound mode only
    // The gesture script: kind (0 none, 1 swipe, 2 spread), its drag step and last tick.
    int _gesture_kind = 0, _gesture_index = 0;
    double _last_tick = -1;
    // The bench: frames counted and the clock since the first.
    int _bench_frames = 0;
    QElapsedTimer _bench_clock;
};
