/*
 * Paints the map's colour key and tells layouts how tall it gets at a given width. lines() is the
 * single place where entries are broken into lines; heightForWidth and paintEvent both go through
 * it, so the reserved height matches what is drawn. font() feeds every measurement and the
 * painting for the same reason.
 */
#include "map_legend.h"

#include "ui.h"

#include <QPainter>

namespace {
constexpr double GAP_ACROSS = 12;
constexpr double GAP_LINES = 2;
} // namespace

MapLegend::MapLegend(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _entries = {{"● eigene", UI::OK},         {"● besiedelt", QColor("#6ea8fe")}, {"● Xarr", QColor("#c85ce0")},
                {"● Föderation", QColor("#6fd8ff")}, {"● Trümmer", QColor("#c9a227")}, {"– Flüge", UI::TEXT_DIM},
                {"■ unerforscht", QColor("#7c88bd")}};
}

QFont MapLegend::font() const {
    QFont f = UI::instance().default_font();
    // At least 1, because Qt refuses a pixel size of 0 or less.
    f.setPixelSize(std::max(1, UI::instance().to_points(11)));
    return f;
}

QList<QList<int>> MapLegend::lines(double width) const {
    const QFontMetricsF fm(font());
    const double gap = UI::instance().to_points_f(GAP_ACROSS);
    QList<QList<int>> out{QList<int>()};
    double used = 0;
    for (int i = 0; i < _entries.size(); ++i) {
        const double w = fm.horizontalAdvance(_entries[i].first);
        // An entry wider than the whole width still gets a line of its own, since an empty line
        // takes anything. With gap 12 and width 160, entries of 60 and 80 share a line (152); a
        // following 50 would make 214 and starts the next.
        if (!out.last().isEmpty() && used + gap + w > width) {
            out.append(QList<int>());
            used = 0;
        }
        used += (out.last().isEmpty() ? 0 : gap) + w;
        out.last().append(i);
    }
    return out;
}

int MapLegend::heightForWidth(int width) const {
    const QFontMetricsF fm(font());
    const int n = int(lines(width).size());
    return int(std::ceil(n * fm.height() + (n - 1) * UI::instance().to_points_f(GAP_LINES)));
}

QSize MapLegend::sizeHint() const {
    const QFontMetricsF fm(font());
    double w = 0;
    for (const auto& e : _entries)
        w += fm.horizontalAdvance(e.first) + UI::instance().to_points_f(GAP_ACROSS);
    return {int(w), int(std::ceil(fm.height()))};
}

QSize MapLegend::minimumSizeHint() const {
    // Width 0 would count one line per entry, so the one-line width stands in until there is a
    // real one.
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void MapLegend::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont f = font();
    p.setFont(f);
    const QFontMetricsF fm(f);
    const double gap = UI::instance().to_points_f(GAP_ACROSS);
    double y = 0;
    for (const QList<int>& line : lines(width())) {
        double total = 0;
        for (int i : line)
            total += fm.horizontalAdvance(_entries[i].first);
        total += gap * std::max(int(line.size()) - 1, 0);
        double x = (width() - total) / 2;
        for (int i : line) {
            p.setPen(_entries[i].second);
            // drawText takes the baseline, so the ascent is added to the line's top.
            p.drawText(QPointF(x, y + fm.ascent()), _entries[i].first);
            x += fm.horizontalAdvance(_entries[i].first) + gap;
        }
        y += fm.height() + UI::instance().to_points_f(GAP_LINES);
    }
}
