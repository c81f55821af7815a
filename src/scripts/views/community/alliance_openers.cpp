#include "alliance_openers.h"

#include "api.h"
#include "kit_openers.h"
#include "social_sheets.h"

namespace {
// The upgrades sheet opened from outside the alliance sheet: the leader flag comes from the
// alliance view; a failed view shows its error like the sheet's own fetch.
QCoro::Task<> open_perks_by_role(QPointer<QWidget> host) {
    const RequestResult view = co_await Api::instance().alliance();
    if (!SocialSheets::_fetched(view, host)) co_return;
    SocialSheets::open_alliance_perks(host, view.data.toObject().value("role").toString() == "leader");
}
} // namespace

void register_alliance_openers() {
    KitOpeners& k = kit_openers();
    k.open_alliance = [](QWidget* host) { SocialSheets::open_alliance(host); };
    k.open_alliance_directory = [](QWidget* host) { SocialSheets::open_alliance_directory(host); };
    k.open_alliance_perks = [](QWidget* host) { open_perks_by_role(host); };
    k.open_treaties = [](QWidget* host, bool leader) { SocialSheets::open_treaties(host, leader); };
}
