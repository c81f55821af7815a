#pragma once
// The research console's and the technology tree's rules as plain functions: the research time
// the client shows (the server's rule, mirrored for display), the derived values of a research,
// the texts that depend on counts, the grid columns and the tree's fingerprint, grouping and
// card texts. No widgets; any thread.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace research_rules {

// What the research time depends on besides the cost.
struct Infrastructure {
    double universe = 1.0; // the game data's universe speed
    int lab = 0;           // research_lab level of the current planet
    int university = 0;
    double fast = 1.0; // speed factor of `fast_research`: 0.5 or 1
};
// Seconds to research a level of that cost; at least 1. Deuterium does not count.
double research_seconds(const QJsonObject& cost, const Infrastructure& in);

// One research as the console derives it from the state.
struct ResearchJob {
    qint64 id = 0;
    int target_level = 0;
    double started_at = 0;
    double finish_at = 0;
};
struct ResearchFacts {
    int level = 0;
    QList<ResearchJob> jobs; // this research's jobs in queue order
    int max_level = 0;
    int queue_count = 0; // research jobs of every key
    int queue_slots = 0;
};
int next_level(const ResearchFacts& f);
bool running(const ResearchFacts& f);
// The job that stands for the key: the latest in the queue.
ResearchJob running_job(const ResearchFacts& f);
bool maxed(const ResearchFacts& f);
bool queue_full(const ResearchFacts& f);
// "level/jobs".
QString stamp(const ResearchFacts& f);

// A text cut to `limit` characters at a word boundary past position 20, with "…".
QString shorten(const QString& text, int limit = 54);
// The note under the hints for researches whose requirements are not met; empty for none.
QString hidden_note(int hidden);
// Columns of the tile grid for a width in canvas units.
int grid_columns(double width);
// The tile's countdown text at `now` (Unix seconds): "wartet" before the start.
QString countdown_text(const ResearchJob& job, double now);

// ---- Technology tree ----
QString kind_label(const QString& kind);
QString fingerprint(const QString& filter, const QJsonArray& tree);
// The visible nodes grouped by rising tier, each tier in reply order.
QMap<int, QList<QJsonObject>> group_by_tier(const QJsonArray& tree, const QString& filter);
QString tier_header(int tier, int count);
// Catalogue key -> names of the nodes (of the whole list) that require it.
QMap<QString, QStringList> opens_map(const QJsonArray& tree);
// The badge text of a node and whether it is the accent (held), ok (unlocked) or dim tone.
enum class BadgeTone { held, ready, locked };
QString badge_text(const QJsonObject& node);
BadgeTone badge_tone(const QJsonObject& node);
bool is_unit_kind(const QString& kind);
QString cost_label(const QString& kind);
QString points_text(const QJsonObject& node);
// "✓"/"✗" and the requirement's text.
QString requirement_mark(const QJsonObject& requirement);
QString requirement_text(const QJsonObject& requirement);
// Columns of a tier's card grid for a width in canvas units.
int tree_columns(double width);

} // namespace research_rules
