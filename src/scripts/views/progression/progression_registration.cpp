/*
 * Fills two shared tables so that callers can open the progression views without including their
 * classes. The opener table gets lambdas that capture nothing and forward to static functions; the
 * intro coach goes into the view registry as a factory instead. No view is built here, because a
 * lambda runs only when its entry is called.
 */
#include "progression_registration.h"

#include "achievement_look.h"
#include "intro_coach.h"
#include "kit_openers.h"
#include "skill_tree_view.h"
#include "story_view.h"
#include "unlock_overlay.h"
#include "view_registry.h"

void register_progression_views() {
    KitOpeners& k = kit_openers();
    k.show_achievements = [](QWidget* host, const QJsonArray& list) { UnlockOverlay::show_achievements(host, list); };
    k.show_rank = [](QWidget* host, const QJsonObject& rank, int previous) { UnlockOverlay::show_rank(host, rank, previous); };
    k.show_medal = [](QWidget* host, const QJsonObject& medal) { UnlockOverlay::show_medal(host, medal); };
    k.open_skill_tree = [](QWidget* host) { SkillTreeView::open(host); };
    k.show_skill_tree = [](QWidget* host, const QJsonObject& skills) { SkillTreeView::_show(host, skills); };
    k.story_card = [](QWidget* host, const QJsonObject& story, std::function<void()> reload) {
        return StoryView::card(host, story, std::move(reload));
    };
    k.open_chronicle = [](QWidget* host, const QJsonObject& story) { return StoryView::open_chronicle(host, story); };
    k.show_outro = [](QWidget* host, const QJsonObject& claim, std::function<void()> then) {
        StoryView::show_outro(host, claim, std::move(then));
    };
    // Each call makes a new coach without a parent, so the caller has to add it to a widget tree.
    ViewRegistry::add("scripts/views/intro_coach", [] { return new IntroCoach; });
    k.glow_for = [](const QString& symbol) { return AchievementLook::glow_for(symbol); };
    k.medal_texture = [](const QString& symbol, int tier) { return AchievementLook::texture(symbol, tier); };
}
