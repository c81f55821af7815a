#pragma once
// A stage with a settable camera and a linear projection, and a sample battle laid out and
// played by a timeline over the recording effects and sounds.
#include "battle_fakes.h"
#include "battle_timeline.h"

#include <QSet>

namespace Battle {

class FakeStage : public PlaybackStage {
public:
    QVector3D cam{0, 0, 200};
    bool behind = false;
    double width = 1000;
    QSet<int> hidden;
    DomeLook dome;
    int dome_updates = 0;

    QVector3D camera_position() const override { return cam; }
    bool is_behind(const QVector3D&) const override { return behind; }
    // One pixel a unit, the field's centre in the middle of the view.
    QPointF screen_position(const QVector3D& p) const override { return {width / 2 + p.x(), 300 - p.y()}; }
    double viewport_width() const override { return width; }
    void show_unit(const BattleUnit& u, bool on) override {
        if (on) hidden.remove(u.index);
        else hidden.insert(u.index);
    }
    void show_dome(const DomeLook& look) override {
        dome = look;
        ++dome_updates;
    }
};

struct Played : LaidOut {
    FakeStage stage;
    BattleTimeline timeline;
    QList<int> rounds;
    int finished = 0;

    explicit Played(const QJsonObject& body) : LaidOut(body), timeline(scene, effects, sounds, stage) {
        timeline.on_round = [this](int r) { rounds << r; };
        timeline.on_finished = [this] { ++finished; };
        timeline.reset_clock();
        timeline.build();
    }
    // Frames of 1/60 s as the world's driver runs them.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            timeline.advance(timeline.step_length(1.0 / 60));
    }
    void play_to(double t) {
        while (timeline.time() < t - 1e-9)
            frames(1);
    }
    int count(const QString& sound) const { return int(sounds.calls.count(sound)); }
};

} // namespace Battle
