// Rows of costs, resources, rewards and scores, and the queue card on the stepped clock against a
// canned `request_async`.
#include "api.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "test_support.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

namespace {
FrameLoop& loop() {
    return FrameLoop::instance();
}

// Text that does not parse gives an empty object, so a typing error in a test's JSON shows up as a
// wrong row and not as a parse error.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Drops fractions of a second and writes UTC with a final Z, so the result does not depend on the
// machine's time zone.
QString iso(double unix_seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(unix_seconds), Qt::UTC).toString(Qt::ISODate);
}

// The labels come in the order of the widget tree, so comparing the whole list checks their order
// and that there is no extra label, not only their texts.
QStringList texts(QWidget* w) {
    QStringList out;
    for (KitLabel* l : w->findChildren<KitLabel*>())
        out.append(l->text());
    return out;
}

// Reads the palette role in which a label draws its text, so a colour set in any other way would
// not be noticed.
QColor colour_of(KitLabel* l) {
    return l->palette().color(QPalette::WindowText);
}

// Matches the whole text and returns the first hit, or null.
KitLabel* label_with(QWidget* w, const QString& text) {
    for (KitLabel* l : w->findChildren<KitLabel*>())
        if (l->text() == text) return l;
    return nullptr;
}

// Null if there is no such button, which is how the tests check that a running job has no move
// buttons.
KitButton* button_with(QWidget* w, const QString& text) {
    for (KitButton* b : w->findChildren<KitButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The card's countdown (the label in the accent colour) and bar.
KitLabel* countdown_of(QWidget* card) {
    // The label is recognised by its colour alone. Another accent-coloured label placed before it
    // in the card would be taken for the countdown.
    for (KitLabel* l : card->findChildren<KitLabel*>())
        if (colour_of(l) == UI::ACCENT) return l;
    return nullptr;
}
ThinBar* bar_of(QWidget* card) {
    return card->findChild<ThinBar*>();
}

// Answers requests in place of the network, each after `delay` seconds of frame time.
struct CannedServer {
    // One entry per request, "METHOD path" and then the body as compact JSON. QJsonObject sorts
    // its keys, so "direction" always stands before "item_id".
    QStringList requests;
    // Left empty, every request succeeds with an empty object.
    std::function<RequestResult(const QString& path)> answer;
    double delay = 0.05;

    CannedServer() {
        // The substitute holds a pointer to this server, so the server must stay where it is until
        // its destructor takes the substitute away.
        Api::instance().set_substitute(
            [this](QString method, QString path, QJsonValue body) -> QCoro::Task<RequestResult> {
                // Recorded before the wait, so a request counts as soon as it is sent, even if its
                // answer comes later.
                requests.append(method + " " + path +
                                (body.isObject()
                                     ? " " + QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact)
                                     : QString()));
                // Delay and answer are copied before the wait because a test may change both while
                // a request is under way. After the wait only these copies and the coroutine's own
                // parameters are used, not the lambda's captures, which may be gone by then.
                const double wait = delay;
                auto respond = answer;
                co_await wait_seconds(wait);
                // Refreshes get their answer here, so a test's `answer` only has to deal with the
                // moves. They are still recorded and can be counted.
                if (path.startsWith("/api/overview") || path == "/api/me")
                    co_return RequestResult::success(QJsonObject{});
                co_return respond ? respond(path) : RequestResult::success(QJsonObject{});
            });
    }
    // The tests declare the server before the card, so the card is destroyed first and these last
    // frames run without it.
    ~CannedServer() {
        // Let every answer arrive before the substitute goes.
        loop().step(30);
        Api::instance().set_substitute({});
    }
    // Adds the comparison's result, 0 or 1. A prefix without a body counts the moves in both
    // directions.
    int count(const QString& prefix) const {
        int n = 0;
        for (const QString& r : requests)
            n += r.startsWith(prefix);
        return n;
    }
};
} // namespace

// All cards are built from canned JSON with times relative to NOW. Stepping the frame loop also
// moves the countdowns on, 60 frames by one second, so the time has to be counted from the last
// WallClock::set(). `notices` and the progress memory of the cards outlive a single test; only the
// notices are cleared.
class TestRowsQueueCard : public QObject {
    Q_OBJECT
    QList<QPair<QString, QColor>> notices;
    // A fixed moment, so the remaining times and the bar values can be compared exactly.
    const double NOW = 1'700'000'000;

private slots:
    void initTestCase() {
        // Only the light fighter and the metal mine have names here. The rocket launcher is left
        // out, and its card shows the bare key.
        Api::instance().gamedata = json(R"({"score_divisor": 1000,
            "ships": [{"key": "light_fighter", "name": "Leichter Jäger"}],
            "buildings": [{"key": "metal_mine", "name": "Metallmine"}]})");
        // Connected once for all tests; init() empties the list before each of them.
        connect(&GameState::instance(), &GameState::notice, this,
                [this](const QString& text, const QColor& colour) {
                    notices.append({text, colour});
                });
    }

    void init() {
        notices.clear();
        // Undoes the seconds that earlier tests have stepped or set.
        WallClock::set(NOW);
    }

    void cost_rows_compare_with_the_live_stock() {
        // 50 in stock against a price of 100 gives the danger colour, while the price of 20 below
        // keeps the metal colour.
        GameState::instance().live_metal = 50;
        std::unique_ptr<QWidget> row(UiParts::cost_row(json(R"({"metal": 100, "crystal": 0})")));
        QCOMPARE(texts(row.get()), QStringList{"100"});
        QCOMPARE(colour_of(label_with(row.get(), "100")), UI::DANGER);
        // The same price and stock with the check switched off: the amount keeps the colour of its
        // resource.
        std::unique_ptr<QWidget> unchecked(UiParts::cost_row(json(R"({"metal": 100})"), false));
        QCOMPARE(colour_of(label_with(unchecked.get(), "100")), UI::METAL);
        // The row has its own order: QJsonObject would give deuterium first, but metal is shown
        // first. 12000 is shortened to "12.0k".
        std::unique_ptr<QWidget> mixed(UiParts::cost_row(json(R"({"deuterium": 12000, "metal": 20})")));
        QCOMPARE(texts(mixed.get()), (QStringList{"20", "12.0k"}));
        QCOMPARE(colour_of(label_with(mixed.get(), "20")), UI::METAL);
        // Text in place of a number counts as no cost, and a row without costs says so instead of
        // staying empty.
        std::unique_ptr<QWidget> free(UiParts::cost_row(json(R"({"metal": "viel"})")));
        QCOMPARE(texts(free.get()), QStringList{"kostenlos"});
    }

    void resource_lines() {
        std::unique_ptr<QWidget> none(UiParts::res_line("Förderung", json(R"({"energy": 0})")));
        QCOMPARE(texts(none.get()), (QStringList{"Förderung", "keine"}));
        // An empty caption adds no label, so the list holds just the two amounts. The 15 is a font
        // size in units, compared in points below.
        std::unique_ptr<QWidget> some(UiParts::res_line("", json(R"({"energy": 25, "crystal": 3})"), 15));
        QCOMPARE(texts(some.get()), (QStringList{"3", "25"}));
        QCOMPARE(colour_of(label_with(some.get(), "25")), UI::ENERGY);
        QCOMPARE(label_with(some.get(), "25")->font().pixelSize(), UI::instance().to_points(15));
    }

    void reward_line_in_its_order() {
        // Percent, ships, hours is the line's own order; neither the order in the JSON nor the
        // sorted keys would give it.
        std::unique_ptr<QWidget> line(
            UiParts::reward_line(json(R"({"hours": 2, "ships": {"light_fighter": 3}, "percent": 25})")));
        QCOMPARE(texts(line.get()), (QStringList{"25 % Zeit-Schub", "3× Leichter Jäger", "2 h Wirkdauer"}));
        QCOMPARE(colour_of(label_with(line.get(), "3× Leichter Jäger")), UI::CRYSTAL);
        std::unique_ptr<QWidget> with_metal(UiParts::reward_line(json(R"({"metal": 500, "hours": 1})")));
        QCOMPARE(texts(with_metal.get()), (QStringList{"500", "1 h Wirkdauer"}));
        GameState::instance().live_metal = 0;
        QCOMPARE(colour_of(label_with(with_metal.get(), "500")), UI::METAL); // never compared
        std::unique_ptr<QWidget> empty(UiParts::reward_line({}));
        QCOMPARE(texts(empty.get()), QStringList{"—"});
    }

    void score_line_and_numbers() {
        const QJsonObject cost = json(R"({"metal": 1500, "crystal": 500})");
        // (1500 + 500) / 1000 = 2 points.
        QCOMPARE(UiParts::score_points(cost), qint64(2));
        std::unique_ptr<QWidget> line(UiParts::score_line(cost, "für diese Stufe"));
        QVERIFY(line);
        QCOMPARE(texts(line.get()), (QStringList{"Wertung:", "+2 Punkte für diese Stufe"}));
        // 12,000,000 / 1000 = 12000 points, shortened in the same way as amounts are.
        std::unique_ptr<QWidget> bare(UiParts::score_line(json(R"({"metal": 12000000})")));
        QCOMPARE(texts(bare.get()).last(), QString("+12.0k Punkte"));
        // 999 / 1000 comes to no whole point, and then there is no line at all but a null pointer.
        QVERIFY(!UiParts::score_line(json(R"({"metal": 999})")));
        // Kept and put back at the end, since the later tests read the same game data.
        const QJsonObject saved = Api::instance().gamedata;
        Api::instance().gamedata.remove("score_divisor");
        // A missing divisor gives 0 points rather than a division by zero.
        QCOMPARE(UiParts::score_points(cost), qint64(0));
        QVERIFY(!UiParts::score_line(cost));
        Api::instance().gamedata = saved;
        QCOMPARE(UiParts::trade_protection(7), qint64(210000));
        // Dots group the thousands here and the sign is kept; nothing is shortened.
        QCOMPARE(UiParts::fmt_exact(-1000000), QString("-1.000.000"));
        QCOMPARE(UiParts::yield_hours_text(2.25, true), QString("≈ 2¼ Std."));
    }

    void ship_job_counts_its_units() {
        // 150 s have passed at 60 s per unit: two units are done (120 s) and the third is 30 s in.
        // Hence 2/10, a bar at 0.5, the next one in 30 s and all in 600 - 150 = 450 s, 7m 30s.
        // `done` stays 0, so the card works the count out from the time.
        QJsonObject item{{"id", 501},
                         {"kind", "ship"},
                         {"item_key", "light_fighter"},
                         {"amount", 10},
                         {"done", 0},
                         {"unit_seconds", 60},
                         {"started_at", iso(NOW - 150)},
                         {"finish_at", iso(NOW - 150 + 600)}};
        std::unique_ptr<QWidget> card(UiParts::queue_card(item, {}));
        QVERIFY(texts(card.get()).first().endsWith("  2/10"));
        QVERIFY(countdown_of(card.get())->text().startsWith("nächste in 30s"));
        QVERIFY(countdown_of(card.get())->text().endsWith("alle fertig in 7m 30s"));
        QCOMPARE(bar_of(card.get())->value(), 0.5);
        QVERIFY(!button_with(card.get(), "⤒")); // running: no move buttons
        loop().step(60);                        // the countdown ticks twice a second
        QVERIFY(countdown_of(card.get())->text().startsWith("nächste in 29s"));
        // Unlike the building below, a ship job leaves no entry in the progress memory.
        QVERIFY(!UiParts::_progress_memory().contains(501));
        // The job ends at NOW + 450, so this is well past it. The half second after it is enough
        // for the next tick of the card to notice.
        WallClock::set(NOW + 600);
        loop().step(30);
        QCOMPARE(countdown_of(card.get())->text(), QString("fertig"));
        QCOMPARE(bar_of(card.get())->value(), 1.0);
        QVERIFY(texts(card.get()).first().endsWith("  10/10"));
    }

    void boosted_building_jumps_and_a_rebuilt_card_does_not_flash() {
        // The progress is measured against `unit_seconds`, not against the span from start to
        // finish: 300 s left of 1200 give 0.75, while 600 s gone out of 900 would give 0.67. That
        // is how a boost shows up as a jump.
        const auto building = [this](double remaining) {
            return QJsonObject{{"id", 777},
                               {"kind", "building"},
                               {"item_key", "metal_mine"},
                               {"target_level", 4},
                               {"unit_seconds", 1200},
                               {"started_at", iso(NOW - 600)},
                               {"finish_at", iso(NOW + remaining)}};
        };
        // The remembered value equals the job's real progress, 600 of 1200, so the first card has
        // nothing to catch up on.
        UiParts::_progress_memory()[777] = 0.5;
        std::unique_ptr<QWidget> steady(UiParts::queue_card(building(600), {}));
        QCOMPARE(texts(steady.get()).first(), QString("Metallmine → Stufe 4"));
        QCOMPARE(countdown_of(steady.get())->text(), QString("10m 00s"));
        QCOMPARE(bar_of(steady.get())->value(), 0.5);
        loop().step(10);
        QCOMPARE(bar_of(steady.get())->flash(), 1.0);
        // The old card goes before the new one is built. What links the two is the progress
        // memory, kept under the job's id.
        steady.reset();

        // The boost: 300 s left of 1200.
        std::unique_ptr<QWidget> boosted(UiParts::queue_card(building(300), {}));
        ThinBar* bar = bar_of(boosted.get());
        // The new card starts at the remembered 0.5, although the job is already at 0.75.
        QCOMPARE(bar->value(), 0.5);
        loop().step(8); // 0.13 s: running and flashing
        QVERIFY(bar->value() > 0.5 && bar->value() < 0.75);
        QVERIFY2(bar->flash() > 1.7, qPrintable(QString::number(bar->flash())));
        loop().step(30); // past 0.6 s
        // The tolerance covers the time stepped since NOW: 48 frames are 0.8 s, which adds 0.8 /
        // 1200, about 0.0007.
        QVERIFY(std::abs(bar->value() - 0.75) < 0.002);
        QVERIFY(std::abs(UiParts::_progress_memory().value(777) - 0.75) < 0.002);
        loop().step(30);
        QCOMPARE(bar->flash(), 1.0);
        boosted.reset();

        // Rebuilt a second later: starts where it was, no jump.
        loop().step(60);
        // By now 138 frames, 2.3 s, have passed, so the job stands near 0.754 against about 0.751
        // in memory. Such a small step forward must not count as a boost.
        std::unique_ptr<QWidget> rebuilt(UiParts::queue_card(building(300 - 2), {}));
        QVERIFY(bar_of(rebuilt.get())->value() > 0.749);
        // Checked in each frame, because a flash could begin and end between two checks that lie
        // further apart.
        for (int i = 0; i < 20; ++i) {
            loop().step();
            QCOMPARE(bar_of(rebuilt.get())->flash(), 1.0);
        }
    }

    void waiting_job_shows_its_move_buttons() {
        // The start lies 100 s ahead, which makes the job a waiting one: no countdown, an empty
        // bar and the move buttons.
        QJsonObject item{{"id", 42},
                         {"kind", "defense"},
                         {"item_key", "rocket_launcher"},
                         {"amount", 5},
                         {"done", 0},
                         {"unit_seconds", 10},
                         {"started_at", iso(NOW + 100)},
                         {"finish_at", iso(NOW + 150)}};
        QList<int> cancelled;
        // The second argument is called with the job's id when the cancel button is clicked. The
        // other tests pass an empty one.
        std::unique_ptr<QWidget> card(UiParts::queue_card(item, [&](int id) { cancelled.append(id); }));
        QCOMPARE(countdown_of(card.get())->text(), QString("wartet"));
        QCOMPARE(bar_of(card.get())->value(), 0.0);
        QCOMPARE(texts(card.get()).first(), QString("rocket_launcher  0/5"));
        KitButton* front = button_with(card.get(), "⤒");
        QVERIFY(front);
        QCOMPARE(front->toolTip(), QString("Als Nächstes bauen"));
        QVERIFY(button_with(card.get(), "▲") && button_with(card.get(), "▼"));
        QVERIFY(front->minimumWidth() >= UI::instance().to_points(34));
        button_with(card.get(), "Abbrechen")->click();
        QCOMPARE(cancelled, QList<int>{42});
    }

    void move_to_front_series() {
        QJsonObject item{{"id", 9},           {"kind", "building"},           {"item_key", "metal_mine"},
                         {"target_level", 2}, {"started_at", iso(NOW + 500)}, {"finish_at", iso(NOW + 900)}};
        CannedServer server;
        int moves = 0;
        // Two moves succeed and the third is refused. A refusal is how the card learns that the
        // job is at the front, so it ends the series without a notice.
        server.answer = [&](const QString& path) {
            if (!path.startsWith("/api/queue/move")) return RequestResult::success(QJsonObject{});
            return ++moves <= 2 ? RequestResult::success(QJsonObject{})
                                : RequestResult::failure("Ganz vorn", 400);
        };
        std::unique_ptr<QWidget> card(UiParts::queue_card(item, {}));
        KitButton* front = button_with(card.get(), "⤒");
        front->click();
        // Already disabled when click() returns, so a second click cannot start another series in
        // parallel.
        QVERIFY(!front->isEnabled());
        // Four frames are about 0.067 s, longer than one answer takes (0.05 s), so the series is
        // past its first move here.
        loop().step(4);
        QVERIFY(!front->isEnabled()); // disabled for the whole series
        QVERIFY(loop().step_until([&] { return front->isEnabled(); }, 60));
        QCOMPARE(server.count("POST /api/queue/move"), 3);
        QVERIFY(server.requests.first().contains(R"({"direction":"up","item_id":9})"));
        // One refresh for the whole series, not one per move.
        QVERIFY(loop().step_until([&] { return server.count("GET /api/overview") == 1; }, 30));
        QVERIFY(notices.isEmpty());

        // The first move already refused: the toast, no refresh.
        moves = 100;
        front->click();
        QVERIFY(loop().step_until([&] { return front->isEnabled(); }, 60));
        // The card shows its own dim text here, not the server's "Ganz vorn".
        QCOMPARE(notices, (QList<QPair<QString, QColor>>{{"Steht schon ganz vorn", UI::TEXT_DIM}}));
        loop().step(10);
        QCOMPARE(server.count("GET /api/overview"), 1);

        // Never refused: it stops after 24 moves.
        server.answer = [](const QString&) { return RequestResult::success(QJsonObject{}); };
        server.delay = 0;
        // The list of requests also holds those of the two series before, so only the difference
        // counts.
        const int before = server.count("POST /api/queue/move");
        front->click();
        QVERIFY(loop().step_until([&] { return front->isEnabled(); }, 120));
        QCOMPARE(server.count("POST /api/queue/move") - before, 24);
    }

    void single_moves_and_a_card_freed_meanwhile() {
        QJsonObject item{{"id", 11},
                         {"kind", "research"},
                         {"item_key", "laser"},
                         {"started_at", iso(NOW + 500)},
                         {"finish_at", iso(NOW + 900)}};
        CannedServer server;
        // The refusal of a single move shows the server's own message in the danger colour, unlike
        // the refusal of a series.
        server.answer = [](const QString& path) {
            return path.startsWith("/api/queue/move") ? RequestResult::failure("Nicht möglich", 409)
                                                      : RequestResult::success(QJsonObject{});
        };
        std::unique_ptr<QWidget> card(UiParts::queue_card(item, {}));
        KitButton* up = button_with(card.get(), "▲");
        up->click();
        QVERIFY(up->isEnabled()); // single moves stay enabled
        QVERIFY(loop().step_until([&] { return !notices.isEmpty(); }, 30));
        QCOMPARE(notices.first(), (QPair<QString, QColor>{"Nicht möglich", UI::DANGER}));

        // Applies to requests made from now on; the refused one has already been answered.
        server.answer = [](const QString&) { return RequestResult::success(QJsonObject{}); };
        button_with(card.get(), "▼")->click();
        QVERIFY(loop().step_until([&] { return server.count("GET /api/overview") == 1; }, 30));
        QVERIFY(server.requests.contains(R"(POST /api/queue/move {"direction":"down","item_id":11})"));

        // Freed while its moves wait: nothing more happens, nothing is touched.
        notices.clear();
        // Both requests are still waiting for their answers when the card is deleted. The answers
        // arrive during the 60 frames, and although they are successes, the missing card means no
        // refresh: the count stays at 1.
        button_with(card.get(), "⤒")->click();
        button_with(card.get(), "▲")->click();
        card.reset();
        loop().step(60);
        QVERIFY(notices.isEmpty());
        QCOMPARE(server.count("GET /api/overview"), 1);
    }
};

int main(int argc, char** argv) {
    TestRowsQueueCard test;
    // The three services must exist before the first test, as initTestCase() already uses Api and
    // GameState.
    return run_orbanel_test(argc, argv, &test, [] {
        Api::create();
        GameState::create();
        UI::create();
    });
}
#include "test_rows_queue_card.moc"
