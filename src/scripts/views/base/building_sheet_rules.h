#pragma once
// The building sheet's rules that need no window: the strand shown, the building stamp, the strand
// tabs and their summary, the upgrade button's text, the climate hint and the job box's clock.
// Pure functions; any thread.
#include <QList>
#include <QSet>
#include <QString>

namespace building_sheet_rules {

// The strand a request for `requested` shows: 0 for a single-strand building, else clamped to
// the known strands and one new one, never beyond the planet's strand slots.
int fix_strand(int requested, bool multi, int strand_count, int strand_slots);
// The strand's level: its entry, else the building's level for strand 0 and 0 beyond.
int strand_level(const QList<int>& strands, int strand, int building_level);
// "level/jobs": a sheet is rebuilt when this changes.
QString stamp(int level, int jobs);

struct StrandTab {
    int index = 0;
    QString text;
};
// One tab per strand up to the first unopened one, within the strand slots.
QList<StrandTab> strand_tabs(const QList<int>& strands, int slot_count, const QSet<int>& working);
QString strands_summary(const QList<int>& strands, int slot_count);

QString upgrade_text(bool queue_full, int strand_level, int strand, int next_level);
// The climate hint of the synthesizer and the solar plant; empty for other keys or no factor.
QString climate_text(const QString& key, double deuterium_factor, double energy_factor);

struct JobClock {
    QString text;
    double fraction = 0;
    bool finished = false;
};
// Whether a live building's animation plays: by its condition on the building queue, the ship
// and defence queues, or always; false for a building without one.
bool live_holds(const QString& key, bool build_queue_busy, bool yard_busy);
constexpr int YARD_COLS = 10;
constexpr int YARD_FRAMES = 90;
constexpr double YARD_FPS = 10.0;
// Frame `frame` of a live sheet `sheet_width` wide: square, row by row from the top left.
struct FrameRect {
    int x = 0, y = 0, size = 0;
};
FrameRect live_frame(int sheet_width, int frame);

// The job box at `now`: "wartet" before the start, else the time left and the share done.
JobClock job_clock(double now, double start, double finish);

} // namespace building_sheet_rules
