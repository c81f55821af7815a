/*
 * Creates the services, wires them together and frees them again.
 */
#include "services.h"

#include "api.h"
#include "game_state.h"
#include "pace.h"
#include "ui.h"

#include <QJsonObject>

Services::Services() {
    Api::create();
    GameState& state = GameState::create();
    UI& ui = UI::create();
    // The catalogue is looked up at each call, not captured now, so the source gives nullopt until
    // `universe.systems` is a number.
    ui.set_system_count_source([]() -> std::optional<double> {
        const QJsonValue systems = Api::instance().gamedata.value("universe").toObject().value("systems");
        if (!systems.isDouble()) return std::nullopt;
        return systems.toDouble();
    });
    // With `&ui` as context the connection ends when the UI is deleted, so the captured reference
    // cannot outlive it.
    QObject::connect(&state, &GameState::sfx_requested, &ui, [&ui](const QString& key) { ui.play_sfx(key); });
    Pace::create();
}

Services::~Services() {
    delete &Pace::instance();
    delete &UI::instance();
    delete &GameState::instance();
    delete &Api::instance();
}
