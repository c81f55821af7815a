// The inventory, boost picker, reward popup and rankings sheet on a canned server in stepped
// frames: grouping and redeeming in place, the redeem body, the boost decisions that reach the
// picker, replies that come after their sheet is gone, the flip-book, and quick category picks.
#include "api.h"
#include "bottom_sheet.h"
#include "flip_book.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_state.h"
#include "inventory_sheet.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "node_groups.h"
#include "rankings_sheet.h"
#include "resources.h"
#include "reward_popup.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "ui.h"
#include "view_contract.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
// The parts of the game screen the sheets use.
class HostStandIn : public GameHost {
public:
    using GameHost::GameHost;
    // The fixed answers describe a screen without place view, dock or coach. Code that asks for
    // one of these gets a null pointer and has to cope with it.
    QString place() const override { return "base"; }
    QString console_id() const override { return console; }
    PlaceView* place_view(const QString&) const override { return nullptr; }
    QWidget* dock() const override { return nullptr; }
    QString bar_side() const override { return "bottom"; }
    double hud_bottom() const override { return 0; }
    bool _console_beside() const override { return false; }
    double _dock_top() const override { return 0; }
    // A tab switch is only written down; no view changes.
    void _switch_tab(const QString& id) override { tabs.append(id); }
    IntroCoachView* coach() const override { return nullptr; }
    // The slot is how tests get hold of a sheet: the openers put the open sheet here, and the
    // tests wait until it is filled.
    QWidget* account_sheet() const override { return slot; }
    void set_account_sheet(QWidget* sheet) override { slot = sheet; }
    // A QPointer turns null by itself when the sheet is deleted. Tests that wait for the next
    // sheet rely on this, since a stale pointer would end their wait at once.
    QPointer<QWidget> slot;
    QString console;
    QStringList tabs;
};

// The redeemed_at key is present and null, which the rules count as not yet redeemed. Without a
// name, the kind serves as the title, as in the row "storage_refill".
QJsonObject item(int id, const QString& kind, const QJsonObject& amount, const QString& name = {}) {
    return {{"id", id},
            {"kind", kind},
            {"name", name.isEmpty() ? kind : name},
            {"amount", amount},
            {"redeemed_at", QJsonValue::Null}};
}

// Filters by isHidden, which asks whether the widget itself was hidden, not whether its parents
// are on screen. The root must not be null, so helpers passing inventory() may only be used while
// the inventory is open.
template <typename T> QList<T*> visible(QWidget* root, const QString& name) {
    QList<T*> out;
    for (T* w : root->findChildren<T*>(name))
        if (!w->isHidden()) out.append(w);
    return out;
}

// A crate that bursts when the test says so.
class CrateStandIn : public RewardStageView {
public:
    // The setters do nothing, so the crate never bursts on its own; the test emits burst at the
    // moment it needs.
    void set_opens(bool) override {}
    void set_drop_in(bool) override {}
    void set_with_sound(bool) override {}
};

// Takes the newest member of the blocker group, so with several popups open it is the last one.
// The result is null when the group is empty or its last member is something other than a popup.
RewardPopup* popup() {
    const QList<QObject*> blockers = NodeGroups::members("coach_block");
    return blockers.isEmpty() ? nullptr : qobject_cast<RewardPopup*>(blockers.last());
}
} // namespace

// One window and one host serve all tests, while each test gets its own server. Time passes only
// as the tests step FrameLoop, which makes delays and animations countable in frames: 60 frames
// are one second.
class TestInventorySheets : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    // The window owns the host through its layout; the QPointer notices when the window takes it
    // along.
    QPointer<HostStandIn> host;
    std::unique_ptr<CannedServer> server;

    // Steps frames until the condition holds and returns false if it never does. The 600 bounds
    // the wait, so a missing reply fails the check instead of hanging the run.
    bool step_until(const std::function<bool()>& done) { return FrameLoop::instance().step_until(done, 600); }
    // Null when the slot is empty and also when it holds something that is no BottomSheet, so a
    // plain null check covers both.
    BottomSheet* inventory() const { return host ? qobject_cast<BottomSheet*>(host->slot.data()) : nullptr; }
    // Rows are counted over the buttons that are not hidden, so row 0 is the first group listed. A
    // row past the end gives null.
    KitButton* redeem_button(int row) const {
        const QList<KitButton*> buttons = visible<KitButton>(inventory(), "inventory_redeem");
        return row < buttons.size() ? buttons[row] : nullptr;
    }
    QStringList row_titles() const {
        QStringList out;
        for (KitLabel* l : visible<KitLabel>(inventory(), "inventory_row_title"))
            out.append(l->text());
        return out;
    }
    // The two frames after the sheet appears are all the time the list gets before callers read
    // its rows. A server delay therefore has to be set after this call, not before.
    void open_inventory() {
        kit_openers().inventory_sheet(host);
        QVERIFY(step_until([this] { return inventory() != nullptr; }));
        FrameLoop::instance().step(2);
    }
    // Deletes sheets and popups outright instead of closing them through their buttons, so no test
    // depends on the closing path of another.
    void close_all() {
        for (QObject* s : NodeGroups::members(BottomSheet::GROUP))
            delete s;
        // Asks popup() anew each round, because a deleted popup leaves the group. Stacked popups
        // go newest first.
        while (RewardPopup* p = popup())
            delete p;
        FrameLoop::instance().step(2);
    }

private slots:
    void initTestCase() {
        create_services();
        window = make_window({390, 844});
        auto* layout = new QVBoxLayout(window);
        // Without margins the host fills the full 390 by 844 pixels of the window.
        layout->setContentsMargins(0, 0, 0, 0);
        host = new HostStandIn(window);
        layout->addWidget(host);
        window->show();
        GameState& state = GameState::instance();
        // These values come back in many expectations: id 7 as planet_id in the redeem body,
        // "Kepler" in the target line, and the caps of 1000 when deciding whether a refill has to
        // wait.
        state.planet = {{"id", 7},
                        {"name", "Kepler"},
                        {"storage", QJsonObject{{"metal", 1000}, {"crystal", 1000}, {"deuterium", 1000}}}};
    }
    // A fresh server per test drops the routes, the recorded calls and the delay of the one
    // before, so counts start at zero.
    void init() { server = std::make_unique<CannedServer>(); }
    // The sheets go first, while the server they talk to still exists.
    void cleanup() {
        close_all();
        server.reset();
    }
    // The host and its layout are children of the window and are deleted with it.
    void cleanupTestCase() { delete window; }

    void groups_redeem_the_first_item_and_refill_in_place() {
        GameState& state = GameState::instance();
        // All three stocks are set exactly to their caps, the smallest amount at which the refill
        // must be blocked.
        state.live_metal = state.live_crystal = state.live_deuterium = 1000;
        QJsonArray items{item(11, "resource_pack", {{"metal", 500}}, "Paket"),
                         item(12, "resource_pack", {{"metal", 500}}, "Paket"),
                         item(13, "resource_pack", {{"metal", 500}}, "Paket"),
                         item(14, "storage_refill", {})};
        // The list is captured by reference, so each load sees what the redeem route below has
        // left of it.
        server->on("GET /api/inventory", [&items](const QJsonValue&) {
            return RequestResult::success(QJsonObject{{"items", items}});
        });
        // Drops the first item, as redeeming id 11 would. The next load then returns two packs,
        // which is what turns ×3 into ×2.
        server->on("POST /api/inventory/redeem", [&items](const QJsonValue&) {
            items.removeAt(0);
            return RequestResult::success(QJsonObject{{"gained", QJsonObject{{"metal", 500}}}});
        });
        open_inventory();
        // Four items give two rows: the equal packs collapse into one with their count.
        QCOMPARE(row_titles(), (QStringList{"Paket  ×3", "storage_refill"}));
        // All stocks at their caps: the refill waits.
        QCOMPARE(redeem_button(1)->text(), QString("Lager voll"));
        QVERIFY(!redeem_button(1)->isEnabled());

        // Redeeming a group must send the id of its first item, 11, and the planet from GameState.
        // The body is read from the recorded call, because the canned reply is the same whatever
        // was sent.
        redeem_button(0)->click();
        QVERIFY(step_until([] { return popup() != nullptr; }));
        QJsonObject body;
        for (const CannedCall& c : server->calls)
            if (c.path == "/api/inventory/redeem") body = c.body.toObject();
        QCOMPARE(body, (QJsonObject{{"item_id", 11}, {"planet_id", 7}}));
        QCOMPARE(popup()->texts(), (QStringList{"+500 Metall", "gutgeschrieben auf Kepler"}));
        QCOMPARE(popup()->art(), RewardPopup::Art::flip_book);
        // The sheet is not reopened here: the new count has to show up in the list that is already
        // open.
        QVERIFY(step_until([this] { return row_titles() == QStringList{"Paket  ×2", "storage_refill"}; }));
        // One stock below its cap: the refill is offered again on the next fill.
        state.live_crystal = 999;
        // The changed stock is read when the list is filled, so the sheet is opened again. Crystal
        // at 999 of 1000 is enough to offer the refill.
        close_all();
        open_inventory();
        QCOMPARE(redeem_button(1)->text(), QString("Einlösen"));
        QVERIFY(redeem_button(1)->isEnabled());
    }

    void popup_closes_on_super() {
        // The empty result has no gains, which reads the same as full stores, and the unknown kind
        // has no flip-book, so the popup falls back to a still picture.
        RewardPopup::show(host, "Paket", "mystery", {});
        QVERIFY(popup());
        QCOMPARE(popup()->art(), RewardPopup::Art::picture);
        QCOMPARE(popup()->texts(), (QStringList{"Lager waren bereits voll", "gutgeschrieben auf Kepler"}));
        popup()->button()->click();
        FrameLoop::instance().step(2);
        QVERIFY(!popup());
    }

    void item_files_are_found_only_for_a_safe_kind() {
        // A kind that climbs out of the effects folder must not reach a flip-book elsewhere.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("assets/game/fx"));
        // With 7 frames per side, 70 pixels make frames of 10 by 10, enough to be accepted as a
        // flip-book.
        QImage sheet(70, 70, QImage::Format_ARGB32);
        sheet.fill(Qt::red);
        QVERIFY(sheet.save(dir.path() + "/assets/game/fx/fx_item_resource_pack_sheet.png"));
        // This is the file the climbing kind would hit: "fx_item_x/../../../outside_sheet.png"
        // inside assets/game/fx resolves to assets/outside_sheet.png. Without it the second popup
        // would show a picture merely because nothing was found there.
        QVERIFY(sheet.save(dir.path() + "/assets/outside_sheet.png"));
        Resources::set_root(dir.path());
        const RewardPopup::Art safe = RewardPopup::show(host, "Paket", "resource_pack", {})->art();
        const RewardPopup::Art climbing = RewardPopup::show(host, "Paket", "x/../../../outside", {})->art();
        // The root is shared by the whole program. It is put back before the comparisons, because
        // a failing QCOMPARE returns at once and would leave the temporary folder set for later
        // tests.
        Resources::set_root({});
        QCOMPARE(safe, RewardPopup::Art::flip_book);
        QCOMPARE(climbing, RewardPopup::Art::picture);
    }

    void crate_holds_the_lines_until_it_bursts() {
        QPointer<CrateStandIn> crate;
        // The opener decides what the popup shows on its stage. This one hands out a crate under
        // the test's control and keeps a pointer to it.
        kit_openers().reward_stage = [&crate](const QString&) { return crate = new CrateStandIn; };
        RewardPopup::show(host, "Friedensschild", "peace_shield",
                          {{"item", QJsonObject{{"amount", QJsonObject{{"hours", 24}}}}}});
        // Reset right after the popup is built and before the first check, so that an early return
        // cannot leave an opener with a reference to a local variable.
        kit_openers().reward_stage = nullptr;
        QVERIFY(popup() && crate);
        QCOMPARE(popup()->art(), RewardPopup::Art::crate);
        QCOMPARE(popup()->art_widget(), crate.data());
        // The texts are already set while the crate is closed; only their opacity hides them.
        QCOMPARE(popup()->texts(),
                 (QStringList{"Schutzschild aktiv: 24 h nicht angreifbar", "gilt für dein gesamtes Konto"}));
        QCOMPARE(popup()->button()->text(), QString("Öffnet …"));
        QVERIFY(!popup()->button()->isEnabled());
        // Each text line has its own opacity effect, so the list holds two values, in the order of
        // the lines.
        const auto opacities = [] {
            QList<double> out;
            for (auto* fade : popup()->findChildren<QGraphicsOpacityEffect*>())
                out.append(fade->opacity());
            return out;
        };
        QCOMPARE(opacities(), (QList<double>{0, 0}));
        // A full second without a burst is longer than the fade needs to start, so the lines are
        // held by the crate and not just by their delay.
        FrameLoop::instance().step(60);
        QCOMPARE(opacities(), (QList<double>{0, 0}));
        // The signal acts directly: the button changes before another frame is stepped.
        emit crate->burst();
        QCOMPARE(popup()->button()->text(), QString("Super!"));
        QVERIFY(popup()->button()->isEnabled());
        // The first line fades in from 0.3 s on, the second 0.14 s later.
        FrameLoop::instance().step(25);
        // 25 frames are about 0.42 s, past the first start at 0.3 s but before the second at 0.44
        // s.
        QVERIFY(opacities()[0] > 0 && opacities()[1] == 0);
        // Together 65 frames, about 1.08 s after the burst, by which time both fades are complete.
        FrameLoop::instance().step(40);
        QCOMPARE(opacities(), (QList<double>{1, 1}));
        // The backdrop closes it at any time.
        QTest::mouseClick(popup()->backdrop(), Qt::LeftButton, {}, QPoint(5, 5));
        FrameLoop::instance().step(2);
        QVERIFY(!popup());
    }

    void boost_without_target_route_redeems_without_queue_id() {
        server->on("GET /api/inventory",
                   RequestResult::success(
                       QJsonObject{{"items", QJsonArray{item(21, "build_boost", {{"percent", 50}})}}}));
        // The body is plain text without an "error" field, so the decision is to go on without a
        // chosen job.
        server->on("GET /api/inventory/boost-targets",
                   RequestResult::failure("Nicht gefunden", 404, QJsonValue("nope")));
        server->on("POST /api/inventory/redeem", RequestResult::success(QJsonObject{}));
        open_inventory();
        redeem_button(0)->click();
        QVERIFY(step_until([this] { return server->count("POST /api/inventory/redeem") == 1; }));
        // The key has to be absent from the body; a queue_id of 0 would fail this check too.
        for (const CannedCall& c : server->calls)
            if (c.path == "/api/inventory/redeem") QVERIFY(!c.body.toObject().contains("queue_id"));
    }

    void picker_closed_redeems_nothing_and_a_card_redeems_its_job() {
        // Two jobs are needed to reach the picker, since a single one would be redeemed without
        // asking. The second is on another planet, 9, than the current 7.
        const QJsonArray targets{QJsonObject{{"queue_id", 31},
                                             {"item_key", "metal_mine"},
                                             {"saves_seconds", 60},
                                             {"remaining_seconds", 100},
                                             {"running", true},
                                             {"planet_id", 7}},
                                 QJsonObject{{"queue_id", 32},
                                             {"item_key", "crystal_mine"},
                                             {"saves_seconds", 30},
                                             {"remaining_seconds", 300},
                                             {"running", false},
                                             {"planet_id", 9},
                                             {"planet_name", "Ost"}}};
        server->on("GET /api/inventory",
                   RequestResult::success(
                       QJsonObject{{"items", QJsonArray{item(22, "build_boost", {{"percent", 50}})}}}));
        server->on("GET /api/inventory/boost-targets",
                   RequestResult::success(QJsonObject{{"targets", targets}}));
        // The reply names the second job whatever is sent, so only the recorded request further
        // down proves which card was taken.
        server->on("POST /api/inventory/redeem",
                   RequestResult::success(QJsonObject{
                       {"boost_seconds", 30}, {"boosted_key", "crystal_mine"}, {"planet_id", 9}}));
        open_inventory();
        // The inventory stays open beneath the picker and is in the same group, so the picker is
        // recognised by the target cards it contains.
        const auto picker = [] {
            for (QObject* s : NodeGroups::members(BottomSheet::GROUP))
                if (!static_cast<QWidget*>(s)->findChildren<QWidget*>("boost_target").isEmpty())
                    return static_cast<BottomSheet*>(s);
            return static_cast<BottomSheet*>(nullptr);
        };
        redeem_button(0)->click();
        QVERIFY(step_until([&] { return picker() != nullptr; }));
        // The row's button is locked while the picker is open, which keeps a second redeem of the
        // same item from starting.
        QVERIFY(!redeem_button(0)->isEnabled());
        picker()->close_button()->click();
        // Closing the picker must release the button again and must not send anything: the item
        // stays in the inventory.
        QVERIFY(step_until([this] { return redeem_button(0)->isEnabled(); }));
        QCOMPARE(server->count("POST /api/inventory/redeem"), 0);

        redeem_button(0)->click();
        QVERIFY(step_until([&] { return picker() != nullptr; }));
        QList<QWidget*> cards = picker()->findChildren<QWidget*>("boost_target");
        QCOMPARE(cards.size(), 2);
        // Each card carries its job's id as a dynamic property, which ties the second card to job
        // 32 before it is tapped.
        QCOMPARE(cards[1]->property("queue_id").toInt(), 32);
        // A tap is a press and a release on the card.
        QTest::mouseClick(cards[1], Qt::LeftButton, {}, cards[1]->rect().center());
        QVERIFY(step_until([this] { return server->count("POST /api/inventory/redeem") == 1; }));
        for (const CannedCall& c : server->calls)
            if (c.path == "/api/inventory/redeem") QCOMPARE(c.body.toObject().value("queue_id").toInt(), 32);
    }

    void replies_after_the_sheet_is_gone_touch_nothing() {
        server->on("GET /api/inventory",
                   RequestResult::success(
                       QJsonObject{{"items", QJsonArray{item(41, "resource_pack", {{"metal", 5}})}}}));
        server->on("POST /api/inventory/redeem",
                   RequestResult::success(QJsonObject{{"gained", QJsonObject{{"metal", 5}}}}));
        open_inventory();
        // Set only now, so that the list has loaded without delay and just the redeem reply is
        // late. Half a second is 30 frames.
        server->delay = 0.5;
        redeem_button(0)->click();
        // Three frames let the request go out while its reply is still far off, so the sheet is
        // deleted in the middle of the wait.
        FrameLoop::instance().step(3);
        delete inventory();
        // A second is twice the delay, so the reply has surely come in. Code that went on using
        // the deleted sheet would do so here.
        FrameLoop::instance().step(60);
        // The single call shows that the request was really sent, so the missing popup is due to
        // the closed sheet and not to a click without effect.
        QCOMPARE(server->count("POST /api/inventory/redeem"), 1);
        QVERIFY(!popup());
        // A ranking load whose sheet closes while it waits.
        server->delay = 0;
        server->on("GET /api/highscore", RequestResult::success(QJsonArray{}));
        kit_openers().rankings_sheet(host, "points");
        QVERIFY(step_until([this] { return qobject_cast<BottomSheet*>(host->slot.data()); }));
        server->delay = 0.5;
        // Choosing another category starts a second load, this time a slow one.
        host->slot->findChild<RankingsSheet*>()->press_chip("fleet");
        FrameLoop::instance().step(3);
        delete host->slot.data();
        FrameLoop::instance().step(60);
        QVERIFY(!host->slot);
        // One load from opening the sheet and one from the chip; the late reply triggers no
        // further request.
        QCOMPARE(server->count("GET /api/highscore"), 2);
    }

    void flip_book_stops_on_its_49th_frame() {
        QImage sheet(700, 700, QImage::Format_ARGB32);
        sheet.fill(Qt::red);
        FlipBook book(sheet, Qt::black);
        book.start();
        QCOMPARE(book.frame(), 0);
        int last = 0, frames = 0;
        // The limit of 1000 frames ends the loop if the book never stops.
        while (book.running() && frames < 1000) {
            FrameLoop::instance().step(1);
            ++frames;
            // From one frame to the next the picture may stay or move on by one, so a skipped
            // picture fails at once.
            QVERIFY(book.frame() == last || book.frame() == last + 1);
            last = book.frame();
        }
        QCOMPARE(book.frame(), 48);
        // 48 ticks of 1/12 s at 60 frames a second, then one more tick stops it.
        QCOMPARE(frames, 49 * 5);
        // Once stopped, the book rests on its last picture and does not wrap round to 0.
        FrameLoop::instance().step(30);
        QCOMPARE(book.frame(), 48);
    }

    void three_quick_picks_end_with_the_third() {
        // Each category answers after its own delay: the first pick's reply comes last.
        const QHash<QString, double> delay{
            {"buildings", 0.6}, {"research", 0.1}, {"fleet", 0.3}, {"points", 0}};
        int calls = 0;
        // The parameters are taken by value because the coroutine still reads path after the
        // co_await, when a reference to the caller's string might be gone.
        Api::instance().set_substitute([&](QString, QString path, QJsonValue) -> QCoro::Task<RequestResult> {
            ++calls;
            // The names carry their category, as in "fleet_1", so the rows on screen later tell
            // which reply they came from. A path without "by" gives an empty key and thus a delay
            // of 0.
            const QString by = QUrlQuery(QUrl(path).query()).queryItemValue("by");
            co_await wait_seconds(delay.value(by));
            if (path.startsWith("/api/highscore/me")) co_return RequestResult::success(QJsonObject{});
            QJsonArray rows;
            for (int i = 1; i <= 5; ++i)
                rows.append(QJsonObject{
                    {"rank", i}, {"username", QString("%1_%2").arg(by).arg(i)}, {"points", 100 - i}});
            co_return RequestResult::success(rows);
        });
        // Opened without a category, the sheet has to settle on "points" by itself.
        kit_openers().rankings_sheet(host, {});
        QVERIFY(step_until([this] { return qobject_cast<BottomSheet*>(host->slot.data()); }));
        RankingsSheet* sheet = host->slot->findChild<RankingsSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->category(), QString("points"));
        // The chip in view sends nothing.
        const int before = calls;
        sheet->press_chip("points");
        FrameLoop::instance().step(5);
        QCOMPARE(calls, before);
        for (const char* key : {"buildings", "research", "fleet"})
            sheet->press_chip(key);
        // Two seconds, well past the slowest reply at 0.6 s.
        FrameLoop::instance().step(120);
        QCOMPARE(sheet->category(), QString("fleet"));
        QCOMPARE(sheet->legend_text(), rankings_rules::category("fleet").legend);
        QStringList names;
        // Labels with an underscore are taken as player names, which leaves headings and numbers
        // out.
        for (QLabel* l : sheet->body()->findChildren<QLabel*>())
            if (l->text().contains('_')) names.append(l->text());
        // The list must not be empty, or a sheet without rows would pass as showing only the
        // fleet.
        QVERIFY2(!names.isEmpty() && names.filter("fleet_").size() == names.size(),
                 qPrintable(names.join(",")));
        // The substitute refers to local variables of this test, so it is removed before they go
        // out of scope.
        Api::instance().set_substitute({});
    }

    void the_place_tile_jumps_to_the_own_row() {
        QJsonArray rows;
        // The own row is number 12 of 20, far enough down that reaching it needs scrolling.
        for (int i = 1; i <= 20; ++i)
            rows.append(QJsonObject{
                {"rank", i}, {"username", QString("p%1").arg(i)}, {"points", 500 - i}, {"is_self", i == 12}});
        server->on("GET /api/highscore", RequestResult::success(rows));
        kit_openers().rankings_sheet(host, "buildings");
        QVERIFY(step_until([this] { return qobject_cast<BottomSheet*>(host->slot.data()); }));
        auto* sheet = qobject_cast<BottomSheet*>(host->slot.data());
        FrameLoop::instance().step(10);
        // value(0) gives null for an empty list, which the next check reports, where indexing
        // would assert.
        QWidget* tile = sheet->findChildren<QWidget*>("highscore_tile").value(0);
        QVERIFY(tile);
        QVERIFY(tile->findChild<QLabel*>() != nullptr);
        QStringList notes;
        for (QLabel* l : tile->findChildren<QLabel*>())
            notes.append(l->text());
        QVERIFY2(notes.contains("von 20 ›"), qPrintable(notes.join("|")));
        // The list has to start at the top, or the later position above 0 would prove nothing
        // about the tap.
        QCOMPARE(sheet->scroll_area()->verticalScrollBar()->value(), 0);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        FrameLoop::instance().step(30);
        QVERIFY(sheet->scroll_area()->verticalScrollBar()->value() > 0);
        // The own row is marked for a while by a graphics effect: it is there 30 frames after the
        // tap and gone 60 frames later.
        QWidget* own = nullptr;
        for (QWidget* w : sheet->findChildren<QWidget*>("highscore_row"))
            if (w->property("highscore_own").toBool()) own = w;
        QVERIFY(own && own->graphicsEffect());
        FrameLoop::instance().step(60);
        QVERIFY(!own->graphicsEffect());
        close_all();
        host->slot = nullptr;
    }

    void podium_keeps_the_first_in_the_middle() {
        // With at most two players the third place is always missing, and with one player the
        // second is too.
        for (int count : {1, 2}) {
            QJsonArray rows;
            for (int i = 1; i <= count; ++i)
                rows.append(
                    QJsonObject{{"rank", i}, {"username", QString("p%1").arg(i)}, {"points", 10 * (3 - i)}});
            server->on("GET /api/highscore", RequestResult::success(rows));
            kit_openers().rankings_sheet(host, "buildings");
            QVERIFY(step_until([this] { return qobject_cast<BottomSheet*>(host->slot.data()); }));
            QWidget* podium = host->slot->findChild<QWidget*>("highscore_podium");
            QVERIFY(podium);
            QLayout* row = podium->layout();
            // The row keeps three entries however few players there are; this is what holds the
            // first place in the middle.
            QCOMPARE(row->count(), 3);
            // Second, first, third: an empty share where a place is missing.
            QCOMPARE(row->itemAt(1)->widget()->property("place").toInt(), 1);
            // An empty share is a layout item without a widget, so widget() is null and the place
            // is read as 0.
            QCOMPARE(row->itemAt(0)->widget() ? row->itemAt(0)->widget()->property("place").toInt() : 0,
                     count == 2 ? 2 : 0);
            QVERIFY(!row->itemAt(2)->widget());
            // The sheet has to go inside the loop, or the next round would find the old one in the
            // slot and check its podium.
            close_all();
            host->slot = nullptr;
        }
    }

    void an_alliance_row_without_a_place_is_unnumbered() {
        QJsonArray rows;
        // The first three alliances go to the podium, so the list below keeps two: number 4 with a
        // rank and number 5 without.
        for (int i = 1; i <= 5; ++i) {
            QJsonObject row{{"name", QString("Allianz %1").arg(i)},
                            {"tag", QString("A%1").arg(i)},
                            {"points", 100 - i},
                            {"members", 2},
                            {"per_member", 40}};
            if (i < 5) row["rank"] = i;
            rows.append(row);
        }
        server->on("GET /api/highscore/alliances", RequestResult::success(QJsonObject{{"alliances", rows}}));
        kit_openers().rankings_sheet(host, "alliances");
        QVERIFY(step_until([this] { return qobject_cast<BottomSheet*>(host->slot.data()); }));
        const QList<QWidget*> list = host->slot->findChildren<QWidget*>("highscore_row");
        QCOMPARE(list.size(), 2);
        // Returns the colour of the first label with exactly this text. Without such a label the
        // colour is invalid, so isValid also tells whether a text is on the row at all.
        const auto colour_of = [](QWidget* row, const QString& text) {
            for (QLabel* l : row->findChildren<QLabel*>())
                if (l->text() == text) return l->palette().color(QPalette::WindowText);
            return QColor();
        };
        // Points are 100 - i, so 96 belongs to alliance 4 and 95 to alliance 5. The ranked row
        // uses the normal text colour for both name and points, the other one dimmer colours.
        QCOMPARE(colour_of(list[0], "Allianz 4"), UI::TEXT);
        QCOMPARE(colour_of(list[0], "96"), UI::TEXT);
        QCOMPARE(colour_of(list[1], "Allianz 5"), QColor::fromRgbF(0.76f, 0.82f, 0.92f));
        QCOMPARE(colour_of(list[1], "95"), UI::TEXT_DIM);
        // Only the numbered row wears a place badge.
        QVERIFY(colour_of(list[0], "4").isValid());
        // A missing rank read as a number would be 0, so this makes sure that no "0" is shown in
        // place of a badge.
        QVERIFY(!colour_of(list[1], "0").isValid());
        close_all();
        host->slot = nullptr;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestInventorySheets)
#include "test_inventory_sheets.moc"
