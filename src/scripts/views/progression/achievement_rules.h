#pragma once
// The plain rules of how achievements look: medal symbols, tiers, glows and tones, the series order
// of a list of achievement records, dates, the stage diamonds and the dimming filter. Pure functions
// without a window; `AchievementLook` builds its controls and its catalogue on them.
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>

namespace achievement_rules {

// Medal tiers of the medal stage and their file-name words.
constexpr int BRONZE = 0;
constexpr int SILVER = 1;
constexpr int GOLD = 2;
inline const QStringList TIER_NAMES{"bronze", "silver", "gold"};
// The medal symbols of the medal stage.
inline const QStringList SYMBOLS{"star",    "build",   "research", "fleet",     "defense",
                                 "trade",   "explore", "combat",   "community", "rank"};

// Achievement kind -> group ("" when not listed).
QString group_of(const QString& kind);
// The group wins over the kind; a candidate that is no medal symbol, or `rank`, gives `star`.
QString symbol_for(const QString& kind, const QString& group = {});
// `violet`, `warm`, `gold` or `cyan`.
QString glow_for(const QString& symbol);
QColor tone_for(const QString& symbol);
int tier_of(int stage, int stages);
QColor tier_tone(int tier);
// The flat badge picture name of a symbol ("badge_planets" for symbols not listed).
QString badge_for(const QString& symbol);
// "assets/game/render3d/medal_<symbol>_<tier word>.png", the tier clamped to 0..2.
QString medal_path(const QString& symbol, int tier);

// Day.month.year of an ISO date text, cut by position; empty for texts shorter than 10.
QString date_text(const QString& iso);

// The series key "<kind>/<target_key>".
QString series_key(const QJsonObject& record);
// Whether threshold `a` counts as before `b` within a series (ties by sort order).
bool stage_before(const QJsonObject& a, const QJsonObject& b);

// One catalogue entry: the medal look of one achievement id.
struct Entry {
    QString symbol;
    int tier = GOLD;
    int stage = 0;
    QList<bool> series;
};
// Annotates the dictionaries of `entries` in place with `ach_series` (earned flags of the series
// in stage order) and `ach_stage`, keeping the list's order; returns the entries of the records
// that have an "id", by id.
QList<QPair<int, Entry>> annotate(QJsonArray& entries);

// Stage diamonds: the control is 12 per stage wide and 12 high.
struct Pip {
    QPolygonF diamond;
    QColor tone;
    bool filled = false;
    double opacity = 1.0;
};
QList<Pip> stage_pips(const QList<bool>& series, int current, double height = 12);

// Grey blend by Rec. 601 luminance toward a cool grey, by `amount`, then times `light`; alpha kept.
QImage dimmed(const QImage& picture, double amount = 0.9, double light = 0.75);

// The check badge's diameter on a medal of `px`.
int check_diameter(double px);

} // namespace achievement_rules
