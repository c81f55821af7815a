/*
 * Builds the message centre's tab and keeps its list in step with the server. The first show
 * starts a load, whose reply is kept as raw JSON in `_messages`; `_render` then rebuilds the whole
 * list from that array, the chosen filter and the set of opened stacks. The bar's actions send a
 * request and, on success, load again instead of changing cards in place. Grouping, counts and
 * texts come from message_rules, and the code here turns its rows into widgets. Requests are
 * coroutines that the view may not outlive, so they test a QPointer to it before touching its
 * members again.
 */
#include "messages_view.h"

#include "api.h"
#include "console.h"
#include "elided_label.h"
#include "flow_layout.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "message_rules.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"
#include "wall_clock.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace message_rules;

namespace {
const QColor READ_SUBJECT{0xb6, 0xc4, 0xde};
const QColor HEAD_PLAIN{0x9a, 0xab, 0xc8};

// Taken for the present moment, so daylight saving counts: a zone at UTC+1 gives 3600 in winter
// and 7200 in summer.
int tz_offset() {
    return QDateTime::fromSecsSinceEpoch(qint64(WallClock::now())).offsetFromUtc();
}

QString username() {
    return Api::instance().username;
}
} // namespace

// Only builds widgets. No request goes out before the first show event, and the list stays empty
// until that load answers.
MessagesView::MessagesView(QWidget* parent) : MessageConsoleView(parent) {
    UI& ui = UI::instance();
    QVBoxLayout* outer = kit_layout::bare_column(this, 8);

    QStringList labels;
    QList<QColor> accents;
    // Labels and accents follow the order of CATEGORIES, so the index a segment button reports is
    // also an index into CATEGORIES. `_render` relies on the same order when it renames the
    // buttons.
    for (const Category& c : CATEGORIES) {
        labels << c.label;
        accents << c.accent;
    }
    UiParts::Segment segment = UiParts::segment(
        labels, [this](int i) { pick_category(i); }, accents);
    _segment = segment.root;
    _segment->setObjectName("segment");
    _select_segment = segment.select;
    for (KitButton* b : _segment->findChildren<KitButton*>())
        ui.set_font_size(b, 13);
    outer->addWidget(_segment);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(bar, 6);
    _status = ui.make_caption({}, 11, UiColors::TEXT_DIM);
    _status->setObjectName("status");
    _status->setMinimumWidth(1);
    // With the Ignored policy and a minimum of 1 the status text's length has no say in the bar's
    // width: the label takes what the three buttons leave, and a long status cannot widen the
    // view.
    _status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(_status, 1);
    _claim_all = _bar_button("Beute nehmen", UiColors::ACCENT_WARM);
    _claim_all->setObjectName("claim_all");
    // Stays hidden until a render counts at least one message with loot.
    _claim_all->hide();
    connect(_claim_all, &QAbstractButton::clicked, this, [this] { _claim(); });
    _read_all = _bar_button("Gelesen", UiColors::TEXT_DIM);
    _read_all->setObjectName("read_all");
    connect(_read_all, &QAbstractButton::clicked, this, [this] { _mark_all_read(); });
    _clear = _bar_button("Leeren", UiColors::DANGER);
    _clear->setObjectName("clear");
    connect(_clear, &QAbstractButton::clicked, this, &MessagesView::_on_clear_pressed);
    bar->addWidget(_claim_all);
    bar->addWidget(_read_all);
    bar->addWidget(_clear);
    outer->addLayout(bar);

    auto [scroll, column] = UiParts::scroll_column();
    // `_box` is the widget inside the scroll area; rows are added to and taken from its layout, so
    // the widget itself lasts as long as the view.
    _box = column;
    _box->setObjectName("message_list");
    outer->addWidget(scroll, 1);
}

// Both are QPointers and turn null once the sheet or the replay has closed by itself; deleting
// null does nothing.
MessagesView::~MessagesView() {
    delete _sheet.data();
    delete _battle.data();
}

// Qt sends a show event each time the widget becomes visible again. `_started` limits the load and
// the acknowledging of notices to the first one.
void MessagesView::showEvent(QShowEvent* event) {
    MessageConsoleView::showEvent(event);
    if (_started) return;
    _started = true;
    _start();
}

KitButton* MessagesView::_bar_button(const QString& text, const QColor& accent) {
    UI& ui = UI::instance();
    KitButton* b = ui.make_button(text, accent);
    ui.set_font_size(b, 13);
    b->setMinimumHeight(0);
    ui.set_min_height(b, ui.tap());
    return b;
}

// Works on the messages already loaded and sends no request. An index outside CATEGORIES is
// ignored, and changing the category folds all stacks again.
void MessagesView::pick_category(int index) {
    if (index < 0 || index >= CATEGORIES.size()) return;
    if (_select_segment) _select_segment(index);
    _filter = CATEGORIES[index].id;
    _open_stacks.clear();
    _render();
}

// The order matters: acknowledging reads the ids out of `_messages`, which only the load fills. If
// the first load fails the array is still empty and nothing is acknowledged.
QCoro::Task<> MessagesView::_start() {
    QPointer<MessagesView> self(this);
    co_await _load();
    if (!self) co_return;
    co_await _acknowledge_notices();
}

// On failure the error text takes the place of the list, while `_messages`, the button texts and
// the status keep their last state. A successful reply that is not an array counts as an empty
// mailbox.
QCoro::Task<> MessagesView::_load() {
    QPointer<MessagesView> self(this);
    const RequestResult result = co_await Api::instance().messages(100);
    if (!self) co_return;
    if (!result.ok) {
        _clear_list();
        _box->layout()->addWidget(UiParts::empty_hint(result.error));
        co_return;
    }
    _messages = result.data.isArray() ? result.data.toArray() : QJsonArray();
    _render();
    if (!_probe_done) {
        // Set before the options are handled, because opening an unread message marks it read and
        // loads again; with the flag still false that load would handle the options a second time.
        _probe_done = true;
        _handle_options();
    }
}

// Opens a message named on the command line. "--nachricht=spy" takes the first record of type
// "spy", "--nachricht=all" the first record of any type, and "--kampf" the first combat report, as
// a replay where that can run and as a sheet otherwise. Without a match nothing opens.
void MessagesView::_handle_options() {
    const QList<QJsonObject> list = records(_messages);
    // The pointer returned points into `list`, so it holds only while that local list lives
    // unchanged.
    const auto first_of = [&](const QString& type) -> const QJsonObject* {
        for (const QJsonObject& m : list)
            if (type == "all" || m["type"].toString() == type) return &m;
        return nullptr;
    };
    const auto probe = [](const QJsonObject& m) {
        // The subject stands in when the record has no "title" string.
        const QString title = m["title"].toString(m["subject"].toString());
        console_line("PROBE nachricht " + m["type"].toString() + " " + title.left(40));
    };
    for (const QString& arg : UserArgs::all()) {
        if (arg.startsWith("--nachricht=")) {
            if (const QJsonObject* m = first_of(arg.mid(QString("--nachricht=").size()))) {
                probe(*m);
                _open_message(*m);
            }
        } else if (arg == "--kampf") {
            if (const QJsonObject* m = first_of("combat")) {
                probe(*m);
                if (_can_watch_battle())
                    _watch_battle(body_of(*m));
                else
                    _open_message(*m);
            }
        }
    }
}

// takeAt hands over the layout item but not its widget, so both are deleted; for the stretch at
// the end widget() is null. The widgets die at once, not through deleteLater, so this must not run
// inside an event handler of a card in the list.
void MessagesView::_clear_list() {
    QLayout* column = _box->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Safe to call at any time after construction, since it needs only `_messages` and the view's own
// state. Scrolling content is rebuilt in full; what must survive a rebuild, such as opened stacks,
// has to be kept in a member.
void MessagesView::_render() {
    _clear_list();
    const QList<QJsonObject> list = records(_messages);
    const QList<KitButton*> segments = _segment->findChildren<KitButton*>();
    for (int i = 0; i < CATEGORIES.size() && i < segments.size(); ++i)
        segments[i]->setText(segment_text(CATEGORIES[i], list));
    // Loot, unread state and status are worked out over the whole mailbox, whatever category is
    // chosen.
    const int loot = loot_count(list);
    _claim_all->setVisible(loot > 0);
    _claim_all->setText(QString("Beute nehmen (%1)").arg(loot));
    _read_all->setVisible(any_unread(list));
    _status->setText(status_text(list));

    QLayout* column = _box->layout();
    // One clock reading and one offset serve the whole pass, so that the grouping and the day
    // titles agree even if midnight falls in between.
    const double now = WallClock::now();
    const int offset = tz_offset();
    const QList<ListRow> rows = list_rows(list, _filter, now, offset);
    // No rows means the category holds no message; the loop below then has nothing to do.
    if (rows.isEmpty()) {
        column->addWidget(_empty_state());
    }
    for (const ListRow& row : rows) {
        switch (row.kind) {
        case ListRow::BLOCK_HEAD:
            column->addWidget(_day_head(row.title, UiColors::ACCENT, row.count));
            break;
        case ListRow::DAY_HEAD:
            column->addWidget(_day_head(day_title(row.day_key, now, offset), UiColors::TEXT_DIM, -1));
            break;
        case ListRow::CARD:
            // The members index into `list`, the filtered records handed to list_rows. They would
            // not fit `_messages`, where a skipped element shifts the positions after it.
            column->addWidget(_message_card(list[row.members.first()]));
            break;
        case ListRow::STACK: {
            QList<QJsonObject> items;
            for (int i : row.members)
                items << list[i];
            column->addWidget(_stack_card(items, row.day_key));
            break;
        }
        }
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    if (auto* box = qobject_cast<QVBoxLayout*>(column)) box->addStretch(1);
}

// A count of 0 or more gives "title · 3" in the tone colour, as the block of new messages uses it;
// -1 leaves the number out and takes the plain head colour. The thin line fills the rest of the
// row.
QWidget* MessagesView::_day_head(const QString& title, const QColor& tone, int count) {
    auto* w = new QWidget;
    w->setObjectName("day_head");
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 4, 0, 0);
    UI::instance().set_spacing(row, 8);
    StyleBox s;
    s.bg = tone;
    s.set_corner_radius_all(1.5);
    s.set_border_width_all(0);
    auto* mark = new KitPanel(s);
    UI::instance().set_fixed_size(mark, 14, 3);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    KitLabel* text = count >= 0
                         ? UI::instance().make_caption(QString("%1 · %2").arg(title).arg(count), 11, tone)
                         : UI::instance().make_caption(title, 11, HEAD_PLAIN);
    text->setObjectName("head_title");
    row->addWidget(text);
    StyleBox hair;
    hair.bg = UiColors::HAIRLINE;
    hair.set_border_width_all(0);
    auto* line = new KitPanel(hair);
    UI::instance().set_fixed_height(line, 1);
    row->addWidget(line, 1, Qt::AlignVCenter);
    return w;
}

// A kind without a picture of its own gets the resource pack's picture, so the box is not left
// blank. The box is a little wider than high: a size of 40 gives 40 by 34.4.
QWidget* MessagesView::_item_icon(const QString& kind, double size) {
    QImage picture = UiParts::item_picture(kind);
    if (picture.isNull()) picture = UiParts::game_texture("items/item_resource_pack.png");
    return UiParts::icon_box(picture, size, size * 0.86);
}

// `unread` is the bare "read" flag here. A notice not yet acknowledged is therefore drawn as new,
// although is_unread leaves it out of the counts. The same function builds the cards inside an
// opened stack.
QWidget* MessagesView::_message_card(const QJsonObject& message) {
    UI& ui = UI::instance();
    const Digest d = digest(message, username());
    const bool unread = !message["read"].toBool();
    KitPanel* card = UiParts::card(d.tone, unread);
    card->setObjectName("message_card");
    card->setProperty("message_id", message["id"].toInt());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(row, 10);
    card->column()->addLayout(row);
    // A digest that names an item shows the item's picture; other messages get the emblem of their
    // glyph.
    if (d.item)
        row->addWidget(_item_icon(*d.item, 40), 0, Qt::AlignTop);
    else
        row->addWidget(new Emblem(d.glyph, d.tone, unread, 40), 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(middle, 3);
    ElidedLabel* subject = ui.make_elided_label(card_subject(message), 15, unread ? UiColors::TEXT : READ_SUBJECT, 2);
    subject->setObjectName("subject");
    // The subject takes the width the layout gives it and elides there; its full text width would
    // otherwise push the time column out of the card.
    subject->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    middle->addWidget(subject);
    if (!d.preview.isEmpty()) {
        ElidedLabel* preview = ui.make_elided_label(d.preview, 12, UiColors::TEXT_DIM);
        preview->setObjectName("preview");
        preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        middle->addWidget(preview);
    }
    // The chip row is made only when it has something to hold, so cards without tag and loot get
    // no empty gap.
    if (!d.tag.isEmpty() || d.loot) {
        auto* chips = new QHBoxLayout;
        chips->setContentsMargins(0, 0, 0, 0);
        ui.set_spacing(chips, 6);
        if (!d.tag.isEmpty()) {
            KitPanel* tag = UiParts::chip(d.tag, d.tag_tone);
            tag->setObjectName("tag");
            chips->addWidget(tag);
        }
        if (d.loot) {
            KitPanel* loot = UiParts::chip(QString("Beute: %1").arg(*d.loot), UiColors::ACCENT_WARM);
            loot->setObjectName("loot");
            // The loot text comes from the message. As plain text a "<" or "&" in it is shown as
            // written and not read as markup.
            for (KitLabel* l : loot->findChildren<KitLabel*>())
                l->setTextFormat(Qt::PlainText);
            chips->addWidget(loot);
        }
        chips->addStretch(1);
        middle->addLayout(chips);
    }
    row->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    KitLabel* time = ui.make_caption(
        time_text(UI::parse_time(message["created_at"].toString()), WallClock::now(), tz_offset()), 10,
        unread ? d.tone : UiColors::TEXT_DIM);
    time->setObjectName("time");
    right->addWidget(time, 0, Qt::AlignRight);
    right->addStretch(1);
    right->addWidget(ui.make_label("›", 20, UiColors::TEXT_DIM), 0, Qt::AlignRight);
    row->addLayout(right);

    QPointer<MessagesView> self(this);
    // The handler keeps its own copy of the record, so it still opens the right message when
    // `_messages` has been replaced since.
    UiParts::on_tap(card, [self, message] {
        if (!self) return;
        UI::instance().play_sfx("ui_click");
        // Queued: the reload that opening starts rebuilds the list, this card included.
        QMetaObject::invokeMethod(
            self,
            [self, message] {
                if (self) self->_open_message(message);
            },
            Qt::QueuedConnection);
    });
    return card;
}

// Whether a stack is open is kept per day in `_open_stacks`, not in the card, so a stack stays
// open when a reload rebuilds the list. `items` must not be empty, as the first one supplies the
// time; list_rows makes stacks of two or more.
QWidget* MessagesView::_stack_card(const QList<QJsonObject>& items, const QString& day_key) {
    UI& ui = UI::instance();
    // One unread member is enough to draw the whole stack as new.
    const bool fresh =
        std::any_of(items.begin(), items.end(), [](const QJsonObject& m) { return !m["read"].toBool(); });
    KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, fresh);
    card->setObjectName("stack_card");
    auto* head = new QWidget;
    head->setObjectName("stack_head");
    QHBoxLayout* row = kit_layout::bare_row(head, 10);
    row->addWidget(new Emblem("item", UiColors::ACCENT_WARM, fresh, 40), 0, Qt::AlignTop);
    auto* middle = new QVBoxLayout;
    ui.set_spacing(middle, 3);
    const int count = int(items.size());
    KitLabel* title = ui.make_label(fresh ? QString("%1 neue Gegenstände").arg(count)
                                          : QString("%1 Gegenstände erhalten").arg(count),
                                    15, UiColors::TEXT);
    title->setObjectName("stack_title");
    middle->addWidget(title);
    auto* kinds = new QWidget;
    auto* flow = new FlowLayout(kinds);
    flow->setContentsMargins(0, 0, 0, 0);
    // Each kind appears once with its number: five notices, three of one kind and two of another,
    // give two icons with "×3" and "×2".
    for (const auto& [kind, n] : stack_kinds(items)) {
        auto* pair = new QWidget;
        QHBoxLayout* pr = kit_layout::bare_row(pair, 2);
        pr->addWidget(_item_icon(kind, 26));
        pr->addWidget(ui.make_label(QString("×%1").arg(n), 12, UiColors::ACCENT_WARM));
        flow->addWidget(pair);
    }
    middle->addWidget(kinds);
    middle->addWidget(ui.make_caption("Liegen im Inventar", 11, UiColors::TEXT_DIM));
    row->addLayout(middle, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(ui.make_caption(time_text(UI::parse_time(items.first()["created_at"].toString()),
                                               WallClock::now(), tz_offset()),
                                     10, fresh ? UiColors::ACCENT_WARM : UiColors::TEXT_DIM),
                     0, Qt::AlignRight);
    right->addStretch(1);
    const bool open = _open_stacks.value(day_key, false);
    KitLabel* arrow = ui.make_label(open ? "▾" : "▸", 18, UiColors::TEXT_DIM);
    arrow->setObjectName("stack_arrow");
    right->addWidget(arrow, 0, Qt::AlignRight);
    row->addLayout(right);
    card->column()->addWidget(head);

    auto* members = new QWidget;
    members->setObjectName("stack_members");
    auto* list = new QVBoxLayout(members);
    list->setContentsMargins(0, 4, 0, 0);
    ui.set_spacing(list, 6);
    members->setVisible(false);
    card->column()->addWidget(members);
    QPointer<MessagesView> self(this);
    QPointer<QWidget> members_guard(members);
    // Builds the member cards on first opening, so folded stacks cost no cards. The "built"
    // property turns later calls into no-ops; without it each reopening would add the same cards
    // again.
    auto fill = [self, members_guard, items] {
        if (!self || !members_guard || members_guard->property("built").toBool()) return;
        members_guard->setProperty("built", true);
        for (const QJsonObject& m : items)
            members_guard->layout()->addWidget(self->_message_card(m));
    };
    // A stack that was open before the rebuild is filled and shown straight away.
    if (open) {
        fill();
        members->setVisible(true);
    }
    // The tap belongs to the head alone, so tapping a member card opens its message and does not
    // fold the stack. The guard on the members also covers `arrow`, which sits in the same card.
    // Folding only shows or hides widgets, so nothing needs to be queued here.
    UiParts::on_tap(head, [self, members_guard, arrow, day_key, fill] {
        if (!self || !members_guard) return;
        UI::instance().play_sfx("ui_click");
        const bool now_open = !self->_open_stacks.value(day_key, false);
        self->_open_stacks[day_key] = now_open;
        if (now_open) fill();
        members_guard->setVisible(now_open);
        arrow->setText(now_open ? "▾" : "▸");
    });
    return card;
}

QWidget* MessagesView::_empty_state() {
    UI& ui = UI::instance();
    const bool all = _filter == "all";
    auto* w = new QWidget;
    w->setObjectName("empty_state");
    QVBoxLayout* column = kit_layout::bare_column(w, 8);
    column->addSpacing(ui.to_points(36));
    // The filter's id is passed on as the emblem's glyph name; only "all" is swapped for "system".
    column->addWidget(new Emblem(all ? "system" : _filter, UiColors::TEXT_DIM, false, 64), 0,
                      Qt::AlignHCenter);
    KitLabel* title = ui.make_title(all ? "Funkstille" : "Nichts in dieser Sparte", 18);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    KitLabel* hint =
        ui.make_label(all ? "Kampfberichte, Spionage, Flottenmeldungen und Lieferungen landen hier."
                          : "Unter „Alle“ steht der Rest der Post.",
                      13, UiColors::TEXT_DIM);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    return w;
}

// The button is disabled while the request is out, so a second tap cannot send another claim. A
// failure leaves the list as it is and shows the error.
QCoro::Task<> MessagesView::_claim() {
    QPointer<MessagesView> self(this);
    _claim_all->setEnabled(false);
    // Announced before the request is sent, so the game state knows of the coming grant before any
    // answer can arrive.
    GameState::instance().expect_inventory_grant();
    const RequestResult result = co_await Api::instance().messages_claim();
    if (!self) co_return;
    _claim_all->setEnabled(true);
    if (!result.ok) {
        emit GameState::instance().notice(result.error, UiColors::DANGER);
        co_return;
    }
    // The number shown is the one the server reports, which may differ from the count on the
    // button if the mailbox has changed since the last load.
    const int claimed = result.data["claimed"].toInt();
    UiParts::reward_fly(this, "resource_pack", QString("%1 Beutepakete eingesammelt!").arg(claimed));
    co_await _load();
}

QCoro::Task<> MessagesView::_mark_all_read() {
    QPointer<MessagesView> self(this);
    _read_all->setEnabled(false);
    const RequestResult result = co_await Api::instance().messages_read_all();
    if (!self) co_return;
    _read_all->setEnabled(true);
    if (!result.ok) {
        emit GameState::instance().notice(result.error, UiColors::DANGER);
        co_return;
    }
    emit GameState::instance().notice("Alle Nachrichten als gelesen markiert", UiColors::OK);
    // Not awaited: the list is loaded again without waiting for the game state.
    GameState::instance().refresh();
    co_await _load();
}

// The first tap only arms the button and changes its text for 3 seconds; a second tap within that
// time empties the mailbox, and without one the timer disarms it.
void MessagesView::_on_clear_pressed() {
    if (!_clear_armed) {
        _clear_armed = true;
        _clear->setText("Sicher?");
        auto* timer = new FrameTimer(_clear);
        timer->set_single_shot(true);
        _clear_timer = timer;
        connect(timer, &FrameTimer::timeout, this, [this] { _disarm_clear(); });
        timer->start(3.0);
        return;
    }
    _clear_mailbox();
}

// Reached from the timer's own signal as well as after the request. The timer must not be
// destroyed while it is still emitting, hence deleteLater; the QPointer covers a timer that is
// already gone.
void MessagesView::_disarm_clear() {
    _clear_armed = false;
    _clear->setText("Leeren");
    if (_clear_timer) _clear_timer->deleteLater();
}

QCoro::Task<> MessagesView::_clear_mailbox() {
    QPointer<MessagesView> self(this);
    _clear->setEnabled(false);
    // Stopped so that it cannot disarm the button and change its text back while the request is
    // out. Disarming is done below once the answer is in, after success and failure alike, so a
    // further attempt needs two taps again.
    if (_clear_timer) _clear_timer->stop();
    const RequestResult result = co_await Api::instance().messages_clear();
    if (!self) co_return;
    _clear->setEnabled(true);
    _disarm_clear();
    if (!result.ok) {
        emit GameState::instance().notice(result.error, UiColors::DANGER);
        co_return;
    }
    emit GameState::instance().notice("Postfach geleert", UiColors::OK);
    GameState::instance().refresh();
    co_await _load();
}

QCoro::Task<> MessagesView::_acknowledge_notices() {
    // The ids are copied out before the first await, because `_messages` goes away with the view.
    QList<int> ids;
    for (const QJsonObject& m : records(_messages))
        if (is_notice(m) && !m["read"].toBool()) ids << m["id"].toInt();
    if (ids.isEmpty()) co_return;
    // From here on only locals and the state are touched: it may run on after the view is gone.
    const RequestResult seen = co_await Api::instance().messages_seen();
    // The fallback when the single request fails: the first 40 ids are marked one after another,
    // so of 55 notices 15 stay unread for a later view. The list is not loaded again here, so
    // cards already drawn as new keep that look until the next load.
    if (!seen.ok)
        for (int id : ids.mid(0, 40))
            co_await Api::instance().mark_read(id); // answers are not read
    GameState::instance().refresh();
}
