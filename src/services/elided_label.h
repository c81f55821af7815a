#pragma once
// A plain-text label that shows its text in at most `max_lines` lines at its current width, the
// last one cut with an ellipsis; `full_text` keeps the whole text. It asks for the width of the
// whole text on one line and makes do with a single pixel. Made by `UI::make_elided_label`.
#include "kit_label.h"

class ElidedLabel : public KitLabel {
    Q_OBJECT
    Q_PROPERTY(QString full_text READ full_text)
public:
    explicit ElidedLabel(const QString& text = {}, int max_lines = 1, QWidget* parent = nullptr);

    QString full_text() const { return _full; }
    void set_full_text(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // `text` word-wrapped at `width` into at most `max_lines` lines, the last one elided.
    static QString elide(const QString& text, const QFont& font, int width, int max_lines);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _fit();

    QString _full;
    int _max_lines;
};
