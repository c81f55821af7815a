#pragma once
// `AchievementLook`: how an achievement looks wherever one is shown (medal symbol, tier, glow,
// tone, flat picture, stage diamonds, progress bar, date), and the client's achievement catalogue:
// achievement id -> medal look, filled by every full list passing through `remember` and loaded from
// the server on demand. A class of static operations that is never instanced.
//
// The catalogue belongs to one server host and user: when the signed-in host or user differs from
// the one it was filled for, it starts empty. Controls are returned without a parent. Main thread
// only.
#include "achievement_rules.h"

#include <QImage>
#include <QJsonArray>
#include <QWidget>
#include <optional>
#include <qcorotask.h>

class AchievementLook {
public:
    AchievementLook() = delete;

    static constexpr int BRONZE = achievement_rules::BRONZE;
    static constexpr int SILVER = achievement_rules::SILVER;
    static constexpr int GOLD = achievement_rules::GOLD;
    // Medal states of achievement cards.
    static constexpr int OPEN = 0;
    static constexpr int NEAR = 1;
    static constexpr int EARNED = 2;

    using Entry = achievement_rules::Entry;

    static QString symbol_for(const QString& kind, const QString& group = {}) {
        return achievement_rules::symbol_for(kind, group);
    }
    static QString glow_for(const QString& symbol) { return achievement_rules::glow_for(symbol); }
    static QColor tone_for(const QString& symbol) { return achievement_rules::tone_for(symbol); }
    static int tier_of(int stage, int stages) { return achievement_rules::tier_of(stage, stages); }
    static QColor tier_tone(int tier) { return achievement_rules::tier_tone(tier); }
    static QString date_text(const QString& iso) { return achievement_rules::date_text(iso); }
    // The rendered medal picture, else the old badge; null when neither file exists.
    static QImage texture(const QString& symbol, int tier = GOLD);

    // Annotates the records in place (`ach_series`, `ach_stage`) and fills the catalogue.
    static void remember(QJsonArray& entries);
    static std::optional<Entry> known(int id);
    static bool has_catalogue();
    // Fills the catalogue from GET "/api/achievements" once, while it is empty; one fetch at a time.
    static QCoro::Task<> load_catalogue();
    // How many catalogue requests went out (for tests of the single load).
    static int catalogue_requests() { return _requests; }

    // A row of stage diamonds, 12 per stage wide and 12 high; transparent to input.
    static QWidget* stage_pips(const QList<bool>& series, int current);
    // A progress bar on a faint blue track.
    static QWidget* bar(double share, const QColor& tone, double height = 5);
    // A px by px medal: halo when earned, the picture (dimmed when near or open), the check badge.
    static QWidget* medal_picture(const QString& symbol, int tier, double px, int state = EARNED,
                                  bool check = false);
    // The dimmed picture of a medal, made once per symbol, tier and state.
    static QImage dimmed_texture(const QString& symbol, int tier, int state);

    // Forgets the catalogue (tests).
    static void _reset();

private:
    // Empties the catalogue when the signed-in host or user changed since it was filled.
    static void _check_owner();

    static QHash<int, Entry> _known;
    static QString _owner;
    static bool _loading;
    static int _requests;
};
