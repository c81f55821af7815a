/*
 * Creates the shared table on first use and returns it.
 */
#include "kit_openers.h"

KitOpeners& kit_openers() {
    static KitOpeners table;
    return table;
}
