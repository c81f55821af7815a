// The two-tap confirm button of costly and destructive actions.
#include "kit_button.h"
#include "ui.h"
#include "ui_parts.h"

#include <QPointer>
#include <memory>

KitButton* UiParts::confirm_button(const QString& text, const QColor& accent, std::function<void()> action) {
    KitButton* button = UI::instance().make_button(text, accent, "ui_click");
    // Shared because the lambda's captures are const: it can write through the pointer, but not to
    // a captured bool.
    auto armed = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, armed, action = std::move(action)] {
        if (!*armed) {
            *armed = true;
            button->setText(CONFIRM_QUESTION);
            return;
        }
        // Disabled before the action runs, so another tap cannot start it twice; nothing here
        // enables it again.
        button->setEnabled(false);
        if (action) action();
    });
    return button;
}
