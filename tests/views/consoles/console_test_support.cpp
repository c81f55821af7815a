/*
 * Gives console tests a small game to run against: a fixed catalogue, a canned server and a window
 * of phone size. The fixture holds the overview and the player data as JSON; its setters change
 * only that JSON, and refresh() makes GameState fetch it through the server, so changes show only
 * after a refresh. Free helpers read label texts, write times relative to the test clock, collect
 * notices and close views together with their sheets. Clock, catalogue and GameState are shared
 * singletons, so two fixtures shouldn't be alive at once.
 */
#include "console_test_support.h"

#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "node_groups.h"
#include "ui.h"
#include "wall_clock.h"

#include <QDateTime>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
QJsonObject entry(const QString& key, const QString& name, QJsonObject base, double factor, QJsonArray needs,
                  QJsonObject extra = {}) {
    QJsonObject o{{"key", key},   {"name", name},     {"desc", name + " – Beschreibung."},
                  {"base", base}, {"factor", factor}, {"requires", needs}};
    // Extras are laid over the standard fields, so a key given in both takes the extra's value.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o[it.key()] = it.value();
    return o;
}
QJsonObject need(const QString& key, int level) {
    return {{"key", key}, {"level", level}};
}
// Also used for stock and storage, which have the same three keys as a price.
QJsonObject cost(double m, double c, double d) {
    return {{"metal", m}, {"crystal", c}, {"deuterium", d}};
}
} // namespace

QJsonObject test_catalogue() {
    const QJsonArray buildings = {entry("research_lab", "Forschungslabor", cost(200, 400, 200), 2, {}),
                                  entry("shipyard", "Raumschiffwerft", cost(400, 200, 100), 2, {})};
    // The needs form a chain: the lab at 1 opens energy, energy at 2 laser, laser at 5 ion, and
    // ion at 5 plasma. Tests can thus reach requirements several steps deep; computer_tech is the
    // one research with a level cap.
    const QJsonArray researches = {
        entry("energy_tech", "Energietechnik", cost(0, 800, 400), 2, {need("research_lab", 1)}),
        entry("laser_tech", "Lasertechnik", cost(200, 100, 0), 2, {need("energy_tech", 2)}),
        entry("computer_tech", "Computertechnik", cost(0, 400, 600), 2, {need("research_lab", 1)},
              {{"max_level", 10}}),
        entry("ion_tech", "Ionentechnik", cost(1000, 300, 100), 2, {need("laser_tech", 5)}),
        entry("plasma_tech", "Plasmatechnik", cost(2000, 4000, 1000), 2, {need("ion_tech", 5)})};
    // Shipyard levels 1, 2, 5 and 7 let a test unlock ships step by step. The mothership is
    // limited to one, while the last two carry no combat values at all.
    const QJsonArray ships = {
        entry("light_fighter", "Leichter Jäger", cost(3000, 1000, 0), 1, {need("shipyard", 1)},
              {{"attack", 50}, {"shield", 10}, {"speed", 12500}, {"capacity", 50}}),
        entry("small_cargo", "Kleiner Transporter", cost(2000, 2000, 0), 1, {need("shipyard", 2)},
              {{"attack", 5}, {"shield", 10}, {"speed", 5000}, {"capacity", 5000}}),
        entry("mothership", "Mutterschiff", cost(100000, 50000, 20000), 1, {need("shipyard", 1)},
              {{"attack", 900}, {"shield", 500}, {"capacity", 20000}, {"max_count", 1}}),
        entry("cruiser", "Kreuzer", cost(20000, 7000, 2000), 1, {need("shipyard", 5)}),
        entry("battleship", "Schlachtschiff", cost(45000, 15000, 0), 1, {need("shipyard", 7)})};
    const QJsonArray defenses = {entry("rocket_launcher", "Raketenwerfer", cost(2000, 0, 0), 1,
                                       {need("shipyard", 1)}, {{"attack", 80}, {"shield", 20}}),
                                 entry("small_shield_dome", "Kleine Schildkuppel", cost(10000, 10000, 0), 1,
                                       {need("shipyard", 1)},
                                       {{"attack", 1}, {"shield", 2000}, {"max_count", 5}})};
    return {{"buildings", buildings},
            {"researches", researches},
            {"ships", ships},
            {"defenses", defenses},
            {"speed", QJsonObject{{"universe", 1}, {"fleet", 1}}},
            {"score_divisor", 1000}};
}

ConsoleFixture::ConsoleFixture() {
    // The clock is fixed before anything else, so that times from iso_from_now() and times read by
    // the views share one base.
    WallClock::set(1'900'000'000);
    Api::instance().gamedata = test_catalogue();
    overview = {{"planet", QJsonObject{{"id", 7},
                                       {"name", "Kepler"},
                                       {"buildings", QJsonObject{}},
                                       {"resources", cost(0, 0, 0)},
                                       {"storage", cost(1e9, 1e9, 1e9)},
                                       {"ships", QJsonObject{}},
                                       {"defenses", QJsonObject{}}}},
                {"queue", QJsonArray{}},
                {"research", QJsonObject{}}};
    me = {{"limits", QJsonObject{{"queue_slots", 2}}}, {"features", QJsonObject{}}};
    server = std::make_unique<CannedServer>();
    // The answers are built when a request arrives, from the members as they are then; that is how
    // later setter calls get through. The lambdas hold this, so the fixture must stay at its
    // address while the server lives.
    server->on("GET /api/overview", [this](const QJsonValue&) { return RequestResult::success(overview); });
    server->on("GET /api/me", [this](const QJsonValue&) { return RequestResult::success(me); });
    window = make_window({390, 844});
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
}

ConsoleFixture::~ConsoleFixture() {
    // The order matters: the views go first, then two frames let leftover work finish while server
    // and clock are still in place, and only then are those taken down.
    delete window;
    FrameLoop::instance().step(2);
    server.reset();
    WallClock::reset();
}

void ConsoleFixture::set_building(const QString& key, int level) {
    // toObject() returns a copy, so each level is taken out, changed and written back. Without the
    // last assignment the overview would keep its old value.
    QJsonObject p = overview["planet"].toObject();
    QJsonObject b = p["buildings"].toObject();
    b[key] = level;
    p["buildings"] = b;
    overview["planet"] = p;
}

void ConsoleFixture::set_research(const QString& key, int level) {
    QJsonObject r = overview["research"].toObject();
    r[key] = level;
    overview["research"] = r;
}

// Replaces all three amounts at once; an amount to be kept has to be passed again.
void ConsoleFixture::set_stock(double metal, double crystal, double deuterium) {
    QJsonObject p = overview["planet"].toObject();
    p["resources"] = cost(metal, crystal, deuterium);
    overview["planet"] = p;
}

void ConsoleFixture::set_queue(const QJsonArray& queue) {
    overview["queue"] = queue;
}

// The category is the planet's own key, "ships" or "defenses", so one method serves both. A count
// replaces the old one and isn't added to it.
void ConsoleFixture::set_ships(const QString& category, const QString& key, int count) {
    QJsonObject p = overview["planet"].toObject();
    QJsonObject units = p[category].toObject();
    units[key] = count;
    p[category] = units;
    overview["planet"] = p;
}

void ConsoleFixture::refresh() {
    // The spy is set up before the request so that it can't miss the signal. The wait ends after
    // at most 600 frames without reporting a timeout, and two more frames let the views take in
    // the new state.
    QSignalSpy updated(&GameState::instance(), &GameState::state_updated);
    GameState::instance().refresh();
    FrameLoop::instance().step_until([&] { return updated.count() > 0; }, 600);
    FrameLoop::instance().step(2);
}

QStringList label_texts(QWidget* root) {
    QStringList texts;
    // A missing root gives an empty list, so a test fails on its comparison instead of crashing.
    if (!root) return texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root)) texts.append(label->text());
    return texts;
}

QString iso_from_now(double seconds) {
    // The result is in UTC with whole seconds, as this format drops fractions. With the fixture's
    // clock, 90 gives the time for second 1,900,000,090; negative values lie in the past.
    return QDateTime::fromMSecsSinceEpoch(qint64((WallClock::now() + seconds) * 1000), Qt::UTC)
        .toString(Qt::ISODate);
}

void create_console_services(QObject* context, Notices* notices) {
    create_services();
    // The connection ends with context, but the lambda keeps the bare notices pointer, so the list
    // must outlive context. A second call would connect again and record each notice twice.
    QObject::connect(&GameState::instance(), &GameState::notice, context,
                     [notices](const QString& text, const QColor& colour) {
                         notices->append({text, colour});
                     });
}

void close_console_view(QWidget* view) {
    // Sheets aren't removed along with the view, so those still in the overlay group are deleted
    // after it; otherwise they would carry over into the next test.
    delete view;
    for (QObject* sheet : NodeGroups::members("sheet_overlay"))
        delete sheet;
}
