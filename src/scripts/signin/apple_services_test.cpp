/*
 * Records every call, scripted or not, and queues a reply only for scripted ones; a reply stays
 * available for repeated calls.
 */
#include "apple_services_test.h"

void FakeSignInPlugin::answer(const QString& call) {
    _calls.append(call);
    if (_replies.contains(call)) _queue.append(_replies.value(call));
}
