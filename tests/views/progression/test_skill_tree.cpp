// The skill tree: its rules (rows, gates and the lit trunk, states and reasons, source tiles and
// help lines), the drawing's geometry (trunk, hexagon, burst, pips, glyphs), and the sheet against a
// canned server (learn, reset, refills in place), with screenshots and a contact sheet of the glyphs.
#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "shell_test_support.h"
#include "skill_tree_drawing.h"
#include "skill_tree_rules.h"
#include "skill_tree_view.h"
#include "ui.h"
#include "ui_parts.h"

#include <QAbstractScrollArea>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace sr = skill_tree_rules;

namespace {
// Builds one skill as the server would send it. The name equals the key, so tests can look for a
// label by key. `learnable` and `blocked` are passed separately because the rules read both: the
// second is the server's own sentence for why learning is refused.
QJsonObject node(const QString& key, const QString& branch, int needs, int level = 0, int max = 3, bool learnable = false,
                 const QString& blocked = {}) {
    return {{"key", key},       {"branch", branch}, {"name", key},         {"level", level},
            {"max_level", max}, {"cost", 1},        {"learnable", learnable}, {"blocked", blocked},
            {"needs_in_branch", needs}, {"per_level", "+2 %"}, {"desc", "Eine Fähigkeit."}};
}

// A complete server answer. `earned` is the sum, so view(1, 5) reads "5 von 6 Punkten vergeben".
// The points per branch stay at 5 in "build" whatever `spent` says, so in that branch gate 3 is
// open and gate 6 lacks one point. Its five nodes cover mastered, learnable twice, short of points
// and locked.
QJsonObject view(int available = 3, int spent = 5) {
    return {{"available", available},
            {"spent", spent},
            {"earned", available + spent},
            {"reset_free", false},
            {"sources", QJsonObject{{"rank", 3}, {"achievements", 4}, {"story", 1}}},
            {"achievement_points", 450},
            {"achievement_points_per_point", 100},
            {"achievement_points_max", 10},
            {"story_chapters", 1},
            {"story_chapters_total", 7},
            {"spent_per_branch", QJsonObject{{"build", 5}}},
            {"reset_cost", QJsonObject{{"metal", 10000}, {"crystal", 5000}, {"deuterium", 2500}}},
            {"nodes", QJsonArray{node("build_speed", "build", 0, 3, 3), node("research_speed", "build", 0, 2, 5, true),
                                 node("yard_speed", "build", 3, 0, 5, true), node("queue_slots", "build", 3, 0, 1, false, "nicht genug Kommandantenpunkte"),
                                 node("parallel_builds", "build", 6, 0, 1, false, "erst ab 6 Punkten im Ast"),
                                 node("weapons", "war", 0, 0, 5, true), node("cargo", "trade", 0, 1, 5, true)}}};
}

// Flattens the rows to short words, so that one comparison checks both the order of nodes and the
// place and threshold of each gate.
QStringList kinds(const QList<sr::Row>& rows) {
    QStringList out;
    for (const sr::Row& r : rows) out.append(r.gate ? QString("gate %1").arg(r.need) : QString("node"));
    return out;
}
} // namespace

class TestSkillTree : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Belongs to the window and turns null with it; open_window() sets it anew.
    QPointer<QWidget> host;

    // The sheet's state is static and outlives a window, so it is reset before the old window
    // goes. Otherwise the next open would take the path that refills an existing sheet.
    void open_window(QSize size) {
        SkillTreeView::_reset();
        window.reset(make_window(size));
        host = make_host(window.get());
    }
    // Counts only widgets visible up to the window. Content in a closed fold or otherwise hidden
    // is left out, so the counts and indices in the tests refer to what the player sees. Widgets
    // come in the order findChildren returns them.
    template <class T> QList<T*> live(QWidget* root) const {
        QList<T*> out;
        for (T* w : root->findChildren<T*>())
            if (w->isVisibleTo(window.get())) out.append(w);
        return out;
    }
    KitButton* button(const QString& text) const {
        for (KitButton* b : live<KitButton>(SkillTreeView::root()))
            if (b->text() == text) return b;
        return nullptr;
    }
    QStringList texts(QWidget* root) const {
        QStringList out;
        for (QLabel* l : live<QLabel>(root)) out.append(l->text());
        return out;
    }

private slots:
    void initTestCase() { create_services(); }
    void init() { open_window({390, 844}); }
    void cleanup() {
        SkillTreeView::_reset();
        window.reset();
        FrameLoop::instance().step(2);
    }

    void rows_gates_and_the_lit_trunk() {
        QJsonArray nodes;
        // Five nodes with thresholds 0, 0, 3, 3, 6 give a gate wherever the threshold rises:
        // before the third and before the fifth. The "trade" node and the bare string after them
        // must be dropped without leaving a row.
        for (const int need : {0, 0, 3, 3, 6}) nodes.append(node("n", "build", need));
        nodes.append(node("t", "trade", 0));
        nodes.append("kein Knoten");
        const QList<sr::Row> rows = sr::rows(nodes, "build", 5);
        QCOMPARE(kinds(rows), (QStringList{"node", "node", "gate 3", "node", "node", "gate 6", "node"}));
        QList<bool> top, bottom;
        for (const sr::Row& r : rows) {
            top.append(r.top_on);
            bottom.append(r.bottom_on);
        }
        // With 5 points spent, gate 3 is passed and gate 6 is not. The light runs through the
        // fourth node's upper half and ends there: that node's lower half is already dark, as are
        // the gate 6 row and the node under it.
        QCOMPARE(top, (QList<bool>{true, true, true, true, true, false, false}));
        QCOMPARE(bottom, (QList<bool>{true, true, true, true, false, false, false}));
        QVERIFY(!rows.first().has_top && rows.last().has_top && !rows.last().has_bottom);
        QVERIFY(rows[5].has_bottom);
        QCOMPARE(sr::gate_status(6, 5), QString("noch 1"));
        QCOMPARE(sr::gate_status(3, 5), QString("offen"));
        QCOMPARE(sr::gate_caption(3, "war"), QString("ab 3 Punkten in Krieg"));

        // A threshold on the very first node still gets its gate. Nothing lies above that gate, so
        // it has a trunk downwards only.
        const QList<sr::Row> first_gate = sr::rows(QJsonArray{node("a", "war", 3)}, "war", 0);
        QCOMPARE(kinds(first_gate), (QStringList{"gate 3", "node"}));
        QVERIFY(!first_gate[0].has_top && first_gate[0].has_bottom);
        // A gate comes from comparing with the node before, not from a list of thresholds already
        // shown. Falling from 3 to 0 adds none, and going back to 3 adds a second gate 3.
        QCOMPARE(kinds(sr::rows(QJsonArray{node("a", "war", 3), node("b", "war", 0), node("c", "war", 3)}, "war", 0)),
                 (QStringList{"gate 3", "node", "node", "gate 3", "node"}));
        QVERIFY(sr::rows(QJsonArray{node("x", "magic", 0)}, "magic", 0).size() == 1); // the sheet shows only its three
    }

    void node_states_and_reasons() {
        // The lock threshold of 6 is one more than the 5 points named in the server's sentence.
        const QJsonObject pve{{"pve_mode", true}, {"war_lock_threshold", 6}, {"available", 2}};
        const QString protected_text = QString::fromUtf8("im geschützten Modus höchstens 5 Punkte");
        // Each case gives a node, the view around it and the branch. The state follows from the
        // node alone, the reason needs all three. Missing points leave a skill reachable, not
        // locked; with 0 points free the text is shortened, with 2 free the server's sentence
        // stays, with a capital letter. An unlearnable node without a sentence gets a general one.
        // In protected mode "war" has its own wording, while "trade" keeps the server's.
        const struct {
            QJsonObject node;
            QJsonObject view;
            QString branch;
            int state;
            QString reason;
            bool short_of_points, protected_block;
        } cases[] = {
            {node("a", "build", 0, 3, 3), {}, "build", sr::MASTERED, {}, false, false},
            {node("a", "build", 0, 1, 0), {}, "build", sr::MASTERED, {}, false, false}, // max 0 counts as 1
            {node("a", "build", 0, 1, 3), {}, "build", sr::LEARNED, QString::fromUtf8("Noch nicht verfügbar"), false, false},
            {node("a", "build", 0, 0, 3, true), {}, "build", sr::REACHABLE, {}, false, false},
            {node("a", "build", 0, 0, 3, false, "nicht genug Kommandantenpunkte"), {{"available", 0}}, "build",
             sr::REACHABLE, "Keine Punkte frei", true, false},
            {node("a", "build", 0, 0, 3, false, "nicht genug Kommandantenpunkte"), {{"available", 2}}, "build",
             sr::REACHABLE, "Nicht genug Kommandantenpunkte", true, false},
            {node("a", "war", 0, 0, 3, false, protected_text), pve, "war", sr::LOCKED,
             QString::fromUtf8("Im geschützten Modus gesperrt"), false, true},
            {node("a", "trade", 0, 0, 3, false, protected_text), pve, "trade", sr::LOCKED,
             QString::fromUtf8("Im geschützten Modus höchstens 5 Punkte"), false, true},
            {node("a", "build", 6, 0, 3, false, "erst ab 6 Punkten"), {}, "build", sr::LOCKED, "Erst ab 6 Punkten", false, false},
        };
        for (const auto& c : cases) {
            QCOMPARE(sr::node_state(c.node), c.state);
            const sr::Reason r = sr::reason(c.node, c.view, c.branch);
            QCOMPARE(r.text, c.reason);
            QCOMPARE(r.short_of_points, c.short_of_points);
            QCOMPARE(r.protected_block, c.protected_block);
        }
        QVERIFY(sr::protected_note("war", pve));
        QVERIFY(!sr::protected_note("build", pve));
        // Protected mode alone is not enough for the note; without a threshold in the view there
        // is nothing to announce.
        QVERIFY(!sr::protected_note("war", QJsonObject{{"pve_mode", true}}));
    }

    void tiles_help_lines_and_rank_progress() {
        QCOMPARE(sr::free_caption(1), QString("Punkt frei"));
        QCOMPARE(sr::free_caption(0), QString("Punkte frei"));
        // `next` equal to `from` leaves no span to measure, so the progress is marked invalid. The
        // tile further down turns this into "Höchstrang" with a full bar.
        const sr::RankProgress none = sr::rank_progress(QJsonObject{{"next", 100}, {"from", 100}}, 0);
        QVERIFY(!none.valid);
        // 300 - 150 leaves 150 missing, and (150 - 100) / (300 - 100) gives the share of 0.25.
        const sr::RankProgress p = sr::rank_progress(QJsonObject{{"rank", 3}, {"from", 100}, {"next", 300}, {"points", 150}}, 1000);
        QVERIFY(p.valid);
        QCOMPARE(p.next_rank, 4);
        QCOMPARE(p.missing, 150.0);
        QCOMPARE(p.share, 0.25);
        QCOMPARE(sr::rank_sentence(p), QString::fromUtf8("Nächster Punkt mit Rang 4: noch %1 Wertung — je %2 investierte Rohstoffe 1 Punkt")
                                           .arg(UI::fmt_number(150), UI::fmt_number(1000)));
        // Missing fields have defaults: no rank counts as 1, so the next is 2, and no points count
        // as 0, so all 10 are missing. A cost of 0 per point drops the second half of the
        // sentence.
        QCOMPARE(sr::rank_sentence(sr::rank_progress(QJsonObject{{"next", 10}}, 0)), QString::fromUtf8("Nächster Punkt mit Rang 2: noch 10 Wertung"));

        QJsonObject v = view();
        QList<sr::Tile> tiles = sr::source_tiles(v, p);
        QCOMPARE(tiles[1].bar.value(), 0.5); // 450 − 4 × 100 of 100
        QCOMPARE(tiles[1].note, QString("noch 50 Erfolgspunkte"));
        QCOMPARE(tiles[2].note, QString("Kapitel 1 von 7"));
        QCOMPARE(tiles[0].note, QString("Rang 4: noch 150"));
        QCOMPARE(sr::source_tiles(v, none)[0].note, QString::fromUtf8("Höchstrang"));
        QCOMPARE(sr::source_tiles(v, none)[0].bar.value(), 1.0);
        // Ten points from achievements equal the view's maximum, so the bar is full although 450
        // achievement points would give half. The story tile follows the chapter counts and does
        // not need a "story" entry here.
        v["sources"] = QJsonObject{{"achievements", 10}};
        v["story_chapters"] = 7;
        tiles = sr::source_tiles(v, p);
        QCOMPARE(tiles[1].bar.value(), 1.0);
        QCOMPARE(tiles[1].note, QString::fromUtf8("Höchstwert erreicht"));
        QCOMPARE(tiles[2].bar.value(), 1.0);
        QCOMPARE(tiles[2].note, QString("alle 7 Kapitel"));
        QCOMPARE(sr::help_lines(v, p)[1].text, QString::fromUtf8("Erfolge: Höchstwert von 10 Punkten erreicht."));
        // Four points are already granted, so the next one comes at (4 + 1) * 100 = 500, and 500 -
        // 450 leaves 50.
        QCOMPARE(sr::help_lines(view(), p)[1].text,
                 QString::fromUtf8("Erfolge: 450 Erfolgspunkte, nächster Punkt bei 500 (noch 50). Je 100 einer, höchstens 10."));
        // A price of 0 per point would mean dividing by zero. The tile then has neither bar nor
        // note.
        v["achievement_points_per_point"] = 0;
        QVERIFY(!sr::source_tiles(v, p)[1].bar);
        QVERIFY(sr::source_tiles(v, p)[1].note.isEmpty());
        QCOMPARE(sr::cost_per_point(QJsonObject{{"metal", 10}}, 4)["metal"].toDouble(), 2.5);
    }

    void drawing_geometry() {
        QVERIFY(!sr::trunk_drawn(10, 10.4));
        QVERIFY(sr::trunk_drawn(10, 10.5));
        // Seven points for six corners: the first is repeated to close the outline. The top corner
        // lies one radius above the centre, 33 - 25 = 8.
        const QPolygonF h = sr::hex({26, 33}, 25);
        QCOMPARE(h.size(), 7);
        QCOMPARE(h.first(), h.last());
        QVERIFY(std::abs(h[0].x() - 26) < 1e-9 && std::abs(h[0].y() - 8) < 1e-9); // a corner points up
        // The burst value runs from 1 down to 0. The knot has its normal size at the end and is
        // largest, 1.2 times, at half. The ring goes the other way: it starts at the knot's radius
        // of 25 and has grown to 1.85 times that, 46.25, when the burst reaches 0.
        QCOMPARE(sr::swell(0), 1.0);
        QCOMPARE(sr::swell(0.5), 1.2);
        QCOMPARE(sr::burst_ring(25, 1), 25.0);
        QVERIFY(std::abs(sr::burst_ring(25, 0) - 25 * 1.85) < 1e-9);
        QCOMPARE(sr::knot_burst(0), 1.0);
        QCOMPARE(sr::knot_burst(0.75), 0.0);
        // Cubic ease-out: the knot passes its 1.2 peak (burst 0.5) after about a fifth of the run.
        QVERIFY(sr::knot_burst(0.15) > 0.5 && sr::knot_burst(0.16) < 0.5);
        // A maximum of 0 is drawn as one pip, the same floor that SkillPips applies below. Each
        // pip is 16 wide with gaps of 3, so the third starts at 2 * 19 = 38 and ends at 54, the
        // full width for three. Its height of 7 is centred in 15, hence y 4.
        QCOMPARE(sr::pips_size(0), QSizeF(16, 15));
        QCOMPARE(sr::pips_size(3), QSizeF(3 * 16 + 2 * 3, 15));
        QCOMPARE(sr::pip_rect(2, 15), QRectF(38, 4, 16, 7));
        // An unknown key falls back to three stacked chevrons instead of an empty knot.
        const QList<sr::Stroke> chevrons = sr::glyph("no_such_skill");
        QCOMPARE(chevrons.size(), 3);
        QCOMPARE(chevrons[0].points, (QPolygonF{{-8, -3}, {0, -9}, {8, -3}}));
        QCOMPARE(chevrons[2].points, (QPolygonF{{-8, 9}, {0, 3}, {8, 9}}));
        // Each known skill must have a drawing of its own. A key that slips through to the
        // fallback fails here, and the message names it.
        for (const char* key : {"build_speed", "research_speed", "yard_speed", "queue_slots", "parallel_builds", "cargo",
                                "route_slots", "route_fee", "fuel", "federation", "market_edge", "weapons", "shields",
                                "armour", "loot", "salvage"})
            QVERIFY2(sr::glyph(key).size() != 3 || sr::glyph(key)[0].points != chevrons[0].points, key);
        QCOMPARE(sr::glyph("fuel")[0].points.size(), 19);
        QCOMPARE(sr::glyph("federation")[1].points.size(), 10);
        // The mark has two shapes, and any name other than "check" gives the lock.
        SkillMark lock("lock", UI::WARN), other("anything", UI::WARN), check("check", UI::OK);
        QVERIFY(!lock.is_check() && !other.is_check() && check.is_check());
        SkillPips zero(5, 0, UI::OK);
        QCOMPARE(zero.max_level(), 1);
    }

    void a_flashed_knot_bursts_once_on_the_frame_clock() {
        auto* knot = new SkillKnot("weapons", UI::DANGER, sr::LEARNED);
        // Set before the knot is shown, so that the burst stands at its full 1.0 at once and then
        // runs down with the frames.
        knot->flash = true;
        knot->setParent(window.get());
        knot->show();
        QCOMPARE(knot->burst(), 1.0);
        double peak_swell = 1;
        // Fifty frames are about 0.83 s, a little more than the run of 0.75 s. They are stepped
        // one at a time to catch the peak on the way; no frame needs to hit a burst of exactly
        // 0.5, so the limit is 1.19 and not 1.2.
        for (int i = 0; i < 50; ++i) {
            FrameLoop::instance().step();
            peak_swell = std::max(peak_swell, sr::swell(knot->burst()));
        }
        QVERIFY(peak_swell > 1.19);
        QCOMPARE(knot->burst(), 0.0);
        auto* pips = new SkillPips(2, 3, UI::OK);
        pips->setParent(window.get());
        pips->show(); // flash_index -1: nothing plays
        QCOMPARE(pips->burst(), 0.0);
    }

    void the_sheet_shows_rows_counter_and_folds() {
        CannedServer server;
        server.on("GET /api/skills", RequestResult::success(view(1, 5)));
        SkillTreeView::open(host);
        QVERIFY(step_until_done([] { return SkillTreeView::alive(); }));
        QWidget* root = SkillTreeView::root();
        const QStringList all = texts(root);
        QVERIFY(all.contains("Kommandantenbaum"));
        QVERIFY(all.contains("5 von 6 Punkten vergeben"));
        QVERIFY(all.contains("Punkt frei"));
        QVERIFY(all.contains("ab 3 Punkten in Ausbau") && all.contains("offen"));
        QVERIFY(all.contains("ab 6 Punkten in Ausbau") && all.contains("noch 1"));
        QVERIFY(all.contains("Punkte neu verteilen"));
        QVERIFY(!all.contains("Noch keine Punkte"));
        const QList<SkillKnot*> knots = live<SkillKnot>(SkillTreeView::tree());
        // Of the seven nodes in the view, only the five of "build" are on screen. The indices
        // below follow their order in the answer, from build_speed at 0 to parallel_builds at 4.
        QCOMPARE(knots.size(), 5);
        QCOMPARE(knots[0]->state(), int(sr::MASTERED));
        QVERIFY(knots[3]->top_on && !knots[3]->bottom_on); // lit down to the row before gate 6
        QVERIFY(!knots[4]->top_on && !knots[4]->has_bottom);
        const QList<SkillGate*> gates = live<SkillGate>(SkillTreeView::tree());
        QCOMPARE(gates.size(), 2);
        QVERIFY(gates[0]->on() && !gates[1]->on());
        // Short of points: a disabled plus; learnable: an enabled one.
        int enabled = 0, disabled = 0;
        for (KitButton* b : live<KitButton>(SkillTreeView::tree()))
            if (b->objectName() == "skill_plus") (b->isEnabled() ? enabled : disabled)++;
        QCOMPARE(enabled, 2);
        QCOMPARE(disabled, 1);

        // A second open refills the open sheet.
        BottomSheet* sheet = SkillTreeView::sheet();
        server.on("GET /api/skills", RequestResult::success(view(0, 0)));
        // Opening again must not stack a second sheet: the pointer stays the same and the content
        // changes. With nothing earned, the counter uses the plural, the empty message appears and
        // the fold for redistributing points is gone.
        SkillTreeView::open(host);
        step_seconds(0.1);
        QCOMPARE(SkillTreeView::sheet(), sheet);
        QVERIFY(texts(SkillTreeView::root()).contains("Punkte frei"));
        QVERIFY(texts(SkillTreeView::root()).contains("Noch keine Punkte"));
        QVERIFY(!texts(SkillTreeView::root()).contains("Punkte neu verteilen"));
    }

    void a_long_skill_name_is_cut_with_an_ellipsis() {
        const QString long_name = "Beschleunigte Forschung in allen Laboren des ganzen Sternenreichs";
        QJsonObject v = view();
        // Qt's JSON values are copies, so the changed node has to be written back into the array
        // and the array into the view; otherwise the long name would be lost.
        QJsonArray nodes = v["nodes"].toArray();
        QJsonObject n = nodes[1].toObject();
        n["name"] = long_name;
        nodes[1] = n;
        v["nodes"] = nodes;
        CannedServer server;
        server.on("GET /api/skills", RequestResult::success(v));
        SkillTreeView::open(host);
        QVERIFY(step_until_done([] { return SkillTreeView::alive(); }));
        step_seconds(0.5);
        // Searched by its beginning, because the label's own text is shortened to fit and no
        // longer equals the name that was sent.
        QLabel* name = nullptr;
        for (QLabel* l : live<QLabel>(SkillTreeView::tree()))
            if (l->text().startsWith("Beschleunigte")) name = l;
        QVERIFY(name);
        QVERIFY(name->text().endsWith(QString::fromUtf8("…")));
        QVERIFY(name->text().size() < long_name.size());
        QVERIFY(texts(SkillTreeView::tree()).contains("build_speed")); // a name with room stays whole
        // The card, and the plus button at its right, stay inside the window.
        for (KitButton* b : live<KitButton>(SkillTreeView::tree()))
            QVERIFY(b->mapTo(window.get(), QPoint(b->width(), 0)).x() <= window->width());
    }

    void learning_counts_down_and_bursts_the_knot() {
        CannedServer server;
        QJsonObject after = view(2, 6);
        QJsonArray nodes = after["nodes"].toArray();
        // The answer raises research_speed from 2 to 3 while everything else in the branch stays
        // equal. That difference between the old and the new view decides which knot bursts.
        nodes[1] = node("research_speed", "build", 0, 3, 5, true);
        after["nodes"] = nodes;
        server.on("POST /api/skills/learn", RequestResult::success(after));
        // Shows the sheet straight from a view, without a request, so the learn call is the first
        // one the canned server receives.
        SkillTreeView::_show(host, view(3, 5));
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        KitButton* plus = nullptr;
        // The loop stops at the first enabled plus. build_speed is mastered and has none, so this
        // is the button of research_speed, which the request body confirms.
        for (KitButton* b : live<KitButton>(SkillTreeView::tree()))
            if (b->objectName() == "skill_plus" && b->isEnabled()) {
                plus = b;
                break;
            }
        QVERIFY(plus);
        plus->click();
        step_seconds(0.05);
        QCOMPARE(server.calls.last().body.toObject()["key"].toString(), QString("research_speed"));
        QCOMPARE(notices.last()[0].toString(), QString("research_speed auf Stufe 3"));
        const QList<SkillKnot*> knots = live<SkillKnot>(SkillTreeView::tree());
        QVERIFY(knots[1]->burst() > 0.5);
        QVERIFY(knots[0]->burst() == 0);
        QList<SkillPips*> pips = live<SkillPips>(SkillTreeView::tree());
        // Pips count from 0, so the newly gained level 3 is the pip with index 2.
        QCOMPARE(pips[1]->flash_index, 2);
        auto* counter = SkillTreeView::counter();
        QVERIFY(counter);
        const QImage before = counter->grab().toImage();
        step_seconds(1.0);
        QVERIFY(counter->grab().toImage() != before); // 3 drawn, then 2
        QCOMPARE(knots[1]->burst(), 0.0);
    }

    // The canned server has no route for learning here and answers with an error. The button must
    // not stay disabled after that, or the player could not try again without reopening the sheet.
    void a_failed_learn_enables_the_button_again() {
        CannedServer server; // 404 "Nicht gefunden"
        SkillTreeView::_show(host, view(3, 5));
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        KitButton* plus = nullptr;
        for (KitButton* b : live<KitButton>(SkillTreeView::tree()))
            if (b->objectName() == "skill_plus" && b->isEnabled()) plus = b;
        plus->click();
        // Either the button is still disabled while the request is running, or the call has
        // already reached the server; both are accepted, as the order depends on how quickly the
        // canned answer comes.
        QVERIFY(!plus->isEnabled() || server.calls.size() == 1);
        step_seconds(0.05);
        QVERIFY(plus->isEnabled());
        QCOMPARE(notices.last()[1].value<QColor>(), UI::DANGER);
    }

    void the_reset_asks_twice_and_a_refill_disarms_it() {
        SkillTreeView::_show(host, view(3, 5));
        QPointer<QScrollArea> scroll = SkillTreeView::sheet()->scroll_area();
        QList<KitButton*> heads;
        // Open the reset fold by tapping its head.
        for (QLabel* l : live<QLabel>(SkillTreeView::root()))
            if (l->text() == "Punkte neu verteilen") {
                QTest::mousePress(l->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
                QTest::mouseRelease(l->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
            }
        step_seconds(0.1);
        KitButton* reset = button(QString::fromUtf8("Alles zurücksetzen"));
        QVERIFY(reset);
        QVERIFY(texts(SkillTreeView::root()).contains("je Punkt"));
        // The first tap only arms the button and changes its text. Nothing is sent yet, so no
        // canned server is needed up to this point.
        reset->click();
        QCOMPARE(reset->text(), QString("Sicher? Nochmal tippen"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const int scrolled = scroll->verticalScrollBar()->value();
        // A refill replaces the content in the same sheet. The armed button must be gone, so that
        // one stray tap after an update cannot reset everything, while the open fold and the
        // scroll position are kept. The position is compared with the new maximum, since the
        // refilled content may be shorter.
        SkillTreeView::_show(host, view(3, 5));
        step_seconds(0.1);
        QVERIFY(!button("Sicher? Nochmal tippen"));
        QVERIFY(button(QString::fromUtf8("Alles zurücksetzen"))); // the fold stayed open
        QCOMPARE(SkillTreeView::sheet()->scroll_area(), scroll.data());
        QCOMPARE(scroll->verticalScrollBar()->value(), std::min(scrolled, scroll->verticalScrollBar()->maximum()));

        CannedServer server;
        server.on("POST /api/skills/reset", RequestResult::success(view(8, 0)));
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        KitButton* again = button(QString::fromUtf8("Alles zurücksetzen"));
        // The first click arms, the second sends the request. Both hit the same button, so arming
        // must not replace it.
        again->click();
        again->click();
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(notices.first()[0].toString(), QString("Punkte zurückgegeben"));
        QCOMPARE(server.calls.first().body.toObject()["planet_id"].toInt(), 0);
    }

    void screenshots_and_contact_sheet() {
        QJsonObject v = view(2, 5);
        // Protected mode with a threshold puts the lock on the "war" branch into the pictures as
        // well.
        v["pve_mode"] = true;
        v["war_lock_threshold"] = 6;
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            open_window(size);
            SkillTreeView::_show(host, v);
            step_seconds(0.6);
            const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
            QCOMPARE(save_shot(window.get(), "skill_tree_" + tag + ".png"), pixel_size(window.get()));
        }
        // Every glyph in each knot state, gates and marks.
        const QStringList keys{"build_speed", "research_speed", "yard_speed", "queue_slots", "parallel_builds", "cargo",
                               "route_slots", "route_fee", "fuel", "federation", "market_edge", "weapons", "shields",
                               "armour", "loot", "salvage", "unbekannt"};
        // The contact sheet has one column per skill and five rows: four for the knot states and
        // the last for gates and marks. It lives on the stack and deletes the children given to it
        // below. The background is set by hand because this widget is not made by make_window().
        QWidget sheet;
        sheet.setAutoFillBackground(true);
        QPalette pal = sheet.palette();
        pal.setColor(QPalette::Window, UI::BG);
        sheet.setPalette(pal);
        const double u = UI::instance().unit_points();
        // Rounded up, so a cell is never smaller than 70 units at a fractional scale.
        const int cell = int(std::ceil(70 * u));
        sheet.resize(cell * int(keys.size()), cell * 5);
        for (int i = 0; i < keys.size(); ++i) {
            for (int state = 0; state < 4; ++state) {
                // The colours go round the three branches by column, whatever branch a skill
                // belongs to. The upper trunk is lit in every state except 0, so both looks are in
                // the picture.
                auto* k = new SkillKnot(keys[i], sr::branch_color(sr::BRANCHES[i % 3]), state);
                k->setParent(&sheet);
                k->top_on = state > 0;
                k->setGeometry(i * cell, state * cell, cell, cell);
            }
            // The columns take turns with a gate, a check and a lock. The casts give the nested
            // choices one common pointer type, without which the expression does not compile.
            QWidget* extra = i % 3 == 0   ? static_cast<QWidget*>(new SkillGate(UI::ACCENT, i % 2 == 0, true, true))
                             : i % 3 == 1 ? static_cast<QWidget*>(new SkillMark("check", UI::OK))
                                          : static_cast<QWidget*>(new SkillMark("lock", UI::WARN));
            extra->setParent(&sheet);
            extra->setGeometry(i * cell, 4 * cell, cell, cell);
        }
        // A row of pips, two of four filled, shares the first cell of the last row with a gate.
        auto* pips = new SkillPips(2, 4, UI::OK);
        pips->setParent(&sheet);
        pips->move(int(cell * 0.1), 4 * cell + 2);
        sheet.show();
        QCOMPARE(save_shot(&sheet, "skill_glyphs.png"), pixel_size(&sheet));
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestSkillTree)
#include "test_skill_tree.moc"
