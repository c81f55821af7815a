// The flow layout wraps its items into rows with gaps both ways and reports its height for a
// width; the break-anywhere label splits a word only when it alone is wider than the line; the
// soft-wrap walk applies both.
#include "flow_layout.h"
#include "kit_label.h"
#include "test_support.h"
#include "ui.h"
#include "ui_parts.h"

#include <QBoxLayout>
#include <QTest>

namespace {
// A fixed-size block.
QWidget* block(int w, int h) {
    auto* b = new QWidget;
    b->setFixedSize(w, h);
    return b;
}
} // namespace

class TestFlowLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UI::create(); }

    void wraps_into_rows_with_gaps_both_ways() {
        QWidget holder;
        const int gap_across = UI::instance().to_points(6), gap_down = UI::instance().to_points(4);
        auto* flow = new FlowLayout(&holder, 6, 4);
        QList<QWidget*> blocks;
        for (int i = 0; i < 5; ++i) {
            blocks << block(100, 30);
            flow->addWidget(blocks.last());
        }
        const int width = 3 * 100 + 2 * gap_across; // exactly three a row
        QCOMPARE(flow->heightForWidth(width), 2 * 30 + gap_down);
        QCOMPARE(flow->heightForWidth(width - 1), 3 * 30 + 2 * gap_down);
        QCOMPARE(flow->heightForWidth(10000), 30);
        flow->setGeometry(QRect(0, 0, width, 100));
        QCOMPARE(blocks[1]->geometry().topLeft(), QPoint(100 + gap_across, 0));
        QCOMPARE(blocks[3]->geometry().topLeft(), QPoint(0, 30 + gap_down));
        // A hidden item takes no place.
        blocks[0]->hide();
        QCOMPARE(flow->heightForWidth(width), 2 * 30 + gap_down);
        flow->setGeometry(QRect(0, 0, width, 100));
        QCOMPARE(blocks[1]->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(blocks[4]->geometry().topLeft(), QPoint(0, 30 + gap_down));
        QVERIFY(flow->hasHeightForWidth());
    }

    void a_column_grows_with_the_wrapped_rows() {
        QWidget column_widget;
        auto* column = new QVBoxLayout(&column_widget);
        column->setContentsMargins(0, 0, 0, 0);
        auto* row = new QWidget;
        auto* flow = new FlowLayout(row, 0, 0);
        for (int i = 0; i < 4; ++i)
            flow->addWidget(block(100, 30));
        column->addWidget(row);
        QCOMPARE(column_widget.heightForWidth(400), 30);
        QCOMPARE(column_widget.heightForWidth(210), 60);
        QCOMPARE(column_widget.heightForWidth(90), 120);
    }

    void long_words_break_only_when_they_must() {
        const auto lines = [](const QString& text, int width) {
            KitLabel label(text);
            label.setWordWrap(true);
            label.set_break_anywhere(true);
            return qRound(double(label.heightForWidth(width)) / QFontMetrics(label.font()).lineSpacing());
        };
        KitLabel probe;
        const QFontMetrics metrics(probe.font());
        const int word = metrics.horizontalAdvance("Werft");
        // Short words wrap at their boundaries.
        QCOMPARE(lines("Werft Werft Werft", word + 2), 3);
        // One word longer than the line is split across lines instead of running past the edge.
        const QString long_word(40, 'W');
        const int width = metrics.horizontalAdvance(QString(10, 'W')) + 2;
        QCOMPARE(lines(long_word, width), 4);
        // Without the mode the label keeps the word on one line.
        KitLabel plain(long_word);
        plain.setWordWrap(true);
        QCOMPARE(qRound(double(plain.heightForWidth(width)) / metrics.lineSpacing()), 1);
    }

    void soft_wrap_walk_sets_the_mode_and_widens_flows() {
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        auto* long_label =
            new KitLabel(QString("Ein sehr langer Text, der gewiss mehr als achtunddreißig Zeichen hat"));
        auto* short_label = new KitLabel("Kurz");
        auto* chips = new QWidget;
        new FlowLayout(chips);
        column->addWidget(long_label);
        column->addWidget(short_label);
        column->addWidget(chips);
        UiParts::_soft_wrap_labels(&root);
        QVERIFY(long_label->wordWrap());
        QVERIFY(long_label->break_anywhere());
        QVERIFY(!short_label->break_anywhere());
        QCOMPARE(chips->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }
};

ORBANEL_TEST_MAIN(TestFlowLayout)
#include "test_flow_layout.moc"
