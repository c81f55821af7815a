#pragma once
// The colony bridge ("world3d/colony_bridge"): the control the base view puts in place of its 2D
// colony when 3D is on. It owns an off-screen viewport with an embedded colony world (and its
// construction layer), shows the viewport's picture over its whole rectangle, hands touches (the
// mouse's finger among them), gestures and the wheel to the world, turns a short single-finger tap
// into `slot_tapped` with the key of the slot hit, feeds the world the current planet from
// `GameState`, draws a name tag and a countdown bubble over every slot, and lowers its render
// quality when frames are slow. Texts, marks and jobs refresh at 4 Hz on the frame clock; tag
// positions every frame. While hidden, the viewport, the world's step and the bridge's own frame
// work are off.
//
// Bridge units are canvas units (widget points over the interface unit). Made without a parent by
// the registry; the host owns it. Owns its viewport, world and tags. Main thread only.
#include "view_contract.h"

#include "colony_bridge_rules.h"
#include "colony_quality.h"

#include <QHash>
#include <QJsonObject>
#include <memory>

class ColonyConstructionLayer;
class ColonyWorld;
class FrameTimer;
class KitLabel;
class KitPanel;
class QTouchEvent;
class Viewport;

class ColonyBridge : public ColonyBridgeView {
    Q_OBJECT
public:
    static inline const QString PATH = "world3d/colony_bridge";
    static inline const QString WORLD_SCENE = "world3d/colony_world";

    explicit ColonyBridge(QWidget* parent = nullptr);
    ~ColonyBridge() override;

    void set_view_frame(const QRectF& frame) override;
    void set_compact(bool on) override;
    void focus_slot(const QString& key) override;

    // Read by the check scene and tests.
    ColonyWorld* _world() const { return _colony; }
    Viewport* _viewport() const { return _view.get(); }
    double _scale() const { return _px_scale; }
    int quality() const { return _quality; }
    ColonyConstructionLayer* construction() const { return _construction; }

    // One frame: the world's step, the draw, the governor and the tag placement (while visible).
    void frame(double dt);
    // The planet's state from `GameState` into the world (once built), then the tag texts.
    void feed_state();
    // Tag texts and bubbles; once built also the marks (when changed) and the job record.
    void update_tag_texts();

    struct ShownTag {
        QString key;
        QString text;
        QRectF rect;        // bridge units
        QString bubble;     // empty when no bubble is shown
    };
    QList<ShownTag> shown_tags() const;

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Tag {
        KitPanel* tag = nullptr;
        KitLabel* label = nullptr;
        KitPanel* bubble = nullptr;
        KitLabel* bubble_label = nullptr;
        bool on = false; // the key is in the running map
        int tag_style = -1, bubble_style = -1;
    };
    void _make_tag(const QString& key);
    void _on_built();
    void _set_quality(int level, bool remember);
    void _resize_viewport();
    void _place_tags();
    void _govern(double dt);
    void _set_active(bool on);
    void _touch(QTouchEvent* event);

    std::unique_ptr<Viewport> _view;
    ColonyWorld* _colony = nullptr;
    ColonyConstructionLayer* _construction = nullptr; // a child of the world
    QWidget* _tag_layer = nullptr;
    FrameTimer* _text_timer = nullptr;
    QStringList _keys;
    QHash<QString, Tag> _tags;
    QHash<QString, int> _levels;
    QList<QJsonObject> _building_queue; // the building items of the last state feed
    QHash<QString, QJsonObject> _running;
    QHash<QString, int> _marks;
    bool _marks_sent = false;
    double _px_scale = 1.0; // viewport pixels per bridge unit
    int _quality = colony_quality::DEFAULT_LEVEL;
    bool _quality_fixed = false, _probe = false;
    colony_quality::Governor _governor;
    colony_bridge_rules::TapTracker _taps;
    colony_bridge_rules::FocusHold _focus;
    bool _active = false;
};
