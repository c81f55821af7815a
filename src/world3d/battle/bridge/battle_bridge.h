#pragma once
// The battle bridge ("world3d/battle_bridge"): the full-screen replay of one combat report. It
// owns an off-screen viewport (2x multisampling, at most MAX_PIXELS) with an embedded battle
// world, shows the viewport's picture over its whole rectangle and draws the playback interface
// over it: the top bar (title, side names, strength bars, counts, round label and pips), the
// playback row, 44 pooled unit tags, the loading note, the verdict banner and the result panel.
// Touch, gesture and wheel input go to the world; mouse buttons are taken. The close cross,
// "Schließen", Escape and the back request emit `closed`; the host frees the bridge. While
// hidden, the viewport, the world and the bridge's frame work are off.
//
// Made without a parent by the registry; the host owns it. Owns its viewport, world and widgets.
// Main thread only.
#include "view_contract.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

class BattlePlaybackRow;
class KitLabel;
class KitPanel;
class ThinBar;
class QHBoxLayout;
class Viewport;

namespace Battle {
class BattleWorld;
}

class BattleBridge : public BattleBridgeView {
    Q_OBJECT
public:
    static inline const QString PATH = "world3d/battle_bridge";
    static inline const QString WORLD_SCENE = "world3d/battle_world";

    explicit BattleBridge(QWidget* parent = nullptr);
    ~BattleBridge() override;

    // The world's gate: 3D on and the world scene in the resource tree.
    static bool available();

    void open(const QJsonObject& body) override;
    // Null until the bridge has entered the tree.
    Battle::BattleWorld* world() const { return _world; }

    // Read by tests and the check scene.
    Viewport* _viewport() const { return _view.get(); }
    double _scale() const { return _px_scale; }
    BattlePlaybackRow* playback_row() const { return _row; }
    QString title_text() const;
    QString round_text() const;
    int pip_count() const;
    bool banner_shown() const;
    bool result_shown() const { return _result_shown; }
    KitPanel* result_panel() const { return _result; }
    struct ShownTag {
        QString text;
        QRectF rect;
    };
    std::vector<ShownTag> shown_tags() const;

    // One frame of the bridge (while visible): the world's step, the draw, HUD and tags.
    void frame(double dt);

    // For benches: while on, each frame's HUD update and tag placement is timed and kept (ms)
    // until taken. Off by default, so ordinary frames read no clock.
    void set_overlay_timing(bool on) { _overlay_timing = on; }
    std::vector<double> take_overlay_times() { return std::exchange(_overlay_times, {}); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Tag {
        KitPanel* panel = nullptr;
        KitLabel* label = nullptr;
        int side = -1;
    };
    void _set_up();
    void _build_top_bar();
    void _build_overlays();
    void _start();
    void _built();
    void _update_hud();
    void _place_tags();
    void _show_result();
    void _size_rule();
    void _layout();
    void _set_active(bool on);

    std::unique_ptr<Viewport> _view;
    Battle::BattleWorld* _world = nullptr;
    double _px_scale = 1.0; // viewport pixels per widget pixel
    QJsonObject _body;
    bool _has_body = false;
    bool _set_up_done = false;
    bool _active = false;
    bool _result_shown = false;
    bool _overlay_timing = false;
    std::vector<double> _overlay_times;

    QWidget* _tag_layer = nullptr;
    std::vector<Tag> _tags;
    KitPanel* _top = nullptr;
    KitLabel* _title = nullptr;
    KitLabel* _names[2] = {};
    ThinBar* _bars[2] = {};
    KitLabel* _counts[2] = {};
    KitLabel* _round = nullptr;
    QHBoxLayout* _pips = nullptr;
    BattlePlaybackRow* _row = nullptr;
    KitLabel* _loading = nullptr;
    KitLabel* _banner = nullptr;
    KitPanel* _result = nullptr;
    QPointer<QWidget> _watched_window;
};
