/*
 * Sends each button press to the battle world and then reads the world back into the labels, so
 * the pause and camera buttons also follow changes made elsewhere. The speed is the exception: its
 * index lives in the row, and the world is told the new value but not asked for it.
 */
#include "battle_playback_row.h"

#include "battle_bridge_rules.h"
#include "battle_world.h"

#include "kit_button.h"
#include "ui.h"

#include <QHBoxLayout>

using namespace battle_bridge;

KitButton* BattlePlaybackRow::make_button(const QString& text, const QColor& accent) {
    UI& ui = UI::instance();
    KitButton* b = ui.make_button(text, accent);
    ui.set_min_height(b, 44);
    ui.set_font_size(b, 14);
    for (int s = 0; s < KitButton::STATE_COUNT; ++s) {
        const auto state = KitButton::State(s);
        StyleBox box = b->box(state);
        box.bg.setAlphaF(0.8f);
        box.content_margin.setLeft(6);
        box.content_margin.setRight(6);
        b->set_box(state, box);
    }
    // Ignored takes the text's width out of the layout, so with equal stretch the buttons stay
    // equally wide when a label changes.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return b;
}

BattlePlaybackRow::BattlePlaybackRow(Battle::BattleWorld* world, QWidget* parent)
    : QWidget(parent), _world(world) {
    auto* row = new QHBoxLayout(this);
    UI::instance().set_margins(row, 0);
    UI::instance().set_spacing(row, 6);
    // These first labels assume a running world with automatic camera; they are not read from it.
    // The first refresh brings the pause and camera labels in line.
    _pause = make_button(pause_label(false), UI::ACCENT);
    _speed_button = make_button(speed_label(0), UI::ACCENT);
    _skip = make_button("Überspringen", UI::ACCENT_WARM);
    _camera = make_button(camera_label(true), UI::ACCENT);
    for (KitButton* b : {_pause, _speed_button, _skip, _camera})
        row->addWidget(b, 1);

    connect(_pause, &QAbstractButton::clicked, this, [this] {
        _world->set_paused(!_world->is_paused());
        refresh();
    });
    connect(_speed_button, &QAbstractButton::clicked, this, [this] {
        _speed = next_speed(_speed);
        _world->set_speed(SPEEDS[_speed]);
        refresh();
    });
    connect(_skip, &QAbstractButton::clicked, this, [this] {
        _world->skip();
        refresh();
    });
    connect(_camera, &QAbstractButton::clicked, this, [this] {
        _world->set_auto_camera(!_world->is_auto_camera());
        refresh();
    });
}

void BattlePlaybackRow::refresh() {
    const auto relabel = [](KitButton* b, const QString& text) {
        // Refresh runs every frame, so a button is touched only when its text really changes.
        if (b->text() != text) b->setText(text);
    };
    relabel(_pause, pause_label(_world->is_paused()));
    relabel(_speed_button, speed_label(_speed));
    relabel(_camera, camera_label(_world->is_auto_camera()));
    const bool skip = skip_enabled(_world->plan(), _world->time());
    if (_skip->isEnabled() != skip) _skip->setEnabled(skip);
}
