// Tasks on the local server: guide steps that follow real building and research, the story record
// with its chapters and commander points, settling steps of a colony, daily tasks counted from the
// start of the day and drawn anew at the day boundary, claims that grant inventory items, refused
// double claims, and the record kept across a restart.
#include "server_test_support.h"
#include "story/story_rules.h"
#include "tasks/task_rules.h"
#include "test_support.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Keeps the server's order, because the tests read the newest grant with last() and count grants
// by the change in size.
QList<QJsonObject> items_of(TestServer& s, const QString& token) {
    QList<QJsonObject> out;
    for (const QJsonValue& i : s.request("GET", "/api/inventory", {}, token).body["items"].toArray())
        out.append(i.toObject());
    return out;
}

// Returns the first daily of that kind, or an empty object when there is none. Missing fields then
// read as 0, false or blank, so a progress of 0 alone does not prove that the daily was found; the
// id and target checks do.
QJsonObject daily_of(const Reply& view, const QString& kind) {
    for (const QJsonValue& d : view.body["dailies"].toArray())
        if (d["kind"].toString() == kind) return d.toObject();
    return {};
}

// Each call sends a fresh request, so callers must call again after a build or a claim; a view
// kept in a variable does not change.
QJsonValue tasks(TestServer& s, const QString& token) {
    return s.request("GET", "/api/tasks", {}, token).body;
}
} // namespace

// Each slot starts its own TestServer with its own account, so the tests share no state and can
// run alone or in another order.
class TestTasksDomain : public QObject {
    Q_OBJECT

private slots:
    // Checks one guide step before, during and after its claim. Finishing the mine only marks the
    // step as done; the guide moves from step 1 to step 2 when the claim is posted.
    void the_guide_follows_real_progress_and_claims_grant_items() {
        TestServer s;
        const QString token = s.sign_up("lotse");
        const int account = s.world.account_of(token);
        const int home = s.world.overview(account, 0).body["planet"]["id"].toInt();

        const QJsonValue view = tasks(s, token);
        QJsonObject guide = view["guide"].toObject();
        QCOMPARE(guide["title"].toString(), QString("Die erste Metallmine"));
        QCOMPARE(guide["of"].toInt(), 1);
        // Taken from the rules, so adding guide steps does not break this check.
        QCOMPARE(guide["total"].toInt(), int(TaskRules::guide().size()));
        QCOMPARE(guide["progress"].toDouble(), 0.0);
        QVERIFY(!guide["done"].toBool());
        QCOMPARE(view["next"]["title"].toString(), QString("Strom für die Minen"));
        QVERIFY(!view["guide_done"].toBool());

        // Item counts are compared with this starting value, so the test does not depend on what a
        // new account already owns.
        const int items_before = int(items_of(s, token).size());
        // A claim made too early must be refused and must also leave the inventory as it was.
        Reply refused = s.request("POST", "/api/tasks/guide", {}, token);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.body["error"].toString(), QString("Noch nicht erfüllt"));
        QCOMPARE(items_of(s, token).size(), items_before);

        QVERIFY(s.order_and_wait(s.world.build(account, home, "metal_mine", 0)));
        guide = tasks(s, token)["guide"].toObject();
        QVERIFY(guide["done"].toBool());
        QCOMPARE(guide["progress"].toDouble(), 1.0);

        // Drops what sign-up and building may have pushed, so that the size of 1 below counts the
        // claim's own message alone.
        s.pushed.clear();
        const Reply claim = s.request("POST", "/api/tasks/guide", {}, token);
        QCOMPARE(claim.status, 200);
        const QList<QJsonObject> items = items_of(s, token);
        QCOMPARE(items.size(), items_before + 1);
        // The reward must be the same in three places: the new item, the claim's answer and the
        // view read before the claim. `guide` must therefore not be read again until these checks
        // are through.
        QCOMPARE(items.last()["kind"].toString(), claim.body["reward_kind"].toString());
        QCOMPARE(items.last()["amount"].toObject(), claim.body["reward"].toObject());
        QCOMPARE(items.last()["amount"].toObject(), guide["reward"].toObject());
        QCOMPARE(s.pushed.size(), 1);
        QCOMPARE(s.pushed[0].type, QString("inventory"));

        // The next step counts from what stands: a solar plant is not built yet.
        guide = tasks(s, token)["guide"].toObject();
        QCOMPARE(guide["of"].toInt(), 2);
        QCOMPARE(guide["title"].toString(), QString("Strom für die Minen"));
        // The claim names no step and applies to the current one, so a repeated post tests step 2,
        // which is still open, and must not pay step 1 again.
        QCOMPARE(s.request("POST", "/api/tasks/guide", {}, token).status, 400);
        QCOMPARE(items_of(s, token).size(), items_before + 1);
    }

    // Plays the whole first chapter, taking its goals, titles and rewards from StoryRules, so the
    // texts and amounts can change there without touching this test.
    void the_tasks_view_carries_the_story_and_its_claims_pay_a_commander_point_per_chapter() {
        TestServer s;
        const QString token = s.sign_up("erzaehlt");
        const int account = s.world.account_of(token);
        const int home = s.world.overview(account, 0).body["planet"]["id"].toInt();
        const StoryRules::Chapter& first = StoryRules::chapters().first();

        QJsonObject story = tasks(s, token)["story"].toObject();
        QCOMPARE(story["speaker"].toString(), QString("DARAV"));
        QCOMPARE(story["chapters"].toInt(), int(StoryRules::chapters().size()));
        QCOMPARE(story["total"].toInt(), StoryRules::total_steps());
        QCOMPARE(story["done"].toInt(), 0);
        QVERIFY(!story["finished"].toBool());
        QJsonObject step = story["step"].toObject();
        QCOMPARE(step["chapter"].toInt(), 1);
        QCOMPARE(step["step_in_chapter"].toInt(), 1);
        QCOMPARE(step["chapter_length"].toInt(), int(first.steps.size()));
        QVERIFY(!step["claimable"].toBool());
        QCOMPARE(s.request("POST", "/api/tasks/story", {}, token).status, 400);

        // Play the first chapter: build what each step asks, then claim it.
        for (int n = 0; n < first.steps.size(); ++n) {
            const StoryRules::Step& goal = first.steps[n];
            // The loop below passes goal.key to build(), so it can only play building steps. A
            // step of another kind in this chapter stops the test here.
            QCOMPARE(goal.kind, QString("building"));
            // Orders one level per pass until the step can be claimed. A step that needs several
            // levels takes several passes, and one already met by earlier building takes none. A
            // refused order fails the QVERIFY and leaves the test, so the loop cannot spin on it.
            while (!tasks(s, token)["story"]["step"]["claimable"].toBool())
                QVERIFY(s.order_and_wait(s.world.build(account, home, goal.key, 0)));
            // Read after the building is done, so the difference below comes from the claim alone.
            const int items_before = int(items_of(s, token).size());
            s.pushed.clear();
            const Reply claim = s.request("POST", "/api/tasks/story", {}, token);
            QCOMPARE(claim.status, 200);
            QCOMPARE(claim.body["step"]["title"].toString(), goal.title);
            QCOMPARE(claim.body["story"]["done"].toInt(), n + 1);
            QCOMPARE(claim.body["story"]["chronicle"].toArray().size(), n + 1);
            // With a chapter of three steps, this is true at n = 2, since 2 + 1 == 3. The answer
            // and the push must both report the chapter's end at that step and not before.
            const bool last = n + 1 == first.steps.size();
            QCOMPARE(claim.body["chapter_done"].toBool(), last);
            // A step's reward and its named bonus arrive as separate items, so a claim adds 0, 1
            // or 2 of them depending on which are set.
            const int packs = (goal.reward_kind.isEmpty() ? 0 : 1) + (goal.bonus_name.isEmpty() ? 0 : 1);
            QCOMPARE(int(items_of(s, token).size()), items_before + packs);
            bool chapter_pushed = false;
            // The flag stays false if no story message came, so steps before the last pass with or
            // without one, while the last step needs a message whose chapter_done is true.
            for (const Pushed& p : s.pushed)
                if (p.type == "story") chapter_pushed = p.payload["chapter_done"].toBool();
            QCOMPARE(chapter_pushed, last);
        }
        QCOMPARE(tasks(s, token)["story"]["step"]["chapter"].toInt(), 2);
        // Several steps were claimed but only one chapter ended, so the story counts for one
        // point.
        QCOMPARE(s.request("GET", "/api/skills", {}, token).body["sources"]["story"].toInt(), 1);
    }

    // Walks the three steps of the colony a new account starts with. The claim names a planet,
    // unlike the guide's, because the steps belong to that colony.
    void colony_steps_count_on_the_colony_and_end_finished() {
        TestServer s;
        const QString token = s.sign_up("siedler");
        const int account = s.world.account_of(token);
        QJsonArray colonies = tasks(s, token)["colonies"].toArray();
        QCOMPARE(colonies.size(), 1);
        QJsonObject step = colonies[0].toObject();
        const int colony = step["planet_id"].toInt();
        QCOMPARE(step["planet_name"].toString(), QString("Kolonie"));
        QCOMPARE(step["of"].toInt(), 1);
        QCOMPARE(step["total"].toInt(), 3);
        // The colony starts with its metal mine at 2.
        QCOMPARE(step["progress"].toDouble(), 2.0);
        QVERIFY(!step["done"].toBool());
        // An unfinished step gives 400, while the home planet, which has no colony steps, gives
        // 404.
        QCOMPARE(s.request("POST", "/api/tasks/colony", {{"planet_id", colony}}, token).status, 400);
        const int home = s.world.overview(account, 0).body["planet"]["id"].toInt();
        QCOMPARE(s.request("POST", "/api/tasks/colony", {{"planet_id", home}}, token).status, 404);

        // A mine on the home planet does not count for the colony.
        QVERIFY(s.order_and_wait(s.world.build(account, home, "metal_mine", 0)));
        QVERIFY(s.order_and_wait(s.world.build(account, home, "metal_mine", 0)));
        QVERIFY(s.order_and_wait(s.world.build(account, home, "metal_mine", 0)));
        QVERIFY(!tasks(s, token)["colonies"][0]["done"].toBool());

        // The order must match the order of the steps, because only the current step is shown. One
        // level of each building is enough to finish its step.
        const char* builds[] = {"metal_mine", "solar_plant", "crystal_mine"};
        const int items_before = int(items_of(s, token).size());
        for (const char* key : builds) {
            QVERIFY(s.order_and_wait(s.world.build(account, colony, key, 0)));
            QVERIFY2(tasks(s, token)["colonies"][0]["done"].toBool(), key);
            // The claim has to come before the next build, since it brings up the next step whose
            // `done` the following pass reads.
            QCOMPARE(s.request("POST", "/api/tasks/colony", {{"planet_id", colony}}, token).status, 200);
        }
        QCOMPARE(items_of(s, token).size(), items_before + 3);
        step = tasks(s, token)["colonies"][0].toObject();
        QVERIFY(step["finished"].toBool());
        // `done` means that a reward is waiting, so it is false again once the last one is
        // claimed; `finished` marks the end.
        QVERIFY(!step["done"].toBool());
        const Reply again = s.request("POST", "/api/tasks/colony", {{"planet_id", colony}}, token);
        QCOMPARE(again.status, 400);
        QCOMPARE(again.body["error"].toString(), QString("Bereits abgeschlossen"));
        QCOMPARE(items_of(s, token).size(), items_before + 3);
    }

    // Moves the server's clock by hand around two day boundaries, to show which day a building
    // level counts for and when a daily's id stops being valid.
    void dailies_count_from_the_day_start_and_change_at_the_boundary() {
        TestServer s;
        const QString token = s.sign_up("tagwerk");
        const int account = s.world.account_of(token);
        const int home = s.world.overview(account, 0).body["planet"]["id"].toInt();
        // A day whose draw starts with the task of two building levels.
        qint64 day = TaskRules::day_of(s.now) + 1;
        while (TaskRules::dailies_for(account, day)[0] != 0)
            ++day;
        QCOMPARE(TaskRules::daily_pool()[0].kind, QString("buildings"));
        // A level finished the day before does not count.
        s.now = TaskRules::day_start_ms(day) - TestServer::HOUR;
        QCOMPARE(s.world.build(account, home, "solar_plant", 0).status, 200);
        s.wait(0.5);
        s.now = TaskRules::day_start_ms(day) + TestServer::HOUR;

        Reply view = s.request("GET", "/api/tasks", {}, token);
        QCOMPARE(view.body["dailies"].toArray().size(), TaskRules::DAILIES_PER_DAY);
        QCOMPARE(
            view.body["reset_at"].toString(),
            QDateTime::fromMSecsSinceEpoch(TaskRules::day_start_ms(day + 1), Qt::UTC).toString(Qt::ISODate));
        QJsonObject daily = daily_of(view, "buildings");
        const int id = daily["id"].toInt();
        QCOMPARE(daily["progress"].toDouble(), 0.0);
        QCOMPARE(daily["target"].toDouble(), 2.0);
        QVERIFY(daily["reward"].toObject()["metal"].toDouble() >= TaskRules::DAILY_REWARD_FLOOR);

        // One more solar plant level and then one metal mine level make 1 + 1 = 2, so levels of
        // different buildings add up.
        QCOMPARE(s.world.build(account, home, "solar_plant", 0).status, 200);
        s.wait(0.5);
        QCOMPARE(daily_of(s.request("GET", "/api/tasks", {}, token), "buildings")["progress"].toDouble(),
                 1.0);
        QCOMPARE(s.request("POST", "/api/tasks/daily", {{"daily_id", id}}, token).body["error"].toString(),
                 QString("Noch nicht erfüllt"));
        QCOMPARE(s.world.build(account, home, "metal_mine", 0).status, 200);
        s.wait(0.5);
        // Read before the claim, because its reward is compared with the granted item afterwards.
        daily = daily_of(s.request("GET", "/api/tasks", {}, token), "buildings");
        QVERIFY(daily["done"].toBool());

        const int items_before = int(items_of(s, token).size());
        const Reply claim = s.request("POST", "/api/tasks/daily", {{"daily_id", id}}, token);
        QCOMPARE(claim.status, 200);
        QCOMPARE(items_of(s, token).size(), items_before + 1);
        QCOMPARE(items_of(s, token).last()["amount"].toObject(), daily["reward"].toObject());
        QVERIFY(daily_of(s.request("GET", "/api/tasks", {}, token), "buildings")["claimed"].toBool());
        // A claimed daily stays in the day's list, so a second claim gets 400 and its own message;
        // 404 comes only after the day has changed.
        const Reply twice = s.request("POST", "/api/tasks/daily", {{"daily_id", id}}, token);
        QCOMPARE(twice.status, 400);
        QCOMPARE(twice.body["error"].toString(), QString("Bereits abgeholt"));
        QCOMPARE(items_of(s, token).size(), items_before + 1);

        // A millisecond before midnight the day's tasks stand; at midnight new ones come.
        s.now = TaskRules::day_start_ms(day + 1) - 1;
        QCOMPARE(daily_of(s.request("GET", "/api/tasks", {}, token), "buildings")["id"].toInt(), id);
        s.now = TaskRules::day_start_ms(day + 1);
        view = s.request("GET", "/api/tasks", {}, token);
        QCOMPARE(view.body["dailies"].toArray().size(), TaskRules::DAILIES_PER_DAY);
        // A kind may be drawn again, so the new tasks are told apart by id and must start at 0,
        // whatever was built the day before.
        for (const QJsonValue& d : view.body["dailies"].toArray()) {
            QVERIFY(d["id"].toInt() != id);
            QVERIFY(!d["claimed"].toBool());
            QCOMPARE(d["progress"].toDouble(), 0.0);
        }
        const Reply yesterday = s.request("POST", "/api/tasks/daily", {{"daily_id", id}}, token);
        QCOMPARE(yesterday.status, 404);
        QCOMPARE(yesterday.body["error"].toString(), QString("Auftrag nicht gefunden"));
    }

    // The directory is declared first and so is destroyed last, after the server that uses the
    // file in it.
    void the_task_record_outlasts_a_restart() {
        QTemporaryDir dir;
        const QString file = dir.filePath("tasks.db");
        QString token;
        {
            // The inner block destroys this server before the second one opens the same file, so
            // what the second one knows can only come from the file.
            TestServer s(file);
            token = s.sign_up("bleibt");
            const int account = s.world.account_of(token);
            const int home = s.world.overview(account, 0).body["planet"]["id"].toInt();
            QVERIFY(s.order_and_wait(s.world.build(account, home, "metal_mine", 0)));
            QCOMPARE(s.request("POST", "/api/tasks/guide", {}, token).status, 200);
        }
        TestServer s(file);
        // Step 2 proves that the claim was stored. From the standing mine alone the guide would
        // show step 1 as done but unclaimed. The old token must still work as well.
        QCOMPARE(tasks(s, token)["guide"]["of"].toInt(), 2);
    }
};

ORBANEL_TEST_MAIN(TestTasksDomain)
#include "test_tasks_domain.moc"
