// End to end in real frame mode against the local game server (time scaled): a transport and a
// spy flight put together in the send-fleet dialog. What the dialog showed (fuel, flight time,
// hold, cargo) is what the server charged and flew; both flights arrive, report and come home.
#include "api.h"
#include "fleet_dialog.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "ui.h"
#include "ui_parts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QVBoxLayout>

namespace {
constexpr int DEADLINE_MS = 60000;

qint64 ms_of(const QJsonValue& iso) {
    return QDateTime::fromString(iso.toString(), Qt::ISODate).toMSecsSinceEpoch();
}
} // namespace

class TestFleetDialogEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;
    QWidget* window = nullptr;
    QJsonObject _target;

    QJsonObject overview() {
        return await_request([] { return Api::instance().overview(GameState::instance().planet_id()); })
            .data.toObject();
    }
    QStringList subjects() {
        const RequestResult r = await_request([] { return Api::instance().messages(50); });
        QStringList out;
        const QJsonArray list = r.data.isArray() ? r.data.toArray() : r.data["messages"].toArray();
        for (const QJsonValue& m : list)
            out.append(m["subject"].toString());
        return out;
    }
    FleetDialog* open(const QJsonObject& target, const QString& mission) {
        UiParts::open_fleet_dialog(window, target, "Nachbar", mission);
        return window->findChild<FleetDialog*>();
    }
    static KitButton* ship_button(FleetDialog* d, const QString& key, const QString& which) {
        QWidget* row = d->findChild<QWidget*>("ship_" + key);
        return row ? row->findChild<KitButton*>(which) : nullptr;
    }
    static QString value(FleetDialog* d, const QString& caption) {
        return d->findChild<KitLabel*>("value_" + caption)->text();
    }

    // Sends what the dialog holds once its button is enabled; checks the shown preview against
    // the server's own preview of the same order and the charge against both. Returns the fleet.
    QJsonObject send_and_compare(FleetDialog* d) {
        const QJsonObject order = fleet_dialog_rules::request_body(d->form());
        const RequestResult preview = await_request([order] { return Api::instance().fleet_preview(order); });
        if (!preview.ok) return {};
        const double fuel = preview.data["fuel"].toDouble();
        const double hold = preview.data["cargo_capacity"].toDouble();
        const QString shown_fuel = value(d, "Treibstoff"), shown_time = value(d, "Flugzeit (einfach)"),
                      shown_hold = value(d, "Laderaum");
        const double load = d->form().load();
        const QJsonObject before = overview()["planet"].toObject();
        QPointer<FleetDialog> open_dialog(d);
        d->send_button()->click();
        if (!QTest::qWaitFor([&] { return open_dialog.isNull(); }, DEADLINE_MS)) return {};
        const QJsonObject after = overview();
        const QJsonObject planet_after = after["planet"].toObject();
        const QJsonArray fleets = after["fleets"].toArray();
        QJsonObject fleet;
        for (const QJsonValue& f : fleets)
            if (f["mission"] == order["mission"]) fleet = f.toObject();
        // Fuel: burnt exactly as shown (the planet makes no deuterium).
        [&] {
            QCOMPARE(shown_fuel, UI::fmt_number(fuel) + " De");
            const double charged = before["resources"]["deuterium"].toDouble() -
                                   planet_after["resources"]["deuterium"].toDouble();
            QCOMPARE(charged, fuel + order["cargo"]["deuterium"].toDouble());
            // Hold and cargo: the shown hold is the catalogue's, the cargo flies as loaded.
            QCOMPARE(shown_hold, UI::fmt_number(load) + " / " + UI::fmt_number(hold));
            QCOMPARE(fleet.value("cargo")["metal"].toDouble(), order["cargo"]["metal"].toDouble());
            // Flight time: the one-way time shown is the one flown (the times are whole seconds).
            const double flown = (ms_of(fleet["arrive_at"]) - ms_of(fleet["depart_at"])) / 1000.0;
            QVERIFY2(qAbs(flown - preview.data["duration_seconds"].toDouble()) <= 1.0,
                     qPrintable(shown_time));
            QCOMPARE(shown_time, UI::fmt_duration(preview.data["duration_seconds"].toDouble()));
        }();
        return fleet;
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=8000"});
        host = server->host();
        QVERIFY(!host.isEmpty());
        start_live_services();
        Api::instance().host = host;
        window = make_window({390, 844});
    }
    void cleanupTestCase() {
        delete window;
        server.reset();
    }

    void a_transport_and_a_spy_arrive_report_and_return() {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        // The neighbour whose planet is the target.
        QVERIFY(await_request([pid] {
                    return Api::instance().register_account("nachbar" + pid, "geheim123");
                }).ok);
        const QJsonObject theirs =
            await_request([] { return Api::instance().overview(); }).data["planet"].toObject();
        const QJsonObject target{
            {"galaxy", theirs["galaxy"]}, {"system", theirs["system"]}, {"position", theirs["position"]}};
        Api::instance().logout();
        QVERIFY(
            await_request([pid] { return Api::instance().register_account("pilot" + pid, "geheim123"); }).ok);
        QVERIFY(await_gamedata());
        bool refreshed = false;
        [](bool* done) -> QCoro::Task<> {
            co_await GameState::instance().refresh();
            *done = true;
        }(&refreshed);
        QVERIFY(
            QTest::qWaitFor([&] { return refreshed && GameState::instance().planet_id() > 0; }, DEADLINE_MS));
        const QJsonObject home = GameState::instance().planet;
        QCOMPARE(home["ships"]["small_cargo"].toInt(), 2);

        // Transport: both cargo ships and 1000 metal, at half speed (a new planet's deuterium
        // carries them into any galaxy that way).
        FleetDialog* d = open(target, "transport");
        QVERIFY(d);
        ship_button(d, "small_cargo", "all")->click();
        d->findChild<KitButton*>("speed_50")->click();
        QVERIFY(QTest::qWaitFor([d] { return d->send_button()->isEnabled(); }, DEADLINE_MS));
        QVERIFY(QTest::qWaitFor([] { return GameState::instance().live_metal >= 1000; }, DEADLINE_MS));
        d->findChild<QWidget*>("cargo_metal")->findChild<KitButton*>("plus")->click();
        QCOMPARE(d->form().metal, 1000.0);
        QVERIFY(QTest::qWaitFor([d] { return d->send_button()->isEnabled(); }, DEADLINE_MS));
        QCOMPARE(d->send_button()->text(), QString("Transport starten"));
        const QJsonObject transport = send_and_compare(d);
        QVERIFY(!transport.isEmpty());

        // Spy: one probe.
        d = open(target, "spy");
        ship_button(d, "espionage_probe", "plus")->click();
        QVERIFY(QTest::qWaitFor([d] { return d->send_button()->isEnabled(); }, DEADLINE_MS));
        const QJsonObject spy = send_and_compare(d);
        QVERIFY(!spy.isEmpty());

        // Both arrive and report, then come home with their ships.
        QVERIFY(QTest::qWaitFor(
            [this] {
                const QStringList s = subjects();
                return s.contains("Lieferung angekommen") &&
                       std::any_of(s.begin(), s.end(),
                                   [](const QString& t) { return t.startsWith("Spionagebericht"); });
            },
            DEADLINE_MS));
        QVERIFY(QTest::qWaitFor([this] { return overview()["fleets"].toArray().isEmpty(); }, DEADLINE_MS));
        const QJsonObject back = overview()["planet"].toObject();
        QCOMPARE(back["ships"]["small_cargo"].toInt(), 2);
        QCOMPARE(back["ships"]["espionage_probe"].toInt(), 2);
        _target = target;
    }

    // The dialog over the game screen of the same player, for a transport and an attack.
    void screenshots_over_the_game_screen() {
        QVERIFY(!_target.isEmpty());
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* screen = new GameScreen(window);
        layout->addWidget(screen);
        screen->show();
        QVERIFY(QTest::qWaitFor([screen] { return screen->started(); }, DEADLINE_MS));
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            window->resize(size);
            QTest::qWait(300);
            for (const QString mission : {"transport", "attack"}) {
                FleetDialog* d = open(_target, mission);
                QVERIFY(d);
                ship_button(d, "small_cargo", "all")->click();
                // The previewed order, whether or not the deuterium left carries it.
                QVERIFY(QTest::qWaitFor([d] { return value(d, "Treibstoff") != "—"; }, DEADLINE_MS));
                QTest::qWait(300);
                const QString name = QString("fleet_dialog_game_%1_%2x%3.png")
                                         .arg(mission)
                                         .arg(size.width())
                                         .arg(size.height());
                QCOMPARE(save_shot(window, name), pixel_size(window));
                QPointer<FleetDialog> gone(d);
                d->findChild<KitButton*>()->click(); // the close button
                QVERIFY(QTest::qWaitFor([&] { return gone.isNull(); }, DEADLINE_MS));
            }
        }
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestFleetDialogEndToEnd)
#include "test_fleet_dialog_e2e.moc"
