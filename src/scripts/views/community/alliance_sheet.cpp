// The alliance sheet: the member view (head, figures, jump tiles, applications, build help, board,
// members, administration) and the seeker view (founding, own applications, directory), the
// crest, head and jump tile builders.
#include "kit_layout.h"
#include "alliance_crest.h"
#include "alliance_view_rules.h"
#include "api.h"
#include "emblem.h"
#include "flow_layout.h"
#include "game_state.h"
#include "kit_openers.h"
#include "social_sheets.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <algorithm>

namespace avr = alliance_view_rules;

namespace {
// Loads the player's alliance view and builds one of two sheets from it, depending on whether the
// reply holds an alliance. The member view is filled in sequence and waits twice, for build help
// and for the board, so the host is checked again after each wait; the rank arrives separately and
// is written into its tile later. Actions send a request and then usually call `reopen`, which
// starts over with a fresh fetch; saving the description instead updates its line in place. Until
// `_open` is called the content belongs to `open_alliance`, which deletes it if the host has gone.
// Handlers keep copies and `QPointer`s because they run long after the building coroutine has
// ended.
const QString QUOTED = QString::fromUtf8("„%1“");

// Another player's text: never read as markup.
KitLabel* plain(KitLabel* label, bool wrap = false) {
    // Without this Qt guesses the format and would render a name or message that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}
// Wraps a text in German quotation marks and dims it to 80 per cent opacity. Used for the alliance
// description and for application messages; the text wraps and stays plain.
KitLabel* quote_label(const QString& text, double size) {
    KitLabel* l = plain(UI::instance().make_label(QUOTED.arg(text), size, UiColors::TEXT), true);
    SocialSheets::_set_text_colour(l, with_alpha(UiColors::TEXT, 0.8));
    return l;
}
void notice(const QString& text, const QColor& colour) {
    if (GameState::exists()) GameState::instance().notice(text, colour);
}
// Differs from `make_button` only in setting the font size afterwards, 14 unless the caller gives
// another.
KitButton* small_button(const QString& text, const QColor& accent, double font_size = 14) {
    KitButton* b = UI::instance().make_button(text, accent);
    UI::instance().set_font_size(b, font_size);
    return b;
}

// Fills in the rank tile when the alliance scores arrive, if the tile still exists.
QCoro::Task<> fill_rank(QPointer<KitLabel> value) {
    // Started without being awaited, so a slow score request does not hold up the sheet. The label
    // is tested after the wait, since the sheet may be closed or rebuilt by then. On an error, or
    // when `own_rank` finds no positive rank, the tile keeps its dash.
    const RequestResult reply = co_await Api::instance().highscore_alliances(50);
    if (!value || !reply.ok) co_return;
    const int rank = avr::own_rank(reply.data);
    if (rank > 0) value->setText(QString("#%1").arg(rank));
}

// A button's action with the sheet frame's rule.
void on_press(KitButton* button, std::function<QCoro::Task<RequestResult>()> send, std::function<void()> reopen,
              SocialSheets::ActionRule rule) {
    // The button is both sender and context, which ends the connection with it. `_act` gets a
    // `QPointer` because the button can vanish while the request is running.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [b = QPointer<QAbstractButton>(button), send, reopen, rule] {
                         SocialSheets::_act(b, send, reopen, rule);
                     });
}
// A one-tap action whose button stays enabled: reopens on success, shows the error otherwise.
void on_press_enabled(KitButton* button, std::function<QCoro::Task<RequestResult>()> send,
                      std::function<void()> reopen, const QString& ok_notice) {
    // The button itself is not captured, as nothing here changes its state. The inner lambda is a
    // coroutine without captures: `send`, `reopen` and the notice are copied into its frame and so
    // stay alive across the `co_await`.
    QObject::connect(button, &QAbstractButton::clicked, button, [send, reopen, ok_notice] {
        [](std::function<QCoro::Task<RequestResult>()> send, std::function<void()> reopen,
           QString ok_notice) -> QCoro::Task<> {
            const RequestResult reply = co_await send();
            if (!reply.ok) {
                notice(reply.error, UiColors::DANGER);
                co_return;
            }
            // An empty notice means silence on success; deleting a board entry uses this and lets
            // the reopened sheet show the result.
            if (!ok_notice.isEmpty()) notice(ok_notice, UiColors::OK);
            if (reopen) reopen();
        }(send, reopen, ok_notice);
    });
}
// A two-tap button in `DANGER` whose action stays disabled after a failure.
KitButton* confirm_action(const QString& text, std::function<QCoro::Task<RequestResult>()> send,
                          std::function<void()> reopen, const QString& ok_notice) {
    // The handler needs the button, but `_confirm_button` returns it only after receiving the
    // handler. The shared `QPointer` bridges that: it is captured empty, filled once the button
    // exists, and read at the confirming tap. It must be filled before control returns to the
    // event loop.
    auto self = std::make_shared<QPointer<QAbstractButton>>();
    KitButton* b = SocialSheets::_confirm_button(text, UiColors::DANGER, [self, send, reopen, ok_notice] {
        SocialSheets::_act(*self, send, reopen, {.ok_notice = ok_notice, .enable_on_failure = false});
    });
    *self = b;
    b->setObjectName("confirm_action");
    return b;
}
} // namespace

QWidget* SocialSheets::_ally_crest(const QString& tag, const QColor& tone, double size) {
    return new AllianceCrest(tag, tone, size);
}

// Title and subtitle can hold names chosen by players, so both are shown as plain text. An empty
// subtitle adds no label, and `right` may be null. Once added, `right` belongs to the returned
// widget.
QWidget* SocialSheets::_ally_head(const QString& tag, const QString& title, const QString& subtitle, QWidget* right) {
    UI& ui = UI::instance();
    auto* w = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(w, 12);
    row->addWidget(_ally_crest(tag, UiColors::ACCENT, 52), 0, Qt::AlignVCenter);
    auto* texts = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(texts, 0);
    KitLabel* name = plain(ui.make_title(title, 21, UiColors::TEXT), true);
    name->setObjectName("alliance_name");
    column->addWidget(name);
    if (!subtitle.isEmpty()) column->addWidget(plain(ui.make_label(subtitle, 12, UiColors::TEXT_DIM), true));
    row->addWidget(texts, 1, Qt::AlignVCenter);
    if (right) row->addWidget(right, 0, Qt::AlignVCenter);
    return w;
}

QWidget* SocialSheets::_ally_jump(const QString& glyph, const QColor& tone, const QString& title, const QString& line,
                                  std::function<void()> action) {
    UI& ui = UI::instance();
    // Starts from the ordinary card style and overrides only border and margins, so later changes
    // to the card look carry over to these tiles.
    StyleBox s = UiParts::card_style(tone, false);
    s.border = with_alpha(tone, 0.3);
    s.content_margin = {8, 10, 8, 10};
    auto* tile = new KitPanel(s);
    tile->setObjectName("ally_jump");
    // Equal expanding policies let the tiles in one row share its width.
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout* column = tile->column();
    ui.set_spacing(column, 4);
    column->addWidget(new Emblem(glyph, tone, true, 36), 0, Qt::AlignHCenter);
    KitLabel* t = ui.make_label(title, 14, UiColors::TEXT);
    t->setAlignment(Qt::AlignHCenter);
    column->addWidget(t);
    KitLabel* l = ui.make_label(line, 11, UiColors::TEXT_DIM);
    l->setAlignment(Qt::AlignHCenter);
    l->setWordWrap(true);
    column->addWidget(l);
    // The whole tile reacts, not just a button inside it. An empty `action` is allowed and leaves
    // only the click sound.
    UiParts::on_tap(tile, [action = std::move(action)] {
        UI::instance().play_sfx("ui_click");
        if (action) action();
    });
    return tile;
}

// The order matters: fetch, let `_fetched` deal with errors, build the frame, fill it, check the
// host, and only then open. The sheet therefore appears complete, not section by section.
QCoro::Task<> SocialSheets::open_alliance(QWidget* host) {
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().alliance();
    if (!_fetched(reply, guard)) co_return;
    const QJsonObject view = reply.data.toObject();
    // `reopen` runs this whole function again, so after leaving or disbanding it is the new reply
    // that decides between the member and the seeker view.
    SheetFrame f = _frame(guard, [](QWidget* h) { open_alliance(h); });
    // Membership is judged by `alliance` being an object; null or a missing key leads to the
    // seeker view.
    if (view.value("alliance").isObject()) {
        co_await _fill_member_view(guard, f.column, view, f.reopen);
    } else {
        f.column->addWidget(UiParts::sheet_head(
            "Allianz", QString::fromUtf8("Du gehörst noch keinem Bündnis an. Gründe eines oder bewirb dich."),
            "alliance", UiColors::ACCENT));
        co_await _fill_seeker_view(guard, f.column, view, f.reopen);
    }
    // The fill functions can return early when the host disappears during one of their requests.
    // The content has then not been passed to `_open`, so it is deleted here, together with the
    // widgets already added to it.
    if (!guard) {
        delete f.content;
        co_return;
    }
    _open(guard, f);
}

// `view` and `reopen` are taken by value because a coroutine's reference parameters could dangle
// after the first wait. `column` is a raw pointer that holds because `open_alliance` awaits this
// function and deletes unopened content only afterwards.
QCoro::Task<> SocialSheets::_fill_member_view(QWidget* host, QVBoxLayout* column, QJsonObject view,
                                              std::function<void()> reopen) {
    QPointer<QWidget> guard(host);
    UI& ui = UI::instance();
    Api& api = Api::instance();
    const QJsonObject a = view.value("alliance").toObject();
    // Compared with the exact string "leader"; any other or missing role counts as an ordinary
    // member. The flag controls applications, board deletion, member management and the
    // administration section, and is passed on to the upgrades and treaties sheets.
    const bool leader = view.value("role").toString() == "leader";
    const int alliance_id = a.value("id").toInt();

    // Leader name and age go into one two-argument `arg` call, which fills both places in a single
    // pass. With two chained calls, a name containing "%2" would itself be replaced.
    column->addWidget(_ally_head(a.value("tag").toString(), a.value("name").toString(),
                                 QString::fromUtf8("Anführer %1 · gegründet %2")
                                     .arg(a.value("leader").toString(), _trade_age(a.value("created_at").toString())),
                                 UiParts::chip(leader ? QString::fromUtf8("Anführer") : "Mitglied",
                                               leader ? UiColors::ENERGY : UiColors::ACCENT)));

    // Figures.
    const int members = a.value("members").toInt();
    const int cap = a.value("member_cap").toInt();
    auto* figures = new QWidget;
    QHBoxLayout* figure_row = kit_layout::bare_row(figures, 8);
    // The tile turns to the warning colour once `is_full` reports that the member cap is reached.
    KitPanel* member_tile = UiParts::stat_tile("Mitglieder", avr::member_count_text(members, cap),
                                               avr::is_full(members, cap) ? UiColors::WARN : UiColors::ACCENT);
    member_tile->setObjectName("members_tile");
    figure_row->addWidget(member_tile);
    figure_row->addWidget(UiParts::stat_tile("Wertung", UI::fmt_number(a.value("points").toDouble()), UiColors::ENERGY));
    KitPanel* rank_tile = UiParts::stat_tile("Rang", QString::fromUtf8("–"), UiColors::ENERGY);
    // The value label is found by position: it is taken to be the second `KitLabel` inside the
    // tile. `value(1)` gives null when there are fewer than two, and then the dash simply stays. A
    // change to the label order in `stat_tile` would send the rank to the wrong label.
    const QList<KitLabel*> rank_labels = rank_tile->findChildren<KitLabel*>();
    KitLabel* rank_value = rank_labels.value(1);
    if (rank_value) rank_value->setObjectName("rank_value");
    figure_row->addWidget(rank_tile);
    column->addWidget(figures);
    // Deliberately without `co_await`: the call returns at its first wait and the rest of the
    // sheet goes on being built.
    fill_rank(rank_value);

    // The description line stays in the column while empty, so that a saved text can show.
    const QString description = a.value("description").toString();
    KitLabel* description_line = quote_label(description, 13);
    description_line->setObjectName("alliance_description");
    description_line->setVisible(!description.isEmpty());
    column->addWidget(description_line);

    auto* jumps = new QWidget;
    QHBoxLayout* jump_row = kit_layout::bare_row(jumps, 8);
    // The role known here is handed on, so the upgrades sheet needs no request of its own to learn
    // it. The guard is tested at the tap, which may come when the host is already gone.
    jump_row->addWidget(_ally_jump("item", UiColors::ACCENT_WARM, "Ausbau", "Kasse, Technik, Shop", [guard, leader] {
        if (guard) open_alliance_perks(guard, leader);
    }));
    jump_row->addWidget(_ally_jump("combat", UiColors::ACCENT, "Diplomatie", QString::fromUtf8("Bündnisse, Kriege"),
                                   [guard, leader] {
                                       if (guard) open_treaties(guard, leader);
                                   }));
    // The directory also receives the player's own alliance id, which the entry in `kit_openers()`
    // does not pass.
    jump_row->addWidget(_ally_jump("alliance", UiColors::ACCENT, "Verzeichnis", "Andere Allianzen", [guard, alliance_id] {
        if (guard) open_alliance_directory(guard, alliance_id);
    }));
    column->addWidget(jumps);

    // Applications.
    const QJsonArray applications = view.value("applications").toArray();
    // The whole section, heading included, is left out for ordinary members and when nobody has
    // applied.
    if (leader && !applications.isEmpty()) {
        column->addWidget(UiParts::section(QString::fromUtf8("Bewerbungen · %1").arg(applications.size())));
        for (const QJsonValue& v : applications) {
            if (!v.isObject()) continue;
            const QJsonObject app = v.toObject();
            const int id = app.value("id").toInt();
            KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, true);
            card->setObjectName("application_card");
            auto* top = new QWidget;
            QHBoxLayout* row = kit_layout::bare_row(top, 10);
            row->addWidget(new Emblem("profile", UiColors::ACCENT_WARM, true, 34), 0, Qt::AlignTop);
            auto* texts = new QWidget;
            QVBoxLayout* text_column = kit_layout::bare_column(texts, 2);
            text_column->addWidget(_trade_one_line(plain(ui.make_label(app.value("username").toString(), 15)), 15));
            text_column->addWidget(ui.make_label(
                QString::fromUtf8("möchte beitreten · %1").arg(_trade_age(app.value("created_at").toString())), 12,
                UiColors::TEXT_DIM));
            const QString message = app.value("message").toString();
            // An application without a message gets no quote line, which would otherwise show as a
            // pair of empty quotation marks.
            if (!message.isEmpty()) text_column->addWidget(quote_label(message, 13));
            row->addWidget(texts, 1);
            card->column()->addWidget(top);
            auto* buttons = new QWidget;
            QHBoxLayout* button_row = kit_layout::bare_row(buttons, 8);
            // One loop builds both buttons, accept first. `accept` sets label, colour, request and
            // notice together, and is captured by value so that each button keeps its own answer.
            for (const bool accept : {true, false}) {
                KitButton* b = small_button(accept ? "Annehmen" : "Ablehnen", accept ? UiColors::OK : UiColors::DANGER);
                on_press(b, [id, accept] { return Api::instance().alliance_handle(id, accept); }, reopen,
                         {.ok_notice = QString("Bewerbung %1").arg(accept ? "angenommen" : "abgelehnt")});
                button_row->addWidget(b, 1);
            }
            card->column()->addWidget(buttons);
            column->addWidget(card);
        }
    }

    // Build help: left out when its request fails.
    const RequestResult help = co_await api.alliance_help_targets();
    // The host can disappear during the wait. Returning here leaves the half-filled column to
    // `open_alliance`, which checks the host itself and deletes the content.
    if (!guard) co_return;
    const QJsonArray targets = help.data.toObject().value("targets").toArray();
    if (help.ok && !targets.isEmpty()) {
        column->addWidget(UiParts::section(QString::fromUtf8("Bauhilfe · %1").arg(targets.size())));
        for (const QJsonValue& v : targets) {
            if (!v.isObject()) continue;
            const QJsonObject t = v.toObject();
            const bool helped = t.value("helped").toBool();
            const int helpers = t.value("helpers").toInt();
            // Targets the player has not helped yet are highlighted; once helped, card and emblem
            // lose the accent and a chip takes the button's place.
            KitPanel* card = UiParts::card(UiColors::OK, !helped);
            card->setObjectName("help_card");
            auto* top = new QWidget;
            QHBoxLayout* row = kit_layout::bare_row(top, 10);
            row->addWidget(new Emblem("colony", UiColors::OK, !helped, 34));
            auto* texts = new QWidget;
            QVBoxLayout* text_column = kit_layout::bare_column(texts, 2);
            // Without a `GameState` there is no display name to look up, so the raw item key is
            // shown.
            const QString item = GameState::exists() ? GameState::instance().display_name(t.value("item_key").toString())
                                                     : t.value("item_key").toString();
            text_column->addWidget(plain(
                ui.make_label(QString("%1 baut %2").arg(t.value("username").toString("?"), item), 14), true));
            // Seconds left by the game's clock, kept from going negative: a finish 90 s ahead
            // gives 90, one that passed 5 s ago gives -5 and is raised to 0. The text is worked
            // out once and does not count down while the sheet is open.
            const double remaining =
                std::max(UI::parse_time(t.value("finish_at").toString()) - WallClock::now(), 0.0);
            const QString left = QString("fertig in %1").arg(UI::fmt_duration(remaining));
            text_column->addWidget(ui.make_label(
                helpers > 0 ? left + QString::fromUtf8(" · %1× geholfen").arg(helpers) : left, 12, UiColors::TEXT_DIM));
            row->addWidget(texts, 1);
            if (helped) {
                row->addWidget(UiParts::chip("Geholfen", UiColors::OK));
            } else {
                KitButton* b = small_button("Helfen", UiColors::OK);
                const int queue_id = t.value("queue_id").toInt();
                // Handled here and not through `on_press`, because the success text needs the
                // `saved` time from the reply, while an `ActionRule` carries a notice fixed in
                // advance.
                QObject::connect(b, &QAbstractButton::clicked, b, [b = QPointer<QAbstractButton>(b), queue_id, reopen] {
                    [](QPointer<QAbstractButton> b, int queue_id, std::function<void()> reopen) -> QCoro::Task<> {
                        // Disabled for the length of the request, so one target cannot be helped
                        // twice by quick taps. A failure enables the button again; a success
                        // rebuilds the sheet.
                        if (b) b->setEnabled(false);
                        const RequestResult r = co_await Api::instance().alliance_help(queue_id);
                        if (!r.ok) {
                            notice(r.error, UiColors::DANGER);
                            if (b) b->setEnabled(true);
                            co_return;
                        }
                        notice(QString::fromUtf8("Bauhilfe geleistet — %1 gespart")
                                   .arg(UI::fmt_duration(r.data.toObject().value("saved").toDouble())),
                               UiColors::OK);
                        if (reopen) reopen();
                    }(b, queue_id, reopen);
                });
                row->addWidget(b);
            }
            card->column()->addWidget(top);
            column->addWidget(card);
        }
    }

    // Board: left out (with its post row) when its request fails.
    const RequestResult board = co_await api.alliance_board();
    if (!guard) co_return;
    // A failed board request drops only this section. The members below come from the view that
    // was fetched first and are still shown.
    if (board.ok) {
        const QJsonArray entries = board.data.toObject().value("entries").toArray();
        column->addWidget(UiParts::section(entries.isEmpty() ? QString("Pinnwand")
                                                             : QString::fromUtf8("Pinnwand · %1").arg(entries.size())));
        // An empty board still gets its heading, a hint and the post row, so the first note can be
        // written; only a failed request hides them.
        if (entries.isEmpty()) {
            KitLabel* none = ui.make_label("Noch keine Einträge. Schreib die erste Notiz an deine Allianz.", 13,
                                           UiColors::TEXT_DIM);
            none->setWordWrap(true);
            column->addWidget(none);
        }
        for (const QJsonValue& v : entries) {
            if (!v.isObject()) continue;
            const QJsonObject e = v.toObject();
            const bool own = e.value("is_self").toBool();
            KitPanel* card = UiParts::card(UiColors::ACCENT, false);
            card->setObjectName("board_entry");
            auto* top = new QWidget;
            QHBoxLayout* row = kit_layout::bare_row(top, 8);
            auto* texts = new QWidget;
            QVBoxLayout* text_column = kit_layout::bare_column(texts, 3);
            KitLabel* body = plain(ui.make_label(e.value("body").toString(), 13), true);
            body->setObjectName("board_body");
            text_column->addWidget(body);
            // Both values are filled in one `arg` call, so a "%2" inside a user name stays as
            // typed. The player's own entries have this line in the accent colour.
            text_column->addWidget(plain(ui.make_label(QString::fromUtf8("%1 · %2").arg(
                                                             e.value("username").toString("?"),
                                                             _trade_age(e.value("created_at").toString())),
                                                         11, own ? UiColors::ACCENT : UiColors::TEXT_DIM)));
            row->addWidget(texts, 1);
            // Authors may delete their own notes, the leader any note. Others see no button at
            // all.
            if (own || leader) {
                KitButton* x = UiParts::_flat_button(QString::fromUtf8("✕"), 14, UiColors::TEXT_DIM);
                x->setObjectName("board_delete");
                const int id = e.value("id").toInt();
                on_press_enabled(x, [id] { return Api::instance().alliance_board_delete(id); }, reopen, {});
                row->addWidget(x, 0, Qt::AlignTop);
            }
            card->column()->addWidget(top);
            column->addWidget(card);
        }
        auto* post = new QWidget;
        QHBoxLayout* post_row = kit_layout::bare_row(post, 8);
        QLineEdit* field = _field(QString::fromUtf8("Notiz an die Allianz …"), 300);
        field->setObjectName("board_field");
        post_row->addWidget(field, 1);
        KitButton* pin = small_button("Anpinnen", UiColors::ACCENT);
        // The handler runs much later than this code, when the field may already have been
        // destroyed, so it checks this pointer before reading the text.
        QPointer<QLineEdit> field_guard(field);
        QObject::connect(pin, &QAbstractButton::clicked, pin,
                         [pin = QPointer<QAbstractButton>(pin), field_guard, reopen] {
                             if (!field_guard) return;
                             // Trimmed before the test, so a note made only of spaces sends
                             // nothing, and "  Hallo " is posted as "Hallo".
                             const QString text = field_guard->text().trimmed();
                             if (text.isEmpty()) return;
                             // The text is copied into the request lambda, so the note stays as it
                             // was at the tap even if the field changes or disappears.
                             _act(pin, [text] { return Api::instance().alliance_board_post(text); }, reopen, {});
                         });
        post_row->addWidget(pin);
        column->addWidget(post);
    }

    // Members.
    const QJsonArray member_list = view.value("members").toArray();
    column->addWidget(UiParts::section(QString::fromUtf8("Mitglieder · %1").arg(member_list.size())));
    // Empty when there is no `Api` yet. The test on `me` below then keeps a member with a missing
    // name from being marked as the player.
    const QString me = Api::exists() ? Api::instance().username : QString();
    for (const QJsonValue& v : member_list) {
        const QJsonObject m = v.toObject();
        const bool is_leader = m.value("role").toString() == "leader";
        const bool is_me = !me.isEmpty() && m.value("username").toString() == me;
        const QColor tone = is_leader ? UiColors::ENERGY : UiColors::ACCENT;
        const int user_id = m.value("user_id").toInt();
        KitPanel* card = UiParts::card(tone, is_me);
        card->setObjectName("member_card");
        auto* line = new QWidget;
        QHBoxLayout* line_row = kit_layout::bare_row(line, 6);
        // Only this inner row opens the profile. The button for managing a member sits beside it
        // in `line_row`, so tapping that button does not open the profile too.
        auto* tap_row = new QWidget;
        tap_row->setObjectName("member_row");
        QHBoxLayout* row = kit_layout::bare_row(tap_row, 10);
        row->addWidget(new Emblem(is_leader ? "commander" : "profile", tone, is_leader || is_me, 34));
        auto* texts = new QWidget;
        QVBoxLayout* text_column = kit_layout::bare_column(texts, 3);
        text_column->addWidget(_trade_one_line(plain(ui.make_label(m.value("username").toString(), 15)), 15));
        auto* chips_widget = new QWidget;
        auto* chips = new FlowLayout(chips_widget, 6, 4);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->addWidget(UiParts::chip(is_leader ? QString::fromUtf8("Anführer") : "Mitglied",
                                       is_leader ? tone : UiColors::TEXT_DIM));
        if (is_me) chips->addWidget(UiParts::chip("Du", UiColors::ACCENT));
        chips->addWidget(ui.make_caption(QString("dabei %1").arg(_trade_age(m.value("joined_at").toString())), 11));
        text_column->addWidget(chips_widget);
        row->addWidget(texts, 1);
        row->addWidget(_points_column(m.value("points").toDouble(), 16));
        UiParts::on_tap(tap_row, [guard, user_id] {
            UI::instance().play_sfx("ui_click");
            // `open_profile` is looked up at the tap, not at build time, and an opener that has
            // not been registered leaves the tap without effect beyond the sound.
            if (guard && kit_openers().open_profile) kit_openers().open_profile(guard, user_id, {});
        });
        line_row->addWidget(tap_row, 1);
        card->column()->addWidget(line);
        // `manageable` combines the viewer's role with this member's data; where it says no,
        // neither the menu button nor the hidden row is created.
        if (avr::manageable(leader, m)) {
            auto* manage = new QWidget;
            manage->setObjectName("member_manage");
            QHBoxLayout* manage_row = kit_layout::bare_row(manage, 8);
            KitButton* transfer = small_button(QString::fromUtf8("Führung übergeben"), UiColors::ENERGY, 13);
            // This button and the one below send at a single tap. The row holding them starts
            // hidden, so the `•••` button has to be tapped first.
            on_press_enabled(transfer, [user_id] { return Api::instance().alliance_transfer(user_id); }, reopen,
                             QString::fromUtf8("Führung übergeben"));
            KitButton* kick = small_button("Entfernen", UiColors::DANGER, 13);
            on_press_enabled(kick, [user_id] { return Api::instance().alliance_kick(user_id); }, reopen,
                             "Mitglied entfernt");
            manage_row->addWidget(transfer, 1);
            manage_row->addWidget(kick, 1);
            // An explicit hide persists when the parent is shown later; without it the row would
            // appear together with the card.
            manage->hide();
            KitButton* more = UiParts::_flat_button(QString::fromUtf8("•••"), 16, UiColors::TEXT_DIM);
            more->setObjectName("member_more");
            UI::instance().set_min_size(more, 44, 44);
            QPointer<QWidget> manage_guard(manage);
            QObject::connect(more, &QAbstractButton::clicked, more, [manage_guard] {
                if (!manage_guard) return;
                // `isVisible` also depends on the parents, but the button in the same card has
                // just been clicked, so here it reflects the row's own state. The height of the
                // card changes with it, hence the remeasuring that follows.
                manage_guard->setVisible(!manage_guard->isVisible());
                UiParts::sheet_remeasure(manage_guard);
            });
            line_row->addWidget(more, 0, Qt::AlignVCenter);
            card->column()->addWidget(manage);
        }
        column->addWidget(card);
    }

    // Administration.
    QPointer<KitLabel> description_guard(description_line);
    // The same fold section serves both roles: the leader gets the description and disbanding,
    // everyone else only leaving. The builder lambda captures copies, so it can also run after
    // this coroutine has finished and its locals are gone.
    UiParts::FoldSection admin = UiParts::fold_section(
        leader ? QString("Verwaltung") : QString("Mitgliedschaft"),
        leader ? QString::fromUtf8("Beschreibung, Auflösen") : QString("Verlassen"), false,
        [leader, description, description_guard, reopen](QWidget* body) {
            // Fetched again inside the builder, because capturing the outer `ui` reference would
            // tie the lambda to the coroutine's locals.
            UI& ui = UI::instance();
            // The body must already have a layout when the builder is called; its widgets are
            // added straight into that layout.
            QLayout* into = body->layout();
            if (leader) {
                into->addWidget(ui.make_caption("Beschreibung der Allianz", 11));
                QLineEdit* field = _field("Beschreibung der Allianz", 500);
                field->setObjectName("description_field");
                // Filled with the text from the view this sheet was built from, without the
                // quotation marks that the line above adds for display.
                field->setText(description);
                into->addWidget(field);
                KitButton* save = ui.make_button("Beschreibung speichern", UiColors::ACCENT);
                save->setObjectName("description_save");
                QPointer<QLineEdit> field_guard(field);
                QObject::connect(save, &QAbstractButton::clicked, save,
                                 [save = QPointer<QAbstractButton>(save), field_guard, description_guard] {
                                     if (!field_guard) return;
                                     // The text is read at the tap and passed by value, so typing
                                     // on during the request does not alter what is sent or what
                                     // is shown afterwards.
                                     [](QPointer<QAbstractButton> save, QString text,
                                        QPointer<KitLabel> line) -> QCoro::Task<> {
                                         if (save) save->setEnabled(false);
                                         const RequestResult r = co_await Api::instance().alliance_description(text);
                                         // Enabled again before the result is examined, because
                                         // the sheet is not rebuilt here: the leader can correct
                                         // the text and save again after a failure as well as
                                         // after a success.
                                         if (save) save->setEnabled(true);
                                         if (!r.ok) {
                                             notice(r.error, UiColors::DANGER);
                                             co_return;
                                         }
                                         notice("Beschreibung gespeichert", UiColors::OK);
                                         // The notice has already gone out at this point, so a
                                         // closed sheet still reports the saved text; only the
                                         // update of the line is skipped.
                                         if (!line) co_return;
                                         line->setText(QUOTED.arg(text));
                                         // A text that is empty or only spaces hides the line,
                                         // which would otherwise show bare quotation marks. Since
                                         // the label stays in the column, a later save can bring
                                         // it back.
                                         line->setVisible(!text.trimmed().isEmpty());
                                         // Showing, hiding or rewrapping the line changes the
                                         // height of the content, so the sheet has to be measured
                                         // again.
                                         UiParts::sheet_remeasure(line);
                                     }(save, field_guard->text(), description_guard);
                                 });
                into->addWidget(save);
                // Needs a confirming tap, unlike the actions in the member list. On success
                // `reopen` fetches the view again and lets the reply choose which sheet appears.
                into->addWidget(confirm_action(QString::fromUtf8("Allianz auflösen"),
                                               [] { return Api::instance().alliance_disband(); }, reopen,
                                               QString::fromUtf8("Allianz aufgelöst")));
            } else {
                // The leader's branch does not offer leaving, so a leader who wants to go first
                // hands over leadership in the member list or disbands.
                into->addWidget(confirm_action("Allianz verlassen", [] { return Api::instance().alliance_leave(); },
                                               reopen, "Allianz verlassen"));
            }
        },
        UiColors::TEXT_DIM);
    admin.root->setObjectName("administration");
    column->addWidget(admin.root);
}
