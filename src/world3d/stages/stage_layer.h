#pragma once
// A 2D effect layer behind a stage's picture (the rays, the halo) that may paint past the stage's
// edges: `stage_parts::add_layer` sets it beside the stage, just under it, grown by `bleed` points
// on every side, and the layer paints about `stage_rect`. Ignores the mouse and paints no
// background. Main thread.
#include <QRectF>
#include <QWidget>

class StageLayer : public QWidget {
public:
    explicit StageLayer(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    // Points the layer reaches past each edge of its stage.
    int bleed = 0;
    // The stage's rectangle in the layer's own coordinates.
    QRectF stage_rect() const { return QRectF(rect()).adjusted(bleed, bleed, -bleed, -bleed); }
};
