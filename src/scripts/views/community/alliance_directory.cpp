// The seeker form of the alliance sheet (founding, own applications, the directory with
// "Bewerben"), the read-only directory sheet, and the directory's search and cards.
#include "kit_layout.h"
#include "alliance_view_rules.h"
#include "api.h"
#include "flow_layout.h"
#include "game_state.h"
#include "social_sheets.h"
#include "ui.h"
#include "ui_parts.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <memory>

namespace avr = alliance_view_rules;

namespace {
// Names, leaders and descriptions are text from the server, so the format is fixed to plain; Qt's
// automatic detection could otherwise read markup in them. The same label is returned so that
// calls can be nested.
KitLabel* plain(KitLabel* label, bool wrap = false) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}
void notice(const QString& text, const QColor& colour) {
    // Without a GameState the message is dropped. The check comes first so that instance() is not
    // called for a state that does not exist.
    if (GameState::exists()) GameState::instance().notice(text, colour);
}
// Shows at most `lines` lines of a wrapping label and ends the cut text with an ellipsis.
void limit_lines(KitLabel* label, int lines) {
    // The filter is a child of the label and is deleted with it, so nobody has to keep the
    // pointer. `full` is copied once at construction; text set on the label later would be
    // replaced by a cut of the old text at the next resize.
    struct Limiter : QObject {
        QString full;
        int lines;
        Limiter(KitLabel* l, int n) : QObject(l), full(l->text()), lines(n) { l->installEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Resize) return false;
            auto* l = static_cast<QLabel*>(o);
            const QFontMetrics fm = l->fontMetrics();
            const int width = l->contentsRect().width();
            if (width <= 0) return false;
            const int room = fm.lineSpacing() * lines;
            // Each resize starts again from the full text, so a label that grows wider gets back
            // words that were cut before.
            QString shown = full;
            while (!shown.isEmpty() &&
                   fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, shown).height() > room)
                shown = shown.left(shown.size() * 9 / 10 - 1).trimmed() + QString::fromUtf8("…");
            // New text can itself lead to another resize, so unchanged text is not set again. The
            // filter only watches: it returns false and the label still handles the event.
            if (shown != l->text()) l->setText(shown);
            l->setMaximumHeight(room + 2);
            return false;
        }
    };
    new Limiter(label, lines);
}
} // namespace

// Builds one directory entry. `own` marks the reader's alliance, and `bottom_right` is an optional
// widget, such as the apply button, that belongs to the card once it is in the foot row.
KitPanel* SocialSheets::_ally_directory_card(const QJsonObject& a, bool own, QWidget* bottom_right) {
    UI& ui = UI::instance();
    KitPanel* card = UiParts::card(UiColors::ACCENT, own);
    card->setObjectName("directory_card");
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 6);
    const int members = a.value("members").toInt();
    const int cap = a.value("member_cap").toInt();

    auto* top = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(top, 10);
    row->addWidget(_ally_crest(a.value("tag").toString(), UiColors::ACCENT, 44));
    auto* texts = new QWidget;
    QVBoxLayout* text_column = kit_layout::bare_column(texts, 1);
    KitLabel* name = _trade_one_line(plain(ui.make_label(a.value("name").toString(), 15)), 15);
    name->setObjectName("directory_name");
    text_column->addWidget(name);
    text_column->addWidget(_trade_one_line(
        plain(ui.make_label(QString::fromUtf8("%1 Mitglieder · Anführer %2")
                                .arg(avr::member_count_text(members, cap), a.value("leader").toString()),
                            12, UiColors::TEXT_DIM)),
        12));
    row->addWidget(texts, 1);
    row->addWidget(_points_column(a.value("points").toDouble(), 17));
    column->addWidget(top);

    const QString description = a.value("description").toString();
    if (!description.isEmpty()) {
        KitLabel* d = plain(ui.make_label(QString::fromUtf8("„%1“").arg(description), 12), true);
        _set_text_colour(d, with_alpha(UiColors::TEXT, 0.8));
        // Must follow the creation of the label with its final text, because the limiter takes its
        // copy right here.
        limit_lines(d, 3);
        column->addWidget(d);
    }

    auto* foot = new QWidget;
    QHBoxLayout* foot_row = kit_layout::bare_row(foot, 8);
    auto* chips_widget = new QWidget;
    auto* chips = new FlowLayout(chips_widget, 6, 4);
    chips->setContentsMargins(0, 0, 0, 0);
    if (own) chips->addWidget(UiParts::chip("Deine Allianz", UiColors::ACCENT));
    const QString places = avr::places_chip(members, cap);
    // An empty text from places_chip means there is nothing to say about free places, and the chip
    // is left out.
    if (!places.isEmpty())
        chips->addWidget(UiParts::chip(places, avr::is_full(members, cap) ? UiColors::WARN : UiColors::OK));
    chips->addWidget(UiParts::chip(QString("gegründet %1").arg(_trade_age(a.value("created_at").toString())),
                                   UiColors::TEXT_DIM));
    foot_row->addWidget(chips_widget, 1);
    if (bottom_right) foot_row->addWidget(bottom_right, 0, Qt::AlignBottom);
    column->addWidget(foot);
    return card;
}

// Loads the alliances, then adds the search field, count and list to `column`. The arguments are
// taken by value because the coroutine goes on after the caller's own variables may be gone.
// `column` is a bare pointer, so the caller must keep it alive at least as long as `host`.
QCoro::Task<> SocialSheets::fill_directory(QWidget* host, QVBoxLayout* column, bool may_apply, QSet<int> applied,
                                           std::function<void()> reopen, int own_id) {
    QPointer<QWidget> guard(host);
    UI& ui = UI::instance();
    const RequestResult reply = co_await Api::instance().alliances();
    // The sheet may have been closed during the request; nothing below may touch `column` in that
    // case.
    if (!guard) co_return;
    QJsonArray entries;
    if (reply.ok) entries = reply.data.toObject().value("alliances").toArray();
    if (entries.isEmpty()) {
        column->addWidget(_trade_empty_state("alliance", QString::fromUtf8("Noch keine Bündnisse"),
                                             may_apply ? QString::fromUtf8("Gründe das erste Bündnis dieser Galaxie.")
                                                       : QString::fromUtf8("In dieser Galaxie hat sich noch niemand "
                                                                           "zusammengeschlossen.")));
        co_return;
    }
    QLineEdit* search = _field("Suchen: Name, Kürzel oder Beschreibung", 40);
    search->setObjectName("directory_search");
    column->addWidget(search);
    KitLabel* count = ui.make_caption({}, 10);
    count->setObjectName("directory_count");
    column->addWidget(count);
    auto* list = new QWidget;
    list->setObjectName("directory_list");
    // Gives the list its layout, which render fetches through layout() and would find null without
    // this call.
    kit_layout::bare_column(list, 8);
    column->addWidget(list);

    const QPointer<QWidget> list_guard(list);
    const QPointer<KitLabel> count_guard(count);
    // render outlives this coroutine inside the signal connection, so it holds its own copies of
    // the data and guarded pointers to the widgets. A search change filters the entries already
    // loaded and sends no request.
    auto render = [list_guard, count_guard, entries, may_apply, applied, reopen, own_id](const QString& needle) {
        if (!list_guard || !count_guard) return;
        QLayout* into = list_guard->layout();
        // takeAt hands over only the layout item, so the widget behind it has to be removed
        // separately. Hiding it first takes the old card off the screen at once, while deleteLater
        // waits for the event loop.
        while (QLayoutItem* item = into->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        int shown = 0;
        for (const QJsonValue& v : entries) {
            if (!v.isObject()) continue;
            const QJsonObject a = v.toObject();
            if (!avr::directory_matches(a, needle)) continue;
            ++shown;
            const int id = a.value("id").toInt();
            QWidget* action = nullptr;
            // Three outcomes: a button when applying is allowed and no application is open, a chip
            // when one is already waiting, and no action at all in the read-only directory.
            if (may_apply && !applied.contains(id)) {
                KitButton* apply = UI::instance().make_button("Bewerben", UiColors::ACCENT);
                apply->setObjectName("apply");
                UI::instance().set_font_size(apply, 14);
                UI::instance().set_min_width(apply, 124);
                QObject::connect(apply, &QAbstractButton::clicked, apply,
                                 [apply = QPointer<QAbstractButton>(apply), id, reopen] {
                                     _act(apply, [id] { return Api::instance().alliance_apply(id, {}); }, reopen,
                                          {.ok_notice = "Bewerbung abgeschickt"});
                                 });
                action = apply;
            } else if (may_apply) {
                action = UiParts::chip(QString::fromUtf8("Bewerbung läuft"), UiColors::ACCENT_WARM);
            }
            // An `own_id` of 0 means no own alliance. Without that check an entry lacking an id,
            // which also reads as 0, would be highlighted as the reader's own.
            into->addWidget(_ally_directory_card(a, own_id != 0 && id == own_id, action));
        }
        if (shown == 0) {
            KitLabel* none = UI::instance().make_label(QString::fromUtf8("Kein Bündnis passt zur Suche."), 13,
                                                       UiColors::TEXT_DIM);
            none->setAlignment(Qt::AlignHCenter);
            none->setObjectName("directory_none");
            into->addWidget(none);
        }
        count_guard->setText(avr::directory_count(shown, int(entries.size()), needle));
        // The number of cards has just changed, so the sheet measures itself again after the list
        // and the count text are final.
        UiParts::sheet_remeasure(list_guard);
    };
    // textChanged reports changes only, so the first list has to be drawn by hand.
    render({});
    // With `list` as the context object the connection ends when the list is destroyed.
    QObject::connect(search, &QLineEdit::textChanged, list, render);
}

// Adds the founding card or a note, then the own applications, then the directory. Only the
// directory waits for a request; everything above it is built in one go, so the host needs no
// check in between.
QCoro::Task<> SocialSheets::_fill_seeker_view(QWidget* host, QVBoxLayout* column, QJsonObject view,
                                              std::function<void()> reopen) {
    QPointer<QWidget> guard(host);
    UI& ui = UI::instance();
    const int senate = view.value("senate_level").toInt();
    if (view.value("can_found").toBool()) {
        KitPanel* card = UiParts::card(UiColors::ACCENT, true);
        card->setObjectName("found_card");
        QVBoxLayout* c = card->column();
        ui.set_spacing(c, 8);
        c->addWidget(ui.make_caption(QString::fromUtf8("Eigene Allianz gründen"), 12, UiColors::ACCENT));
        auto* chips_widget = new QWidget;
        auto* chips = new FlowLayout(chips_widget, 6, 4);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->addWidget(UiParts::chip(QString("Senat Stufe %1").arg(senate), UiColors::TEXT_DIM));
        KitPanel* cap = UiParts::chip(QString("bis %1 Mitglieder").arg(avr::founding_cap(senate)), UiColors::ACCENT);
        cap->setObjectName("founding_cap");
        chips->addWidget(cap);
        c->addWidget(chips_widget);
        auto* fields = new QWidget;
        QHBoxLayout* field_row = kit_layout::bare_row(fields, 8);
        QLineEdit* name = _field("Name der Allianz", 40);
        name->setObjectName("found_name");
        QLineEdit* tag = _field(QString::fromUtf8("Kürzel (2–5)"), 5);
        tag->setObjectName("found_tag");
        field_row->addWidget(name, 3);
        field_row->addWidget(tag, 2);
        c->addWidget(fields);
        KitButton* found = ui.make_button(QString::fromUtf8("Gründen"), UiColors::ACCENT);
        found->setObjectName("found");
        QObject::connect(found, &QAbstractButton::clicked, found,
                         [found = QPointer<QAbstractButton>(found), name = QPointer<QLineEdit>(name),
                          tag = QPointer<QLineEdit>(tag), reopen] {
                             if (!name || !tag) return;
                             // The texts are copied at the click, so the request does not depend
                             // on the fields still existing when it is sent.
                             const QString n = name->text(), t = tag->text();
                             _act(found, [n, t] { return Api::instance().alliance_found(n, t, {}); }, reopen,
                                  {.ok_notice = QString::fromUtf8("Allianz gegründet")});
                         });
        c->addWidget(found);
        column->addWidget(card);
    } else {
        column->addWidget(_trade_note_card(
            "alliance",
            QString::fromUtf8("Für eine eigene Allianz brauchst du einen Senat (Stufe 1) auf der Basis. "
                              "Bewerben kannst du dich auch ohne."),
            UiColors::TEXT_DIM));
    }

    const QJsonArray mine = view.value("my_applications").toArray();
    QSet<int> applied;
    if (!mine.isEmpty()) {
        column->addWidget(UiParts::section(QString::fromUtf8("Meine Bewerbungen · %1").arg(mine.size())));
        for (const QJsonValue& v : mine) {
            const QJsonObject app = v.toObject();
            const int id = app.value("alliance_id").toInt();
            // Collected for the directory below: an application to alliance 7 makes entry 7 show
            // "Bewerbung läuft" instead of a button.
            applied.insert(id);
            KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, true);
            card->setObjectName("own_application");
            auto* row_widget = new QWidget;
            QHBoxLayout* row = kit_layout::bare_row(row_widget, 10);
            row->addWidget(_ally_crest(app.value("alliance_tag").toString(), UiColors::ACCENT_WARM, 40));
            auto* texts = new QWidget;
            QVBoxLayout* text_column = kit_layout::bare_column(texts, 2);
            text_column->addWidget(_trade_one_line(plain(ui.make_label(app.value("alliance_name").toString(), 15)), 15));
            KitLabel* since = ui.make_label(
                QString("beworben %1 · wartet auf Antwort").arg(_trade_age(app.value("created_at").toString())), 12,
                UiColors::TEXT_DIM);
            since->setWordWrap(true);
            text_column->addWidget(since);
            row->addWidget(texts, 1);
            KitButton* withdraw = ui.make_button(QString::fromUtf8("Zurückziehen"), UiColors::WARN);
            withdraw->setObjectName("withdraw");
            ui.set_font_size(withdraw, 14);
            QObject::connect(withdraw, &QAbstractButton::clicked, withdraw, [id, reopen] {
                // The inner coroutine captures nothing and takes its values as parameters, which
                // are copied into its frame. Captures would live in the temporary lambda object,
                // which is gone once the coroutine first suspends, and the button with its click
                // handler may also vanish during the request.
                [](int id, std::function<void()> reopen) -> QCoro::Task<> {
                    const RequestResult r = co_await Api::instance().alliance_withdraw(id);
                    // A failure shows the server call's error and leaves the sheet as it stands,
                    // with the application still listed.
                    if (!r.ok) {
                        notice(r.error, UiColors::DANGER);
                        co_return;
                    }
                    notice(QString::fromUtf8("Bewerbung zurückgezogen"), UiColors::OK);
                    // Calling an empty std::function would throw, so the callback is optional
                    // here.
                    if (reopen) reopen();
                }(id, reopen);
            });
            row->addWidget(withdraw);
            card->column()->addWidget(row_widget);
            column->addWidget(card);
        }
    }

    column->addWidget(UiParts::section("Allianz-Verzeichnis"));
    // The reader of this view has no own alliance to highlight, hence the 0. Nothing is touched
    // after the wait, so no further check of the host follows.
    co_await fill_directory(guard, column, true, applied, reopen, 0);
}

// The sheet is filled before it is opened, so it appears only once the directory's reply has been
// handled.
QCoro::Task<> SocialSheets::open_alliance_directory(QWidget* host, int own_id) {
    QPointer<QWidget> guard(host);
    SheetFrame f = _frame(guard, {});
    f.column->addWidget(UiParts::sheet_head("Allianz-Verzeichnis",
                                            QString::fromUtf8("Alle Bündnisse der Galaxie mit Stärke und Beschreibung."),
                                            "alliance", UiColors::ACCENT));
    // Without permission to apply no button is made, so the empty callback is never called.
    co_await fill_directory(guard, f.column, false, {}, [] {}, own_id);
    if (!guard) {
        // Until _open takes the frame, its content is still this function's to free. If the host
        // went away during the request, fill_directory has returned early and the content is
        // deleted here, or it would leak.
        delete f.content;
        co_return;
    }
    _open(guard, f);
}
