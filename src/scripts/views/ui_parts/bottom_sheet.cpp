/*
 * Shows a content widget in a panel that rises from the bottom edge over a dimmed window, and
 * refits it when the window, the content or the keyboard changes. sheet_placement() gives the
 * panel's width, position and rest offset, the scroll height follows the content up to a cap, and
 * place_panel() turns both into geometry. The sheet reckons in kit units and multiplies by unit()
 * for widget coordinates. Two polling timers drive later changes: watch_size() calls remeasure(),
 * watch_keyboard() refits the scroll area. The UiParts functions at the end reach a sheet through
 * properties set on its content.
 */
#include "bottom_sheet.h"

#include "device_facts.h"
#include "frame_timer.h"
#include "gesture_taming.h"
#include "kit_button.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "ui.h"
#include "ui_parts.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidgetItem>
#include <cmath>

using namespace ui_parts_rules;

namespace {
constexpr const char* FOOTER_PROPERTY = "sheet_footer";
constexpr const char* REMEASURE_PROPERTY = "sheet_remeasure";

const QColor DIM_COLOR = QColor::fromRgbF(5 / 255.0f, 7 / 255.0f, 15 / 255.0f, 0.38f);
const QColor PANEL_BG = QColor::fromRgbF(0.027f, 0.047f, 0.09f, 0.94f);
const QColor GRIP_COLOR = QColor::fromRgbF(0.62f, 0.74f, 0.92f, 0.45f);

// Widget coordinates per kit unit: divide by it to get units, multiply to place widgets.
double unit() {
    return UI::instance().unit_points();
}

QMarginsF inset_margins() {
    const layout_units::Insets i = UI::instance().safe_insets();
    return QMarginsF(i.left, i.top, i.right, i.bottom);
}

// Takes every press; a release (any button) or a wheel step closes the sheet.
class SheetDimmer : public QWidget {
public:
    explicit SheetDimmer(QWidget* sheet) : QWidget(sheet) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), DIM_COLOR); }
    // Accepting the press makes the dimmer the receiver of the matching release, which is what
    // closes the sheet.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        // The parent is the sheet itself. It carries WA_DeleteOnClose, so closing it also frees
        // it, through deleteLater(), after this handler has returned.
        parentWidget()->close();
    }
    void wheelEvent(QWheelEvent* e) override {
        e->accept();
        parentWidget()->close();
    }
};

// The drawn grip bar; it cannot be dragged.
class SheetGrip : public QWidget {
public:
    SheetGrip() {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        UI::instance().set_fixed_size(this, 44, 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(GRIP_COLOR);
        const double r = 2 * unit();
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};
} // namespace

BottomSheet::BottomSheet(QWidget* host, QWidget* content) : _host(host), _content(content) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("sheet_overlay");
    UI& ui = UI::instance();

    _dimmer = new SheetDimmer(this);
    _dimmer->setObjectName("sheet_dimmer");

    StyleBox style = ui.glass_style(SHEET_RADIUS, PANEL_BG);
    style.shadow_size = 18;
    style.shadow_offset = {0, -2};
    style.content_margin = {ui.edge(), 4, ui.edge() - 6, 0};
    _panel = new KitPanel(style, this);
    _panel->setObjectName("sheet_panel");
    ui.set_spacing(_panel->column(), 2);

    // Taken from the host and not from visible_size(): the sheet has no parent yet, so its own
    // window() would be itself.
    const QSizeF opening = QSizeF(host->window()->size()) / unit();
    // Remembered so that the first tick of watch_size() does not mistake the opening size for a
    // change.
    _last_size = opening;
    _placement = sheet_placement(opening, inset_margins());
    apply_placement();

    auto* head = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(head, 6);
    // An empty counterweight to the buttons on the right, which keeps the grip near the middle.
    auto* balance = new QWidget;
    balance->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui.set_fixed_width(balance, 44);
    row->addWidget(balance);
    row->addStretch(1);
    row->addWidget(new SheetGrip, 0, Qt::AlignVCenter);
    row->addStretch(1);
    _keyboard_button = UiParts::_flat_button("Tastatur zu", 13, UI::ACCENT);
    _keyboard_button->hide();
    row->addWidget(_keyboard_button);
    _close_button = UiParts::_flat_button("✕", 18, UI::TEXT_DIM);
    ui.set_fixed_size(_close_button, ui.tap(), ui.tap());
    row->addWidget(_close_button);
    connect(_keyboard_button, &QAbstractButton::clicked, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        // Takes the focus away only from a widget in the host's window; a focus elsewhere is left
        // alone.
        if (focus && _host && (focus == _host->window() || _host->window()->isAncestorOf(focus)))
            focus->clearFocus();
        if (QInputMethod* im = QGuiApplication::inputMethod()) im->hide();
    });
    connect(_close_button, &QAbstractButton::clicked, this, &QWidget::close);

    _scroll = new QScrollArea;
    _scroll->setObjectName("sheet_scroll");
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    _scroll->viewport()->setAutoFillBackground(false);
    GestureTaming::make_drag_scroll(_scroll);
    auto* margin_box = new QWidget;
    auto* margins = new QVBoxLayout(margin_box);
    ui.set_margins(margins, 0, 0, 12, 0);
    content->setSizePolicy(QSizePolicy::Expanding, content->sizePolicy().verticalPolicy());
    margins->addWidget(content);
    // Takes up spare height, so that short content stays at the top instead of being stretched.
    margins->addStretch(1);

    // The footer sits under the scroll area and stays in view while the content scrolls. Its
    // height plus the column's spacing of 2 is added to _head_height, which has to happen before
    // the cap is worked out below. A node freed since sheet_footer() reads as null and gives no
    // footer.
    if (QPointer<QWidget> node = content->property(FOOTER_PROPERTY).value<QPointer<QWidget>>()) {
        _footer = new QWidget;
        _footer->setObjectName("sheet_footer");
        auto* footer_margins = new QVBoxLayout(_footer);
        ui.set_margins(footer_margins, 0, 8, 12, 0);
        footer_margins->addWidget(node);
        _head_height += _footer->minimumSizeHint().height() / unit() + 2;
    }

    _opening_height = opening.height();
    _cap = sheet_scroll_cap(_opening_height, _placement.share, _head_height);
    // Done before the first measurement, because wrapping labels changes the height the content
    // asks for.
    UiParts::_soft_wrap_labels(content);
    UiParts::scroll_friendly(content);
    _scroll->setWidget(margin_box);
    margin_box->setAutoFillBackground(false); // setWidget turned it on
    // A first estimate, made while the content has no real width. The timer measures again 0.06 s
    // later, once a layout pass can have given it one.
    set_scroll_height(sheet_scroll_height(content_min_height(), _cap));
    FrameTimer::single_shot(0.06, _panel,
                            [this] { set_scroll_height(sheet_scroll_height(content_min_height(), _cap)); });

    _panel->column()->addWidget(head);
    _panel->column()->addWidget(_scroll);
    if (_footer) _panel->column()->addWidget(_footer);
    // Lets sheet_remeasure() find this sheet from a widget deep inside the content.
    content->setProperty(REMEASURE_PROPERTY, QVariant::fromValue(QPointer<QObject>(this)));

    // The sheet joins the overlay before place_panel() runs, since that reckons from the sheet's
    // own height.
    OverlayLayer::of(host)->add(this, Z);
    NodeGroups::add(this, GROUP);
    place_panel();
    watch_size();
    start_entrance();
    watch_keyboard();
}

// Positive offsets push the panel down, past the bottom edge; negative ones lift it. The slide
// animation runs through this value, so each step places the panel anew.
void BottomSheet::set_bottom_offset(double units) {
    _bottom_offset = units;
    place_panel();
}

QSizeF BottomSheet::visible_size() const {
    return QSizeF(window()->size()) / unit();
}

// False also when the host has moved to a window other than the sheet's.
bool BottomSheet::host_alive() const {
    return _host && _host->window() == window();
}

// Height in units that the content needs at its width. It returns 0 once the content is gone.
double BottomSheet::content_min_height() const {
    if (!_content) return 0;
    const double u = unit();
    int width = _content->width();
    if (!_content->testAttribute(Qt::WA_WState_Visible) || width <= 0) {
        // Not laid out yet: the width the panel will give it.
        const StyleBox& s = _panel->style_box();
        // The 12 is the right margin of the box around the content. A placement 400 wide with side
        // margins of 16 and 10 leaves 362 units for the content.
        width = int(
            std::lround((_placement.width - s.content_margin.left() - s.content_margin.right() - 12) * u));
    }
    // Asks the way a layout would, so size policies and minimum sizes count. Wrapped text reports
    // its height through heightForWidth(), hence the larger of the two. The item does not own the
    // widget.
    QWidgetItem item(_content);
    int h = item.minimumSize().height();
    if (item.hasHeightForWidth()) h = std::max(h, item.heightForWidth(width));
    return h / u;
}

void BottomSheet::set_scroll_height(double units) {
    if (!_scroll) return;
    UI::instance().set_fixed_height(_scroll, units);
    place_panel();
}

// Changes only the corner radii and the bottom margin; the rest of the style stays as the
// constructor set it.
void BottomSheet::apply_placement() {
    StyleBox s = _panel->style_box();
    s.radius_top_left = s.radius_top_right = _placement.top_radius;
    s.radius_bottom_left = s.radius_bottom_right = _placement.bottom_radius;
    s.content_margin.setBottom(_placement.bottom_margin);
    _panel->set_style(s);
}

void BottomSheet::place_panel() {
    if (!_panel) return;
    const double u = unit();
    // The panel widget is larger than its visible box by the shadow on each side, so the geometry
    // is moved outward by that much. At unit 1, with a sheet 800 high, offset 0, a bottom shadow
    // of 16 and h = 500, the widget spans 316 to 816 and the box ends exactly at 800.
    const QMarginsF shadow = _panel->style_box().shadow_extent() * u;
    const double box_left = _placement.left * u;
    const int w = int(std::lround(_placement.width * u + shadow.left() + shadow.right()));
    // Applies pending layout changes first; otherwise the height asked for next could be the old
    // one.
    if (QLayout* l = _panel->layout()) l->activate();
    int h = _panel->hasHeightForWidth() ? _panel->heightForWidth(w) : _panel->sizeHint().height();
    h = std::max(h, _panel->minimumSizeHint().height());
    const double box_bottom = height() + _bottom_offset * u;
    _panel->setGeometry(int(std::lround(box_left - shadow.left())),
                        int(std::lround(box_bottom + shadow.bottom() - h)), w, h);
    _dimmer->setGeometry(rect());
}

void BottomSheet::resizeEvent(QResizeEvent*) {
    place_panel();
}

bool BottomSheet::event(QEvent* event) {
    // The panel's content changed its size: the panel grows or shrinks upward.
    if (event->type() == QEvent::LayoutRequest) place_panel();
    return QWidget::event(event);
}

void BottomSheet::remeasure() {
    if (!_panel || !_scroll || !host_alive()) return;
    const QSizeF size = visible_size();
    _placement = sheet_placement(size, inset_margins());
    apply_placement();
    // A slide still running would overwrite the offset set on the next line.
    if (_offset_anim) _offset_anim->stop();
    set_bottom_offset(_placement.rest_offset);
    // Comes after the new placement, whose width and share enter into the content's height and the
    // cap.
    set_scroll_height(sheet_scroll_height(content_min_height(),
                                          sheet_scroll_cap(size.height(), _placement.share, _head_height)));
    emit remeasured();
}

void BottomSheet::watch_size() {
    auto* timer = new FrameTimer(_panel);
    connect(timer, &FrameTimer::timeout, this, [this, timer] {
        if (!host_alive()) {
            // Nothing starts this timer again: a sheet that has lost its host stays as it is.
            timer->stop();
            return;
        }
        const QSizeF size = visible_size();
        // Changes under half a unit are ignored and not stored, so a slow drift still adds up: two
        // steps of 0.3 make 0.6 against the remembered size and trigger a remeasure.
        if (std::abs(size.width() - _last_size.width()) < 0.5 &&
            std::abs(size.height() - _last_size.height()) < 0.5)
            return;
        _last_size = size;
        remeasure();
    });
    timer->start(0.25);
}

void BottomSheet::start_entrance() {
    _fade = new QGraphicsOpacityEffect(_panel);
    // Transparent from the start, so the panel cannot flash at its resting place before the timer
    // below moves it down.
    _fade->setOpacity(0);
    _panel->setGraphicsEffect(_fade);
    FrameTimer::single_shot(0.02, _panel, [this] {
        // Starts 46 units beneath the resting place. OutBack then carries the panel slightly above
        // it before it settles.
        set_bottom_offset(_placement.rest_offset + 46);
        auto* fade = new QPropertyAnimation(_fade, "opacity", _panel);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(160);
        // The effect paints the panel through an off-screen picture: drop it once opaque.
        connect(fade, &QPropertyAnimation::finished, this, [this] {
            // Removing the effect deletes it, so the pointer is cleared with it.
            _panel->setGraphicsEffect(nullptr);
            _fade = nullptr;
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        animate_offset(_placement.rest_offset, 0.32, QEasingCurve::OutBack);
    });
}

void BottomSheet::animate_offset(double to, double seconds, int easing) {
    if (_offset_anim) _offset_anim->stop();
    auto* anim = new QPropertyAnimation(this, "bottom_offset", _panel);
    // Starts from the present offset, so a slide that interrupts another carries on without a
    // jump.
    anim->setStartValue(_bottom_offset);
    anim->setEndValue(to);
    anim->setDuration(int(std::lround(seconds * 1000)));
    anim->setEasingCurve(QEasingCurve::Type(easing));
    _offset_anim = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Height of the on-screen keyboard in units, 0 when hidden. Injected device facts take the place
// of the input method: 300 points at a unit of 1.5 give 200.
double BottomSheet::keyboard_units() const {
    double points = 0;
    if (DeviceFacts::injected()) {
        points = DeviceFacts::current().keyboard_height;
    } else if (QInputMethod* im = QGuiApplication::inputMethod(); im && im->isVisible()) {
        points = im->keyboardRectangle().height();
    }
    const double u = unit();
    return u > 0 ? points / u : 0;
}

void BottomSheet::watch_keyboard() {
    auto* timer = new FrameTimer(_panel);
    connect(timer, &FrameTimer::timeout, this, [this, timer] {
        if (!host_alive()) {
            timer->stop();
            return;
        }
        const double keyboard = keyboard_units();
        // Ignores jitter below one unit. The keyboard's disappearance is a change like any other,
        // so it also passes through here and brings the sheet back down.
        if (std::abs(keyboard - _last_keyboard) < 1) return;
        _last_keyboard = keyboard;
        _keyboard_button->setVisible(keyboard > 0);
        const KeyboardFit fit =
            keyboard_fit(keyboard, inset_margins().bottom(), _opening_height, _head_height, _cap,
                         content_min_height(), _placement.rest_offset);
        // The height changes at once while the panel takes 0.2 s to slide. The focused field is
        // scrolled into view after 0.25 s, when both have reached their final values.
        set_scroll_height(fit.scroll_height);
        animate_offset(fit.bottom_offset, 0.2, QEasingCurve::OutCubic);
        if (keyboard > 0)
            FrameTimer::single_shot(0.25, _panel, [this] {
                QWidget* focus = QApplication::focusWidget();
                if (focus && _scroll->widget() && _scroll->widget()->isAncestorOf(focus))
                    _scroll->ensureWidgetVisible(focus);
            });
    });
    timer->start(0.12);
}

// ---- The UiParts operations of bottom sheets ----

BottomSheet* UiParts::open_sheet(QWidget* host, QWidget* content) {
    if (!host || !content) return nullptr;
    return new BottomSheet(host, content);
}

void UiParts::sheet_footer(QWidget* content, QWidget* node) {
    // The sheet's constructor reads this property once, so it has to be set before open_sheet().
    // The QPointer spares the sheet a node that was freed in between.
    if (content) content->setProperty(FOOTER_PROPERTY, QVariant::fromValue(QPointer<QWidget>(node)));
}

void UiParts::sheet_remeasure(QWidget* node) {
    // Climbs from `node` to the nearest ancestor that carries a sheet's hook; outside a sheet it
    // runs out of parents and does nothing.
    for (QWidget* w = node; w; w = w->parentWidget()) {
        const QVariant hook = w->property(REMEASURE_PROPERTY);
        if (!hook.isValid()) continue;
        const QPointer<BottomSheet> target(
            qobject_cast<BottomSheet*>(hook.value<QPointer<QObject>>().data()));
        if (!target) return;
        // Measures twice: soon, for a quick response, and again at 0.1 s for layouts that take
        // longer to settle. The sheet may close in the meantime, so each call checks its pointer.
        for (double delay : {0.02, 0.1})
            FrameTimer::single_shot(delay, w, [target] {
                if (target) target->remeasure();
            });
        return;
    }
}

// Returns the scroll area together with the column to fill. The area owns the column through
// setWidget(), so the caller has only the area to place.
QPair<QScrollArea*, QWidget*> UiParts::scroll_column() {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area->viewport()->setAutoFillBackground(false);
    GestureTaming::make_drag_scroll(area);
    auto* column = new QWidget;
    kit_layout::bare_column(column, 8);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    area->setWidget(column);
    column->setAutoFillBackground(false); // setWidget turned it on
    scroll_friendly(column);
    return {area, column};
}
