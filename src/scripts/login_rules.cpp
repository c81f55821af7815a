/*
 * Pure calculations behind the login form: they check and repair typed input, lay out the margins
 * and work out how far the form slides. Each result depends on the arguments alone, so the caller
 * keeps the sliding offset and passes it back in on the next frame.
 */
#include "login_rules.h"

#include <algorithm>
#include <cmath>

namespace login_rules {

// The user name is counted after trimming, the password as typed, so spaces count towards its 6.
QString validate(const QString& user, const QString& password) {
    if (user.trimmed().size() < 3) return "Der Benutzername braucht mindestens 3 Zeichen";
    if (password.size() < 6) return "Das Passwort braucht mindestens 6 Zeichen";
    return {};
}

std::optional<QString> typed_host(const QString& field) {
    QString host = field.trimmed();
    if (host.isEmpty()) return std::nullopt;
    if (!host.startsWith("http://") && !host.startsWith("https://")) host.prepend("http://");
    while (host.endsWith('/')) host.chop(1);
    return host;
}

QMarginsF form_margins(QSizeF screen, const QMarginsF& insets) {
    // Width 800 gives (800 - 560) / 2 = 120 on each side; width 400 would give -80, so the minimum
    // of 18 applies.
    const double side = std::max(18.0, std::floor((screen.width() - FORM_MAX_WIDTH) / 2));
    return QMarginsF(std::max(side, insets.left() + 12), insets.top() + 16, std::max(side, insets.right() + 12),
                     std::max(insets.bottom(), 12.0) + 8);
}

int matching_server(const QStringList& server_hosts, const QString& host) {
    return int(server_hosts.lastIndexOf(host));
}

double keyboard_target(double visible_height, double keyboard_height, double scale_y, double field_bottom,
                       double offset) {
    if (keyboard_height <= 0 || scale_y <= 0) return 0;
    const double keyboard_top = visible_height - keyboard_height / scale_y;
    // The field's edge already includes the current slide; taking the offset off gives its resting
    // place, so the target holds still while the form moves. Height 800, keyboard 300 and scale 1
    // put the keyboard's top at 500; a resting edge at 600 needs 612, so the target is -112.
    const double bottom = field_bottom - offset + 12;
    return std::min(0.0, keyboard_top - bottom);
}

// Covers 30 % of the remaining way: towards -112 the offset goes 0, -33.6, -57.12. It only
// approaches the target, so the caller has to snap at the end.
double keyboard_step(double offset, double target) { return offset + (target - offset) * 0.3; }

} // namespace login_rules
