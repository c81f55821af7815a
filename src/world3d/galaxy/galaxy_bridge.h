#pragma once
// The galaxy bridge ("world3d/galaxy_bridge"): the control the galaxy view puts behind its panels
// when 3D is on. It owns an off-screen viewport (2x multisampling, at most MAX_PIXELS) with an
// embedded galaxy world, shows the viewport's picture over its whole rectangle, hands touch,
// gesture, wheel and left-mouse input (as finger 0, while the platform pointer setting is on) to the world, also where the host's plain
// holders lie over it (they take no input of their own), passes taps to the world's
// picking, forwards the world's tap signals and the host's records, and draws pooled name tags
// over the picture that never overlap. It places itself over the control given to `follow`,
// jumping there once and gliding after every change. While hidden, the viewport, the world's
// step and the bridge's own frame work are off.
//
// Made without a parent by the registry; the host owns it. Owns its viewport, world and tags.
// Main thread only.
#include "view_contract.h"

#include "galaxy_bridge_rules.h"

#include <QPointer>
#include <memory>
#include <vector>

class GalaxyWorld;
class KitLabel;
class KitPanel;
class QTouchEvent;
class Viewport;

class GalaxyBridge : public GalaxyBridgeView {
    Q_OBJECT
public:
    static inline const QString PATH = "world3d/galaxy_bridge";
    static inline const QString WORLD_SCENE = "world3d/galaxy_world";

    explicit GalaxyBridge(QWidget* parent = nullptr);
    ~GalaxyBridge() override;

    void follow(QWidget* target) override;
    void set_hint_area(QWidget* area) override;
    void set_data(int count, const QJsonArray& systems, int own_system) override;
    void set_revealed(const QList<int>& systems) override;
    void set_fleets(const QJsonArray& fleets) override;
    void center_on(int system) override;
    void zoom_step(double factor) override;
    void open_system(int system) override;
    void set_system(int system, const QJsonArray& slot_list, int positions, bool revealed,
                    const QJsonArray& fleets) override;
    void open_map() override;

    // Read by the check scene.
    GalaxyWorld* world() const { return _world; }
    Viewport* _viewport() const { return _view.get(); }
    double _scale() const { return _px_scale; }
    // One frame: follow, the world's step, the draw, the tag placement (while visible).
    void frame(double dt);
    // The tag texts from the world's state (every 0.2 s and after the host's calls).
    void update_tag_texts();
    // The tag placement of one frame (part of `frame`; the bench times it alone).
    void place_tags();

    // Tags as shown this frame, for tests and the check scene: text and rectangle in bridge units.
    struct ShownTag {
        QString kind; // "system", "own", "focus", "fleet", "planet"
        QString text;
        QRectF rect;
    };
    std::vector<ShownTag> shown_tags() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Tag {
        KitPanel* panel = nullptr;
        KitLabel* label = nullptr;
        KitLabel* owner = nullptr;
        QColor border;
        double border_alpha = 1.0;
        int prio = 0;
        bool on = false;
    };
    Tag _make_tag(double font_size, const QColor& color, const QColor& border, double border_alpha);
    Tag _make_planet_tag();
    void _style_tag(Tag& tag, const QColor& border, double border_alpha);
    static void _set_text(Tag& tag, const QString& text, const QColor& color);
    static void _fit(Tag& tag);
    void _resize_viewport();
    void _follow_step(double dt);
    void _hide_all_tags();
    void _set_active(bool on);
    // 0 press, 1 move, 2 release, 3 cancel.
    void _touch(int phase, int finger, const QPointF& at);
    // The points of a touch event whose positions lie `offset` away from the bridge's.
    void _touch_points(QTouchEvent* event, const QPointF& offset);
    // Input on the host: taken where the host shows nothing but plain holders over the bridge.
    void _watch_host();
    bool _host_input(QEvent* event);
    bool _shows_through(const QPointF& host_pos) const;

    std::unique_ptr<Viewport> _view;
    GalaxyWorld* _world = nullptr;
    double _px_scale = 1.0;
    QWidget* _tag_layer = nullptr;
    Tag _own_tag, _focus_tag;
    std::vector<Tag> _system_tags, _fleet_tags, _planet_tags;
    std::vector<int> _shown_systems, _shown_planets;
    QPointer<QWidget> _target;
    QPointer<QWidget> _hint_area;
    QPointer<QWidget> _host;
    bool _host_touch = false, _host_mouse = false;
    QRectF _geom; // the glide's exact rectangle; the widget gets it rounded
    bool _placed = false, _active = false;
    double _text_timer = 0;
    galaxy_bridge::TapTracker _taps{galaxy_bridge::TAP_SLOP};
};
