#pragma once
// The rules of the alliance, alliance upgrades and diplomacy sheets as plain functions: member
// figures and caps, the directory search and its count line, the rank from the alliance scores,
// who gets the management buttons, shop hints and item kinds, technique rows, donation slider
// ranges, and the looks of a treaty card. Pure functions; any thread.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace alliance_view_rules {

// ---- Alliance sheet ----
// The member cap an alliance founded with this senate level gets: 5 + 5 × level.
int founding_cap(int senate_level);
// "%d/%d" with a cap above 0, else the bare count.
QString member_count_text(int members, int cap);
bool is_full(int members, int cap);
// "Voll", "%d frei", or empty without a cap.
QString places_chip(int members, int cap);
// Whether a directory entry shows for the needle (as typed): empty matches all; else the entry's
// name, tag and description joined by single blanks, lower-cased, contain the lower-cased needle.
bool directory_matches(const QJsonObject& entry, const QString& needle);
// "%d von %d Bündnissen" with a needle; else "1 Bündnis" or "%d Bündnisse".
QString directory_count(int shown, int total, const QString& needle);
// The rank of the row marked `is_mine` with a rank above 0 (the last such row); 0 when none.
int own_rank(const QJsonValue& highscore);
// Whether the leader gets "•••" and the management row for this member record.
bool manageable(bool leader, const QJsonObject& member);
// The crest's font size for a tag at a crest size (46 is the reference).
int crest_font_size(const QString& tag, double size);

// ---- Alliance upgrades ----
struct TechLook {
    QString key;
    QString glyph;
    QString effect;
};
// The three shared techniques in their order.
const QList<TechLook>& techs();
constexpr int TECH_MAX = 10;
bool fully_built(int level);
// `shield...` keys are peace shields, all other keys build boosts.
QString shop_kind(const QString& key);
// The explanation of a shop item, or empty.
QString shop_hint(const QString& key);
// The hint without its first sentence, as the shop cards show it.
QString shop_card_hint(const QString& key);
// The shop keys ordered by price, cheapest first (equal prices by key).
QStringList shop_order(const QJsonObject& shop);
// A donation slider's top end: the stock rounded down, at least 100.
int donation_max(double stock);

// ---- Diplomacy ----
struct TreatyLook {
    bool active = false;
    bool war = false;
    bool needs_answer = false; // the other side's open proposal, or its peace offer in a war
    QString chip;              // "Krieg", "Aktiv", "Wartet" or "Vorschlag"
    QString glyph;
};
TreatyLook treaty_look(const QJsonObject& treaty);
struct TreatyCounts {
    int treaties = 0;
    int wars = 0;
    int open = 0;
};
TreatyCounts treaty_counts(const QJsonArray& treaties);
// The labels of the propose form's choice and the kinds they send.
inline const QStringList PROPOSE_LABELS = {"Nichtangriff", "Handel", "Verteidigung", "Krieg"};
inline const QStringList PROPOSE_KINDS = {"nap", "trade", "defense", "war"};

} // namespace alliance_view_rules
