#pragma once
// The login screen's rules as plain functions: input validation, the typed server address, the
// form's margins, which known server the current address matches and the slide above the virtual
// keyboard. Main thread only; no state.
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace login_rules {

constexpr double FORM_MAX_WIDTH = 560;

// The first failing rule's German message, or empty when the input may be sent.
QString validate(const QString& user, const QString& password);

// The server address the player typed, made usable: trimmed, "http://" added when no scheme is
// given, trailing slashes removed. Nothing when the field is blank (the current host stays).
std::optional<QString> typed_host(const QString& field);

// Margins of the form inside the screen (canvas units) for the screen size and the safe insets.
QMarginsF form_margins(QSizeF screen, const QMarginsF& insets);

// Index of the known server whose host equals `host` exactly (the last one when several do), or
// -1 when none matches.
int matching_server(const QStringList& server_hosts, const QString& host);

// The vertical offset the screen slides to so that a focused field stays `12` above the virtual
// keyboard: 0 without a keyboard, else min(0, keyboard top - field bottom). `field_bottom` is the
// field's lower edge on screen, `offset` the screen's current offset.
double keyboard_target(double visible_height, double keyboard_height, double scale_y, double field_bottom,
                       double offset);
// One frame's step of the offset towards the target.
double keyboard_step(double offset, double target);

} // namespace login_rules
