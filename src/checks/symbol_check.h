#pragma once
// Scene root of checks/symbol_check: says whether the symbol font covers the interface symbols
// and shows the sample lines at four sizes; with --shot= saves the window in frame 20 and quits.
#include "check_scene.h"

class SymbolCheck : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "SymbolCheck";
    static constexpr int SHOT_FRAME = 20;

    explicit SymbolCheck(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString _shot;
};
