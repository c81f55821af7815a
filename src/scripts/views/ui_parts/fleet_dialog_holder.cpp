// The opener of the send-fleet dialog and the coordinate button that uses it.
#include "fleet_dialog_holder.h"

#include "coords.h"
#include "kit_button.h"
#include "overlay_layer.h"
#include "ui.h"
#include "ui_parts.h"
#include "ui_parts_rules.h"
#include "view_contract.h"
#include "view_registry.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidgetItem>
#include <cmath>

FleetDialogHolder::FleetDialogHolder(double fixed_width) : _fixed_width(fixed_width) {
    setObjectName("fleet_dialog_holder");
}

// The dialog must be stored in _anchored before place_dialog runs, which does nothing without it.
// Reparenting a widget hides it in Qt, hence the explicit show. From here on the holder owns the
// dialog as a direct child, which is how dialogs() counts it.
void FleetDialogHolder::hold(QWidget* dialog) {
    _anchored = dialog;
    dialog->setParent(this);
    dialog->show();
    place_dialog();
}

QList<QWidget*> FleetDialogHolder::dialogs() const {
    return findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// Works in points but asks the width rule in canvas units, so the width is divided by the unit and
// the resulting side margin multiplied back. The same margin is taken off left and right, which
// centres the dialog. At unit 0.8 with a bottom inset of 20, the gap below is (8 + 20) * 0.8 =
// 22.4 points.
void FleetDialogHolder::place_dialog() {
    if (!_anchored) return;
    UI& ui = UI::instance();
    const double u = ui.unit_points();
    const double width = this->width() / u;
    const double side = ui_parts_rules::fleet_dialog_side(width, _fixed_width) * u;
    const double bottom = (8 + ui.safe_insets().bottom) * u;
    const int w = std::max(0, int(std::lround(this->width() - 2 * side)));
    // Its preferred height for that width, within its own limits.
    const QWidgetItem item(_anchored);
    const int h = item.hasHeightForWidth() ? item.heightForWidth(w) : item.sizeHint().height();
    _anchored->setGeometry(int(std::lround(side)), int(std::lround(height() - bottom - h)), w, h);
}

void FleetDialogHolder::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.65f));
}

// Accepting the event ends it here; Qt would pass an ignored press on to the parent widget.
void FleetDialogHolder::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void FleetDialogHolder::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void FleetDialogHolder::resizeEvent(QResizeEvent*) {
    place_dialog();
}

// Qt posts LayoutRequest to a parent without a layout when a child's size hint may have changed,
// so the dialog is placed anew as its content grows or shrinks. The holder goes by deleteLater
// because it is still handling its own event at that point.
bool FleetDialogHolder::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        place_dialog();
    } else if (event->type() == QEvent::ChildRemoved) {
        // A dialog closes by freeing itself; one that switches the origin planet puts its
        // replacement here first. (A child being destroyed no longer reports its widget type.)
        if (dialogs().isEmpty()) deleteLater();
    }
    return QWidget::event(event);
}

void UiParts::open_fleet_dialog(QWidget* host, const QJsonObject& target, const QString& owner,
                                const QString& mission, const QString& attack_block, double width) {
    // Without a host in a visible window there is nowhere to show the layer.
    if (!host || !host->window()->isVisible()) return;
    auto* dialog = ViewRegistry::create<FleetDialogView>(FleetDialogHolder::DIALOG_CLASS);
    if (!dialog) return; // no send-fleet dialog in this build: nothing opens
    const Coords at = Coords::read(target, 1);
    const QJsonObject where{
        {"galaxy", int(at.galaxy)}, {"system", int(at.system)}, {"position", int(at.position)}};
    // The preset is given before the dialog gets a parent and is shown. The holder is made after
    // the dialog, so a failed creation leaves no empty dim over the window.
    dialog->set_preset({where, owner, mission, attack_block});
    auto* holder = new FleetDialogHolder(width);
    OverlayLayer::of(host)->add(holder, FleetDialogHolder::Z);
    holder->hold(dialog);
}

KitButton* UiParts::coord_button(const QJsonObject& coords, QWidget* host, const QString& mission,
                                 const QColor& colour) {
    const Coords at = Coords::read(coords);
    const QString text = UI::instance().coord_text(int(at.system), int(at.position));
    KitButton* button = _flat_button(QString("[%1]").arg(text), 14, colour);
    button->setToolTip("Flotte hierher schicken");
    tame_button(button);
    QPointer<QWidget> watched(host);
    // The coordinates and mission are copied into the handler, while the host is held weakly: a
    // click after the host is gone does nothing. The owner is passed empty.
    QObject::connect(button, &QAbstractButton::clicked, button, [coords, watched, mission] {
        if (watched) open_fleet_dialog(watched, coords, QString(), mission);
    });
    return button;
}
