// The award medal on a hand-driven clock (stepped frames of 1/60 s) and its rules: entrance,
// settle, framing, label, metals and glows, `create`'s clamping and the single-surface look. No
// GL: the scene is built and timed, only never drawn.
#include "asset_materials.h"
#include "frame_loop.h"
#include "label_3d.h"
#include "medal_halo.h"
#include "medal_stage.h"
#include "mesh_node.h"
#include "point_light.h"
#include "stage_rays.h"
#include "test_support.h"
#include "user_args.h"

#include <QtTest>
#include <cmath>

namespace mt = medal_timeline;

namespace {
constexpr double FRAME = 1.0 / 60.0;

// One stage in its own host window, with the stepped time and the moments at which it settled. Set
// the stage's public fields before the first `run_to`, which starts it.
struct Run {
    QWidget host;
    MedalStage* stage = nullptr;
    double wall = 0;
    QList<double> settles;

    Run() {
        host.resize(320, 320);
        // The host is the Qt parent and deletes the stage, so `Run` needs no destructor.
        stage = new MedalStage(&host);
        stage->resize(320, 320);
        // The lambda stores the address of this `Run`. That holds because a QWidget member makes
        // the struct impossible to copy.
        QObject::connect(stage, &MedalStage::settled, [this] { settles << wall; });
    }
    // Steps up to an absolute time since the start, not for a duration: `run_to(2)` after
    // `run_to(3)` does nothing.
    void run_to(double seconds) {
        // The starting frame is not counted in `wall`, so `run_to(0)` builds the scene without
        // moving the test's time.
        if (!stage->started()) FrameLoop::instance().step(1);
        // The small slack absorbs rounding in the summed frames; without it 3.0 s could take 181
        // frames instead of 180.
        while (wall < seconds - 1e-9) {
            // Time moves before the step, so a settle signalled during the step is stamped with
            // the end of that frame.
            wall += FRAME;
            FrameLoop::instance().step(1);
        }
    }
};

// Collects the symbol plates that really show; checking visibility through the tree also leaves
// out a plate under a hidden parent.
QStringList visible_plates(Node3D* model) {
    QStringList out;
    model->visit([&out](Node3D* n) {
        if (n->name().startsWith("sym_") && n->is_visible_in_tree()) out << n->name();
    });
    return out;
}
} // namespace

class TestMedalStage : public QObject {
    Q_OBJECT
private slots:
    void entrance_grows_past_full_size_and_settles_once() {
        // The scale curve peaks about 1.04 near 0.32 s and rests at 1 from 0.5 s.
        double peak = 0, peak_at = 0;
        // Scans the curve in steps of 1 ms, well below the 0.01 s allowed for the time of the
        // peak.
        for (double t = 0; t <= 1.0; t += 0.001)
            if (const double s = mt::pose(t).scale; s > peak) peak = s, peak_at = t;
        QVERIFY2(std::fabs(peak - 1.04) < 0.005 && std::fabs(peak_at - 0.32) < 0.01,
                 qPrintable(QString("%1 at %2").arg(peak).arg(peak_at)));
        // At 0.5 s the scale is done while the rest still moves: the height is -1.6 * 0.0909^2 =
        // -0.013 and the turn -4 pi * 0.4737^3 = -1.34 rad. By 0.95 s only a small sway of about
        // 0.002 is left in the height.
        const struct {
            double t, scale, height, turn;
        } table[] = {{0, 0.2, -1.6, -4 * M_PI}, {0.5, 1.0, -1.6 * std::pow(1 - 0.5 / 0.55, 2), -4 * M_PI * std::pow(1 - 0.5 / 0.95, 3)},
                     {0.95, 1.0, std::sin(1.1 * 0.19) * 0.05 * 0.181, 0}};
        for (const auto& row : table) {
            const mt::Pose p = mt::pose(row.t);
            QVERIFY2(std::fabs(p.scale - row.scale) < 1e-6, qPrintable(QString::number(row.t)));
            QVERIFY2(std::fabs(p.height - row.height) < 1e-3, qPrintable(QString::number(p.height)));
            // A turn of 0 in the table means "not compared", which applies to the last row.
            if (row.turn != 0) QVERIFY(std::fabs(p.turn - row.turn) < 1e-6);
        }

        Run run;
        run.run_to(3.0);
        QVERIFY(run.stage->has_model());
        QCOMPARE(run.settles.size(), 1);
        // Frames end at 37/60 = 0.617 s and 38/60 = 0.633 s; either is within one frame of 0.62,
        // frames 36 and 39 are not.
        QVERIFY2(std::fabs(run.settles[0] - 0.62) <= FRAME, qPrintable(QString::number(run.settles[0])));
        QCOMPARE(run.stage->pivot()->scale().x(), 1.0f);
        // About 3.0 - 0.62 = 2.38 s have passed since the settle, so the halo's time counts from
        // there and not from the start.
        QVERIFY(run.stage->halo()->since > 2.3);
        QVERIFY(std::fabs(run.stage->rays()->strength - 0.5) < 0.01);
    }

    void no_settle_without_entrance_or_when_still() {
        // The entrance is off in both passes; the second one also sets `still`.
        for (const bool still : {false, true}) {
            Run run;
            run.stage->entrance = false;
            run.stage->still = still;
            // Two seconds is far beyond the usual settle at 0.62 s, so an empty list means no
            // signal and not a late one.
            run.run_to(2.0);
            QVERIFY(run.settles.isEmpty());
            if (!still) {
                // Effects stand at their resting values from the start.
                QVERIFY(std::fabs(run.stage->rays()->strength - 0.5) < 1e-6);
                QVERIFY(std::fabs(run.stage->flash()->energy() - 0.5f) < 1e-4f);
                // More than the run itself lasted, so the halo starts with its time already far
                // on, where the shock ring has long run out.
                QVERIFY(run.stage->halo()->since >= 10);
            } else {
                // A still stage builds no effects at all, so code using these pointers has to
                // expect null.
                QVERIFY(!run.stage->rays() && !run.stage->halo() && !run.stage->flash());
                // The clock stands just past the entrance even after two seconds of frames, which
                // holds the medal in its finished pose.
                QCOMPARE(run.stage->clock(), MedalStage::ENTER + 0.01);
            }
        }
    }

    void start_clamps_symbol_and_tier_and_shows_one_plate() {
        // Tiers outside the range go to the nearest end, 5 to gold and -1 to bronze; an unknown
        // symbol becomes the star.
        const struct {
            QString symbol;
            int tier;
            QString plate;
            int clamped;
        } cases[] = {{"bogus", 5, "sym_star", MedalStage::GOLD}, {"trade", -1, "sym_trade", MedalStage::BRONZE},
                     {"rank", 1, "sym_rank", MedalStage::SILVER}};
        for (const auto& c : cases) {
            Run run;
            run.stage->symbol = c.symbol;
            run.stage->tier = c.tier;
            run.run_to(0);
            // The clamped tier is written back to the public field, so later readers see the value
            // in use.
            QCOMPARE(run.stage->tier, c.clamped);
            // Comparing the whole list also catches a second plate left visible.
            QCOMPARE(visible_plates(run.stage->model()), QStringList{c.plate});
        }
        QCOMPARE(mt::symbol_or_star("rank"), QString("rank"));
        QCOMPARE(mt::symbol_or_star(""), QString("star"));
    }

    void metals_trim_and_glows_by_tier() {
        // The trim always differs from the body metal, so the edge stands out: silver on bronze
        // and gold, gold on silver.
        const struct {
            int tier;
            QString glow, metal, trim, glow_row;
        } cases[] = {{MedalStage::BRONZE, "cyan", "medal_bronze", "medal_silver", "medal_glow_cyan_cyan"},
                     {MedalStage::SILVER, "violet", "medal_silver", "medal_gold", "medal_glow_cyan_violet"},
                     {MedalStage::GOLD, "gold", "medal_gold", "medal_silver", "medal_glow_cyan_gold"}};
        for (const auto& c : cases) {
            // The map goes from the model's own material names to medal rows: "hazard" is the
            // body, "steel_light" the trim.
            const QHash<QString, QString> map = MedalStage::recolour(c.tier, c.glow);
            QCOMPARE(map.value("hazard"), c.metal);
            QCOMPARE(map.value("steel_light"), c.trim);
            QCOMPARE(map.value("glow_cyan"), c.glow_row);
            QCOMPARE(map.value("glow_cyan_dim"), "medal_glow_cyan_dim_" + c.glow);
            // The map holds only names; this makes sure that the metal is a real row of the
            // library.
            QVERIFY(AssetMaterials::row_of(c.metal) >= 0);
        }
        // The recoloured rows draw with the medal rows' parameters.
        const QHash<QString, QString> silver = MedalStage::recolour(MedalStage::SILVER, "violet");
        const auto params = AssetMaterials::atlas_params(silver);
        // The parameters are one flat float array with four floats per column, so row r starts at
        // r * ATLAS_COLUMNS * 4 and ends where row r + 1 starts.
        const auto row = [&params](int r) {
            return std::vector<float>(params.begin() + r * AssetMaterials::ATLAS_COLUMNS * 4,
                                      params.begin() + (r + 1) * AssetMaterials::ATLAS_COLUMNS * 4);
        };
        QCOMPARE(row(AssetMaterials::row_of("hazard")), row(AssetMaterials::row_of("medal_silver")));
        QCOMPARE(row(AssetMaterials::row_of("steel_light")), row(AssetMaterials::row_of("medal_gold")));
        // Guards the two comparisons above, which would also pass if all rows held the same
        // numbers.
        QVERIFY(row(AssetMaterials::row_of("hazard")) != row(AssetMaterials::row_of("medal_gold")));
        // Unknown glows are cyan.
        QCOMPARE(MedalStage::glow_color("nope"), MedalStage::glow_color("cyan"));
        QCOMPARE(MedalStage::glow_color("warm"), QVector3D(1.0f, 0.58f, 0.2f));
    }

    void labels_and_framing() {
        // One and two digits share a size; a third digit needs a smaller one.
        const struct {
            QString label;
            int size;
        } labels[] = {{"7", 170}, {"23", 170}, {"123", 124}};
        for (const auto& c : labels) {
            Run run;
            run.stage->label = c.label;
            run.run_to(0);
            QVERIFY(run.stage->label_node());
            QCOMPARE(run.stage->label_node()->font_size(), c.size);
            QCOMPARE(run.stage->label_node()->text(), c.label);
        }
        // Wings widen the frame and a crest raises its top, each without touching the other value.
        const struct {
            bool wings, crest;
            double half_width, top;
        } frames[] = {{false, false, 1.95, 2.12}, {true, false, 2.95, 2.12}, {false, true, 1.95, 3.05}};
        const double tan_v = std::tan(12 * M_PI / 180);
        for (const auto& f : frames) {
            const mt::Camera c = mt::camera(1.0, f.wings, f.crest, false);
            QCOMPARE(c.half_width, f.half_width);
            QCOMPARE(c.top, f.top);
            // The lower edge stays at -2.12, so the focus is the middle of the framed height: with
            // a crest (3.05 - 2.12) / 2 = 0.465.
            QCOMPARE(c.focus_height, (f.top - 2.12) / 2);
            // The larger of the two distances wins, plus 16 percent of margin. Plain: the height
            // needs 2.12 / 0.2126 = 9.97 against 9.17 for the width, giving 11.57. With wings the
            // width decides: 2.95 / 0.2126 = 13.88, giving 16.10.
            const double expected = std::max(f.half_width / tan_v, (f.top + 2.12) / 2 / tan_v) * 1.16;
            QVERIFY(std::fabs(c.distance - expected) < 1e-9);
        }
        QVERIFY(mt::camera(1.0, false, false, true).distance < mt::camera(1.0, false, false, false).distance);
    }

    void single_surfaces_show_the_library_colours() {
        Run merged;
        merged.stage->tier = MedalStage::SILVER;
        merged.run_to(0);
        QVERIFY(merged.stage->medal_material());
        UserArgs::set({"--einzelflaechen"});
        // Materials are cached, so the caches have to be dropped after the switch or the stage
        // could get the ones built for the merged look.
        AssetMaterials::reset_caches_for_tests();
        {
            // The inner block ends this stage before the switch and the caches are put back below.
            Run single;
            single.stage->tier = MedalStage::SILVER;
            single.run_to(0);
            QVERIFY(!single.stage->medal_material());
            // Every surface draws with the library material of its name.
            int surfaces = 0;
            single.stage->model()->visit([&surfaces](Node3D* n) {
                auto* mesh = qobject_cast<MeshNode*>(n);
                if (!mesh || !mesh->mesh()) return;
                for (int i = 0; i < mesh->mesh()->surface_count(); ++i, ++surfaces)
                    QVERIFY(mesh->surface_material(i) == AssetMaterials::get_material(mesh->mesh()->surface_material(i)->name()));
            });
            // Without this the test would pass on a model with no meshes, as the loop would check
            // nothing.
            QVERIFY(surfaces > 0);
        }
        // Both settings are global, so they are put back for the tests that follow.
        UserArgs::set({});
        AssetMaterials::reset_caches_for_tests();
    }

    void rays_and_halo_reach_past_the_stage_edges() {
        // The 2D effects are not cut at the stage's rectangle: the shock ring runs out to 1.2 of
        // the half side, the rays to 0.62 of the side.
        QWidget host;
        host.resize(400, 400);
        host.setAutoFillBackground(true);
        // A black host gives every untouched pixel a grey of 0, so light outside the stage can
        // only come from the effects.
        host.setPalette(QPalette(Qt::black));
        auto* stage = new MedalStage(&host);
        // With a side of 200 the ring can reach 120 and the rays 124 pixels from the centre, while
        // the edge is at 100.
        stage->setGeometry(100, 100, 200, 200);
        FrameLoop::instance().step(1);
        // The settle comes at about 0.62 s, so 0.9 s leaves the ring some 0.28 s old, about
        // halfway through its 0.55 s.
        for (double t = 0; t < 0.9; t += FRAME)
            FrameLoop::instance().step(1);
        QVERIFY(stage->settle_clock() > 0.2);
        const QImage shot = host.grab().toImage();
        const QRect inside = stage->geometry();
        int lit = 0;
        // Only pixels outside the stage count, and the threshold of 8 leaves out the faintest
        // glow.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (!inside.contains(x, y) && qGray(shot.pixel(x, y)) > 8) ++lit;
        QVERIFY2(lit > 500, qPrintable(QString::number(lit)));
        // Deleted by hand while the host lives on, so any layer left behind would still be found
        // among the host's children.
        delete stage; // its layers go with it
        QVERIFY(host.findChildren<StageRays*>().isEmpty() && host.findChildren<MedalHalo*>().isEmpty());
    }

    void halo_ring_runs_out_within_its_time() {
        // A negative time means that the medal has not settled yet: no discs and no ring.
        QVERIFY(MedalHalo::discs(100, -1).empty());
        QVERIFY(!MedalHalo::ring(100, -1));
        const auto start = MedalHalo::ring(100, 0);
        // The ring is optional, so it is tested before its fields are read. It starts at 0.45 of
        // the given size.
        QVERIFY(start && qFuzzyCompare(start->radius, 45.0) && qFuzzyCompare(start->alpha, 0.75) &&
                qFuzzyCompare(start->width, 3.5));
        QVERIFY(qFuzzyCompare(MedalHalo::discs(100, 0.35)[0].alpha, 0.045));
        QVERIFY(!MedalHalo::ring(100, 0.55));
        QCOMPARE(MedalHalo::ring(100, 0.5)->width, 1.0); // never thinner than a pixel
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in a .cpp; its meta-object
// is also how QtTest finds the slots.
ORBANEL_TEST_MAIN(TestMedalStage)
#include "test_medal_stage.moc"
