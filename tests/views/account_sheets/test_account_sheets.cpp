// The production, menu, account and sound sheets against a canned server on the stepped clock:
// the power debounce and its lifetime, the planet switcher, the abandon row, the account sheet's
// fields and two-tap buttons, linking platform accounts through fake plug-ins, the sound gains
// through the settings file and the secret on the clipboard.
#include "account_sheet.h"
#include "api.h"
#include "apple_services_test.h"
#include "bottom_sheet.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "menu_sheet.h"
#include "node_groups.h"
#include "pace.h"
#include "production_sheet.h"
#include "secret_clipboard.h"
#include "settings_file.h"
#include "shell_test_support.h"
#include "sound_details_sheet.h"
#include "thin_bar.h"
#include "ui.h"
#include "view_contract.h"
#include "wall_clock.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The smallest game screen a sheet needs: its slot and no coach.
class SlotHost : public GameHost {
public:
    using GameHost::GameHost;
    QString place() const override { return "base"; }
    QString console_id() const override { return {}; }
    PlaceView* place_view(const QString&) const override { return nullptr; }
    QWidget* dock() const override { return nullptr; }
    QString bar_side() const override { return "unten"; }
    double hud_bottom() const override { return 0; }
    bool _console_beside() const override { return false; }
    double _dock_top() const override { return 0; }
    void _switch_tab(const QString&) override {}
    IntroCoachView* coach() const override { return nullptr; }
    // The slot through which the host and its sheets find each other. The cases read it to see
    // whether a sheet is open, and slot_content() goes through it.
    QWidget* account_sheet() const override { return _sheet; }
    void set_account_sheet(QWidget* sheet) override { _sheet = sheet; }

private:
    // Does not own the sheet. It turns null when the sheet is deleted, so account_sheet() then
    // reports an empty slot and never a dangling pointer.
    QPointer<QWidget> _sheet;
};

// A planet in good order: 500 of 10000 in store and full efficiency, so no shortage shows until a
// reply brings one. There are power factors for two mines only, which decides the sliders the
// production sheet offers. The metal setting can be chosen, so that a reply can be told from the
// starting state.
QJsonObject planet_record(int id, const QString& name, int metal_power = 100) {
    return {{"id", id},
            {"name", name},
            {"class_name", "Gemäßigt"},
            {"storage", QJsonObject{{"metal", 10000}, {"crystal", 10000}, {"deuterium", 10000}}},
            {"resources", QJsonObject{{"metal", 500}, {"crystal", 500}, {"deuterium", 0}}},
            {"production", QJsonObject{{"metal_per_hour", 600}, {"efficiency_factor", 1.0}}},
            {"power_factors", QJsonObject{{"metal_mine", metal_power}, {"crystal_mine", 100}}}};
}

// Finds the first button whose text matches exactly, or null. Some buttons change their text when
// pressed, so a case that goes on using one keeps the pointer instead of searching again.
KitButton* button_with(QWidget* root, const QString& text) {
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The texts keep the order in which findChildren() gives the labels; the linking case reads the
// order of the sections from it.
QStringList label_texts(QWidget* root) {
    QStringList texts;
    for (KitLabel* l : root->findChildren<KitLabel*>())
        texts.append(l->text());
    return texts;
}

} // namespace

// Window, host and the game's services live for the whole run, while each case gets a new server,
// a fixed time and the same three planets from init(). Time passes only as far as a case steps the
// frame loop. A typical case sets the server's answers, opens a sheet, presses something, steps,
// and then looks at the sheet, the notices and the calls that the server recorded.
class TestAccountSheets : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    // A child of the window, which frees it.
    SlotHost* host = nullptr;
    // Made anew for each case, so answers and call counts never carry over.
    std::unique_ptr<CannedServer> server;
    // Filled through GameState's notice signal. This is how a case sees the messages meant for the
    // player.
    QStringList notices;

    // 60 frames make one second, so step(30) passes half a second for timers and delayed replies.
    void step(int frames = 1) { FrameLoop::instance().step(frames); }
    // Null when the slot is empty and also when it holds something other than a bottom sheet, so
    // it can serve directly as the condition of step_until().
    QWidget* slot_content() const {
        auto* sheet = qobject_cast<BottomSheet*>(host->account_sheet());
        return sheet ? sheet->content() : nullptr;
    }

private slots:
    void initTestCase() {
        create_services();
        // Created only if it is not there yet, as another setup step may have done so.
        if (!Pace::exists()) Pace::create();
        window = make_window({390, 844});
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new SlotHost(window);
        layout->addWidget(host);
        window->show();
        // Connected once for the whole run. Done in init(), every further case would add another
        // connection and each notice would be recorded several times.
        connect(&GameState::instance(), &GameState::notice, this,
                [this](QString text) { notices.append(text); });
    }
    void init() {
        // The times in the canned replies are worked out from this same second, so the waits shown
        // come out exact.
        WallClock::set(1'800'000'000);
        notices.clear();
        server = std::make_unique<CannedServer>();
        GameState& state = GameState::instance();
        state.apply_planet(planet_record(11, "Heimatwelt"));
        // Planet 11 is the home and the current one. The other two can be given up or switched to,
        // and the markup in the name of 12 is there for the plain-text check.
        state.planets = QJsonArray{
            QJsonObject{
                {"id", 11}, {"name", "Heimatwelt"}, {"system", 4}, {"position", 5}, {"is_home", true}},
            QJsonObject{{"id", 12}, {"name", "<b>Kolonie</b>"}, {"system", 4}, {"position", 7}},
            QJsonObject{{"id", 13}, {"name", "Außenposten"}, {"system", 9}, {"position", 2}}};
    }
    void cleanup() {
        // The linking case begins by checking a sheet without plug-ins, so none may be left over.
        // Qt Test runs cleanup() after a failed case too.
        AppleServices::set_plugins(nullptr);
        server.reset();
        sheet_slot_free();
        // Lets work that was put off until a later frame run now, while the time is still the
        // fixed one, and not in the next case.
        step(2);
        WallClock::reset();
    }
    void cleanupTestCase() { delete window; }

    void sheet_slot_free() {
        // Deletes at once instead of through deleteLater(), so a sheet is gone when this returns,
        // with no frame in between. The two closing cases depend on that.
        for (QObject* sheet : NodeGroups::members(BottomSheet::GROUP))
            delete sheet;
    }

    // The slider sends nothing itself. Each change starts the wait of SEND_DELAY again, and only
    // the value that stands when it runs out goes to the server. The reply then has to reach both
    // the open sheet and the game state.
    void power_change_is_sent_once_after_the_last_step() {
        int sent = 0;
        server->on("POST /api/planet/power", [&sent](const QJsonValue& body) {
            ++sent;
            // Sends back the percentage it was given. The 50 read from the state at the end can
            // thus only come from the reply, since init() put 100 there.
            QJsonObject reply = planet_record(11, "Heimatwelt", body["percent"].toInt());
            reply["production"] = QJsonObject{{"metal_per_hour", 300},
                                              {"efficiency_factor", 0.875},
                                              {"energy_produced", 100},
                                              {"energy_consumed", 140},
                                              {"energy_balance", -40}};
            return RequestResult::success(reply);
        });
        ProductionSheet* sheet = ProductionSheet::open(host);
        QVERIFY(sheet);
        QSlider* slider = sheet->slider("metal_mine");
        QVERIFY(slider);
        // The record has no power factor for this building, so the sheet has no slider for it.
        QVERIFY(!sheet->slider("deuterium_synth"));
        // Dragging from 100 to 50 through every step.
        for (int v = 95; v >= 50; v -= 5) {
            // Three frames between steps, ten steps in all. A wait that was not started again by
            // each step would run out along the way or too early after the last one.
            step(3);
            slider->setValue(v);
        }
        // The label follows the slider at once, without waiting for the server.
        QCOMPARE(sheet->setting("metal_mine")->text(), QString("50 %"));
        // Ends two frames before the wait is over. The four frames after it cross that edge, and
        // exactly one request must have gone out.
        step(int(ProductionSheet::SEND_DELAY * 60) - 2);
        QCOMPARE(sent, 0);
        step(4);
        QCOMPARE(sent, 1);
        QCOMPARE(server->calls.last().body["percent"].toInt(), 50);
        QCOMPARE(server->calls.last().body["key"].toString(), QString("metal_mine"));
        // The default of true makes a body without this field fail as well as one that asks for a
        // preview.
        QCOMPARE(server->calls.last().body["preview"].toBool(true), false);
        step(2);
        QVERIFY(!sheet->shortage_label()->isHidden());
        QCOMPARE(sheet->shortage_label()->text(), QString("⚠ Energiemangel — die Minen laufen auf 87 %"));
        QCOMPARE(sheet->energy_value()->text(), QString("40 fehlen"));
        // The shortage has to show in the colours of the text and the bar too. The bar stays at
        // 1.0 although 140 of 100 are used.
        QCOMPARE(sheet->energy_value()->palette().color(QPalette::WindowText), UiColors::DANGER);
        QCOMPARE(sheet->energy_bar()->value(), 1.0);
        QCOMPARE(sheet->energy_bar()->colour(), UiColors::DANGER);
        // The reply's 300 per hour has replaced the 600 the sheet was opened with.
        QVERIFY(sheet->detail("metal")->text().startsWith("+300/Stunde"));
        QCOMPARE(GameState::instance().planet.value("power_factors")["metal_mine"].toInt(), 50);
    }

    // The pending send belongs to the sheet and has to end with it. The change is made, five
    // frames pass, the sheet is deleted, and a further second must bring no request.
    void closing_before_the_timer_sends_nothing() {
        server->on("POST /api/planet/power", RequestResult::success(planet_record(11, "Heimatwelt")));
        QPointer<ProductionSheet> sheet = ProductionSheet::open(host);
        sheet->slider("crystal_mine")->setValue(40);
        step(5);
        sheet_slot_free();
        step(60);
        // The QPointer proves that the sheet really was deleted; otherwise the missing request
        // would say nothing about its lifetime.
        QVERIFY(!sheet);
        QCOMPARE(server->count("POST /api/planet/power"), 0);
    }

    void a_reply_after_closing_reaches_only_the_state() {
        // Half a second is 30 frames, enough time to delete the sheet between request and reply.
        server->delay = 0.5;
        server->on("POST /api/planet/power", RequestResult::success(planet_record(11, "Umbenannt", 30)));
        QPointer<ProductionSheet> sheet = ProductionSheet::open(host);
        sheet->slider("metal_mine")->setValue(30);
        // Just past the wait: the request is out, but its reply is still on the way.
        step(int(ProductionSheet::SEND_DELAY * 60) + 2);
        QCOMPARE(server->count("POST /api/planet/power"), 1);
        sheet_slot_free();
        step(2);
        QVERIFY(!sheet);
        // Together with the two frames before, 42 frames, more than the 30 the reply takes.
        step(40);
        // The planet had another name before, so the new one shows that the reply was still
        // applied. The handler must do this without touching the deleted sheet.
        QCOMPARE(GameState::instance().planet.value("name").toString(), QString("Umbenannt"));
    }

    // Two parts: the links, which go through the openers shared by the whole program, and the mode
    // switch, first refused and then accepted.
    void menu_links_and_play_mode_switch() {
        int alliance_opened = 0;
        kit_openers().open_alliance = [&alliance_opened](QWidget*) { ++alliance_opened; };
        // Kept so that it can be put back. The opener is empty only while the menu is being built.
        const KitOpeners::HostAction bounties = kit_openers().open_bounties;
        kit_openers().open_bounties = {};
        GameState::instance().play_mode = QJsonObject{{"mode", "pvp"}};
        GameState::instance().rank = QJsonObject{{"rank", 2}, {"title", "Leutnant"}, {"free_points", 3}};
        menu_sheet::open_menu(host);
        kit_openers().open_bounties = bounties;
        QWidget* menu = slot_content();
        QVERIFY(button_with(menu, "Kommandantenbaum (3 frei)"));
        // An opener not filled: the button stays and does nothing.
        button_with(menu, "Kopfgelder")->click();
        step(2);
        // The same content as before: a link without an opener must not close the menu either.
        QCOMPARE(slot_content(), menu);
        // A filled one frees the menu first, then opens.
        button_with(menu, "Allianz")->click();
        step(2);
        QCOMPARE(alliance_opened, 1);
        // Empty because the menu was deleted and the host's pointer cleared itself.
        QVERIFY(!host->account_sheet());
        // The function stored here refers to a local counter, so it has to go before this case
        // returns.
        kit_openers().open_alliance = {};

        // A refused switch leaves the button usable; an accepted one rebuilds the menu.
        server->on("POST /api/mode", RequestResult::failure("Später", 400));
        // Three frames of delay, so the button can be seen disabled between the press and the
        // reply. Six frames then cover it.
        server->delay = 0.05;
        menu_sheet::open_menu(host);
        menu = slot_content();
        QVERIFY(!button_with(menu, "PVP  (aktiv)")->isEnabled());
        KitButton* pve = button_with(menu, "PVE");
        pve->click();
        // Disabled while the request runs, so a second tap cannot send the switch twice.
        QVERIFY(!pve->isEnabled());
        step(6);
        QCOMPARE(notices.last(), QString("Später"));
        QVERIFY(pve->isEnabled());
        // Takes the place of the refusal set for the same route above.
        server->on("POST /api/mode", RequestResult::success(QJsonObject{{"mode", "pve"}}));
        pve->click();
        step(8);
        QCOMPARE(notices.last(), QString("Spielmodus gewechselt: PVE"));
        QCOMPARE(GameState::instance().play_mode["mode"].toString(), QString("pve"));
        // Compared as an address and not used: the old content may already be gone.
        QVERIFY(slot_content() != menu);
        QVERIFY(button_with(slot_content(), "PVE  (aktiv)"));
    }

    // The list marks the current planet and offers the others for opening. A tap on another one
    // closes the sheet and loads that planet through the overview request.
    void planet_switcher_lists_and_switches() {
        server->on("GET /api/overview",
                   RequestResult::success(QJsonObject{{"planet", planet_record(13, "Außenposten")}}));
        menu_sheet::open_planet_switcher(host);
        QWidget* content = slot_content();
        QVERIFY(content);
        QStringList texts;
        for (KitLabel* l : content->findChildren<KitLabel*>()) {
            texts << l->text();
            // Planet names are not fixed texts. A label that detects rich text by itself would
            // turn the colony's tags into bold type and hide them.
            QCOMPARE(l->textFormat(), Qt::PlainText);
        }
        QVERIFY(texts.contains("3 Kolonien"));
        QVERIFY(texts.contains("<b>Kolonie</b>"));
        QVERIFY(texts.contains("aktiv"));
        // Two of the three planets can be opened; the third is the current one and says "aktiv"
        // instead.
        QCOMPARE(texts.count("öffnen"), 2);
        // A tap on the current planet does nothing; one on another switches.
        QWidget* current = content->findChild<QWidget*>("planet_row_11");
        QTest::mouseClick(current, Qt::LeftButton);
        step(6);
        QCOMPARE(server->count("GET /api/overview"), 0);
        // The tap on the current planet must not close the sheet either.
        QVERIFY(host->account_sheet());
        QWidget* other = content->findChild<QWidget*>("planet_row_13");
        QTest::mousePress(other, Qt::LeftButton);
        QTest::mouseRelease(other, Qt::LeftButton);
        step(6);
        QVERIFY(!host->account_sheet());
        // The sheet closes first and the request may follow some frames later, so it is waited for
        // instead of counted right away.
        QVERIFY(
            FrameLoop::instance().step_until([this] { return server->count("GET /api/overview") > 0; }, 60));
    }

    void abandon_row_arms_fails_and_succeeds() {
        // Owns the control, which is tested on its own without a sheet, and frees it when the case
        // ends.
        QWidget holder;
        auto* row = new AbandonControl(host, 12, "Kolonie [4:7]", &holder);
        QVERIFY(row->warning()->isHidden());
        server->on("POST /api/planet/abandon",
                   RequestResult::failure("Von diesem Planeten sind Flotten unterwegs", 400));
        row->button()->click();
        // The first press only arms the row and shows the warning; no request goes out.
        QCOMPARE(server->count("POST /api/planet/abandon"), 0);
        QVERIFY(!row->warning()->isHidden());
        QCOMPARE(row->button()->text(), QString("Wirklich aufgeben? Nochmal tippen"));
        row->button()->click();
        step(2);
        QCOMPARE(server->count("POST /api/planet/abandon"), 1);
        QCOMPARE(notices.last(), QString("Von diesem Planeten sind Flotten unterwegs"));
        // After the refusal all three are back at the start: text, hidden warning and a usable
        // button.
        QCOMPARE(row->button()->text(), QString("Kolonie [4:7] aufgeben"));
        QVERIFY(row->warning()->isHidden());
        QVERIFY(row->button()->isEnabled());

        server->on("POST /api/planet/abandon",
                   RequestResult::success(QJsonObject{
                       {"refund", QJsonObject{{"metal", 90}}}, {"rate", 0.3}, {"home_planet", 11}}));
        server->on("GET /api/overview",
                   RequestResult::success(QJsonObject{{"planet", planet_record(11, "Heimatwelt")}}));
        // Pressed twice again, because the refusal took back the confirmation.
        row->button()->click();
        row->button()->click();
        step(2);
        // The reply names only metal, so the other two appear as 0.
        QCOMPARE(
            notices.last(),
            QString("Kolonie [4:7] aufgegeben — zurück kamen 90 Metall, 0 Kristall, 0 Deuterium (30 %)"));
        QVERIFY(
            FrameLoop::instance().step_until([this] { return server->count("GET /api/overview") > 0; }, 60));
        // The path of each call is searched as well, because the planet asked for stands in the
        // query. It must be 11, the home planet from the reply, and not the colony 12 that was
        // given up.
        bool home_fetched = false;
        for (const CannedCall& call : server->calls)
            home_fetched = home_fetched || call.path == "/api/overview?planet_id=11";
        QVERIFY(home_fetched);
    }

    void account_sheet_fields_and_two_taps() {
        // The sheet asks for this before it shows. A failure must neither keep it from opening nor
        // lock the vacation button.
        server->on("GET /api/vacation", RequestResult::failure("kaputt", 500));
        server->on("POST /api/account/delete", RequestResult::failure("Passwort falsch", 400));
        AccountSheet::open(host);
        // The content arrives only after frames have been stepped, so it is waited for, for at
        // most a second.
        QVERIFY(FrameLoop::instance().step_until([this] { return slot_content() != nullptr; }, 60));
        auto* sheet = qobject_cast<AccountSheet*>(slot_content());
        QVERIFY(sheet);
        // A failed vacation request: startable, two presses.
        QVERIFY(sheet->vacation_button()->isEnabled());
        QCOMPARE(sheet->rename_field()->maxLength(), 30);
        QCOMPARE(sheet->code_field()->maxLength(), 6);
        // Filled with the current name, so pressing the button without a change is an ordinary
        // case.
        QCOMPARE(sheet->rename_field()->text(), QString("Heimatwelt"));
        // Two colonies to give up.
        QCOMPARE(sheet->findChildren<AbandonControl*>().size(), 2);

        // Renaming to blanks or the same name sends nothing.
        KitButton* rename = button_with(sheet, "Umbenennen");
        sheet->rename_field()->setText("   ");
        rename->click();
        sheet->rename_field()->setText(" Heimatwelt ");
        // Trimmed, this is the old name again; without the trimming it would pass as a new one.
        rename->click();
        step(2);
        QCOMPARE(server->count("POST /api/planet/rename"), 0);

        // Deletion: the first press only asks; a refusal asks again.
        KitButton* del = sheet->delete_button();
        del->click();
        QCOMPARE(server->count("POST /api/account/delete"), 0);
        QCOMPARE(del->text(), QString("Wirklich? Alles geht verloren — nochmal tippen"));
        del->click();
        step(2);
        QCOMPARE(server->count("POST /api/account/delete"), 1);
        // The refusal brings back the first text, so the next press asks again.
        QCOMPARE(del->text(), QString("Konto endgültig löschen"));
        QVERIFY(del->isEnabled());
        del->click();
        step(2);
        // Still one: the third press armed the button again and sent nothing.
        QCOMPARE(server->count("POST /api/account/delete"), 1);
    }

    // Plug-ins decide whether the section exists at all, so the case opens the sheet without them
    // and then with them. After that it takes each button through its way: sign in on the
    // platform, send the proof, show the result, and become usable again.
    void link_section_follows_the_platform_plugins() {
        server->on("GET /api/vacation", RequestResult::success(QJsonObject{}));
        // Without plug-ins there is nothing to link.
        AccountSheet::open(host);
        QVERIFY(FrameLoop::instance().step_until([this] { return slot_content() != nullptr; }, 60));
        QVERIFY(!label_texts(slot_content()).contains("Verknüpfen"));
        QVERIFY(!button_with(slot_content(), "Apple-Konto verknüpfen"));
        QVERIFY(!button_with(slot_content(), "Game Center verknüpfen"));

        auto plugins = std::make_unique<TestSignInPlugins>();
        // Kept here and handed over by address, so their replies can still be changed after the
        // sheet has been opened.
        FakeSignInPlugin apple, gc;
        apple.reply("authorize", QVariantMap{{"identity_token", "idt"}});
        gc.reply("authenticate", QVariantMap{{"result", "ok"}, {"player_id", "G:1"}});
        gc.reply("request_identity_verification_signature",
                 QVariantMap{{"result", "ok"},
                             {"public_key_url", "https://gc.example/key"},
                             {"signature", "c2ln"},
                             {"salt", "c2FsdA"},
                             {"timestamp", 1700}});
        plugins->add("SignInWithApple", &apple);
        plugins->add("GameCenter", &gc);
        AppleServices::set_plugins(std::move(plugins));
        server->on("POST /api/link/apple", RequestResult::success(QJsonObject{}));
        server->on("POST /api/link/gamecenter",
                   RequestResult::failure("Schon mit einem anderen Konto verknüpft", 409));
        // Six frames, so the disabled button can be seen before the reply.
        server->delay = 0.1;
        // Opened a second time, as the sheet from before was built without plug-ins.
        AccountSheet::open(host);
        // Waits for the button and not just for any content: the earlier sheet may still fill the
        // slot for some frames.
        QVERIFY(FrameLoop::instance().step_until(
            [this] { return slot_content() && button_with(slot_content(), "Apple-Konto verknüpfen"); }, 60));
        QWidget* sheet = slot_content();
        // The section stands between the password and the planet.
        const QStringList texts = label_texts(sheet);
        QVERIFY(texts.indexOf("Passwort ändern") < texts.indexOf("Verknüpfen"));
        QVERIFY(texts.indexOf("Verknüpfen") < texts.indexOf("Planet"));

        KitButton* link_apple = button_with(sheet, "Apple-Konto verknüpfen");
        link_apple->click();
        // Disabled from the press until the reply, so one sign-in cannot be sent twice.
        QVERIFY(!link_apple->isEnabled());
        QVERIFY(FrameLoop::instance().step_until([this] { return notices.contains("Apple-Konto verknüpft"); },
                                                 60));
        QCOMPARE(server->count("POST /api/link/apple"), 1);
        // The body holds the token and nothing else.
        QCOMPARE(server->calls.last().body.toObject(), QJsonObject({{"identity_token", "idt"}}));
        QVERIFY(link_apple->isEnabled());

        // The proof goes to the server unchanged; a refusal shows the server's text.
        KitButton* link_gc = button_with(sheet, "Game Center verknüpfen");
        link_gc->click();
        QVERIFY(!link_gc->isEnabled());
        QVERIFY(FrameLoop::instance().step_until(
            [this] { return notices.contains("Schon mit einem anderen Konto verknüpft"); }, 60));
        QCOMPARE(server->calls.last().path, QString("/api/link/gamecenter"));
        // The player id comes from the first plug-in call and the other four fields from the
        // second. The plug-in's own "result" is left out.
        QCOMPARE(server->calls.last().body.toObject(),
                 QJsonObject({{"player_id", "G:1"},
                              {"public_key_url", "https://gc.example/key"},
                              {"signature", "c2ln"},
                              {"salt", "c2FsdA"},
                              {"timestamp", 1700}}));
        QVERIFY(link_gc->isEnabled());
        // A refusal must not be followed by the message of success.
        QCOMPARE(notices.count("Game Center verknüpft"), 0);

        // Cancelled on the platform: nothing sent, nothing shown, the button usable again.
        apple.reply("authorize", QVariantMap{{"result", "cancelled"}});
        gc.reply("authenticate", QVariantMap{{"result", "cancelled"}});
        // Counted before the presses, because the earlier notices are still in the list.
        const qsizetype shown = notices.size();
        link_apple->click();
        link_gc->click();
        QVERIFY(FrameLoop::instance().step_until(
            [&] { return link_apple->isEnabled() && link_gc->isEnabled(); }, 60));
        // Half a second more, so a request or notice that came late would still be caught by the
        // counts below.
        FrameLoop::instance().step(30);
        QCOMPARE(server->count("POST /api/link/apple"), 1);
        QCOMPARE(server->count("POST /api/link/gamecenter"), 1);
        QCOMPARE(notices.size(), shown);
        // Cancelling leaves the same sheet open and does not build a new one.
        QCOMPARE(slot_content(), sheet);
    }

    void vacation_waits_and_rebuilds() {
        // One day after the time set in init(), so the wait reads as exactly one day.
        const QString soon =
            QDateTime::fromSecsSinceEpoch(1'800'000'000 + 86400, Qt::UTC).toString(Qt::ISODate);
        server->on("GET /api/vacation", RequestResult::success(QJsonObject{{"vacation_available_at", soon}}));
        AccountSheet::open(host);
        QVERIFY(FrameLoop::instance().step_until([this] { return slot_content() != nullptr; }, 60));
        auto* sheet = qobject_cast<AccountSheet*>(slot_content());
        QVERIFY(!sheet->vacation_button()->isEnabled());
        // The sheet offers no access to this line, so all its labels are searched.
        bool warned = false;
        for (KitLabel* l : sheet->findChildren<KitLabel*>())
            warned = warned || l->text() == "Nächster Urlaub möglich in 1t 00h 00m.";
        QVERIFY(warned);
    }

    // Follows a gain from the slider into the file and back. The second sound is never touched and
    // shows that its own default of 40 % survives both the change and the reset.
    void sound_gains_default_and_reset_through_the_settings_file() {
        SoundDetailsSheet* sheet = SoundDetailsSheet::open(host);
        QCOMPARE(sheet->value_label("reward")->text(), QString("70 %"));
        QCOMPARE(sheet->value_label("harbor_traffic")->text(), QString("40 %"));
        // The slider counts in steps, not in percent: position 20 reads as 100 % and is saved as a
        // gain of 1.0.
        sheet->slider("reward")->setValue(20); // 100 %
        QCOMPARE(sheet->value_label("reward")->text(), QString("100 %"));
        {
            // Read while the sheet is still open: the change is saved at once and not when the
            // sheet closes.
            SettingsFile file("settings.cfg");
            QVERIFY(file.load());
            QCOMPARE(file.value("sfx", "reward").toDouble(), 1.0);
        }
        sheet->reset();
        QCOMPARE(sheet->value_label("reward")->text(), QString("70 %"));
        QCOMPARE(notices.last(), QString("Klang-Einstellungen zurückgesetzt"));
        // What a restart reads back.
        SettingsFile file("settings.cfg");
        QVERIFY(file.load());
        // A separate object filled from the file alone, so the running UI's values cannot hide
        // something that was not saved.
        SoundSettings reread;
        reread.read_from(file);
        QCOMPARE(reread.gain_for("reward"), 0.7);
        QCOMPARE(reread.gain_for("harbor_traffic"), 0.4);
    }

    // Covers both ends of the clearing: a secret that is still on the clipboard goes, while a text
    // that replaced it stays.
    void setup_secret_is_marked_and_cleared_after_a_minute() {
        const QString uri = "otpauth://totp/Orbanel:pilot?secret=ABC&issuer=Orbanel";
        server->on("POST /api/2fa/setup",
                   RequestResult::success(QJsonObject{{"secret", "ABC"}, {"uri", uri}}));
        server->on("GET /api/vacation", RequestResult::success(QJsonObject{}));
        AccountSheet::open(host);
        QVERIFY(FrameLoop::instance().step_until([this] { return slot_content() != nullptr; }, 60));
        // The press asks the server, and the address from the reply is copied without a further
        // tap.
        button_with(slot_content(), "2FA einrichten")->click();
        step(2);
        QClipboard* clipboard = QGuiApplication::clipboard();
        QCOMPARE(clipboard->text(), uri);
        // The mark is a second format next to the text in the same clipboard entry, so pasting
        // works as usual.
        QCOMPARE(clipboard->mimeData()->data(secret_clipboard::HINT_FORMAT), QByteArray("secret"));
        // Frames again, 60 to the second. With the two stepped before, this ends eight frames
        // short of the time; the 20 after it pass it by twelve.
        step(int(secret_clipboard::CLEAR_AFTER * 60) - 10);
        QCOMPARE(clipboard->text(), uri);
        step(20);
        QCOMPARE(clipboard->text(), QString());

        // Something else copied meanwhile stays.
        secret_clipboard::put("geheim");
        // Replaces the secret before its time is up. The clearing must look at what the clipboard
        // holds then, or it would delete the user's own text.
        clipboard->setText("Einkaufsliste");
        step(int(secret_clipboard::CLEAR_AFTER * 60) + 10);
        QCOMPARE(clipboard->text(), QString("Einkaufsliste"));
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestAccountSheets)
#include "test_account_sheets.moc"
