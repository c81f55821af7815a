#pragma once
// What the frame pacer needs of an off-screen 3D view: its update setting. The renderer's
// viewports implement it: Never draws nothing, Once draws in the coming frame and then falls back
// to Never by itself, Always draws every frame. Owned by whoever made the viewport (a bridge or a
// stage); Pace only holds it weakly. Main thread only.
#include <QObject>

class PacedViewport : public QObject {
    Q_OBJECT
public:
    enum class UpdateMode { Never, Once, Always };

    using QObject::QObject;
    virtual UpdateMode update_mode() const = 0;
    virtual void set_update_mode(UpdateMode mode) = 0;
};
