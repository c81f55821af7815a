#pragma once
// The lines of the device check's report, from the device facts and what the interface kit
// derives from them. Plain functions.
#include "device_facts.h"
#include "layout_units.h"

#include <QSize>
#include <QStringList>

struct DeviceReportInput {
    DeviceFacts facts;
    QSize canvas;              // visible canvas, units
    double canvas_scale = 1.0; // device pixels per canvas unit
    layout_units::Insets insets;
    bool use_3d = false;
    bool apple_login = false;
    bool game_center = false;
};

// The eleven report lines, in their fixed order.
QStringList device_report(const DeviceReportInput& in);
