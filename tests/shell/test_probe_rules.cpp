// The probes' rules: the arguments, the previous rank, the doctored skills and story views, and
// the tap and scroll searches over a small widget tree.
#include "probe_rules.h"
#include "probe_targets.h"
#include "test_support.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace probe_rules;

// Runs the probes' rules on fixed inputs and compares the results. The first four slots call
// functions that turn strings and JSON into values. The last two build small widget trees and
// search them: top_levels() lists the window's children from the top down, and find_tap() or
// find_scroll() walks that list. Each slot makes its own data, so their order does not matter.
class TestProbeRules : public QObject {
    Q_OBJECT
private slots:
    void tap_and_swipe_arguments() {
        const struct {
            QString value;
            QString text;
            int skip;
        } taps[] = {{"Werft#2", "werft", 1}, {"Werft", "werft", 0},   {"Werft#1", "werft", 0},
                    {"Werft#0", "werft", 0}, {"Werft#x", "werft", 0}, {"A#3#4", "a", 0},
                    {"Bau#12", "bau", 11}};
        // The number after `#` counts from 1 and becomes the number of matches to pass over:
        // "Bau#12" skips 11. A missing number, 0 or a word skips none. The text ends at the first
        // `#`, so "A#3#4" leaves "a" and a rest that is no number. It comes back in lower case, as
        // the expected texts show.
        for (const auto& c : taps) {
            const TapQuery q = parse_tap(c.value);
            QCOMPARE(q.text, c.text);
            QCOMPARE(q.skip, c.skip);
        }

        // An argument that merely begins like the option is not the option: `--wischen` gives no
        // span at all, not the default one.
        QVERIFY(!parse_swipe({"--menue=konto", "--wischen"}));
        const struct {
            QStringList args;
            double from, to;
        } swipes[] = {{{"--wisch"}, 0.75, 0.25},
                      {{"--wisch=0.9,0.1"}, 0.9, 0.1},
                      {{"--wisch=0.9"}, 0.75, 0.25},
                      {{"--wisch="}, 0.75, 0.25},
                      {{"--wisch=0.9,0.1,0.2"}, 0.75, 0.25},
                      {{"--wisch=a,0.1"}, 0.75, 0.25},
                      {{"--wisch", "--wisch=0.3, 0.6"}, 0.3, 0.6}};
        // Without exactly two numbers the whole value is dropped for 0.75 to 0.25; a lone 0.9 is
        // not kept as the start. In the last row the bare option comes first, yet the pair of the
        // later one counts, and the blank after its comma does no harm.
        for (const auto& c : swipes) {
            const std::optional<SwipeSpan> span = parse_swipe(c.args);
            QVERIFY2(span, qPrintable(c.args.join(' ')));
            QCOMPARE(span->from, c.from);
            QCOMPARE(span->to, c.to);
        }
    }

    // The rank goes down by one but not below 1: 5 gives 4, while 1, 0 and a missing rank all give
    // 1.
    void previous_rank_of_the_rank_probe() {
        QCOMPARE(previous_rank({{"rank", 1}}), 1);
        QCOMPARE(previous_rank({{"rank", 5}}), 4);
        QCOMPARE(previous_rank({}), 1);
        QCOMPARE(previous_rank({{"rank", 0}}), 1);
    }

    void skills_in_protected_mode() {
        const QJsonObject view{
            {"earned", 12},
            {"reset_free", true},
            {"war_lock_threshold", 4},
            {"nodes", QJsonArray{QJsonObject{{"key", "a"}, {"branch", "war"}, {"learnable", true}},
                                 QJsonObject{{"key", "b"}, {"branch", "build"}, {"learnable", true}}}}};
        // The points spent are fixed by the function and not read from the view: build 2 + trade 0
        // + war 5 = 7, so 12 earned points leave 5. The free reset of the input has to be switched
        // off, as a reset cost is shown.
        const QJsonObject pve = skills_pve(view, 3);
        QCOMPARE(pve.value("pve_mode").toBool(), true);
        QCOMPARE(pve.value("reset_free").toBool(), false);
        QCOMPARE(pve.value("resets").toInt(), 1);
        QCOMPARE(pve.value("spent").toInt(), 7);
        QCOMPARE(pve.value("available").toInt(), 5);
        QCOMPARE(pve.value("spent_per_branch").toObject(),
                 (QJsonObject{{"build", 2}, {"trade", 0}, {"war", 5}}));
        QCOMPARE(pve.value("reset_cost").toObject(),
                 (QJsonObject{{"metal", 21000}, {"crystal", 10500}, {"deuterium", 4200}}));
        const QJsonArray nodes = pve.value("nodes").toArray();
        QCOMPARE(nodes[0].toObject().value("learnable").toBool(), false);
        // The 4 in this text is the view's `war_lock_threshold`, so the sentence has to follow the
        // data.
        QCOMPARE(
            nodes[0].toObject().value("blocked").toString(),
            QString::fromUtf8("im geschützten Modus nur bis unter 4 Punkte im Ast Krieg — für mehr in den "
                              "PvP-Modus wechseln"));
        // Comparing the whole object also proves that a node of another branch gets no `blocked`
        // text.
        QCOMPARE(nodes[1].toObject(), view.value("nodes").toArray()[1].toObject());
        // Defaults: no points earned, no threshold.
        const QJsonObject bare = skills_pve({{"nodes", QJsonArray{QJsonObject{{"branch", "war"}}}}}, 1);
        // 0 earned less 7 spent: the difference is not held at zero.
        QCOMPARE(bare.value("available").toInt(), -7);
        // A view without a threshold is treated as if it said 6.
        QVERIFY(bare.value("nodes").toArray()[0].toObject().value("blocked").toString().contains(
            "unter 6 Punkte"));
    }

    void story_views() {
        const QJsonObject story{
            {"total", 20},
            {"chapters", 4},
            {"step", QJsonObject{{"title", "Erz"}, {"claimable", true}, {"target", 5}, {"progress", 5}}}};
        // The finished view takes its counts from the story's own totals, 20 steps and 4 chapters,
        // and drops the step.
        const QJsonObject done = story_finished(story);
        QVERIFY(!done.contains("step"));
        QCOMPARE(done.value("finished").toBool(), true);
        QCOMPARE(done.value("done").toInt(), 20);
        QCOMPARE(done.value("chapters_done").toInt(), 4);
        // With nothing to copy from, fixed totals of 35 and 7 stand in.
        const QJsonObject bare_done = story_finished({});
        QCOMPARE(bare_done.value("done").toInt(), 35);
        QCOMPARE(bare_done.value("chapters_done").toInt(), 7);

        // The open view keeps the step's title and target but sets the progress back from 5 to 1,
        // so the step no longer counts as claimable.
        const QJsonObject step = story_open(story).value("step").toObject();
        QCOMPARE(step.value("claimable").toBool(), false);
        QCOMPARE(step.value("target").toInt(), 5);
        QCOMPARE(step.value("progress").toInt(), 1);
        QCOMPARE(step.value("title").toString(), QString("Erz"));
        // A step without a target gets 3. A story without a step, in the next check, comes back
        // unchanged: no step is made up for it.
        QCOMPARE(story_open({{"step", QJsonObject{}}}).value("step").toObject().value("target").toInt(), 3);
        QCOMPARE(story_open({{"total", 3}}), (QJsonObject{{"total", 3}}));

        // The preview needs a chronicle to take its step from and is empty without one. The calls
        // below may dereference the result only because `chronicled` has entries.
        QVERIFY(!outro_preview(story, false));
        const QJsonObject chronicled{
            {"chronicle", QJsonArray{QJsonObject{{"title", "Eins"}}, QJsonObject{{"title", "Zwei"}}}}};
        const QJsonObject plain = *outro_preview(chronicled, false);
        // The last of the two chronicle entries is the one shown.
        QCOMPARE(plain.value("step").toObject().value("title").toString(), QString("Zwei"));
        QCOMPARE(plain.value("story").toObject(), chronicled);
        QCOMPARE(plain.value("chapter_done").toBool(), false);
        QCOMPARE(plain.value("skill_point").toBool(), false);
        QCOMPARE(plain.value("reward_hours").toInt(), 1);
        QCOMPARE(plain.value("reward").toObject(),
                 (QJsonObject{{"metal", 8000}, {"crystal", 3800}, {"deuterium", 1100}}));
        QVERIFY(!plain.contains("bonus_kind"));
        // The flag turns the same step into a chapter's end: 4 reward hours in place of 1, a skill
        // point, and the bonus fields that the plain preview leaves out.
        const QJsonObject end = *outro_preview(chronicled, true);
        QCOMPARE(end.value("chapter_done").toBool(), true);
        QCOMPARE(end.value("skill_point").toBool(), true);
        QCOMPARE(end.value("reward_hours").toInt(), 4);
        QCOMPARE(end.value("bonus_name").toString(), QString("Bauschub"));
        QCOMPARE(end.value("bonus").toObject().value("percent").toInt(), 50);
    }

    void tap_search_order() {
        // Two top-level nodes: a screen with two matches, a sheet over it with two more, one of
        // them hidden, and a label of another text.
        QWidget window;
        auto* screen = new QWidget(&window);
        auto* screen_column = new QVBoxLayout(screen);
        auto* s1 = new QLabel("Werft bauen");
        auto* s2 = new QPushButton("Zur WERFT");
        screen_column->addWidget(s1);
        screen_column->addWidget(s2);
        auto* sheet = new QWidget(&window);
        auto* sheet_column = new QVBoxLayout(sheet);
        auto* inner = new QWidget;
        auto* inner_column = new QVBoxLayout(inner);
        auto* t1 = new QLabel("Werftstufe 3");
        auto* hidden = new QPushButton("Werft hidden");
        auto* other = new QLabel("Labor");
        auto* t2 = new QPushButton("werft");
        // Each layout already belongs to a widget, so addWidget() also sets the parent. That makes
        // the labels and buttons part of the searched tree and lets `window` free them.
        inner_column->addWidget(t1);
        inner_column->addWidget(hidden);
        sheet_column->addWidget(inner);
        sheet_column->addWidget(other);
        sheet_column->addWidget(t2);
        // The window itself is never shown, so isVisible() is false for all of these widgets. The
        // search has to tell this button, hidden on purpose, from the others by another test.
        hidden->hide();

        // Any widget of the window will do as the start. A later sibling lies above an earlier
        // one, so the sheet comes before the screen.
        const QList<QWidget*> tops = probe_targets::top_levels(s1);
        QCOMPARE(tops, (QList<QWidget*>{sheet, screen}));
        // Matches are numbered from the top sheet down, and inside it in tree order, so the nested
        // t1 comes before t2. The hidden button takes no number: "Werft#3" skips t1 and t2 and
        // lands on s1.
        const QList<QWidget*> expected{t1, t2, s1, s2};
        for (int n = 0; n < 4; ++n)
            QCOMPARE(probe_targets::find_tap(tops, parse_tap(QString("Werft#%1").arg(n + 1))), expected[n]);
        // Asking for more matches than there are gives null, not the last one.
        QCOMPARE(probe_targets::find_tap(tops, parse_tap("Werft#5")), nullptr);
        QCOMPARE(probe_targets::find_tap(tops, parse_tap("Museum")), nullptr);
        sheet->hide();
        // The list still holds the hidden sheet, so find_tap() itself has to pass over a hidden
        // top-level node with all its children, though t1 and t2 were not hidden themselves.
        QCOMPARE(probe_targets::find_tap(tops, parse_tap("Werft")), s1);
        sheet->show();
        // Raising the screen puts it first.
        screen->raise();
        // The stacking order is read anew at each call; the older `tops` would still name the
        // sheet first.
        QCOMPARE(probe_targets::top_levels(&window).first(), screen);
        QCOMPARE(probe_targets::find_tap(probe_targets::top_levels(&window), parse_tap("werft")), s1);
    }

    void scroll_search_passes_over_the_screen() {
        QWidget window;
        auto* root_screen = new QWidget(&window);
        new QScrollArea(root_screen);
        auto* plain = new QWidget(&window);
        new QLabel("Text", plain);
        auto* sheet = new QWidget(&window);
        auto* sheet_area = new QScrollArea(sheet);
        auto* top = new QWidget(&window);
        new QLabel("Toast", top);
        const QList<QWidget*> tops = probe_targets::top_levels(&window);
        // The list runs from the toast down. The toast has no scroll area and is passed over, and
        // the sheet's area wins over the one in the root screen below it.
        QCOMPARE(probe_targets::find_scroll(tops, {}), sheet_area);
        delete sheet;
        // `tops` now holds a deleted sheet, so the list has to be fetched again. The only area
        // left is in the root screen, which the second argument excludes.
        QCOMPARE(probe_targets::find_scroll(probe_targets::top_levels(&window), {root_screen}), nullptr);
        // Without the exclusion the same tree gives a hit, so the null above came from the
        // exclusion and not from an empty tree.
        QVERIFY(probe_targets::find_scroll(probe_targets::top_levels(&window), {}) != nullptr);
    }
};

ORBANEL_TEST_MAIN(TestProbeRules)
#include "test_probe_rules.moc"
