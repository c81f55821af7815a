// The root screen against a canned server: the boot's ways to the login and game screens, the
// loading overlay's timing on the stepped clock, the screen swap, toasts, the safe area, the back
// key and check scenes started by `--scene=`.
#include "api.h"
#include "audio/audio_player.h"
#include "class_registry.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "loading_overlay.h"
#include "overlay_layer.h"
#include "login_screen.h"
#include "resources.h"
#include "root_screen.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "toast_layer.h"
#include "ui.h"
#include "user_args.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <cstdlib>

namespace {
// Empty widget that the class registry creates for the `root=CheckScene` line of the scene files
// written below.
class CheckScene : public QWidget {};

// The catalogue answer. A test that does not register it gets a 404 there, and its boot ends on
// the login screen with an error text.
const QJsonObject GAMEDATA{{"buildings", QJsonArray{}}, {"universe", QJsonObject{{"systems", 400}}}};
const QJsonObject PLANET{{"id", 7}, {"name", "Kepler"}, {"system", 21}, {"position", 4},
                         {"resources", QJsonObject{{"metal", 500}, {"crystal", 300}, {"deuterium", 100}}},
                         {"storage", QJsonObject{{"metal", 10000}, {"crystal", 10000}, {"deuterium", 10000}}}};
} // namespace

// Drives a real RootScreen frame by frame while a CannedServer answers its requests. One window
// serves all slots, and each slot gets a fresh root in it, with options and session cleared
// before. Most slots call start(), step until a screen or widget is there, and then compare
// widgets or times on the stepped clock. What a slot changes beyond the root, such as the resource
// folder or the window's size, it has to put back itself.
class TestRootScreen : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    // A guarded pointer, since the root can go away by itself: a check scene replaces it. It then
    // reads null, and deleting it again does nothing.
    QPointer<RootScreen> root;

    // Also called inside tests that need a second root. The old one goes first, so the window
    // never holds two, and a signal spy has to be attached again afterwards.
    void make_root() {
        delete root.data();
        root = new RootScreen(window);
        window->layout()->addWidget(root);
        root->show();
    }
    // Steps frames until `done`. Past the frame budget it goes on stepping, 2 ms apart, while the
    // loader threads may still be decoding the preloaded pictures (wall time on a busy machine).
    bool step_until(const std::function<bool()>& done, int frames = 600) {
        // The default of 600 frames is 10 s at 60 frames a second. `frames` is no hard limit, as
        // the loop below steps on for up to 30 s of real time. A test that needs an upper bound
        // has to compare now() itself.
        if (FrameLoop::instance().step_until(done, frames)) return true;
        QElapsedTimer wall;
        wall.start();
        while (!done() && wall.elapsed() < 30000) {
            QThread::msleep(2);
            FrameLoop::instance().step();
        }
        // Asks once more, because the last step may have met the condition just as the time ran
        // out.
        return done();
    }
    // Seconds on the frame clock. Differences between two readings measure the program's own
    // timing and not the speed of the machine.
    double now() const { return FrameLoop::instance().time(); }

private slots:
    void initTestCase() {
        create_services();
        // The class has to be known by name before a scene file can ask for it.
        ClassRegistry::add("CheckScene", [] { return new CheckScene; });
        window = make_window({390, 844});
        // make_root() puts the root into this layout. Without margins the root covers the whole
        // window, which the test of the screen edges relies on.
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void init() {
        UserArgs::set({});
        Api::instance().logout(); // no session, and a state that no earlier test's refreshes run on
        make_root();
    }
    // The extra frames let work put off to a later frame, such as freeing a replaced screen, run
    // before the next test starts.
    void cleanup() {
        delete root.data();
        FrameLoop::instance().step(2);
    }
    void cleanupTestCase() { delete window; }

    void overlay_keeps_its_minimum_and_fades() {
        root->show_overlay();
        QPointer<LoadingOverlay> overlay = root->loading_overlay();
        QVERIFY(overlay);
        // Below the toasts' 4000, so a toast is seen over the loading overlay.
        QCOMPARE(OverlayLayer::z_of(overlay), 3900);
        const double shown = now();
        root->set_progress(0.5, "Lade Grafiken …");
        QCOMPARE(overlay->label_text(), QString("Lade Grafiken …"));
        root->set_progress(0.6);
        QCOMPARE(overlay->label_text(), QString("Lade Grafiken …")); // an empty label keeps the text
        // Three frames are 0.05 s, far less than the minimum, so the request to hide comes too
        // early and has to be held back.
        FrameLoop::instance().step(3);
        root->hide_overlay();
        // The root drops its pointer while the widget lives on to fade; from here only the guarded
        // `overlay` can follow it.
        QVERIFY(!root->loading_overlay()); // forgotten at once
        root->hide_overlay();              // a second request does nothing
        QVERIFY(step_until([&] { return !overlay; }));
        // Shown for at least 0.35 s, then a 0.3 s fade.
        QVERIFY2(now() - shown >= 0.35 + 0.3 - 1e-6, qPrintable(QString::number(now() - shown)));
        // The lower bound allows for rounding in the summed frame times, the upper one for about
        // six frames of delay.
        QVERIFY(now() - shown < 0.35 + 0.3 + 0.1);

        root->show_overlay();
        overlay = root->loading_overlay();
        // One second is past the minimum, so this time nothing but the fade is left after the
        // request.
        FrameLoop::instance().step(60);
        const double hidden = now();
        const QImage before = overlay->grab().toImage();
        root->hide_overlay();
        // The fade blends one picture of the overlay as it stood, growing fainter.
        QVERIFY(step_until([&] { return overlay && overlay->fading() && overlay->fade() < 0.9; }));
        QVERIFY(overlay->fade() > 0.0);
        // At full strength the blended picture has to match the one grabbed before the fade, pixel
        // for pixel.
        overlay->set_fade(1.0);
        QCOMPARE(overlay->grab().toImage(), before);
        double last = 1.0;
        // Stops in two cases, when the overlay is gone or when its strength has risen. The check
        // after it tells them apart, since a rise leaves the overlay alive. `last` starts at 1.0,
        // the value just set by hand.
        QVERIFY(step_until([&] {
            if (!overlay) return true;
            if (overlay->fade() > last) return true; // fails below: the fade went back
            last = overlay->fade();
            return false;
        }));
        QVERIFY(!overlay);
        QVERIFY(now() - hidden < 0.3 + 0.1); // shown long enough: the fade starts at once
    }

    void boot_without_session_shows_the_login_screen() {
        CannedServer server;
        server.on("GET /api/gamedata", RequestResult::success(GAMEDATA));
        root->start();
        // Checked before any frame is stepped: start() puts up the overlay at once.
        QVERIFY(!window->findChildren<LoadingOverlay*>().isEmpty());
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }));
        auto* login = qobject_cast<LoginScreen*>(root->current_screen());
        QCOMPARE(login->error_text(), QString());
        // Without a token the boot must not ask for the account at all.
        QCOMPARE(server.count("GET /api/me"), 0);
        QVERIFY(step_until([&] { return window->findChildren<LoadingOverlay*>().isEmpty(); }));
    }

    void catalogue_failure_shows_the_server_message() {
        CannedServer server; // answers 404 to everything
        root->start();
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }));
        QCOMPARE(qobject_cast<LoginScreen*>(root->current_screen())->error_text(),
                 QString("Server nicht erreichbar — Adresse prüfen"));
    }

    void refused_session_is_dropped_in_memory() {
        CannedServer server;
        server.on("GET /api/gamedata", RequestResult::success(GAMEDATA));
        // The 401 means that the server no longer knows the session. The boot then drops it and
        // shows the login screen without an error text, unlike the failed catalogue above.
        server.on("GET /api/me", RequestResult::failure("Sitzung abgelaufen", 401));
        Api::instance().token = "alt";
        root->start();
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }));
        QVERIFY(!Api::instance().has_session());
        QCOMPARE(qobject_cast<LoginScreen*>(root->current_screen())->error_text(), QString());
    }

    void stored_session_waits_for_the_first_state() {
        CannedServer server;
        server.on("GET /api/gamedata", RequestResult::success(GAMEDATA));
        server.on("GET /api/me", RequestResult::success(QJsonObject{}));
        server.on("GET /api/overview", RequestResult::success(QJsonObject{{"planet", PLANET}}));
        // The delay keeps the overview's answer on its way when the game screen appears; otherwise
        // there would be no moment in which to see the overlay still waiting.
        server.delay = 1.0;
        Api::instance().token = "gültig";
        root->start();
        QVERIFY(step_until([&] { return qobject_cast<GameScreen*>(root->current_screen()); }));
        QVERIFY(root->loading_overlay());
        // Attached only now, which is early enough because the delayed answer has not come yet.
        QSignalSpy updated(&GameState::instance(), &GameState::state_updated);
        QVERIFY(step_until([&] { return updated.count() > 0; }));
        // The root lets go of the overlay as soon as the state is there; the widget itself needs
        // the next line's wait to fade out.
        QVERIFY(!root->loading_overlay());
        QVERIFY(step_until([&] { return window->findChildren<LoadingOverlay*>().isEmpty(); }));
        // Logging out has to lead from the game back to the login screen, without a new boot.
        Api::instance().logout();
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }, 5));
    }

    void overlay_hides_after_fifteen_seconds_without_a_state() {
        CannedServer server;
        server.on("GET /api/gamedata", RequestResult::success(GAMEDATA));
        server.on("GET /api/me", RequestResult::success(QJsonObject{}));
        Api::instance().token = "gültig";
        root->start();
        QVERIFY(step_until([&] { return qobject_cast<GameScreen*>(root->current_screen()); }));
        const double game_at = now(); // the overview is refused: no state comes
        // 20 s of frames leave room above the 15 s that are expected.
        QVERIFY(step_until([&] { return !root->loading_overlay(); }, 60 * 20));
        QVERIFY(std::abs(now() - game_at - 15.0) < 0.1);
        // Clears the token alone; logout() would also swap the screen, as the test before this one
        // shows.
        Api::instance().token.clear();
    }

    void screen_swap_frees_the_old_screen() {
        CannedServer server;
        server.on("GET /api/gamedata", RequestResult::success(GAMEDATA));
        root->start();
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }));
        QPointer<QWidget> first = root->current_screen();
        // Sent while a login screen already stands: the root still builds a new one, and does so
        // within the emit, so the pointer can be read on the next line.
        emit Api::instance().logged_out();
        QPointer<QWidget> second = root->current_screen();
        QVERIFY(second && second != first);
        // The old screen is freed a frame later and not inside the signal, which one of its own
        // widgets might have caused.
        FrameLoop::instance().step(1);
        QVERIFY(!first);
        QCOMPARE(root->current_screen(), second.data());
    }

    void toasts_fade_in_stay_and_go() {
        CannedServer server;
        root->start();
        QVERIFY(step_until([&] { return root->current_screen(); }));
        ToastLayer* toasts = root->toast_layer();
        QCOMPARE(OverlayLayer::z_of(toasts), 4000);
        // Looks through the effect voices for one that is playing the error sound.
        const auto error_sounding = [] {
            for (AudioPlayer* voice : UI::instance().sfx_voices())
                if (voice->playing() && voice->path().endsWith("ui_error.mp3")) return true;
            return false;
        };
        QVERIFY(step_until([&] { return !error_sounding(); })); // an earlier test's toast fades out
        emit GameState::instance().notice("Gebaut", UI::OK);
        QVERIFY(!error_sounding());
        emit GameState::instance().notice("Fehler", UI::DANGER);
        QVERIFY(error_sounding()); // only a red toast plays the error sound
        FrameLoop::instance().step(1);
        QCOMPARE(toasts->toasts().size(), 2);
        // With the frame before it this is 241 frames or about 4.02 s, just short of 4.1 s. The
        // ten further frames make about 4.18 s, just past it.
        FrameLoop::instance().step(int(60 * 4.0)); // 0.2 + 3.5 + 0.4 = 4.1 s
        QCOMPARE(toasts->toasts().size(), 2);
        FrameLoop::instance().step(10);
        QCOMPARE(toasts->toasts().size(), 0);
    }

    void texts_that_look_like_markup_are_shown_as_they_are() {
        const QString markup = "<b>x</b><img src=/etc/passwd>";
        CannedServer server;
        server.on("GET /api/overview", RequestResult::failure(markup, 500));
        root->start();
        QVERIFY(step_until([&] { return root->current_screen(); }));
        ToastLayer* toasts = root->toast_layer();
        // The task is not awaited; it goes on while the next line steps the frames.
        GameState::instance().refresh(); // the server's error text becomes a red toast
        QVERIFY(step_until([&] { return toasts->toasts().size() == 1; }));
        emit Api::instance().event_received("story", QJsonObject{{"title", markup}, {"claimable", true}});
        FrameLoop::instance().step(1);
        QCOMPARE(toasts->toasts().size(), 2);
        // The toasts are listed oldest first: the server's error text, then the story event, whose
        // title is set into a sentence.
        const QStringList shown = {markup, "Story: " + markup + " – bereit zum Abschließen"};
        for (int i = 0; i < 2; ++i) {
            const QList<QLabel*> labels = toasts->toasts()[i]->findChildren<QLabel*>();
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0]->text(), shown[i]);
            // With Qt's automatic format a label would read such a text as rich text and hide the
            // tags.
            QCOMPARE(labels[0]->textFormat(), Qt::PlainText);
        }
    }

    void a_fading_toast_paints_its_text_once() {
        CannedServer server;
        root->start();
        QVERIFY(step_until([&] { return root->current_screen(); }));
        ToastLayer* toasts = root->toast_layer();
        emit GameState::instance().notice("Einmal gemalt", UI::OK);
        FrameLoop::instance().step(1);
        QCOMPARE(toasts->toasts().size(), 1);
        QWidget* toast = toasts->toasts().first();
        struct PaintCount : QObject {
            int count = 0;
            // Only counts. Returning false passes the event on, so the label still paints as
            // usual.
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++count;
                return false;
            }
        } painted;
        toast->findChild<QLabel*>()->installEventFilter(&painted);
        const auto* effect = static_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect());
        // repaint() draws at once instead of joining later updates, so each of the ten frames is a
        // real paint. Together with the frame before they take about 0.18 s, still inside the 0.2
        // s fade-in.
        for (int frame = 0; frame < 10; ++frame) {
            FrameLoop::instance().step(1);
            toast->repaint();
        }
        QVERIFY(effect->opacity() > 0.2 && effect->opacity() < 1.0); // fading in all along
        QCOMPARE(painted.count, 0); // blended from the picture made when it first showed
        // The picture kept for blending fits one size only, so a resize has to make the label
        // paint once more.
        toast->resize(toast->width() - 10, toast->height());
        toast->repaint();
        QCOMPARE(painted.count, 1); // a new size draws anew
    }

    void toast_column_keeps_to_the_upper_half() {
        CannedServer server;
        root->start();
        QVERIFY(step_until([&] { return root->current_screen(); }));
        ToastLayer* toasts = root->toast_layer();
        QCOMPARE(toasts->toasts().size(), 0);
        // All hundred arrive before a single frame has passed, so the column is built from the
        // whole batch at once.
        for (int i = 0; i < 100; ++i) emit GameState::instance().notice(QString("Meldung %1").arg(i), UI::OK);
        FrameLoop::instance().step(1);
        const QList<QWidget*> column = toasts->toasts();
        QVERIFY(column.size() > 1);
        QVERIFY(column.size() < 50); // only the newest that fit were built
        const int spacing = UI::instance().to_points(ToastLayer::SPACING);
        // Runs down the column as the place where the next toast should begin. After the loop it
        // is where one more would start, which the check for a full column uses.
        int top = toasts->margins().top();
        for (QWidget* t : column) {
            QCOMPARE(t->y(), top);
            QCOMPARE(t->height(), t->heightForWidth(t->width())); // whole, never squeezed
            // bottom() is the last row inside the rectangle, hence the 1: a toast at y 10 with
            // height 30 has its bottom at 39, and the next begins at 40 plus the spacing.
            top = t->geometry().bottom() + 1 + spacing;
        }
        QVERIFY(column.last()->geometry().bottom() < toasts->column_limit());
        QVERIFY(top + column.last()->height() > toasts->column_limit()); // full: one more would not fit
        QCOMPARE(column.last()->findChild<QLabel*>()->text(), QString("Meldung 99"));
        // The newest stands last and the oldest shown is counted back from 100: with 8 toasts the
        // first is "Meldung 92".
        QCOMPARE(column.first()->findChild<QLabel*>()->text(),
                 QString("Meldung %1").arg(100 - column.size()));

        // 20 frames are about 0.33 s, longer than the 0.2 s fade-in, so a later opacity below 1
        // can only come from the fade-out.
        FrameLoop::instance().step(20); // faded in
        QPointer<QWidget> oldest = column.first();
        emit GameState::instance().notice("Noch eine", UI::OK);
        FrameLoop::instance().step(1);
        QVERIFY(oldest); // sent away, fading from now on
        const auto* effect = static_cast<QGraphicsOpacityEffect*>(oldest->graphicsEffect());
        QVERIFY(effect->opacity() < 1.0);
        // The toast on its way out still counts until it is freed, hence one more than the column
        // holds.
        QCOMPARE(toasts->toasts().size(), column.size() + 1);
        QVERIFY(toasts->toasts().last()->geometry().bottom() < toasts->column_limit());
        // Index 0 is the fading toast, so index 1 is the first that belongs to the column, and it
        // has taken over the top place.
        QCOMPARE(toasts->toasts().at(1)->y(), toasts->margins().top()); // the column moved up
        // Stops shortly before the fade's end. For a fade of 0.4 s that is 24 - 4 = 20 frames, 21
        // with the one above; six more pass the end.
        FrameLoop::instance().step(int(60 * ToastLayer::FADE_OUT) - 4);
        QVERIFY(oldest);
        FrameLoop::instance().step(6);
        QVERIFY(!oldest);
        QCOMPARE(toasts->toasts().size(), column.size());
    }

    void back_key_asks_twice() {
        CannedServer server;
        root->start();
        QVERIFY(step_until([&] { return root->current_screen(); }));
        QSignalSpy quitting(root.data(), &RootScreen::quitting);
        // The first press only brings up the hint. Escape and the Back key are treated alike, so
        // the test mixes them.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(quitting.count(), 0);
        FrameLoop::instance().step(1);
        QCOMPARE(root->toast_layer()->toasts().size(), 1);
        FrameLoop::instance().step(int(60 * 3.0));
        QTest::keyClick(window, Qt::Key_Back); // 3 s later: only the hint again
        QCOMPARE(quitting.count(), 0);
        // 2 s after the second press but 5 s after the first: the second press must have started
        // the waiting time anew for this one to quit.
        FrameLoop::instance().step(int(60 * 2.0));
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(quitting.count(), 1);
    }

    void shot_option_saves_the_window_and_quits_with_its_outcome() {
        QTemporaryDir dir;
        // A plain file named like a folder makes the second path impossible to write.
        QFile blocker(dir.filePath("datei"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const struct {
            QString path;
            int code;
        } cases[] = {
            {dir.filePath("bild.png"), EXIT_SUCCESS},
            {dir.filePath("datei/bild.png"), EXIT_FAILURE}, // a file stands where the folder should
        };
        for (const auto& c : cases) {
            // The options and the new root have to come before the spy, which would otherwise
            // watch a root that make_root() has deleted.
            UserArgs::set({"--shot=" + c.path, "--shot-nach=0.5"});
            make_root();
            CannedServer server;
            server.on("GET /api/gamedata", RequestResult::success(GAMEDATA));
            QSignalSpy quitting(root.data(), &RootScreen::quitting);
            root->start();
            QVERIFY(step_until([&] { return !quitting.isEmpty(); }, 60 * 10));
            QCOMPARE(quitting.count(), 1);
            // The signal's first argument is the exit code, which has to tell a written picture
            // from a failed one.
            QCOMPARE(quitting[0][0].toInt(), c.code);
            const QImage saved(c.path, "PNG");
            // Checked in both directions: a success leaves a readable picture, a failure leaves
            // none.
            QCOMPARE(saved.isNull(), c.code != EXIT_SUCCESS);
            if (!saved.isNull()) QCOMPARE(saved.size(), pixel_size(window));
        }
    }

    void full_bleed_screens_reach_the_edges() {
        UserArgs::set({"--raender=60,0,0,40"});
        CannedServer server;
        root->start();
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }));
        FrameLoop::instance().step(1);
        QCOMPARE(root->current_screen()->geometry().top(), 0); // no margin above the login screen
        const int top_inset = UI::instance().to_points(UI::instance().safe_insets().top);
        // Makes sure that there is an inset at all; with zero, the check above would hold for a
        // screen that simply has no margin to skip.
        QVERIFY(top_inset > 0);
        // The 8 units are added to the inset before the conversion, so the sum is rounded only
        // once. Two separate conversions could differ by a point.
        QCOMPARE(root->toast_layer()->margins().top(),
                 UI::instance().to_points(8 + UI::instance().safe_insets().top));
    }

    void scene_option_starts_an_admitted_check_scene() {
        QTemporaryDir tree;
        QDir(tree.path()).mkpath("checks");
        QDir(tree.path()).mkpath("elsewhere");
        // The same scene in two folders, so that only the folder can decide which one is admitted.
        for (const char* name : {"checks/probe.scene", "elsewhere/probe.scene"}) {
            QFile f(tree.path() + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("root=CheckScene\n");
        }
        // The resource folder is shared by the whole process, so the real one is kept to be put
        // back.
        const QString real_root = Resources::root();
        Resources::set_root(tree.path());
        CannedServer server;
        // The first option names a scene outside the check folders. It must be passed over without
        // stopping the search for the second.
        UserArgs::set({"--scene=res://elsewhere/probe.scene", "--scene=res://checks/probe.scene"});
        root->start();
        QVERIFY(!root->loading_overlay()); // no boot
        FrameLoop::instance().step(2);
        // The root has removed itself, and the scene stands in the window in its place.
        QVERIFY(!root);
        auto* scene = window->findChild<CheckScene*>();
        QVERIFY(scene);
        QCOMPARE(scene->property("scene_path").toString(), QString("checks/probe.scene"));
        // cleanup() deletes only the root, so the scene has to be removed here.
        delete scene;
        QVERIFY(server.calls.isEmpty());

        // Only scenes outside the check folders: the warning, then the normal boot.
        make_root();
        // The second path is in the right folder but has no file behind it, so neither option
        // gives a scene.
        UserArgs::set({"--scene=res://elsewhere/probe.scene", "--scene=res://checks/missing.scene"});
        root->start();
        QVERIFY(!window->findChildren<LoadingOverlay*>().isEmpty());
        // Put back before any frame is stepped, so the rest of the boot finds the real resources.
        Resources::set_root(real_root);
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }));
    }

    void screenshots_of_the_login_screen() {
        CannedServer server;
        server.on("GET /api/gamedata", RequestResult::success(GAMEDATA));
        Api::instance().host = Api::SERVERS.first().host;
        root->start();
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }));
        // Without this wait the fading overlay would still lie over the login screen in the
        // picture.
        QVERIFY(step_until([&] { return window->findChildren<LoadingOverlay*>().isEmpty(); }));
        QCOMPARE(save_shot(window, "login_portrait.png"), pixel_size(window));
        // The window gets its new size before the new root is made, so the screen is built for
        // landscape from the start.
        window->resize(1280, 800);
        make_root();
        root->start();
        QVERIFY(step_until([&] { return qobject_cast<LoginScreen*>(root->current_screen()); }));
        QVERIFY(step_until([&] { return window->findChildren<LoadingOverlay*>().isEmpty(); }));
        QCOMPARE(save_shot(window, "login_landscape.png"), pixel_size(window));
        // The window is shared by all slots, so it goes back to the portrait size of
        // initTestCase().
        window->resize(390, 844);
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestRootScreen)
#include "test_root_screen.moc"
