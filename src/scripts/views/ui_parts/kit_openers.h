#pragma once
// The operations of the static kits that other libraries reach across the library order: the
// shell's sheets, the unlock overlay, the social sheets, the skill tree, the story view, the
// achievement look and the 3D model kit's stages. Each library that builds one fills its entries
// in its registration (called from `register_views()`); until then an entry is empty, and its
// caller does what it does when the operation is missing (opens nothing, shows the flat picture).
//
// Hosts are the controls of the opening screens; sheets and overlays go to the root of the host's
// window. The table lives for the program's whole run. Main thread only.
#include "view_contract.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

struct KitOpeners {
    using HostAction = std::function<void(QWidget* host)>;
    using ShellSheet = std::function<void(GameHost* host)>;

    // Sheets of the game screen.
    ShellSheet production_sheet;
    ShellSheet planet_switcher;
    ShellSheet inventory_sheet;
    ShellSheet menu_sheet;
    ShellSheet account_settings;
    ShellSheet sound_details;
    // The rankings sheet at a start category (empty for the default one).
    std::function<void(GameHost* host, const QString& category)> rankings_sheet;
    // The command-line probes, once the game screen has started.
    ShellSheet probes;

    // Unlock overlay: a run of achievement records; a rank record with the previous rank; one
    // medal record in view mode.
    std::function<void(QWidget* host, const QJsonArray& achievements)> show_achievements;
    std::function<void(QWidget* host, const QJsonObject& rank, int previous)> show_rank;
    std::function<void(QWidget* host, const QJsonObject& medal)> show_medal;

    // Social sheets.
    HostAction open_alliance;
    HostAction open_alliance_directory;
    HostAction open_alliance_perks;
    std::function<void(QWidget* host, bool leader)> open_treaties;
    HostAction open_trade;
    HostAction open_trade_routes;
    HostAction open_trade_history;
    HostAction open_missions;
    HostAction open_bounties;
    HostAction open_achievements;
    // The profile of a player by id, or by name with id 0; id 0 and no name is the own profile.
    std::function<void(QWidget* host, int user_id, const QString& name)> open_profile;

    // Skill tree: fetch and open; show a skills view already fetched.
    HostAction open_skill_tree;
    std::function<void(QWidget* host, const QJsonObject& skills)> show_skill_tree;

    // Story view: the story card (its reload runs after a claim), the chronicle sheet, and the
    // chapter outro (its continuation runs when the player goes on).
    std::function<QWidget*(QWidget* host, const QJsonObject& story, std::function<void()> reload)> story_card;
    std::function<QWidget*(QWidget* host, const QJsonObject& story)> open_chronicle;
    std::function<void(QWidget* host, const QJsonObject& claim, std::function<void()> then)> show_outro;

    // Achievement look: the glow name of a medal symbol; the medal picture of a symbol and tier.
    std::function<QString(const QString& symbol)> glow_for;
    std::function<QImage(const QString& symbol, int tier)> medal_texture;

    // Model kit: the model key for a building's level; the turning model, reward crate and medal
    // stages, each none when 3D views are off or the model is missing.
    std::function<QString(const QString& key, int level)> tier_key;
    std::function<QWidget*(const QString& key, const QString& kind, bool active, bool dimmed)> model_stage;
    std::function<RewardStageView*(const QString& kind)> reward_stage;
    std::function<MedalStageView*(const QString& symbol, int tier)> medal_stage;
};

// The one table.
KitOpeners& kit_openers();
