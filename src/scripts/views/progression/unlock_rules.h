#pragma once
// The plain rules of the unlock overlay: the queue entries a list of unlocked achievements makes,
// the medal look of a reveal, the commander points of a promotion, the layout of medal and card and
// the timeline of one reveal. Pure functions, no window.
#include "achievement_rules.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <optional>

namespace unlock_rules {

constexpr double HOLD_SECONDS = 2.2;
constexpr double LONG_HOLD_SECONDS = 60.0;
// Vibration on settling, on devices that can: an unlock, a promotion (milliseconds).
constexpr int VIBRATE_UNLOCK_MS = 30;
constexpr int VIBRATE_RANK_MS = 45;
constexpr int MAX_IN_A_ROW = 5;
constexpr double CATALOGUE_WAIT = 0.8;
constexpr double CARD_MAX = 440;
constexpr double GAP = 14;
// The flat medal settles this long after its appearance.
constexpr double FLAT_SETTLE = 0.3;

struct Entry {
    QString art; // "achievement", "rank" or "view"
    QJsonObject data;
    int index = 0;
    int of = 0;
    int from = 0;
};

// Up to five unlock entries of `list` (non-dictionaries skipped); `more` is how many were left
// out (the list's length minus five), 0 when none.
struct Batch {
    QList<Entry> entries;
    int more = 0;
};
Batch batch(const QJsonArray& list);

struct Look {
    QString symbol;
    int tier = achievement_rules::GOLD;
    QString glow;
    QColor tone;
    QList<bool> series;
    int stage = 0;
};
// The look of a reveal, with the catalogue entry of the record's id when there is one.
Look look_for(const Entry& entry, const std::optional<achievement_rules::Entry>& known);

// Commander points a promotion from `previous` to `rank` brings, with R commander points from ranks
// in all; 0 when the rule does not apply.
int commander_points(int rank, int rank_points, int previous);
QString commander_pill(int points);
QString commander_note(int free_points);

// Medal box and card column within `area` (canvas units), for the card's width-to-height need.
struct Layout {
    bool side_by_side = false;
    double d = 0;
    QRectF medal;
    QRectF card;
};
// The card column's width for an area.
double card_width(const QSizeF& area);
bool side_by_side(const QSizeF& area);
Layout layout(const QRectF& area, double aspect, double card_height, double slide = 0);

// The countdown line's run after settling.
double countdown_seconds(double hold, double settle_at);

} // namespace unlock_rules
