/*
 * Puts the placement model on screen and feeds it input. The handlers turn widget pixels into
 * canvas units, call the model and rewrite the info line where its text may have changed. None of
 * them asks for a repaint, because the frame loop repaints the window on each frame and paintEvent
 * reads the model afresh. Positions, selection, zoom and layer live in the model; the widget adds
 * the pictures, the panning state and the last message.
 */
#include "placement_editor.h"

#include "frame_loop.h"
#include "layout_units.h"
#include "resources.h"
#include "road_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <cstdio>

namespace {
const QColor FILL("#0b0e1a");
const QColor ROAD("#4dd8ff");
const QColor DARK_ROAD("#6b2b2b");
const QColor LIGHT("#ffb347");
const QColor BEND("#ff8c42");
const QColor PAD("#9aa7ff");
const QColor PICKED("#ffb347");
const QColor LINK("#5ee89a");
const QString BACKGROUND = "assets/game/backgrounds/surface_class_m_world.png";

QColor alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

// The typed text is checked along with the key code because plus and minus sit on different keys
// from layout to layout; "=" counts as plus, so no Shift is needed where the two share a key.
placement::Key key_of(const QKeyEvent* e) {
    const QString text = e->text();
    if (text == "+" || text == "=" || e->key() == Qt::Key_Plus) return placement::Key::PLUS;
    if (text == "-" || e->key() == Qt::Key_Minus) return placement::Key::MINUS;
    if (text == "0") return placement::Key::ZERO;
    if (e->key() == Qt::Key_L) return placement::Key::L;
    switch (e->key()) {
    case Qt::Key_Left:
        return placement::Key::LEFT;
    case Qt::Key_Right:
        return placement::Key::RIGHT;
    case Qt::Key_Up:
        return placement::Key::UP;
    case Qt::Key_Down:
        return placement::Key::DOWN;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return placement::Key::DELETE;
    default:
        return placement::Key::OTHER;
    }
}
} // namespace

PlacementEditor::PlacementEditor(QWidget* parent) : QWidget(parent) {
    // The editor must hold the focus for its keys to arrive, so the buttons below refuse it and a
    // click on them leaves the arrow keys working.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    _background = Resources::image(BACKGROUND);
    if (!_background.isNull()) _model.picture = _background.size();
    // The model asks through the same cache that paintEvent draws from, so the tier it chooses is
    // one whose picture did load.
    _model.picture_exists = [this](const QString& key, const QString& suffix) {
        return !_building(key, suffix).isNull();
    };
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < placement::LAYERS.size(); ++i) {
        auto* button = new QPushButton(placement::LAYERS[i], this);
        button->setFocusPolicy(Qt::NoFocus);
        // The button owns its effect, and _style_buttons relies on this exact type for its cast.
        button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
        connect(button, &QPushButton::clicked, this, [this, i] { _select_layer(i); });
        row->addWidget(button);
        _layer_buttons.append(button);
    }
    _copy = new QPushButton("Kopieren", this);
    _copy->setFocusPolicy(Qt::NoFocus);
    connect(_copy, &QPushButton::clicked, this, [this] { copy_layer(); });
    row->addWidget(_copy);
    row->addStretch(1);
    column->addLayout(row);
    _info = new QLabel(this);
    _info->setTextFormat(Qt::PlainText);
    _info->setWordWrap(true);
    // Lets clicks on the text pass through to the points drawn beneath it.
    _info->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(_info);
    column->addStretch(1);
    _style_buttons();
    _rewrite_info();
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, [this] { update(); });
}

// Widget pixels per canvas unit: dividing by it gives units, and the painter scales up by it. At
// 2, a window 1280 pixels wide is 640 units wide.
double PlacementEditor::unit() const {
    return layout_units::unit_points(size());
}

QSizeF PlacementEditor::tool_size() const {
    return QSizeF(size()) / unit();
}

QPointF PlacementEditor::_units(QPointF pixels) const {
    return pixels / unit();
}

QString PlacementEditor::info_text() const {
    return _info->text();
}

void PlacementEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The text follows the canvas scale: at a unit of 2 it is set at 28 points.
    QFont font = _info->font();
    font.setPointSizeF(14 * unit());
    _info->setFont(font);
    _info->setStyleSheet("color: white;");
}

void PlacementEditor::_style_buttons() {
    for (int i = 0; i < _layer_buttons.size(); ++i)
        static_cast<QGraphicsOpacityEffect*>(_layer_buttons[i]->graphicsEffect())
            ->setOpacity(i == _model.layer ? 1.0 : 0.45);
}

// The model goes first, since the buttons and the text both read the layer it has set.
void PlacementEditor::_select_layer(int index) {
    _model.set_layer(index);
    _style_buttons();
    _rewrite_info();
}

void PlacementEditor::_rewrite_info() {
    QString text = _model.info_line() + _model.slot_addition();
    if (!_message.isEmpty()) text += "\n" + _message;
    _info->setText(text);
}

QString PlacementEditor::copy_layer() {
    const QString text = _model.export_text();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    QTextStream(stdout) << text << "\n";
    // Written straight into the label and not into _message, so the next rewrite of the info line
    // removes it.
    _info->setText("Kopiert — in base_view einsetzen.");
    return text;
}

// A missing picture is cached as a null image, so the resource tree is searched once per name
// although drawing asks on every frame. The reference points into the hash: use it before the next
// call, whose insertion may move the entries.
const QImage& PlacementEditor::_building(const QString& key, const QString& suffix) {
    const QString name = key + suffix;
    auto it = _buildings.find(name);
    if (it == _buildings.end()) {
        const auto path = Resources::key_path("assets/game/buildings/bld_", key, suffix + ".png");
        it = _buildings.insert(name, path && Resources::exists(*path) ? Resources::image(*path) : QImage());
    }
    return *it;
}

// ---- Drawing -----------------------------------------------------------------------------------

void PlacementEditor::paintEvent(QPaintEvent*) {
    // Paints from back to front: background, roads, then the markers of the current layer. Roads
    // appear on every layer, stronger on the road layer. Points go through to_screen, which
    // already includes zoom and pan.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), FILL);
    const double k = unit();
    p.scale(k, k); // everything below in units
    const QSizeF tool = tool_size();
    const placement::PlacementModel& m = _model;
    if (!_background.isNull()) p.drawImage(m.picture_rect(tool), _background);
    auto screen = [&](QPointF percent) { return m.to_screen(percent, tool); };
    auto polyline = [&](const base_rules::Road& road) {
        QPainterPath path;
        const QList<QPointF> points = m.polyline(road);
        for (int i = 0; i < points.size(); ++i)
            i == 0 ? path.moveTo(screen(points[i])) : path.lineTo(screen(points[i]));
        return path;
    };
    auto disc = [&](QPointF at, double r, const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(at, r, r);
    };
    auto ring = [&](QPointF at, double r, double width, const QColor& c) {
        p.setPen(QPen(c, width));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, r, r);
    };
    const bool roads_layer = m.layer == placement::ROADS;
    QPen road_pen(alpha(ROAD, roads_layer ? 0.9 : 0.35), roads_layer ? 3 : 1.5);
    road_pen.setCapStyle(Qt::RoundCap);
    road_pen.setJoinStyle(Qt::RoundJoin);
    p.setBrush(Qt::NoBrush);
    for (const base_rules::Road& road : m.edges) {
        p.setPen(road_pen);
        p.drawPath(polyline(road));
    }
    if (m.layer == placement::LIGHTS) {
        // The spacing is a percentage of the picture's width: 2.5 on a picture 800 units wide is
        // 20 units. It therefore grows with the zoom just as the roads do.
        const double spacing = m.picture_rect(tool).width() * m.light_spacing / 100.0;
        for (const base_rules::Road& road : m.edges) {
            if (m.dark_edges.contains(base_rules::road_key(road))) {
                p.setPen(QPen(alpha(DARK_ROAD, 0.8), 3));
                p.setBrush(Qt::NoBrush);
                p.drawPath(polyline(road));
                continue;
            }
            // Points are converted before the lights are spaced, since one percent across and one
            // percent down differ in length on a picture that is not square.
            QList<QPointF> line;
            for (const QPointF& q : m.polyline(road))
                line.append(screen(q));
            for (const QPointF& light : base_rules::lights_along(line, spacing)) {
                disc(light, 5, alpha(LIGHT, 0.35));
                disc(light, 2.5, alpha(LIGHT, 0.95));
            }
        }
    }
    if (roads_layer) {
        for (const base_rules::RoadBends& v : m.vias) {
            const QString key = base_rules::road_key(v.road);
            for (int i = 0; i < v.points.size(); ++i) {
                const bool picked = m.selection.kind == placement::Selection::BEND &&
                                    m.selection.road == key && m.selection.index == i;
                disc(screen(v.points[i]), 6, alpha(picked ? PICKED : BEND, 0.95));
                if (picked) ring(screen(v.points[i]), 10, 2, PICKED);
            }
        }
    }
    if (m.layer == placement::PADS || roads_layer) {
        QFont font = p.font();
        font.setPointSizeF(12);
        p.setFont(font);
        for (int i = 0; i < m.pads.size(); ++i) {
            const QPointF at = screen(m.pads[i]);
            const bool picked = m.selection.kind == placement::Selection::PAD && m.selection.index == i;
            const QColor c = picked ? PICKED : PAD;
            disc(at, 6, alpha(c, 0.9));
            ring(at, 10, 1.5, alpha(c, 0.9));
            // A link begun on the pads layer stays marked on the roads layer, because changing
            // layers does not reset link_start.
            if (m.link_start && *m.link_start == i) {
                disc(at, 6, alpha(LINK, 0.9));
                ring(at, 10, 1.5, LINK);
                ring(at, 15, 2, LINK);
            }
            // ring() left its own pen behind, so the text colour is set again.
            p.setPen(PAD);
            p.drawText(at + QPointF(12, 4), QString::number(i));
        }
    }
    if (m.layer == placement::BUILDINGS) {
        QFont font = p.font();
        font.setPointSizeF(13);
        p.setFont(font);
        for (int i = 0; i < m.slot_rows.size(); ++i) {
            const placement::SlotRow& slot = m.slot_rows[i];
            // The harbour row gets no building picture, but it keeps its marker and can be moved
            // like a slot.
            if (slot.key != placement::HARBOR_KEY) {
                const QImage& picture = _building(slot.key, m.preview_suffix(slot.key, m.preview_level));
                if (!picture.isNull()) p.drawImage(m.preview_square(slot, tool), picture);
            }
            const QPointF at = screen({slot.x, slot.y});
            const bool picked = m.selection.kind == placement::Selection::SLOT && m.selection.index == i;
            disc(at, 5, picked ? PICKED : alpha(ROAD, 0.9));
            if (picked) {
                ring(at, 11, 2, PICKED);
                p.setPen(Qt::white);
                p.drawText(at + QPointF(14, 4), slot.key);
            }
        }
    }
}

// ---- Input -------------------------------------------------------------------------------------

void PlacementEditor::mousePressEvent(QMouseEvent* e) {
    // Stored for every button, so that the first motion of a pan is measured from the press.
    _last_mouse = e->position();
    if (e->button() == Qt::RightButton) {
        _panning = true;
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    // A double-click's message lasts until the next left press or used key.
    _message.clear();
    _model.press(_units(e->position()), tool_size());
    _rewrite_info();
}

void PlacementEditor::mouseMoveEvent(QMouseEvent* e) {
    // A pan adds up the differences between events, while a drag uses the absolute position, so
    // the last position is kept current even when neither is under way.
    const QPointF motion = e->position() - _last_mouse;
    _last_mouse = e->position();
    if (_panning) {
        _model.pan_by(motion / unit());
        return;
    }
    if (!_model.dragging) return;
    _model.drag(_units(e->position()), tool_size());
    _rewrite_info();
}

void PlacementEditor::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        _panning = false;
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    _model.release();
    _rewrite_info();
}

void PlacementEditor::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Qt sends this event in place of the second press, so the first press has already cleared the
    // old message and the release that follows leaves the new one standing.
    _message = _model.double_click(_units(e->position()), tool_size());
    _rewrite_info();
}

void PlacementEditor::wheelEvent(QWheelEvent* e) {
    const int dy = e->angleDelta().y();
    // A purely horizontal scroll gives 0 here; otherwise just the sign counts, one zoom step per
    // event.
    if (dy == 0) return;
    _model.wheel(dy > 0, _units(e->position()), tool_size());
}

bool PlacementEditor::event(QEvent* e) {
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        // value() is the change of scale, so 0.1 becomes a factor of 1.1.
        if (g->gestureType() == Qt::ZoomNativeGesture)
            _model.magnify(1.0 + g->value(), _units(g->position()), tool_size());
        if (g->gestureType() == Qt::PanNativeGesture) _model.pan_gesture(g->delta());
        return true;
    }
    return QWidget::event(e);
}

void PlacementEditor::keyPressEvent(QKeyEvent* e) {
    // The model answers false for keys it has no use for; those go on to the base class and the
    // message stays.
    if (_model.key(key_of(e))) {
        _message.clear();
        _rewrite_info();
        return;
    }
    QWidget::keyPressEvent(e);
}
