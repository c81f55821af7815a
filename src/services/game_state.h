#pragma once
// The client's copy of the player's state: the current planet and its neighbours in the overview,
// the account data, live resource stocks ticked between fetches, the queries every view asks, and
// the dispatcher that turns pushed events into toasts, sounds and signals.
//
// One instance, made by `GameState::create` after `Api::create` and freed before it (services.h);
// reached through `GameState::instance()` while it exists. Main thread only. Server records stay
// in the shape of the JSON; their fields are read through the record readers (`PlanetRecord`,
// `QueueItem`, ...), which hold the defaults. Logging out clears the state.
#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <qcorotask.h>

class GameState : public QObject {
    Q_OBJECT
public:
    static constexpr double REFRESH_INTERVAL = 15.0;
    // How long `expect_inventory_grant` holds back the toasts that a claim causes, in seconds.
    static constexpr double GRANT_WINDOW = 5.0;

    static GameState& create();
    static GameState& instance();
    static bool exists();
    ~GameState() override;

    // From the overview.
    QJsonObject planet;
    QJsonArray planets;
    QJsonArray queue;
    QJsonObject account;
    QJsonArray fleets;
    QJsonArray incoming;
    QJsonObject research;
    int unread = 0;
    int inventory_count = 0;
    // From the me reply.
    QJsonObject limits;
    QJsonObject features;
    QJsonObject colonisation;
    QJsonObject play_mode;
    QJsonObject rank;
    QJsonArray arrivals;
    // The current planet's stocks, ticked every frame up to the storage caps.
    double live_metal = 0.0;
    double live_crystal = 0.0;
    double live_deuterium = 0.0;

    // Fetches the overview of the current planet and then the me reply. A call while another
    // refresh waits for its overview returns at once; that refresh then runs once more for the
    // planet current at its end.
    QCoro::Task<> refresh();
    void apply_me(const QJsonObject& me);
    // Replaces the current planet (a record without `id` is ignored) and emits `state_updated`.
    void apply_planet(const QJsonObject& record);
    QCoro::Task<> switch_planet(int planet_id);
    int planet_id() const;

    // Queries: pure reads of the state and the catalogue.
    QString display_name(const QString& key) const;
    QJsonObject definition(const QString& category, const QString& key) const;
    int building_level(const QString& key) const;
    int research_level(const QString& key) const;
    int ship_count(const QString& key) const;
    int defense_count(const QString& key) const;
    static QJsonObject level_cost(const QJsonObject& base, double factor, int level);
    bool can_afford(const QJsonObject& cost) const;
    QStringList missing_requirements(const QJsonValue& requirements) const;
    QList<QJsonObject> active_queue(const QString& kind) const;
    QList<int> strand_levels(const QString& key) const;
    int strand_slots() const;
    bool multi_strand(const QString& key) const;
    int queue_slots() const;
    double speed_factor(const QString& feature) const;

    // Holds back the item, story and mail toasts of the next few seconds: the caller shows the
    // reward of the claim it is about to make itself.
    void expect_inventory_grant();
    bool grant_window_open() const;

signals:
    void state_updated();
    // A toast is wanted, in a colour role of `UiColors`.
    void notice(QString text, QColor colour);
    // A sound effect of the catalogue is wanted; the shell plays it.
    void sfx_requested(QString key);
    void achievement_unlocked(QJsonArray unlocked);
    void rank_reached(QJsonObject rank, int from);
    void story_changed(QJsonObject payload);

private:
    GameState();
    // One overview (and me) exchange; true when another one must follow.
    QCoro::Task<bool> refresh_once();
    void apply_overview(const QJsonObject& overview);
    void set_live_stocks();
    void on_frame(double delta);
    void on_event(const QString& type, const QJsonObject& payload);
    void clear();

    double _refresh_countdown = 0.0;
    // Non-zero while an overview request is under way: the number of that request.
    quint64 _overview_request = 0;
    quint64 _requests_made = 0;
    // A refresh was asked for while the overview was under way.
    bool _refresh_stale = false;
    // An overview failed while no planet was held: the refresh cycle runs all the same.
    bool _retry_without_planet = false;
    // Bumped by logout: replies of an earlier session are dropped.
    quint64 _session = 0;
    // Me replies apply in the order they were asked for; an older one never overwrites a newer.
    quint64 _me_requests = 0;
    quint64 _me_applied = 0;
    double _grant_window_end = 0.0;
};
