#pragma once
// What a system slot row shows and does, apart from the widgets: the attack block against
// protected players, the climate hint, the lines of the information column and the action
// button with the mission it presets. Pure functions; any thread.
#include "slot_record.h"

#include <QColor>
#include <QList>
#include <QString>

namespace slot_row_rules {

// Why an attack on the slot is refused; empty when allowed. `own_mode` is the player's play mode.
QString attack_block(const SlotRecord& slot, const QString& own_mode);
QString attack_block_short(const SlotRecord& slot);
QString class_hint(qint64 position);

// The kind of row, by the first case that matches.
enum class RowKind { federation, nest, planet, empty };
RowKind row_kind(const SlotRecord& slot);

// One text line of the information column (resource lines are marked and carry their amounts).
struct Line {
    QString text;
    double size = 12;
    QColor colour;
    bool wrap = false;
    bool resources = false; // a resource line: `text` is its title
    ResourceTriple amounts;
    bool pve_tag = false; // the PvE pill stands behind this line
};
QList<Line> info_lines(const SlotRecord& slot, const QString& own_mode);

// The action button and what its press does.
enum class Press { switch_planet, open_dialog };
struct Action {
    QString text;
    QColor colour;
    Press press = Press::open_dialog;
    QString mission;
    QString owner;
    QString block;
};
Action action(const SlotRecord& slot, const QString& own_mode);

} // namespace slot_row_rules
