#pragma once
// Scene root of checks/queue_bar_preview: the base view with a full queue, incoming fleets and own
// fleets on canned state, saved as pictures in the user's data folder: "queue_bar.png" (portrait
// 390 × 844 px) or, with the argument "quer", "queue_bar_quer.png" (landscape 1194 × 834 px), then
// the same with the metal mine's sheet open ("_sheet" before ".png"). Ends with 0.
#include "check_scene.h"

#include <QPointer>
#include <QSize>

class BasePlaceView;

namespace queue_bar_rules {
inline constexpr QSize PORTRAIT{390, 844};
inline constexpr QSize LANDSCAPE{1194, 834};
// "queue_bar.png" or "queue_bar_quer.png", with "_sheet" before ".png" for the sheet's picture.
QString picture_name(bool landscape, bool sheet);
// Landscape when "quer" is among the user arguments or the program's own.
bool landscape(const QStringList& user_args, const QStringList& program_args);
} // namespace queue_bar_rules

class QueueBarPreview : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "QueueBarPreview";
    static constexpr int REFRESH_FRAME = 100, SHOT_FRAME = 150, SHEET_SHOT_FRAME = 230;
    explicit QueueBarPreview(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;

private:
    void _put_state();
    bool _save(bool sheet);

    bool _landscape = false;
    QPointer<BasePlaceView> _base;
};
