#pragma once
// The server link: the one road to the game server. It holds the session (server address, bearer
// token, user name), sends every request through one envelope that yields a `RequestResult`, keeps
// the game catalogue, and reads the server's pushed events from a WebSocket stream.
//
// One instance, made by `Api::create` first of the four services and freed last (services.h);
// reached through `Api::instance()` while it exists. Main thread only. The network manager, every reply and
// the stream's socket belong to it, never to a caller: a reply always completes (or runs into its
// deadline) and resumes the coroutine that awaits it, so a caller that may be freed meanwhile
// checks its QPointer after `co_await`.
#include "request_result.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <qcorotask.h>

class QNetworkAccessManager;
class QWebSocket;

class Api : public QObject {
    Q_OBJECT
public:
    struct Server {
        QString name;
        QString host;
        QString hint;
    };
    // Answers a request in place of the network (check scenes and view tests). It receives the
    // method, the path and the body that `request_async` was given.
    using Substitute =
        std::function<QCoro::Task<RequestResult>(QString method, QString path, QJsonValue body)>;

    static inline const QString SETTINGS_PATH = "session.cfg";
    static const QString DEFAULT_HOST;
    static const QList<Server> SERVERS;
    // The known servers: SERVERS, unless a test put its own list in place (an empty one restores
    // SERVERS).
    static QList<Server> servers();
    static void set_servers(const QList<Server>& servers);
    // The session's entry in the credential store.
    static inline const QString TOKEN_KEY = "session_token";
    // Limit on one whole exchange, in seconds of frame time.
    static constexpr double REQUEST_TIMEOUT = 20.0;

    static Api& create();
    static Api& instance();
    static bool exists();
    // Aborts the replies still under way, so the coroutines awaiting them resume (with a failure)
    // and end, before the network manager goes.
    ~Api() override;

    // Base address: scheme, host and optional port, no trailing slash.
    QString host = DEFAULT_HOST;
    // Bearer token; empty means no session.
    QString token;
    QString username;
    // The game catalogue, replaced whole by `load_gamedata`.
    QJsonObject gamedata;
    // Bytes a stream frame may hold; events are small, and a larger frame ends the stream unread.
    static constexpr qint64 MAX_STREAM_FRAME = 4 << 20;
    // Tests shorten the limit of an exchange.
    double request_timeout = REQUEST_TIMEOUT;
    // While set, a sign-in keeps its session in memory only and `logout` forgets it there: the
    // session file and the credential store keep what they hold (the server reach check's
    // throw-away account).
    bool session_in_memory = false;
    // The current planet's id, sent by the operations that default to it; `GameState` answers
    // once it exists.
    std::function<int()> current_planet_id = [] { return 0; };

    // Reads the session file and the credential store (once at start, before any screen exists).
    QCoro::Task<> restore_session();

    // The envelope every server call passes through. `path` begins with "/api/" and may carry a
    // query; a null body sends none.
    QCoro::Task<RequestResult> request_async(QString method, QString path,
                                             QJsonValue body = QJsonValue::Null);
    // While set, `request_async` asks the substitute instead of the network; an empty one restores
    // the network.
    void set_substitute(Substitute substitute);
    QCoro::Task<RequestResult> get_json(QString path);
    QCoro::Task<RequestResult> post_json(QString path, QJsonValue body);

    bool has_session() const { return !token.isEmpty(); }

    // Sign-in: on success the session is stored and the event stream opened. (`register` is a
    // keyword of the language, hence `register_account`.)
    // `code`: the six-digit two-factor code, sent only when given.
    QCoro::Task<RequestResult> login(QString user, QString password, QString code = {});
    QCoro::Task<RequestResult> register_account(QString user, QString password);
    QCoro::Task<RequestResult> login_apple(QString identity_token, QString user = {});
    QCoro::Task<RequestResult> login_gamecenter(QJsonObject proof, QString user = {});
    // Ends the session, closes the stream, saves the session file and emits `logged_out`.
    void logout();
    // GET "/api/gamedata"; true when an object came and replaced `gamedata`.
    QCoro::Task<bool> load_gamedata();

    // Event stream: wanted from now on (until `logout`) and opened at once when a token is held.
    void open_socket();
    // "ws(s)://host/api/ws?token=" with the token percent-encoded. Never printed: it is a secret.
    QString stream_address() const;
    // The stream's client while one exists (connecting, open or closing), else null.
    const QWebSocket* socket() const { return _socket; }

    // Endpoint operations: one exchange each, the request result returned unchanged.
    QCoro::Task<RequestResult> link_apple(QString identity_token);
    QCoro::Task<RequestResult> link_gamecenter(QJsonObject proof);
    QCoro::Task<RequestResult> change_password(QString old_password, QString new_password);
    QCoro::Task<RequestResult> account_delete(QString password);
    QCoro::Task<RequestResult> totp_setup();
    QCoro::Task<RequestResult> totp_enable(QString code);
    QCoro::Task<RequestResult> totp_disable(QString code);
    QCoro::Task<RequestResult> set_mode(QString mode);
    QCoro::Task<RequestResult> vacation();
    QCoro::Task<RequestResult> vacation_set();

    QCoro::Task<RequestResult> overview(int planet_id = 0);
    QCoro::Task<RequestResult> planet(int planet_id = 0);
    QCoro::Task<RequestResult> planet_power(int planet_id, QString key, int percent, bool preview = false);
    QCoro::Task<RequestResult> planet_abandon(int planet_id);
    QCoro::Task<RequestResult> rename_planet(int planet_id, QString name);

    QCoro::Task<RequestResult> build(int planet_id, QString key, int strand = 0);
    QCoro::Task<RequestResult> research(int planet_id, QString key);
    QCoro::Task<RequestResult> shipyard(int planet_id, QString kind, QString key, int amount);
    QCoro::Task<RequestResult> cancel_queue(int item_id);
    QCoro::Task<RequestResult> queue_move(int item_id, QString direction);
    QCoro::Task<RequestResult> recycle_units(QString kind, QString key, int amount, int planet_id = 0);

    QCoro::Task<RequestResult> galaxy(int galaxy, int system);
    QCoro::Task<RequestResult> galaxy_map(int galaxy);
    QCoro::Task<RequestResult> galaxy_scan(int galaxy);
    QCoro::Task<RequestResult> fleet_preview(QJsonObject order);
    QCoro::Task<RequestResult> fleet_send(QJsonObject order);
    QCoro::Task<RequestResult> fleet_recall(int fleet_id);
    QCoro::Task<RequestResult> simulate(QJsonObject attacker_ships, QJsonObject defender_ships,
                                        QJsonObject defender_defenses, QJsonObject defender_techs,
                                        bool npc = false);

    QCoro::Task<RequestResult> messages(int limit = 50);
    QCoro::Task<RequestResult> mark_read(int message_id);
    QCoro::Task<RequestResult> delete_message(int message_id);
    QCoro::Task<RequestResult> messages_read_all();
    QCoro::Task<RequestResult> messages_seen();
    QCoro::Task<RequestResult> messages_clear();
    QCoro::Task<RequestResult> messages_claim();

    QCoro::Task<RequestResult> inventory();
    QCoro::Task<RequestResult> inventory_redeem(int item_id, int planet_id, int queue_id = 0);
    QCoro::Task<RequestResult> inventory_boost_targets(int item_id);

    QCoro::Task<RequestResult> tasks();
    QCoro::Task<RequestResult> guide_claim();
    QCoro::Task<RequestResult> daily_claim(int daily_id);
    QCoro::Task<RequestResult> story_claim();
    QCoro::Task<RequestResult> colony_claim(int planet_id);
    QCoro::Task<RequestResult> quests();
    QCoro::Task<RequestResult> quest_claim(int quest_id);
    QCoro::Task<RequestResult> missions();
    QCoro::Task<RequestResult> mission_claim(int mission_id);
    QCoro::Task<RequestResult> milestone_claim(int milestone);
    QCoro::Task<RequestResult> events();

    QCoro::Task<RequestResult> achievements();
    QCoro::Task<RequestResult> achievements_unseen();
    QCoro::Task<RequestResult> skills();
    QCoro::Task<RequestResult> skill_learn(QString key);
    QCoro::Task<RequestResult> skill_reset(int planet_id);

    QCoro::Task<RequestResult> highscore(QString category, int limit = 50);
    QCoro::Task<RequestResult> highscore_me(QString category);
    QCoro::Task<RequestResult> highscore_alliances(int limit = 50);
    QCoro::Task<RequestResult> profile(int user_id = 0, QString name = {});
    QCoro::Task<RequestResult> profile_set(int avatar_id, QString motto);

    QCoro::Task<RequestResult> alliance();
    QCoro::Task<RequestResult> alliances();
    QCoro::Task<RequestResult> alliance_found(QString name, QString tag, QString description);
    QCoro::Task<RequestResult> alliance_apply(int alliance_id, QString message);
    QCoro::Task<RequestResult> alliance_withdraw(int alliance_id);
    QCoro::Task<RequestResult> alliance_handle(int application_id, bool accept);
    QCoro::Task<RequestResult> alliance_leave();
    QCoro::Task<RequestResult> alliance_kick(int user_id);
    QCoro::Task<RequestResult> alliance_transfer(int user_id);
    QCoro::Task<RequestResult> alliance_disband();
    QCoro::Task<RequestResult> alliance_description(QString description);
    QCoro::Task<RequestResult> alliance_perks();
    QCoro::Task<RequestResult> alliance_donate(qint64 metal, qint64 crystal, qint64 deuterium);
    QCoro::Task<RequestResult> alliance_tech(QString tech);
    QCoro::Task<RequestResult> alliance_shop(QString item);
    QCoro::Task<RequestResult> alliance_help_targets();
    QCoro::Task<RequestResult> alliance_help(int queue_id);
    QCoro::Task<RequestResult> alliance_board();
    QCoro::Task<RequestResult> alliance_board_post(QString text);
    QCoro::Task<RequestResult> alliance_board_delete(int entry_id);
    QCoro::Task<RequestResult> alliance_treaties();
    QCoro::Task<RequestResult> treaty_propose(QString tag, QString kind);
    QCoro::Task<RequestResult> treaty_accept(int treaty_id);
    QCoro::Task<RequestResult> treaty_decline(int treaty_id);
    QCoro::Task<RequestResult> treaty_peace(int treaty_id);

    QCoro::Task<RequestResult> trade();
    QCoro::Task<RequestResult> trade_history(int limit = 50);
    QCoro::Task<RequestResult> trade_offer(int planet_id, QString offer_kind, qint64 offer_amount,
                                           QString want_kind, qint64 want_amount, QString recipient = {});
    QCoro::Task<RequestResult> trade_accept(int offer_id, int planet_id = 0, qint64 pay_amount = 0);
    QCoro::Task<RequestResult> trade_cancel(int offer_id);
    QCoro::Task<RequestResult> trade_routes();
    QCoro::Task<RequestResult> trade_route_create(int from_planet, int to_planet, qint64 metal,
                                                  qint64 crystal, qint64 deuterium, int interval_hours);
    QCoro::Task<RequestResult> trade_route_toggle(int route_id, bool active);
    QCoro::Task<RequestResult> trade_route_delete(int route_id);
    QCoro::Task<RequestResult> federation_trade(QString give, QString get, qint64 amount, int planet_id = 0);

    QCoro::Task<RequestResult> bounties();
    QCoro::Task<RequestResult> bounty_place(QString target, qint64 metal, qint64 crystal, qint64 deuterium);

signals:
    void logged_out();
    // One per accepted stream frame, in arrival order.
    void event_received(QString type, QJsonObject payload);

private:
    Api();
    QCoro::Task<RequestResult> send(QString method, QString path, QJsonValue body);
    QCoro::Task<RequestResult> sign_in(QString path, QJsonObject body);
    QCoro::Task<> store_session(QJsonValue data);
    void write_session_file() const;
    // Says once per run that the credential store cannot keep the token.
    void report_store_failure();

    void on_frame(double delta);
    void open_stream();
    void drop_socket();
    void deliver_frames();

    QNetworkAccessManager* _network = nullptr;
    Substitute _substitute;
    bool _store_failure_reported = false;

    QWebSocket* _socket = nullptr;
    bool _socket_wanted = false;
    double _reconnect_delay = 0.0;
    // The current attempt: open (handshake done), failed (an error came), and its time left.
    bool _socket_connected = false;
    bool _socket_failed = false;
    double _connect_time_left = 0.0;
    // Frames received since the last poll, delivered in the next frame.
    QStringList _stream_frames;
};
