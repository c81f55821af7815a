/*
 * Turns the facts into what the coach shows, without keeping state of its own. `decide` walks the
 * step list in order, with `step_done` and `queued_item` to skip what is finished or under way,
 * and puts the first open step into a state with a note. That state then steers the rest:
 * `anchor_chain` and `anchor_allowed` tell which control to point at, and `action_for` whether the
 * button shows. The card and ring functions are pure geometry and need no facts.
 */
#include "coach_rules.h"

#include "game_state.h"
#include "ui.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace coach_rules {

// The order is the order of play, and `decide` relies on it. `STEP_COUNT` feeds the caption and
// the bar, so it must match the length of this list. `level` counts only for build and research
// steps. An id must be unique, because the coach tells a new step from the shown one by it.
const QList<Step>& steps() {
    // clang-format off
    static const QList<Step> list = {
        {"resources", "info", {}, 0, "Deine Rohstoffe",
         QString::fromUtf8("Oben siehst du Metall, Kristall, Deuterium und deine Energie. Alles, was du baust, "
                           "bezahlst du mit Rohstoffen – und deine Minen fördern weiter, auch wenn du nicht da bist."),
         "hud:resources", "Sieh dir die Anzeige an, dann geht es los."},
        {"solar_plant", "build", "solar_plant", 1, "Zuerst der Strom",
         QString::fromUtf8("Ohne Energie steht jede Mine still. Ein Solarkraftwerk liefert dir den Strom für alles, "
                           "was danach kommt."), {}, {}},
        {"metal_mine", "build", "metal_mine", 1, QString::fromUtf8("Metall fördern"),
         QString::fromUtf8("Metall steckt in jedem Gebäude und jedem Schiff. Ohne eine Metallmine kommst du nicht weit."), {}, {}},
        {"crystal_mine", "build", "crystal_mine", 1, QString::fromUtf8("Kristall fördern"),
         QString::fromUtf8("Kristall brauchst du für Elektronik, Forschung und bessere Schiffe."), {}, {}},
        {"deuterium_synth", "build", "deuterium_synth", 1, "Treibstoff gewinnen",
         QString::fromUtf8("Deuterium treibt deine Flotten an und dient der Forschung. Der Synthetisierer holt es "
                           "aus dem Wasser deines Planeten."), {}, {}},
        {"energy", "energy", "solar_plant", 0, "Mehr Strom",
         QString::fromUtf8("Deine Minen brauchen mehr Strom, als du erzeugst: Die Energie oben ist rot, und die "
                           "Minen laufen gedrosselt. Baue das Solarkraftwerk aus, bis die Zahl nicht mehr rot ist."), {}, {}},
        {"research_lab", "build", "research_lab", 1, "Ein Labor",
         QString::fromUtf8("Forschung macht dich schneller, stärker und bringt neue Schiffe. Dafür brauchst du ein "
                           "Forschungslabor."), {}, {}},
        {"energy_tech", "research", "energy_tech", 1, "Die erste Forschung",
         QString::fromUtf8("Im Labor wählst du, was erforscht wird. Energietechnik ist die Grundlage aller Antriebe."), {}, {}},
        {"combustion_drive", "research", "combustion_drive", 1, "Ein Triebwerk",
         QString::fromUtf8("Der Verbrennungsantrieb bringt deine ersten Schiffe in Bewegung."), {}, {}},
        {"robotics_factory", "build", "robotics_factory", 2, "Roboter an die Arbeit",
         QString::fromUtf8("Die Roboterfabrik verkürzt jede Bauzeit. Die Werft braucht sie auf Stufe 2 – also "
                           "zweimal ausbauen."), {}, {}},
        {"shipyard", "build", "shipyard", 1, "Die Raumschiffwerft",
         QString::fromUtf8("In der Werft entstehen deine Schiffe und die Verteidigung deines Planeten."), {}, {}},
        {"first_ship", "ship", "light_fighter", 0, "Dein erstes Schiff",
         QString::fromUtf8("Der leichte Jäger ist günstig und schnell gebaut – genau richtig für den Anfang."), {}, {}},
    };
    // clang-format on
    return list;
}

bool finished(const CoachFacts& f) {
    return f.has_ship() || !f.queue("ship").isEmpty();
}

// Build and research steps compare with the wanted level: the robotics factory wants 2, so level 1
// leaves its step open. The energy step has no level; it is open only while the balance is below 0
// and can therefore come back after later mines. An unknown type is never done.
bool step_done(const Step& s, const CoachFacts& f, bool resources_seen) {
    if (s.type == "info") return resources_seen;
    if (s.type == "build") return f.building_level(s.key) >= s.level;
    if (s.type == "energy") return f.energy_balance() >= 0;
    if (s.type == "research") return f.research_level(s.key) >= s.level;
    if (s.type == "ship") return finished(f);
    return false;
}

// For the energy step any queued upgrade of the plant counts, whatever its level. Build and
// research items must reach the step's level: a robotics factory queued to level 1 does not carry
// the step that wants 2. Info and ship steps report nothing.
QJsonObject queued_item(const Step& s, const CoachFacts& f) {
    if (s.type == "energy") {
        for (const QJsonObject& item : f.queue("building"))
            if (item.value("item_key").toString() == s.key) return item;
    } else if (s.type == "build" || s.type == "research") {
        for (const QJsonObject& item : f.queue(s.type == "build" ? "building" : "research"))
            if (item.value("item_key").toString() == s.key && item.value("target_level").toInt(0) >= s.level)
                return item;
    }
    return {};
}

QJsonObject step_definition(const Step& s, const CoachFacts& f) {
    if (s.type == "build" || s.type == "energy") return f.definition("buildings", s.key);
    if (s.type == "research") return f.definition("researches", s.key);
    if (s.type == "ship") return f.definition("ships", s.key);
    return {};
}

// The price of the next level that can be ordered, counted past what is already queued. With the
// robotics factory at level 0 and an item to level 1 in the queue, `level` becomes 1 and the cost
// is that of level 2. A ship has no levels and costs its base price. An unknown definition gives
// an empty cost, which `decide` does not treat as short.
QJsonObject next_cost(const Step& s, const CoachFacts& f) {
    const QJsonObject def = step_definition(s, f);
    if (def.isEmpty()) return {};
    const QJsonObject base = def.value("base").toObject();
    if (s.type == "ship") return base;
    const bool research = s.type == "research";
    int level = research ? f.research_level(s.key) : f.building_level(s.key);
    for (const QJsonObject& item : f.queue(research ? "research" : "building"))
        if (item.value("item_key").toString() == s.key)
            level = std::max(level, item.value("target_level").toInt(0));
    return GameState::level_cost(base, def.value("factor").toDouble(1.5), level + 1);
}

QString missing_text(const QJsonObject& cost, const CoachFacts& f) {
    static const QList<QPair<QString, QString>> kinds = {
        {"metal", "Metall"}, {"crystal", "Kristall"}, {"deuterium", "Deuterium"}};
    QStringList parts;
    for (const auto& [key, word] : kinds) {
        const double gap = cost.value(key).toDouble(0) - f.stock(key);
        // Live stock has fractions: a gap of 0.3 is left out, and one of 12.2 is shown as 13, so
        // that the named amount is enough.
        if (gap > 0.5) parts.append(QString("%1 %2").arg(UI::fmt_number(std::ceil(gap)), word));
    }
    return parts.join(", ");
}

QString remaining_text(const QJsonObject& item, const CoachFacts& f) {
    const double now = f.now();
    // An item whose start lies ahead is still waiting for a slot. For a running one, finish 160 at
    // time 130 gives 30 seconds; an item past its finish shows 0 instead of a negative time.
    if (UI::parse_time(item.value("started_at").toString()) > now) return "wartet auf einen freien Bauplatz";
    return "noch " +
           UI::fmt_duration(std::max(0.0, UI::parse_time(item.value("finish_at").toString()) - now));
}

Current decide(const CoachFacts& f, bool resources_seen) {
    const QList<Step>& list = steps();
    int queued_index = -1;
    QJsonObject queued;
    for (int i = 0; i < list.size(); ++i) {
        const Step& s = list[i];
        if (step_done(s, f, resources_seen)) continue;
        const QJsonObject item = queued_item(s, f);
        if (!item.isEmpty()) {
            // Later hits overwrite earlier ones, so the note names the last queued step before the
            // open one.
            queued_index = i;
            queued = item;
            continue;
        }
        const QStringList missing = f.missing_requirements(step_definition(s, f).value("requires"));
        if (!missing.isEmpty()) {
            const QString note =
                queued_index >= 0
                    ? QString("%1 ist in Arbeit (%2). Danach geht es hier weiter.")
                          .arg(f.display_name(list[queued_index].key), remaining_text(queued, f))
                    : QString("Dafür fehlt noch: %1.").arg(missing.join(", "));
            return {i, s, "wait", note};
        }
        const QString kind = s.type == "research" ? "research" : s.type == "ship" ? "ship" : "building";
        // Ship orders are not held against the slot count. The test for an empty queue keeps
        // `q.first()` valid even if the slot count were 0.
        if (kind != "ship") {
            const QList<QJsonObject> q = f.queue(kind);
            if (!q.isEmpty() && q.size() >= f.queue_slots()) {
                return {i, s, "full",
                        QString("Deine %1 ist voll. Sobald %2 fertig ist (%3), geht es weiter.")
                            .arg(kind == "research" ? "Forschungsschlange" : "Bauschlange",
                                 f.display_name(q.first().value("item_key").toString()),
                                 remaining_text(q.first(), f))};
            }
        }
        const QJsonObject cost = next_cost(s, f);
        if (!cost.isEmpty() && !f.can_afford(cost))
            return {i, s, "short",
                    QString("Dafür fehlen noch %1. Deine Minen fördern weiter, gleich reicht es.")
                        .arg(missing_text(cost, f))};
        return {i, s, "todo", {}};
    }
    // `queued_item` never reports the ship step, so while that step is open the loop returns at it
    // at the latest. This point is reached once it is done, perhaps with an earlier step still
    // queued.
    if (queued_index >= 0)
        return {queued_index, list[queued_index], "busy",
                QString("%1 ist in Arbeit (%2).")
                    .arg(f.display_name(list[queued_index].key), remaining_text(queued, f))};
    return {};
}

QString caption(int index) {
    return QString::fromUtf8("%1  ·  SCHRITT %2 VON %3").arg(SPEAKER).arg(index + 1).arg(STEP_COUNT);
}

double bar_value(int index) {
    // The first step shows 1/13 and the last 12/13, so the bar is not yet full while a step is
    // shown.
    return double(index + 1) / double(STEP_COUNT + 1);
}

// Goes from the goal backwards: the button that does the job, then the control that leads to it,
// then the tab. The caller takes the first one it finds, so the hint names the nearest possible
// tap. `anchor_allowed` and `action_for` read the prefixes "building:" and "tab:", which must stay
// the same in all three.
QList<AnchorTry> anchor_chain(const Step& s, const QString& name) {
    if (s.type == "info") return {{s.anchor, s.hint}};
    if (s.type == "build" || s.type == "energy")
        return {{"upgrade:" + s.key, QString::fromUtf8("Tippe unten auf „Ausbauen“.")},
                {"building:" + s.key, QString("Tippe in deiner Kolonie auf %1.").arg(name)},
                {"tab:base", QString::fromUtf8("Tippe unten auf „Basis“.")}};
    if (s.type == "research")
        return {{"research:" + s.key, QString::fromUtf8("Tippe unten auf „Forschen“.")},
                {"tech:" + s.key, QString("Tippe auf %1.").arg(name)},
                {"tab:research", QString::fromUtf8("Tippe unten auf „Labor“.")}};
    if (s.type == "ship")
        return {{"buildunit:" + s.key, QString::fromUtf8("Tippe auf „Bauen“.")},
                {"unit:" + s.key, QString("Tippe auf %1.").arg(name)},
                {"tab:shipyard", QString::fromUtf8("Tippe unten auf „Werft“.")}};
    return {};
}

bool anchor_allowed(const QString& id, const Scene& scene) {
    if (scene.sheet_open) return true;
    // Buildings can be pointed at only on the base, and not while a console covers it.
    if (id.startsWith("building:")) return scene.place == "base" && (scene.console.isEmpty() || scene.beside);
    // A tab that is already open is no help: the base tab is refused on the bare base, and
    // "tab:research" while the console is "research".
    if (id == "tab:base") return !(scene.place == "base" && scene.console.isEmpty());
    if (id.startsWith("tab:")) return scene.console != id.mid(4);
    return true;
}

bool in_view(const QRectF& container, const QRectF& control) {
    const QRectF overlap = container.intersected(control);
    // A control 60 high needs 24 in view, one 20 high needs all 20.
    return overlap.height() >= std::min(control.height(), 24.0);
}

Action action_for(const Current& c, bool asking_close, const QString& target_id, int claimable) {
    Action a;
    if (!c.valid()) return a;
    const bool info = c.step.type == "info";
    a.text = info ? "Verstanden" : "Zeig es mir";
    // The info step is completed through this button alone, so it keeps it in every state.
    a.visible = !asking_close && (c.state == "todo" || info);
    // When the ring already points at a control for the job itself, such as "upgrade:metal_mine",
    // the button would add nothing. It stays for "building:" and "tab:" targets and when no target
    // was found, where it can still lead the player on.
    if (c.state == "todo" && !info && !target_id.isEmpty() && !target_id.startsWith("building:") &&
        !target_id.startsWith("tab:"))
        a.visible = false;
    // With rewards to claim, the button leads there; the coach's action handler treats "short" the
    // same way, so both must change together.
    if (c.state == "short" && !asking_close && claimable > 0) {
        a.visible = true;
        a.text = "Belohnung abholen";
    }
    return a;
}

// The strip the card may stand in. In a layer 1000 wide without insets, an edge of 16 and a left
// dock ending at 80, it runs from 92 to 984.
Band card_band(const CardInput& in) {
    Band b{in.insets.left() + in.edge, in.layer.width() - in.insets.right() - in.edge};
    if (in.has_dock) {
        if (in.bar_side == "links")
            b.left = std::max(b.left, in.dock.right() + 12);
        else if (in.bar_side == "rechts")
            b.right = std::min(b.right, in.dock.left() - 12);
    }
    return b;
}

double card_width(const CardInput& in) {
    return std::max(0.0, std::min(card_band(in).width(), CARD_MAX_WIDTH));
}

// Centres the card in its band: with a band from 92 to 984 and a width of 430, x is 323. Later
// assignments override earlier ones, so the place under the HUD beats both bottom positions. It is
// used when a sheet or console covers the place; a console beside it moves the card to the band's
// left edge instead.
CardPlace card_place(const CardInput& in, double h) {
    const Band b = card_band(in);
    const double w = card_width(in);
    CardPlace out;
    out.top = in.covered && !in.beside;
    double x = b.left + (b.width() - w) / 2;
    if (in.beside && in.covered) x = b.left;
    double y = in.dock_top - h - 12;
    // Without a bar at the bottom the layer's own edge counts: height 800, no inset and a card of
    // 200 give y 582.
    if (in.bar_side != "unten") y = in.layer.height() - std::max(in.insets.bottom(), 10.0) - h - 8;
    if (out.top) y = in.hud_bottom + 6;
    out.pos = {x, y};
    return out;
}

// The pulse runs between 0 and 1 in about 1.5 seconds and drives everything at once: the box
// stands 5 to 9 units off the target and the arrow tip 6 to 11 units off the box.
RingShape ring_shape(const QRectF& target, double t) {
    RingShape r;
    r.pulse = 0.5 + 0.5 * std::sin(4.2 * t);
    const double grow = 5 + 4 * r.pulse;
    r.box = target.adjusted(-grow, -grow, grow, grow);
    r.radius = std::min(14.0, std::min(r.box.width(), r.box.height()) / 2);
    // The arrow needs up to 39 units above the box, so near the top edge it moves below.
    r.arrow_above = r.box.top() > 64;
    const double bob = 5 * r.pulse;
    r.tip = r.arrow_above ? QPointF(r.box.center().x(), r.box.top() - 6 - bob)
                          : QPointF(r.box.center().x(), r.box.bottom() + 6 + bob);
    return r;
}

// A full fade takes 0.2 seconds; the clamps keep a long frame from overshooting 0 or 1.
double fade_step(double fade, bool on, double delta) {
    return on ? std::min(1.0, fade + 5 * delta) : std::max(0.0, fade - 5 * delta);
}

} // namespace coach_rules
