/*
 * Decides the texts, colours and button of a slot row from its record and the player's own mode.
 * row_kind() selects which lines info_lines() builds, while action() tests the record itself. Both
 * ask attack_block(), so the short notice in the column and the mission preset on the button
 * follow the same decision.
 */
#include "slot_row_rules.h"

#include "ui_colors.h"
#include "ui_format.h"

namespace slot_row_rules {

namespace {
const QColor FEDERATION("#6fd8ff");
const QColor XARR("#c85ce0");
} // namespace

QString attack_block(const SlotRecord& slot, const QString& own_mode) {
    // Only another player's planet can be blocked; everything else returns an empty text, which
    // means no block.
    if (slot.planet_id <= 0 || slot.is_self || slot.is_alien || slot.is_federation) return {};
    const QString owner = slot.has_owner ? slot.owner : QStringLiteral("Dieser Spieler");
    // The target's mode is tested before the player's own. If both are "pve", the text about the
    // target wins, and attack_block_short() picks in the same order.
    if (slot.mode == "pve")
        return QString("%1 spielt im geschützten Modus (PvE) und ist nicht angreifbar. Transporte und Spionage "
                       "bleiben möglich; ein PvE-Konto nimmt je Tag nur begrenzt Rohstoffe an.")
            .arg(owner);
    // A slot whose mode is empty is not blocked on account of the player's own mode.
    if (own_mode == "pve" && !slot.mode.isEmpty())
        return "Du spielst im geschützten Modus (PvE): Angriffe gehen nur auf die Xarr und andere NPC-Fraktionen, "
               "nicht auf Spieler. Den Modus wechselst du im Menü.";
    return {};
}

QString attack_block_short(const SlotRecord& slot) {
    // Meaningful only after attack_block() returned a text: for any slot that is not "pve" this
    // gives the second sentence, even if nothing is blocked.
    return slot.mode == "pve" ? "Geschützter Modus: nicht angreifbar" : "Du spielst PvE: Spieler sind nicht angreifbar";
}

QString class_hint(qint64 position) {
    // The limits are inclusive: 3 is still hot, 4 to 9 are temperate and 10 is the first cold
    // position.
    if (position <= 3) return "heiße Lage · viel Sonnenenergie, wenig Deuterium";
    if (position <= 9) return "gemäßigte Lage · ausgeglichen";
    return "kalte Lage · viel Deuterium, wenig Sonnenenergie";
}

RowKind row_kind(const SlotRecord& slot) {
    // The federation and alien flags are tested before has_planet(), so such a slot keeps its own
    // kind even when it also counts as a planet.
    if (slot.is_federation) return RowKind::federation;
    if (slot.is_alien) return RowKind::nest;
    if (slot.has_planet()) return RowKind::planet;
    return RowKind::empty;
}

QList<Line> info_lines(const SlotRecord& slot, const QString& own_mode) {
    QList<Line> lines;
    switch (row_kind(slot)) {
    case RowKind::federation:
        lines.append({slot.planet_name, 15, FEDERATION});
        lines.append({"Galaktische Föderation · Handelsstützpunkt — ein Angriff bringt dir Fahndung, Kopfgeld und "
                      "eine Vergeltungsflotte ein, und die Föderation handelt nicht mehr mit dir.",
                      12, UiColors::WARN, true});
        break;
    case RowKind::nest:
        lines.append({slot.planet_name, 15, XARR});
        lines.append({QString("Xarr · Nest Stufe %1 — für alle angreifbar").arg(slot.alien_level), 12,
                      UiColors::TEXT_DIM});
        // In the resource lines the two flags are wrap = false and resources = true, followed by
        // the amounts.
        if (slot.loot_preview) lines.append({"Beute ca.", 11, UiColors::TEXT, false, true, *slot.loot_preview});
        if (slot.threat) {
            const SlotThreat& t = *slot.threat;
            lines.append({QString("Verteidigung %1 · empfohlen %2 Kampfkraft")
                              .arg(ui_format::fmt_number(t.power), ui_format::fmt_number(t.recommended)),
                          11, UiColors::WARN});
            // The bounty is part of the threat, so a nest without a threat shows neither line. A
            // bounty without a positive amount is left out.
            if (t.bounty && t.bounty->any_positive()) {
                lines.append({"Räumprämie", 11, UiColors::TEXT, false, true, *t.bounty});
                // A daily count of 1 or less uses the singular text; 3 gives "die 3 wertvollsten".
                lines.append({t.bounty_daily <= 1
                                   ? QString("bei vollständiger Räumung · je Tag zählt die wertvollste")
                                   : QString("bei vollständiger Räumung · je Tag zählen die %1 wertvollsten")
                                         .arg(t.bounty_daily),
                              10, UiColors::TEXT_DIM, true});
            }
        }
        break;
    case RowKind::planet: {
        lines.append({slot.planet_name, 15, slot.is_self ? UiColors::DEUTERIUM : UiColors::TEXT});
        QString owner = slot.owner;
        if (slot.is_self) owner += "  (du)";
        else if (slot.inactive) owner += "  · inaktiv";
        Line owner_line{owner, 12, slot.inactive ? UiColors::WARN : UiColors::TEXT_DIM};
        // The player's own planet gets no tag, even in "pve" mode.
        owner_line.pve_tag = !slot.is_self && slot.mode == "pve";
        lines.append(owner_line);
        if (!attack_block(slot, own_mode).isEmpty())
            lines.append({attack_block_short(slot), 11, UiColors::OK, true});
        break;
    }
    case RowKind::empty:
        lines.append({"leere Position", 14, UiColors::TEXT_DIM});
        lines.append({QString("frei zum Besiedeln  ·  %1").arg(class_hint(slot.position)), 12, UiColors::DEUTERIUM});
        break;
    }
    // Placed after the switch so that debris is added to every kind of row, always as the last
    // line.
    if (slot.has_debris()) {
        ResourceTriple debris;
        debris.metal = slot.debris_metal;
        debris.crystal = slot.debris_crystal;
        lines.append({"Trümmerfeld:", 12, UiColors::TEXT, false, true, debris});
    }
    return lines;
}

Action action(const SlotRecord& slot, const QString& own_mode) {
    // Must come first: the player's own slot also passes attack_block() with an empty text and
    // would otherwise reach the branches for other slots.
    if (slot.is_self) return {"Wechseln", UiColors::DEUTERIUM, Press::switch_planet};
    const QString block = attack_block(slot, own_mode);
    // A blocked planet can still be sent a fleet, so the dialog opens on "transport" and carries
    // the reason in `block`. Without a block the next line presets "attack" and leaves `block`
    // empty.
    if (slot.has_planet() && !block.isEmpty())
        return {"Flotte", UiColors::ACCENT, Press::open_dialog, "transport", slot.owner, block};
    if (slot.has_planet()) return {"Flotte", UiColors::DANGER, Press::open_dialog, "attack", slot.owner};
    if (slot.has_debris()) return {"Flotte", UiColors::ACCENT_WARM, Press::open_dialog, "attack", slot.owner};
    // Reached only when there is neither a planet nor debris; `owner` and `block` stay empty.
    return {"Besiedeln", UiColors::DEUTERIUM, Press::open_dialog, "colonise"};
}

} // namespace slot_row_rules
