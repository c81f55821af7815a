#include "register_community_views.h"

#include "alliance_openers.h"
#include "kit_openers.h"
#include "social_sheets.h"

void register_community_views() {
    register_alliance_openers();
}
