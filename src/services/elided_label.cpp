/*
 * Keeps the whole text in `_full` and gives the base label a version cut to the current content
 * width. A new text and a resize both end in `_fit`, which has the static `elide` work out the
 * lines. The hinted width is measured on `_full`, so a label that has been cut still asks for the
 * room its whole text needs.
 */
#include "elided_label.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

ElidedLabel::ElidedLabel(const QString& text, int max_lines, QWidget* parent)
    : KitLabel(text, parent), _full(text), _max_lines(std::max(max_lines, 1)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(_max_lines > 1);
    setMinimumWidth(1);
}

void ElidedLabel::set_full_text(const QString& text) {
    _full = text;
    setText(text);
    _fit();
}

QSize ElidedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    // The spare pixel absorbs rounding, as `elide` measures with the integer QFontMetrics: an
    // advance of 80.2 asks for 82.
    const int line = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(_full))) + 1;
    return {line + m.left() + m.right(), KitLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {1, KitLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    KitLabel::resizeEvent(event);
    _fit();
}

void ElidedLabel::_fit() {
    const QString shown = elide(_full, font(), contentsRect().width(), _max_lines);
    if (shown != text()) setText(shown);
}

QString ElidedLabel::elide(const QString& text, const QFont& font, int width, int max_lines) {
    const QFontMetrics fm(font);
    if (width <= 0 || max_lines <= 1) return fm.elidedText(text, Qt::ElideRight, std::max(width, 1));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    int rest = 0;
    layout.beginLayout();
    // Lays out all lines but the last; what follows them goes into one elided line.
    while (lines.size() < max_lines - 1) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        rest = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // Nothing is left for a last line, so the text goes back without inserted breaks.
    if (rest >= text.size()) return text;
    lines << fm.elidedText(text.mid(rest).trimmed(), Qt::ElideRight, width);
    return lines.join('\n');
}
