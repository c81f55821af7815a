// The diplomacy sheet: the counts of treaties, wars and open proposals, one card per treaty with
// the leader's answers, and the leader's propose form.
#include "kit_layout.h"
#include "alliance_view_rules.h"
#include "api.h"
#include "emblem.h"
#include "game_state.h"
#include "social_sheets.h"
#include "ui.h"
#include "ui_parts.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <memory>

namespace avr = alliance_view_rules;

namespace {
void notice(const QString& text, const QColor& colour) {
    // Without a GameState the message is dropped silently, so callers need no check of their own.
    if (GameState::exists()) GameState::instance().notice(text, colour);
}
// The button runs one request per click. A failure shows the error and leaves the sheet as it is;
// a success shows the text built by ok_notice, if one was given, and then reopens the sheet. Both
// ok_notice and reopen may be empty.
KitButton* answer_button(const QString& text, const QColor& accent, std::function<QCoro::Task<RequestResult>()> send,
                         std::function<void()> reopen, std::function<QString(const RequestResult&)> ok_notice) {
    KitButton* b = UI::instance().make_button(text, accent);
    UI::instance().set_font_size(b, 14);
    // The button is held through a QPointer because it can be destroyed while the request is
    // pending. The pointer then reads null and the re-enabling below is skipped.
    QObject::connect(b, &QAbstractButton::clicked, b, [b = QPointer<QAbstractButton>(b), send, reopen, ok_notice] {
        // The inner lambda captures nothing and takes everything as parameters. A coroutine copies
        // its parameters into its own frame, whereas captures would live in this temporary
        // closure, which is gone once the first suspension returns control.
        [](QPointer<QAbstractButton> b, std::function<QCoro::Task<RequestResult>()> send, std::function<void()> reopen,
           std::function<QString(const RequestResult&)> ok_notice) -> QCoro::Task<> {
            // Disabled before the request goes out, so a second click cannot send the same answer
            // again while the first is pending.
            if (b) b->setEnabled(false);
            const RequestResult r = co_await send();
            if (!r.ok) {
                notice(r.error, UiColors::DANGER);
                if (b) b->setEnabled(true);
                co_return;
            }
            // After a success the button stays disabled: reopen is expected to replace the sheet
            // from new data, and an old answer must not be sent twice.
            if (ok_notice) notice(ok_notice(r), UiColors::OK);
            if (reopen) reopen();
        }(b, send, reopen, ok_notice);
    });
    return b;
}

// Builds one card from one treaty record and returns it without a parent; the caller must put it
// into a layout. A proposal gets a status line and perhaps two answer buttons, an active war gets
// the peace part, and any other active treaty gets the head row alone.
KitPanel* treaty_card(const QJsonObject& t, bool leader, const std::function<void()>& reopen) {
    UI& ui = UI::instance();
    const avr::TreatyLook look = avr::treaty_look(t);
    // This colour follows the kind and the card's accent follows the state. A war that is only
    // proposed therefore has a red title and emblem on a card with the warm accent.
    const QColor colour = look.war ? UiColors::DANGER : UiColors::OK;
    KitPanel* card = UiParts::card(look.active ? colour : UiColors::ACCENT_WARM, look.needs_answer);
    card->setObjectName("treaty_card");
    card->setProperty("highlighted", look.needs_answer);
    ui.set_spacing(card->column(), 8);
    auto* top = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(top, 10);
    auto* emblem = new Emblem(look.glyph, colour, look.active, 36);
    emblem->setObjectName("treaty_emblem");
    row->addWidget(emblem);
    auto* texts = new QWidget;
    QVBoxLayout* text_column = kit_layout::bare_column(texts, 1);
    const QString kind = t.value("kind").toString();
    // Falls back to the raw kind key when the record carries no kind_name string, for example
    // "nap".
    KitLabel* title = ui.make_label(t.value("kind_name").toString(kind), 15, colour);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName("treaty_title");
    text_column->addWidget(title);
    // The two-argument form of arg() fills both places in one pass, so a tag that itself contains
    // "%2" is not filled in again.
    KitLabel* with = ui.make_label(
        QString("mit [%1] %2").arg(t.value("other_tag").toString(), t.value("other_name").toString()), 12,
        UiColors::TEXT_DIM);
    // The tag and name come from the other alliance. Plain text keeps anything in them that looks
    // like HTML from being rendered as markup.
    with->setTextFormat(Qt::PlainText);
    text_column->addWidget(SocialSheets::_trade_one_line(with, 12));
    row->addWidget(texts, 1);
    // An active treaty uses its kind colour, our own waiting proposal is dimmed, and a proposal
    // from the other side stands out because it is the one to answer.
    const QColor chip_tone = look.active                              ? colour
                             : t.value("proposed_by_us").toBool() ? UiColors::TEXT_DIM
                                                                      : UiColors::ACCENT_WARM;
    KitPanel* chip = UiParts::chip(look.chip, chip_tone);
    chip->setObjectName("treaty_chip");
    row->addWidget(chip, 0, Qt::AlignTop);
    card->column()->addWidget(top);

    // Read out as a plain int so that the button callbacks can capture it by value; the record
    // reference is no longer valid when a click arrives.
    const int id = t.value("id").toInt();
    if (!look.active) {
        const bool ours = t.value("proposed_by_us").toBool();
        KitLabel* line = ui.make_label(ours ? QString("Von uns vorgeschlagen, wartet auf die Gegenseite.")
                                            : QString("Vorschlag der Gegenseite."),
                                       12, UiColors::TEXT_DIM);
        line->setWordWrap(true);
        card->column()->addWidget(line);
        // Only the leader of the side that received the proposal can answer. Our own proposal
        // shows just the waiting line, and other members see the text without buttons.
        if (!ours && leader) {
            auto* buttons = new QWidget;
            QHBoxLayout* button_row = kit_layout::bare_row(buttons, 8);
            button_row->addWidget(
                answer_button("Annehmen", UiColors::OK, [id] { return Api::instance().treaty_accept(id); }, reopen, {}), 1);
            button_row->addWidget(
                answer_button("Ablehnen", UiColors::DANGER, [id] { return Api::instance().treaty_decline(id); }, reopen,
                              {}),
                1);
            card->column()->addWidget(buttons);
        }
    } else if (look.war) {
        const bool ours = t.value("peace_offered_by_us").toBool();
        const bool theirs = t.value("peace_offered_by_them").toBool();
        // Our own offer is tested first, so its line is the one shown when both flags are set.
        // With neither flag set the war card has no peace line.
        if (ours || theirs) {
            KitLabel* line =
                ours ? ui.make_label(QString::fromUtf8("Friedensangebot unterbreitet — die Gegenseite muss zustimmen."), 12,
                                     UiColors::TEXT_DIM)
                     : ui.make_label("Die Gegenseite bietet Frieden an!", 12, UiColors::OK);
            line->setWordWrap(true);
            card->column()->addWidget(line);
        }
        // Offering and accepting peace use the same treaty_peace request. The label depends on
        // whether the other side has already offered, and the notice depends on the reply: "ended"
        // true means the war is over, otherwise an offer was recorded.
        if (leader)
            card->column()->addWidget(answer_button(
                theirs ? QString::fromUtf8("Frieden schließen") : QString("Frieden anbieten"), UiColors::OK,
                [id] { return Api::instance().treaty_peace(id); }, reopen, [](const RequestResult& r) {
                    return r.data.toObject().value("ended").toBool() ? QString("Frieden geschlossen!")
                                                                     : QString::fromUtf8("Friedensangebot übermittelt");
                }));
    }
    return card;
}
} // namespace

QCoro::Task<> SocialSheets::open_treaties(QWidget* host, bool leader) {
    // The host can be destroyed while the reply is awaited; the QPointer then turns null, where
    // the raw pointer would dangle.
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().alliance_treaties();
    if (!_fetched(reply, guard)) co_return;
    UI& ui = UI::instance();
    // Entries that are not objects are dropped once here, so the tiles, the empty state and the
    // cards all work on the same list. A reply holding nothing but such entries shows the empty
    // state.
    QJsonArray records;
    for (const QJsonValue& v : reply.data.toObject().value("treaties").toArray())
        if (v.isObject()) records.append(v);
    // The captured leader flag is carried into the reopened sheet, which requests the treaties
    // again but does not determine the role anew.
    SheetFrame f = _frame(guard, [leader](QWidget* h) { open_treaties(h, leader); });
    QVBoxLayout* column = f.column;
    column->addWidget(UiParts::sheet_head("Diplomatie",
                                          QString::fromUtf8("Ein Nichtangriffspakt schließt Angriffe aus, ein Krieg erklärt sie."),
                                          "combat", UiColors::ACCENT));
    const avr::TreatyCounts counts = avr::treaty_counts(records);
    auto* tiles = new QWidget;
    QHBoxLayout* tile_row = kit_layout::bare_row(tiles, 8);
    const struct {
        const char* caption;
        int count;
        QColor tone;
        const char* name;
    } figures[] = {{"Verträge", counts.treaties, UiColors::OK, "count_treaties"},
                   {"Kriege", counts.wars, UiColors::DANGER, "count_wars"},
                   {"Offen", counts.open, UiColors::ACCENT_WARM, "count_open"}};
    // A count of zero is dimmed, so the tone colours mark only figures that have something behind
    // them.
    for (const auto& fig : figures) {
        KitPanel* tile =
            UiParts::stat_tile(fig.caption, QString::number(fig.count), fig.count > 0 ? fig.tone : UiColors::TEXT_DIM);
        tile->setObjectName(fig.name);
        tile_row->addWidget(tile);
    }
    column->addWidget(tiles);

    if (records.isEmpty())
        column->addWidget(_trade_empty_state("alliance", QString::fromUtf8("Keine Verträge"),
                                             leader ? QString::fromUtf8("Schlag unten einen Vertrag vor oder erkläre einen Krieg.")
                                                    : QString::fromUtf8("Noch hat eure Führung mit niemandem etwas vereinbart.")));
    for (const QJsonValue& v : records)
        column->addWidget(treaty_card(v.toObject(), leader, f.reopen));

    // Stays null for members who do not lead, and _open receives it in either case.
    KitButton* propose = nullptr;
    if (leader) {
        column->addWidget(UiParts::section("Vertrag vorschlagen"));
        KitPanel* card = UiParts::card(UiColors::ACCENT, false);
        card->setObjectName("propose_card");
        ui.set_spacing(card->column(), 10);
        QLineEdit* tag = _field(QString::fromUtf8("Allianz-Kürzel der Gegenseite"), 8);
        tag->setObjectName("propose_tag");
        card->column()->addWidget(tag);
        // Shared by the choice's callback and the propose button's callback, which both outlive
        // this function's locals. It starts as "nap" to match the first label, so proposing
        // without touching the choice sends that kind.
        auto kind = std::make_shared<QString>("nap");
        // The labels, PROPOSE_KINDS and the colours are matched by position and must keep the same
        // order and length. Index 3, for example, is "Krieg", sends "war" and is shown in the
        // danger colour. An index outside the list falls back to "nap".
        UiParts::Segment choice = UiParts::segment(
            avr::PROPOSE_LABELS, [kind](int index) { *kind = avr::PROPOSE_KINDS.value(index, "nap"); },
            {UiColors::ACCENT, UiColors::ACCENT, UiColors::ACCENT, UiColors::DANGER});
        choice.root->setObjectName("propose_kind");
        card->column()->addWidget(choice.root);
        column->addWidget(card);
        QPointer<QLineEdit> tag_guard(tag);
        auto self = std::make_shared<QPointer<QAbstractButton>>();
        // The tag and kind are read at the moment of sending and passed on as copies. Changing the
        // choice while the request runs alters neither what was sent nor which notice appears.
        propose = _confirm_button("Vorschlagen", UiColors::ACCENT, [tag_guard, kind, reopen = f.reopen] {
            const QString text = tag_guard ? tag_guard->text().trimmed() : QString();
            [](QString tag, QString kind, std::function<void()> reopen) -> QCoro::Task<> {
                const RequestResult r = co_await Api::instance().treaty_propose(tag, kind);
                if (r.ok)
                    notice(kind == "war" ? QString::fromUtf8("Kriegserklärung übermittelt") : QString("Vertrag vorgeschlagen"),
                           UiColors::OK);
                else
                    notice(r.error, UiColors::DANGER);
                // Runs after a failure too, unlike in answer_button, so a rejected proposal also
                // ends in a rebuilt sheet with an empty form.
                if (reopen) reopen();
            }(text, *kind, reopen);
        });
        propose->setObjectName("propose");
    } else {
        KitLabel* line = ui.make_label(QString::fromUtf8("Verträge schlägt der Anführer vor."), 13, UiColors::TEXT_DIM);
        line->setObjectName("members_only_look");
        column->addWidget(line);
    }
    _open(guard, f, propose);
}
