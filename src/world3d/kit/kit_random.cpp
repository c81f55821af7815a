/*
 * Builds the shared generator on first call, whatever the start-up order.
 */
#include "kit_random.h"

SeededRandom& kit_random() {
    static SeededRandom random(1);
    return random;
}
