/*
 * Keeps the host's single sheet slot in step with the sheets that come and go, and makes the
 * buttons and labels they are built from. open() overwrites the slot without looking at what it
 * held, so free_sheet() has to run first; link_button() does that before its action, which may
 * then open the next sheet.
 */
#include "sheet_slot.h"

#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_contract.h"

#include <QPointer>

namespace sheet_slot {

void free_sheet(GameHost* host) {
    if (host && host->account_sheet()) {
        QWidget* old = host->account_sheet();
        // Hidden at once, since deleteLater() leaves the widget alive until control returns to the
        // event loop.
        old->hide();
        old->deleteLater();
        host->set_account_sheet(nullptr);
    }
}

BottomSheet* open(GameHost* host, QWidget* content) {
    if (!host) {
        // open() takes over `content`, so without a host to adopt it the widget is freed here.
        delete content;
        return nullptr;
    }
    BottomSheet* sheet = UiParts::open_sheet(host, content);
    host->set_account_sheet(sheet);
    return sheet;
}

KitButton* link_button(GameHost* host, const QString& text, const QColor& accent,
                       std::function<void()> action) {
    KitButton* button = UI::instance().make_button(text, accent);
    UI::instance().set_min_height(button, 44);
    QPointer<GameHost> weak(host);
    QObject::connect(button, &KitButton::clicked, button, [weak, action = std::move(action)] {
        // With the host gone there is neither a slot to free nor a screen to act on, so the action
        // is dropped.
        if (!weak) return;
        // The action may outlive the button's sheet: keep it by value.
        const auto run = action;
        free_sheet(weak);
        if (run) run();
    });
    return button;
}

KitLabel* label(const QString& text, double size, const QColor& colour, bool wrap) {
    KitLabel* l = UI::instance().make_label(text, size, colour);
    l->setTextFormat(Qt::PlainText);
    if (wrap) {
        l->set_break_anywhere(true);
        l->setWordWrap(true);
        UI::instance().set_min_width(l, 0);
    }
    return l;
}

void set_colour(QWidget* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    label->setPalette(p);
}

void notice(const QString& text, const QColor& colour) {
    emit GameState::instance().notice(text, colour);
}

} // namespace sheet_slot
