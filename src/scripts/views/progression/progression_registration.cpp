#include "progression_registration.h"

#include "achievement_look.h"
#include "kit_openers.h"
#include "skill_tree_view.h"
#include "unlock_overlay.h"

void register_progression_views() {
    KitOpeners& k = kit_openers();
    k.show_achievements = [](QWidget* host, const QJsonArray& list) { UnlockOverlay::show_achievements(host, list); };
    k.show_rank = [](QWidget* host, const QJsonObject& rank, int previous) { UnlockOverlay::show_rank(host, rank, previous); };
    k.show_medal = [](QWidget* host, const QJsonObject& medal) { UnlockOverlay::show_medal(host, medal); };
    k.open_skill_tree = [](QWidget* host) { SkillTreeView::open(host); };
    k.show_skill_tree = [](QWidget* host, const QJsonObject& skills) { SkillTreeView::_show(host, skills); };
    k.glow_for = [](const QString& symbol) { return AchievementLook::glow_for(symbol); };
    k.medal_texture = [](const QString& symbol, int tier) { return AchievementLook::texture(symbol, tier); };
}
