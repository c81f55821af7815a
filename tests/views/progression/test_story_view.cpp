// The story view: its rules (defaults, the finished look, progress against the target, payloads,
// the outro's head and point panel, the chronicle's chapters), the card against a canned claim
// (failure enables the button again, success opens the outro), the outro's lifetime ("Weiter" with
// the host gone, freeing it in the frame it opened) and the chronicle that replaces itself, with
// screenshots of the card, the outro and the chronicle.
#include "api.h"
#include "bottom_sheet.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_openers.h"
#include "overlay_layer.h"
#include "shell_test_support.h"
#include "story_rules.h"
#include "story_view.h"
#include "ui.h"
#include "ui_parts.h"

#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace sr = story_rules;

namespace {
// The chapter title follows from the number, so entry(2, 1, "A2") belongs to "Titel 2". The text
// is the same for all entries; tests tell them apart by title.
QJsonObject entry(int chapter, int order, const QString& title, const QString& outro = {}) {
    return {{"chapter", chapter},       {"chapter_title", QString("Titel %1").arg(chapter)},
            {"order", order},           {"title", title},
            {"text", "Es war einmal."}, {"outro", outro}};
}
// Progress follows the flag, so the record agrees with itself: 1 of 1 when claimable, 0 of 1 when
// not. The bonus has a name but no contents, which is the case the card test looks at.
QJsonObject step(bool claimable = true) {
    return {{"chapter", 3},
            {"chapter_title", "Funken"},
            {"step_in_chapter", 2},
            {"chapter_length", 3},
            {"title", "Feuer im Triebwerk"},
            {"text", "Ein Antrieb bringt uns zu den Sternen."},
            {"goal", "Erforsche den Verbrennungsantrieb auf Stufe 1"},
            {"target", 1},
            {"progress", claimable ? 1 : 0},
            {"claimable", claimable},
            {"reward", QJsonObject{{"metal", 600}, {"crystal", 400}}},
            {"bonus_name", "Zündfunke"},
            {"skill_point", false}};
}
// The chronicle has seven entries, matching done: three each for chapters 1 and 2 and one for
// chapter 3. They are out of order, with chapter 2 first and its order 2 ahead of its order 1, so
// a correct result needs both grouping and sorting.
QJsonObject story_in_chapter_3() {
    return {{"speaker", "DARAV"},
            {"chapters", 7},
            {"done", 7},
            {"total", 21},
            {"step", step()},
            {"chronicle",
             QJsonArray{entry(2, 2, "B"), entry(1, 1, "A1"), entry(2, 1, "A2", "Gut gemacht."),
                        entry(1, 2, "A3"), entry(1, 3, "A4"), entry(2, 3, "A5"), entry(3, 1, "C1")}}};
}
// Both the reward and the bonus have contents, but only reward_kind is set and there is no
// bonus_kind. That is why the outro built from this claim shows one pack.
QJsonObject chapter_end_claim(const QString& kind = "resource_pack") {
    return {{"step", QJsonObject{{"chapter", 1},
                                 {"chapter_title", "Landung"},
                                 {"title", "Kristalladern"},
                                 {"outro", "Ab heute ist diese Welt dein Zuhause."}}},
            {"story", QJsonObject{{"chapters", 7}, {"speaker", "DARAV"}}},
            {"chapter_done", true},
            {"skill_point", true},
            {"reward_kind", kind},
            {"reward", QJsonObject{{"metal", 200}, {"crystal", 150}}},
            {"bonus_name", "Landegeld"},
            {"bonus", QJsonObject{{"metal", 300}}}};
}
QStringList texts(QWidget* root) {
    QStringList out;
    if (root)
        for (QLabel* l : root->findChildren<QLabel*>())
            out.append(l->text());
    return out;
}
// Visibility is not asked for, unlike a search for something to tap: some cards here are examined
// without being shown. Root must not be null.
KitButton* button(QWidget* root, const QString& text) {
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->text() == text) return b;
    return nullptr;
}
} // namespace

// No game server runs here. The data are the records above, the one request gets a canned answer,
// and time passes only as far as a test steps it. Each test function starts with a new window from
// init().
class TestStoryView : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Lives below the window and dies with it. As a QPointer it turns null when a test deletes the
    // host on its own.
    QPointer<QWidget> host;

    // Looks in the current window only and returns null for an outro that is hidden. To prove that
    // one was freed, a test needs a QPointer instead.
    StoryOutro* outro() const {
        for (QWidget* layer : OverlayLayer::of(window.get())->layers())
            if (auto* o = qobject_cast<StoryOutro*>(layer); o && o->isVisible()) return o;
        return nullptr;
    }
    // The new window is made before reset() deletes the old one, whose host goes with it. The host
    // is therefore set last, so that it belongs to the new window.
    void open_window(QSize size) {
        window.reset(make_window(size));
        host = make_host(window.get());
    }

private slots:
    void initTestCase() { create_services(); }
    void init() { open_window({390, 844}); }
    void cleanup() {
        window.reset();
        // Lets the frame loop run on after the window is gone, so work left over from this test
        // comes due here and not in the next one.
        FrameLoop::instance().step(2);
    }

    void records_read_with_their_defaults() {
        const sr::StoryStep d = sr::StoryStep::read({});
        QCOMPARE(d.chapter, 1);
        QCOMPARE(d.chapter_length, 5);
        QCOMPARE(d.target, 1.0);
        // Progress 3 against a target of 0 reads as 1.0, so it is capped at 1 even then. The next
        // line shows the lower bound: -2 becomes 0.
        QCOMPARE(sr::StoryStep::read({{"target", 0}, {"progress", 3}}).progress, 1.0);
        QCOMPARE(sr::StoryStep::read({{"target", 10}, {"progress", -2}}).progress, 0.0);
        QCOMPARE(sr::speaker({}), QString("DARAV"));
        // A step that is not an object counts as no step, and a story without a step is finished.
        // The finished flag wins even when a step is present.
        QVERIFY(sr::finished({{"step", "kein Schritt"}}));
        QVERIFY(sr::finished({{"finished", true}, {"step", step()}}));
        QVERIFY(!sr::finished({{"step", step()}}));
        // A finished story counts all its chapters, "7 von 7 Kapiteln". A running one names the
        // chapter of its current step, here 3 from step().
        QCOMPARE(sr::overall_text({{"done", 35}, {"total", 35}, {"chapters", 7}, {"finished", true}}),
                 QString::fromUtf8("35 von 35 · 7 von 7 Kapiteln"));
        QCOMPARE(sr::overall_text({{"done", 7}, {"total", 21}, {"chapters", 7}, {"step", step()}}),
                 QString::fromUtf8("7 von 21 · Kapitel 3 von 7"));
        // A total of 0 gives a full bar instead of a division by zero.
        QCOMPARE(sr::overall_fraction({{"done", 3}, {"total", 0}}), 1.0);
        // Numbers arrive as doubles, yet a whole 3.0 is written as "3".
        QCOMPARE(sr::not_yet_text(sr::StoryStep::read({{"target", 5}, {"progress", 3.0}})),
                 QString::fromUtf8("Noch nicht erfüllt: 3 von 5"));

        QVERIFY(!sr::has_payload({}));
        // A key alone is not a payload: an empty object behind "ships" counts as nothing, while
        // one ship or a plain number such as 2 hours counts.
        QVERIFY(!sr::has_payload({{"ships", QJsonObject{}}}));
        QVERIFY(sr::has_payload({{"ships", QJsonObject{{"small_cargo", 1}}}}));
        QVERIFY(sr::has_payload({{"hours", 2}}));

        QJsonObject claim = chapter_end_claim();
        // The point panel needs skill_point and chapter_done together. The lines below switch off
        // one at a time to show that neither is enough.
        QVERIFY(sr::shows_point(claim));
        QCOMPARE(sr::outro_head(claim).sub, QString::fromUtf8("Kapitel 1 von 7 · Kristalladern"));
        claim["skill_point"] = false;
        QVERIFY(!sr::shows_point(claim));
        claim["skill_point"] = true;
        claim["chapter_done"] = false;
        QVERIFY(!sr::shows_point(claim));
        QCOMPARE(sr::outro_head(claim).caption, QString::fromUtf8("Kapitel 1 · Landung"));
        // An empty claim falls back to chapter 1 and an empty title, so the caption ends right
        // after the separator.
        QCOMPARE(sr::outro_head(QJsonObject{}).caption, QString::fromUtf8("Kapitel 1 · "));
        // An empty kind is dropped and leaves no blank pack in the list.
        QCOMPARE(sr::pack_kinds({{"reward_kind", ""}, {"bonus_kind", "resource_pack"}}),
                 QStringList{"resource_pack"});
    }

    void the_chronicle_groups_chapters() {
        // Seven unsorted entries become three groups in chapter order. Chapters before the current
        // step's are whole; the current one is measured against the step's chapter_length, so its
        // single entry reads "1 von 3".
        const QList<sr::ChronicleChapter> chapters = sr::chronicle_chapters(story_in_chapter_3());
        QCOMPARE(chapters.size(), 3);
        QCOMPARE(chapters[0].title, QString::fromUtf8("Kapitel 1 · Titel 1"));
        QCOMPARE(chapters[0].info, QString::fromUtf8("✓ abgeschlossen"));
        QVERIFY(chapters[1].whole);
        QCOMPARE(chapters[2].info, QString("1 von 3"));
        QVERIFY(!chapters[2].whole);
        // Only the last chapter starts unfolded.
        QCOMPARE(QList<bool>({chapters[0].open, chapters[1].open, chapters[2].open}),
                 QList<bool>({false, false, true}));
        QCOMPARE(chapters[1].entries[0].value("title").toString(), QString("A2")); // sorted by order
        QCOMPARE(sr::next_line(story_in_chapter_3()), QString("Es geht weiter mit: Feuer im Triebwerk"));

        QJsonObject done = story_in_chapter_3();
        done["finished"] = true;
        // Once the story is finished each chapter is whole, even chapter 3 with one entry, and no
        // next step is announced although the record still has one.
        for (const sr::ChronicleChapter& c : sr::chronicle_chapters(done))
            QVERIFY(c.whole);
        QVERIFY(sr::next_line(done).isEmpty());

        // A step without its chapter number stands in chapter 0 here: no chapter is whole yet.
        const QJsonObject unnumbered{{"step", QJsonObject{{"title", "Weiter"}}},
                                     {"chronicle", QJsonArray{QJsonObject{{"order", 1}, {"title", "A"}}}}};
        const QList<sr::ChronicleChapter> open = sr::chronicle_chapters(unnumbered);
        QCOMPARE(open.size(), 1);
        QVERIFY(!open[0].whole);
        // The 5 is the default chapter length, as the step gives none.
        QCOMPARE(open[0].info, QString("1 von 5"));
        // Neither done nor total is given: the 1 comes from the single entry, the 35 is the
        // default.
        QCOMPARE(sr::chronicle_head(QJsonObject{{"chronicle", QJsonArray{entry(1, 1, "A")}}}),
                 QString::fromUtf8("Orbanel · erzählt von DARAV · 1 von 35 Schritten"));
    }

    void the_card_shows_a_step_or_the_close() {
        QVERIFY(kit_openers().story_card);
        // The unique_ptr frees each card before the next is checked. Should the host be its
        // parent, Qt takes a deleted child off the parent's list, so it is not freed twice.
        std::unique_ptr<QWidget> card(kit_openers().story_card(host, story_in_chapter_3(), {}));
        QStringList t = texts(card.get());
        QVERIFY(t.contains(QString::fromUtf8("Kapitel 3 · Funken · Schritt 2 von 3")));
        QVERIFY(t.contains(QString::fromUtf8("„Ein Antrieb bringt uns zu den Sternen.“")));
        QVERIFY(t.contains("1/1"));
        QVERIFY(t.contains("Zugabe")); // a bonus name without payload: the row without a reward line
        QVERIFY(t.contains("Zündfunke"));
        QVERIFY(!t.contains("+1 Kommandantenpunkt"));
        QVERIFY(t.contains(QString::fromUtf8("7 von 21 · Kapitel 3 von 7")));
        QVERIFY(button(card.get(), QString::fromUtf8("Abschließen")));

        QJsonObject open = story_in_chapter_3();
        QJsonObject s = step(false);
        s["skill_point"] = true;
        // Json objects are values: changing s does not touch the story until it is put back.
        open["step"] = s;
        card.reset(StoryView::card(host, open, {}));
        t = texts(card.get());
        QVERIFY(t.contains(QString::fromUtf8("Noch nicht erfüllt: 0 von 1")));
        QVERIFY(t.contains("+1 Kommandantenpunkt"));
        // While the goal is open the button is missing altogether, not just disabled.
        QVERIFY(!button(card.get(), QString::fromUtf8("Abschließen")));

        // Without a step the story is finished, so the card shows its closing text with the number
        // of chapters filled in.
        card.reset(StoryView::card(host, {{"chapters", 7}, {"done", 35}, {"total", 35}}, {}));
        t = texts(card.get());
        QVERIFY(t.contains("Tavirel"));
        QVERIFY(t.contains(
            QString::fromUtf8("Alle 7 Kapitel sind erzählt. Die Chronik hält fest, wie es dazu kam.")));
        QVERIFY(t.contains(QString::fromUtf8("35 von 35 · 7 von 7 Kapiteln")));
    }

    // One card goes through both outcomes: the first claim is refused, then the same button is
    // clicked again and succeeds. This only works if the failure leaves the card in place, since
    // the pointer to the button is kept.
    void the_claim_fails_or_opens_the_outro() {
        CannedServer server;
        server.on("POST /api/tasks/story", RequestResult::failure("Das Ziel ist noch nicht erreicht", 400));
        int reloads = 0;
        auto* sheet_column = new QWidget;
        auto* layout = new QVBoxLayout(sheet_column);
        layout->addWidget(StoryView::card(host, story_in_chapter_3(), [&reloads] { ++reloads; }));
        QPointer<BottomSheet> sheet = UiParts::open_sheet(host, sheet_column);
        step_seconds(0.5);
        KitButton* claim = button(sheet_column, QString::fromUtf8("Abschließen"));
        // Set up before the click, so a notice sent at once is caught as well.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        claim->click();
        QVERIFY(step_until_done([&] { return notices.size() == 1; }));
        QCOMPARE(notices[0][0].toString(), QString("Das Ziel ist noch nicht erreicht"));
        QVERIFY(claim->isEnabled());
        QVERIFY(!outro());

        // Replaces the canned answer for the same route, so the second click gets the success.
        server.on("POST /api/tasks/story", RequestResult::success(chapter_end_claim()));
        claim->click();
        // Both checks come before any frame is stepped: the button is locked and the grant window
        // open as soon as the click returns, so the claim cannot be clicked twice while it is on
        // its way.
        QVERIFY(!claim->isEnabled());
        QVERIFY(GameState::instance().grant_window_open());
        QVERIFY(step_until_done([&] { return outro() != nullptr; }));
        // Success keeps the button locked, since the step has been claimed. Only a failure enables
        // it again.
        QVERIFY(!claim->isEnabled());
        StoryOutro* o = outro();
        QCOMPARE(OverlayLayer::z_of(o), StoryOutro::Z);
        const QStringList t = texts(o);
        QVERIFY(t.contains("Kapitel abgeschlossen"));
        QVERIFY(t.contains("Landung"));
        QVERIFY(t.contains("Kommandantenpunkt"));
        QVERIFY(t.contains("Belohnung erhalten"));
        QCOMPARE(o->packs().size(), 1);
        step_seconds(0.5);
        // Half a second is enough for the backdrop to reach its full opacity.
        QCOMPARE(o->backdrop_opacity(), 0.78);
        QCOMPARE(save_shot(window.get(), "story_outro_390x844.png"), pixel_size(window.get()));
        // A tap on the backdrop does nothing.
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(outro());
        o->continue_button()->click();
        step_seconds(0.1);
        QVERIFY(!outro());
        // Two clicks but one reload: the refused claim did not call back.
        QCOMPARE(reloads, 1);
        delete sheet.data();
    }

    void the_outro_survives_its_host_and_being_freed() {
        // "Weiter" after the host has gone frees the overlay and calls nothing.
        bool called = false;
        StoryView::show_outro(host, chapter_end_claim(), [&called] { called = true; });
        QPointer<StoryOutro> o = outro();
        QVERIFY(o);
        // The outro sits in the window's overlay layer, not below the host, so it outlives this
        // delete and its button can still be pressed.
        delete host.data();
        step_seconds(0.1);
        o->continue_button()->click();
        step_seconds(0.1);
        // Null here means the object was deleted, where outro() would also accept one that is
        // merely hidden.
        QVERIFY(!o);
        QVERIFY(!called);

        // Freed in the frame it opened: nothing of it runs later.
        open_window({390, 844});
        StoryView::show_outro(host, chapter_end_claim(), [] {});
        // The outro was opened last, so it is the last layer. Deleting it before any frame has run
        // leaves behind whatever it had scheduled, and the half second that follows gives that its
        // chance to run.
        delete OverlayLayer::of(window.get())->layers().last();
        step_seconds(0.5);
        QVERIFY(!outro());

        // A claim answer that is no dictionary: defaults, no packs, still the reward panel.
        StoryView::show_outro(host, QJsonValue(5).toObject(), {});
        QVERIFY(outro());
        QVERIFY(outro()->packs().isEmpty());
        QVERIFY(texts(outro()).contains("Belohnung erhalten"));
        QVERIFY(texts(outro()).contains(QString::fromUtf8("✓ Schritt abgeschlossen")));
        QVERIFY(texts(outro()).contains(QString::fromUtf8("—")));
        // A host outside the tree gets no outro.
        auto* loose = new QWidget;
        StoryView::show_outro(loose, chapter_end_claim(), {});
        // The one layer is the outro from the empty claim above, still open; the call with the
        // loose host added none.
        QCOMPARE(OverlayLayer::of(window.get())->layers().size(), 1);
        delete loose;
    }

    void the_chronicle_replaces_itself() {
        QPointer<QWidget> first = kit_openers().open_chronicle(host, story_in_chapter_3());
        QVERIFY(first);
        QVERIFY(texts(first).contains(QString("Chronik")));
        QVERIFY(texts(first).contains(QString::fromUtf8("Orbanel · erzählt von DARAV · 7 von 21 Schritten")));
        QVERIFY(texts(first).contains(QString("Es geht weiter mit: Feuer im Triebwerk")));
        // Only the latest chapter's entries are built.
        QVERIFY(texts(first).contains("C1"));
        QVERIFY(!texts(first).contains("A1"));
        QPointer<QWidget> second = StoryView::open_chronicle(host, story_in_chapter_3());
        // Null right after the call: the old chronicle is deleted at once and not in a later pass
        // of the event loop.
        QVERIFY(!first);
        QCOMPARE(StoryView::chronicle(), second.data());

        // A step but no chronicle: the list gives way to a text saying that nothing is written
        // yet, while the line about the next step stays.
        QJsonObject empty{{"step", step()}};
        QPointer<QWidget> third = StoryView::open_chronicle(host, empty);
        QVERIFY(!second);
        QVERIFY(texts(third).contains(QString::fromUtf8(
            "Noch ist nichts geschrieben. Mit dem ersten abgeschlossenen Schritt beginnt die Chronik.")));
        QVERIFY(texts(third).contains(QString("Es geht weiter mit: Feuer im Triebwerk")));
        delete third.data();
    }

    // Runs once in portrait and once in landscape, and the size becomes part of the file name, as
    // in story_card_390x844.png. Sheet and chronicle are deleted after their picture so that they
    // don't show in the next.
    void shots_of_card_outro_and_chronicle() {
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
            open_window(size);
            auto* column = new QWidget;
            auto* layout = new QVBoxLayout(column);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(StoryView::card(host, story_in_chapter_3(), {}));
            QPointer<BottomSheet> sheet = UiParts::open_sheet(host, column);
            step_seconds(0.8);
            QCOMPARE(save_shot(window.get(), "story_card_" + tag + ".png"), pixel_size(window.get()));
            delete sheet.data();
            QPointer<QWidget> chronicle = StoryView::open_chronicle(host, story_in_chapter_3());
            step_seconds(0.8);
            QCOMPARE(save_shot(window.get(), "story_chronicle_" + tag + ".png"), pixel_size(window.get()));
            delete chronicle.data();
            QJsonObject plain = chapter_end_claim();
            plain["chapter_done"] = false;
            // The narrow window shows the end of a single step, the wide one, at 1280 over the
            // limit of 1000, the end of a chapter. The outro is left open and goes with its
            // window, replaced in the next pass or reset in cleanup().
            StoryView::show_outro(host, size.width() > 1000 ? chapter_end_claim() : plain, {});
            step_seconds(0.6);
            QCOMPARE(save_shot(window.get(), "story_outro_" + tag + ".png"), pixel_size(window.get()));
        }
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestStoryView)
#include "test_story_view.moc"
