// The slot placement tool: its copy text against the base view's table file, the counts at the
// start, the keys and their bounds, joining and parting pads, bend points, dark roads, moving,
// zoom about the cursor, picking, and the window with a screenshot of each layer.
#include "base_tables.h"
#include "frame_loop.h"
#include "placement_editor.h"
#include "test_support.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace placement;

namespace {
const QSizeF TOOL(1000, 1000); // without a picture the whole area is the picture

// Gives a fresh model with the start tables, so an edit in one test cannot show up in the text
// another model exports.
PlacementModel model_on(int layer) {
    PlacementModel m;
    m.set_layer(layer);
    return m;
}

// Uses the model's current zoom and pan, so a position has to be computed again after either of
// them changes.
QPointF at(const PlacementModel& m, QPointF percent) {
    return m.to_screen(percent, TOOL);
}

// Counts the pieces between newlines: a text without a final newline gives its true number of
// lines, and an empty one gives 1.
int count_lines(const QString& text) {
    return int(text.split('\n').size());
}

// Returns an empty text when the file cannot be opened, so the caller has to check for that before
// comparing.
QString read_tables() {
    QFile file(ORBANEL_TABLES_SOURCE);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Matches pairs with exactly one decimal. Whole numbers such as the road {10, 13} do not match, so
// a road's line yields its bend points alone.
QList<QPointF> points_in(const QString& text) {
    QList<QPointF> points;
    static const QRegularExpression point(R"(\{(-?\d+\.\d), (-?\d+\.\d)\})");
    for (auto it = point.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        points.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return points;
}
} // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void copy_texts_at_the_start_are_the_table_file() {
        const QString file = read_tables();
        QVERIFY(!file.isEmpty());
        // Expected numbers of lines in the order of LAYERS: buildings, pads, roads, lights.
        const QList<int> counts{25, 20, 29, 2};
        for (int layer = 0; layer < LAYERS.size(); ++layer) {
            const QString text = model_on(layer).export_text();
            QCOMPARE(count_lines(text), counts[layer]);
            // The copied text ends without a newline, so the comparison below adds one. It makes
            // sure the match in the file ends at a line end too.
            QVERIFY(!text.endsWith('\n'));
            // Pasted over the declarations it changes nothing: the file holds each text as it is.
            QVERIFY2(file.contains(text + "\n"), qPrintable(LAYERS[layer]));
        }
        // Parsed back, the texts give the tables the program runs on.
        const QStringList slot_lines = model_on(BUILDINGS).export_text().split('\n');
        QCOMPARE(slot_lines[0], QString("const double SIZE_START = 28.5;"));
        QCOMPARE(slot_lines.last(), QString("const QPointF HARBOR_PAD{50.8, 68.5}; // the \"HAFEN\" row"));
        static const QRegularExpression row(
            R"re(^\t\{\.key = "(\w+)", \.x = (\d+\.\d), \.y = (\d+\.\d)\},$)re");
        QCOMPARE(base_rules::SLOTS.size(), 19);
        for (int i = 0; i < 19; ++i) {
            const auto m = row.match(slot_lines[4 + i]);
            QVERIFY2(m.hasMatch(), qPrintable(slot_lines[4 + i]));
            QCOMPARE(m.captured(1), QString(base_rules::SLOTS[i].key));
            QCOMPARE(m.captured(2).toDouble(), base_rules::SLOTS[i].x);
            QCOMPARE(m.captured(3).toDouble(), base_rules::SLOTS[i].y);
        }
        const base_rules::RoadGraph& g = base_rules::road_graph();
        const QString pads_text = model_on(PADS).export_text();
        // The pads' text holds two tables. What stands before the word EDGES gives the points,
        // what follows it gives the roads.
        const QString pad_block = pads_text.section("EDGES", 0, 0);
        QCOMPARE(points_in(pad_block), g.pads);
        QCOMPARE(g.pads.size(), 24);
        // The harbour is the last of the 24 pads and must lie exactly where the constant puts it.
        QCOMPARE(g.pads.last(), base_rules::HARBOR_PAD);
        static const QRegularExpression pair(R"(\{(\d+), (\d+)\})");
        QList<base_rules::Road> edges;
        for (auto it = pair.globalMatch(pads_text.section("EDGES", 1)); it.hasNext();) {
            const auto m = it.next();
            edges.append({m.captured(1).toInt(), m.captured(2).toInt()});
        }
        QCOMPARE(edges, g.edges);
        // Leaves out the first line and the last of the 29, which open and close the table. The 27
        // between them hold one road each, in the order of `vias`.
        const QStringList via_lines = model_on(ROADS).export_text().split('\n').mid(1, 27);
        int bends = 0;
        for (int i = 0; i < via_lines.size(); ++i) {
            // The first pair of whole numbers in the line is the road itself; the points after it
            // have decimals and do not match.
            const auto m = pair.match(via_lines[i]);
            QCOMPARE((base_rules::Road{m.captured(1).toInt(), m.captured(2).toInt()}), g.vias[i].road);
            QCOMPARE(points_in(via_lines[i]), g.vias[i].points);
            bends += int(g.vias[i].points.size());
        }
        QCOMPARE(bends, 118);
        QCOMPARE(model_on(LIGHTS).export_text(), QString("\tstatic constexpr double LIGHT_SPACING = 2.2;\n"
                                                         "\tstatic inline const QStringList DARK_EDGES{};"));
    }

    void l_cycles_the_preview_level() {
        PlacementModel m;
        QCOMPARE(m.preview_level, 1);
        // A new model starts at level 1, so the presses go to 15, then 30, and back to 1.
        for (const auto& [level, look] : QList<std::pair<int, QString>>{
                 {15, "mittleres Modell"}, {30, "Endausbau"}, {1, "Grundmodell"}}) {
            QVERIFY(m.key(Key::L));
            QCOMPARE(m.preview_level, level);
            QVERIFY2(m.info_line().contains("Vorschau " + look), qPrintable(m.info_line()));
        }
    }

    void plus_and_minus_stop_at_their_bounds() {
        PlacementModel m;
        // At preview level 1 plus raises the start size by one, from 28.5 to 29.5, and leaves the
        // full size alone. The info line rounds it and shows 30.
        QVERIFY(m.key(Key::PLUS));
        QCOMPARE(m.size_start, 29.5);
        QCOMPARE(m.size_full, 45.0);
        QVERIFY(m.info_line().contains("+/− ändert Startgröße (Stufe 1) · Start 30 → Ziel 45"));
        // At level 15 the same key works on the full size instead.
        m.key(Key::L);
        m.key(Key::PLUS);
        QCOMPARE(m.size_full, 46.0);
        QCOMPARE(m.size_start, 29.5);
        // More presses than needed: 114 steps lead from 46 to 160 and 156 from there down to 4, so
        // both loops run well into the bound.
        for (int i = 0; i < 200; ++i)
            m.key(Key::PLUS);
        QCOMPARE(m.size_full, 160.0);
        for (int i = 0; i < 200; ++i)
            m.key(Key::MINUS);
        QCOMPARE(m.size_full, 4.0);
        // On the lights layer plus makes the spacing smaller, so it stops at the lower bound of
        // 0.5 and minus at the upper one of 12. From 2.2 one plus gives 2.1.
        PlacementModel lights = model_on(LIGHTS);
        lights.light_spacing = 0.5;
        lights.key(Key::PLUS);
        QCOMPARE(lights.light_spacing, 0.5);
        lights.light_spacing = 12.0;
        lights.key(Key::MINUS);
        QCOMPARE(lights.light_spacing, 12.0);
        lights.light_spacing = 2.2;
        lights.key(Key::PLUS);
        QCOMPARE(lights.export_text().section('\n', 0, 0),
                 QString("\tstatic constexpr double LIGHT_SPACING = 2.1;"));
        // Plus and minus on the pad and road layers change nothing.
        PlacementModel pads = model_on(PADS);
        // key() returns false for a key that has no use on the layer.
        QVERIFY(!pads.key(Key::PLUS));
        QCOMPARE(pads.export_text(), model_on(PADS).export_text());
    }

    void a_scaled_slot_is_copied_with_its_scale_until_reset() {
        PlacementModel m;
        // A new model is on the buildings layer, so a press at the shipyard's place selects its
        // slot.
        m.press(at(m, {51.5, 52.9}), TOOL); // the shipyard
        QCOMPARE(m.selection.kind, Selection::SLOT);
        QCOMPARE(m.slot_rows[m.selection.index].key, QString("shipyard"));
        // With a slot selected plus changes that slot's scale, from 1 to 1.05, and not the size
        // shared by all.
        m.key(Key::PLUS);
        QVERIFY(m.export_text().contains("\t{.key = \"shipyard\", .x = 51.5, .y = 52.9, .scale = 1.05},"));
        QVERIFY(m.slot_addition().contains("+/− Größe von shipyard (×1.05)"));
        // The scale goes into the existing row, so the number of lines stays the same.
        QCOMPARE(count_lines(m.export_text()), 25);
        // Zero takes the scale out again, and the row is written as it was at the start.
        QVERIFY(m.key(Key::ZERO));
        QVERIFY(m.export_text().contains("\t{.key = \"shipyard\", .x = 51.5, .y = 52.9},"));
        for (int i = 0; i < 100; ++i)
            m.key(Key::MINUS);
        // The scale is optional and is set here because minus has been pressed; it stops at 0.2.
        QCOMPARE(*m.slot_rows[m.selection.index].scale, 0.2);
        // Without a selected slot "0" does nothing.
        m.press({-500, -500}, TOOL);
        QVERIFY(!m.key(Key::ZERO));
    }

    void double_clicks_part_and_join_pads() {
        // Runs in both directions: the message names the pads in the order they were clicked, but
        // the road that goes is {0, 2} either way.
        for (const auto& [first, second] : QList<std::pair<int, int>>{{0, 2}, {2, 0}}) {
            PlacementModel m = model_on(PADS);
            QVERIFY(m.double_click(at(m, m.pads[first]), TOOL).isEmpty());
            QCOMPARE(m.link_start, first);
            m.set_layer(ROADS); // the pending start survives a change of layer
            m.set_layer(PADS);
            QCOMPARE(m.double_click(at(m, m.pads[second]), TOOL),
                     QString("Strecke %1–%2 entfernt.").arg(first).arg(second));
            QVERIFY(!m.link_start);
            QCOMPARE(m.edges.size(), 29);
            QVERIFY(!m.edges.contains(base_rules::Road{0, 2}));
            m.set_layer(ROADS);
            // The road's bend points go with it, so the roads text shrinks from 29 lines to 28.
            QCOMPARE(count_lines(m.export_text()), 28);
            QVERIFY(!m.export_text().contains("{{0, 2}"));
        }
        // Removes road 0-2 and adds it again. The new one is appended, so it now ends the list
        // instead of standing in its old place.
        PlacementModel m = model_on(PADS);
        m.double_click(at(m, m.pads[0]), TOOL);
        m.double_click(at(m, m.pads[2]), TOOL);
        m.double_click(at(m, m.pads[0]), TOOL);
        QCOMPARE(m.double_click(at(m, m.pads[2]), TOOL), QString("Strecke 0–2 angelegt."));
        QCOMPARE(m.edges.last(), (base_rules::Road{0, 2}));
        QVERIFY(m.export_text().endsWith("\t\t{21, 22}, {0, 2},\n\t};"));
        // The same pad twice, or a miss, clears the pending start.
        m.double_click(at(m, m.pads[5]), TOOL);
        m.double_click(at(m, m.pads[5]), TOOL);
        QVERIFY(!m.link_start);
        m.double_click(at(m, m.pads[5]), TOOL);
        m.double_click({-500, -500}, TOOL);
        QVERIFY(!m.link_start);
        // Back at the starting number: one road removed and one added, and the cleared starts have
        // added nothing.
        QCOMPARE(m.edges.size(), 30);
    }

    void bend_points_are_inserted_and_the_last_one_drops_its_line() {
        PlacementModel m = model_on(ROADS);
        // Road 10-13 has one bend point: deleting it leaves the road straight and out of VIAS.
        const QPointF bend = base_rules::road_graph().vias[13].points[0];
        QCOMPARE(base_rules::road_graph().vias[13].road, (base_rules::Road{10, 13}));
        m.press(at(m, bend), TOOL);
        QCOMPARE(m.selection.kind, Selection::BEND);
        QCOMPARE(m.selection.road, QString("10:13"));
        QVERIFY(m.info_line().startsWith("Kurve auf Strecke 10:13: 41.6 / 41.1   (Wege)"));
        QVERIFY(m.key(Key::DELETE));
        // The deleted point can no longer be selected, so the selection must be empty afterwards.
        QCOMPARE(m.selection.kind, Selection::NONE);
        QCOMPARE(count_lines(m.export_text()), 28);
        QVERIFY(!m.export_text().contains("{{10, 13}"));
        // A double-click on the straight road 8-9 gives it a list with the new point, selected.
        const QPointF mid = (m.pads[8] + m.pads[9]) / 2;
        QVERIFY(m.double_click(at(m, mid), TOOL).isEmpty());
        QCOMPARE(m.selection.road, QString("8:9"));
        // The model keeps one decimal, so the expected text is rounded to tenths in the same way.
        QVERIFY(m.export_text().contains(QString("\t\t{{8, 9}, {{%1, %2}}},")
                                             .arg(std::round(mid.x() * 10) / 10, 0, 'f', 1)
                                             .arg(std::round(mid.y() * 10) / 10, 0, 'f', 1)));
        // Between two bend points it goes between them.
        PlacementModel two = model_on(ROADS);
        const QList<QPointF> via = base_rules::road_graph().vias[0].points; // road 0-2
        // Road 0-2 starts with two bend points. The click lands halfway between them, so the new
        // one must become index 1 and the old second one index 2.
        two.double_click(at(two, (via[0] + via[1]) / 2), TOOL);
        QCOMPARE(two.vias[0].points.size(), 3);
        QCOMPARE(two.vias[0].points[0], via[0]);
        QCOMPARE(two.vias[0].points[2], via[1]);
        QCOMPARE(two.double_click({-500, -500}, TOOL),
                 QString("Doppelklick genau auf eine Straße, um dort eine Kurve einzufügen."));
    }

    // Dark roads are kept by name, apart from the list of roads, so removing the road on the pads
    // layer does not take "8:9" out of the exported list.
    void dark_roads_stay_dark_when_removed() {
        PlacementModel m = model_on(LIGHTS);
        const QPointF mid = (m.pads[8] + m.pads[9]) / 2;
        QCOMPARE(m.double_click(at(m, mid), TOOL), QString("Strecke 8:9 bleibt dunkel."));
        QCOMPARE(m.export_text().section('\n', 1),
                 QString("\tstatic inline const QStringList DARK_EDGES{\"8:9\"};"));
        m.set_layer(PADS);
        m.double_click(at(m, m.pads[8]), TOOL);
        m.double_click(at(m, m.pads[9]), TOOL);
        QVERIFY(!m.edges.contains(base_rules::Road{8, 9}));
        m.set_layer(LIGHTS);
        QVERIFY(m.export_text().contains("{\"8:9\"}"));
        PlacementModel again = model_on(LIGHTS);
        // `mid` can be reused because this model has the same start tables and an unchanged view.
        // The second double-click undoes the first.
        again.double_click(at(again, mid), TOOL);
        QCOMPARE(again.double_click(at(again, mid), TOOL), QString("Strecke 8:9 wieder beleuchtet."));
        QVERIFY(again.dark_edges.isEmpty());
    }

    void arrows_go_past_the_edges_and_drags_do_not() {
        PlacementModel m = model_on(PADS);
        m.press(at(m, m.pads[0]), TOOL);
        m.release();
        // An arrow moves the pad by 0.1, so 70 presses take it 7 up, from 6.5 to -0.5, past the
        // picture's edge.
        for (int i = 0; i < 70; ++i)
            QVERIFY(m.key(Key::UP));
        QCOMPARE(m.pads[0], QPointF(44.6, -0.5));
        QVERIFY(m.info_line().startsWith("Platz 0: 44.6 / -0.5   (Plätze)"));
        // One step left and two right come to +0.1 in x, and one down brings y from -0.5 to -0.4.
        m.key(Key::LEFT);
        m.key(Key::RIGHT);
        m.key(Key::RIGHT);
        m.key(Key::DOWN);
        QCOMPARE(m.pads[0], QPointF(44.7, -0.4));
        m.press(at(m, m.pads[1]), TOOL);
        // Ten screen units are one percent here, so the target would be -30 / 240; a drag is held
        // within 0 to 100.
        m.drag({-300, 2400}, TOOL);
        QCOMPARE(m.pads[1], QPointF(0, 100));
        // Drags snap to tenths: 12.344 becomes 12.3 and 45.666 becomes 45.7.
        m.drag({123.44, 456.66}, TOOL);
        QCOMPARE(m.pads[1], QPointF(12.3, 45.7));
        m.release();
        // The release has ended the drag, so this movement must leave the pad where it is.
        m.drag({500, 500}, TOOL);
        QCOMPARE(m.pads[1], QPointF(12.3, 45.7));
    }

    void zoom_keeps_the_point_under_the_cursor() {
        PlacementModel m;
        // A tall picture in a square area, so its scale and position differ from the plain case of
        // the other tests.
        m.picture = QSizeF(1200, 2051);
        const QPointF cursor(420, 310);
        const QPointF under = m.to_percent(cursor, TOOL);
        // Compared after each step and not just at the end, so a drift that later cancels out is
        // noticed as well.
        for (int i = 0; i < 5; ++i) {
            m.wheel(true, cursor, TOOL);
            const QPointF now = m.to_percent(cursor, TOOL);
            QVERIFY(std::abs(now.x() - under.x()) < 1e-9 && std::abs(now.y() - under.y()) < 1e-9);
        }
        QVERIFY(std::abs(m.zoom - std::pow(1.15, 5)) < 1e-12);
        // Each step multiplies the zoom by 1.15, so about 17 steps lead from 1 to 10; both loops
        // go on well past their bound.
        for (int i = 0; i < 40; ++i)
            m.wheel(true, cursor, TOOL);
        QCOMPARE(m.zoom, 10.0);
        for (int i = 0; i < 60; ++i)
            m.wheel(false, cursor, TOOL);
        QCOMPARE(m.zoom, 1.0);
        m.magnify(2.0, cursor, TOOL);
        QCOMPARE(m.zoom, 2.0);
        const QPointF pan = m.pan;
        // A gesture is turned round and multiplied by 14, so {1, -2} moves the pan by {-14, 28}.
        // pan_by adds its value as it is, which gives {-11, 32} in total.
        m.pan_gesture({1, -2});
        QCOMPARE(m.pan, pan + QPointF(-14, 28));
        m.pan_by({3, 4});
        QCOMPARE(m.pan, pan + QPointF(-11, 32));
    }

    void picking_takes_the_nearest_strictly_within_26_units() {
        PlacementModel m = model_on(PADS);
        const QPointF pad0 = at(m, m.pads[0]);
        // At zoom 1 the offset is the distance itself: 25.9 still hits, while exactly 26 misses
        // and clears both the selection and the drag.
        m.press(pad0 + QPointF(0, 25.9), TOOL);
        QCOMPARE(m.selection, (Selection{Selection::PAD, 0, {}}));
        QVERIFY(m.dragging);
        m.press(pad0 + QPointF(0, 26.0), TOOL);
        QCOMPARE(m.selection.kind, Selection::NONE);
        QVERIFY(!m.dragging);
        // Of two pads at the same distance the first in list order wins; a nearer one beats both.
        m.pads[1] = m.pads[0] + QPointF(2, 0);
        m.pads[3] = m.pads[0] + QPointF(1, 0.5);
        m.press(at(m, m.pads[0] + QPointF(1, 0)), TOOL);
        QCOMPARE(m.selection.index, 3);
        m.pads[3] = QPointF(90, 90);
        m.press(at(m, m.pads[0] + QPointF(1, 0)), TOOL);
        QCOMPARE(m.selection.index, 0);
        // The harbour row is a slot like the others, apart from pad 23 at the same point.
        PlacementModel b;
        b.press(at(b, {50.8, 68.5}), TOOL);
        QCOMPARE(b.slot_rows[b.selection.index].key, HARBOR_KEY);
        b.drag(at(b, {40, 60}), TOOL);
        // Dragging the row changes the exported HARBOR_PAD but not the model's own pad 23.
        QCOMPARE(b.pads[23], QPointF(50.8, 68.5));
        QVERIFY(b.export_text().endsWith("const QPointF HARBOR_PAD{40.0, 60.0}; // the \"HAFEN\" row"));
    }

    void the_window_copies_and_shows_each_layer() {
        PlacementEditor editor;
        editor.resize(1280, 800);
        editor.show();
        FrameLoop::instance().step(2);
        QVERIFY(editor.info_text().startsWith("Ebene: Gebäude · Ziehen mit links"));
        const QString text = editor.copy_layer();
        QCOMPARE(editor.info_text(), QString("Kopiert — in base_view einsetzen."));
        // The comparison is skipped on a platform that offers no clipboard.
        if (QGuiApplication::clipboard()) QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QDir().mkpath("/tmp/orbanel-shots");
        const QStringList names{"gebaeude", "plaetze", "wege", "lichter"};
        for (int layer = 0; layer < 4; ++layer) {
            // Switches through the real button, so its connection to the model is tested along
            // with the layer.
            editor.layer_buttons()[layer]->click();
            QCOMPARE(editor.model().layer, layer);
            for (int b = 0; b < 4; ++b) {
                // graphicsEffect() returns the base class, so the cast relies on each layer button
                // carrying an opacity effect. The active layer's button is fully opaque, the
                // others are at 0.45.
                auto* effect =
                    static_cast<QGraphicsOpacityEffect*>(editor.layer_buttons()[b]->graphicsEffect());
                QCOMPARE(effect->opacity(), b == layer ? 1.0 : 0.45);
            }
            if (layer == BUILDINGS) {
                // The model works in tool units and the mouse in widget pixels; unit() converts
                // from one to the other.
                const double k = editor.unit();
                const QPointF yard = editor.model().to_screen({51.5, 52.9}, editor.tool_size()) * k;
                QTest::mouseClick(&editor, Qt::LeftButton, {}, yard.toPoint());
                QCOMPARE(editor.model().slot_rows[editor.model().selection.index].key, QString("shipyard"));
                QTest::keyClick(&editor, Qt::Key_L);
                QCOMPARE(editor.model().preview_level, 15);
            }
            // Set directly, so the picture of the pads layer is taken with a road start pending.
            if (layer == PADS) editor.model().link_start = 14;
            // Gives the editor one frame to take in the new state before the picture is grabbed.
            FrameLoop::instance().step(1);
            const QImage shot = editor.grab().toImage();
            QVERIFY(shot.save("/tmp/orbanel-shots/placement_" + names[layer] + ".png"));
        }
    }
};

ORBANEL_TEST_MAIN(TestPlacement)
#include "test_placement.moc"
