/*
 * Builds ISO-8601 times counted back from NOW, sends synthetic key presses to a field and filters
 * a window's sheets by their visibility.
 */
#include "community_test_support.h"

#include "bottom_sheet.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>

QString iso_before(double seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(NOW - seconds), Qt::UTC).toString(Qt::ISODate);
}

void type_text(QWidget* field, const QString& text) {
    // Going by UCS-4 sends a character outside the BMP as one key press instead of two surrogate
    // halves.
    for (const uint c : text.toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        QApplication::sendEvent(field, &press);
    }
}

QList<BottomSheet*> visible_sheets(QWidget* window) {
    QList<BottomSheet*> out;
    for (BottomSheet* s : window->findChildren<BottomSheet*>())
        if (s->isVisible()) out.append(s);
    return out;
}
