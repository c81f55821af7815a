// The sheet frame of the community sheets and the kit's small shared builders.
#include "game_state.h"
#include "kit_layout.h"
#include "social_sheets.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace {
// The sheet helpers report through here; while no GameState exists, the text is dropped.
void notice(const QString& text, const QColor& colour) {
    if (GameState::exists()) GameState::instance().notice(text, colour);
}
} // namespace

SocialSheets::SheetFrame SocialSheets::_frame(QWidget* host, std::function<void(QWidget*)> open_again,
                                              double spacing) {
    SheetFrame f;
    f.content = new QWidget;
    f.column = new QVBoxLayout(f.content);
    f.column->setContentsMargins(0, 0, 0, 0);
    UI::instance().set_spacing(f.column, spacing);
    // Created empty so that the reopen closure can share it before there is a sheet; _open later
    // fills the same slot, and the closure sees it.
    f.holder = std::make_shared<SheetRef>();
    QPointer<QWidget> guard(host);
    // The sheet is freed even if the host is gone; only the new opening needs the host. The guard
    // turns null when the host is destroyed, so a late call does not reach a dangling pointer.
    f.reopen = [guard, holder = f.holder, open_again = std::move(open_again)] {
        _free(holder);
        if (guard && open_again) open_again(guard);
    };
    return f;
}

BottomSheet* SocialSheets::_open(QWidget* host, const SheetFrame& frame, QWidget* footer) {
    if (footer) UiParts::sheet_footer(frame.content, footer);
    BottomSheet* sheet = UiParts::open_sheet(host, frame.content);
    frame.holder->sheet = sheet;
    return sheet;
}

void SocialSheets::_free(const SheetHolder& holder) {
    if (!holder || !holder->sheet) return;
    // The press that asks for this may come from a control inside the sheet.
    holder->sheet->hide();
    // Deletion waits for the event loop, so a click handler still running inside the sheet can
    // finish on live widgets.
    holder->sheet->deleteLater();
    // The pointer would stay set until the real deletion; clearing it now makes a second call
    // return at the check above and leaves the slot free.
    holder->sheet.clear();
}

// A failed reply is reported even when the host is gone. A good reply with a dead host returns
// false silently.
bool SocialSheets::_fetched(const RequestResult& reply, const QPointer<QWidget>& host) {
    if (!reply.ok) {
        notice(reply.error, UiColors::DANGER);
        return false;
    }
    return !host.isNull();
}

QCoro::Task<> SocialSheets::_act(QPointer<QAbstractButton> button,
                                 std::function<QCoro::Task<RequestResult>()> send,
                                 std::function<void()> reopen, ActionRule rule) {
    // Blocks a second press while the request is under way. The QPointer lives in the coroutine,
    // so the checks after the await notice a button destroyed in the meantime.
    if (button) button->setEnabled(false);
    const RequestResult reply = co_await send();
    if (reply.ok) {
        if (!rule.ok_notice.isEmpty()) notice(rule.ok_notice, UiColors::OK);
        if (rule.refresh_state && GameState::exists()) GameState::instance().refresh();
        // A success that does not reopen, by rule or for want of a callback, must enable the
        // button again, or it would stay dead in a sheet that remains open.
        if (rule.reopen_on_success && reopen)
            reopen();
        else if (button)
            button->setEnabled(true);
        co_return;
    }
    notice(reply.error, UiColors::DANGER);
    // With the default rule a failure leaves the sheet standing and enables the button for another
    // try. With both flags off, the button stays disabled.
    if (rule.reopen_on_failure && reopen)
        reopen();
    else if (rule.enable_on_failure && button)
        button->setEnabled(true);
}

KitButton* SocialSheets::_confirm_button(const QString& text, const QColor& accent,
                                         std::function<void()> action) {
    return UiParts::confirm_button(text, accent, std::move(action));
}

QLineEdit* SocialSheets::_field(const QString& placeholder, int max_length) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    UI::instance().set_font_size(field, 16);
    UI::instance().set_min_height(field, 44);
    if (max_length > 0) {
        // Counted in characters: a pasted or typed text past the limit is cut back to it.
        QObject::connect(field, &QLineEdit::textChanged, field, [field, max_length](const QString& text) {
            // setText below emits textChanged again; the nested call finds the text within the
            // limit and returns here, which ends the recursion.
            if (social_kit_rules::char_count(text) <= max_length) return;
            const int cursor = field->cursorPosition();
            const QString cut = social_kit_rules::cut_to_chars(text, max_length);
            field->setText(cut);
            // setText moves the cursor to the end, so the saved position is restored, capped at
            // the new length. With a limit of 5, "abcdefg" and the cursor at 7 become "abcde" and
            // 5.
            field->setCursorPosition(std::min(cursor, int(cut.size())));
        });
    }
    return field;
}

QWidget* SocialSheets::_row(const QString& left, const QString& right, const QColor& colour) {
    UI& ui = UI::instance();
    auto* row = new QWidget;
    QHBoxLayout* line = kit_layout::bare_row(row, 8);
    line->addWidget(ui.make_label(left, 14, UiColors::TEXT_DIM), 1);
    line->addWidget(ui.make_label(right, 14, colour));
    return row;
}

QWidget* SocialSheets::_points_column(double points, double size) {
    UI& ui = UI::instance();
    auto* score = new QWidget;
    QVBoxLayout* score_column = kit_layout::bare_column(score, 0);
    KitLabel* value = ui.make_title(UI::fmt_number(points), size, UiColors::ENERGY);
    value->setAlignment(Qt::AlignRight);
    score_column->addWidget(value);
    KitLabel* caption = ui.make_caption("Punkte", 10);
    caption->setAlignment(Qt::AlignRight);
    score_column->addWidget(caption);
    return score;
}

QString SocialSheets::_ago(const QString& iso) {
    return social_kit_rules::ago(iso, WallClock::now());
}

void SocialSheets::_set_text_colour(QWidget* label, const QColor& colour) {
    // Works on a copy of the palette, so the label's other colour roles stay as they are.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    label->setPalette(p);
}
