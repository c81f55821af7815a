/*
 * Ties the CLASS_NAME of each check scene to a small factory, so that the registry can build a
 * scene's root widget from a name alone. Registering builds no scene: the lambdas run later, when
 * a scene is asked for. They pass no parent, so the new widget has no owner until its receiver
 * gives it one. A further check needs its include and an add() line here.
 */
#include "register_checks.h"

#include "class_registry.h"
#include "colony_bridge_test.h"
#include "device_check.h"
#include "queue_bar_preview.h"
#include "server_reach_check.h"
#include "symbol_check.h"
#include "torus_route_check.h"
#include "view_checks.h"

void register_checks() {
    ClassRegistry::add(ColonyBridgeTest::CLASS_NAME, [] { return new ColonyBridgeTest; });
    ClassRegistry::add(DeviceCheck::CLASS_NAME, [] { return new DeviceCheck; });
    ClassRegistry::add(IncomingCardCheck::CLASS_NAME, [] { return new IncomingCardCheck; });
    ClassRegistry::add(MultimineCheck::CLASS_NAME, [] { return new MultimineCheck; });
    ClassRegistry::add(QueueBarPreview::CLASS_NAME, [] { return new QueueBarPreview; });
    ClassRegistry::add(ServerReachCheck::CLASS_NAME, [] { return new ServerReachCheck; });
    ClassRegistry::add(SheetLifetimeTest::CLASS_NAME, [] { return new SheetLifetimeTest; });
    ClassRegistry::add(SheetPersistCheck::CLASS_NAME, [] { return new SheetPersistCheck; });
    ClassRegistry::add(SymbolCheck::CLASS_NAME, [] { return new SymbolCheck; });
    ClassRegistry::add(TorusRouteCheck::CLASS_NAME, [] { return new TorusRouteCheck; });
}
