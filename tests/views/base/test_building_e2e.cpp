// The building sheet against the local game server: for a solar plant and a metal mine the sheet's
// cost, build time and gain are what the server then charges, takes and yields; a storage's gain
// starts at the server's cap.
#include "api.h"
#include "base_view.h"
#include "building_effect_rules.h"
#include "building_sheet.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "login_screen.h"
#include "root_screen.h"
#include "shell_test_support.h"
#include "ui.h"

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

namespace {
constexpr double TIME_SCALE = 60;
// The server keeps job times in whole real milliseconds.
constexpr double TIME_GRAIN = TIME_SCALE / 2000 + 0.01;

void refresh() {
    bool done = false;
    [](bool* done) -> QCoro::Task<> {
        co_await GameState::instance().refresh();
        *done = true;
    }(&done);
    QVERIFY2(QTest::qWaitFor([&] { return done; }, 10000), "the refresh did not end");
}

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
    QProcess server;
    QString host;

    // Orders the next level of `key` through its sheet; returns the server's job. The sheet's
    // cost cards and build time must show what the server charges and takes.
    QJsonObject order_through_sheet(BaseView* base, const QString& key) {
        refresh();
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
            [&] {
                refresh();
                return GameState::instance().building_level(key) >= level;
            },
            30000);
    }

private slots:
    void initTestCase() {
        server.setProgram(ORBANEL_SERVER);
        server.setArguments({"--port=0", QString("--time-scale=%1").arg(TIME_SCALE)});
        server.start();
        QVERIFY(server.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor([this] { return server.canReadLine(); }, 10000));
        const auto match = QRegularExpression("listening on (http://127\\.0\\.0\\.1:\\d+)")
                               .match(QString::fromUtf8(server.readLine()).trimmed());
        QVERIFY(match.hasMatch());
        host = match.captured(1);
        start_live_services();
    }

    void cleanupTestCase() {
        server.kill();
        server.waitForFinished(3000);
    }

    void the_sheet_shows_what_the_server_charges_takes_and_yields() {
        Api::instance().host = host;
        UI::instance().set_keep_sheet("building", false);
        QWidget* window = make_window({390, 844});
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* root = new RootScreen(window);
        layout->addWidget(root);
        root->start();
        QVERIFY(
            QTest::qWaitFor([root] { return qobject_cast<LoginScreen*>(root->current_screen()); }, 15000));
        auto* login = qobject_cast<LoginScreen*>(root->current_screen());
        login->user_field()->setText("sheets" + QString::number(QCoreApplication::applicationPid()));
        login->password_field()->setText("geheim123");
        login->address_field()->setText(host);
        login->register_button()->click();
        QVERIFY(QTest::qWaitFor([root] { return qobject_cast<GameScreen*>(root->current_screen()); }, 15000));
        auto* game = qobject_cast<GameScreen*>(root->current_screen());
        QVERIFY(QTest::qWaitFor([game] { return game->started() && GameState::instance().planet_id() > 0; },
                                15000));
        auto* base = qobject_cast<BaseView*>(game->place_view("base"));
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
