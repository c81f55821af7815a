/*
 * Holds a working copy of the base picture's layout tables, changes it by clicks, drags and keys,
 * and prints it as source text. Positions are stored in percent of the picture, while input and
 * drawing use canvas units; to_screen and to_percent convert between them from the tool size, zoom
 * and pan. A press picks the nearest point, and drags, arrow keys and info texts then work on that
 * one selection. Double-clicks edit the roads between pads, their bends and their lighting,
 * depending on the layer.
 */
#include "placement_model.h"

#include "road_rules.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace placement {

namespace {
// Rounds to the nearest multiple of the step: 12.34 at 0.1 gives 12.3, and 38.3 at 0.5 gives 38.5.
double round_to(double v, double step) {
    return std::round(v / step) * step + 0.0; // + 0.0: no "-0.0"
}

// One decimal is also what export_text prints, so a moved point sits where the exported table puts
// it.
QPointF rounded(QPointF p) {
    return {round_to(p.x(), 0.1), round_to(p.y(), 0.1)};
}

// Projects p on the line and clamps the foot to the segment. For p (5, 3), a (0, 0), b (4, 0), t
// is 20 / 16, cut to 1, so the distance runs to b, about 3.16. Equal ends give the distance to a.
double segment_distance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return QLineF(p, a + ab * t).length();
}

QString real(double v, int decimals = 1) {
    return QString::number(v + 0.0, 'f', decimals);
}

QString point(QPointF p) {
    return QString("{%1, %2}").arg(real(p.x()), real(p.y()));
}
} // namespace

PlacementModel::PlacementModel()
    : light_spacing(base_rules::road_graph().light_spacing), size_start(base_rules::SIZE_START),
      size_full(base_rules::SIZE_FULL), size_level_cap(base_rules::SIZE_LEVEL_CAP) {
    for (const base_rules::Slot& s : base_rules::SLOTS) {
        SlotRow row{s.key, s.x, s.y, {}};
        // Near 1 the scale stays unset; the export then leaves it out.
        if (std::abs(s.scale - 1.0) >= 0.001) row.scale = s.scale;
        slot_rows.append(row);
    }
    // The harbour pad is edited like a slot row; export_text tells it apart by its key.
    slot_rows.append({HARBOR_KEY, base_rules::HARBOR_PAD.x(), base_rules::HARBOR_PAD.y(), {}});
    const base_rules::RoadGraph& g = base_rules::road_graph();
    pads = g.pads;
    edges = g.edges;
    vias = g.vias;
    dark_edges = g.dark_edges;
    // Until another check is set no picture counts as present, so preview_suffix returns an empty
    // suffix.
    picture_exists = [](const QString&, const QString&) { return false; };
}

base_rules::RoadGraph PlacementModel::graph() const {
    return {pads, edges, vias, light_spacing, dark_edges};
}

QList<QPointF> PlacementModel::polyline(const base_rules::Road& road) const {
    return base_rules::road_points(graph(), road);
}

// ---- Geometry ----------------------------------------------------------------------------------

QRectF PlacementModel::picture_rect(QSizeF tool) const {
    // Without a picture the whole tool area stands in, which also avoids dividing by zero below.
    if (picture.width() <= 0 || picture.height() <= 0) return QRectF(QPointF(0, 0), tool);
    // The smaller ratio fits the whole picture in at zoom 1: 1600 × 800 in 640 × 400 units gets
    // 0.4, so it becomes 640 × 320 and starts 40 units down.
    const double scale = std::min(tool.width() / picture.width(), tool.height() / picture.height()) * zoom;
    const QSizeF size = picture * scale;
    return QRectF(QPointF((tool.width() - size.width()) / 2, (tool.height() - size.height()) / 2) + pan,
                  size);
}

QPointF PlacementModel::to_screen(QPointF percent, QSizeF tool) const {
    const QRectF r = picture_rect(tool);
    return r.topLeft() + QPointF(percent.x() / 100.0 * r.width(), percent.y() / 100.0 * r.height());
}

// Undoes to_screen, but cuts to 0..100, so a point dragged off the picture stops at its edge. The
// lower bound of 1 keeps a collapsed rectangle from dividing by zero.
QPointF PlacementModel::to_percent(QPointF screen, QSizeF tool) const {
    const QRectF r = picture_rect(tool);
    const QPointF d = screen - r.topLeft();
    return {std::clamp(d.x() / std::max(r.width(), 1.0) * 100.0, 0.0, 100.0),
            std::clamp(d.y() / std::max(r.height(), 1.0) * 100.0, 0.0, 100.0)};
}

// Counts the thresholds the level has reached. The result indexes MODEL_SUFFIXES, which therefore
// needs one entry more than there are thresholds.
int PlacementModel::wanted_tier(int level) {
    int tier = 0;
    for (const int from : MODEL_TIER_LEVELS)
        tier += level >= from;
    return tier;
}

QString PlacementModel::look_name(const QString& suffix) {
    if (suffix == "_t2") return "mittleres Modell";
    if (suffix == "_t3") return "Endausbau";
    return "Grundmodell";
}

QString PlacementModel::preview_suffix(const QString& key, int level) const {
    // Goes down from the wanted tier to the first one that has a picture, so a missing model falls
    // back to a lower tier.
    for (int t = wanted_tier(level); t >= 0; --t)
        if (picture_exists(key, MODEL_SUFFIXES[t])) return MODEL_SUFFIXES[t];
    return "";
}

QRectF PlacementModel::preview_square(const SlotRow& slot, QSizeF tool) const {
    const QPointF p = to_screen({slot.x, slot.y}, tool);
    // Slots lower on the picture are drawn larger: 0.72 at the top, 0.995 at y 50, 1.27 at the
    // bottom.
    const double depth = 0.72 + slot.y / 100.0 * 0.55;
    // Sizes are stated for a picture 390 units wide; at 780 they double.
    const double u = picture_rect(tool).width() / 390.0;
    // Runs from 0 at level 1 to 1 at the level cap. The root makes early levels count more: a
    // quarter of the way gives half the growth. The inner max keeps a cap of 1 from dividing by
    // zero.
    const double growth = std::sqrt(
        std::clamp(double(std::max(preview_level, 1) - 1) / std::max(size_level_cap - 1, 1), 0.0, 1.0));
    const double edge = (size_start + (size_full - size_start) * growth) * slot.scale_or_one() * depth * u;
    // The slot's point lies in the middle and 58 % down: a square of edge 100 starts 50 left of it
    // and 58 above.
    return QRectF(p - QPointF(edge / 2, 0.58 * edge), QSizeF(edge, edge));
}

// ---- Selection and moving ----------------------------------------------------------------------

base_rules::RoadBends* PlacementModel::bends(const QString& road) {
    // The pointer leads into vias and must not be used after an entry is added or removed; null
    // means the road has no bends.
    for (base_rules::RoadBends& v : vias)
        if (base_rules::road_key(v.road) == road) return &v;
    return nullptr;
}

// Indexes are used unchecked, so the selection must be reset or set anew whenever its list shrinks
// or the layer changes.
std::optional<QPointF> PlacementModel::selected_point() const {
    switch (selection.kind) {
    case Selection::SLOT:
        return QPointF(slot_rows[selection.index].x, slot_rows[selection.index].y);
    case Selection::PAD:
        return pads[selection.index];
    case Selection::BEND:
        for (const base_rules::RoadBends& v : vias)
            if (base_rules::road_key(v.road) == selection.road) return v.points[selection.index];
        return std::nullopt;
    case Selection::NONE:
        break;
    }
    return std::nullopt;
}

void PlacementModel::set_selected_point(QPointF p) {
    switch (selection.kind) {
    case Selection::SLOT:
        slot_rows[selection.index].x = p.x();
        slot_rows[selection.index].y = p.y();
        break;
    case Selection::PAD:
        pads[selection.index] = p;
        break;
    case Selection::BEND:
        if (base_rules::RoadBends* v = bends(selection.road)) v->points[selection.index] = p;
        break;
    case Selection::NONE:
        break;
    }
}

void PlacementModel::set_layer(int index) {
    layer = std::clamp(index, 0, int(LAYERS.size()) - 1);
    selection = {};
    dragging = false;
}

void PlacementModel::press(QPointF at, QSizeF tool) {
    selection = {};
    double best = PICK_RADIUS;
    auto consider = [&](QPointF percent, const Selection& candidate) {
        // Measured in canvas units on screen, so the catch radius stays the same at every zoom.
        // The strict comparison lets the earlier of two equally near points win.
        const double d = QLineF(at, to_screen(percent, tool)).length();
        if (d < best) {
            best = d;
            selection = candidate;
        }
    };
    if (layer == BUILDINGS) {
        for (int i = 0; i < slot_rows.size(); ++i)
            consider({slot_rows[i].x, slot_rows[i].y}, {Selection::SLOT, i, {}});
    } else if (layer == PADS) {
        for (int i = 0; i < pads.size(); ++i)
            consider(pads[i], {Selection::PAD, i, {}});
    } else {
        for (const base_rules::RoadBends& v : vias)
            for (int i = 0; i < v.points.size(); ++i)
                consider(v.points[i], {Selection::BEND, i, base_rules::road_key(v.road)});
    }
    dragging = selection.kind != Selection::NONE;
}

void PlacementModel::drag(QPointF at, QSizeF tool) {
    if (!dragging || selection.kind == Selection::NONE) return;
    set_selected_point(rounded(to_percent(at, tool)));
}

void PlacementModel::release() {
    // Only the drag ends; the selection stays for the arrow keys.
    dragging = false;
}

// ---- Double-clicks -----------------------------------------------------------------------------

std::optional<int> PlacementModel::nearest_pad(QPointF at, QSizeF tool) const {
    std::optional<int> hit;
    double best = PICK_RADIUS;
    for (int i = 0; i < pads.size(); ++i) {
        const double d = QLineF(at, to_screen(pads[i], tool)).length();
        if (d < best) {
            best = d;
            hit = i;
        }
    }
    return hit;
}

// Gives the road's index in edges and the segment's index within its line; segment s runs from
// point s to point s + 1.
std::optional<std::pair<int, int>> PlacementModel::nearest_segment(QPointF at, QSizeF tool) const {
    std::optional<std::pair<int, int>> hit;
    double best = SEGMENT_RADIUS;
    for (int r = 0; r < edges.size(); ++r) {
        const QList<QPointF> line = polyline(edges[r]);
        for (int s = 0; s + 1 < line.size(); ++s) {
            const double d = segment_distance(at, to_screen(line[s], tool), to_screen(line[s + 1], tool));
            if (d < best) {
                best = d;
                hit = {r, s};
            }
        }
    }
    return hit;
}

QString PlacementModel::double_click(QPointF at, QSizeF tool) {
    if (layer == PADS) {
        const std::optional<int> hit = nearest_pad(at, tool);
        if (!hit) {
            link_start.reset();
            return {};
        }
        if (!link_start) {
            link_start = *hit;
            return {};
        }
        const int start = *link_start;
        // Cleared before the outcomes, so cancelling, removing and adding all end the link.
        link_start.reset();
        if (start == *hit) return {};
        for (int r = 0; r < edges.size(); ++r) {
            // A copy, because removeAt() destroys the entry while its key is still needed.
            const base_rules::Road road = edges[r];
            if (!(road == base_rules::Road{start, *hit}) && !(road == base_rules::Road{*hit, start}))
                continue;
            edges.removeAt(r);
            const QString key = base_rules::road_key(road);
            // The bends go with their road, or the table would keep them for a road that no longer
            // exists.
            vias.removeIf(
                [&key](const base_rules::RoadBends& v) { return base_rules::road_key(v.road) == key; });
            return QString("Strecke %1–%2 entfernt.").arg(start).arg(*hit);
        }
        edges.append({start, *hit});
        return QString("Strecke %1–%2 angelegt.").arg(start).arg(*hit);
    }
    if (layer == ROADS) {
        const auto hit = nearest_segment(at, tool);
        if (!hit) return "Doppelklick genau auf eine Straße, um dort eine Kurve einzufügen.";
        const base_rules::Road road = edges[hit->first];
        const QString key = base_rules::road_key(road);
        base_rules::RoadBends* list = bends(key);
        if (!list) {
            // The pointer is taken after the append, which may move the entries.
            vias.append({road, {}});
            list = &vias.last();
        }
        // Relies on the line starting at a pad, so that segment s has s bends before it: on pad,
        // B0, B1, pad, a click on segment 1 inserts between B0 and B1, at index 1.
        list->points.insert(hit->second, rounded(to_percent(at, tool)));
        selection = {Selection::BEND, hit->second, key};
        return {};
    }
    if (layer == LIGHTS) {
        const auto hit = nearest_segment(at, tool);
        if (!hit) return {};
        const QString key = base_rules::road_key(edges[hit->first]);
        // removeOne() tells whether the road was dark, so one call both tests and undoes it.
        if (dark_edges.removeOne(key)) return QString("Strecke %1 wieder beleuchtet.").arg(key);
        dark_edges.append(key);
        return QString("Strecke %1 bleibt dunkel.").arg(key);
    }
    return {};
}

// ---- Keys --------------------------------------------------------------------------------------

bool PlacementModel::key(Key k) {
    // True tells the caller that the key was used. Plus brings the lights closer together, so it
    // lowers the spacing, within 0.5 to 12.
    if (layer == LIGHTS && (k == Key::PLUS || k == Key::MINUS)) {
        light_spacing = k == Key::PLUS ? round_to(std::max(light_spacing - 0.1, 0.5), 0.1)
                                       : round_to(std::min(light_spacing + 0.1, 12.0), 0.1);
        return true;
    }
    if (layer == BUILDINGS) {
        const bool slot = selection.kind == Selection::SLOT;
        if (k == Key::PLUS || k == Key::MINUS) {
            const double sign = k == Key::PLUS ? 1.0 : -1.0;
            if (slot) {
                SlotRow& row = slot_rows[selection.index];
                row.scale = round_to(std::clamp(row.scale_or_one() + 0.05 * sign, 0.2, 4.0), 0.05);
            } else {
                // Without a selected slot the keys change a size shared by the slots: the full one
                // when the preview is above level 1, else the starting one. 37.3 plus 1 rounds to
                // 38.5.
                double& size = preview_level > 1 ? size_full : size_start;
                size = round_to(std::clamp(size + sign, 4.0, 160.0), 0.5);
            }
            return true;
        }
        if (k == Key::ZERO) {
            if (slot) slot_rows[selection.index].scale.reset();
            return slot;
        }
        if (k == Key::L) {
            // Cycles from below the first threshold to that threshold, then to the level cap, then
            // back to 1.
            preview_level = preview_level < MODEL_TIER_LEVELS[0] ? MODEL_TIER_LEVELS[0]
                            : preview_level < size_level_cap     ? size_level_cap
                                                                 : 1;
            return true;
        }
    }
    // Keys not used above need a selected point from here on, so the arrows move slots, pads and
    // bends alike.
    if (selection.kind == Selection::NONE) return false;
    if (k == Key::DELETE) {
        if (selection.kind != Selection::BEND) return false;
        if (base_rules::RoadBends* list = bends(selection.road)) {
            list->points.removeAt(selection.index);
            // A road without bends keeps no entry, so the export prints no empty list for it.
            if (list->points.isEmpty()) {
                const QString key = selection.road;
                vias.removeIf(
                    [&key](const base_rules::RoadBends& v) { return base_rules::road_key(v.road) == key; });
            }
        }
        // The old index now names the next bend or lies past the end.
        selection = {};
        return true;
    }
    QPointF step;
    switch (k) {
    case Key::LEFT:
        step = {-0.1, 0};
        break;
    case Key::RIGHT:
        step = {0.1, 0};
        break;
    case Key::UP:
        step = {0, -0.1};
        break;
    case Key::DOWN:
        step = {0, 0.1};
        break;
    default:
        return false;
    }
    // The step matches the rounding grid, and rounding again keeps repeated sums of 0.1 from
    // drifting.
    if (const auto p = selected_point()) set_selected_point(rounded(*p + step));
    return true;
}

// ---- Zoom and pan ------------------------------------------------------------------------------

void PlacementModel::zoom_about(double new_zoom, QPointF cursor, QSizeF tool) {
    // The point under the cursor is noted at the old zoom; after the change, pan moves by as much
    // as that point has shifted, which brings it back. Noted after the zoom, there would be no
    // shift to correct.
    const QPointF under = to_percent(cursor, tool);
    zoom = std::clamp(new_zoom, MIN_ZOOM, MAX_ZOOM);
    pan += cursor - to_screen(under, tool);
}

void PlacementModel::wheel(bool up, QPointF cursor, QSizeF tool) {
    // One step up and one down cancel out unless a zoom limit cuts one of them.
    zoom_about(up ? zoom * ZOOM_STEP : zoom / ZOOM_STEP, cursor, tool);
}

void PlacementModel::magnify(double factor, QPointF cursor, QSizeF tool) {
    zoom_about(zoom * factor, cursor, tool);
}

void PlacementModel::pan_gesture(QPointF delta) {
    pan += delta * PAN_GESTURE;
}

void PlacementModel::pan_by(QPointF motion) {
    pan += motion;
}

// ---- Texts -------------------------------------------------------------------------------------

QString PlacementModel::info_line() const {
    const QString name = LAYERS[layer];
    if (const auto p = selected_point()) {
        QString what;
        if (selection.kind == Selection::SLOT) what = slot_rows[selection.index].key;
        if (selection.kind == Selection::PAD) what = QString("Platz %1").arg(selection.index);
        if (selection.kind == Selection::BEND) what = QString("Kurve auf Strecke %1").arg(selection.road);
        return QString("%1: %2 / %3   (%4)").arg(what, real(p->x()), real(p->y()), name);
    }
    QString addition;
    switch (layer) {
    case BUILDINGS:
        addition =
            QString(" · Vorschau %1 · +/− ändert %2 · Start %3 → Ziel %4 · L schaltet die Ausbaustufe · "
                    "Gebäude anklicken für Einzelgröße")
                .arg(look_name(MODEL_SUFFIXES[wanted_tier(preview_level)]),
                     preview_level > 1 ? "Zielgröße (Vollausbau)" : "Startgröße (Stufe 1)",
                     real(size_start, 0), real(size_full, 0));
        break;
    case PADS:
        addition = " · Doppelklick auf zwei Plätze verbindet/trennt sie";
        break;
    case ROADS:
        addition = " · Doppelklick auf eine Straße setzt eine Kurve · Entf löscht sie";
        break;
    case LIGHTS:
        addition = QString(" · +/− ändert den Lichtabstand (%1 %) · Doppelklick schaltet eine Strecke dunkel")
                       .arg(real(light_spacing));
        break;
    }
    // Both texts go in by one arg() call, so a percent sign inside the addition is not taken for a
    // place marker.
    return QString("Ebene: %1 · Ziehen mit links · Pfeiltasten = 0,1 % · Rechte Maustaste schiebt · Mausrad "
                   "zoomt%2")
        .arg(name, addition);
}

QString PlacementModel::slot_addition() const {
    if (layer != BUILDINGS || selection.kind != Selection::SLOT) return {};
    const SlotRow& row = slot_rows[selection.index];
    const QString wanted = MODEL_SUFFIXES[wanted_tier(preview_level)];
    const QString shown = preview_suffix(row.key, preview_level);
    QString text = QString(" · +/− Größe von %1 (×%2) · 0 zurücksetzen · L Stufe %3 (%4)")
                       .arg(row.key, real(row.scale_or_one(), 2))
                       .arg(preview_level)
                       .arg(look_name(wanted));
    // Without this the preview would pass for the wanted tier while it shows another one.
    if (shown != wanted) text += QString(" · Modell fehlt noch, gezeigt wird %1").arg(look_name(shown));
    return text;
}

QString PlacementModel::export_text() const {
    QStringList lines;
    switch (layer) {
    case BUILDINGS: {
        lines << QString("const double SIZE_START = %1;").arg(real(size_start))
              << QString("const double SIZE_FULL = %1;").arg(real(size_full))
              << QString("const int SIZE_LEVEL_CAP = %1;").arg(size_level_cap) << "const QList<Slot> SLOTS{";
        std::optional<QPointF> harbor;
        for (const SlotRow& row : slot_rows) {
            // Held back from the slot list and printed after it as a constant of its own.
            if (row.key == HARBOR_KEY) {
                harbor = QPointF(row.x, row.y);
                continue;
            }
            QString line =
                QString("\t{.key = \"%1\", .x = %2, .y = %3").arg(row.key, real(row.x), real(row.y));
            // The same limit as in the constructor, so a row this close to 1 reads back as unset.
            if (std::abs(row.scale_or_one() - 1.0) >= 0.001)
                line += ", .scale = " + real(row.scale_or_one(), 2);
            lines << line + "},";
        }
        lines << "};";
        if (harbor)
            lines << QString("const QPointF HARBOR_PAD{%1, %2}; // the \"HAFEN\" row")
                         .arg(real(harbor->x()), real(harbor->y()));
        break;
    }
    case PADS: {
        lines << "\tstatic inline const QList<QPointF> PADS{";
        for (int i = 0; i < pads.size(); i += 3) {
            QStringList row;
            for (int j = i; j < std::min<qsizetype>(i + 3, pads.size()); ++j)
                row << point(pads[j]);
            lines << "\t\t" + row.join(", ") + ",";
        }
        // Removing a road may also have dropped its bends, which are exported by the roads layer
        // alone, so both layers then need copying.
        lines << "\t};"
              << "\tstatic inline const QList<Road> EDGES{";
        for (int i = 0; i < edges.size(); i += 4) {
            QStringList row;
            for (int j = i; j < std::min<qsizetype>(i + 4, edges.size()); ++j)
                row << QString("{%1, %2}").arg(edges[j].a).arg(edges[j].b);
            lines << "\t\t" + row.join(", ") + ",";
        }
        lines << "\t};";
        break;
    }
    case ROADS:
        lines << "\tstatic inline const QList<RoadBends> VIAS{";
        for (const base_rules::RoadBends& v : vias) {
            QStringList points;
            for (const QPointF& p : v.points)
                points << point(p);
            // A road from 0 to 3 with one bend gives {{0, 3}, {{12.3, 45.0}}}, with the bends in
            // their order along the road.
            lines << QString("\t\t{{%1, %2}, {%3}},").arg(v.road.a).arg(v.road.b).arg(points.join(", "));
        }
        lines << "\t};";
        break;
    case LIGHTS: {
        QStringList keys;
        for (const QString& k : dark_edges)
            keys << "\"" + k + "\"";
        lines << QString("\tstatic constexpr double LIGHT_SPACING = %1;").arg(real(light_spacing))
              << QString("\tstatic inline const QStringList DARK_EDGES{%1};").arg(keys.join(", "));
        break;
    }
    }
    return lines.join("\n");
}

} // namespace placement
