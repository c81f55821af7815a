#pragma once
// The model pictures (the root of the scene file world3d/model_icons): every model of the asset
// inventory whose kind has an icon view (ships, defences, buildings, item crates; --only= a comma
// list of keys) photographed through the model stage without plinth and spin at 512 pixels,
// trimmed to its content and saved as <key>.png in the resource tree's fallback folder. Crates
// are pictured open, in a stronger light. Prints "BILD ..." per picture and "FERTIG ..." and
// ends with status 0; a missing or broken inventory, no GL or a picture that cannot be saved
// end it with status 1. Keys without a model are skipped.
//
// One stage at a time, a child of this control, freed before the next. Main thread.
#include "offline_rules.h"

#include "picture_run.h"

class ModelStage;

class ModelIcons : public PictureRun {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "ModelIcons";

    explicit ModelIcons(QWidget* parent = nullptr);
    int written() const { return _written; }

private:
    void _next() override;
    bool _begin();
    bool _open_next();
    bool _take();
    void _finish(int code);

    enum class Step { Begin, Open, Frame, Draw, Take } _step = Step::Begin;
    QList<offline_rules::InventoryEntry> _entries;
    QStringList _only;
    QString _folder;
    int _index = -1;
    int _written = 0;
    ModelStage* _stage = nullptr;
};
