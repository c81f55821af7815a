#pragma once
// The rules of the inventory, the boost picker and the reward popup as plain functions: which
// items are listed and how they group, what a row and the popup say, what a boost-target reply
// decides, and where a flip-book frame lies. No widgets; tested without a window.
#include "request_result.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace inventory_rules {

// The name of a catalogue key (the key itself when unknown).
using NameOf = std::function<QString(const QString& key)>;

constexpr int FLIP_COLUMNS = 7;
constexpr int FLIP_FRAMES = 49;
constexpr double FLIP_INTERVAL = 1.0 / 12.0;

struct ItemGroup {
    QJsonObject first; // the first item of the group: its id, name, amount and note
    int count = 0;
};
struct Section {
    QString title; // empty: the kinds of no category, shown without a heading
    QList<ItemGroup> groups;
};

// Kind, `amount` as compact JSON with sorted keys, note, joined by "|".
QString group_key(const QJsonObject& item);
// The objects of the reply's `items` whose `redeemed_at` is missing or null.
QList<QJsonObject> unredeemed(const QJsonValue& reply);
// Groups of equal items in the order their first items stand.
QList<ItemGroup> group_items(const QList<QJsonObject>& items);
// "Rohstoffe", "Beschleuniger", "Konto", or empty for a kind of no category.
QString category_of(const QString& kind);
// The categories in table order, each with its groups, then the groups of no category; empty
// sections are left out.
QList<Section> sections(const QList<ItemGroup>& groups);

// The row's name: "Gegenstand" when missing, "  ×N" appended for groups of more than one.
QString row_title(const QJsonObject& item, int count);
// Whether the row describes the item by the resource row of its `amount`.
bool uses_resource_row(const QString& kind);
// The row's detail lines for the other kinds.
QStringList detail_lines(const QString& kind, const QJsonObject& amount, const NameOf& name_of);
// Every live stock at or above its cap (a missing cap counts as 0).
bool storage_full(double metal, double crystal, double deuterium, const QJsonObject& storage);

// "Bauauftrag" or "Forschungsauftrag".
QString job_word(const QString& kind);
bool is_boost(const QString& kind);

// What a boost-target reply decides.
struct BoostDecision {
    enum Step { go, stop, pick };
    Step step = stop;
    int queue_id = 0;   // with go
    QJsonArray targets; // with pick
    QString toast;      // with stop: the text to show (none when empty)
    QColor tone;
};
BoostDecision decide_boost(const RequestResult& reply, const QString& kind);
// After the picker closed: go on only with the screen alive and a chosen queue id above 0.
BoostDecision after_pick(bool screen_alive, int chosen_queue_id);

// Picker texts.
QString picker_title(const QString& kind);
QString picker_subtitle(const QJsonObject& amount);
bool card_lit(const QJsonObject& target, const QJsonObject& first);
QString card_title(const QJsonObject& target, const NameOf& name_of);
QString card_state(const QJsonObject& target, const QString& kind, int current_planet);
QString card_saves(const QJsonObject& target);
QString card_rest(const QJsonObject& target);

// One result line of the popup.
struct PopupLine {
    QString text;
    double size = 15;
    QColor colour;
    QString resource; // the resource icon beside it, when set
};
QList<PopupLine> popup_lines(const QString& kind, const QJsonObject& result, const NameOf& name_of);
// The line under the results; `planet` is the current planet record, `planets` the summaries.
QString target_line(const QString& kind, const QJsonObject& result, const QJsonObject& planet,
                    const QJsonArray& planets);

QColor flip_backdrop(const QString& kind);
// Frame `index` of a sheet `sheet_width` wide: a square cell, column index mod 7, row index / 7.
QRect flip_frame(int index, int sheet_width);

} // namespace inventory_rules
