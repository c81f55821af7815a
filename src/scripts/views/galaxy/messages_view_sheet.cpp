// The message sheet of the message centre: the subject, a body by type (combat, espionage,
// notice), the delete button; the view's send-fleet host and the battle replay host.
#include "api.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "message_rules.h"
#include "messages_view.h"
#include "overlay_layer.h"
#include "resources.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_registry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace message_rules;

namespace {
// Returns the widget without a parent and its layout through `layout`, which must not be null. The
// caller has to put the widget into a layout or sheet, which then owns it.
QWidget* column_widget(double spacing, QVBoxLayout** layout) {
    auto* w = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(w, spacing);
    *layout = column;
    return w;
}

// A plain function, so that it can be handed to the message_rules functions as their `name_of`.
QString display_name(const QString& key) {
    return GameState::instance().display_name(key);
}

// False for a missing key, for a value of another type and for {}. Callers use it to offer
// coordinates and fleet buttons only when there is a place to send to.
bool non_empty_object(const QJsonValue& v) {
    return v.isObject() && !v.toObject().isEmpty();
}

// The caption doubles as the object name until the caller sets another, as the replay and salvage
// buttons do.
KitButton* tall_button(const QString& text, const QColor& accent, const QString& sound = "ui_click") {
    KitButton* b = UI::instance().make_button(text, accent, sound);
    b->setObjectName(text);
    UI::instance().set_min_height(b, 44);
    return b;
}

// The full-window layer of the battle replay: it takes every pointer event under the bridge.
class BattleHolder : public QWidget {
public:
    // Mouse events that no child accepts end here; Qt would otherwise pass them on to the parent
    // widget.
    BattleHolder() {
        setObjectName("battle_holder");
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    // Stretches the direct children, here the bridge, over the whole layer. Deeper widgets are
    // left to their own parents.
    void resizeEvent(QResizeEvent*) override {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};
} // namespace

// One sheet at a time: the previous one is deleted before the new one is built. Every type other
// than "combat" and "spy" goes to the general body, so a message of an unknown type can still be
// read and deleted.
void MessagesView::_open_message(const QJsonObject& message) {
    delete _sheet.data();
    const QString type = message["type"].toString();
    const QJsonObject body = body_of(message);
    QVBoxLayout* column = nullptr;
    QWidget* content = column_widget(8, &column);
    KitLabel* subject = UiParts::plain_label(message["subject"].toString(), 17, UiColors::ACCENT);
    subject->setObjectName("sheet_subject");
    column->addWidget(subject);
    if (type == "combat")
        column->addWidget(_combat_body(body));
    else if (type == "spy")
        column->addWidget(_spy_body(body));
    else
        column->addWidget(_system_body(body));
    KitButton* remove = UI::instance().make_button("Nachricht löschen", UiColors::DANGER);
    remove->setObjectName("delete_message");
    // The handler takes the id by value, as `message` is only a reference for the length of this
    // call. The button is held by a QPointer because it goes away with the sheet.
    const int id = message["id"].toInt();
    QPointer<KitButton> guard(remove);
    connect(remove, &QAbstractButton::clicked, this, [this, id, guard] { _delete_message(id, guard); });
    column->addWidget(remove);
    _sheet = UiParts::open_sheet(this, content);
    // Comes last, when the sheet is already up, so reading does not wait for the server. A message
    // already read causes no request and no reload.
    if (!message["read"].toBool()) _read_message(id);
}

// The steps run strictly one after another: the message is marked, then the game state refreshes,
// then the list loads. The view may go away during either of the first two waits, hence a check
// after each.
QCoro::Task<> MessagesView::_read_message(int id) {
    QPointer<MessagesView> self(this);
    co_await Api::instance().mark_read(id); // a failure stays quiet: the reload shows the truth
    if (!self) co_return;
    co_await GameState::instance().refresh();
    if (!self) co_return;
    co_await _load();
}

// The button stays disabled while the request is out; a failure keeps the sheet and says why.
QCoro::Task<> MessagesView::_delete_message(int id, QPointer<KitButton> button) {
    QPointer<MessagesView> self(this);
    if (button) button->setEnabled(false);
    const RequestResult result = co_await Api::instance().delete_message(id);
    if (!self) co_return;
    if (!result.ok) {
        emit GameState::instance().notice(result.error, UiColors::DANGER);
        if (button) button->setEnabled(true);
        co_return;
    }
    // The button goes with the sheet, which is why success does not enable it again. If the sheet
    // was closed in the meantime the pointer is null and nothing happens.
    delete _sheet.data();
    co_await _load();
    if (!self) co_return;
    co_await GameState::instance().refresh();
}

// The fight itself (winner, losses, loot, debris) is read from the nested "report"; names,
// coordinates and daily mission points come from the body around it. Without a usable report the
// sheet shows one line instead of a row of empty sections.
QWidget* MessagesView::_combat_body(const QJsonObject& body) {
    UI& ui = UI::instance();
    QVBoxLayout* column = nullptr;
    QWidget* w = column_widget(6, &column);
    w->setObjectName("combat_body");
    const QJsonObject report = body["report"].toObject();
    if (report.isEmpty()) {
        column->addWidget(UiParts::plain_label("Bericht nicht lesbar", 13, UiColors::TEXT_DIM));
        return w;
    }
    const QString winner = report["winner"].toString();
    const QColor verdict = verdict_colour(winner);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    KitLabel* head_text = UiParts::plain_label(combat_head(body), 13, UiColors::TEXT_DIM);
    head_text->setObjectName("combat_head");
    head->addWidget(head_text, 1);
    if (non_empty_object(body["coords"]))
        head->addWidget(UiParts::coord_button(body["coords"].toObject(), this, "attack"));
    column->addLayout(head);

    auto* names = new QHBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(names, 10);
    bool any_name = false;
    for (const auto& [role, key] :
         {std::pair{"Angreifer", "attacker"}, std::pair{"Verteidiger", "defender"}}) {
        const QString name = body[key].toString();
        // A missing name and the placeholder "?" get no button, since there is no profile to open
        // for them. With attacker "?" and a named defender the row holds one button.
        if (name.isEmpty() || name == "?") continue;
        KitButton* b = UiParts::_flat_button(QString("%1: %2").arg(role, name), 12, UiColors::ACCENT);
        b->setObjectName(QString("profile_") + key);
        UiParts::tame_button(b);
        QPointer<MessagesView> self(this);
        connect(b, &QAbstractButton::clicked, this, [self, name] {
            // The opener is a hook that may not be set; the tap then does nothing.
            if (self && kit_openers().open_profile) kit_openers().open_profile(self, 0, name);
        });
        names->addWidget(b);
        any_name = true;
    }
    // A layout belongs to nobody until it is added to another. When neither side has a name it is
    // therefore deleted here, otherwise it would leak.
    if (any_name) {
        names->addStretch(1);
        column->addLayout(names);
    } else {
        delete names;
    }
    if (report["surrendered"].toBool())
        column->addWidget(
            UiParts::plain_label("Kampflose Kapitulation: Der Verteidiger war hoffnungslos unterlegen — kein "
                                 "Schuss fiel, seine Einheiten bleiben heil, dafür gibt es mehr Beute.",
                                 12, UiColors::WARN));
    // Offered only where the 3D replay can run. The handler copies the whole body, not just the
    // report, and passes it on to the bridge.
    if (_can_watch_battle()) {
        KitButton* watch = tall_button("Kampf ansehen", UiColors::ACCENT);
        watch->setObjectName("watch_battle");
        connect(watch, &QAbstractButton::clicked, this, [this, body] { _watch_battle(body); });
        column->addWidget(watch);
    }
    column->addWidget(
        _losses_row("Verluste Angreifer", report["attacker_losses"].toObject(), UiColors::DANGER));
    column->addWidget(
        _losses_row("Verluste Verteidiger", report["defender_losses"].toObject(), UiColors::WARN));
    const QJsonObject loot = report["loot"].toObject();
    // Loot of all zeros gets no line.
    if (whole_sum_positive(loot)) column->addWidget(UiParts::res_line("Beute:", loot, 14));
    // The cap wins: when the day's limit is reached the points are not mentioned, even if the body
    // carries some. With neither a cap nor points above 0 both lines are left out.
    if (body["mission_capped"].toBool())
        column->addWidget(UiParts::plain_label(
            "Tagesgrenze der Einsätze erreicht: Dieser Einsatz ist abgehakt, bringt aber "
            "keine Tagespunkte und keine Einsatzbelohnung.",
            12, UiColors::WARN));
    else if (body["mission_points"].toInt() > 0)
        column->addWidget(UiParts::plain_label(
            QString("Einsatz erledigt: +%1 Tagespunkte").arg(body["mission_points"].toInt()), 12,
            UiColors::ENERGY));
    const QJsonObject debris = report["debris"].toObject();
    // Deuterium is left out of the sum, so metal 0, crystal 0 and deuterium 50 count as no debris,
    // while crystal 1 is enough for the line.
    if (whole_sum_positive(debris, false)) {
        column->addWidget(UiParts::res_line("Trümmerfeld:", debris, 13));
        // Debris is listed even without coordinates, but the salvage button needs them as the
        // fleet's target.
        if (non_empty_object(body["coords"])) {
            KitButton* salvage = tall_button("Trümmer bergen", UiColors::METAL, "ui_confirm");
            salvage->setObjectName("salvage");
            const QJsonObject coords = body["coords"].toObject();
            connect(salvage, &QAbstractButton::clicked, this,
                    [this, coords] { _open_fleet_dialog(coords, QString(), "recycle"); });
            column->addWidget(salvage);
            column->addWidget(UiParts::plain_label(
                "Recycler sammeln nur im Orbit ein — Verteidigung und Flotte des Planeten "
                "greifen sie dabei nicht an.",
                11, UiColors::TEXT_DIM));
        }
    }
    KitLabel* result = UiParts::plain_label("Ergebnis: " + winner_text(winner), 15, verdict);
    result->setObjectName("verdict");
    column->addWidget(result);
    return w;
}

// An empty list of losses reads "keine" in the dim colour; `colour` is used only when something
// was lost.
QWidget* MessagesView::_losses_row(const QString& caption, const QJsonObject& losses, const QColor& colour) {
    const QStringList parts = loss_parts(losses, display_name);
    KitLabel* l =
        UiParts::plain_label(QString("%1: %2").arg(caption, parts.isEmpty() ? "keine" : parts.join(", ")), 12,
                             parts.isEmpty() ? UiColors::TEXT_DIM : colour);
    l->setObjectName("losses");
    return l;
}

// Serves two kinds of message. With "by" the player was the one spied on, and a single line says
// by whom; without it the body is the player's own report with owner, resources and whatever else
// was seen.
QWidget* MessagesView::_spy_body(const QJsonObject& body) {
    UI& ui = UI::instance();
    QVBoxLayout* column = nullptr;
    QWidget* w = column_widget(4, &column);
    w->setObjectName("spy_body");
    if (body.contains("by")) {
        column->addWidget(UiParts::plain_label(
            QString("%1 hat deinen Planeten ausgespäht.").arg(body["by"].toString()), 13, UiColors::WARN));
        return w;
    }
    // The "?" is for display only. The fleet dialogs below receive `owner` as it came, empty if
    // unknown.
    const QString owner = body["owner"].toString();
    column->addWidget(UiParts::plain_label("Besitzer: " + (owner.isEmpty() ? QString("?") : owner), 13,
                                           UiColors::TEXT_DIM));
    column->addWidget(UiParts::res_line("Rohstoffe:", body["resources"].toObject(), 14));
    // Place and fleet buttons need a target; a report without one still shows its resources and
    // lists.
    if (non_empty_object(body["target"])) {
        const QJsonObject target = body["target"].toObject();
        auto* place = new QHBoxLayout;
        place->setContentsMargins(0, 0, 0, 0);
        place->addWidget(UiParts::plain_label("Ort:", 12, UiColors::TEXT_DIM, false));
        place->addWidget(UiParts::coord_button(target, this, "attack"));
        place->addStretch(1);
        column->addLayout(place);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        ui.set_spacing(buttons, 8);
        KitButton* attack = tall_button("Angriff planen", UiColors::DANGER);
        KitButton* transport = tall_button("Transport", UiColors::DEUTERIUM);
        connect(attack, &QAbstractButton::clicked, this,
                [this, target, owner] { _open_fleet_dialog(target, owner, "attack"); });
        connect(transport, &QAbstractButton::clicked, this,
                [this, target, owner] { _open_fleet_dialog(target, owner, "transport"); });
        buttons->addWidget(attack, 1);
        buttons->addWidget(transport, 1);
        column->addLayout(buttons);
    }
    for (const auto& [key, caption] : {std::pair{"ships", "Flotte"}, std::pair{"defenses", "Verteidigung"},
                                       std::pair{"buildings", "Gebäude"}}) {
        // A missing key and an empty dictionary both give no parts, so the section is left out.
        const QStringList parts = count_parts(body[key].toObject(), display_name);
        if (!parts.isEmpty()) {
            KitLabel* l = UiParts::plain_label(QString("%1: %2").arg(caption, parts.join(", ")), 12,
                                               UiColors::TEXT_DIM);
            l->setObjectName(QString("seen_") + key);
            column->addWidget(l);
        }
    }
    // Tests whether the key is there, not whether it holds anything: "ships": {} means the fleet
    // was reported and is empty, so no hint appears, while a report without the key gets the
    // advice on deeper scans.
    if (!body.contains("ships"))
        column->addWidget(UiParts::plain_label(
            "Mehr Sonden oder bessere Spionagetechnik liefern tiefere Berichte.", 12, UiColors::TEXT_DIM));
    return w;
}

// A body with "kind" is an item notice and returns early with picture, contents and note.
// Everything else takes the general form, which adds a section for each field it finds.
QWidget* MessagesView::_system_body(const QJsonObject& body) {
    UI& ui = UI::instance();
    QVBoxLayout* column = nullptr;
    QWidget* w = column_widget(8, &column);
    w->setObjectName("system_body");
    if (body.contains("kind")) {
        const QString kind = body["kind"].toString();
        const QJsonObject amount = body["amount"].toObject();
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        ui.set_spacing(row, 10);
        row->addWidget(UiParts::icon_box(UiParts::item_picture(kind), 48, 40));
        auto* lines = new QVBoxLayout;
        const QStringList texts = item_lines(kind, amount, display_name);
        // item_lines returns nothing for the kinds whose amounts are better shown as a row of
        // costs, so an empty result selects that row and not a blank card.
        if (texts.isEmpty()) lines->addWidget(UiParts::cost_row(amount, false));
        for (const QString& t : texts)
            lines->addWidget(
                UiParts::plain_label(t, 13, kind == "fleet_gift" ? UiColors::TEXT : UiColors::TEXT_DIM));
        row->addLayout(lines, 1);
        column->addLayout(row);
        const QString note = body["note"].toString();
        if (!note.isEmpty()) column->addWidget(UiParts::plain_label(note, 13, UiColors::TEXT_DIM));
        column->addWidget(
            UiParts::plain_label("Einlösen über das Paket-Symbol oben im Spiel.", 12, UiColors::ACCENT));
        return w;
    }
    // Counts the sections added below. A new section has to raise it too, or the line saying that
    // there are no further details would appear beneath it.
    int shown = 0;
    const QJsonObject paid = credited(body);
    if (!paid.isEmpty()) {
        column->addWidget(UiParts::res_line("Gutgeschrieben:", paid, 15));
        ++shown;
    }
    // Accepted goods arrive under "cargo" or "delivered" and share a caption. Any dictionary gets
    // its line, an empty one included; other values are skipped.
    for (const auto& [key, caption] :
         {std::pair{"cargo", "Angenommen:"}, std::pair{"delivered", "Angenommen:"},
          std::pair{"rejected", "Abgewiesen:"}, std::pair{"returned", "Kommt zurück:"}}) {
        if (!body[key].isObject()) continue;
        column->addWidget(UiParts::res_line(caption, body[key].toObject(), 13));
        ++shown;
    }
    // The presence of "inflow_limit" decides, so a limit of 0 is shown as well. With
    // "inflow_hours" at 6 the text speaks of the value of 6 hours of the player's own production.
    if (body.contains("inflow_limit")) {
        column->addWidget(UiParts::plain_label(
            QString("Empfangsgrenze im geschützten Modus: je Tag der Wert von %1 Stunden "
                    "eigener Förderung (%2 Metalleinheiten).")
                .arg(as_int(body["inflow_hours"]))
                .arg(UI::fmt_number(body["inflow_limit"].toDouble())),
            12, UiColors::TEXT_DIM));
        ++shown;
    }
    if (non_empty_object(body["coords"])) {
        auto* place = new QHBoxLayout;
        place->setContentsMargins(0, 0, 0, 0);
        place->addWidget(UiParts::plain_label("Ort:", 13, UiColors::TEXT_DIM, false));
        place->addWidget(UiParts::coord_button(body["coords"].toObject(), this, "transport"));
        place->addStretch(1);
        column->addLayout(place);
        ++shown;
    }
    // The generic "Caption: value" lines come after the sections with a form of their own.
    for (const QString& line : field_lines(body)) {
        KitLabel* l = UiParts::plain_label(line, 13, UiColors::TEXT_DIM);
        l->setObjectName("field");
        column->addWidget(l);
        ++shown;
    }
    if (shown == 0)
        column->addWidget(UiParts::plain_label("Keine weiteren Details.", 13, UiColors::TEXT_DIM));
    return w;
}

// `mission` is "attack" or "transport" from a spy report and "recycle" from a combat report, which
// passes an empty owner.
void MessagesView::_open_fleet_dialog(const QJsonObject& target, const QString& owner,
                                      const QString& mission) {
    delete _sheet.data();
    UiParts::open_fleet_dialog(this, target, owner, mission, {}, FLEET_DIALOG_WIDTH);
}

// Decides whether the button is offered and is asked again in `_watch_battle`, which can also be
// called without that button.
bool MessagesView::_can_watch_battle() const {
    return ViewRegistry::three_d_gate(BATTLE_BRIDGE, BATTLE_WORLD);
}

// One replay at a time: `_battle` is set while the holder lives and turns null by itself when the
// holder is destroyed, which lets the next replay open.
void MessagesView::_watch_battle(const QJsonObject& report) {
    if (_battle || !_can_watch_battle()) return;
    auto* bridge = ViewRegistry::create<BattleBridgeView>(BATTLE_BRIDGE);
    // Checked before the holder is made, so a bridge that cannot be created leaves no empty layer
    // over the window.
    if (!bridge) return;
    bridge->open(report);
    auto* holder = new BattleHolder;
    // The bridge now belongs to the holder and is freed with it, both on closing and when the
    // view's destructor deletes the holder.
    bridge->setParent(holder);
    // The signal comes from the holder's own child, so the holder is removed through deleteLater,
    // after the bridge has finished emitting.
    connect(bridge, &BattleBridgeView::closed, holder, [holder] { holder->deleteLater(); });
    _battle = holder;
    OverlayLayer::of(this)->add(holder, BATTLE_Z);
    // Set by hand after the holder has joined the overlay, so that the bridge fills it from the
    // start and does not depend on a resize event having arrived.
    bridge->setGeometry(holder->rect());
    bridge->show();
}
