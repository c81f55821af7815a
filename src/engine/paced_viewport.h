#pragma once
// What the frame pacer needs of an off-screen 3D view: its update setting. The renderer's
// viewports implement it: Never draws nothing, Once draws in the coming frame and then falls back
// to Never by itself, Always draws every frame. The pacer sets the mode; the viewport's owner (a
// bridge or a stage) asks it to draw once a frame, and it draws when its mode says so. Owned by
// whoever made the viewport; Pace only holds it weakly. Main thread only.
#include <QObject>

class PacedViewport : public QObject {
    Q_OBJECT
public:
    enum class UpdateMode { Never, Once, Always };

    using QObject::QObject;
    virtual UpdateMode update_mode() const = 0;
    virtual void set_update_mode(UpdateMode mode) = 0;
};
