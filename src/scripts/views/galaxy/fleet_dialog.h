#pragma once
// The send-fleet dialog: the player puts together a fleet order (mission, origin, target, ships,
// cargo, speed, save duration, wormhole), sees the server's preview of it and sends it.
//
// Made through the view registry by a host, which calls `set_preset` and puts it into a
// `FleetDialogHolder`; it builds itself in `set_preset`. It frees itself when its close button is
// pressed or a send succeeded (the holder goes with it); an origin switch puts its replacement
// into the same holder and frees this one. Replies that come after it is gone are dropped.
// Main thread only.
#include "fleet_dialog_rules.h"
#include "ui_parts.h"
#include "view_contract.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <qcorotask.h>

class KitButton;
class KitLabel;
class QCheckBox;
class QGridLayout;
class QScrollArea;
class QSlider;
class QVBoxLayout;

class FleetDialog : public FleetDialogView {
    Q_OBJECT
public:
    FleetDialog();
    void set_preset(const FleetDialogPreset& preset) override;

    // What tests and the holder read.
    const fleet_dialog_rules::Form& form() const { return _form; }
    KitButton* send_button() const { return _send; }
    // Fills its holder, 8 units in from the sides and 16 from top and bottom (a replacement after
    // an origin switch).
    void fill_holder();

signals:
    void sent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ShipRow {
        int available = 0;
        KitLabel* count = nullptr;
    };
    struct CargoRow {
        QString key;
        KitLabel* amount = nullptr;
    };
    struct PreviewRow {
        QWidget* row = nullptr;
        KitLabel* value = nullptr;
        QColor colour;
    };

    void _build();
    KitLabel* _caption(const QString& text);
    KitButton* _make_chip(const QString& text);
    void _style_chip(KitButton* chip, const QColor& colour, bool marked);
    KitButton* _step_button(const QString& text, double width = 44);
    PreviewRow _preview_row(QVBoxLayout* box, const QString& caption, const QColor& colour);
    // A row of a name over a note, then −, the amount, + and an end button ("Max", "Alle").
    struct StepperRow {
        QWidget* row = nullptr;
        KitButton* minus = nullptr;
        KitLabel* amount = nullptr;
        KitButton* plus = nullptr;
        KitButton* end = nullptr;
    };
    StepperRow _stepper_row(const QString& name, const QColor& colour, const QString& note, bool wrap,
                            double amount_width, const QString& end_text);
    QWidget* _cargo_row(const QString& key, const QString& name, const QColor& colour, double stock);
    QWidget* _ship_row(const QString& key, const QString& name, int available);
    QWidget* _save_section();
    QWidget* _coordinate_row();

    void _set_mission(const QString& id);
    void _rebuild_ships();
    void _set_ships(const QString& key, int value);
    void _set_cargo(const QString& key, double asked);
    void _empty_cargo();
    void _update_cargo_head();
    void _update_speed_chips();
    void _coords_changed();
    void _set_target(const fleet_dialog_rules::Target& target);
    void _refresh_preview();
    QCoro::Task<> _preview();
    void _apply_preview(const QJsonObject& answer);
    void _show_bounty(const QJsonObject& outlook);
    void _set_send_state(const fleet_dialog_rules::SendState& state);
    QCoro::Task<> _send_order();
    QCoro::Task<> _switch_origin(int planet_id);
    QString _target_text() const;
    bool _blocked() const;

    FleetDialogPreset _preset;
    QJsonObject _block_target;
    fleet_dialog_rules::Form _form;
    double _hold = 0;
    double _fuel = 0;
    bool _pending = false;
    bool _sending = false;
    bool _fills_holder = false;

    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _column = nullptr;
    QHash<QString, KitButton*> _mission_chips;
    KitButton* _here_chip = nullptr;
    UiParts::Stepper _x, _y, _position;
    KitLabel* _hint = nullptr;
    QVBoxLayout* _ships_box = nullptr;
    QHash<QString, ShipRow> _ship_rows;
    QWidget* _cargo_section = nullptr;
    KitLabel* _load = nullptr;
    QList<CargoRow> _cargo_rows;
    QWidget* _save_box = nullptr;
    KitLabel* _save_text = nullptr;
    QSlider* _save_slider = nullptr;
    QCheckBox* _wormhole = nullptr;
    QList<QPair<int, KitButton*>> _speed_chips;
    PreviewRow _target_row, _duration_row, _fuel_row, _hold_row, _power_row, _terraform_row;
    KitLabel* _advice = nullptr;
    QWidget* _bounty = nullptr;
    KitButton* _send = nullptr;
};
