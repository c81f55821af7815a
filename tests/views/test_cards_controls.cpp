// Cards, sections and small controls: foldable sections, segments, the stepper's repeat on the
// stepped clock, bars, badges, anchors and the send-fleet dialog's holder.
#include "bottom_sheet.h"
#include "view_contract.h"
#include "view_registry.h"
#include "fleet_dialog_holder.h"
#include "frame_loop.h"
#include "gesture_taming.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "synthetic_pointer.h"
#include "test_support.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"

#include <QJsonObject>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace sp = synthetic_pointer;

// Stands in for the send-fleet dialog: records what it was given before it entered a window.
class StandInDialog : public FleetDialogView {
    Q_OBJECT
public:
    StandInDialog() { setMinimumHeight(200); }
    void set_preset(const FleetDialogPreset& preset) override {
        target = preset.target;
        target_owner = preset.target_owner;
        preset_mission = preset.preset_mission;
        attack_block = preset.attack_block;
    }
    QJsonObject target;
    // The mission starts with a value that the tests below do not expect. If set_preset were never
    // called, the comparisons with "spy" and "transport" would fail.
    QString target_owner, preset_mission = "attack", attack_block;
    QJsonObject target_on_entry;

protected:
    // Qt sends ParentChange when the holder takes the dialog in. Copying the target at that moment
    // proves the order: a preset that arrived only afterwards would leave the copy empty. Only the
    // first non-empty target is kept, so a later change of parent cannot overwrite it.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ParentChange && parentWidget() && target_on_entry.isEmpty())
            target_on_entry = target;
        return QWidget::event(e);
    }
};

namespace {
FrameLoop& loop() {
    return FrameLoop::instance();
}
double u() {
    return UI::instance().unit_points();
}

struct TestWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // The size is set before the window becomes the root, and one frame is run after showing it so
    // that geometry is valid for the first tap.
    explicit TestWindow(QSize points) {
        window->resize(points);
        UI::instance().set_root_window(window.get());
        window->show();
        loop().step();
    }
    // The synthetic pointer works in window coordinates, so a nested widget's centre is mapped up
    // to the window.
    QPointF centre_of(QWidget* w) const { return w->mapTo(window.get(), QRectF(w->rect()).center()); }
};

// Searches the window's overlay layers and returns the first holder, or null when no dialog is
// open. The tests rely on the null both before opening and after closing.
FleetDialogHolder* holder_in(QWidget* window) {
    for (QWidget* layer : OverlayLayer::of(window)->layers())
        if (auto* h = qobject_cast<FleetDialogHolder*>(layer)) return h;
    return nullptr;
}
} // namespace

class TestCardsControls : public QObject {
    Q_OBJECT
private slots:
    void fold_section_fills_once_and_shows_its_state() {
        TestWindow screen({520, 900});
        int fills = 0;
        // The builder counts its calls. It may run only when the section is first opened, and
        // never a second time.
        UiParts::FoldSection fold = UiParts::fold_section("Details", "3 Einträge", false, [&](QWidget* body) {
            ++fills;
            body->layout()->addWidget(UI::instance().make_label("Inhalt"));
        });
        auto* host = new QWidget(screen.window.get());
        (new QVBoxLayout(host))->addWidget(fold.root);
        host->setGeometry(0, 0, 520, 400);
        host->show();
        loop().step();
        KitLabel* arrow = nullptr;
        // The labels have no names, so the arrow is found by its closed glyph. This has to happen
        // before the section is opened, which changes the text.
        for (KitLabel* l : fold.root->findChildren<KitLabel*>())
            if (l->text() == "▶") arrow = l;
        QVERIFY(arrow);
        QVERIFY(!fold.is_open());
        QVERIFY(!fold.body->isVisible());
        QCOMPARE(fills, 0);
        fold.set_open(true);
        QCOMPARE(arrow->text(), QString("▼"));
        QVERIFY(fold.body->isVisible());
        fold.set_open(false);
        QCOMPARE(arrow->text(), QString("▶"));
        // A tap on the head toggles it.
        const QPointF head =
            screen.centre_of(fold.root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first());
        sp::tap(screen.window.get(), head);
        QVERIFY(fold.is_open());
        // The section was opened, closed and opened again by the tap, yet filled once. A second
        // run would also leave two labels in the body.
        QCOMPARE(fills, 1);
        QCOMPARE(fold.body->findChildren<KitLabel*>().size(), 1);

        // Open at construction: filled at once. Freed: the operations do nothing.
        int early = 0;
        UiParts::FoldSection opened = UiParts::fold_section("Offen", "", true, [&](QWidget*) { ++early; });
        QCOMPARE(early, 1);
        QVERIFY(opened.is_open());
        // The handle outlives its widgets. Once the root is gone, set_open must not touch them and
        // is_open answers false, although the section was open when it was deleted.
        delete opened.root;
        opened.set_open(false);
        QVERIFY(!opened.is_open());
    }

    void fold_section_in_a_sheet_makes_it_grow() {
        TestWindow screen({520, 900});
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        UiParts::FoldSection fold = UiParts::fold_section("Mehr", "", false, [](QWidget* body) {
            // The tall widget exists only after the first opening, so the sheet measures just the
            // head before that.
            auto* tall = new QWidget;
            UI::instance().set_fixed_height(tall, 300);
            body->layout()->addWidget(tall);
        });
        column->addWidget(fold.root);
        QPointer<BottomSheet> sheet = UiParts::open_sheet(screen.window.get(), content);
        loop().step(30);
        const int before = sheet->scroll_area()->height();
        fold.set_open(true);
        loop().step(8);
        // Nothing here asks the sheet to measure again, so opening the section has to do it. The
        // area must then hold the 300 units of the body plus at least a tap height for the head;
        // the units are scaled to points because height() is in points.
        QVERIFY2(before < 200 && sheet->scroll_area()->height() >= (300 + UI::instance().tap()) * u(),
                 qPrintable(QString("%1 -> %2").arg(before).arg(sheet->scroll_area()->height())));
        delete sheet;
    }

    void segment_selects_paints_and_picks() {
        TestWindow screen({520, 900});
        QList<int> picked;
        // Two accents for three options: the third one has to fall back to the standard accent
        // when it is selected.
        UiParts::Segment seg = UiParts::segment({"Alle", "Flotte", "Handel"},
                                                [&](int i) { picked.append(i); }, {UI::OK, UI::WARN});
        // The segment comes back without a parent, so the test places and shows it before it can
        // be tapped.
        seg.root->setParent(screen.window.get());
        seg.root->setGeometry(0, 0, 400, 60);
        seg.root->show();
        loop().step();
        const QList<KitButton*> buttons = seg.root->findChildren<KitButton*>();
        QCOMPARE(buttons.size(), 3);
        // Selection shows in the border colour and the fill; an unselected option has a fully
        // transparent background.
        QCOMPARE(buttons[0]->box(KitButton::Normal).border, with_alpha(UI::OK, 0.75));
        QCOMPARE(buttons[1]->box(KitButton::Normal).bg.alpha(), 0);
        QCOMPARE(buttons[0]->text_color(KitButton::Normal), UI::TEXT);
        QCOMPARE(buttons[1]->text_color(KitButton::Hover), UI::TEXT_DIM);
        // Selecting from code repaints but does not call back, so a caller can set the state
        // without setting off its own handler.
        seg.select(2); // no pick
        QVERIFY(picked.isEmpty());
        QCOMPARE(buttons[2]->box(KitButton::Normal).border,
                 with_alpha(UI::ACCENT, 0.75)); // beyond the accents
        QCOMPARE(buttons[0]->box(KitButton::Normal).bg.alpha(), 0);
        sp::tap(screen.window.get(), screen.centre_of(buttons[1]));
        sp::tap(screen.window.get(), screen.centre_of(buttons[1])); // the selected one again
        // Tapping the option that is already selected reports it again, so the callback has to
        // tolerate repeats.
        QCOMPARE(picked, (QList<int>{1, 1}));
        QCOMPARE(buttons[1]->box(KitButton::Normal).border, with_alpha(UI::WARN, 0.75));
        QCOMPARE(buttons[1]->box(KitButton::Normal).radius_top_left, 19.0);
    }

    void stepper_repeats_faster_while_held() {
        TestWindow screen({520, 900});
        QList<int> changes;
        UiParts::Stepper st = UiParts::stepper(1, 500, 1, [&](int v) { changes.append(v); });
        st.row->setParent(screen.window.get());
        st.row->setGeometry(0, 0, 200, 60);
        st.row->show();
        loop().step();
        const QList<KitButton*> buttons = st.row->findChildren<KitButton*>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), QString("−"));
        KitButton* plus = buttons[1];
        QCOMPARE(plus->size(), QSize(44, 44));
        const QPointF at = screen.centre_of(plus);
        sp::press(screen.window.get(), at);
        QCOMPARE(changes, (QList<int>{2})); // at once
        // At 60 frames per second 20 frames are 0.333 s, just short of the delay, and the 21st
        // reaches 0.35 s. The second repeat needs the same wait again.
        loop().step(20);
        QCOMPARE(changes.size(), 1);
        loop().step(1); // 0.35 s
        QCOMPARE(changes.size(), 2);
        loop().step(20);
        QCOMPARE(changes.size(), 2);
        loop().step(1); // 0.70 s
        QCOMPARE(changes.size(), 3);
        // Two seconds at 0.07 s are about 28.6 repeats. The range of 27 to 29 leaves room for the
        // repeat time not being a whole number of frames.
        loop().step(120); // 2 s more at 0.07 s
        QVERIFY2(changes.size() >= 3 + 27 && changes.size() <= 3 + 29,
                 qPrintable(QString::number(changes.size())));
        // Ten more seconds are enough to run into the upper end of the range while the button is
        // still held.
        loop().step(600);
        sp::release(screen.window.get(), at);
        QList<int> steps;
        int last = 1;
        // Turns the reported values into the size of each step, starting from the initial value of
        // 1.
        for (int v : changes) {
            steps.append(v - last);
            last = v;
        }
        // The press, ten single repeats, then 14 of 5, then 10 until the end of the range.
        QCOMPARE(steps.mid(0, 11), QList<int>(11, 1));
        QCOMPARE(steps.mid(11, 14), QList<int>(14, 5));
        QCOMPARE(steps.mid(25, 5), QList<int>(5, 10));
        QCOMPARE(changes.last(), 500);
        QCOMPARE(st.get(), 500);

        // Released: no more steps.
        st.set(100);
        const int count = int(changes.size());
        loop().step(60);
        QCOMPARE(int(changes.size()), count);
        QCOMPARE(st.get(), 100);

        // A release 12 units from the press ends the repeat too.
        sp::press(screen.window.get(), at);
        loop().step(25);
        sp::move(screen.window.get(), at + QPointF(12, 0));
        sp::release(screen.window.get(), at + QPointF(12, 0));
        const int after = st.get();
        loop().step(60);
        QCOMPARE(st.get(), after);
        // The press makes 101, and the 25 frames include the first repeat at frame 21 but not the
        // second at 42, so the value is 102.
        QCOMPARE(after, 102);
    }

    void stepper_clamps_its_start_and_sets_quietly() {
        int calls = 0;
        // The start of 0 lies below the range and becomes 1, and 20 becomes 10 below. Neither the
        // correction nor set() may call back.
        UiParts::Stepper st = UiParts::stepper(1, 10, 0, [&](int) { ++calls; });
        std::unique_ptr<QWidget> owner(st.row);
        KitLabel* value = owner->findChild<KitLabel*>();
        QCOMPARE(value->text(), QString("1"));
        st.set(20);
        QCOMPARE(st.get(), 10);
        QCOMPARE(value->text(), QString("10"));
        QCOMPARE(calls, 0);
    }

    void bars_badges_cards_and_rows() {
        // Shares outside 0 to 1 are limited at both ends. The first bar also shows the default
        // height of 5 units, the second a given one of 8.
        std::unique_ptr<ThinBar> full(UiParts::progress_bar(1.7));
        std::unique_ptr<ThinBar> none(UiParts::progress_bar(-0.2, UI::OK, 8));
        QCOMPARE(full->value(), 1.0);
        QCOMPARE(none->value(), 0.0);
        QCOMPARE(full->height(), UI::instance().to_points(5));
        QCOMPARE(none->height(), UI::instance().to_points(8));
        // A bar must let the mouse through, or it would swallow taps meant for the control it lies
        // on.
        QVERIFY(full->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A quarter fill starts at the leading edge, the right one for a right-to-left bar.
        for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
            std::unique_ptr<ThinBar> quarter(UiParts::progress_bar(0.25, UI::OK, 8));
            quarter->setLayoutDirection(dir);
            quarter->resize(200, quarter->height());
            const QImage img = quarter->grab().toImage();
            // The positions are taken from the image and not from the widget, since a grab can
            // have more pixels than the widget has points. At a tenth and nine tenths of the
            // width, a quarter fill covers exactly one of the two.
            const int y = img.height() / 2, near_left = img.width() / 10, near_right = img.width() * 9 / 10;
            const bool rtl = dir == Qt::RightToLeft;
            QCOMPARE(img.pixelColor(rtl ? near_right : near_left, y).rgb(), QColor(UI::OK).rgb());
            QVERIFY(img.pixelColor(rtl ? near_left : near_right, y).rgb() != QColor(UI::OK).rgb());
        }

        std::unique_ptr<QWidget> silver(UiParts::place_badge(2));
        // Place 2 gets its own colour and a graphics effect. Place 150 has neither, and its three
        // digits are set smaller, 12 instead of 15 units, even though the badge is larger.
        std::unique_ptr<QWidget> plain(UiParts::place_badge(150, 40));
        QCOMPARE(silver->size(), QSize(34, 34) * u());
        KitLabel* two = silver->findChild<KitLabel*>();
        QCOMPARE(two->text(), QString("2"));
        QCOMPARE(two->palette().color(QPalette::WindowText), QColor("#c9d6ea"));
        QCOMPARE(two->font().pixelSize(), UI::instance().to_points(15));
        QVERIFY(silver->graphicsEffect());
        KitLabel* many = plain->findChild<KitLabel*>();
        QCOMPARE(many->font().pixelSize(), UI::instance().to_points(12));
        QCOMPARE(many->palette().color(QPalette::WindowText), UiParts::CAPTION_PALE);
        QVERIFY(!plain->graphicsEffect());
        // Place 0 stands for no podium place and must not get the effect either.
        std::unique_ptr<QWidget> zero(UiParts::place_badge(0));
        QVERIFY(!zero->graphicsEffect());

        // The accent shows as a wider left border, 3 units against 1, and the shadow comes with
        // the lit flag. The default style further down has a plain border and no shadow.
        const StyleBox lit = UiParts::card_style(UI::OK, true);
        QCOMPARE(lit.border_width.left(), 3.0);
        QCOMPARE(lit.border_width.top(), 1.0);
        QCOMPARE(lit.shadow_size, 8.0);
        QCOMPARE(lit.border, with_alpha(UI::OK, 0.55));
        QCOMPARE(lit.radius_top_left, 14.0);
        QCOMPARE(lit.content_margin, QMarginsF(12, 10, 12, 10));
        const StyleBox flat = UiParts::card_style();
        QCOMPARE(flat.border, UI::HAIRLINE_DIM);
        QCOMPARE(flat.shadow_size, 0.0);

        std::unique_ptr<KitPanel> tile(UiParts::stat_tile("Punkte", "12.3k", UI::ENERGY, "Rang 4"));
        // The labels come in the order they were added: caption, value, note. Index 1 is therefore
        // the value that must carry the accent colour.
        QWidget* first = tile->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first();
        const QList<KitLabel*> texts = first->findChildren<KitLabel*>();
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[1]->text(), QString("12.3k"));
        QCOMPARE(texts[1]->palette().color(QPalette::WindowText), UI::ENERGY);
        QCOMPARE(tile->style_box().content_margin, QMarginsF(10, 8, 10, 8));

        std::unique_ptr<QWidget> row(UiParts::key_value("Metall", "1.000", UI::METAL));
        const QList<KitLabel*> kv = row->findChildren<KitLabel*>();
        QCOMPARE(kv.size(), 2);
        QVERIFY(kv[1]->alignment() & Qt::AlignRight);

        // The head takes over the widget given for its right side, as the ancestor check shows, so
        // it is freed with the head and needs no owner here.
        auto* right = new QWidget;
        std::unique_ptr<QWidget> head(UiParts::sheet_head("Werft", "Baue Schiffe", "fleet", UI::OK, right));
        auto* badge = head->findChild<UiParts::Emblem*>();
        // The null check has to stay in front, because the other two conditions read through the
        // pointer.
        QVERIFY(badge && badge->lit && badge->glyph == "fleet");
        QCOMPARE(badge->size(), QSize(46, 46) * u());
        QVERIFY(head->isAncestorOf(right));
        std::unique_ptr<KitPanel> chip(UiParts::chip("Neu", UI::OK));
        QVERIFY(chip->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void coach_anchor_keeps_the_last_id() {
        // Anchoring the same control twice replaces its id but must not add it to the group a
        // second time, or a walk through the group would meet it twice.
        QWidget control;
        UiParts::coach_anchor(&control, "tab:base");
        UiParts::coach_anchor(&control, "tab:galaxy");
        QVERIFY(NodeGroups::contains(&control, "coach_anchor"));
        QCOMPARE(NodeGroups::members("coach_anchor").count(&control), 1);
        QCOMPARE(control.property("coach_id").toString(), QString("tab:galaxy"));
    }

    void fleet_dialog_holder_and_offsets() {
        // Without a registered dialog nothing opens.
        {
            // This block has to stay ahead of the registration below, which holds for the rest of
            // the process.
            TestWindow screen({520, 900});
            UiParts::open_fleet_dialog(screen.window.get(), {{"galaxy", 1}, {"system", 2}, {"position", 3}});
            QVERIFY(!holder_in(screen.window.get()));
        }
        ViewRegistry::add(FleetDialogHolder::DIALOG_CLASS, [] { return new StandInDialog; });
        // The side is the gap left and right of the dialog. At 900 points of height a unit equals
        // a point, so a gap of 190 in 1000 leaves a width of 620, and 290 in 1400 leaves 820.
        const struct {
            QSize points;
            double side; // canvas units
        } cases[] = {{{288, 648}, 8}, {{1000, 900}, 190}, {{1400, 900}, 290}};
        for (const auto& c : cases) {
            TestWindow screen(c.points);
            UiParts::open_fleet_dialog(screen.window.get(), {{"galaxy", 2}, {"system", 40}}, "Nachbar", "spy",
                                       "Schutz aktiv");
            FleetDialogHolder* holder = holder_in(screen.window.get());
            QVERIFY(holder);
            // Bottom sheets lie at 3000, so a dialog opened from within a sheet comes out on top
            // of it.
            QCOMPARE(OverlayLayer::z_of(holder), 3200);
            auto* dialog = qobject_cast<StandInDialog*>(holder->dialogs().value(0));
            QVERIFY(dialog);
            // The call leaves out the position and the dialog must receive 1 for it. The
            // comparison uses the copy made on entry, so the completed target has to be there
            // before the dialog gets its parent.
            const QJsonObject expected{{"galaxy", 2}, {"system", 40}, {"position", 1}};
            QCOMPARE(dialog->target_on_entry, expected);
            QCOMPARE(dialog->target_owner, QString("Nachbar"));
            QCOMPARE(dialog->preset_mission, QString("spy"));
            QCOMPARE(dialog->attack_block, QString("Schutz aktiv"));
            const QRect g = dialog->geometry();
            QVERIFY2(std::abs(g.left() / u() - c.side) < 1.5, qPrintable(QString::number(g.left() / u())));
            // QRect::right() and bottom() name the last pixel inside the rectangle, one less than
            // left plus width or top plus height, hence the extra 1 in both gaps.
            QVERIFY(std::abs((screen.window->width() - g.right() - 1) / u() - c.side) < 1.5);
            QVERIFY2(std::abs((screen.window->height() - g.bottom() - 1) / u() - 8) < 1.5,
                     qPrintable(QString("%1 %2").arg(g.bottom()).arg(screen.window->height())));
        }

        TestWindow screen({520, 900});
        UiParts::open_fleet_dialog(screen.window.get(), {{"galaxy", 1}, {"system", 1}, {"position", 1}});
        QPointer<FleetDialogHolder> holder = holder_in(screen.window.get());
        QWidget* first = holder->dialogs().first();
        // An origin switch: the replacement arrives before the first frees itself.
        auto* replacement = new StandInDialog;
        replacement->setParent(holder);
        first->deleteLater();
        loop().step();
        QVERIFY(holder);
        // Its close button frees the last one: the holder goes too.
        replacement->deleteLater();
        // Two frames leave time for both deferred deletions, first the dialog's and then that of
        // the holder it leaves empty.
        loop().step(2);
        QVERIFY(!holder);
    }

    void coordinate_button_opens_the_dialog() {
        TestWindow screen({520, 900});
        // This test relies on the dialog class registered by the test above; Qt Test runs the
        // slots in the order they are declared.
        KitButton* button = UiParts::coord_button({{"galaxy", 1}, {"system", 4207}, {"position", 7}},
                                                  screen.window.get(), "transport");
        // The first two numbers come from the system: 4207 has the remainder 7 by 100, and the
        // quotient 42 plus 1 gives 43. The position follows as the third number.
        QCOMPARE(button->text(), QString("[7:43:7]"));
        QCOMPARE(button->toolTip(), QString("Flotte hierher schicken"));
        QVERIFY(button->property("tamed").toBool());
        button->setParent(screen.window.get());
        button->move(10, 10);
        button->show();
        loop().step();
        sp::tap(screen.window.get(), screen.centre_of(button));
        FleetDialogHolder* holder = holder_in(screen.window.get());
        QVERIFY(holder);
        auto* dialog = qobject_cast<StandInDialog*>(holder->dialogs().value(0));
        QCOMPARE(dialog->preset_mission, QString("transport"));
        QCOMPARE(dialog->target_owner, QString());
        // The label is only for display. The dialog still gets the system number as it was passed
        // in.
        QCOMPARE(dialog->target.value("system").toInt(), 4207);
        // Without a position the label has two parts: 101 gives the remainder 1 and 1 + 1 = 2.
        // This button is never tapped, so it needs no window to open a dialog in.
        std::unique_ptr<KitButton> no_position(UiParts::coord_button({{"system", 101}}, nullptr));
        QCOMPARE(no_position->text(), QString("[1:2]"));
    }
};

// The test object is built first, which is fine for a plain QObject without widgets. Its slots
// create widgets, so the interface has to be set up by the callback before they run.
int main(int argc, char** argv) {
    TestCardsControls test;
    return run_orbanel_test(argc, argv, &test, [] {
        UI::create();
        GestureTaming::install();
    });
}
#include "test_cards_controls.moc"
