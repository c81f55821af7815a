/*
 * Turns strand levels, queue states and clock times into the strand index, texts, frame rectangle
 * and progress that a building sheet shows. Results depend on the arguments alone. Strand indices
 * count from 0 in the code and from 1 in the German texts. The tabs and their summary share one
 * tab count, so both cover the same strands.
 */
#include "building_sheet_rules.h"

#include "ui_format.h"

#include <algorithm>

namespace building_sheet_rules {

int fix_strand(int requested, bool multi, int strand_count, int strand_slots) {
    if (!multi) return 0;
    // With 2 known strands and 5 slots a request for 7 gives min(2, 4) = 2, the new strand. The
    // inner max keeps the upper bound at 0 when there are no slots, because std::clamp needs a
    // lower bound that does not exceed the upper one.
    return std::clamp(requested, 0, std::max(0, std::min(strand_count, strand_slots - 1)));
}

int strand_level(const QList<int>& strands, int strand, int building_level) {
    if (strand >= 0 && strand < strands.size()) return strands[strand];
    return strand == 0 ? building_level : 0;
}

QString stamp(int level, int jobs) {
    return QString("%1/%2").arg(level).arg(jobs);
}

namespace {
int opened(const QList<int>& strands) {
    return int(std::count_if(strands.begin(), strands.end(), [](int l) { return l > 0; }));
}
// Levels {3, 1} with 5 slots give three tabs, the two opened ones and the next to open; with 2
// slots the extra one drops out.
int tab_count(const QList<int>& strands, int slot_count) {
    return std::min(slot_count, opened(strands) + 1);
}
} // namespace

QList<StrandTab> strand_tabs(const QList<int>& strands, int slot_count, const QSet<int>& working) {
    QList<StrandTab> tabs;
    for (int i = 0; i < tab_count(strands, slot_count); ++i) {
        const int level = i < strands.size() ? strands[i] : 0;
        QString text =
            level > 0 ? QString("%1 · Stufe %2").arg(i + 1).arg(level) : QString("+ Strang %1").arg(i + 1);
        if (working.contains(i)) text += " ⏳";
        tabs.append({i, text});
    }
    return tabs;
}

QString strands_summary(const QList<int>& strands, int slot_count) {
    int total = 0;
    for (int i = 0; i < tab_count(strands, slot_count) && i < strands.size(); ++i)
        total += strands[i];
    const int open = opened(strands);
    QString text = QString("%1 von %2 Strängen · Gesamtstufe %3 · der Ertrag ist die Summe")
                       .arg(open)
                       .arg(slot_count)
                       .arg(total);
    if (open < slot_count) text += ", jede Stufe belegt ein Feld";
    return text;
}

QString upgrade_text(bool queue_full, int strand_level, int strand, int next_level) {
    if (queue_full) return "Warteschlange voll";
    // Strand 0 at level 0 is an ordinary first build and falls through to the text below.
    if (strand_level == 0 && strand > 0) return QString("Strang %1 eröffnen (Stufe 1)").arg(strand + 1);
    return QString("Ausbauen auf Stufe %1").arg(next_level);
}

QString climate_text(const QString& key, double deuterium_factor, double energy_factor) {
    const auto comma = [](double f) { return QString::asprintf("%.2f", f).replace('.', ','); };
    if (key == "deuterium_synth" && deuterium_factor > 0)
        return QString("Klima dieser Welt ×%1 — kalte Planeten fördern mehr Deuterium.")
            .arg(comma(deuterium_factor));
    if (key == "solar_plant" && energy_factor > 0)
        return QString("Sonnenlage dieser Welt ×%1 — warme Planeten liefern mehr Energie.")
            .arg(comma(energy_factor));
    return {};
}

bool live_holds(const QString& key, bool build_queue_busy, bool yard_busy) {
    if (key == "shipyard") return yard_busy;
    if (key == "robotics_factory" || key == "industrial_complex") return build_queue_busy;
    return key == "solar_plant" || key == "deuterium_synth" || key == "crystal_mine";
}

FrameRect live_frame(int sheet_width, int frame) {
    const int size = sheet_width / YARD_COLS;
    // C++ keeps the sign in %, so the second step wraps negative frames: -1 becomes 89, and 90
    // becomes 0.
    const int i = ((frame % YARD_FRAMES) + YARD_FRAMES) % YARD_FRAMES;
    return {i % YARD_COLS * size, i / YARD_COLS * size, size};
}

JobClock job_clock(double now, double start, double finish) {
    if (now < start) return {"wartet", 0, false};
    // The divisor is at least one second, so equal start and finish times cannot divide by zero.
    // The share stays at 0.02 or more once the job has started, so `finished` comes from the clock
    // and not from the share.
    return {ui_format::fmt_duration(finish - now),
            std::clamp((now - start) / std::max(finish - start, 1.0), 0.02, 1.0), now >= finish};
}

} // namespace building_sheet_rules
