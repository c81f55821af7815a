/*
 * Registers a factory that makes a parentless `BattleTest` by class name.
 */
#include "register_battle_checks.h"

#include "battle_test.h"

#include "class_registry.h"

void register_battle_checks() {
    ClassRegistry::add(BattleTest::CLASS_NAME, [] { return new BattleTest; });
}
