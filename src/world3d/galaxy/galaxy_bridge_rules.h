#pragma once
// The galaxy bridge's rules, apart from its widgets: the viewport's render size, the glide over a
// followed control, tag texts and colours, the tag placement that lets no two tags overlap, and
// tap detection. Lengths are bridge units (points) unless said otherwise. Plain functions and
// value types; any thread.
#include <QColor>
#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <optional>
#include <vector>

namespace galaxy_bridge {

inline constexpr double MAX_PIXELS = 2400000.0;
inline constexpr int SYSTEM_TAGS = 26;
inline constexpr int FLEET_TAGS = 6;
inline constexpr int PLANET_TAGS = 15;
// A touch ending this far (canvas units) from where it began is a drag, not a tap.
inline constexpr double TAP_SLOP = 12.0;
inline constexpr double FOLLOW_RATE = 14.0;

// Tag colours (the 3D world keeps its own, lighter ones).
inline const QColor COL_OWN = QColor::fromRgbF(0.2f, 1.0f, 0.82f);
inline const QColor COL_SETTLED{0x6e, 0xa8, 0xfe};
inline const QColor COL_ALIEN{0xc8, 0x5c, 0xe0};
inline const QColor COL_FED{0x6f, 0xd8, 0xff};
inline const QColor COL_DEBRIS{0xc9, 0xa2, 0x27};

struct RenderSize {
    QSize pixels;
    double scale = 1.0; // viewport pixels per bridge unit
};
// The viewport for a bridge of `size` units at `to_px` physical pixels per unit, capped at `cap`
// pixels; none while the bridge is under 2 units either way.
std::optional<RenderSize> render_size(const QSizeF& size, double to_px, double cap = MAX_PIXELS);

// One frame of the glide towards `wanted`: exact once both corners are within half a unit,
// else the share 1 - exp(-14 dt) of the way.
QRectF follow_step(const QRectF& now, const QRectF& wanted, double dt);

// A system entry's state colour: own, alien, federation, settled, debris, else dim.
QColor state_color(const QJsonObject& entry);

struct TextTag {
    QString text;
    QColor color;
};
// A system tag: the coordinate text with "Xarr " or "Föderation " before foreign ones.
TextTag system_tag(const QJsonObject& entry, const QString& coord);

struct PlanetTag {
    QString name;
    QColor name_color;
    QString owner;
    QColor owner_color;
    bool owner_shown = true;
    QColor border;
    double border_alpha = 1.0;
    int prio = 0; // 4 selected, 3 own, 2 someone else's, 1 free with debris, 0 else
};
PlanetTag planet_tag(int position, const QJsonObject& slot, bool revealed, int selected);

// Rectangles taken this frame. A placed tag's rectangle grown by `grow` on each side must not
// overlap (touching allowed) any taken one; then the grown rectangle is taken.
class Placement {
public:
    explicit Placement(double grow) : _grow(grow) {}
    bool place(const QRectF& rect);
    // Taken without a test and without growing (the focus hint).
    void take(const QRectF& rect) { _taken.push_back(rect); }

private:
    std::vector<QRectF> _taken;
    double _grow;
};

// Top-left of a tag of `tag` size hanging below `anchor`, kept `edge` from the bridge's sides.
QPointF clamp_below(const QPointF& anchor, const QSizeF& tag, double width, double edge);
// Top-left of the focus hint: bottom centre of the part `free` of a bridge of `size` that the host
// leaves clear, 8 units above its bottom; the whole bridge when that part cannot hold the tag.
QPointF focus_hint_at(const QRectF& free, const QSizeF& tag, const QSizeF& size, double u);
// Whether a point is near enough the bridge of `size` to carry a tag (margins in units × u).
bool on_screen(const QPointF& p, const QSizeF& size, double u);
// The gap below a star to its tag, by camera distance.
double label_gap(double camera_distance);
// Indices of the candidates by priority, highest first, equal ones in their given order.
std::vector<int> placement_order(const std::vector<int>& prios);

// Taps: a touch that began while no other finger was down and ended less than `slop` from
// where it began.
class TapTracker {
public:
    explicit TapTracker(double slop) : _slop(slop) {}
    void press(int finger, const QPointF& at);
    void move(const QPointF& at);
    // True when this release ends a tap.
    bool release(int finger, const QPointF& at);
    bool candidate() const { return _candidate; }
    void set_slop(double slop) { _slop = slop; }

private:
    double _slop;
    QSet<int> _fingers;
    QPointF _start;
    bool _candidate = false;
};

} // namespace galaxy_bridge
