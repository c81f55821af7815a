#pragma once
// What the research and shipyard consoles do alike with a queued order. Main thread only.
#include <QObject>
#include <QPointer>
#include <qcorotask.h>

// Cancels the queue item and refreshes the client state; a refusal shows as a `DANGER` notice and
// refreshes nothing. True when the order was cancelled and the state refreshed while `owner` (the
// console that asked) still exists.
QCoro::Task<bool> cancel_order(QPointer<QObject> owner, int item_id);
