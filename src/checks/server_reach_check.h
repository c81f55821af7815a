#pragma once
// Scene root of checks/server_reach_check: asks every known server for its health, registers a
// throw-away account on the first one, waits for the push socket and deletes the account again.
// Ends with 0 when the socket opened, 1 when it did not or the account could not be made.
//
// The throw-away session lives in memory only: the player's session file and credential store
// keep what they held. The password is never printed.
#include "check_scene.h"

#include <qcorotask.h>

namespace server_reach_rules {
constexpr int SOCKET_FRAMES = 200;
constexpr int PASSWORD_LENGTH = 10;
inline const QString SETTINGS_FILE = QStringLiteral("settings.cfg");
inline const QString SETTINGS_SECTION = QStringLiteral("pruefung");
inline const QString SETTINGS_KEY = QStringLiteral("testpasswort");

// The check's test password from the settings file; absent or empty, a random one for this run.
QString test_password();
// "reach" with the microsecond tick count modulo 100000.
QString throwaway_name(qint64 microseconds);
} // namespace server_reach_rules

class ServerReachCheck : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "ServerReachCheck";
    explicit ServerReachCheck(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;

private:
    QCoro::Task<> _run();
};
