// The kit's look on a live UI: style boxes, label fonts, the heading font cache, buttons, units
// that follow the root window.
#include "audio/audio_player.h"
#include "elided_label.h"
#include "frame_loop.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "test_support.h"
#include "ui.h"
#include "ui_root_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <memory>

namespace {
// Largest colour channel difference of two pictures of the same size.
int worst_difference(const QImage& a, const QImage& b) {
    // Walks the size of `a` and keeps the largest step seen in red, green or blue; alpha is not
    // compared. (10, 20, 30) against (12, 20, 25) gives 5. An empty `a` gives 0.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            worst = std::max({worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                              std::abs(p.blue() - q.blue())});
        }
    return worst;
}
} // namespace

// The slots share one root window and run in the order they are declared. Expected pixel sizes
// rest on the root being 390 x 844, so a slot that resizes it has to put that size back.
class TestUiKit : public QObject {
    Q_OBJECT
    QWidget* root = nullptr;

private slots:
    // 390 points over 520 canvas units make the unit 0.75, the factor behind the sizes expected
    // below.
    void initTestCase() { root = make_ui_root(QSize(390, 844)); }

    // Deleting the root also deletes the widgets still parented to it.
    void cleanupTestCase() { delete root; }

    void panel_style_turns_plain_roles_into_glass() {
        UI& ui = UI::instance();
        const StyleBox plain = ui.panel_style();
        // The default role is swapped for the translucent card colour, and BG_PANEL_HIGH for its
        // higher twin. BG is not swapped and stays opaque, as the alpha of 255 below shows.
        QCOMPARE(plain.bg, UI::CARD);
        QCOMPARE(plain.border, UI::HAIRLINE_DIM);
        QCOMPARE(plain.radius_top_left, 12.0);
        // Style boxes hold canvas units, not points: these 12 become panel margins of 9 at unit
        // 0.75, which the resize test checks.
        QCOMPARE(plain.content_margin, QMarginsF(12, 12, 12, 12));
        QCOMPARE(ui.panel_style(UI::BG_PANEL_HIGH).bg, UI::CARD_HIGH);
        const StyleBox opaque = ui.panel_style(UI::BG, UI::ACCENT);
        QCOMPARE(opaque.bg, UI::BG);
        QCOMPARE(opaque.bg.alpha(), 255);
        QCOMPARE(opaque.border, UI::ACCENT);
        // A radius is cut to whole units, not rounded: 18.7 gives 18 and not 19.
        QCOMPARE(ui.glass_style(18.7).radius_bottom_left, 18.0);
        const StyleBox dialog = ui.dialog_style(UI::OK);
        QCOMPARE(dialog.radius_top_right, 22.0);
        QCOMPARE(dialog.content_margin.left(), 14.0);
        QCOMPARE(dialog.shadow_size, 18.0);
        // alphaF() yields a float, so the literal is one too; as a double, 0.65 would be a
        // slightly different number.
        QCOMPARE(dialog.border.alphaF(), 0.65f);
        QCOMPARE(ui.button_style(UI::BG_PANEL, UI::BORDER).content_margin, QMarginsF(16, 12, 16, 12));
    }

    void label_fonts_and_heading_cache() {
        UI& ui = UI::instance();
        // Comparing addresses, not values, shows that the second call returns the kept font. The
        // third argument is part of the key, so a font that differs just there gets its own entry.
        QCOMPARE(&ui.heading_font(600, 96), &ui.heading_font(600, 96));
        QVERIFY(&ui.heading_font(600, 96, 1) != &ui.heading_font(600, 96));
        const QFont heading = ui.heading_font(600, 96);
        // The change of family lies between these two sizes: 15 units take the default font, 16
        // the heading font. A title takes the heading font even at 12.
        KitLabel* small = ui.make_label("Metall", 15);
        KitLabel* large = ui.make_label("Metall", 16);
        QCOMPARE(small->font().families(), ui.default_font().families());
        QCOMPARE(large->font().families(), heading.families());
        QCOMPARE(large->font().weight(), heading.weight());
        KitLabel* caption = ui.make_caption("Lager");
        // The capitals come from the font, so text() still returns the caption as it was written.
        QCOMPARE(caption->font().capitalization(), QFont::AllUppercase);
        QCOMPARE(caption->font().families(), ui.heading_font(600, 100, 1).families());
        KitLabel* title = ui.make_title("Werft", 12);
        QCOMPARE(title->font().families(), heading.families());
        // outline() hands back the label it was given, which lets calls be nested as in the markup
        // test.
        QCOMPARE(ui.outline(title, 4), title);
        QCOMPARE(title->outline_strength(), 4.0);
        // 15 canvas units at 0.75 points each.
        QCOMPARE(small->font().pixelSize(), 11);
        // Nothing here gave the labels a parent, so the test has to delete them itself.
        for (QWidget* w : {static_cast<QWidget*>(small), static_cast<QWidget*>(large),
                           static_cast<QWidget*>(caption), static_cast<QWidget*>(title)})
            delete w;
    }

    void labels_show_markup_as_plain_text() {
        UI& ui = UI::instance();
        const QString markup = "<b>Nova</b><img src=/etc/passwd>";
        // One label from each maker, and one passed through outline(), since each path has to set
        // the text format. QLabel's own default guesses the format and would read these tags as
        // rich text.
        const std::unique_ptr<KitLabel> labels[] = {
            std::unique_ptr<KitLabel>(ui.make_label(markup)),
            std::unique_ptr<KitLabel>(ui.make_caption(markup)),
            std::unique_ptr<KitLabel>(ui.make_title(markup)),
            std::unique_ptr<KitLabel>(ui.outline(ui.make_label(markup)))};
        for (const auto& label : labels) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), markup);
            // Laid out as the whole text, not as a bold "Nova" and a picture.
            QVERIFY(label->sizeHint().width() > label->fontMetrics().horizontalAdvance("<b>Nova</b><img"));
        }
    }

    // A wrapping label's height depends on its width, so an outline that is left out of
    // heightForWidth() would cut off the last line in a layout.
    void an_outlined_wrapping_label_asks_for_the_room_of_its_outline() {
        UI& ui = UI::instance();
        const QString text = "29 von 400 Systemen aufgeklärt · Sensorreichweite 3 (Spionagetechnik 0)";
        const std::unique_ptr<KitLabel> plain(ui.make_label(text, 11));
        const std::unique_ptr<KitLabel> outlined(ui.outline(ui.make_label(text, 11)));
        plain->setWordWrap(true);
        outlined->setWordWrap(true);
        // The outline adds the same room above and below, so half of the extra height is the room
        // on one side.
        const int room = (outlined->sizeHint() - plain->sizeHint()).height() / 2;
        // With a room of 0 the loop below would compare two equal labels and prove nothing.
        QVERIFY(room > 0);
        // At 120, for example, the outlined label gets 120 + 2 * room, which leaves 120 for the
        // words. Its line breaks then match those of the plain label, and the heights differ by 2
        // * room alone.
        for (const int width : {120, 200, 260, 800}) {
            // The outlined text wraps in the width left inside its room, and is that much taller.
            QCOMPARE(outlined->heightForWidth(width + 2 * room), plain->heightForWidth(width) + 2 * room);
        }
    }

    void labels_painted_alike_copy_a_kept_picture() {
        UI& ui = UI::instance();
        struct Case {
            const char* name;
            double outline;
            bool break_anywhere;
        };
        // The three cases cover the ways of drawing text: plain, with an outline, and broken at
        // any character. Each has to look the same when copied.
        for (const Case& c :
             {Case{"plain", 0, false}, Case{"outlined", 4, false}, Case{"breaking", 0, true}}) {
            // The stage lives on the stack and owns the label once it is parented, so both are
            // gone at the end of each round, before the root is.
            QWidget stage(root);
            // A filled, fixed background makes the pictures comparable: what differs between two
            // grabs comes from the label.
            stage.setAutoFillBackground(true);
            QPalette back = stage.palette();
            back.setColor(QPalette::Window, QColor("#203040"));
            stage.setPalette(back);
            stage.setGeometry(0, 0, 200, 80);
            KitLabel* label = ui.make_label("Metallmine Stufe 12", 15, UI::ACCENT);
            label->setParent(&stage);
            if (c.outline > 0) ui.outline(label, c.outline);
            label->setWordWrap(c.break_anywhere);
            label->set_break_anywhere(c.break_anywhere);
            label->setGeometry(10, 10, 180, 60);
            stage.show();
            // The first paint draws the text itself and is the reference for the copy.
            const QImage direct = stage.grab().toImage();
            QVERIFY2(!label->paints_from_picture(), c.name);
            // A second like paint comes first, then pending events are run, and the picture is
            // expected after that. Panels and buttons further down are expected to copy at the
            // second paint already.
            stage.grab();
            QCoreApplication::processEvents();
            QVERIFY2(label->paints_from_picture(), c.name);
            const QImage copied = stage.grab().toImage();
            const int worst = worst_difference(direct, copied);
            // Two levels per channel are allowed for the rounding of blended edges when the
            // picture is copied.
            QVERIFY2(worst <= 2, qPrintable(QString("%1: %2").arg(c.name).arg(worst)));
            // A new text paints anew: the kept picture is dropped.
            label->setText("Kristallmine");
            const QImage changed = stage.grab().toImage();
            QVERIFY2(!label->paints_from_picture(), c.name);
            QVERIFY2(changed != copied, c.name);
            stage.grab();
            QCoreApplication::processEvents();
            QVERIFY2(label->paints_from_picture(), c.name);
            // The picture in use again must show the new text. Equality with `copied` would mean
            // that the old one had come back.
            QVERIFY2(stage.grab().toImage() != copied, c.name);
        }
    }

    void elided_labels_cut_at_their_width_and_line_count() {
        std::unique_ptr<ElidedLabel> label(UI::instance().make_elided_label("Eine sehr lange Betreffzeile ohne Ende", 15));
        label->setParent(root);
        // setParent() hides a widget, so show() has to follow it. It also has to come before the
        // resizes, because a hidden widget gets its resize event no sooner than when it is shown.
        label->show();
        const QFontMetrics fm(label->font());
        const int whole = fm.horizontalAdvance(label->full_text());
        // The hint asks for the whole text while the minimum is 1, so a layout can squeeze the
        // label and leave the cutting to it.
        QVERIFY(label->sizeHint().width() > whole);
        QCOMPARE(label->minimumSizeHint().width(), 1);
        label->resize(whole + 10, 30);
        QCOMPARE(label->text(), label->full_text());
        // Half the width forces a cut. text() then holds the shortened form, while full_text()
        // keeps the whole for a later, wider size.
        label->resize(whole / 2, 30);
        QVERIFY(label->text().endsWith(QString::fromUtf8("…")));
        QVERIFY(fm.horizontalAdvance(label->text()) <= label->contentsRect().width());
        QCOMPARE(label->full_text(), QString("Eine sehr lange Betreffzeile ohne Ende"));
        // Two lines: the first breaks at a word, the second ends in the ellipsis.
        const QString two = ElidedLabel::elide(label->full_text(), label->font(), whole / 3, 2);
        const QStringList lines = two.split('\n');
        QCOMPARE(lines.size(), 2);
        // The first line is an unchanged start of the text, with no ellipsis or hyphen added.
        QVERIFY(label->full_text().startsWith(lines[0]));
        QVERIFY(lines[1].endsWith(QString::fromUtf8("…")));
        QCOMPARE(ElidedLabel::elide("kurz", label->font(), whole, 2), QString("kurz"));
        // The label is still at half width, but "neu" fits, so no ellipsis from the former text
        // may remain.
        label->set_full_text("neu");
        QCOMPARE(label->text(), QString("neu"));
    }

    void captions_write_sharp_s_as_ss_in_capitals() {
        UI& ui = UI::instance();
        // Both ways of drawing are tried, as the outlined one must spell the letter out too.
        for (const double outline : {0.0, 4.0}) {
            QWidget stage(root);
            stage.setAutoFillBackground(true);
            stage.setGeometry(0, 0, 300, 80);
            KitLabel* sharp = ui.make_caption(QString::fromUtf8("Heiß · 83 °C"), 11);
            // The reference is spelled with SS by hand, so equal size and equal picture prove the
            // replacement.
            KitLabel* spelled = ui.make_caption("HEISS · 83 °C", 11);
            for (KitLabel* l : {sharp, spelled}) {
                l->setParent(&stage);
                if (outline > 0) ui.outline(l, outline);
            }
            // The text stays as it was set; only the picture and the room it asks for change.
            QCOMPARE(sharp->text(), QString::fromUtf8("Heiß · 83 °C"));
            QCOMPARE(sharp->sizeHint(), spelled->sizeHint());
            // The two labels stand 40 points apart on one stage, which lets a single grab hold
            // both for the comparison below.
            sharp->setGeometry(QRect(QPoint(0, 0), sharp->sizeHint()));
            spelled->setGeometry(QRect(QPoint(0, 40), spelled->sizeHint()));
            stage.show();
            const QImage picture = stage.grab().toImage();
            const QSize size = sharp->sizeHint();
            const int worst = worst_difference(picture.copy(QRect(QPoint(0, 0), size)),
                                               picture.copy(QRect(QPoint(0, 40), size)));
            QVERIFY2(worst <= 2, qPrintable(QString("outline %1: %2").arg(outline).arg(worst)));
        }
    }

    void small_panels_painted_alike_copy_a_kept_picture() {
        UI& ui = UI::instance();
        // The size decides: a panel of 120 points a side is kept as a picture, one of 300 is drawn
        // each time. The large one runs through the same checks to show that it looks right
        // without a copy.
        for (const auto& [side, keeps] : QList<QPair<int, bool>>{{120, true}, {300, false}}) {
            QWidget stage(root);
            stage.setGeometry(0, 0, side + 20, side + 20);
            KitPanel* panel = ui.make_panel(UI::BG_PANEL_HIGH);
            panel->setParent(&stage);
            panel->set_style(ui.panel_style(UI::BG_PANEL_HIGH, UI::ACCENT));
            panel->setGeometry(10, 10, side, side);
            stage.show();
            const QImage direct = stage.grab().toImage();
            QVERIFY(!panel->paints_from_picture());
            // For the large panel this is a second direct paint, so the comparison with `direct`
            // has to hold there as well.
            const QImage copied = stage.grab().toImage();
            QCOMPARE(panel->paints_from_picture(), keeps);
            QVERIFY(worst_difference(direct, copied) <= 2);
            // A new style paints anew.
            panel->set_style(ui.panel_style(UI::BG_PANEL_HIGH, UI::DANGER));
            const QImage restyled = stage.grab().toImage();
            QVERIFY(!panel->paints_from_picture());
            // Just the border colour differs, ACCENT against DANGER. More than 20 levels is far
            // beyond the 2 allowed for rounding, so an old picture could not pass.
            QVERIFY(worst_difference(restyled, copied) > 20);
        }
    }

    void buttons_painted_alike_copy_a_kept_picture() {
        UI& ui = UI::instance();
        QWidget stage(root);
        stage.setGeometry(0, 0, 220, 80);
        KitButton* button = ui.make_button("Bauen");
        button->setParent(&stage);
        button->setGeometry(10, 10, 200, 60);
        stage.show();
        const QImage direct = stage.grab().toImage();
        QVERIFY(!button->paints_from_picture());
        const QImage copied = stage.grab().toImage();
        QVERIFY(button->paints_from_picture());
        QVERIFY(worst_difference(direct, copied) <= 2);
        // A new text, a new state or a pressed (scaling) face paints anew.
        const auto paints_anew = [&](const char* what) {
            const QImage changed = stage.grab().toImage();
            QVERIFY2(!button->paints_from_picture(), what);
            QVERIFY2(worst_difference(changed, copied) > 20, what);
        };
        button->setText("Abbrechen");
        paints_anew("text");
        button->setText("Bauen");
        // Two like paints build the kept picture again. Without one in use, the check that the
        // next change drops it would prove nothing.
        stage.grab();
        stage.grab();
        QVERIFY(button->paints_from_picture());
        button->setEnabled(false);
        paints_anew("disabled");
        button->setEnabled(true);
        stage.grab();
        stage.grab();
        QVERIFY(button->paints_from_picture());
        button->set_box(KitButton::Normal, ui.panel_style(UI::BG_PANEL_HIGH, UI::DANGER));
        paints_anew("box");
        // The new box stays on from here. The pressed face is therefore compared with a fresh grab
        // at scale 1.0 and not with `copied`, which shows the old box.
        button->set_scale(0.94);
        const QImage pressed = stage.grab().toImage();
        button->set_scale(1.0);
        QVERIFY(worst_difference(pressed, stage.grab().toImage()) > 20);
    }

    void button_drag_guard_by_canvas_units() {
        UI& ui = UI::instance();
        // Counts the presses, as each one takes the next voice. It can start at 0 because no slot
        // above presses a button.
        int voice = 0;
        // The drag limit is in canvas units: 12 units are 9 points at 0.75 and cancel the click,
        // 11 are 8.25, cut to 8, and still count.
        for (const auto& [moved, fires] : QList<QPair<double, bool>>{{12, false}, {11, true}}) {
            KitButton* b = ui.make_button("Bauen", UI::ACCENT, "ui_confirm");
            b->setParent(root);
            b->setGeometry(10, 10, 300, 60);
            b->show();
            QCOMPARE(b->minimumHeight(), ui.to_points(59)); // tap() at unit 0.75 beats 48
            QSignalSpy clicked(b, &QAbstractButton::clicked);
            const QPoint down(20, 30);
            QTest::mousePress(b, Qt::LeftButton, {}, down);
            QVERIFY(b->isDown());
            // The sound plays on going down, whatever the release turns out to be.
            QCOMPARE(ui.sfx_voices().at(voice++)->path(), QString("assets/game/sfx/ui_confirm.mp3"));
            // The cut to whole points goes downwards, so the pointer never moves further than the
            // units in the table say.
            const QPoint up = down + QPoint(int(ui.to_points_f(moved)), 0);
            QTest::mouseMove(b, up);
            QTest::mouseRelease(b, Qt::LeftButton, {}, up);
            QCOMPARE(clicked.count(), fires ? 1 : 0);
            QVERIFY(!b->isDown());
            // Thirty frames are enough for the press animation to end. A cancelled click has to
            // return to full size just like a real one.
            FrameLoop::instance().step(30);
            QCOMPARE(b->scale(), 1.0);
            // The next round puts its button in the same place, so this one has to go first.
            delete b;
        }
    }

    void button_press_scales_down_and_springs_back() {
        KitButton* b = UI::instance().make_button("Senden");
        b->setParent(root);
        b->setGeometry(10, 10, 200, 60);
        b->show();
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 30));
        // Frames are stepped by hand, so the animation is checked at known points without waiting.
        // Six are enough to reach the pressed size.
        FrameLoop::instance().step(6);
        QCOMPARE(b->scale(), 0.94);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 30));
        // Six frames after the release the scale is still beyond 1.0; twelve more, 18 in all,
        // bring it to rest.
        FrameLoop::instance().step(6);
        QVERIFY(b->scale() > 1.0); // overshoot of the back easing
        FrameLoop::instance().step(12);
        QCOMPARE(b->scale(), 1.0);
        delete b;
    }

    void icon_button_is_at_least_tap_sized() {
        UI& ui = UI::instance();
        KitButton* b = ui.make_icon_button(QImage(), 30);
        // 30 units are asked for, but tap() is 59 at this unit, which makes 44 points a side. The
        // equal maximum below keeps a layout from stretching the button.
        QCOMPARE(b->minimumSize(), QSize(ui.to_points(ui.tap()), ui.to_points(ui.tap())));
        QCOMPARE(b->maximumSize(), b->minimumSize());
        QCOMPARE(b->sound(), QString("ui_click"));
        delete b;
    }

    void root_theme_styles_plain_controls() {
        // A bare Qt button, not one from the kit: its look can come from the root and the
        // application alone.
        auto* plain = new QPushButton("Plain", root);
        plain->resize(160, 48);
        plain->show();
        // The pixel checked below is 8 from the left at half of the 48 height, on the face and
        // clear of the centred word.
        const QImage shot = plain->grab().toImage();
        // A dark glass face instead of the platform's light button.
        QVERIFY(QColor(shot.pixel(8, 24)).lightness() < 100);
        QCOMPARE(plain->font().families(), UI::instance().heading_font(600, 98).families());
        QCOMPARE(QApplication::palette().color(QPalette::WindowText), UI::TEXT);
        delete plain;
    }

    void resize_that_changes_the_unit_lays_out_again() {
        UI& ui = UI::instance();
        // Counting the signal shows when the unit really changed, which not every resize does.
        QSignalSpy changed(&ui, &UI::units_changed);
        auto* box = new QWidget(root);
        auto* row = new QHBoxLayout(box);
        // Margins and spacing go through the UI object, not straight to the layout, so that it can
        // work them out again from the same canvas units: spacing 8 is 6 points at 0.75 and 8 at
        // 1.0.
        ui.set_margins(row, 20);
        ui.set_spacing(row, 8);
        KitLabel* label = ui.make_label("Kristall", 20);
        row->addWidget(label);
        KitPanel* panel = ui.make_panel();
        row->addWidget(panel);
        KitButton* button = ui.make_button("Start");
        row->addWidget(button);
        // 20 units at 0.75.
        QCOMPARE(label->font().pixelSize(), 15);
        QCOMPARE(button->minimumHeight(), 44); // tap() of 59 units at 0.75

        root->resize(520, 900); // unit 1.0
        QCOMPARE(changed.count(), 1);
        // At unit 1.0 the canvas has as many units as the window has points.
        QCOMPARE(ui.canvas_size(), QSize(520, 900));
        QCOMPARE(label->font().pixelSize(), 20);
        QCOMPARE(row->contentsMargins(), QMargins(20, 20, 20, 20));
        QCOMPARE(row->spacing(), 8);
        QCOMPARE(panel->contentsMargins(), QMargins(12, 12, 12, 12));
        QCOMPARE(button->minimumHeight(), 48); // 48 units beat tap() of 44

        root->resize(1040, 1800); // still unit 1.0: nothing to lay out again
        QCOMPARE(changed.count(), 1);
        // The unit stops at 1.0, so a larger window gets more canvas instead of larger controls.
        QCOMPARE(ui.canvas_size(), QSize(1040, 1800));

        // Back to the size the other slots expect. The values must return to their first state,
        // which they would not if each change scaled the last rounded result.
        root->resize(390, 844);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(label->font().pixelSize(), 15);
        QCOMPARE(row->spacing(), 6);
        QCOMPARE(panel->contentsMargins(), QMargins(9, 9, 9, 9));
        // 844 / 0.75 = 1125.33, cut to 1125.
        QCOMPARE(ui.canvas_size(), QSize(520, 1125));
        // addWidget() made the label, panel and button children of the box, so they go with it.
        delete box;
    }
};

ORBANEL_TEST_MAIN(TestUiKit)
#include "test_ui_kit.moc"
