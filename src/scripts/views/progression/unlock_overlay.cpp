/*
 * Queues unlock reveals and plays them one after another, each as a layer that animates itself on
 * the frame clock. The show calls put entries into a shared static queue and pump it; the pump
 * starts a coroutine that may wait for the achievement catalogue, works out symbol and tier, and
 * adds an UnlockReveal. The reveal runs from medal entrance through settling, when the card fades
 * in, to closing, and its finished signal pumps the queue again. The running flag spans that whole
 * cycle, so every exit from the coroutine that shows nothing has to clear it.
 */
#include "unlock_overlay.h"

#include "achievement_look.h"
#include "api.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "picture_box.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <cmath>

namespace ur = unlock_rules;

// Shared by all hosts: whichever host pumps next gets the first entry, no matter which host queued
// it.
QList<ur::Entry> UnlockOverlay::_queue;
bool UnlockOverlay::_running = false;
// Set once the catalogue has been requested, so a catalogue that fails to arrive delays one reveal
// and not each later one.
bool UnlockOverlay::_asked = false;
bool UnlockOverlay::_probe_done = false;

namespace {
// Tests the visibility of the host's window, not of the host itself, so a host on a hidden page
// still counts. A null pointer gives false, which covers a QPointer whose widget has been freed.
bool in_tree(const QWidget* host) {
    return host && host->window()->isVisible();
}
double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
// The clamp lets callers pass raw time quotients: before the start they get the curve's first
// value, after the end its last.
double ease(QEasingCurve::Type type, double t) {
    return QEasingCurve(type).valueForProgress(clamp01(t));
}
QColor toward_white(const QColor& c, double t) {
    return QColor::fromRgbF(c.redF() + (1 - c.redF()) * t, c.greenF() + (1 - c.greenF()) * t,
                            c.blueF() + (1 - c.blueF()) * t, c.alphaF());
}
// Amounts of zero or of a non-numeric type do not count, so a reward object holding only zeros
// adds no reward line to the card.
bool has_reward_content(const QJsonObject& r) {
    for (const char* key : {"metal", "crystal", "deuterium", "percent", "hours"})
        if (r.value(key).toDouble() > 0) return true;
    return r.value("ships").isObject() && !r.value("ships").toObject().isEmpty();
}

// The countdown line: a bar that shrinks toward its left end.
class CountdownLine : public QWidget {
public:
    CountdownLine(const QColor& tone) : _tone(tone) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        UI::instance().set_fixed_height(this, 2);
    }
    void set_fraction(double f) {
        _fraction = f;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor c = _tone;
        c.setAlphaF(0.55);
        p.fillRect(QRectF(0, 0, width() * _fraction, height()), c);
    }

private:
    QColor _tone;
    double _fraction = 1;
};
} // namespace

// ---- Queue ----

void UnlockOverlay::show_achievements(QWidget* host, const QJsonArray& unlocked) {
    // The batch is numbered on its own, so the "1 / 3" counter refers to this call and not to
    // whatever else is waiting in the queue.
    const ur::Batch b = ur::batch(unlocked);
    if (b.more > 0 && GameState::exists())
        GameState::instance().notice(QString::fromUtf8("… und %1 weitere Erfolge").arg(b.more), UI::OK);
    _queue.append(b.entries);
    _pump(host);
}

// Prepending puts the promotion ahead of waiting achievements, but a reveal already on screen
// finishes first. The value "rang" needs no detour, because the ordinary path already shows a
// promotion.
void UnlockOverlay::show_rank(QWidget* host, const QJsonObject& rank, int from) {
    const QString probe = UserArgs::first_value("--einblendung=").value_or(QString());
    if (!_probe_done && !probe.isEmpty() && probe != "rang") {
        // Set before the probe starts, so the next promotion takes the normal path.
        _probe_done = true;
        _probe(host, probe, rank, from);
        return;
    }
    _queue.prepend(ur::Entry{"rank", rank, 0, 0, from});
    _pump(host);
}

void UnlockOverlay::show_medal(QWidget* host, const QJsonObject& achievement) {
    _queue.prepend(ur::Entry{"view", achievement});
    _pump(host);
}

// Does not touch a reveal that is already on screen; its finished signal still leads to _closed
// and another pump.
void UnlockOverlay::_reset() {
    _queue.clear();
    _running = _asked = _probe_done = false;
}

// Safe to call after every change of the queue: it does nothing while a reveal runs, since _closed
// pumps again afterwards. Without a visible window the whole queue is dropped, so old unlocks do
// not pop up later.
void UnlockOverlay::_pump(QWidget* host) {
    if (_running || _queue.isEmpty()) return;
    if (!in_tree(host)) {
        _queue.clear();
        return;
    }
    _running = true;
    _run(host);
}

// Takes the host as a QPointer because it can be freed during a co_await. The entry is a copy held
// in the coroutine, so changes to the queue during the wait do not affect it.
QCoro::Task<> UnlockOverlay::_run(QPointer<QWidget> host) {
    const ur::Entry entry = _queue.takeFirst();
    const QJsonObject& a = entry.data;
    // Waiting only pays off for an achievement record that carries neither kind nor group, as the
    // symbol would otherwise have to come from the catalogue. Ranks and medal views skip this.
    if (entry.art == "achievement" && !_asked && !AchievementLook::has_catalogue() &&
        a.value("kind").toString().isEmpty() && a.value("group").toString().isEmpty()) {
        _asked = true;
        AchievementLook::load_catalogue();
        double waited = 0;
        // Waits frame by frame and adds up the frame times; after CATALOGUE_WAIT the reveal goes
        // ahead with what the record itself offers. _running stays true meanwhile, so other calls
        // only add to the queue.
        while (!AchievementLook::has_catalogue() && waited < ur::CATALOGUE_WAIT) {
            co_await next_frame();
            if (!in_tree(host)) {
                _running = false;
                _queue.clear();
                co_return;
            }
            waited += FrameLoop::instance().delta();
        }
    }
    if (!in_tree(host)) {
        _running = false;
        _queue.clear();
        co_return;
    }
    const ur::Look look = ur::look_for(entry, entry.art == "rank" ? std::nullopt : AchievementLook::known(a.value("id").toInt()));
    auto* reveal = new UnlockReveal(host, entry, look);
    // The host is captured as a QPointer by value, so a host freed during the reveal arrives in
    // _closed as null and the pump clears the queue.
    QObject::connect(reveal, &UnlockReveal::finished, [host] { _closed(host); });
    OverlayLayer::of(host)->add(reveal, Z);
    NodeGroups::add(reveal, GROUP);
    reveal->show();
}

// The flag must fall before the pump, which otherwise returns at once and leaves the remaining
// entries waiting.
void UnlockOverlay::_closed(QPointer<QWidget> host) {
    _running = false;
    _pump(host);
}

// Builds sample reveals from the fetched achievement list, split into those with a reward_kind and
// those without. "erfolg" prefers one with a reward, "schlicht" shows one without, and any other
// value gives the promotion followed by a mix. A failed request counts as an empty list.
QCoro::Task<> UnlockOverlay::_probe(QPointer<QWidget> host, QString kind, QJsonObject rank, int from) {
    const RequestResult reply = co_await Api::instance().achievements();
    // The host may have gone while the request was under way.
    if (!host) co_return;
    QJsonArray rewarded, plain;
    const QJsonArray list = reply.ok ? reply.data.toObject().value("achievements").toArray() : QJsonArray{};
    for (const QJsonValue& v : list) {
        const QJsonObject a = v.toObject();
        // Copies selected fields only, leaving out kind and group, so these samples go through the
        // catalogue lookup in _run.
        QJsonObject r{{"id", a.value("id")}, {"title", a.value("title")}, {"descr", a.value("descr")},
                      {"points", a.value("points")}, {"reward", a.value("reward").toObject()}};
        if (!a.value("reward_kind").toString().isEmpty()) {
            r["reward_kind"] = a.value("reward_kind");
            r["reward_name"] = a.value("reward_name");
            rewarded.append(r);
        } else {
            plain.append(r);
        }
    }
    if (kind == "erfolg") {
        if (!rewarded.isEmpty()) show_achievements(host, QJsonArray{rewarded.first()});
        else if (!plain.isEmpty()) show_achievements(host, QJsonArray{plain.first()});
        co_return;
    }
    if (kind == "schlicht") {
        if (!plain.isEmpty()) show_achievements(host, QJsonArray{plain.first()});
        co_return;
    }
    // Queued without a pump, because show_achievements below pumps even when the mix is empty; the
    // promotion therefore appears in either case.
    _queue.prepend(ur::Entry{"rank", rank, 0, 0, from});
    QJsonArray mix;
    // Picks from the lower, middle and upper part of the list: with 11 entries the indices are 1,
    // 5 and 8. A list of one entry yields that entry three times.
    if (!plain.isEmpty())
        for (const double s : {0.1, 0.5, 0.85})
            mix.append(plain[int(s * (plain.size() - 1))]);
    if (!rewarded.isEmpty()) mix.append(rewarded[int(rewarded.size() * 0.5)]);
    show_achievements(host, mix);
}

// ---- Reveal ----

UnlockReveal::UnlockReveal(QWidget* host, const ur::Entry& entry, const ur::Look& look)
    : _host(host), _entry(entry), _look(look) {
    _view = entry.art == "view";
    // Width of the medal area relative to its height; a promotion needs the extra width for the
    // wings set on the stage below.
    _aspect = entry.art == "rank" ? 1.36 : 1.0;
    if (UserArgs::has("--einblendung-halten")) _hold = ur::LONG_HOLD_SECONDS;
    // A medal view of an achievement not yet earned, shown dimmed and without effects.
    const bool open_view = _view && !entry.data.value("earned").toBool(false);
    // The factory may be unset or may return null; both lead to the flat picture, which paintEvent
    // then draws itself.
    if (const auto& make = kit_openers().medal_stage) _stage = make(look.symbol, look.tier);
    if (_stage) {
        _stage->setParent(this);
        MedalLook m;
        m.glow = look.glow;
        m.wings = m.crest = entry.art == "rank";
        if (entry.art == "rank") m.label = QString::number(entry.data.value("rank").toInt(1));
        m.dimmed = open_view;
        m.effects = !open_view;
        _stage->set_look(m);
        _stage->setAttribute(Qt::WA_TransparentForMouseEvents);
        // With a stage, the stage decides when the medal has come to rest; without one, on_frame
        // calls settle after a fixed time.
        connect(_stage, &MedalStageView::settled, this, &UnlockReveal::settle);
    } else {
        _flat = AchievementLook::texture(look.symbol, look.tier);
        // Darkens the picture toward a cool blue for the unearned state. Multiply also colours the
        // transparent pixels, so DestinationIn afterwards cuts the result back to the alpha of the
        // original picture.
        if (open_view && !_flat.isNull()) {
            QImage tinted = _flat.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter p(&tinted);
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.fillRect(tinted.rect(), QColor::fromRgbF(0.55f, 0.62f, 0.76f));
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, _flat);
            _flat = tinted;
        }
    }
    build_card();
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &UnlockReveal::on_frame);
}

// Returns a full-width row with the pill centred between two stretches. The Maximum size policy
// keeps the panel at the width of its text. The fill is a dark version of the tone: a channel of
// 0.5 gives 0.12 in red, 0.13 in green and 0.15 in blue.
QWidget* UnlockReveal::pill(const QString& text, const QColor& tone) {
    StyleBox s;
    s.set_corner_radius_all(12);
    s.border = with_alpha(tone, 0.6);
    s.set_border_width_all(1);
    s.bg = QColor::fromRgbF(std::min(1.0, tone.redF() * 0.2 + 0.02), std::min(1.0, tone.greenF() * 0.2 + 0.03),
                            std::min(1.0, tone.blueF() * 0.2 + 0.05), 0.92);
    s.content_margin = {11, 2, 11, 2};
    auto* panel = new KitPanel(s);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    KitLabel* label = UI::instance().make_label(text, 14, toward_white(tone, 0.25));
    UI::instance().set_font(label, UI::instance().heading_font(600, 96), 14);
    panel->column()->addWidget(label);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch();
    h->addWidget(panel);
    h->addStretch();
    return row;
}

// Builds the card and the caption below it at opacity 0; on_frame raises the opacity after
// settling. _look, _entry and _view must be set before this runs, since they choose texts, colours
// and rows.
void UnlockReveal::build_card() {
    UI& ui = UI::instance();
    _column = new QWidget(this);
    _column->setAttribute(Qt::WA_TransparentForMouseEvents);
    QVBoxLayout* col = kit_layout::bare_column(_column, 8);
    StyleBox style = ui.dialog_style(_look.tone);
    style.content_margin = {18, 14, 18, 12};
    auto* card = new KitPanel(style);
    QVBoxLayout* lines = card->column();
    ui.set_spacing(lines, 6);

    auto* head = new QWidget;
    auto* head_row = new QHBoxLayout(head);
    head_row->setContentsMargins(0, 0, 0, 0);
    // An empty slot as wide as the counter on the right, which keeps the caption in the true
    // centre of the card.
    auto* slot = new QWidget;
    ui.set_fixed_width(slot, 40);
    head_row->addWidget(slot);
    QString kicker = "Erfolg freigeschaltet";
    if (_entry.art == "rank") kicker = "Rangaufstieg";
    if (_view) kicker = _entry.data.value("earned").toBool(false) ? "Erfolg erreicht" : "Noch offen";
    KitLabel* kick = ui.make_caption(kicker, 12, _look.tone);
    kick->setAlignment(Qt::AlignCenter);
    head_row->addWidget(kick, 1);
    KitLabel* counter = ui.make_caption(_entry.of > 1 ? QString("%1 / %2").arg(_entry.index).arg(_entry.of) : QString(), 10);
    counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.set_fixed_width(counter, 40);
    head_row->addWidget(counter);
    lines->addWidget(head);

    if (_entry.art == "rank") add_promotion_lines(lines);
    else add_achievement_lines(lines);

    lines->addSpacing(ui.to_points(2));
    auto* line = new CountdownLine(_look.tone);
    // A medal view has no time limit and stays until it is tapped, so it shows no countdown.
    line->setVisible(!_view);
    _countdown_line = line;
    lines->addWidget(line);
    col->addWidget(card);
    KitLabel* caption = ui.make_caption(_view ? QString::fromUtf8("Tippen zum Schließen") : "Tippen zum Fortfahren", 10,
                                        with_alpha(UI::TEXT, 0.62));
    caption->setAlignment(Qt::AlignCenter);
    ui.outline(caption, 4);
    col->addWidget(caption);
    // Clicks on the card pass through to the reveal, whose own mouse handlers close it.
    for (QWidget* w : _column->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    _column_fade = new QGraphicsOpacityEffect(_column);
    _column_fade->setOpacity(0);
    _column->setGraphicsEffect(_column_fade);
}

void UnlockReveal::add_achievement_lines(QVBoxLayout* lines) {
    UI& ui = UI::instance();
    const QJsonObject& a = _entry.data;
    // A fresh unlock counts as earned even if its record has no "earned" field; only a medal view
    // depends on that field.
    const bool earned = a.value("earned").toBool(false) || !_view;
    auto centred = [](KitLabel* l) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        return l;
    };
    if (_look.series.size() > 1) {
        // Keeps the index inside the series: stage 5 in a series of three becomes 2 and reads
        // "Stufe 3 von 3".
        const int stage = std::clamp(_look.stage, 0, int(_look.series.size()) - 1);
        QList<bool> series = _look.series;
        // Marks the stage in a local copy, so the pip of an achievement just unlocked is lit even
        // where the catalogue's series still has it open.
        if (earned) series[stage] = true;
        auto* row = new QWidget;
        QHBoxLayout* h = kit_layout::bare_row(row, 8);
        h->addStretch();
        h->addWidget(AchievementLook::stage_pips(series, stage), 0, Qt::AlignVCenter);
        h->addWidget(ui.make_caption(QString("Stufe %1 von %2").arg(stage + 1).arg(series.size()), 10));
        h->addStretch();
        lines->addWidget(row);
    }
    QString title = a.value("title").toString();
    if (title.isEmpty()) title = "Erfolg";
    lines->addWidget(centred(ui.make_label(title, 24, UI::TEXT)));
    const QString descr = a.value("descr").toString();
    if (!descr.isEmpty()) lines->addWidget(centred(ui.make_label(descr, 13, UI::TEXT_DIM)));
    const int points = a.value("points").toInt(0);
    if (points > 0)
        lines->addWidget(pill(QString(earned ? "+%1 Erfolgspunkte" : "%1 Erfolgspunkte").arg(points), UI::ENERGY));
    if (_view && earned) {
        const QString date = AchievementLook::date_text(a.value("earned_at").toString());
        const QString text = date.isEmpty() ? QString::fromUtf8("✓ Erreicht") : QString::fromUtf8("✓ Erreicht am %1").arg(date);
        lines->addWidget(centred(ui.make_caption(text, 11, UI::OK)));
    } else if (_view) {
        // The lower bound of 1 keeps the division valid when the threshold is absent, zero or
        // negative. Progress 30 of 100 fills the bar to 0.3.
        const double threshold = std::max(a.value("threshold").toDouble(1), 1.0);
        const double progress = a.value("progress").toDouble(0);
        auto* row = new QWidget;
        QHBoxLayout* h = kit_layout::bare_row(row, 8);
        h->addWidget(AchievementLook::bar(progress / threshold, _look.tone, 6), 1, Qt::AlignVCenter);
        h->addWidget(ui.make_label(QString("%1 / %2").arg(UI::fmt_number(progress), UI::fmt_number(threshold)), 12));
        lines->addWidget(row);
    }
    add_reward_box(lines);
}

// Adds nothing when the record names neither a reward kind nor a reward name. With a name alone
// the box has text but no picture, _reward_item stays null, and close has nothing to send to the
// inventory.
void UnlockReveal::add_reward_box(QVBoxLayout* lines) {
    UI& ui = UI::instance();
    const QJsonObject& a = _entry.data;
    const QString kind = a.value("reward_kind").toString(), name = a.value("reward_name").toString();
    if (kind.isEmpty() && name.isEmpty()) return;
    StyleBox s = UiParts::card_style(UI::ACCENT_WARM, false);
    s.bg = QColor::fromRgbF(0.085f, 0.075f, 0.06f, 0.7f);
    s.border = with_alpha(UI::ACCENT_WARM, 0.3);
    s.content_margin.setTop(7);
    s.content_margin.setBottom(7);
    auto* box = new KitPanel(s);
    auto* row = new QWidget;
    QHBoxLayout* h = kit_layout::bare_row(row, 10);
    if (!kind.isEmpty()) {
        RewardStageView* crate = kit_openers().reward_stage ? kit_openers().reward_stage(kind) : nullptr;
        if (crate) {
            // The crate serves as a still picture here, so opening, dropping in and sound are
            // turned off.
            crate->set_opens(false);
            crate->set_drop_in(false);
            crate->set_with_sound(false);
            _reward_item = crate;
        } else {
            _reward_item = new PictureBox(UiParts::item_picture(kind));
        }
        ui.set_fixed_size(_reward_item, 52, 52);
        QSizePolicy keep = _reward_item->sizePolicy();
        // close hides the item while the card is still fading out; keeping its space stops the
        // text beside it from jumping.
        keep.setRetainSizeWhenHidden(true);
        _reward_item->setSizePolicy(keep);
        h->addWidget(_reward_item, 0, Qt::AlignVCenter);
    }
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    QString caption = "Belohnung im Inventar";
    if (_view) caption = a.value("earned").toBool(false) ? "Belohnung erhalten" : "Belohnung";
    text->addWidget(ui.make_caption(caption, 10, UI::ACCENT_WARM));
    text->addWidget(ui.make_label(name.isEmpty() ? "Gegenstand" : name, 15, UI::TEXT));
    const QJsonObject reward = a.value("reward").toObject();
    if (a.value("reward").isObject() && has_reward_content(reward)) text->addWidget(UiParts::reward_line(reward));
    h->addLayout(text, 1);
    box->column()->addWidget(row);
    lines->addWidget(box);
}

void UnlockReveal::add_promotion_lines(QVBoxLayout* lines) {
    UI& ui = UI::instance();
    const QJsonObject& r = _entry.data;
    const int rank = r.value("rank").toInt(1);
    QString title = r.value("title").toString();
    if (title.isEmpty()) title = QString("Rang %1").arg(rank);
    KitLabel* t = ui.make_label(title, 26, UI::TEXT);
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    lines->addWidget(t);
    auto* ladder = new QWidget;
    QHBoxLayout* h = kit_layout::bare_row(ladder, 8);
    h->addStretch();
    // The old rank and the arrow appear only when a previous rank is known and differs from the
    // new one; otherwise the new rank stands alone.
    if (_entry.from > 0 && _entry.from != rank) {
        h->addWidget(pill(QString("Rang %1").arg(_entry.from), UI::TEXT_DIM));
        h->addWidget(ui.make_caption(QString::fromUtf8("▶"), 11, UI::ENERGY), 0, Qt::AlignVCenter);
    }
    h->addWidget(pill(QString("Rang %1").arg(rank), UI::ENERGY));
    h->addStretch();
    lines->addWidget(ladder);
    const int gained = ur::commander_points(rank, r.value("skill_points").toObject().value("rank").toInt(0), _entry.from);
    if (gained > 0) {
        lines->addWidget(pill(ur::commander_pill(gained), UI::OK));
        KitLabel* note = ui.make_label(ur::commander_note(r.value("free_points").toInt(0)), 12, UI::TEXT_DIM);
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        lines->addWidget(note);
    }
}

QStringList UnlockReveal::texts() const {
    QStringList out;
    for (QLabel* l : _column->findChildren<QLabel*>())
        if (!l->text().isEmpty()) out.append(l->text());
    return out;
}

// Marks the moment the medal rests, from which the card's fade, its slide and the countdown are
// timed. Repeated calls do nothing, and neither does a call after closing began, so a reveal
// tapped away early shows no card and plays no sound.
void UnlockReveal::settle() {
    if (_settled || _closing) return;
    _settled = true;
    _settle_t = _t;
    // A medal view is no new event, so it gets the card but neither sound nor vibration.
    if (_view) return;
    UI& ui = UI::instance();
    const bool rank = _entry.art == "rank";
    ui.play_sfx("reward", ui.gain_for("reward") * (rank ? 1.35 : 1.0));
    DeviceFacts::vibrate(rank ? ur::VIBRATE_RANK_MS : ur::VIBRATE_UNLOCK_MS);
}

// Only starts the closing phase; on_frame plays it out and emits finished. Taps and the hold time
// can both lead here, and the first call wins.
void UnlockReveal::close() {
    if (_closing) return;
    _closing = true;
    _close_t = 0;
    // The reward flies off only for a new unlock whose card has been shown and whose host window
    // is still visible.
    if (!_view && _settled && _reward_item && in_tree(_host)) {
        const double u = UI::instance().unit_points();
        // mapTo gives window coordinates in points, while the flight expects kit units, hence the
        // division by the unit size.
        const QRect r(_reward_item->mapTo(window(), QPoint(0, 0)), _reward_item->size());
        UiParts::reward_to_inventory(_host, _entry.data.value("reward_kind").toString(),
                                     QRectF(r.x() / u, r.y() / u, r.width() / u, r.height() / u));
        _reward_item->setVisible(false);
    }
}

// Advances all the timing of the reveal. _t keeps running during closing, so an entrance that was
// cut short continues underneath the fade-out.
void UnlockReveal::on_frame(double delta) {
    _t += delta;
    if (_closing) {
        _close_t += delta;
        // Matches the time the dimming needs to reach zero in paintEvent. The frame connection is
        // cut first so no further frame arrives, and deleteLater is used because this object is
        // still executing the call.
        if (_close_t >= 0.26) {
            disconnect(&FrameLoop::instance(), nullptr, this, nullptr);
            hide();
            deleteLater();
            emit finished();
            return;
        }
    } else {
        if (!_stage && _t >= ur::FLAT_SETTLE) settle();
        // The hold time counts from the start of the reveal and not from settling.
        if (!_view && _t >= _hold) close();
    }
    if (_settled) {
        const double s = _t - _settle_t;
        _card_opacity = clamp01(s / 0.26);
        // The bar's duration is the part of the hold time left after the stage's settling time, so
        // it starts full and empties as the hold runs out.
        if (!_view)
            _countdown = 1 - clamp01(s / ur::countdown_seconds(_hold, MedalStageView::SETTLE_AT));
        static_cast<CountdownLine*>(_countdown_line)->set_fraction(_countdown);
    }
    // Multiplying the two fades avoids a jump when closing begins before the card is fully
    // visible: at opacity 0.5 and halfway through the fade-out it is 0.25.
    double shown = _card_opacity;
    if (_closing) shown *= 1 - clamp01(_close_t / 0.2);
    _column_fade->setOpacity(shown);
    place();
    update();
}

void UnlockReveal::resizeEvent(QResizeEvent*) {
    place();
}

// Computes the layout in kit units and converts it to widget points at the end. It runs on each
// frame because the card's slide changes with time, and on resize so the areas fit at once.
void UnlockReveal::place() {
    UI& ui = UI::instance();
    const double u = ui.unit_points();
    const layout_units::Insets in = ui.safe_insets();
    const double e = ui.edge();
    const QRectF area(in.left + e, in.top + e, width() / u - in.left - in.right - 2 * e,
                      height() / u - in.top - in.bottom - 2 * e);
    const double cw = ur::card_width(area.size());
    QLayout* l = _column->layout();
    const int wp = ui.to_points(cw);
    // Wrapped labels make the card's height depend on its width, so the width is fixed first and
    // the layout is then asked for the matching height.
    const double ch = (l->hasHeightForWidth() ? l->heightForWidth(wp) : l->sizeHint().height()) / u;
    // The card waits 16 units below its place and rises to it within 0.42 seconds of settling.
    const double slide = _settled ? 16 * (1 - ease(QEasingCurve::OutCubic, (_t - _settle_t) / 0.42)) : 16;
    _layout = ur::layout(area, _aspect, ch, slide);
    auto points = [u](const QRectF& r) {
        return QRect(int(std::lround(r.x() * u)), int(std::lround(r.y() * u)), int(std::lround(r.width() * u)),
                     int(std::lround(r.height() * u)));
    };
    _column->setGeometry(points(_layout.card));
    if (_stage) _stage->setGeometry(points(_layout.medal));
}

// Paints the dimmed background, the glow and, without a stage, the flat medal. Each value is an
// entrance factor multiplied by a closing factor, both derived from the clocks alone, so painting
// again changes nothing.
void UnlockReveal::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double u = UI::instance().unit_points();
    double dim = 0.8 * clamp01(_t / 0.22), glow = clamp01((_t - 0.1) / 0.5);
    double medal_opacity = clamp01(_t / 0.16);
    // Grows from a quarter of the size; OutBack overshoots the full size briefly before coming
    // back to it.
    double scale = 0.25 + 0.75 * ease(QEasingCurve::OutBack, _t / 0.5);
    if (_closing) {
        dim *= 1 - clamp01(_close_t / 0.26);
        glow *= 1 - clamp01(_close_t / 0.2);
        medal_opacity *= 1 - clamp01(_close_t / 0.2);
        scale *= 1 - 0.14 * ease(QEasingCurve::InCubic, _close_t / 0.22);
    }
    p.fillRect(rect(), QColor::fromRgbF(5 / 255.0, 7 / 255.0, 15 / 255.0, dim));
    const QRectF medal(_layout.medal.x() * u, _layout.medal.y() * u, _layout.medal.width() * u, _layout.medal.height() * u);
    const double d = _layout.d * u;
    // The gradient's radius is 1.3 medal heights and the filled square has twice that as its side,
    // so the colour reaches zero alpha before the edge. The size check skips frames without a
    // layout.
    if (glow > 0 && d > 0) {
        QRadialGradient g(medal.center(), 1.3 * d);
        QColor c = _look.tone;
        c.setAlphaF(0.15 * glow);
        g.setColorAt(0, c);
        c.setAlphaF(0.04 * glow);
        g.setColorAt(0.45, c);
        c.setAlphaF(0);
        g.setColorAt(1, c);
        p.fillRect(QRectF(medal.center() - QPointF(1.3 * d, 1.3 * d), QSizeF(2.6 * d, 2.6 * d)), g);
    }
    // A stage is a child widget and paints the medal and its rank label itself.
    if (_stage || _flat.isNull() || medal_opacity <= 0) return;
    p.save();
    p.setOpacity(medal_opacity);
    p.translate(medal.center());
    p.scale(scale, scale);
    // Fits the picture into the medal area without distortion. The origin now lies in the medal's
    // centre, so scaling happens around that point.
    QSizeF size = QSizeF(_flat.size()).scaled(medal.size(), Qt::KeepAspectRatio);
    const QRectF pic(QPointF(-size.width() / 2, -size.height() / 2), size);
    p.drawImage(pic, _flat);
    if (_entry.art == "rank") {
        QFont f = UI::instance().heading_font(700, 100);
        f.setPixelSize(std::max(1, int(44 * u)));
        QPainterPath path;
        const QString label = QString::number(_entry.data.value("rank").toInt(1));
        path.addText(0, 0, f, label);
        // The number is centred on a band from 30 to 62 percent of the picture's height, using the
        // bounds of the glyph outline instead of font metrics.
        const QRectF band(pic.left(), pic.top() + pic.height() * 0.3, pic.width(), pic.height() * 0.32);
        const QRectF b = path.boundingRect();
        path.translate(band.center() - b.center());
        // Outline first, fill second: the fill covers the inner half of the stroke and leaves a
        // border around the digits.
        p.strokePath(path, QPen(QColor(20, 12, 4, 220), 8 * u * 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(path, QColor::fromRgbF(1.0, 0.93, 0.7));
    }
    p.restore();
}

void UnlockReveal::mousePressEvent(QMouseEvent* event) {
    _pressed = true;
    event->accept();
}

void UnlockReveal::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only a release whose press also landed here closes the reveal, so letting go of a button
    // pressed before it appeared does nothing.
    if (!_pressed) return;
    _pressed = false;
    close();
}
