// Rendered check of the symbol font: "✕" in a themed button of the default font and in a heading
// label comes from the symbol font, and shows in a picture of each.
#include "kit_button.h"
#include "kit_label.h"
#include "resources.h"
#include "test_support.h"
#include "ui_root_window.h"
#include "ui.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace {

// Families of the fonts that actually draw `text` in `font`.
QStringList drawing_families(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families;
}

// Pixels of `image` inside `area` that are brighter than the button's face.
int bright_pixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)).lightness() > 150) ++n;
    return n;
}

} // namespace

class TestUiSymbolFont : public QObject {
    Q_OBJECT
    QWidget* root = nullptr;

private slots:
    void initTestCase() { root = make_ui_root(QSize(520, 900)); }

    void cleanupTestCase() { delete root; }

    void symbol_font_draws_the_cross_in_a_button_and_a_heading_label() {
        // The font files come with the resource tree; without them this check must fail.
        QVERIFY2(Resources::exists(UI::SYMBOL_FONT), "assets/fonts/orbanel_symbols.ttf is missing");
        const QStringList symbol = Resources::font_families(UI::SYMBOL_FONT);
        QVERIFY(!symbol.isEmpty());
        UI& ui = UI::instance();
        QCOMPARE(ui.default_font().families().value(1), symbol.first());

        KitButton* button = ui.make_button("✕");
        ui.set_font(button, ui.default_font(), 24);
        KitLabel* heading = ui.make_title("✕", 28);
        QCOMPARE(drawing_families("✕", button->font()), QStringList{symbol.first()});
        QCOMPARE(drawing_families("✕", heading->font()), QStringList{symbol.first()});

        for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(heading)}) {
            w->setParent(root);
            w->resize(120, 70);
            w->show();
            const QImage shot = w->grab().toImage();
            // The glyph lights up the middle; the themed face alone stays dark.
            QVERIFY2(bright_pixels(shot, QRect(40, 15, 40, 40)) > 20,
                     qPrintable(w->metaObject()->className()));
            delete w;
        }
    }
};

ORBANEL_TEST_MAIN(TestUiSymbolFont)
#include "test_ui_symbol_font.moc"
