// The queue bar and the arrivals bar of the base view.
#include "base_view.h"

#include "elided_label.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "thin_bar.h"
#include "ui.h"
#include "wall_clock.h"

#include <QVBoxLayout>

using namespace base_bars_rules;

namespace {
// A bar row: the panel with a 3 px stripe on the accent's side.
KitPanel* row_panel(const QColor& accent, bool stripe_left) {
    StyleBox box;
    box.bg = with_alpha(UI::BG_PANEL, 0.82);
    box.border = with_alpha(accent, 0.55);
    // The wider side is the stripe: left for the queue bar, right for the arrivals bar, which sits
    // at the right edge.
    box.border_width = stripe_left ? QMarginsF(3, 1, 1, 1) : QMarginsF(1, 1, 3, 1);
    box.set_corner_radius_all(6);
    box.content_margin = QMarginsF(6, 4, 6, 4);
    auto* panel = new KitPanel(box);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_spacing(panel->column(), 2);
    return panel;
}

// Reaches nested children too, but only those that exist already, so it is called after a row's
// labels have been added.
void pass_through(QWidget* w) {
    for (QWidget* c : w->findChildren<QWidget*>())
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A row title takes the width the bar has and never widens it: longer texts are cut at its edge.
void clip_width(QLabel* title) {
    // With Ignored the layout disregards the width the text asks for; the height policy stays as
    // it was.
    title->setSizePolicy(QSizePolicy::Ignored, title->sizePolicy().verticalPolicy());
}
} // namespace

void BaseView::_rebuild_queue_bar() {
    // Deleting a panel deletes its labels with it, so the list holding plain pointers to them is
    // cleared right after. A panel already gone is a null QPointer, and deleting null does
    // nothing.
    for (QueueRowWidgets& r : _queue_rows)
        delete r.panel.data();
    _queue_rows.clear();
    delete _queue_more.data();
    const GameState& gs = GameState::instance();
    QList<QJsonObject> jobs;
    // Jobs are listed kind by kind in the order of QUEUE_KINDS, so that order also decides which
    // rows are left out when space is short.
    for (const QueueKind& k : QUEUE_KINDS)
        jobs += gs.active_queue(k.kind);
    if (jobs.isEmpty() || _compact) {
        _queue_bar->hide();
        return;
    }
    UI& ui = UI::instance();
    // Heights and widths are divided by _px() because the row rules count in units, not in widget
    // pixels.
    const int shown = queue_rows_shown(int(jobs.size()), free_rect().height() / _px());
    // On the rows: the column's size constraint would override a minimum set on the bar itself.
    const double row_width = queue_bar_min_width(width() / _px());
    for (int i = 0; i < shown; ++i) {
        const QJsonObject& job = jobs[i];
        const QueueKind* kind = queue_kind(job["kind"].toString());
        QueueRowWidgets r;
        r.job = job;
        r.row = QueueRow::read(job);
        auto* panel = row_panel(kind->farbe, true);
        r.title = ui.make_label(queue_title(job, gs.display_name(job["item_key"].toString())), 10, UI::TEXT);
        // Keeps Qt from treating a title that looks like markup as rich text.
        r.title->setTextFormat(Qt::PlainText);
        clip_width(r.title);
        r.clock = ui.make_label({}, 10, kind->farbe);
        r.progress = new ThinBar(0, kind->farbe, 3);
        panel->column()->addWidget(r.title);
        panel->column()->addWidget(r.clock);
        panel->column()->addWidget(r.progress);
        pass_through(panel);
        ui.set_min_width(panel, row_width);
        r.panel = panel;
        _queue_column->addWidget(panel);
        _queue_rows.append(r);
    }
    // The last line counts what did not fit: 5 jobs with 3 rows shown leave 2.
    if (jobs.size() > shown) {
        KitLabel* more = ui.make_label(more_text(int(jobs.size()) - shown), 10, UI::TEXT_DIM);
        _queue_column->addWidget(more);
        _queue_more = more;
    }
    // Shown before ticking, because _tick_queue_bar returns early while the bar is hidden and the
    // new clocks would stay empty.
    _queue_bar->show();
    _queue_bar->adjustSize();
    _tick_queue_bar();
    _place_queue_bar();
}

void BaseView::_tick_queue_bar() {
    if (!_queue_bar || _queue_bar->isHidden()) return;
    // Read once, so that all rows count down against the same moment.
    const double now = WallClock::now();
    for (QueueRowWidgets& r : _queue_rows) {
        if (!r.panel) continue;
        const QueueTick t = queue_tick(r.row, now);
        r.clock->setText(t.text);
        r.progress->set_value(t.progress);
    }
}

void BaseView::_place_queue_bar() {
    if (!_queue_bar) return;
    const double k = _px();
    const QRectF f = free_rect();
    // 10 units in from the left and 26 down from the top of the free rectangle; at 1.5 pixels a
    // unit that is 15 and 39 pixels.
    _queue_bar->move(int(f.left() + 10 * k), int(f.top() + 26 * k));
}

void BaseView::_rebuild_arrival_bar() {
    // Same teardown as in the queue bar: the panels own the labels, so the rows are dropped
    // together with them.
    for (ArrivalRowWidgets& r : _arrival_rows)
        delete r.panel.data();
    _arrival_rows.clear();
    delete _arrival_more.data();
    const GameState& gs = GameState::instance();
    const UI& ui_ref = UI::instance();
    const QList<Arrival> records =
        collect_arrivals(gs.incoming, gs.fleets, gs.planets, gs.arrivals, WallClock::now(),
                         [&ui_ref](int system, int position) { return ui_ref.coord_text(system, position); });
    if (records.isEmpty() || _compact) {
        _arrival_bar->hide();
        return;
    }
    UI& ui = UI::instance();
    const int shown = arrival_rows_shown(int(records.size()), free_rect().height() / _px());
    const double row_width = arrival_bar_min_width(width() / _px());
    for (int i = 0; i < shown; ++i) {
        ArrivalRowWidgets r;
        r.record = records[i];
        auto* panel = row_panel(r.record.farbe, false);
        r.title = ui.make_elided_label(r.record.titel, 10, UI::TEXT);
        r.title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        clip_width(r.title);
        r.clock = ui.make_label({}, 10, r.record.farbe);
        r.clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panel->column()->addWidget(r.title);
        panel->column()->addWidget(r.clock);
        // Only marks the panel. The pulse itself is driven by the record's flag in
        // _tick_arrival_bar.
        if (r.record.warnung) panel->setProperty("pulse", true);
        pass_through(panel);
        ui.set_min_width(panel, row_width);
        r.panel = panel;
        _arrival_column->addWidget(panel);
        _arrival_rows.append(r);
    }
    if (records.size() > shown) {
        KitLabel* more = ui.make_label(more_text(int(records.size()) - shown), 10, UI::TEXT_DIM);
        more->setAlignment(Qt::AlignRight);
        _arrival_column->addWidget(more);
        _arrival_more = more;
    }
    _arrival_bar->show();
    // The size has to be settled before _place_arrival_bar, which subtracts the bar's width from
    // the right edge.
    _arrival_bar->adjustSize();
    _tick_arrival_bar();
    _place_arrival_bar();
}

void BaseView::_tick_arrival_bar() {
    if (!_arrival_bar || _arrival_bar->isHidden()) return;
    const double now = WallClock::now();
    for (ArrivalRowWidgets& r : _arrival_rows) {
        if (!r.panel) continue;
        r.clock->setText(arrival_clock(r.record, now));
        if (r.record.warnung) {
            // Pulse towards red: 0.9 s there and 0.9 s back, sine-eased.
            const double phase = std::fmod(_time, 1.8) / 1.8;
            // Runs from 0 to 1 and back: 0 at the start, 0.5 after 0.45 s, 1 after 0.9 s and 0
            // again at 1.8 s.
            const double s = 0.5 - 0.5 * std::cos(phase * 2.0 * M_PI);
            auto* panel = static_cast<KitPanel*>(r.panel.data());
            StyleBox box = panel->style_box();
            // Only the red channel moves, capped at 1 because fromRgbF accepts no more: a red of
            // 0.1 peaks at 0.1 * 1.25 + 0.12 = 0.245. The opacity equals the one in row_panel, so
            // the row does not flicker against its neighbours.
            box.bg =
                with_alpha(QColor::fromRgbF(std::min(1.0, UI::BG_PANEL.redF() * (1.0 + 0.25 * s) + 0.12 * s),
                                            UI::BG_PANEL.greenF(), UI::BG_PANEL.blueF()),
                           0.82);
            panel->set_style(box);
        }
    }
}

void BaseView::_place_arrival_bar() {
    if (!_arrival_bar) return;
    const double k = _px();
    const QRectF f = free_rect();
    QList<double> chip_bottoms;
    // Only visible chips push the bar down. QRect::bottom() is the last row inside the chip, so
    // one is added to get its real lower edge.
    for (const QWidget* chip : {static_cast<QWidget*>(_quest_chip), static_cast<QWidget*>(_mission_chip)})
        if (chip && chip->isVisible()) chip_bottoms.append((chip->geometry().bottom() + 1) / k);
    const QRectF free_units(f.left() / k, f.top() / k, f.width() / k, f.height() / k);
    // Anchored by its right edge, 10 units inside the free rectangle. The top is worked out in
    // units from the chips' edges and turned back into pixels here.
    _arrival_bar->move(int(f.right() - 10 * k - _arrival_bar->width()),
                       int(arrival_bar_top(free_units, chip_bottoms) * k));
}

QStringList BaseView::queue_texts() const {
    QStringList texts;
    for (const QueueRowWidgets& r : _queue_rows)
        if (r.panel) texts << r.title->text() + " | " + r.clock->text();
    if (_queue_more) texts << static_cast<KitLabel*>(_queue_more.data())->text();
    return texts;
}

QStringList BaseView::arrival_texts() const {
    QStringList texts;
    // The title comes from the record, not the label, so it is complete however the label cuts it.
    for (const ArrivalRowWidgets& r : _arrival_rows)
        if (r.panel) texts << r.record.titel + " | " + r.clock->text();
    // The cast holds because _rebuild_arrival_bar puts nothing but a KitLabel there; the QPointer
    // turns null when that label is deleted.
    if (_arrival_more) texts << static_cast<KitLabel*>(_arrival_more.data())->text();
    return texts;
}
