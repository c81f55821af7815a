#pragma once
// The medal pictures (the root of the scene file world3d/medal_icons): every medal symbol in
// every tier photographed still through the medal stage at twice the cell size, scaled down
// with Lanczos filtering and saved as medal_<symbol>_<tier>.png in the resource tree's
// fallback folder (of "rank" only the gold one), optionally blended into one contact sheet
// (--bogen=); --gross= sets the cell size and writes the sheet only. Prints "FERTIG ..." and
// ends with status 0; without the medal model or GL, or when a picture cannot be saved, it
// says so and ends with status 1, writing nothing further.
//
// One stage at a time, a child of this control, freed before the next. Main thread.
#include <QImage>
#include "picture_run.h"

class MedalStage;

class MedalIcons : public PictureRun {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "MedalIcons";
    // Sheet colour.
    static inline const QColor SHEET = QColor::fromRgbF(0.04f, 0.06f, 0.11f);

    explicit MedalIcons(QWidget* parent = nullptr);
    int written() const { return _written; }

private:
    void _next() override;
    bool _begin();
    void _open_cell();
    bool _take_cell();
    void _finish(int code);

    enum class Step { Begin, Open, Draw, Take, Free } _step = Step::Begin;
    int _cell_size = 0;
    bool _singles = true;
    QString _sheet_path;
    QImage _sheet;
    QString _folder;
    int _index = 0; // symbol * 3 + tier
    int _written = 0;
    MedalStage* _stage = nullptr;
};
