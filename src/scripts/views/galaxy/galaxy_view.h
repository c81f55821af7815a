#pragma once
// The galaxy place view ("scripts/views/galaxy_view"): the place "galaxy" of the game screen. Map
// mode shows the galaxy map (or the hosted 3D galaxy through a gap) under a title, a status line
// and tool buttons; system mode browses system by system with the orbit strip (2D) and a list of
// slot rows, each with a button that sends a fleet, colonises or switches planet.
//
// It loads the map, the sensor scan and the system view from the server. Loads may overlap:
// each kind carries a serial, and a reply whose serial is no longer the newest is dropped, so the
// last requested galaxy or system wins whatever order the replies come in. A reply that arrives
// after the view is freed changes nothing.
//
// Made by the view registry; the game screen owns it (parent tree) and frees it when another
// place is shown. Lengths are canvas units. Main thread only.
#include "view_contract.h"

#include <QJsonArray>
#include <QPointer>
#include <QRectF>
#include <qcorotask.h>

class GalaxyMap;
class KitButton;
class KitLabel;
class KitPanel;
class OrbitStrip;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

class GalaxyView : public GalaxyPlaceView {
    Q_OBJECT
public:
    explicit GalaxyView(QWidget* parent = nullptr);

    GalaxyBridgeView* _g3d() const override { return _bridge; }
    int _galaxy() const override { return _shown_galaxy; }
    int _system() const override { return _shown_system; }
    void _open_system(int system) override;
    void _back_to_map() override;
    void _jump(int galaxy, int system) override;
    void set_stage_frame(const QRectF& frame, bool compact) override;

    // What tests and check scenes look at.
    GalaxyMap* map() const override { return _map; }
    OrbitStrip* orbit() const { return _orbit; }
    QWidget* list() const { return _list; }
    QScrollArea* list_scroll() const { return _scroll; }
    bool in_system_mode() const;
    QString title_text() const;
    QString status_text() const;
    QString coord_text() const;
    int row_offset() const { return _row_offset; }
    QWidget* system_layer() const { return _system_layer; }
    QWidget* map_column() const { return _map_column; }
    QWidget* list_panel() const;
    QWidget* strip_widget() const;
    QWidget* system_area() const { return _system_target; }
    QWidget* navigation() const;
    void _zoom_map(double factor);
    void _center_map(int system);
    void _scroll_to_slot(int position);
    void _on_planet_tapped(int position);

    // Row builder (galaxy_view_rows.cpp).
    QWidget* _slot_row(const QJsonObject& slot);
    QWidget* _pve_tag();
    void _open_dialog(int position, const QString& owner, const QString& mission = "attack",
                      const QString& attack_block = {});

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* build_top_bar();
    QWidget* build_legend();
    QWidget* _build_navigation();
    KitButton* _tool_button(const QString& text, bool wide_text);
    QCoro::Task<> start();
    QCoro::Task<> _load_map();
    QCoro::Task<> _load();
    QJsonArray _fleets_here() const;
    bool _want_3d() const;
    void _setup_3d();
    void _layout_system();
    void clear_rows();
    void add_row(QWidget* row);
    void set_title(int galaxy);
    double unit() const;
    int own_system() const;

    int _shown_galaxy = 1;
    int _shown_system = 1;
    int _row_offset = 0;
    QRectF _frame;
    bool _compact = false;
    bool _started = false;
    quint64 _map_serial = 0;
    quint64 _system_serial = 0;

    GalaxyMap* _map = nullptr;
    OrbitStrip* _orbit = nullptr;
    QPointer<GalaxyBridgeView> _bridge;
    QWidget* _full_target = nullptr;
    QWidget* _system_target = nullptr;
    QWidget* _map_column = nullptr;
    QVBoxLayout* _map_column_layout = nullptr;
    QWidget* _map_layer = nullptr;
    QVBoxLayout* _map_layer_layout = nullptr;
    KitLabel* _title = nullptr;
    KitLabel* _status = nullptr;
    QWidget* _system_layer = nullptr;
    QGraphicsOpacityEffect* _system_fade = nullptr;
    KitPanel* _nav = nullptr;
    KitLabel* _coord = nullptr;
    KitPanel* _list_panel = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
};
