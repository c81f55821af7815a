// The singleton's life, the layout units, recorded sizes, safe area, bar side, the galaxy grid and
// the 3D switch.
#include "console.h"
#include "device_facts.h"
#include "kit_panel.h"
#include "three_d_switch.h"
#include "ui.h"
#include "user_args.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <cmath>

namespace {

// create() fills this in and the destructor clears it, so exists() and instance() follow the
// object's life. It is set before the setup steps in create() run.
UI* g_ui = nullptr;

// Dynamic properties that hold a widget's or layout's sizes in canvas units.
constexpr const char* FONT_SIZE = "_units_font";
// Holds 0 for a font whose spacing is not absolute. set_font() writes it; set_font_size() leaves
// it as it was.
constexpr const char* LETTER_SPACING = "_units_letter";
constexpr const char* MIN_SIZE = "_units_min";
constexpr const char* FIXED_SIZE = "_units_fixed";
// "both" or "height"; a widget without the property reads as an empty string, which means no tap
// rule.
constexpr const char* TAP = "_units_tap";
// Four numbers in the order left, top, right, bottom.
constexpr const char* MARGINS = "_units_margins";
constexpr const char* SPACING = "_units_spacing";

// A recorded width/height pair; a negative part is not set.
QSizeF recorded(const QWidget* w, const char* name) {
    // A property that was never set must not read as 0 x 0, which would be applied as a real size.
    const QVariant v = w->property(name);
    return v.isValid() ? v.toSizeF() : QSizeF(-1, -1);
}

} // namespace

UI::UI() = default;

UI::~UI() {
    if (g_ui == this) g_ui = nullptr;
}

UI& UI::create() {
    // The application object has to exist first: building the theme sets the application's
    // palette, fonts and style sheet.
    Q_ASSERT(!g_ui && qApp);
    g_ui = new UI;
    g_ui->_add_symbol_font();
    // Noted before the theme is built at this unit, so a later _fit_canvas() that finds the same
    // unit does not build it again.
    g_ui->_applied_unit = g_ui->unit_points();
    g_ui->_install_theme();
    g_ui->_setup_sound();
    return *g_ui;
}

UI& UI::instance() {
    Q_ASSERT(g_ui);
    return *g_ui;
}

bool UI::exists() {
    return g_ui != nullptr;
}

void UI::set_root_window(QWidget* root) {
    // Passing null detaches the old window; _fit_canvas() then returns at once and the last canvas
    // stays.
    if (_root == root) return;
    if (_root) _root->removeEventFilter(this);
    _root = root;
    if (_root) _root->installEventFilter(this);
    _fit_canvas();
}

bool UI::eventFilter(QObject* watched, QEvent* event) {
    // The event is observed and not consumed: the base class returns false, so the window still
    // handles its own resize.
    if (watched == _root && event->type() == QEvent::Resize) _fit_canvas();
    return QObject::eventFilter(watched, event);
}

// Works in two stages. The canvas follows each resize, while theme, recorded sizes and
// units_changed() follow only when the unit differs from the applied one. A 520 x 900 point window
// at ratio 2 counts as 1040 x 1800 pixels.
void UI::_fit_canvas() {
    if (!_root) return;
    const double ppp = pixels_per_point();
    const QSize pixels(int(std::lround(_root->width() * ppp)), int(std::lround(_root->height() * ppp)));
    // A window without area keeps the previous canvas and unit.
    if (pixels.width() <= 0 || pixels.height() <= 0) return;
    const double unit = unit_points();
    _canvas = layout_units::canvas_size(pixels, unit, ppp);
    if (unit == _applied_unit) return;
    // Stored before relayout(), because applying sizes can resize the root and re-enter this
    // method; the nested call then finds the unit unchanged and stops.
    _applied_unit = unit;
    _install_theme();
    relayout(_root);
    emit units_changed();
}

double UI::pixels_per_point() const {
    // Qt's logical pixels are points on every system, Android included.
    const double ratio = _root ? _root->devicePixelRatioF() : DeviceFacts::current().pixel_ratio;
    // Ratios below 1 count as 1.
    return std::max(1.0, ratio);
}

QSizeF UI::window_points() const {
    if (_root) return QSizeF(_root->size());
    return QSizeF(DeviceFacts::current().window_size);
}

double UI::unit_points() const {
    return layout_units::unit_points(window_points());
}

double UI::pt(double points) const {
    return layout_units::pt(points, unit_points());
}

double UI::tap() const {
    return layout_units::tap(unit_points());
}

double UI::edge() const {
    return layout_units::edge(unit_points());
}

int UI::to_points(double units) const {
    // Rounds to the nearest point, halves away from zero: 10 units at 1.25 are 12.5 and become 13.
    return int(std::lround(units * unit_points()));
}

double UI::to_points_f(double units) const {
    return units * unit_points();
}

void UI::ensure_tap(QWidget* control) {
    _ensure_tap(control, false);
}

void UI::_ensure_tap(QWidget* control, bool height_only) {
    if (!control) return;
    // Recorded and not just applied, so relayout() enforces the rule again at later units. A new
    // call replaces the earlier rule.
    control->setProperty(TAP, height_only ? "height" : "both");
    _apply_recorded(control, unit_points());
}

void UI::set_font(QWidget* w, const QFont& font, double size) {
    if (!w) return;
    QFont f = font;
    // Percentage spacing is no length in canvas units, so 0 is recorded and the font keeps its own
    // spacing.
    w->setProperty(LETTER_SPACING,
                   font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0.0);
    // Both properties must be in place before _apply_recorded(), which reads them back.
    w->setProperty(FONT_SIZE, size);
    w->setFont(f);
    _apply_recorded(w, unit_points());
}

void UI::set_font_size(QWidget* w, double size) {
    if (!w) return;
    w->setProperty(FONT_SIZE, size);
    _apply_recorded(w, unit_points());
}

// Merges into the earlier record: a negative part leaves the stored one alone. Width 200 with
// height -1, then width -1 with height 48, ends as 200 x 48.
static void record_size(QWidget* w, const char* name, double width, double height) {
    QSizeF s = recorded(w, name);
    if (width >= 0) s.setWidth(width);
    if (height >= 0) s.setHeight(height);
    w->setProperty(name, s);
}

void UI::set_min_size(QWidget* w, double width, double height) {
    if (!w) return;
    record_size(w, MIN_SIZE, width, height);
    _apply_recorded(w, unit_points());
}

void UI::set_min_width(QWidget* w, double width) {
    set_min_size(w, width, -1);
}

void UI::set_min_height(QWidget* w, double height) {
    set_min_size(w, -1, height);
}

void UI::set_fixed_size(QWidget* w, double width, double height) {
    if (!w) return;
    record_size(w, FIXED_SIZE, width, height);
    _apply_recorded(w, unit_points());
}

void UI::set_fixed_width(QWidget* w, double width) {
    set_fixed_size(w, width, -1);
}

void UI::set_fixed_height(QWidget* w, double height) {
    set_fixed_size(w, -1, height);
}

void UI::set_margins(QLayout* layout, double left, double top, double right, double bottom) {
    if (!layout) return;
    layout->setProperty(MARGINS, QVariantList{left, top, right, bottom});
    _apply_recorded(layout, unit_points());
}

void UI::set_spacing(QLayout* layout, double spacing) {
    if (!layout) return;
    layout->setProperty(SPACING, spacing);
    _apply_recorded(layout, unit_points());
}

// Turns the recorded canvas units into points at the given unit. The setters call it for one
// widget, relayout() for a whole tree.
void UI::_apply_recorded(QWidget* w, double unit) {
    const auto points = [unit](double units) { return int(std::lround(units * unit)); };
    if (const QVariant size = w->property(FONT_SIZE); size.isValid()) {
        QFont f = w->font();
        // A pixel size must be above 0, hence the floor of 1. Size 16 at unit 1.25 gives 20.
        f.setPixelSize(std::max(1, points(size.toDouble())));
        const double spacing = w->property(LETTER_SPACING).toDouble();
        // Spacing is scaled without rounding. A recorded 0 leaves percentage spacing in the font
        // untouched.
        if (spacing != 0 || f.letterSpacingType() == QFont::AbsoluteSpacing)
            f.setLetterSpacing(QFont::AbsoluteSpacing, spacing * unit);
        w->setFont(f);
    }
    // A recorded tap rule raises sizes to the tap size of the current unit.
    const QString tap_rule = w->property(TAP).toString();
    const int t = points(layout_units::tap(unit));
    // With a tap size of 44, a 36 x 36 control becomes 36 x 44 under "height" and 44 x 44 under
    // "both".
    const auto tapped = [&](int size, bool height) {
        return tap_rule == "both" || (height && tap_rule == "height") ? std::max(size, t) : size;
    };
    // Fixed sizes go first because setting them also sets the widget's minimum, which is read
    // below as the starting value for the parts without a record.
    const QSizeF fixed = recorded(w, FIXED_SIZE);
    if (fixed.width() >= 0) w->setFixedWidth(tapped(points(fixed.width()), false));
    if (fixed.height() >= 0) w->setFixedHeight(tapped(points(fixed.height()), true));
    const QSizeF min = recorded(w, MIN_SIZE);
    QSize m = w->minimumSize();
    if (min.width() >= 0) m.setWidth(points(min.width()));
    if (min.height() >= 0) m.setHeight(points(min.height()));
    // With a fixed part recorded, the tap rule has already been applied to that part above.
    if (!tap_rule.isEmpty() && fixed.width() < 0 && fixed.height() < 0)
        m = QSize(tap_rule == "both" ? tapped(m.width(), false) : m.width(), tapped(m.height(), true));
    if (m != w->minimumSize()) w->setMinimumSize(m);
}

void UI::_apply_recorded(QLayout* layout, double unit) {
    const auto points = [unit](double units) { return int(std::lround(units * unit)); };
    // A layout without recorded margins yields an empty list and keeps the margins it has.
    if (const QVariantList m = layout->property(MARGINS).toList(); m.size() == 4)
        layout->setContentsMargins(points(m[0].toDouble()), points(m[1].toDouble()), points(m[2].toDouble()),
                                   points(m[3].toDouble()));
    if (const QVariant s = layout->property(SPACING); s.isValid()) layout->setSpacing(points(s.toDouble()));
}

void UI::relayout(QWidget* root) {
    if (!root) return;
    const double unit = unit_points();
    // findChildren() searches the whole tree below the root but leaves out the root itself, so it
    // is added by hand.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        _apply_recorded(w, unit);
        if (auto* panel = qobject_cast<KitPanel*>(w)) panel->apply_units();
        // The parent layout has to ask for the size hint again, and a widget whose size stays the
        // same still needs a repaint.
        w->updateGeometry();
        w->update();
    }
    for (QLayout* layout : root->findChildren<QLayout*>())
        _apply_recorded(layout, unit);
}

layout_units::Insets UI::safe_insets() const {
    const DeviceFacts& facts = DeviceFacts::current();
    layout_units::InsetInput in;
    in.unit = unit_points();
    in.pixels_per_point = pixels_per_point();
    in.safe_area_points = facts.safe_area;
    in.raender = UserArgs::first_value("--raender=").value_or(QString());
    in.ios = facts.system_name == "ios";
    return layout_units::safe_insets(in);
}

QString UI::bar_side() const {
    return layout_units::bar_side(window_points(), UserArgs::first_value("--leiste="));
}

void UI::set_system_count_source(std::function<std::optional<double>()> source) {
    _system_count = std::move(source);
}

int UI::map_cols() const {
    // The source is asked at each call, so the grid follows a changing count. Without a source,
    // galaxy_grid gets no count and picks the columns itself.
    return galaxy_grid::map_cols(_system_count ? _system_count() : std::nullopt);
}

int UI::sys_x(int system) const {
    return galaxy_grid::sys_x(system, map_cols());
}

int UI::sys_y(int system) const {
    return galaxy_grid::sys_y(system, map_cols());
}

// Uses the same column count as sys_x() and sys_y(). A column and row kept from before the count
// changed may name another system.
int UI::system_from_xy(int column, int row) const {
    return galaxy_grid::system_from_xy(column, row, map_cols());
}

QString UI::coord_text(int system, int position) const {
    return galaxy_grid::coord_text(system, position, map_cols());
}

bool UI::use_3d() {
    // A lone "--2d" settles the answer before any GL probe; with both switches given, decide()
    // weighs them.
    if (!_use_3d && UserArgs::has("--2d") && !UserArgs::has("--3d")) _use_3d = false; // no GL asked
    if (!_use_3d) {
        // The outcome is stored in _use_3d, so probing and the console line happen on the first
        // call and later calls just read the answer.
        DeviceFacts::refresh(_root);
        DeviceFacts::probe_gl();
        const DeviceFacts& facts = DeviceFacts::current();
        const auto d = three_d_switch::decide(facts.gl_available, facts.adapter_name, UserArgs::has("--3d"),
                                              UserArgs::has("--2d"));
        if (!d.software_line.isEmpty()) console_line(d.software_line);
        _use_3d = d.on;
    }
    return *_use_3d;
}
