#include "register_community_views.h"

#include "kit_openers.h"
#include "social_sheets.h"

void register_community_views() {}
