/*
 * Puts a text on the clipboard and schedules its removal, which spares whatever else was copied
 * since.
 */
#include "secret_clipboard.h"

#include "frame_timer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace secret_clipboard {

void put(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(HINT_FORMAT, "secret");
    clipboard->setMimeData(data);

    static QPointer<FrameTimer> pending;
    // Drops the earlier countdown along with its timer: the same text copied again after 40 s
    // stays for another full 60 s, not for the remaining 20.
    delete pending;
    pending = new FrameTimer(qApp);
    pending->set_single_shot(true);
    QObject::connect(pending, &FrameTimer::timeout, qApp, [text] {
        QClipboard* board = QGuiApplication::clipboard();
        if (board && board->text() == text) board->clear();
        if (pending) pending->deleteLater();
    });
    pending->start(CLEAR_AFTER);
}

} // namespace secret_clipboard
