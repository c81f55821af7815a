/*
 * Holds the slot and road tables and two lookups on them. Roads name slots by their index in the
 * slot table, so inserting, removing or moving a slot changes which places the roads join.
 */
#include "colony_layout.h"

namespace Colony {

const std::array<Slot, SLOT_COUNT> SLOTS{{
    {"senate", {0, 0}, 13},
    {"trade_office", {22, 4}, 12},
    {"research_lab", {-22, 2}, 12.5},
    {"university", {-24, 24}, 12},
    {"metal_storage", {-24, -22}, 12},
    {"crystal_storage", {0, -24}, 12},
    {"deuterium_tank", {24, -22}, 12},
    {"metal_mine", {-46, -34}, 13},
    {"crystal_mine", {-8, -50}, 14},
    {"deuterium_synth", {30, -46}, 12},
    {"geo_power", {50, -12}, 12},
    {"solar_plant", {46, 14}, 12.5},
    {"robotics_factory", {24, 28}, 12},
    {"industrial_complex", {44, 36}, 12.5},
    {"shipyard", {4, 46}, 15},
    {"nanite_factory", {24, 52}, 12},
    {"recycling_plant", {-18, 50}, 12},
    {"terraformer", {-46, 26}, 12.5},
    {"wind_power", {-50, -6}, 12},
}};

// Indices count from 0: the first entry, {8, 5}, joins crystal_mine to crystal_storage.
const std::array<std::array<int, 2>, ROAD_COUNT> ROADS{{
    {8, 5},   {5, 0},   {18, 2}, {2, 0},  {0, 1},   {1, 11},  {7, 4},   {4, 5},   {5, 6},
    {6, 9},   {4, 2},   {6, 1},  {10, 6}, {10, 11}, {1, 12},  {12, 13}, {12, 14}, {11, 13},
    {13, 15}, {15, 14}, {2, 3},  {3, 17}, {3, 16},  {16, 14}, {17, 18}, {7, 18},
}};

// The senate, of size 13, gets 6.5 + 1.5 = 8.
double slot_radius(int index) {
    if (index < 0 || index >= SLOT_COUNT) return 0.0;
    return SLOTS[index].size * 0.5 + 1.5;
}

// The match is exact, including case.
int slot_index(const QString& key) {
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (key == QLatin1String(SLOTS[i].key)) return i;
    return -1;
}

} // namespace Colony
