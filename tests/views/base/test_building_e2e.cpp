// The building sheet against the local game server: for a solar plant and a metal mine the sheet's
// cost, build time and gain are what the server then charges, takes and yields; a storage's gain
// starts at the server's cap.
#include "api.h"
#include "base_test_support.h"
#include "base_view.h"
#include "building_effect_rules.h"
#include "building_sheet.h"
#include "frame_loop.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "ui.h"

#include <QTest>

namespace {
constexpr double TIME_SCALE = 60;
// The server keeps job times in whole real milliseconds.
constexpr double TIME_GRAIN = TIME_SCALE / 2000 + 0.01;

QString label(QWidget* in, const QString& name) {
    auto* l = in->findChild<KitLabel*>(name);
    return l ? l->text() : QString("<none>");
}

BuildingSheet* sheet_of(BaseView* base) {
    return base->sheet() ? base->sheet()->findChild<BuildingSheet*>() : nullptr;
}
} // namespace

class TestBuildingEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

    // Orders the next level of `key` through its sheet; returns the server's job. The sheet's
    // cost cards and build time must show what the server charges and takes.
    QJsonObject order_through_sheet(BaseView* base, const QString& key) {
        if (!await_refresh(10000)) {
            qWarning() << "the refresh did not end";
            return {};
        }
        base->_open_sheet(key);
        BuildingSheet* sheet = sheet_of(base);
        if (!sheet || !sheet->upgrade_button() || !sheet->upgrade_button()->isEnabled()) {
            qWarning() << "no order possible for" << key
                       << (sheet && sheet->upgrade_button() ? sheet->upgrade_button()->text()
                                                            : QString("no button"));
            return {};
        }
        const QString time_text = label(sheet, "build_time");
        const QString metal =
            sheet->findChild<QWidget*>("cost_metal")->findChild<KitLabel*>("amount")->text();
        const int jobs = int(GameState::instance().active_queue("building").size());
        sheet->upgrade_button()->click();
        if (!QTest::qWaitFor([&] { return GameState::instance().active_queue("building").size() > jobs; },
                             10000))
            return {};
        const QJsonObject job = GameState::instance().active_queue("building").last();
        const QJsonObject cost = jobj(job, "cost");
        const double server_seconds = jnum(job, "unit_seconds") * TIME_SCALE;
        const double sheet_seconds =
            building_effect_rules::build_seconds(cost, BuildingSheet::effect_inputs());
        [&] {
            QCOMPARE(metal, UI::fmt_number(jnum(cost, "metal")));
            QVERIFY2(std::abs(server_seconds - sheet_seconds) <= TIME_GRAIN,
                     qPrintable(QString("%1 vs %2").arg(server_seconds).arg(sheet_seconds)));
            QCOMPARE(time_text, UI::fmt_duration(sheet_seconds));
        }();
        return job;
    }

    bool wait_for_level(const QString& key, int level) {
        return QTest::qWaitFor(
            [&] { return await_refresh(10000) && GameState::instance().building_level(key) >= level; },
            30000);
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER,
                                                 QStringList{QString("--time-scale=%1").arg(TIME_SCALE)});
        host = server->host();
        QVERIFY(!host.isEmpty());
        start_live_services();
    }

    void cleanupTestCase() { server.reset(); }

    void the_sheet_shows_what_the_server_charges_takes_and_yields() {
        Api::instance().host = host;
        UI::instance().set_keep_sheet("building", false);
        QWidget* window = make_window({390, 844});
        BaseView* base =
            enter_base(window, host, "sheets" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(base);
        GameState& gs = GameState::instance();

        // Storage: the gain starts at the server's cap of the current level.
        base->_open_sheet("metal_storage");
        const QString storage_gain = label(sheet_of(base), "gain");
        const double cap = jnum(jobj(gs.planet, "storage"), "metal");
        QVERIFY2(storage_gain.startsWith(QString("Lager: %1 → ").arg(UI::fmt_number(cap))),
                 qPrintable(storage_gain));

        // Solar plant: the energy after the level.
        const int solar = gs.building_level("solar_plant");
        base->_open_sheet("solar_plant");
        const QString solar_gain = label(sheet_of(base), "gain");
        QVERIFY(!order_through_sheet(base, "solar_plant").isEmpty());
        QVERIFY(wait_for_level("solar_plant", solar + 1));
        const double produced = jnum(jobj(gs.planet, "production"), "energy_produced");
        QVERIFY2(solar_gain.endsWith(QString(" → %1").arg(qint64(produced))), qPrintable(solar_gain));

        // Metal mine: the output per game hour after the level (the plant covers its energy).
        const int mine = gs.building_level("metal_mine");
        base->_open_sheet("metal_mine");
        const QString mine_gain = label(sheet_of(base), "gain");
        QVERIFY(!order_through_sheet(base, "metal_mine").isEmpty());
        QVERIFY(wait_for_level("metal_mine", mine + 1));
        const QJsonObject production = jobj(gs.planet, "production");
        QCOMPARE(jnum(production, "efficiency_factor"), 1.0);
        const double per_hour = jnum(production, "metal_per_hour") / TIME_SCALE;
        QVERIFY2(mine_gain.endsWith(QString(" → %1 Metall/Stunde").arg(UI::fmt_number(per_hour))),
                 qPrintable(mine_gain + " / " + UI::fmt_number(per_hour)));

        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestBuildingEndToEnd)
#include "test_building_e2e.moc"
