#pragma once
// The rules of the social sheet kit, as plain functions: resource names and order, age texts,
// slider snapping and shares, market prices, one-line label heights and character counts. Pure
// functions; any thread. Times are Unix seconds.
#include <QJsonArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace social_kit_rules {

// Resource kinds in the order pickers show them.
inline const QStringList TRADE_KINDS = {"metal", "crystal", "deuterium"};
// The German name of each resource kind.
inline const QMap<QString, QString> RES_NAMES = {
    {"metal", "Metall"}, {"crystal", "Kristall"}, {"deuterium", "Deuterium"}};
QString res_name(const QString& kind, const QString& fallback = "?");

// Seconds from `iso` to `now`; an empty or unreadable text counts from time 0.
double elapsed(const QString& iso, double now);
// "", "eben", "vor %d Min", "vor %d Std" (below 48 h) or "vor %d Tagen".
QString trade_age(const QString& iso, double now);
// "gerade eben" below 90 seconds, else "vor " and the duration text.
QString ago(const QString& iso, double now);

// Where a stepped slider rests for `value`: the nearest grid point counted from `minimum`, and
// the maximum itself when it is nearer than the last grid point below it (so the top end is
// always selectable even off the grid).
int snap_to_step(int value, int minimum, int maximum, int step);
// The value a share (0 to 1) of the maximum sets: floored to a whole multiple of the step (when
// the step is above 0), clamped to [minimum, maximum].
int slider_share_value(int minimum, int maximum, int step, double share);
// The `price` of the first entry matching both kinds; 0 when none matches or it has no price.
double market_price(const QJsonArray& prices, const QString& offer_kind, const QString& want_kind);

// The least height of a one-line label of that font size: ceil(size × 1.42) + 1.
int one_line_height(double font_size);
// Characters (code points, not UTF-16 units) of a text, and the text cut to `limit` of them.
int char_count(const QString& text);
QString cut_to_chars(const QString& text, int limit);

} // namespace social_kit_rules
