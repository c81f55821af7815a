/*
 * Plays one medal's entrance and copies the widget's picture into a strip as the stage's clock
 * passes each entry of STRIP_TIMES. The frame loop drives it all through _frame, which waits,
 * opens the stage once, then captures at most one cell per frame until the strip is full and can
 * be saved. _captured is at once the count of cells taken, the index of the next moment and the
 * next column.
 */
#include "medal_film_strip.h"

#include "console.h"
#include "frame_loop.h"
#include "kit_openers.h"
#include "medal_stage.h"
#include "offline_rules.h"
#include "offline_run.h"
#include "user_args.h"

#include <QPainter>
#include <cmath>

namespace orl = offline_rules;

MedalFilmStrip::MedalFilmStrip(QWidget* parent) : QWidget(parent) {
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &MedalFilmStrip::_frame);
}

void MedalFilmStrip::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), GROUND);
}

void MedalFilmStrip::_frame() {
    // _finish sets this, so a frame that arrives afterwards cannot save or finish a second time.
    if (_done) return;
    if (!_stage) {
        // With START_FRAMES at 6, five frames only count and the sixth opens the stage.
        if (++_frames < START_FRAMES) return;
        if (!_open()) _finish(EXIT_FAILURE);
        return;
    }
    // The moments are read on the stage's own clock, so each picture shows the medal at its moment
    // (the stage starts a frame after it is made, and the first frames of a run are long).
    if (_out.isEmpty() || _captured >= orl::STRIP_TIMES.size() || _stage->clock() < orl::STRIP_TIMES[_captured])
        return;
    if (!_capture()) return _finish(EXIT_FAILURE);
    if (_captured < orl::STRIP_TIMES.size()) return;
    if (!offline_run::save(_strip, _out)) return _finish(EXIT_FAILURE);
    console_line("STREIFEN " + _out);
    _finish(EXIT_SUCCESS);
}

bool MedalFilmStrip::_open() {
    if (!MedalStage::available()) {
        console_warning("Modell fehlt: " + MedalStage::model_path());
        return false;
    }
    if (!offline_run::gl_ready()) return false;
    _out = UserArgs::last_value("--out=").value_or(QString());
    const auto rank = UserArgs::last_value("--rang=");
    const QString symbol = rank ? QStringLiteral("rank") : UserArgs::last_value("--zeichen=").value_or("star");
    bool ok = false;
    const int tier = UserArgs::last_value("--stufe=").value_or("2").toInt(&ok);
    _stage = new MedalStage(this);
    _stage->symbol = medal_timeline::symbol_or_star(symbol);
    // Text that is no number gives gold; a number goes through clamp_tier.
    _stage->tier = ok ? medal_timeline::clamp_tier(tier) : MedalStage::GOLD;
    const auto& glow_for = kit_openers().glow_for;
    _stage->glow = glow_for ? glow_for(_stage->symbol) : orl::medal_glow(_stage->symbol);
    if (rank) {
        _stage->wings = _stage->crest = true;
        _stage->label = *rank;
    }
    const int side = std::max(std::min(width(), height()), 16);
    // A rank medal gets a wider stage: a side of 500 gives 680 x 500. Where that is wider than the
    // widget, _capture cuts it to the grabbed picture.
    _stage->setGeometry(0, 0, rank ? int(std::round(side * 1.36)) : side, side);
    connect(_stage, &MedalStage::settled, this,
            [this] { console_line(QString::asprintf("AUFGESETZT bei %.2f s", _stage->clock())); });
    _stage->show();
    return true;
}

bool MedalFilmStrip::_capture() {
    // The stage's picture of this moment, not the frame before (a drawing stage reads back late).
    _stage->draw_now();
    QImage picture = grab().toImage();
    // A grabbed picture carries the screen's pixel ratio, and the painter would shrink it by that.
    // At 1 it is drawn pixel for pixel, matching the cut, which is in device pixels.
    picture.setDevicePixelRatio(1);
    const double dpr = devicePixelRatioF();
    const QRect cut = QRect(0, 0, int(std::round(_stage->width() * dpr)), int(std::round(_stage->height() * dpr)))
                          .intersected(picture.rect());
    if (cut.isEmpty()) {
        console_warning("Kein Bild des Streifens");
        return false;
    }
    // The first capture fixes the cell width and the strip's size; later cells are placed by that
    // width, the third at 2 * _cell.
    if (_strip.isNull()) {
        _cell = cut.width();
        _strip = QImage(_cell * int(orl::STRIP_TIMES.size()), cut.height(), picture.format());
        _strip.fill(Qt::transparent);
    }
    QPainter p(&_strip);
    // Replaces the strip's pixels, alpha included, instead of blending over them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(_cell * _captured, 0), picture.copy(cut));
    _moments << _stage->clock();
    ++_captured;
    return true;
}

void MedalFilmStrip::_finish(int code) {
    _done = true;
    emit finished(code);
    offline_run::exit_program(code);
}
