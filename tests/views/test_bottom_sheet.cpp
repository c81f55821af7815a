/*
 * Opens real bottom sheets in a shown window and checks their geometry, stacking, scrolling,
 * closing and lifetime. Each test builds a Screen, opens a sheet through UiParts and moves time on
 * by stepping the FrameLoop, so animations and delayed work run only as far as the steps allow.
 * Widget geometry is in points while most expectations are in canvas units, so the helpers divide
 * by u(). Device facts are injected process-wide and put back when the Screen ends. QPointer
 * variables show whether a sheet has been freed.
 */
#include "bottom_sheet.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "gesture_taming.h"
#include "kit_button.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "synthetic_pointer.h"
#include "test_support.h"
#include "ui.h"
#include "ui_parts.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

namespace sp = synthetic_pointer;

namespace {
FrameLoop& loop() {
    return FrameLoop::instance();
}

// A shown window that is the interface's root, with a host view filling it.
struct Screen {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* host = nullptr;
    // The root window is set after the resize and before anything reads u(). The one step at the
    // end lets the shown window settle before a sheet is opened in it.
    explicit Screen(QSize size) {
        window->resize(size);
        UI::instance().set_root_window(window.get());
        host = new QWidget(window.get());
        host->setGeometry(window->rect());
        window->show();
        loop().step();
    }
    // Injected facts are shared by the whole process. Without this reset a keyboard height or safe
    // area from one test would still apply in the next.
    ~Screen() { DeviceFacts::inject(DeviceFacts{}); }
};

// A column of fixed height.
QWidget* block(double height_units) {
    // The inner widget carries the fixed height and the outer layout has no margins, so the block
    // adds nothing of its own to the height a sheet measures.
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    UI::instance().set_fixed_height(inner, height_units);
    column->addWidget(inner);
    return w;
}

// Points per canvas unit: dividing turns widget geometry into canvas units, multiplying turns
// canvas units back into points.
double u() {
    return UI::instance().unit_points();
}

// The visible box of a sheet's panel in canvas units (the widget also holds room for the shadow).
QRectF box(BottomSheet* sheet) {
    // The shadow extent is in canvas units but the geometry is in points, so the extent is scaled
    // up first and the finished box is scaled down afterwards.
    const QMarginsF shadow = sheet->panel()->style_box().shadow_extent() * u();
    const QRectF r = QRectF(sheet->panel()->geometry()).marginsRemoved(shadow);
    return QRectF(r.topLeft() / u(), r.size() / u());
}

double scroll_height(BottomSheet* sheet) {
    return sheet->scroll_area()->height() / u();
}

// The default tolerance of one canvas unit absorbs the rounding of widget geometry to whole
// points.
bool near(double a, double b, double tolerance = 1.0) {
    return std::abs(a - b) <= tolerance;
}
} // namespace

class TestBottomSheet : public QObject {
    Q_OBJECT
private slots:
    void structure_and_placement_of_a_bottom_sheet() {
        Screen screen({400, 800});
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, block(50));
        QVERIFY(sheet);
        QCOMPARE(sheet->parentWidget(), screen.window.get());
        QCOMPARE(OverlayLayer::z_of(sheet), 3000);
        QVERIFY(NodeGroups::contains(sheet, "sheet_overlay"));
        const QMarginsF margins = sheet->panel()->style_box().content_margin;
        QCOMPARE(margins.left(), UI::instance().edge());
        QCOMPARE(margins.right(), UI::instance().edge() - 6);
        QCOMPARE(margins.top(), 4.0);
        QCOMPARE(margins.bottom(), 24.0);
        // The widget's own margin has to hold 18 units on top of the content margin, since the
        // panel widget reaches beyond its visible box.
        QVERIFY(sheet->panel()->contentsMargins().left() >=
                UI::instance().to_points(18 + UI::instance().edge()));
        // Later siblings are drawn above earlier ones in Qt, so the dimmer has to come first or it
        // would cover the panel.
        const QList<QWidget*> kids = sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(kids.size(), 2);
        QCOMPARE(kids[0], sheet->dimmer());
        QCOMPARE(kids[1], static_cast<QWidget*>(sheet->panel()));
        QVERIFY(!sheet->keyboard_button()->isVisible());
        QCOMPARE(sheet->close_button()->text(), QString("✕"));

        loop().step(30); // entrance done
        const QSizeF window = QSizeF(screen.window->size()) / u();
        const QRectF b = box(sheet);
        QVERIFY2(near(b.left(), 0) && near(b.width(), window.width()),
                 qPrintable(QString::number(b.width())));
        QVERIFY(near(b.bottom(), window.height()));
        QCOMPARE(sheet->placement().share, 0.72);
        // The cap is the sheet's share of the window height less the 44 units of the head, both in
        // canvas units.
        QVERIFY(near(sheet->scroll_cap(), 0.72 * window.height() - 44, 0.01));
        // The block is only 50 units high, so the 120 here is the least height the scroll area
        // takes for short content.
        QVERIFY(near(scroll_height(sheet), 120));
        // A sheet that sits on the window's lower edge has square bottom corners; only the top
        // ones are rounded.
        QCOMPARE(sheet->panel()->style_box().radius_bottom_left, 0.0);
        QCOMPARE(sheet->panel()->style_box().radius_top_left, 24.0);
        delete sheet;
    }

    void tall_content_scrolls_inside_the_cap() {
        Screen screen({520, 900});
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, block(2000));
        loop().step(30);
        QVERIFY(near(scroll_height(sheet), 0.72 * 900 - 44)); // 604
        QVERIFY(near(box(sheet).bottom(), 900));
        // About 2000 units of content in a view of 604 leave roughly 1400 to scroll, so a range
        // above 1000 proves that the content was not squeezed.
        QVERIFY(sheet->scroll_area()->verticalScrollBar()->maximum() > 1000);
        // A drag in the content scrolls it.
        const QPointF p = sheet->scroll_area()->viewport()->mapTo(screen.window.get(), QPointF(100, 300));
        // The pointer moves up by 80 points and the bar must follow by exactly 80, so no part of
        // the way is lost to recognising the drag.
        sp::drag(screen.window.get(), p, p - QPointF(0, 80));
        QCOMPARE(sheet->scroll_area()->verticalScrollBar()->value(), 80);
        delete sheet;
    }

    void columns_and_floating_cards() {
        // All three windows are 900 points high, where a canvas unit equals a point. The first two
        // centre the sheet: (700 - 600) / 2 = 50 and (1000 - 620) / 2 = 190. The third is a card
        // of 480 with a gap of 10 to the right and below, so its left edge is at 710.
        const struct {
            QSize window;
            bool card;
            double left, width, bottom;
        } cases[] = {
            {{700, 900}, false, 50, 600, 900},
            {{1000, 900}, false, 190, 620, 900},
            {{1200, 900}, true, 1200 - 10 - 480, 480, 890},
        };
        for (const auto& c : cases) {
            Screen screen(c.window);
            QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, block(100));
            loop().step(30);
            const QRectF b = box(sheet);
            const QString at = QString("%1x%2: %3 %4 %5")
                                   .arg(c.window.width())
                                   .arg(c.window.height())
                                   .arg(b.left())
                                   .arg(b.width())
                                   .arg(b.bottom());
            QVERIFY2(sheet->placement().card == c.card, qPrintable(at));
            QVERIFY2(near(b.left(), c.left) && near(b.width(), c.width) && near(b.bottom(), c.bottom),
                     qPrintable(at));
            // A floating card touches no window edge, so its bottom corners are round too. Its
            // larger share gives a cap of 792 - 44 = 748.
            if (c.card) {
                QCOMPARE(sheet->panel()->style_box().radius_bottom_right, 24.0);
                QVERIFY(near(sheet->scroll_cap(), 0.88 * 900 - 44, 0.01));
            }
            delete sheet;
        }
    }

    void a_resize_replaces_the_sheet_within_a_quarter_second() {
        Screen screen({520, 900});
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, block(100));
        loop().step(30);
        QVERIFY(!sheet->placement().card);
        screen.window->resize(1200, 800);
        // Fifteen frames at 60 per second are the quarter second in which the new window size must
        // have been noticed and applied.
        loop().step(15);
        QVERIFY(sheet->placement().card);
        // The window is 1350 x 900 canvas units at 0.889 points per unit.
        const QSizeF window = QSizeF(1200, 800) / u();
        const QRectF b = box(sheet);
        // The card keeps its gap of 10 on both sides: its right edge is expected at 1340 and its
        // bottom at 890.
        QVERIFY2(near(b.right(), window.width() - 10) && near(b.bottom(), window.height() - 10),
                 qPrintable(QString("%1 %2").arg(b.right()).arg(b.bottom())));
        delete sheet;
    }

    void footer_stays_under_the_scroll_area() {
        Screen screen({520, 900});
        QWidget* content = block(3000);
        auto* action = UI::instance().make_button("Ausbauen");
        // The footer is attached to the content before the sheet opens. The sheet then keeps it
        // apart from the part that scrolls.
        UiParts::sheet_footer(content, action);
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, content);
        loop().step(30);
        QVERIFY(sheet->footer());
        QVERIFY(sheet->footer()->isAncestorOf(action));
        // The footer counts towards the head height, with 2 units extra, so the scroll area gets
        // smaller by that amount and the whole sheet stays within its share of 0.72.
        const double footer = sheet->footer()->minimumSizeHint().height() / u();
        QVERIFY(near(sheet->head_height(), 44 + footer + 2, 0.01));
        QVERIFY(near(scroll_height(sheet), 0.72 * 900 - sheet->head_height()));
        // Scrolling far into the content must not move the button: it has to stay inside the
        // window and start no higher than the lower edge of the scroll area.
        sheet->scroll_area()->verticalScrollBar()->setValue(1500);
        const QRect in_window(action->mapTo(screen.window.get(), QPoint()), action->size());
        QVERIFY(screen.window->rect().contains(in_window));
        QVERIFY(in_window.top() >= sheet->scroll_area()->mapTo(screen.window.get(), QPoint()).y() +
                                       sheet->scroll_area()->height());
        delete sheet;
    }

    void keyboard_lifts_the_sheet() {
        Screen screen({520, 900});
        DeviceFacts facts;
        facts.safe_area = QMargins(0, 0, 0, 34);
        DeviceFacts::inject(facts);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* field = new QLineEdit;
        column->addWidget(field);
        column->addWidget(block(1500));
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, content);
        loop().step(30);
        QVERIFY(near(sheet->bottom_offset(), 0, 0.01));
        field->setFocus();
        QVERIFY(field->hasFocus());

        facts.keyboard_height = 300;
        DeviceFacts::inject(facts);
        loop().step(8 + 13); // the watch (0.12 s) and the lift (0.2 s)
        // A negative offset is upwards. The keyboard takes 300 and the safe area already accounts
        // for 34 of that, so the sheet rises by 266.
        QVERIFY(near(sheet->bottom_offset(), -266, 0.01));
        QVERIFY(near(box(sheet).bottom(), 900 - 266));
        QVERIFY(sheet->keyboard_button()->isVisible());
        // With the keyboard up the limit comes from the free height: 900 - 300 - 26 - 44 = 530,
        // less than the usual 604.
        QVERIFY(near(scroll_height(sheet), 900 - 300 - 26 - 44));
        // The button only has to drop the focus here. No real keyboard reacts to that, so the test
        // reports the height of 0 itself.
        sheet->keyboard_button()->click();
        QVERIFY(!field->hasFocus());

        facts.keyboard_height = 0;
        DeviceFacts::inject(facts);
        loop().step(8 + 13);
        QVERIFY(near(sheet->bottom_offset(), 0, 0.01));
        QVERIFY(!sheet->keyboard_button()->isVisible());
        delete sheet;
    }

    void entrance_rises_from_below_and_fades_in() {
        Screen screen({520, 900});
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, block(100));
        // The opacity effect must be in place, fully transparent, before the first frame, or the
        // sheet would flash at full strength.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(sheet->panel()->graphicsEffect());
        QVERIFY(fade);
        QCOMPARE(fade->opacity(), 0.0);
        loop().step(2); // 0.02 s after opening: 46 below the rest offset
        QVERIFY(near(sheet->bottom_offset(), 46, 1.5));
        loop().step(10);
        QVERIFY(sheet->bottom_offset() < 46);
        loop().step(10);
        // Once opaque, the effect has to be removed and not just left at 1, because a widget with
        // a graphics effect is drawn through an offscreen pixmap on every repaint.
        QVERIFY(!sheet->panel()->graphicsEffect()); // opaque: effect gone
        loop().step(10);
        QVERIFY(near(sheet->bottom_offset(), 0, 0.01));
        delete sheet;
    }

    void closing_by_dimmer_and_close_button() {
        Screen screen({520, 900});
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, block(100));
        loop().step(30);
        // A tap on the panel stays there.
        sp::tap(screen.window.get(), box(sheet).center() * u());
        loop().step();
        QVERIFY(sheet);
        // A release on the dimmer above the panel closes.
        sp::tap(screen.window.get(), QPointF(260, 100));
        // Directly after the tap the sheet may still exist but must at least be hidden. The step
        // that follows has to free it.
        QVERIFY(!sheet || !sheet->isVisible());
        loop().step();
        QVERIFY(!sheet);

        QPointer<BottomSheet> second = UiParts::open_sheet(screen.host, block(100));
        loop().step(30);
        sp::tap(screen.window.get(), second->close_button()->mapTo(screen.window.get(), QPointF(10, 10)));
        loop().step();
        QVERIFY(!second);
    }

    void newer_sheets_lie_on_top() {
        Screen screen({520, 900});
        QPointer<BottomSheet> first = UiParts::open_sheet(screen.host, block(100));
        QPointer<BottomSheet> second = UiParts::open_sheet(screen.host, block(100));
        loop().step(30);
        // The group lists its members in the order they were opened, and the last entry of
        // layers() is the topmost one.
        const QList<QObject*> open = NodeGroups::members("sheet_overlay");
        QCOMPARE(open, (QList<QObject*>{first.data(), second.data()}));
        QCOMPARE(OverlayLayer::of(screen.host)->layers().last(), static_cast<QWidget*>(second.data()));
        // The point lies above both panels, so a hit test meets the newest dimmer. After the
        // second sheet is deleted the first one's dimmer must receive input again.
        QCOMPARE(screen.window->childAt(260, 100), second->dimmer());
        delete second;
        QCOMPARE(screen.window->childAt(260, 100), first->dimmer());
        delete first;
    }

    void sheet_content_is_made_scroll_friendly() {
        Screen screen({520, 900});
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        // Eight times five characters make 40, cut to 39 and 38. This pins the limit: a label of
        // 39 characters is made to wrap, one of 38 is left alone.
        auto* wraps = new QLabel(QString("wort ").repeated(8).left(39));
        auto* stays = new QLabel(QString("wort ").repeated(8).left(38));
        auto* small = new QPushButton("x");
        column->addWidget(wraps);
        column->addWidget(stays);
        column->addWidget(small);
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, content);
        loop().step(3);
        QVERIFY(wraps->wordWrap());
        QVERIFY(!stays->wordWrap());
        QVERIFY(small->property("tamed").toBool());
        // A button with a single letter would be lower than a finger needs, so it must have been
        // raised to the tap size.
        QVERIFY(small->height() >= UI::instance().to_points(UI::instance().tap()));
        // Added later, still tamed.
        auto* late = new QPushButton("später");
        column->addWidget(late);
        loop().step(2);
        QVERIFY(late->property("tamed").toBool());
        delete sheet;
    }

    void remeasure_follows_content_and_ignores_nodes_outside() {
        Screen screen({520, 900});
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto* grow = new QWidget;
        UI::instance().set_fixed_height(grow, 150);
        column->addWidget(grow);
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.host, content);
        loop().step(30);
        // The scroll area takes the content height plus 4 units: 150 gives 154, and 300 gives 304
        // further down.
        QVERIFY(near(scroll_height(sheet), 154));
        UI::instance().set_fixed_height(grow, 300);
        UiParts::sheet_remeasure(grow);
        // The request is not carried out at once. One frame later the old height still stands, and
        // after seven frames in all the new one must be there.
        loop().step(1);
        QVERIFY(near(scroll_height(sheet), 154));
        loop().step(6);
        QVERIFY(near(scroll_height(sheet), 304));

        // This widget has no sheet among its ancestors, so the search for one ends without a
        // result and the call does nothing. A null pointer must end the same way.
        QWidget outside;
        UiParts::sheet_remeasure(&outside); // nothing happens
        UiParts::sheet_remeasure(nullptr);
        delete sheet;
    }

    void freed_with_timers_pending() {
        Screen screen({520, 900});
        // Freed in the frame it opened: its entrance, watches and re-measure never run.
        delete UiParts::open_sheet(screen.host, block(100));
        loop().step(40);

        // Freed between sheet_remeasure and its runs.
        QWidget* content = block(100);
        BottomSheet* sheet = UiParts::open_sheet(screen.host, content);
        loop().step(3);
        UiParts::sheet_remeasure(content);
        sheet->deleteLater();
        loop().step(40);

        // Content and host freed while the sheet stays: its watchers stop quietly.
        auto* host = new QWidget(screen.window.get());
        QWidget* content2 = block(100);
        QPointer<BottomSheet> kept = UiParts::open_sheet(host, content2);
        UiParts::sheet_remeasure(content2);
        delete content2;
        delete host;
        // A keyboard height and a resize give both the keyboard watch and the window watch
        // something to react to, now that the host is gone.
        DeviceFacts facts;
        facts.keyboard_height = 200;
        DeviceFacts::inject(facts);
        screen.window->resize(700, 900);
        loop().step(40);
        QVERIFY(kept);
        // A direct call must also cope with the content having been deleted.
        kept->remeasure();
        delete kept;
    }

    void scroll_column_is_a_drag_scroll_area() {
        // Both widgets come back without a parent. Only the area is owned here, since a
        // QScrollArea deletes the widget set on it; owning the column as well would free it twice.
        auto [area, column] = UiParts::scroll_column();
        std::unique_ptr<QScrollArea> owner(area);
        QVERIFY(GestureTaming::is_drag_scroll(area));
        QCOMPARE(area->widget(), column);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(column->layout()->spacing(), UI::instance().to_points(8));
    }
};

// The interface and the gesture handling are set up in the callback because this function creates
// no application object itself, and widgets need one.
int main(int argc, char** argv) {
    TestBottomSheet test;
    return run_orbanel_test(argc, argv, &test, [] {
        UI::create();
        GestureTaming::install();
    });
}
#include "test_bottom_sheet.moc"
