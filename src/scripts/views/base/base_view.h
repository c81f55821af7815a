#pragma once
// The planet base view ("scripts/views/base_view"): the current planet's colony as a picture of
// its surface with the 19 building slots, name and countdown tags, the planet header, the hint,
// the tasks and missions chips, the queue bar and the arrivals bar; touch (the mouse's too, as
// the platform's pointer setting makes it) pans, flings and pinches the picture. When the 3D gate holds at
// construction the registered colony bridge is hosted instead of the picture, for the view's life.
//
// The view itself is the scene: it paints the world (background, shade, buildings) under its
// pan and zoom, and its children are the bridge (3D), the tags and the overlays. Bars and tags
// let the pointer through; the scene tells taps from drags and finds what was tapped.
//
// Made by the game screen (or a check scene) without a parent; the host owns it. Main thread.
// Replies that arrive after the view is gone are dropped.
#include "ambience_rules.h"
#include "base_bars_rules.h"
#include "base_gestures.h"
#include "base_particles.h"
#include "base_rules.h"
#include "view_contract.h"

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <memory>
#include <optional>
#include <qcorotask.h>

class FrameTimer;
class KitLabel;
class KitPanel;
class PictureBox;
class ThinBar;
class QVBoxLayout;
class QPainter;
class QRegion;

class BaseView : public BasePlaceView {
    Q_OBJECT
public:
    static inline const QString PATH = "scripts/views/base_view";
    static inline const QString BRIDGE = "world3d/colony_bridge";
    static inline const QString WORLD = "world3d/colony_world";
    static constexpr double TAG_INTERVAL = 0.25;
    static constexpr double OPTION_DELAY = 2.5;
    static constexpr double HINT_STAYS = 9.0;
    static constexpr double HINT_FADE = 1.2;

    explicit BaseView(QWidget* parent = nullptr);
    ~BaseView() override;

    // PlaceView
    void set_stage_frame(const QRectF& frame, bool compact) override;
    void focus_building(const QString& key) override;
    // BasePlaceView
    void _open_sheet(const QString& key, int strand = 0) override;
    void _open_quests() override;
    void _on_story_claimed() override;
    QJsonObject _tasks_cache() const override { return _tasks; }
    int _claimable_count(const QJsonObject& tasks) const override;
    void _bind_sheet_focus(const QString& key) override;
    ColonyBridgeView* _colony3d() const override { return _bridge; }

    // The bottom sheet this view opened (building sheet, levels table, tasks sheet); the view
    // frees the previous one. A building sheet carries its key as the property `focus_key`.
    void set_sheet(QWidget* sheet);
    QWidget* sheet() const { return _sheet; }
    // Hides and frees the open sheet once the press that got here is over.
    void close_sheet();
    // Opens the levels table of a building in the sheet slot.
    void _open_building_levels(const QString& key, const QJsonObject& definition);
    // Re-opens the building sheet of `_sheet_key` when a sheet is open and a key is set.
    void _refresh_sheet();
    // After a state update: re-opens that sheet when its building stamp changed.
    void _sheet_follow_state();
    QString sheet_key() const { return _sheet_key; }
    // Fetches the tasks view into `_tasks_cache` and writes the chip; silent on failure.
    QCoro::Task<> _refresh_quest_chip();
    int sheet_strand() const { return _sheet_strand; }

    // A picture scaled once to the pixels it covers, so that repaints only copy it.
    struct ScaledPicture {
        qint64 source = 0;
        QRect from;
        QSize size;
        QImage image;
        const QImage& of(const QImage& picture, QSize pixels, QRect part = {});
    };
    // The dashed ring of an empty slot of size `size` (world pixels), drawn once at `scale` device
    // pixels a world pixel with a pen `pen` wide, so that repaints only copy it. It covers the ring
    // grown by `pen` on each side.
    struct RingPicture {
        double size = 0, scale = 0, pen = 0;
        QImage image;
        const QImage& of(double size, double scale, double pen);
    };
    // What the tests and the check scenes read.
    struct SlotElement {
        QString key;
        base_rules::SlotBox box;
        int level = 0;
        std::optional<QString> suffix;
        QImage picture, glow;
        double glow_opacity = 0;
        double phase = 0;
        KitPanel* tag = nullptr;
        KitLabel* tag_label = nullptr;
        KitPanel* cd = nullptr;
        KitLabel* cd_label = nullptr;
        // Ambience: the particle emitter and, while it plays, the live sheet's frame.
        std::shared_ptr<ParticleEmitter> fx;
        QRectF fx_bounds; // world pixels, last painted
        bool live_showing = false;
        QImage live_sheet;
        QRect live_source;
        mutable ScaledPicture picture_px, glow_px;
        mutable RingPicture ring_px;
    };
    const SlotElement* slot_element(const QString& key) const;
    const base_rules::Camera& camera() const { return _camera; }
    bool centred() const { return _centered; }
    bool compact() const { return _compact; }
    QString surface_wanted() const { return _surface_wanted; }
    QSizeF background_size() const { return _background.size(); }
    QString focus_sheet() const { return _focus_sheet; }
    QString focus_console() const { return _focus_console; }
    KitLabel* header() const { return _header; }
    KitLabel* hint() const { return _hint; }
    KitButton* quest_chip() const { return _quest_chip; }
    KitButton* mission_chip() const { return _mission_chip; }
    QWidget* queue_bar() const { return _queue_bar; }
    QWidget* arrival_bar() const { return _arrival_bar; }
    // Texts of the shown rows, top to bottom (title and countdown or clock), and the summary line.
    QStringList queue_texts() const;
    QStringList arrival_texts() const;
    const BaseGestures& gestures() const { return _gestures; }
    // The free rectangle in the view's points.
    QRectF free_rect() const;
    // Ambience (base_view_ambience.cpp).
    const QList<QList<QPointF>>& light_chains() const { return _light_chains; }
    double light_dot() const { return _light_dot; }
    const QList<base_rules::Transporter>& transporters() const { return _transporters; }
    const base_rules::TrafficGraph& traffic() const { return _traffic; }
    const QList<QImage>& transporter_pictures() const { return _transporter_pictures; }
    double shuttle_countdown() const { return _shuttle_clock.left; }
    int shuttles_flying() const { return int(_shuttles.size()); }
    QString last_shuttle() const { return _last_shuttle; }
    // The picture of shuttle `i` in flight and where its nose points at rotation 0.
    QImage shuttle_picture(int i) const { return _shuttles.value(i).picture; }
    double shuttle_heading(int i) const { return _shuttles.value(i).plan.heading; }
    // Whether a live building is showing a sheet frame, and which.
    bool live_showing(const QString& key) const;
    int live_frame_shown(const QString& key) const;
    // The road graph the lights and the traffic follow (tests swap in a broken one).
    void set_road_graph(const base_rules::RoadGraph& graph);

    // Ambience operations as the base picture runs them.
    void _rebuild_traffic_graph(QSizeF world, double unit);
    void _build_lights(QSizeF world);
    void _advance_traffic(double delta);
    void _animate_buildings(double delta);
    bool _live_active(const QString& condition) const;
    QString _random_owned_ship_key();
    void _launch_shuttle();

signals:
    // A building sheet was asked for (a slot, a bar row, a tab, the option or a hook).
    void sheet_requested(const QString& key, int strand);

protected:
    bool event(QEvent* event) override;
    // Bars grow with their rows after their layout settles: placed again on every resize.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct QueueRowWidgets {
        QPointer<QWidget> panel;
        KitLabel* title = nullptr;
        KitLabel* clock = nullptr;
        ThinBar* progress = nullptr;
        base_bars_rules::QueueRow row;
        QJsonObject job;
    };
    struct ArrivalRowWidgets {
        QPointer<QWidget> panel;
        KitLabel* title = nullptr;
        KitLabel* clock = nullptr;
        base_bars_rules::Arrival record;
    };

    void _build();
    void _refresh();
    void _set_surface(const QString& surface);
    QCoro::Task<> _await_surface(QString surface, QString path);
    void _layout_slots();
    void _update_tags();
    void _place_overlays();
    // A slot's square in the widget's pixels, a pixel wider all round.
    QRect _widget_rect(const SlotElement& el) const;
    void _apply_compact();
    void _apply_focus();
    void _frame_above_sheet();
    void _on_sheet_gone();
    void _on_frame(double delta);
    void _read_options();
    void _apply_quest_chip();
    QCoro::Task<> _fetch_and_open_quests();
    // A chip wide enough for its icon and text.
    void _fit_chip(KitButton* chip);
    void _show_timetable();
    // Bars (base_view_bars.cpp)
    void _rebuild_queue_bar();
    void _rebuild_arrival_bar();
    void _tick_queue_bar();
    void _tick_arrival_bar();
    void _place_queue_bar();
    void _place_arrival_bar();
    // Input
    void _press(int id, QPointF at);
    void _move(int id, QPointF at);
    void _release(int id, QPointF at);
    void _tap(QPointF at);
    double _px() const;
    // A world rectangle in the widget's pixels, a pixel wider all round.
    QRect _to_widget(const QRectF& world) const;
    void _render_ground();
    void _build_ambience();
    void _advance_ambience(double delta, bool moved);
    void _advance_lights(bool moved);
    void _advance_shuttles(double delta, bool moved);
    void _advance_particles(double delta, bool moved);
    void _paint_lights(QPainter& p, const QRegion& region) const;
    void _paint_transporters(QPainter& p) const;
    void _paint_shuttles(QPainter& p) const;
    void _paint_particles(QPainter& p, const SlotElement& el) const;
    QRectF _transporter_box(const base_rules::Transporter& tr) const;

    base_rules::Camera _camera;
    BaseGestures _gestures;
    bool _centered = false;
    bool _three_d = false;
    QString _surface_wanted;
    QImage _background;
    // Background and shade under the current camera, in the widget's pixels.
    struct GroundKey {
        QPointF offset;
        double zoom = 0;
        QSize pixels;
        qint64 picture = 0;
        bool operator==(const GroundKey&) const = default;
    };
    QImage _ground;
    GroundKey _ground_key;
    QHash<QString, SlotElement> _slots;
    QStringList _order; // slot keys in drawing order
    QRectF _frame;
    bool _stage_compact = false;
    bool _compact = false;
    QString _focus_console, _focus_sheet;
    QPointer<QWidget> _sheet;
    QString _sheet_key;
    int _sheet_strand = 0;
    QString _sheet_stamp;
    QJsonObject _tasks;
    QPointer<ColonyBridgeView> _bridge;
    KitLabel* _hint = nullptr;
    KitLabel* _header = nullptr;
    KitButton* _quest_chip = nullptr;
    KitButton* _mission_chip = nullptr;
    QWidget* _queue_bar = nullptr;
    QWidget* _arrival_bar = nullptr;
    QVBoxLayout* _queue_column = nullptr;
    QVBoxLayout* _arrival_column = nullptr;
    QList<QueueRowWidgets> _queue_rows;
    QList<ArrivalRowWidgets> _arrival_rows;
    QPointer<QWidget> _queue_more, _arrival_more;
    FrameTimer* _tag_timer = nullptr;
    double _time = 0;
    bool _hint_faded = false;
    // Ambience.
    struct Shuttle {
        base_rules::ShuttlePlan plan;
        QImage picture;
        double time = 0;
        bool sounded = false;
        QRectF box; // world pixels, last painted
    };
    struct LiveState {
        bool missing = false;
        QString suffix;
        double time = 0;
        int frame = -1;
        QImage sheet;
    };
    QRandomGenerator _rng{QRandomGenerator::global()->generate()};
    base_rules::RoadGraph _roads = base_rules::road_graph();
    QList<QList<QPointF>> _light_chains;
    QList<QList<int>> _light_steps; // opacity step of every light at its last repaint
    int _particle_frame = 0;
    int _traffic_frame = 0;
    QList<QRectF> _transporter_painted; // world pixels, last repainted
    double _light_dot = 2.0;
    base_rules::TrafficGraph _traffic;
    bool _traffic_made = false;
    double _traffic_unit = 1.0;
    QList<base_rules::Transporter> _transporters;
    QList<QImage> _transporter_pictures; // tinted, one per transporter; empty without the picture
    base_rules::ShuttleClock _shuttle_clock;
    QList<Shuttle> _shuttles;
    QString _last_shuttle;
    QHash<QString, LiveState> _live;
    // Pointer press of the tap in progress (scene points), by finger.
    QHash<int, QPointF> _press_at;
};
