/*
 * Builds and paints a glass panel with a head strip, a hairline and a body for a view. apply()
 * turns a placement in canvas units into geometry, margins, grip and opacity. The widget is larger
 * than the visible panel by the shadow's extent, which apply() adds and paintEvent() takes off
 * again, both reading it from _style(). Touches on the head leave as signals; the panel does not
 * move itself in response.
 */
#include "console_panel.h"

#include "dock.h"
#include "kit_button.h"
#include "kit_label.h"
#include "picture_box.h"
#include "shell_parts.h"
#include "ui.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QTouchEvent>
#include <QVBoxLayout>

using namespace game_rules;

namespace {
const QColor GRIP = QColor::fromRgbF(0.62f, 0.74f, 0.92f, 0.45f);
const Tint TITLE_TINT{0.62, 1.12, 1.3, 1.0};

} // namespace

// Reports touches through the panel's head signals and paints the grip bar; other events take
// QWidget's usual path.
class ConsolePanel::_Head : public QWidget {
public:
    explicit _Head(ConsolePanel* panel) : QWidget(panel), _panel(panel) {
        // Without this attribute Qt sends mouse events made from the touch instead of touch
        // events.
        setAttribute(Qt::WA_AcceptTouchEvents);
        UI::instance().set_fixed_height(this, 46);
    }
    // Setting it repaints nothing, so apply() follows it with update().
    bool grip = true;

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* touch = static_cast<QTouchEvent*>(e);
            if (touch->points().isEmpty()) return true;
            // Measured against the parent because the head moves with the panel: a position local
            // to the head would shift under a resting finger. At 1.5 points a unit, 300 points
            // down the parent is reported as 200.
            QWidget* screen = _panel->parentWidget() ? _panel->parentWidget() : _panel;
            const QPointF at = screen->mapFromGlobal(touch->points().first().globalPosition());
            const double y = at.y() / UI::instance().unit_points();
            if (e->type() == QEvent::TouchBegin) emit _panel->head_pressed(y);
            else if (e->type() == QEvent::TouchUpdate) emit _panel->head_dragged(y);
            else emit _panel->head_released(y);
            // The begin event has to be accepted for the updates and the end of the same touch to
            // arrive here.
            e->accept();
            return true;
        }
        default:
            return QWidget::event(e);
        }
    }
    void paintEvent(QPaintEvent*) override {
        if (!grip) return;
        const UI& ui = UI::instance();
        const double u = ui.unit_points();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(GRIP);
        // Centred: at 1 point a unit and a width of 400 the bar runs from 178 to 222.
        const QRectF bar((width() - 44 * u) / 2, 7 * u, 44 * u, 4 * u);
        p.drawRoundedRect(bar, 2 * u, 2 * u);
    }

private:
    ConsolePanel* _panel;
};

ConsolePanel::ConsolePanel(QWidget* parent) : QWidget(parent) {
    UI& ui = UI::instance();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);

    _head = new _Head(this);
    auto* title_row = new QHBoxLayout(_head);
    ui.set_margins(title_row, 16, 8, 6, 0);
    ui.set_spacing(title_row, 8);
    auto* icon = new PictureBox({}, _head);
    ui.set_fixed_size(icon, 26, 26);
    _icon = icon;
    _title = ui.make_caption("", 14, UI::TEXT);
    // Lets presses on the title through to the head, so a drag can start there as well.
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    _close = ui.make_button("✕", UI::TEXT_DIM);
    // Each state gets the same default box; the text colours below tell them apart.
    for (int state = 0; state < KitButton::STATE_COUNT; ++state) _close->set_box(KitButton::State(state), StyleBox());
    _close->set_text_color(KitButton::Normal, UI::TEXT_DIM);
    _close->set_text_color(KitButton::Hover, UI::TEXT);
    _close->set_text_color(KitButton::Pressed, UI::ACCENT);
    ui.set_font_size(_close, 17);
    ui.set_fixed_size(_close, ui.tap(), ui.tap());
    connect(_close, &KitButton::clicked, this, &ConsolePanel::close_pressed);
    title_row->addWidget(icon, 0, Qt::AlignVCenter);
    title_row->addWidget(_title, 1, Qt::AlignVCenter);
    title_row->addWidget(_close, 0, Qt::AlignVCenter);
    column->addWidget(_head);

    auto* rule = new QWidget(this);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QString("background: %1;").arg(qss_color(UI::HAIRLINE_DIM)));
    rule->setFixedHeight(1);
    column->addWidget(rule);

    _body = new QWidget(this);
    _body_layout = new QVBoxLayout(_body);
    _body_layout->setSpacing(0);
    column->addWidget(_body, 1);

    _fade = new QGraphicsOpacityEffect(this);
    _fade->setEnabled(false);
    // The widget takes ownership of the effect, so _fade lives as long as it stays installed.
    setGraphicsEffect(_fade);
    hide();
}

StyleBox ConsolePanel::_style() const {
    StyleBox s = UI::instance().glass_style(24, UI::GLASS);
    s.set_content_margin_all(0);
    s.shadow_size = 18;
    s.shadow_offset = {0, -2};
    if (_sheet) s.radius_bottom_left = s.radius_bottom_right = 0;
    return s;
}

QWidget* ConsolePanel::head() const { return _head; }

QString ConsolePanel::title() const { return _title->text(); }

void ConsolePanel::set_view(QWidget* view) {
    _view = view;
    if (!view) return;
    // The body becomes the view's owner. setParent() also hides a widget, hence the show() below.
    view->setParent(_body);
    _body_layout->addWidget(view);
    view->show();
}

void ConsolePanel::set_tab(const TabDef& tab) {
    _title->setText(tab.label);
    // The cast relies on the constructor, which stores a PictureBox in _icon.
    auto* icon = static_cast<PictureBox*>(_icon);
    const QImage picture = shell_parts::game_texture(tab.icon, tab.fallback_icon);
    // A null picture clears the icon instead of being passed to the tint.
    icon->set_picture(picture.isNull() ? QImage() : tint_image(picture, TITLE_TINT));
    icon->update();
}

void ConsolePanel::apply(const ConsolePlacement& placement) {
    const UI& ui = UI::instance();
    const double u = ui.unit_points();
    // _sheet has to be settled before _style() is called, as it decides whether the bottom corners
    // are square.
    if (_sheet != !placement.beside) {
        _sheet = !placement.beside;
        update();
    }
    const StyleBox style = _style();
    const QMarginsF shadow = style.shadow_extent();
    // For a panel at (100, 50) sized 300 x 400, a shadow of 20 on each side and 1.5 points a unit,
    // this gives (120, 45) sized 510 x 660. toAlignedRect() rounds outwards, so fractions do not
    // cut the edge.
    setGeometry(QRectF(placement.panel.marginsAdded(shadow).topLeft() * u, placement.panel.marginsAdded(shadow).size() * u)
                    .toAlignedRect());
    // Moves the contents in by the shadow so that they sit on the visible panel.
    layout()->setContentsMargins((shadow * u).toMargins());
    _body_layout->setContentsMargins(ui.to_points(ui.edge()), ui.to_points(8), ui.to_points(ui.edge() - 6),
                                     ui.to_points(placement.body_bottom));
    _head->grip = placement.grip;
    _head->update();
    // An enabled effect draws the whole panel through an off-screen picture, so it is switched off
    // at full opacity.
    _fade->setEnabled(placement.opacity < 1.0);
    _fade->setOpacity(placement.opacity);
}

void ConsolePanel::paintEvent(QPaintEvent*) {
    const double u = UI::instance().unit_points();
    const StyleBox style = _style();
    QPainter p(this);
    style.paint(p, QRectF(rect()).marginsRemoved(style.shadow_extent() * u), u);
}
