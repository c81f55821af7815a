// The base picture's ambience: road lights, transporters, harbour shuttles, live building sheets
// and particles. Geometry is made on layout; each frame only moves things and repaints the
// rectangles that changed.
#include "base_view.h"

#include "game_state.h"
#include "live_sheets.h"
#include "resources.h"
#include "road_rules.h"
#include "ui.h"
#include "ui_parts.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
const QColor LIGHT("#ffb347");
// One tint per transporter. _build_ambience multiplies the picture by them, and
// _paint_transporters uses the same ones for the drawn shape when there is no picture.
const QColor TINTS[base_rules::TRANSPORTERS] = {QColor("#b8c4d8"), QColor("#8a95b8"), QColor("#6fd8ff")};
const QColor HEADLIGHT("#4dd8ff");
const QColor REAR("#ffb347");
constexpr double TRANSPORTER_PICTURE = 26.0; // own units
constexpr double TRANSPORTER_REACH = 16.0;   // own units from its centre to its farthest part
// The longest side of a shuttle's picture at pose scale 1, in own units. _advance_shuttles derives
// its repaint square from the same number.
constexpr double SHUTTLE_UNITS = 26.0;
// A light repaints when its opacity crosses one of these steps, not every frame.
constexpr int LIGHT_STEPS = 10;
// Particles drift by a few pixels a second: their rectangles repaint ten times a second.
constexpr int PARTICLE_FRAMES = 6;
constexpr int TRAFFIC_FRAMES = 3;

// The name a sheet is kept under in LiveSheets. Looking up and storing must both use it, or a
// stored sheet would not be found again.
QString live_name(const QString& key, const QString& suffix) {
    return key + suffix;
}
} // namespace

// Appends the tinted pictures without clearing the list and gives emitters only to slots already
// in `_slots`, so the slots have to be made before this runs, and it should run once.
void BaseView::_build_ambience() {
    const QImage picture = UiParts::game_texture("fx/fx_transporter.png");
    if (!picture.isNull())
        for (const QColor& tint : TINTS) {
            QImage tinted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            {
                // The braces end the painter before the image goes into the list.
                QPainter p(&tinted);
                p.setCompositionMode(QPainter::CompositionMode_Multiply);
                p.fillRect(tinted.rect(), tint);
                // Multiplying with an opaque tint also fills the transparent pixels around the
                // craft. This second pass keeps the tinted colours but takes the alpha of the
                // original picture, so the outline returns.
                p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                p.drawImage(0, 0, picture);
            }
            _transporter_pictures.append(tinted);
        }
    for (SlotElement& el : _slots)
        if (const auto preset = slot_particles(el.key)) el.fx = std::make_shared<ParticleEmitter>(*preset);
}

// The old transporters hold pad indices of the old graph, so they are dropped. With
// `_traffic_made` false, the next _rebuild_traffic_graph places a new set on the new roads.
void BaseView::set_road_graph(const base_rules::RoadGraph& graph) {
    _roads = graph;
    _traffic_made = false;
    _transporters.clear();
    _layout_slots();
}

// Rounds outwards before adding the extra pixel, so smoothed edges stay inside. At zoom 0.5 and
// offset x 10, a world span from 21 to 41 maps to 20.5 to 30.5, is aligned to 20 to 31 and ends up
// as 19 to 32.
QRect BaseView::_to_widget(const QRectF& world) const {
    const QRectF r(world.topLeft() * _camera.zoom + _camera.offset, world.size() * _camera.zoom);
    return r.toAlignedRect().adjusted(-1, -1, 1, 1);
}

// ---- Road lights -------------------------------------------------------------------------------

void BaseView::_build_lights(QSizeF world) {
    // The dot grows with the picture but never falls below 2 world pixels: a world 2500 wide gives
    // 4, and from 1250 down it stays at 2.
    _light_dot = std::max(world.width() * 0.0016, 2.0);
    _light_chains = base_rules::light_chains(_roads, world);
    // The steps must have the same shape as the chains, because _advance_lights indexes both with
    // the same pair. -1 stands for a light that has no step yet.
    _light_steps.clear();
    for (const auto& chain : _light_chains)
        _light_steps.append(QList<int>(chain.size(), -1));
}

void BaseView::_advance_lights(bool moved) {
    // A light at rest keeps its opacity: only the glowing ones repaint, each time their opacity
    // crosses a step (the picture itself uses the exact pulse).
    const double reach = _light_dot * 2.7;
    for (int c = 0; c < _light_chains.size(); ++c) {
        const QList<QPointF>& chain = _light_chains[c];
        for (int i = 0; i < chain.size(); ++i) {
            const double pulse = base_rules::light_pulse(_time, i, c, int(chain.size()));
            // Rounding up keeps step 0 for a pulse of exactly 0: a pulse of 0.01 is already step 1
            // and 0.31 is step 4, so a light that begins to glow repaints at once.
            const int step = int(std::ceil(pulse * LIGHT_STEPS));
            int& last = _light_steps[c][i];
            if (step == last) continue;
            // Recorded even when `moved` is set and no rectangle is requested here, so that the
            // next still frame compares against the current step.
            last = step;
            if (!moved)
                update(_to_widget(QRectF(chain[i] - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach))));
        }
    }
}

void BaseView::_paint_lights(QPainter& p, const QRegion& region) const {
    p.setPen(Qt::NoPen);
    // The halo's radius at a pulse of 1 is 1.7 + 1 = 2.7 dots. _advance_lights uses the same reach
    // for its repaint rectangles; a larger halo needs both changed.
    const double reach = _light_dot * 2.7;
    for (int c = 0; c < _light_chains.size(); ++c) {
        const QList<QPointF>& chain = _light_chains[c];
        for (int i = 0; i < chain.size(); ++i) {
            // The region is in widget pixels while the chains are in world pixels, hence the
            // conversion before the test.
            if (!region.intersects(
                    _to_widget(QRectF(chain[i] - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)))))
                continue;
            const double pulse = base_rules::light_pulse(_time, i, c, int(chain.size()));
            const double a = base_rules::light_opacity(pulse);
            // The faint halo goes first and the brighter core over it. With a dot of 2 and a pulse
            // of 0.5 the halo's radius is 4.4 and the core's is 2.
            p.setBrush(with_alpha(LIGHT, a * 0.3));
            const double halo = _light_dot * (1.7 + pulse);
            p.drawEllipse(chain[i], halo, halo);
            p.setBrush(with_alpha(LIGHT, a));
            const double core = _light_dot * (0.8 + 0.4 * pulse);
            p.drawEllipse(chain[i], core, core);
        }
    }
}

// ---- Traffic -----------------------------------------------------------------------------------

void BaseView::_rebuild_traffic_graph(QSizeF world, double unit) {
    _traffic = base_rules::traffic_graph(_roads, world);
    _traffic_unit = unit;
    // Only the first layout, or the first after set_road_graph, draws new transporters. Later
    // layouts keep the existing ones and only exchange the graph and the unit below them.
    if (!_traffic_made) {
        _traffic_made = true;
        for (int i = 0; i < base_rules::TRANSPORTERS; ++i)
            _transporters.append(base_rules::place_transporter(_traffic, i, _rng));
    }
    // Positions follow the new picture size on the next step; until then they sit on their pad.
    for (base_rules::Transporter& tr : _transporters)
        if (tr.from >= 0 && tr.from < _traffic.pads.size()) tr.position = _traffic.pads[tr.from];
}

// A square around the centre, so it does not depend on the rotation. The result is in world
// pixels, as the position is.
QRectF BaseView::_transporter_box(const base_rules::Transporter& tr) const {
    const double r = TRANSPORTER_REACH * _traffic_unit * base_rules::TRANSPORTER_SCALE;
    return QRectF(tr.position - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

void BaseView::_advance_traffic(double delta) {
    // Before the first layout there is no graph to move on, and the shuttle clock waits as well.
    if (!_traffic_made) return;
    for (int i = 0; i < _transporters.size(); ++i)
        base_rules::step_transporter(_transporters[i], _traffic, delta, _traffic_unit, _rng);
    // The clock is stepped first, so it keeps running without a shipyard; a launch that falls due
    // then is simply skipped.
    if (_shuttle_clock.step(delta, _rng) && GameState::instance().building_level("shipyard") > 0)
        _launch_shuttle();
}

void BaseView::_paint_transporters(QPainter& p) const {
    for (int i = 0; i < _transporters.size(); ++i) {
        const base_rules::Transporter& tr = _transporters[i];
        p.save();
        p.translate(tr.position);
        // Rotations are kept in radians, while QPainter turns in degrees. After the scale below,
        // everything is drawn in own units around the transporter's centre.
        p.rotate(tr.rotation * 180.0 / M_PI);
        p.scale(_traffic_unit * base_rules::TRANSPORTER_SCALE, _traffic_unit * base_rules::TRANSPORTER_SCALE);
        if (!_transporter_pictures.isEmpty()) {
            const double h = TRANSPORTER_PICTURE / 2;
            p.drawImage(QRectF(-h, -h, 2 * h, 2 * h),
                        _transporter_pictures[i % _transporter_pictures.size()]);
        } else {
            // Without the picture a capsule is drawn: two circles joined by a rectangle, from -8.2
            // to 8.2 along x. The headlight at +6 and the rear glow at -7.5 show that the front
            // points along positive x.
            const QColor tint = with_alpha(TINTS[i % base_rules::TRANSPORTERS], 0.9);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawEllipse(QPointF(-5, 0), 3.2, 3.2);
            p.drawEllipse(QPointF(5, 0), 3.2, 3.2);
            p.drawRect(QRectF(-5, -3.2, 10, 6.4));
            p.setBrush(HEADLIGHT);
            p.drawEllipse(QPointF(6, 0), 1.6, 1.6);
            p.setBrush(with_alpha(REAR, 0.65));
            p.drawEllipse(QPointF(-7.5, 0), 2.2, 2.2);
        }
        p.restore();
    }
}

// ---- Shuttles ----------------------------------------------------------------------------------

QString BaseView::_random_owned_ship_key() {
    // The choice itself is made in shuttle_ship, which gets the owned count and whether a picture
    // exists as callbacks. The picture path must be built as in _launch_shuttle, or a ship could
    // be chosen whose picture is not found there.
    const GameState& gs = GameState::instance();
    return base_rules::shuttle_ship(
        [&gs](const QString& key) { return gs.ship_count(key); },
        [](const QString& key) { return !UiParts::game_texture("ships/ship_" + key + ".png").isNull(); },
        _rng);
}

void BaseView::_launch_shuttle() {
    const QString ship = _random_owned_ship_key();
    const QImage picture = UiParts::game_texture("ships/ship_" + ship + ".png");
    // Without a picture nothing takes off, and `_last_shuttle` keeps the ship of the previous
    // launch.
    if (picture.isNull()) return;
    _last_shuttle = ship;
    Shuttle s;
    // Rendered pictures and the others may point their noses differently, so the plan is given the
    // heading that belongs to the picture in use.
    const double heading =
        base_rules::ship_art_heading(UiParts::has_rendered_picture("ships/ship_" + ship + ".png"));
    s.plan = base_rules::plan_shuttle(_traffic_unit, heading, _rng);
    s.picture = picture;
    _shuttles.append(s);
}

void BaseView::_advance_shuttles(double delta, bool moved) {
    // HARBOR_PAD is a percentage of the world's size: an x of 50 in a world 2000 wide is 1000.
    // _paint_shuttles has to compute the same point.
    const QPointF pad(_camera.world.width() * base_rules::HARBOR_PAD.x() / 100.0,
                      _camera.world.height() * base_rules::HARBOR_PAD.y() / 100.0);
    // A square turned by 45 degrees reaches 0.71 of its side from the centre, so 0.75 covers the
    // picture at every rotation.
    const double half = SHUTTLE_UNITS * _traffic_unit * 0.75; // the picture turned, with room
    for (Shuttle& s : _shuttles) {
        s.time += delta;
        // Compared with "at or past" plus a flag, so that a long frame that jumps over the moment
        // still plays the sound, and only once.
        if (!s.sounded && s.time >= s.plan.sound_at()) {
            s.sounded = true;
            UI& ui = UI::instance();
            ui.play_sfx("fleet_launch", ui.gain_for("harbor_traffic"));
        }
        const base_rules::ShuttlePose pose = base_rules::shuttle_pose(s.plan, s.time);
        const double r = half * pose.scale;
        const QRectF box(pad + pose.offset - QPointF(r, r), QSizeF(2 * r, 2 * r));
        if (!moved) {
            // The place left behind and the new one both need repainting. A shuttle just launched
            // has no earlier box.
            if (!s.box.isNull()) update(_to_widget(s.box));
            update(_to_widget(box));
        }
        s.box = box;
    }
    // Removed only after the loop has requested its last rectangles: update() paints later, when
    // the shuttle is gone from the list, and so wipes it from the picture.
    _shuttles.removeIf([](const Shuttle& s) { return s.time >= s.plan.length(); });
}

void BaseView::_paint_shuttles(QPainter& p) const {
    const QPointF pad(_camera.world.width() * base_rules::HARBOR_PAD.x() / 100.0,
                      _camera.world.height() * base_rules::HARBOR_PAD.y() / 100.0);
    for (const Shuttle& s : _shuttles) {
        const base_rules::ShuttlePose pose = base_rules::shuttle_pose(s.plan, s.time);
        if (pose.opacity <= 0) continue;
        p.save();
        p.translate(pad + pose.offset);
        p.rotate(pose.rotation * 180.0 / M_PI);
        p.scale(pose.scale, pose.scale);
        p.setOpacity(pose.opacity);
        QSizeF size = s.picture.size();
        // Fits the picture into the square without distorting it: at a unit of 2 the square is 52
        // wide, and a 400 by 200 picture becomes 52 by 26.
        size.scale(SHUTTLE_UNITS * _traffic_unit, SHUTTLE_UNITS * _traffic_unit, Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), s.picture);
        p.restore();
    }
}

// ---- Live buildings ----------------------------------------------------------------------------

bool BaseView::_live_active(const QString& condition) const {
    const GameState& gs = GameState::instance();
    return base_rules::live_active(condition,
                                   [&gs](const QString& kind) { return !gs.active_queue(kind).isEmpty(); });
}

bool BaseView::live_showing(const QString& key) const {
    const SlotElement* el = slot_element(key);
    return el && el->live_showing;
}

// -1 means that no frame is showing: the building has no state yet, its sheet is missing, or its
// condition does not hold at the moment.
int BaseView::live_frame_shown(const QString& key) const {
    auto it = _live.constFind(key);
    return it == _live.constEnd() ? -1 : it->frame;
}

// Runs each live building through its states: no entry in `_live` until a sheet is found or known
// to be missing, then either idle with frame -1 or playing. Repaints are requested only when the
// visible frame changes or the live picture goes away.
void BaseView::_animate_buildings(double delta) {
    LiveSheets& store = LiveSheets::instance();
    for (const base_rules::LiveBuilding& live : base_rules::LIVE_TABLE) {
        const QString key = live.key;
        auto slot = _slots.find(key);
        if (slot == _slots.end()) continue;
        SlotElement& el = *slot;
        const QString v = base_rules::model_variant(key, el.level);
        auto state = _live.find(key);
        // A new level can mean another variant with its own sheet. The old state, including a
        // remembered missing sheet, is dropped, and the code below looks up the new one in the
        // same pass.
        if (state != _live.end() && state->suffix != v) {
            _live.erase(state);
            state = _live.end();
            if (el.live_showing) {
                el.live_showing = false;
                update(_widget_rect(el));
            }
        }
        // A missing sheet is remembered, so the file is not looked for again on every frame.
        if (state != _live.end() && state->missing) continue;
        const bool active = el.level > 0 && _live_active(live.condition);
        if (state == _live.end()) {
            // Sheets are fetched only once a building is first active, so idle ones cost no
            // loading.
            if (!active) continue;
            QImage sheet = store.loaded(live_name(key, v));
            if (sheet.isNull()) {
                const QString path = "assets/game/fx/fx_bld_" + key + v + "_live.png";
                if (!Resources::exists(path)) {
                    _live.insert(key, LiveState{true, v, 0, -1, {}});
                    continue;
                }
                sheet = store.take_live_sheet(path);
                if (sheet.isNull()) {
                    // A null sheet that has not failed leaves no entry, so it is asked for again
                    // on the next frame; a failed one is marked missing.
                    if (store.failed(path)) _live.insert(key, LiveState{true, v, 0, -1, {}});
                    continue;
                }
                store.store(live_name(key, v), sheet);
            }
            state = _live.insert(key, LiveState{false, v, 0, -1, sheet});
        }
        if (!active) {
            if (el.live_showing) {
                el.live_showing = false;
                update(_widget_rect(el));
            }
            // Reset so that the first frame after a pause counts as a change and sets the source
            // rectangle again.
            state->frame = -1;
            continue;
        }
        // Playing starts from time 0 each time the condition begins to hold, with the sheet of the
        // current variant.
        if (!el.live_showing) {
            el.live_showing = true;
            el.live_sheet = state->sheet;
            state->time = 0;
        }
        state->time += delta;
        const int frame = base_rules::live_frame(state->time);
        if (frame == state->frame) continue;
        state->frame = frame;
        // Frames are square and run row by row. With 4 columns, a sheet 1024 wide has frames of
        // 256, and frame 6 is cut from (512, 256).
        const int size = state->sheet.width() / base_rules::YARD_COLS;
        el.live_source =
            QRect((frame % base_rules::YARD_COLS) * size, (frame / base_rules::YARD_COLS) * size, size, size);
        update(_widget_rect(el));
    }
}

// ---- Particles ---------------------------------------------------------------------------------

void BaseView::_advance_particles(double delta, bool moved) {
    const bool repaint = !moved && ++_particle_frame % PARTICLE_FRAMES == 0;
    for (SlotElement& el : _slots) {
        if (!el.fx) continue;
        el.fx->set_emitting(el.level > 0);
        // A slot with nothing alive still passes while `fx_bounds` is set, because the particles
        // painted last have to be wiped first.
        if (!el.fx->advance(delta, _rng) && el.fx_bounds.isNull()) continue;
        // The emitter sits at (0.52 s, 0.30 s) of the slot, scaled by s / 110.
        const double k = el.box.size / 110.0;
        const QPointF at(el.box.left + 0.52 * el.box.size, el.box.top + 0.30 * el.box.size);
        const QRectF local = el.fx->bounds();
        const QRectF box = local.isNull() ? QRectF() : QRectF(at + local.topLeft() * k, local.size() * k);
        if (moved) {
            el.fx_bounds = box;
            continue;
        }
        // What was painted last stays covered until the next repaint takes it away.
        el.fx_bounds = el.fx_bounds.isNull() ? box : box.isNull() ? el.fx_bounds : el.fx_bounds.united(box);
        if (!repaint) continue;
        if (!el.fx_bounds.isNull()) update(_to_widget(el.fx_bounds));
        // Shrinks back to the current particles once the larger area has been requested. When none
        // are left it becomes null, and the slot is skipped from then on.
        el.fx_bounds = box;
    }
}

void BaseView::_paint_particles(QPainter& p, const SlotElement& el) const {
    if (!el.fx || el.fx->alive() == 0) return;
    p.save();
    // Origin and scale must match those in _advance_particles, or particles would be painted
    // outside the rectangles repainted for them. A slot of size 220 at (100, 50) puts the emitter
    // at (214.4, 116) with scale 2.
    p.translate(el.box.left + 0.52 * el.box.size, el.box.top + 0.30 * el.box.size);
    const double k = el.box.size / 110.0;
    p.scale(k, k);
    el.fx->paint(p);
    p.restore();
}

// ---- Frame -------------------------------------------------------------------------------------

void BaseView::_advance_ambience(double delta, bool moved) {
    _advance_lights(moved);
    // Traffic moves before the boxes below are read and before the shuttles advance, so a shuttle
    // launched here gets its first box in the same frame.
    _advance_traffic(delta);
    // Transporters cover about half a pixel a frame: their rectangles repaint every third frame, the
    // one painted last together with the one they stand in now.
    const bool repaint = !moved && ++_traffic_frame % TRAFFIC_FRAMES == 0;
    // New entries are null rectangles; the loop fills them with the current box before it compares
    // anything.
    _transporter_painted.resize(_transporters.size());
    for (int i = 0; i < _transporters.size(); ++i) {
        const QRectF now = _transporter_box(_transporters[i]);
        QRectF& painted = _transporter_painted[i];
        if (moved || painted.isNull()) {
            painted = now;
            continue;
        }
        // A transporter that has not moved since its last repaint costs nothing.
        if (!repaint || now == painted) continue;
        update(_to_widget(painted.united(now)));
        painted = now;
    }
    _advance_shuttles(delta, moved);
    _animate_buildings(delta);
    _advance_particles(delta, moved);
}
