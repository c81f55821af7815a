// The four services' one lifetime: made in start-up order, freed in reverse, each `instance()` gone
// afterwards, and a request still under way at exit ends its coroutines instead of leaking them (the
// sanitizer build's leak check and use-after-free check watch the same run).
#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "pace.h"
#include "service_test_support.h"
#include "services.h"
#include "test_support.h"
#include "ui.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

class TestServicesLifetime : public QObject {
    Q_OBJECT
private slots:
    void freed_in_reverse_order_with_a_request_under_way() {
        // A server that takes the request and never answers.
        LoopbackHttp silent([](const SeenRequest&) { return std::optional<QByteArray>(); });
        auto services = std::make_unique<Services>();
        QVERIFY(Api::exists() && GameState::exists() && UI::exists() && Pace::exists());
        QStringList freed;
        const std::pair<QObject*, QString> made[] = {
            {&Api::instance(), "Api"}, {&GameState::instance(), "GameState"}, {&UI::instance(), "UI"}, {&Pace::instance(), "Pace"}};
        for (const auto& [service, name] : made)
            connect(service, &QObject::destroyed, this, [&freed, name = name] { freed.append(name); });
        Api::instance().host = silent.host();
        Api::instance().token = "t";
        GameState::instance().apply_planet(QJsonObject{{"id", 3}});
        const std::shared_ptr<bool> refreshed = start_void_task(GameState::instance().refresh());
        QVERIFY(step_until_done([&] { return !silent.seen().isEmpty(); }));
        QVERIFY(!*refreshed);

        services.reset();
        QVERIFY(!Api::exists() && !GameState::exists() && !UI::exists() && !Pace::exists());
        QCOMPARE(freed, (QStringList{"Pace", "UI", "GameState", "Api"}));
        QVERIFY(*refreshed); // the awaiting coroutines ran to their end
        FrameLoop::instance().step(2);

        // A second set can be made after the first.
        services = std::make_unique<Services>();
        QVERIFY(Api::exists());
        services.reset();
    }

    void freed_between_a_reply_finishing_and_its_coroutine_resuming() {
        // The reply has finished, but the awaiting coroutine resumes through a queued call: the
        // services are freed by a call queued before that one.
        LoopbackHttp answering([](const SeenRequest&) { return std::optional<QByteArray>(LoopbackHttp::response(500)); });
        auto services = std::make_unique<Services>();
        Api::instance().host = answering.host();
        auto* network = Api::instance().findChild<QNetworkAccessManager*>();
        QVERIFY(network);
        bool finished_first = false;
        connect(network, &QNetworkAccessManager::finished, this, [&](QNetworkReply* reply) {
            finished_first = reply->isFinished();
            QMetaObject::invokeMethod(this, [&services] { services.reset(); }, Qt::QueuedConnection);
        });
        const std::shared_ptr<bool> answered = start_void_task([]() -> QCoro::Task<> {
            co_await Api::instance().get_json("/api/me");
        }());
        QVERIFY(step_until_done([&] { return !services; }));
        QVERIFY(finished_first);
        QVERIFY(*answered); // ended with the services, not left suspended
    }
};

ORBANEL_TEST_MAIN(TestServicesLifetime)
#include "test_services_lifetime.moc"
