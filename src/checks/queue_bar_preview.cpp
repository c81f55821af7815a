/*
 * Shows the base view with a filled build queue and saves two pictures of it, one plain and one
 * with a building's sheet open. The work is spread over numbered frames: the first sizes the
 * window, fills the global game state and makes the view, a later one renews the state, and two
 * more take the pictures. The orientation read on the first frame decides both the window size and
 * the file names. The process status tells whether both pictures were saved.
 */
#include "queue_bar_preview.h"

#include "api.h"
#include "canned_state.h"
#include "check_offline.h"
#include "console.h"
#include "game_state.h"
#include "settings_file.h"
#include "user_args.h"
#include "view_contract.h"
#include "view_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QVBoxLayout>

namespace queue_bar_rules {
// Landscape with the sheet gives "queue_bar_quer_sheet.png", portrait without it "queue_bar.png",
// so the four cases do not overwrite one another.
QString picture_name(bool landscape, bool sheet) {
    return QString("queue_bar%1%2.png").arg(landscape ? "_quer" : "", sheet ? "_sheet" : "");
}

// The word counts in either list, so it works both as a user argument and as a plain program
// argument.
bool landscape(const QStringList& user_args, const QStringList& program_args) {
    return user_args.contains("quer") || program_args.contains("quer");
}
} // namespace queue_bar_rules

using namespace queue_bar_rules;

namespace {
// `started` and `finish` are offsets from now, negative for the past. `count_field` names the
// field that takes the number: buildings and research carry a target level, ships and defenses an
// amount.
QJsonObject item(int id, const QString& kind, const QString& key, const QString& count_field, int count,
                 double started, double finish, double unit_seconds) {
    return {{"id", id},
            {"planet_id", 1},
            {"kind", kind},
            {"item_key", key},
            {count_field, count},
            {"started_at", iso_from_now(started)},
            {"finish_at", iso_from_now(finish)},
            {"unit_seconds", unit_seconds}};
}
} // namespace

QueueBarPreview::QueueBarPreview(QWidget* parent) : CheckScene(parent) {
    run_stepped();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

// Can be called again at any time: it replaces the whole sample, and the times are counted from
// the moment of the call.
void QueueBarPreview::_put_state() {
    const auto named = [](const QString& key, const QString& name) { return QJsonObject{{"key", key}, {"name", name}}; };
    // Holds a display name for every key used in the queue below; a new queue item needs its entry
    // here too.
    Api::instance().gamedata = QJsonObject{
        {"buildings", QJsonArray{named("metal_mine", "Metallmine"), named("shipyard", "Raumschiffwerft")}},
        {"researches", QJsonArray{named("energy", "Energietechnik")}},
        {"ships", QJsonArray{named("light_fighter", "Leichter Jäger")}},
        {"defenses", QJsonArray{named("rocket_launcher", "Raketenwerfer")}}};
    GameState& gs = GameState::instance();
    QJsonObject planet = planet_at(1, 1, 42, 6, "Tessaly");
    planet["surface"] = "class_m";
    planet["surface_name"] = "Erdähnlich";
    planet["temp_max"] = 24;
    planet["fields_used"] = 12;
    planet["fields_max"] = 163;
    planet["buildings"] = QJsonObject{{"metal_mine", 11}, {"shipyard", 4},  {"research_lab", 3},
                                      {"solar_plant", 8}, {"senate", 2},    {"trade_office", 6}};
    gs.planet = planet;
    gs.planets = QJsonArray{planet, planet_at(2, 1, 55, 3, "Brakka")};
    // The times agree with the unit times: 12 fighters at 150 make 1800, which is -300 to 1500.
    // The shipyard starts at 900, just when the mine ends, so it is the one item still waiting.
    gs.queue = QJsonArray{item(1, "building", "metal_mine", "target_level", 7, -600, 900, 1500),
                          item(2, "building", "shipyard", "target_level", 5, 900, 3600, 2700),
                          item(3, "research", "energy", "target_level", 4, -1200, 2400, 3600),
                          item(4, "ship", "light_fighter", "amount", 12, -300, 1500, 150),
                          item(5, "defense", "rocket_launcher", "amount", 4, -60, 600, 165)};
    // One attack with a known total of ships and one spy mission with none given. The attack
    // arrives later but stands first, so the list is not in order of arrival.
    gs.incoming = QJsonArray{QJsonObject{{"mission", "attack"},
                                         {"origin", coords(1, 77, 4)},
                                         {"target", coords(1, 42, 6)},
                                         {"ships", QJsonObject{{"total", 46}}},
                                         {"arrive_at", iso_from_now(1080)},
                                         {"state", "outbound"}},
                             QJsonObject{{"mission", "spy"},
                                         {"origin", coords(1, 12, 9)},
                                         {"target", coords(1, 42, 6)},
                                         {"ships", QJsonObject{}},
                                         {"arrive_at", iso_from_now(300)},
                                         {"state", "outbound"}}};
    // A returning fleet carries "return_at", an outbound one "arrive_at"; the sample has one of
    // each.
    gs.fleets = QJsonArray{QJsonObject{{"id", 11},
                                       {"mission", "attack"},
                                       {"state", "returning"},
                                       {"origin", coords(1, 42, 6)},
                                       {"target", coords(2, 8, 2)},
                                       {"return_at", iso_from_now(2400)}},
                           QJsonObject{{"id", 12},
                                       {"mission", "transport"},
                                       {"state", "outbound"},
                                       {"origin", coords(1, 42, 6)},
                                       {"target", coords(1, 55, 3)},
                                       {"arrive_at", iso_from_now(660)}}};
}

bool QueueBarPreview::_save(bool sheet) {
    // The folder is made first, as a picture cannot be written into a missing one. The path is
    // made absolute so that the printed line can be used from any working directory.
    QDir().mkpath(SettingsFile::data_dir());
    const QString path = QFileInfo(QDir(SettingsFile::data_dir()).filePath(picture_name(_landscape, sheet))).absoluteFilePath();
    if (!save_picture(path)) return false;
    console_line("BILD GESPEICHERT: " + path);
    return true;
}

// Frames other than the four named here do nothing, which gives the view time to lay out and draw
// between the steps.
void QueueBarPreview::check_frame(int frame) {
    if (frame == 1) {
        _landscape = landscape(UserArgs::all(), QCoreApplication::arguments());
        const QSize px = _landscape ? LANDSCAPE : PORTRAIT;
        const double ratio = devicePixelRatioF();
        // The wanted size is in device pixels while `resize` takes widget units: 1000 pixels at a
        // ratio of 2 become 500.
        window()->resize(int(px.width() / ratio), int(px.height() / ratio));
        console_line(QString("VORSCHAU-GROESSE: %1x%2").arg(px.width()).arg(px.height()));
        check_offline();
        // The state is in place before the view is made, so the view finds a planet and a queue
        // from the start; the change is then announced once the view sits in the layout.
        _put_state();
        _base = ViewRegistry::create<BasePlaceView>("scripts/views/base_view");
        if (_base) layout()->addWidget(_base);
        state_changed();
    } else if (frame == REFRESH_FRAME) {
        // Counts the sample times anew, so the remaining times in the pictures do not depend on
        // how long the first frames took.
        _put_state();
        state_changed();
    } else if (frame == SHOT_FRAME) {
        // A failed first picture ends the run at once, without opening the sheet.
        if (!_save(false)) {
            finish(EXIT_FAILURE);
            return;
        }
        // Opened after the plain picture is saved, so it cannot show there; the frames up to the
        // second picture let it appear.
        if (_base) _base->_open_sheet("metal_mine");
    } else if (frame == SHEET_SHOT_FRAME) {
        finish(_save(true) ? EXIT_SUCCESS : EXIT_FAILURE);
    }
}
