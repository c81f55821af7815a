/*
 * Clears the session token and sets the host to `OFFLINE_HOST`.
 */
#include "check_offline.h"

#include "api.h"

void check_offline() {
    Api& api = Api::instance();
    api.token.clear();
    api.host = OFFLINE_HOST;
}
