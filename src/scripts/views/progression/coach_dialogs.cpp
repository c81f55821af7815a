// The coach's welcome and finale dialogs.
#include "intro_coach.h"

#include "coach_ring.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "ui.h"
#include "ui_parts.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// A full-window dim that takes all input, with the panel centred on it.
class DialogLayer : public QWidget {
public:
    DialogLayer() { setAttribute(Qt::WA_NoSystemBackground); }
    KitPanel* panel = nullptr;
    // The panel's scale, 0.94 to 1 while it appears.
    double scale = 1;
    // Sizes and centres the panel; runs on each resize and on each step of the growth, so a resize
    // halfway keeps the current scale. Safe insets and edges limit the width, but the centre is
    // that of the whole layer. It does nothing until a panel is set.
    void place() {
        if (!panel) return;
        UI& ui = UI::instance();
        const layout_units::Insets in = ui.safe_insets();
        const double unit = ui.unit_points();
        // At most 400 layout units wide. A 1200 pixel window at a unit of 2 with edges of 12
        // offers 576, so the panel gets 400, which is 800 pixels.
        const double w = std::min(width() / unit - in.left - in.right - 2 * ui.edge(), 400.0) * unit;
        const int full_w = int(std::round(w));
        const int full_h =
            panel->hasHeightForWidth() ? panel->heightForWidth(full_w) : panel->sizeHint().height();
        // The height was measured at full width, and both sides are scaled afterwards, so the
        // proportions hold during the growth: 800 pixels wide at 0.94 gives 752.
        const QSize size(int(std::round(full_w * scale)), int(std::round(full_h * scale)));
        panel->setFixedSize(size);
        panel->move(rect().center() - QPoint(size.width() / 2, size.height() / 2));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgbF(0.01, 0.02, 0.05, 0.78));
    }
    void resizeEvent(QResizeEvent*) override { place(); }
    // A plain widget ignores mouse events and Qt then hands them to its parent; accepting them
    // keeps clicks beside the panel from going further.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};
} // namespace

// Builds the part both dialogs share, puts it on the overlay as the current `_dialog` and starts
// its appearance. Each point is glyph, tone, title and text; an empty `after` is left out. The
// caller then adds its buttons to the panel and has to call `place` again. It does not check for
// an open dialog; the callers do that first.
QWidget* IntroCoach::_dialog_frame(const QColor& tone, const QString& title, const QStringList& before,
                                   const QList<std::tuple<QString, QColor, QString, QString>>& points,
                                   const QString& after) {
    UI& ui = UI::instance();
    auto* layer = new DialogLayer;
    StyleBox box = ui.dialog_style(tone);
    box.set_corner_radius_all(20);
    box.content_margin = QMarginsF(22, 22, 22, 20);
    // The panel must be a direct child of the layer, because the callers look it up that way.
    layer->panel = new KitPanel(box, layer);
    QVBoxLayout* col = layer->panel->column();
    ui.set_spacing(col, 12);
    col->addWidget(new Emblem("system", tone, true, 64), 0, Qt::AlignHCenter);
    KitLabel* speaker = ui.make_caption(coach_rules::SPEAKER, 11, tone);
    speaker->setAlignment(Qt::AlignHCenter);
    col->addWidget(speaker);
    KitLabel* head = ui.make_title(title, 22, UI::TEXT);
    head->setAlignment(Qt::AlignHCenter);
    head->setWordWrap(true);
    col->addWidget(head);
    const auto paragraph = [&](const QString& text) {
        KitLabel* l = ui.make_label(text, 14, with_alpha(UI::TEXT, 0.88));
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        col->addWidget(l);
    };
    for (const QString& text : before)
        paragraph(text);
    auto* list = new QVBoxLayout;
    ui.set_spacing(list, 10);
    for (const auto& [glyph, point_tone, point_title, point_text] : points) {
        auto* row = new QHBoxLayout;
        ui.set_spacing(row, 12);
        row->addWidget(new Emblem(glyph, point_tone, false, 36), 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        words->addWidget(ui.make_label(point_title, 14, point_tone));
        KitLabel* text = ui.make_label(point_text, 12, UI::TEXT_DIM);
        text->setWordWrap(true);
        words->addWidget(text);
        row->addLayout(words, 1);
        list->addLayout(row);
    }
    col->addLayout(list);
    if (!after.isEmpty()) paragraph(after);

    // The layer stays in this group until `_close_dialog` takes it out, which happens when the
    // closing starts, not when the widget is gone.
    NodeGroups::add(layer, "coach_block");
    OverlayLayer::of(this)->add(layer, DIALOG_Z);
    _dialog = layer;
    // `_dialog` names only the dialog that is open, while this list also holds layers that are
    // still fading out. Entries whose widget has been deleted are dropped before the new one is
    // added.
    _dialogs.removeIf([](const QPointer<QWidget>& d) { return d.isNull(); });
    _dialogs.append(layer);

    auto* fade = new QGraphicsOpacityEffect(layer);
    // Starts invisible, so the dialog does not flash at full strength before the first step of the
    // fade.
    fade->setOpacity(0);
    layer->setGraphicsEffect(fade);
    auto* fade_in = new QVariantAnimation(layer);
    fade_in->setStartValue(0.0);
    fade_in->setEndValue(1.0);
    fade_in->setDuration(250);
    connect(fade_in, &QVariantAnimation::valueChanged, fade,
            [fade](const QVariant& v) { fade->setOpacity(v.toDouble()); });
    // The lit emblem's glow effect cannot draw under an opacity effect.
    connect(fade_in, &QVariantAnimation::finished, layer, [layer] { layer->setGraphicsEffect(nullptr); });
    // The fade ends after 250 ms and its effect goes with it; the growth runs on without it until
    // 320 ms.
    fade_in->start(QAbstractAnimation::DeleteWhenStopped);
    auto* grow = new QVariantAnimation(layer);
    grow->setStartValue(0.94);
    grow->setEndValue(1.0);
    grow->setDuration(320);
    // `OutBack` overshoots its end value, so the panel is briefly a little larger than its final
    // size before it settles at 1.
    grow->setEasingCurve(QEasingCurve::OutBack);
    connect(grow, &QVariantAnimation::valueChanged, layer, [layer](const QVariant& v) {
        layer->scale = v.toDouble();
        layer->place();
    });
    // The first placement is made by hand at the starting scale, so the panel is not shown at full
    // size before the growth begins.
    layer->scale = 0.94;
    layer->place();
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    return layer;
}

// Greets the player and offers two ways on. Both buttons set `_greeted`; the second also sets
// `_closed`, which ends the introduction. While another dialog is open the call does nothing.
void IntroCoach::_show_welcome() {
    if (_dialog) return;
    UI& ui = UI::instance();
    QWidget* layer = _dialog_frame(
        UI::ACCENT, "Willkommen, Kommandant",
        {QString::fromUtf8("Ich bin DARAV, die Bordintelligenz deines Konvois. Diese Welt ist noch leer – "
                           "sie wird deine neue Kolonie.")},
        {{"colony", UI::METAL, "Aufbauen",
          QString::fromUtf8(
              "Minen fördern Metall, Kristall und Deuterium, Kraftwerke liefern den Strom dafür.")},
         {"system", UI::CRYSTAL, "Forschen",
          QString::fromUtf8("Im Labor entwickelst du Antriebe, Waffen und neue Schiffstypen.")},
         {"fleet", UI::ACCENT_WARM, "Aufbrechen",
          QString::fromUtf8(
              "Mit Schiffen erkundest du die Galaxie, treibst Handel, kämpfst und gründest Kolonien.")}},
        QString::fromUtf8(
            "Ich zeige dir die ersten Schritte. Dein erstes Schiff ist nur ein paar Minuten entfernt."));
    // The frame hands back a plain widget, so the panel is searched for. Direct children only, so
    // that a panel nested deeper could not be picked instead.
    auto* panel = layer->findChild<KitPanel*>(QString(), Qt::FindDirectChildrenOnly);
    KitButton* go = ui.make_button(QString::fromUtf8("Los geht’s"), UI::ACCENT, "ui_confirm");
    ui.set_min_height(go, 48);
    // The flags are set and saved before closing, because `_close_dialog` ends with `_check_soon`
    // and the check that follows must find the new state.
    connect(go, &QAbstractButton::clicked, this, [this] {
        _greeted = true;
        _save();
        _close_dialog();
    });
    panel->column()->addWidget(go);
    KitButton* skip = UiParts::_flat_button("Ohne Einweisung spielen", 13, UI::TEXT_DIM);
    ui.set_min_height(skip, ui.tap());
    connect(skip, &QAbstractButton::clicked, this, [this] {
        _greeted = true;
        _closed = true;
        _save();
        _close_dialog();
    });
    panel->column()->addWidget(skip);
    // The buttons made the panel taller than it was when the frame placed it, so it is measured
    // again. The cast holds because `_dialog_frame` creates a `DialogLayer` in every case.
    static_cast<DialogLayer*>(layer)->place();
    ui.play_sfx("message");
}

// Ends the introduction. Unlike in the welcome dialog, the flags are set and saved before the
// dialog appears, so the end does not depend on its button being pressed. If another dialog is
// open, nothing is changed or saved.
void IntroCoach::_show_finale() {
    if (_dialog) return;
    _closed = _greeted = true;
    _save();
    // The card and the ring's target are taken away first, so neither goes on pointing at
    // something beneath the dialog.
    _set_card_visible(false);
    if (_ring) _ring->aim(nullptr);
    UI& ui = UI::instance();
    QWidget* layer = _dialog_frame(
        UI::OK, "Dein erstes Schiff ist im Bau",
        {QString::fromUtf8("Bauen, forschen, Schiffe in Auftrag geben – mehr Handgriffe braucht es nicht. "
                           "Alles Weitere liegt bei dir.")},
        {{"trophy", UI::ACCENT_WARM, "Aufgaben",
          QString::fromUtf8("Über den Aufgaben-Knopf deiner Kolonie geht es weiter – mit Belohnungen.")},
         {"system", UI::ACCENT, "Galaxie",
          QString::fromUtf8("Der Galaxie-Reiter zeigt dir Nachbarn, Xarr-Nester und freie Planeten.")},
         {"item", UI::DEUTERIUM, "Inventar",
          QString::fromUtf8(
              "Belohnungen landen im Rucksack oben rechts. Ein Bau-Boost überspringt Wartezeit.")}},
        {});
    auto* panel = layer->findChild<KitPanel*>(QString(), Qt::FindDirectChildrenOnly);
    KitButton* ok = ui.make_button("Verstanden", UI::OK, "ui_confirm");
    ui.set_min_height(ok, 48);
    // Closing is all that is left for this button, as the state is already saved.
    connect(ok, &QAbstractButton::clicked, this, &IntroCoach::_close_dialog);
    panel->column()->addWidget(ok);
    static_cast<DialogLayer*>(layer)->place();
    ui.play_sfx("reward");
}

// Fades the open dialog out over 180 ms and then deletes it. Without an open dialog only the check
// at the end is requested.
void IntroCoach::_close_dialog() {
    if (QWidget* layer = _dialog) {
        // Cleared before the fade, so a second press finds no dialog and starts no second fade,
        // and a new dialog may open while this one is still disappearing.
        _dialog = nullptr;
        NodeGroups::remove(layer, "coach_block");
        // The effect exists only while the dialog is still appearing, since the finished fade
        // removes it; after that a new one has to be made for the way out.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(layer->graphicsEffect());
        if (!fade) {
            fade = new QGraphicsOpacityEffect(layer);
            layer->setGraphicsEffect(fade);
        }
        auto* out = new QVariantAnimation(layer);
        out->setStartValue(fade->opacity());
        out->setEndValue(0.0);
        out->setDuration(180);
        connect(out, &QVariantAnimation::valueChanged, fade,
                [fade](const QVariant& v) { fade->setOpacity(v.toDouble()); });
        // `deleteLater` waits for the event loop, because the signal comes from an animation that
        // belongs to the layer and would be destroyed along with it.
        connect(out, &QVariantAnimation::finished, layer, &QObject::deleteLater);
        out->start(QAbstractAnimation::DeleteWhenStopped);
    }
    _check_soon();
}
