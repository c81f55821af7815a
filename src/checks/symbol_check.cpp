/*
 * Prints the coverage verdict and builds the sample column in the constructor, before any frame is
 * counted. The verdict does not touch the exit code, which tells only whether the picture was
 * saved. Without --shot= this class never calls finish(), so the window stays open for viewing.
 */
#include "symbol_check.h"

#include "console.h"
#include "kit_button.h"
#include "kit_label.h"
#include "symbol_check_rules.h"
#include "ui.h"
#include "user_args.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

using namespace symbol_check_rules;

SymbolCheck::SymbolCheck(QWidget* parent) : CheckScene(parent) {
    _shot = UserArgs::first_value("--shot=").value_or(QString());
    // Asks the fallback family itself, since a label would silently borrow a glyph from some other
    // font.
    const QString family = symbol_family(UI::instance().default_font());
    console_line(verdict(missing(SYMBOLS, [&family](char32_t c) { return family_covers(family, c); })));

    UI& ui = UI::instance();
    auto* column = new QVBoxLayout(this);
    ui.set_margins(column, 16, 12, 16, 12);
    ui.set_spacing(column, 8);
    for (double size : SIZES) {
        for (const QString& line : SAMPLES) {
            KitLabel* label = ui.make_label(line, size, UI::TEXT);
            label->setWordWrap(true);
            column->addWidget(label);
        }
    }
    column->addWidget(ui.make_button(QStringLiteral("✕")), 0, Qt::AlignLeft);
    column->addStretch(1);
}

void SymbolCheck::check_frame(int frame) {
    if (_shot.isEmpty() || frame != SHOT_FRAME) return;
    if (!save_picture(_shot)) {
        finish(EXIT_FAILURE);
        return;
    }
    console_line("SHOT " + _shot);
    finish(EXIT_SUCCESS);
}

// Fills the ground with the interface's background colour, so that the picture shows the symbols
// on it.
void SymbolCheck::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), UI::BG);
}
