/*
 * Adds factories that create a new widget without a parent on each call.
 */
#include "register_base_views.h"

#include "base_view.h"
#include "class_registry.h"
#include "iso_base.h"
#include "view_registry.h"

void register_base_views() {
    ViewRegistry::add(BaseView::PATH, [] { return new BaseView; });
    ClassRegistry::add(IsoBase::CLASS_NAME, [] { return new IsoBase; });
}
