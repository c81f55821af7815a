#pragma once
// The rules of the game screen's command-line probes, apart from the widgets: how the arguments
// read, the previous rank of the rank probe, and the doctored views that the skill and story
// probes show (copies; what is stored stays untouched). Plain functions, any thread.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace probe_rules {

// Waits before each kind of probe, in seconds.
inline constexpr double MENU_WAIT = 1.5;
inline constexpr double TAP_WAIT = 2.0;
inline constexpr double TAP_SHOT_WAIT = 1.0;
inline constexpr double SWIPE_WAIT = 4.0;
inline constexpr double SWIPE_SETTLE = 0.6;
inline constexpr double WALK_WAIT = 2.0;
inline constexpr double WALK_STEP = 0.6;
inline constexpr double HEAD_SETTLE = 0.5;
// Top-level layers at this z and above are listed after a tap.
inline constexpr int TOP_LAYER_Z = 3500;
inline constexpr int SWIPE_STEPS = 8;
inline constexpr int HEAD_STEPS = 6;

// A "--tipp=" value: the wanted text in lower case, and how many matches to pass over.
struct TapQuery {
    QString text;
    int skip = 0;
};
TapQuery parse_tap(const QString& value);

// The swipe's span as fractions of the scroll area's height.
struct SwipeSpan {
    double from = 0.75;
    double to = 0.25;
};
// The swipe of the arguments; none without a "--wisch" or "--wisch=" argument.
std::optional<SwipeSpan> parse_swipe(const QStringList& args);

// The rank the rank probe announces as the previous one.
int previous_rank(const QJsonObject& rank);

// The skills view as protected mode shows it, for the player's rank (1 when absent).
QJsonObject skills_pve(QJsonObject skills, int rank);
QString pve_block_text(int threshold);
// The story as a finished one.
QJsonObject story_finished(QJsonObject story);
// The story with its step open and not yet claimable.
QJsonObject story_open(QJsonObject story);
// The made-up claim result that the outro preview shows; none for an empty chronicle.
std::optional<QJsonObject> outro_preview(const QJsonObject& story, bool chapter_end);

} // namespace probe_rules
