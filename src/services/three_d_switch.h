#pragma once
// Whether 3D views are used: on with --3d, off with --2d, off on a software renderer unless
// --3d, and off whatever the options say where no OpenGL context can be made. Pure; any thread.
#include <QString>

namespace three_d_switch {

struct Decision {
    bool on = false;
    // The console line for a software renderer; empty otherwise.
    QString software_line;
};

bool is_software(const QString& adapter_name);
Decision decide(bool gl_available, const QString& adapter_name, bool flag_3d, bool flag_2d);

} // namespace three_d_switch
