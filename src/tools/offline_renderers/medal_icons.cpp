/*
 * Photographs the medals one cell at a time as a chain of steps. Begin reads the options and
 * prepares the sheet, then Open, Draw and Take repeat for each index, and Free saves the sheet and
 * ends the run. _index holds symbol and tier together, so _open_cell and _take_cell must split it
 * the same way, and it moves on only once the cell is taken.
 */
#include "medal_icons.h"

#include "console.h"
#include "image_tools.h"
#include "medal_stage.h"
#include "offline_rules.h"
#include "offline_run.h"
#include "resources.h"
#include "user_args.h"

#include <cmath>

#include <QDir>
#include <QPainter>

namespace orl = offline_rules;

namespace {
constexpr int TIERS = 3;
constexpr int SETTLE_FRAMES = 8;
} // namespace

MedalIcons::MedalIcons(QWidget* parent) : PictureRun(parent) {}

void MedalIcons::_next() {
    switch (_step) {
    case Step::Begin:
        if (!_begin()) return _finish(EXIT_FAILURE);
        _step = Step::Open;
        break;
    case Step::Open:
        _open_cell();
        _wait_frames(SETTLE_FRAMES);
        _step = Step::Draw;
        break;
    case Step::Draw:
        _stage->draw_now();
        _wait_frames(1);
        _step = Step::Take;
        break;
    case Step::Take:
        if (!_take_cell()) return _finish(EXIT_FAILURE);
        delete _stage;
        // Cleared because _finish deletes whatever stage is left and must not free this one again.
        _stage = nullptr;
        _wait_frames(1);
        _step = ++_index < MedalStage::SYMBOLS.size() * TIERS ? Step::Open : Step::Free;
        break;
    case Step::Free:
        if (!_sheet_path.isEmpty()) {
            if (!offline_run::save(_sheet, _sheet_path)) return _finish(EXIT_FAILURE);
            console_line("BOGEN " + _sheet_path);
        }
        console_line(QString("FERTIG %1 Bilder in %2").arg(_written).arg(_folder));
        _finish(EXIT_SUCCESS);
        break;
    }
}

bool MedalIcons::_begin() {
    if (!MedalStage::available()) {
        console_warning("Modell fehlt: " + MedalStage::model_path());
        return false;
    }
    if (!offline_run::gl_ready()) return false;
    const auto gross = UserArgs::last_value("--gross=");
    _cell_size = orl::medal_cell(gross);
    _singles = orl::medal_singles(gross);
    _sheet_path = UserArgs::last_value("--bogen=").value_or(QString());
    _folder = orl::out_folder(Resources::root(), UserArgs::last_value("--ordner="));
    QDir().mkpath(_folder);
    // Without a sheet path _sheet stays null, which is how _take_cell knows to skip the painting.
    if (!_sheet_path.isEmpty()) {
        _sheet = QImage(_cell_size * MedalStage::SYMBOLS.size(), _cell_size * TIERS, QImage::Format_RGBA8888_Premultiplied);
        _sheet.fill(SHEET);
    }
    return true;
}

void MedalIcons::_open_cell() {
    // With three tiers to a symbol, index 7 is symbol 2 in tier 1.
    const QString symbol = MedalStage::SYMBOLS[_index / TIERS];
    _stage = new MedalStage(this);
    _stage->symbol = symbol;
    _stage->tier = _index % TIERS;
    _stage->glow = orl::medal_glow(symbol);
    _stage->still = true;
    _stage->effects = false;
    if (symbol == "rank") {
        _stage->wings = _stage->crest = true;
        _stage->still_turn = QPointF(0, 0);
        // The rank medal bears a text just when a sheet is made; otherwise its label is empty.
        _stage->label = _sheet_path.isEmpty() ? QString() : QStringLiteral("23");
    }
    // Twice the cell size in device pixels, divided by the ratio because setGeometry takes logical
    // ones: a cell of 256 at ratio 2 gives a side of 256, which is 512 on the device.
    const double side = 2.0 * _cell_size / devicePixelRatioF();
    _stage->setGeometry(0, 0, int(std::round(side)), int(std::round(side)));
    _stage->show();
}

bool MedalIcons::_take_cell() {
    const QString symbol = MedalStage::SYMBOLS[_index / TIERS];
    const int tier = _index % TIERS;
    const QImage picture = _stage->snapshot();
    if (picture.isNull()) {
        console_warning("Kein Bild der Medaille: " + symbol);
        return false;
    }
    const QImage cell = ImageTools::resize_lanczos(picture, QSize(_cell_size, _cell_size));
    if (!_sheet.isNull()) {
        QPainter p(&_sheet);
        // Symbols run across and tiers down: with cells of 100, symbol 2 in tier 1 lands at (200,
        // 100).
        p.drawImage(QPoint(_index / TIERS * _cell_size, tier * _cell_size), cell);
    }
    // A picture the rules leave out is no failure: the cell counts as taken and _written stays as
    // it was.
    if (_singles && orl::medal_saved(symbol, tier)) {
        if (!offline_run::save(cell, QDir(_folder).filePath(orl::medal_file(symbol, tier)))) return false;
        ++_written;
    }
    return true;
}

// Also reached with no stage, from Begin and Free, where deleting null does nothing.
void MedalIcons::_finish(int code) {
    delete _stage;
    _stage = nullptr;
    _end(code);
}
