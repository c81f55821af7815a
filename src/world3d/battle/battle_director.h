#pragma once
// The battle's camera: the automatic director, which cuts and blends through framed shots laid
// out from the plan (opening, a chase of the approaching attacker, one shot per round in a
// cycle of four, a closing shot) and cuts to close-ups of the biggest single losses, or the free
// camera the user turns, tilts, zooms and pans. Explosions shake it. Also where each group's tag
// belongs on screen and a line naming what the camera shows.
//
// The battle world owns one director for its lifetime; `build` takes each new scene, which
// outlives the next `build`. Main thread only.
#include "battle_playback.h"
#include "battle_scene.h"

#include <QPointF>
#include <QVector2D>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Battle {

struct CamPose {
    QVector3D target;
    double yaw = 0, pitch = 0;
    double hx = 1, hy = 1; // half extents that must fit the view
    int unit = -1;         // target relative to this unit's origin
    int follow = -1;       // target moves with this side's fleet advance
};

struct CamShot {
    double t0 = 0, t1 = 0;
    CamPose a, b;
    bool cut = true; // false: blends in from the previous shot's end
};

struct CamView {
    QVector3D pos, look;
};

struct GroupMarker {
    int side = 0;
    int group = 0;
    QString key;
    qint64 start = 0;
    qint64 count = 0;
    QPointF pos;
    bool visible = false;
    double dist = 0;
    int models = 0;
};

class BattleDirector {
public:
    static constexpr double SHOT_BLEND = 1.6;
    static constexpr double HAND_BLEND = 0.9;
    static constexpr double PITCH_MIN = -0.35, PITCH_MAX = 1.35;
    static constexpr double DIST_MIN = 10, DIST_MAX = 520;

    // The camera distance at which half extents (hx, hy) just fill the view.
    using FitDist = std::function<double(double hx, double hy)>;

    void set_fit(FitDist fit) { _fit = std::move(fit); }
    // Lays out the shots and close-ups of a freshly built scene.
    void build(const BattleScene& scene);
    const std::vector<CamShot>& shots() const { return _shots; }
    const std::vector<CamShot>& closeups() const { return _closeups; }

    CamView shot_cam(const CamShot& shot, double t) const;
    // The director's view at replay time t; nothing without shots.
    std::optional<CamView> auto_cam(double t) const;
    // The camera for this frame (director or free camera, then shake, which decays here).
    CamView update(double delta, double time, bool built, double real_time, double& shake);

    bool is_auto() const { return _auto; }
    void set_auto(bool on);
    // The director takes over at once, without a blend (restart).
    void cut_to_auto() {
        _auto = true;
        _blend_t = 1;
    }
    void end_blend() { _blend_t = 1; }
    double blend_t() const { return _blend_t; }
    CamView view() const { return {_cam_pos, _cam_look}; }

    // Gestures in the host's control pixels; `scale` converts them to viewport pixels.
    void touch(int finger, QPointF pos, bool pressed, double scale);
    // The system took the touches away: every finger is forgotten.
    void cancel_touches();
    void drag(int finger, QPointF pos, QPointF relative, double scale, double viewport_width);
    void magnify(double factor);
    void pan_gesture(QPointF delta);
    void wheel(bool up);

    double yaw = 0, pitch = 0.2, dist = 120;
    QVector3D target;

    QString info(double t) const;
    std::vector<GroupMarker> group_markers(const CameraView& view) const;

private:
    CamPose _frame(const QVector3D& target, double yaw, double pitch, double x, double y, double z) const;
    const CamShot* _closeup_at(double t) const;
    void _pan(QPointF rel);

    const BattleScene* _scene = nullptr;
    FitDist _fit = [](double hx, double hy) { return 2.0 * std::max(hx, hy); };
    std::vector<CamShot> _shots, _closeups;
    bool _auto = true;
    QVector3D _cam_pos{0, 30, 160}, _cam_look;
    CamView _blend_from;
    double _blend_t = 1;
    std::vector<std::pair<int, QPointF>> _touches; // in the order the fingers first touched
    double _pinch = 0;
    std::optional<double> _twist;
    std::optional<QPointF> _mid;
};

} // namespace Battle
