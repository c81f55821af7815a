#include "three_d_switch.h"

namespace three_d_switch {

bool is_software(const QString& adapter_name) {
    const QString a = adapter_name.toLower();
    return a.contains("software") || a.contains("llvmpipe") || a.contains("swiftshader");
}

Decision decide(bool gl_available, const QString& adapter_name, bool flag_3d, bool flag_2d) {
    Decision d;
    const bool software = is_software(adapter_name);
    if (software)
        d.software_line =
            QString("Grafik wird in Software gerechnet (%1): 3D-Ansichten aus").arg(adapter_name);
    // A 3D view never starts without a context; the 2D form stands.
    d.on = gl_available && (flag_3d || (!software && !flag_2d));
    return d;
}

} // namespace three_d_switch
