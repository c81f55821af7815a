#pragma once
// The full-window overlay shown while the program boots: the launch picture fitted into the window
// over the background, and at the bottom a label over a thin progress bar.
//
// Made and freed by the root screen, which adds it to the window's overlay layer (z 3900) and holds
// it by QPointer. Main thread only; its tweens run on the frame clock.
#include <QImage>
#include <QMarginsF>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class KitLabel;
class QVariantAnimation;

class LoadingOverlay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double fade READ fade WRITE set_fade)
public:
    static constexpr int Z = 3900;
    static constexpr double PROGRESS_SECONDS = 0.45;

    explicit LoadingOverlay(const QString& picture, QWidget* parent = nullptr);

    // Moves the bar to `value` (0..1); a non-empty label replaces the text.
    void set_progress(double value, const QString& label);
    double progress_target() const { return _target; }
    QString label_text() const;
    // The part of the window the picture keeps inside (the safe area), in points.
    void set_safe_margins(const QMarginsF& margins);
    // Fading out: the overlay is drawn once into one picture (its own picture and controls are let
    // go) and from then on only that picture is blended at `fade` (1 opaque, 0 gone).
    void begin_fade();
    bool fading() const { return !_frozen.isNull(); }
    double fade() const { return _fade; }
    void set_fade(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class _ProgressBar;

    // The picture is read at the size drawn (again when the window changes), never kept whole.
    QString _picture;
    QSize _picture_size;
    QImage _scaled;
    QPixmap _frozen; // the overlay as it stood when the fade began
    double _fade = 1.0;
    QMarginsF _safe;
    KitLabel* _label = nullptr;
    _ProgressBar* _bar = nullptr;
    QPointer<QVariantAnimation> _tween;
    double _target = 0;
};
