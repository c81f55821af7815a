// The queue card: a queued job with its countdown, progress bar, move and cancel buttons.
#include "api.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "queue_item.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "ui_parts_rules.h"
#include "wall_clock.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

using ui_parts_rules::QueueTick;

namespace {
// Updates one card twice a second; a child of the card, so it stops with it.
class QueueCardTicker : public QObject {
public:
    // The labels and the bar are plain pointers: they must live as long as the card that owns this
    // ticker.
    QueueCardTicker(QWidget* card, QueueItem item, QString name, KitLabel* title, KitLabel* countdown,
                    ThinBar* bar)
        : QObject(card), _item(std::move(item)), _name(std::move(name)), _title(title), _countdown(countdown),
          _bar(bar) {
        auto* timer = new FrameTimer(this);
        connect(timer, &FrameTimer::timeout, this, &QueueCardTicker::tick);
        timer->start(0.5);
        // Fills in the countdown at once; otherwise it would stay blank for the first half second.
        tick();
    }

private:
    void tick() {
        // Each tick works from the current time instead of counting down, so late ticks add no
        // error.
        const QueueTick t = ui_parts_rules::queue_tick(_item, WallClock::now(), _name);
        _countdown->setText(t.countdown);
        switch (t.kind) {
        case QueueTick::Waiting:
            set_bar(0);
            break;
        case QueueTick::Units:
            _title->setText(t.title);
            set_bar(t.fraction);
            break;
        case QueueTick::Timed:
            // Compares the fraction on show with the new one. On the first tick the bar shows the
            // fraction remembered from an earlier card of the same job, so a leap made between two
            // cards is animated too.
            if (ui_parts_rules::queue_bar_jumps(_bar->value(), t.fraction))
                jump(t.fraction);
            else
                set_bar(t.fraction);
            // Remembered by job id, for the next card that is built for this job.
            UiParts::_progress_memory()[_item.id] = t.fraction;
            break;
        }
    }

    void set_bar(double fraction) {
        // A run still going would overwrite the value set here. The pointer clears itself once the
        // stopped animation is deleted.
        if (_jump) _jump->stop();
        _bar->set_value(fraction);
    }

    // A jump forward (a boost, a shortened job): the bar runs to the target and flashes.
    void jump(double target) {
        if (_jump) _jump->stop();
        if (_flash) _flash->stop();
        // No start value is set, so the run begins at the value the bar has now, even if an
        // earlier run was cut off halfway.
        auto* run = new QPropertyAnimation(_bar, "value", this);
        run->setEndValue(target);
        run->setDuration(600);
        run->setEasingCurve(QEasingCurve::OutCubic);
        _jump = run;
        run->start(QAbstractAnimation::DeleteWhenStopped);
        auto* flash = new QSequentialAnimationGroup(this);
        // The flash rises to 1.8 in 120 ms and falls back to 1.0 in 500 ms, 620 ms in all against
        // 600 ms for the run. Both steps get no parent here, as the group takes ownership when
        // they are added.
        auto* up = new QPropertyAnimation(_bar, "flash");
        up->setEndValue(1.8);
        up->setDuration(120);
        auto* down = new QPropertyAnimation(_bar, "flash");
        down->setEndValue(1.0);
        down->setDuration(500);
        flash->addAnimation(up);
        flash->addAnimation(down);
        _flash = flash;
        flash->start(QAbstractAnimation::DeleteWhenStopped);
    }

    QueueItem _item;
    QString _name;
    KitLabel* _title;
    KitLabel* _countdown;
    ThinBar* _bar;
    QPointer<QPropertyAnimation> _jump;
    QPointer<QSequentialAnimationGroup> _flash;
};

// "⤒": up one place at a time until the job leads the queue (at most 24 moves).
QCoro::Task<> move_to_front(QPointer<QWidget> card, QPointer<KitButton> button, int id) {
    // Off while the requests run, so that a second click cannot start another chain of moves for
    // the same job.
    if (button) button->setEnabled(false);
    int moved = 0;
    for (int i = 0; i < 24; ++i) {
        // Each move waits for the answer to the one before, so the moves reach the server in
        // order.
        const RequestResult r = co_await Api::instance().queue_move(id, "up");
        // The card may have been destroyed during the wait; nothing more is sent or reported then.
        if (!card) co_return;
        // The first refusal ends the climb: after two moves that succeed and a third that is
        // refused, `moved` is 2 and the state is refreshed.
        if (!r.ok) break;
        ++moved;
    }
    if (button) button->setEnabled(true);
    // One refresh after the whole climb, instead of one for each place gained.
    if (moved > 0)
        GameState::instance().refresh();
    else
        emit GameState::instance().notice("Steht schon ganz vorn", UI::TEXT_DIM);
}

// The arguments are taken by value because the coroutine outlives the click that started it;
// references could dangle after the first wait.
QCoro::Task<> move_once(QPointer<QWidget> card, int id, QString direction) {
    const RequestResult r = co_await Api::instance().queue_move(id, direction);
    if (!card) co_return;
    if (r.ok)
        GameState::instance().refresh();
    else
        emit GameState::instance().notice(r.error, UI::DANGER);
}

KitButton* move_button(const QString& text, const QColor& colour) {
    KitButton* b = UiParts::_flat_button(text, 13, colour);
    UI::instance().set_min_width(b, 34);
    return b;
}
} // namespace

// One table shared by the cards, returned by reference so that the ticker can write to it.
QHash<qint64, double>& UiParts::_progress_memory() {
    static QHash<qint64, double> memory; // for the program's life
    return memory;
}

// Stacks the title row, the countdown and the bar in the card, then hands the parts that change to
// a ticker. `cancel` receives the job's id and may be empty.
QWidget* UiParts::queue_card(const QJsonObject& record, std::function<void(int)> cancel) {
    const QueueItem item = QueueItem::read(record);
    UI& ui = UI::instance();
    KitPanel* card = ui.make_panel(UI::BG_PANEL_HIGH);
    auto* column_widget = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(column_widget, 6);
    card->column()->addWidget(column_widget);

    auto* head = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(head, 8);
    const QString name = GameState::instance().display_name(item.item_key);
    KitLabel* title = ui.make_label(ui_parts_rules::queue_title(item, name), 15, UI::TEXT);
    // Ignoring the title's own width keeps a long name from widening the card; the stretch gives
    // it whatever room the buttons leave.
    title->setSizePolicy(QSizePolicy::Ignored, title->sizePolicy().verticalPolicy());
    row->addWidget(title, 1);

    const int id = int(item.id);
    // Lets the move coroutines notice that the card has gone while they waited.
    QPointer<QWidget> watched(card);
    // Decided once, when the card is built; ticks do not add or remove the move buttons.
    if (item.waiting(WallClock::now())) {
        KitButton* front = move_button("⤒", UI::ACCENT);
        front->setToolTip("Als Nächstes bauen");
        QPointer<KitButton> front_watch(front);
        QObject::connect(front, &QAbstractButton::clicked, front,
                         [watched, front_watch, id] { move_to_front(watched, front_watch, id); });
        KitButton* up = move_button("▲", UI::TEXT_DIM);
        QObject::connect(up, &QAbstractButton::clicked, up, [watched, id] { move_once(watched, id, "up"); });
        KitButton* down = move_button("▼", UI::TEXT_DIM);
        QObject::connect(down, &QAbstractButton::clicked, down,
                         [watched, id] { move_once(watched, id, "down"); });
        row->addWidget(front);
        row->addWidget(up);
        row->addWidget(down);
    }
    KitButton* abort = _flat_button("Abbrechen", 12, UI::DANGER);
    QObject::connect(abort, &QAbstractButton::clicked, abort, [cancel, id] {
        // Calling an empty std::function would throw.
        if (cancel) cancel(id);
    });
    row->addWidget(abort);

    KitLabel* countdown = ui.make_label("", 14, UI::ACCENT);
    // Starts at the last fraction shown for this job, or at 0 for a job not seen before, so a
    // rebuilt card does not restart its bar from nothing.
    auto* bar = new ThinBar(_progress_memory().value(item.id, 0.0), UI::ACCENT, 6);
    column->addWidget(head);
    column->addWidget(countdown);
    column->addWidget(bar);
    // Comes last because its constructor ticks at once and writes to the labels and the bar. The
    // card owns it, so no pointer is kept.
    new QueueCardTicker(card, item, name, title, countdown, bar);
    return card;
}
