/*
 * Builds the rankings sheet: a head with a legend, standing tiles, a scrolling strip of category
 * chips and a body with podium and rows. A chip press changes the category and starts fill, which
 * requests the list, drops the reply if a newer request has begun, and rebuilds tiles and body
 * through player_rows or alliance_rows. The chosen category and the request serial are the state
 * these steps share. Head and strip stay for the sheet's whole life, while tiles and body are
 * replaced on each load. After every wait the code checks that the sheet still exists before it
 * touches a member.
 */
#include "rankings_sheet.h"

#include "api.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_contract.h"

#include <QAbstractButton>
#include <QGraphicsColorizeEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace rankings_rules;

namespace {
const QColor SHEET_BG = QColor::fromRgbF(0.027f, 0.047f, 0.09f);
const QColor PALE = QColor::fromRgbF(0.76f, 0.82f, 0.92f);

// Blends the colour channels linearly and keeps the alpha of the first colour: t = 0 gives a, t =
// 1 gives b, and a channel going from 0.2 to 0.6 at t = 0.5 becomes 0.4.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF()));
}

// Places outside 1 to 3 are clamped before the lookup: 7 takes the third tone and 0 the first.
QColor place_tone(int place) {
    return UiParts::PLACE_TONES.value(std::clamp(place, 1, 3) - 1);
}

// A label that gives way: with no minimum width and an ignored size hint, a long name cannot widen
// its row or the sheet. Plain text keeps names from being read as rich text.
KitLabel* cut(const QString& text, double size, const QColor& colour, Qt::Alignment align = Qt::AlignLeft) {
    KitLabel* label = UI::instance().make_label(text, size, colour);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Unlike cut, this keeps the size policy that make_title gave the label; only text format and
// alignment are set.
KitLabel* title_label(const QString& text, double size, const QColor& colour, Qt::Alignment align) {
    KitLabel* label = UI::instance().make_title(text, size, colour);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// A category chip: the label over a pill 38 high.
class StripChip : public QAbstractButton {
public:
    StripChip(const QString& key, const QString& label) {
        setObjectName("highscore_chip_" + key);
        setProperty("category", key);
        setText(label);
        setCursor(Qt::PointingHandCursor);
        UI::instance().set_font(this, UI::instance().heading_font(600), 14);
    }
    // Written by update_chips, which also asks for the repaint; setting it alone changes nothing
    // on screen.
    bool current = false;
    QSize sizeHint() const override {
        UI& ui = UI::instance();
        return {fontMetrics().horizontalAdvance(text()) + ui.to_points(30), ui.to_points(ui.tap())};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        UI& ui = UI::instance();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double h = ui.to_points_f(38);
        // The pill is centred in the taller tap area. The half-pixel inset and the reduced width
        // keep the outline from being clipped at the left and right edges.
        const QRectF pill(0.5, (height() - h) / 2, width() - 1.0, h);
        const double r = ui.to_points_f(19);
        if (current) {
            p.setPen(QPen(UI::ACCENT, 1.5));
            p.setBrush(mix(SHEET_BG, UI::ACCENT, 0.22));
        } else {
            p.setPen(QPen(UI::HAIRLINE_DIM, 1));
            p.setBrush(QColor::fromRgbF(0.05f, 0.08f, 0.135f, 0.85f));
        }
        p.drawRoundedRect(pill, r, r);
        p.setPen(current ? UI::TEXT : UI::TEXT_DIM);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A gradient from the sheet's colour to transparent over one end of the strip.
class StripFade : public QWidget {
public:
    StripFade(bool left, QWidget* parent) : QWidget(parent), _left(left) {
        // The fade lies over the chips, so presses must pass through it to the chip or strip
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The gradient starts at the outer edge: from x = 0 for the left fade, from the full width
        // for the right one. Both stops share the sheet's colour, so only the opacity changes
        // along the way.
        QLinearGradient g(_left ? 0 : width(), 0, _left ? width() : 0, 0);
        QColor solid = SHEET_BG;
        solid.setAlphaF(0.96f);
        QColor clear = SHEET_BG;
        clear.setAlphaF(0);
        g.setColorAt(0, solid);
        g.setColorAt(1, clear);
        p.fillRect(rect(), g);
    }

private:
    bool _left;
};

// A round badge with the first letter of a title; place 1 wears a crown above it.
class Avatar : public QWidget {
public:
    Avatar(const QString& title, double size, const QColor& tone, bool lit, bool crown)
        : _tone(tone), _lit(lit), _crown(crown), _size(size) {
        const QString t = title.trimmed();
        // An empty or blank title still gets a visible sign.
        _letter = t.isEmpty() ? QString("?") : t.left(1).toUpper();
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A crowned badge is 15 units taller than wide. At size 56 that makes 56 by 71: the circle
        // fills the lower 56, and the crown's 13 plus a gap of 1 fit above it.
        UI::instance().set_fixed_size(this, size, size + (crown ? 15 : 0));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        UI& ui = UI::instance();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = ui.to_points_f(_size);
        const double top = height() - side;
        const QRectF circle(1, top + 1, side - 2, side - 2);
        if (_lit) {
            QColor glow = _tone;
            glow.setAlphaF(0.25f);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(circle.adjusted(-1, -1, 1, 1));
        }
        p.setBrush(mix(SHEET_BG, _tone, 0.22));
        QColor edge = _tone;
        if (!_lit) edge.setAlphaF(0.3f);
        p.setPen(QPen(edge, ui.to_points_f(_lit ? 2 : 1)));
        p.drawEllipse(circle.adjusted(2, 2, -2, -2));
        QFont font = ui.heading_font(700);
        // Pixel sizes must be above 0, hence the lower bound. The letter takes 46 % of the badge,
        // cut to a whole number: size 36 gives 16, size 56 gives 25.
        font.setPixelSize(std::max(1, ui.to_points(int(_size * 0.46))));
        p.setFont(font);
        p.setPen(mix(_tone, Qt::white, _lit ? 0.45 : 0.15));
        p.drawText(circle, Qt::AlignCenter, _letter);
        if (_crown) {
            // A seven-point zigzag, 28 × 13, above the circle.
            const double w = ui.to_points_f(28), h = ui.to_points_f(13);
            const double x0 = (width() - w) / 2, y0 = top - h - ui.to_points_f(1);
            QPainterPath crown;
            crown.moveTo(x0, y0 + h);
            for (int i = 0; i <= 6; ++i) {
                // Even steps are tips at the top and odd steps are notches 55 % of the way down,
                // which makes four tips with three notches between them.
                crown.lineTo(x0 + w * i / 6.0, i % 2 == 0 ? y0 : y0 + h * 0.55);
            }
            crown.lineTo(x0 + w, y0 + h);
            crown.closeSubpath();
            p.setBrush(_tone.darker(170));
            p.setPen(QPen(_tone.lighter(140), 1));
            p.drawPath(crown);
        }
    }

private:
    QColor _tone;
    bool _lit;
    bool _crown;
    double _size;
    QString _letter;
};

// The closing stretch is always there, so without the leading one the chips sit at the left; with
// both they are centred. The returned widget has no parent until a caller puts it into a layout.
QWidget* chip_row(const QList<KitPanel*>& chips, bool centred) {
    auto* w = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(w, 5);
    if (centred) row->addStretch(1);
    for (KitPanel* c : chips)
        row->addWidget(c);
    row->addStretch(1);
    return w;
}
} // namespace

// The parameters are taken by value because a coroutine's reference parameters could dangle once
// it suspends. The first list is loaded before the sheet is shown, so it opens with its content in
// place.
QCoro::Task<> RankingsSheet::open(QPointer<GameHost> host, QString category) {
    if (!host) co_return;
    QPointer<RankingsSheet> sheet =
        new RankingsSheet(host, category.isEmpty() ? QString("points") : category);
    co_await sheet->fill(sheet->_category);
    // Either object may have gone during the wait. The sheet has no owner until it is handed to
    // open_sheet, so it must be deleted here; if it is already gone, the guarded pointer is null
    // and the delete does nothing.
    if (!host || !sheet) {
        delete sheet.data();
        co_return;
    }
    host->set_account_sheet(UiParts::open_sheet(host, sheet));
}

// The requested key goes through the category lookup, so an unknown one becomes the first category
// and _category always names an existing chip. The head has to be made before build_strip, which
// searches it for the legend label.
RankingsSheet::RankingsSheet(GameHost* host, const QString& category)
    : _host(host), _category(rankings_rules::category(category).key) {
    UI& ui = UI::instance();
    setObjectName("rankings_sheet");
    QVBoxLayout* column = kit_layout::bare_column(this, 10);
    // The qualified name is needed because the parameter hides the function of the same name.
    _head =
        UiParts::sheet_head("Bestenliste", rankings_rules::category(_category).legend, "trophy", UI::ENERGY);
    column->addWidget(_head);
    _tiles = new QWidget;
    _tile_row = new QHBoxLayout(_tiles);
    _tile_row->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_tile_row, 8);
    column->addWidget(_tiles);
    build_strip();
    column->addWidget(_strip);
    _body = new QWidget;
    _body->setObjectName("highscore_body");
    _body_column = new QVBoxLayout(_body);
    _body_column->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_body_column, 8);
    column->addWidget(_body);
}

// Finds the label by the mark set in build_strip rather than by its text, which changes with each
// category; empty when no label carries the mark.
QString RankingsSheet::legend_text() const {
    for (QLabel* label : _head->findChildren<QLabel*>())
        if (label->property("legend").toBool()) return label->text();
    return {};
}

void RankingsSheet::build_strip() {
    UI& ui = UI::instance();
    _strip = new QScrollArea;
    _strip->setObjectName("highscore_strip");
    _strip->setFrameShape(QFrame::NoFrame);
    _strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _strip->setWidgetResizable(true);
    _strip->setStyleSheet("background: transparent;");
    ui.set_fixed_height(_strip, ui.tap());
    auto* row_widget = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(row_widget, 6);
    for (const Category& c : categories()) {
        auto* chip = new StripChip(c.key, c.label);
        ui.set_fixed_height(chip, ui.tap());
        // A copy for the closure, which outlives the loop.
        const QString key = c.key;
        connect(chip, &QAbstractButton::clicked, this, [this, key] { press_chip(key); });
        row->addWidget(chip);
        _chips.append(chip);
    }
    row->addStretch(1);
    _strip->setWidget(row_widget);
    UiParts::scroll_friendly(row_widget);
    _fade_left = new StripFade(true, _strip);
    _fade_right = new StripFade(false, _strip);
    // Both signals matter: scrolling changes the value, while a new layout may change only the
    // range, and either one can show or hide a fade.
    connect(_strip->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update_fades(); });
    connect(_strip->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { update_fades(); });
    update_chips();
    // The legend label of the head is found again by this mark.
    for (QLabel* label : _head->findChildren<QLabel*>())
        if (label->text() == rankings_rules::category(_category).legend) label->setProperty("legend", true);
    // The chips have no final geometry while the strip is being built, so scrolling to the chosen
    // one waits a moment. A chip centred at 400 in a strip 300 wide scrolls to 250; one centred at
    // 100 would give -50 and is held at 0.
    QPointer<RankingsSheet> self(this);
    FrameTimer::single_shot(0.08, this, [self] {
        if (!self) return;
        for (QAbstractButton* chip : self->_chips)
            if (chip->property("category").toString() == self->_category) {
                const int centre = chip->geometry().center().x();
                self->_strip->horizontalScrollBar()->setValue(
                    std::max(0, centre - self->_strip->width() / 2));
            }
        self->update_fades();
    });
}

void RankingsSheet::update_chips() {
    for (QAbstractButton* chip : _chips) {
        // The cast holds because build_strip puts nothing but StripChip objects into _chips.
        static_cast<StripChip*>(chip)->current = chip->property("category").toString() == _category;
        chip->update();
    }
}

// Places both fades at the ends of the strip and shows each only while more chips lie in its
// direction.
void RankingsSheet::update_fades() {
    UI& ui = UI::instance();
    const int w = ui.to_points(30);
    const QScrollBar* bar = _strip->horizontalScrollBar();
    _fade_left->setGeometry(0, 0, w, _strip->height());
    _fade_right->setGeometry(_strip->width() - w, 0, w, _strip->height());
    // A small tolerance at both ends: within 2 units of an end, the fade on that side stays
    // hidden.
    const int slack = ui.to_points(2);
    _fade_left->setVisible(bar->value() > slack);
    _fade_right->setVisible(bar->maximum() - bar->value() > slack);
    // Raised above the scroll area's own children, which would otherwise be able to cover them.
    _fade_left->raise();
    _fade_right->raise();
}

// Chip and legend switch at once, while the old list stays, dimmed, until the reply arrives. A
// press on the current chip does nothing, so it cannot be used to reload. _category has to change
// before update_chips, which compares against it.
void RankingsSheet::press_chip(const QString& key) {
    if (key == _category) return;
    UI::instance().play_sfx("ui_click");
    _category = key;
    update_chips();
    for (QAbstractButton* chip : _chips)
        if (chip->property("category").toString() == key) {
            // No start value is set, so the movement begins wherever the strip stands at that
            // moment.
            auto* scroll = new QPropertyAnimation(_strip->horizontalScrollBar(), "value", _strip);
            scroll->setDuration(250);
            scroll->setEasingCurve(QEasingCurve::OutCubic);
            scroll->setEndValue(std::max(0, chip->geometry().center().x() - _strip->width() / 2));
            scroll->start(QAbstractAnimation::DeleteWhenStopped);
        }
    for (QLabel* label : _head->findChildren<QLabel*>())
        if (label->property("legend").toBool()) label->setText(rankings_rules::category(key).legend);
    fill(key);
}

// A widget holds one graphics effect and owns it: setting another deletes the previous one, and
// null removes it. Repeated dimming during quick chip presses therefore never adds up.
void RankingsSheet::set_dimmed(bool on) {
    for (QWidget* w : {_tiles, _body}) {
        if (!on) {
            w->setGraphicsEffect(nullptr);
            continue;
        }
        auto* dim = new QGraphicsOpacityEffect(w);
        dim->setOpacity(0.4);
        w->setGraphicsEffect(dim);
    }
}

void RankingsSheet::clear_content() {
    // takeAt hands the layout item to the caller but leaves its widget alive, so both need
    // freeing. The widgets go by deleteLater, once control is back in the event loop.
    for (QLayout* layout : {static_cast<QLayout*>(_tile_row), static_cast<QLayout*>(_body_column)})
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
}

// Loads and shows one category. The key is a by-value copy that survives the waits, independent of
// the caller's string and of later changes to _category.
QCoro::Task<> RankingsSheet::fill(QString key) {
    // Marks this call as the newest. If a second press comes while the first reply is pending, the
    // serial goes from 2 to 3, and the first call, still holding 2, gives up when it resumes.
    const int serial = ++_serial;
    // The first load has nothing on screen to dim.
    if (_body_column->count() > 0) set_dimmed(true);
    QPointer<RankingsSheet> self(this);
    RequestResult list;
    QJsonObject standing;
    if (key == "alliances") {
        list = co_await Api::instance().highscore_alliances(LIMIT);
    } else {
        list = co_await Api::instance().highscore(key, LIMIT);
        // The standing is requested only when the list arrived and is still wanted. If this second
        // request fails, standing stays empty and the tiles are worked out from the rows and the
        // rank record.
        if (self && self->_serial == serial && list.ok) {
            const RequestResult me = co_await Api::instance().highscore_me(key);
            if (me.ok && me.data.isObject()) standing = me.data.toObject();
        }
    }
    // This check has to come before any member is used: the sheet may have been destroyed while
    // the coroutine waited, or a newer call may now own the content.
    if (!self || self->_serial != serial) co_return;
    clear_content();
    set_dimmed(false);
    // An earlier empty or failed list may have hidden the tile row.
    _tiles->show();
    if (!list.ok) {
        _tiles->hide();
        _body_column->addWidget(empty_state("system", UI::DANGER, "Liste nicht geladen", list.error));
    } else if (key == "alliances") {
        alliance_rows(list.data);
    } else {
        player_rows(list.data, standing, key);
    }
    UiParts::sheet_remeasure(_body);
}

void RankingsSheet::add_tiles(const QList<Tile>& tiles) {
    for (const Tile& t : tiles) {
        KitPanel* tile = UiParts::stat_tile(t.caption, t.value, t.tone, t.note);
        tile->setObjectName("highscore_tile");
        // Only the tile for the own place can carry this flag, and only when the own row lies
        // below the podium.
        if (t.jumps) {
            QPointer<RankingsSheet> self(this);
            UiParts::on_tap(tile, [self] {
                if (self) self->show_own();
            });
        }
        // Equal stretch shares the width evenly, whatever the length of the texts.
        _tile_row->addWidget(tile, 1);
    }
}

// Distinguishes three cases: no entries at all, entries but none with points, and a ranking. The
// second does not return, so the fold with the unranked rows still follows the empty state.
void RankingsSheet::player_rows(const QJsonValue& reply, const QJsonObject& standing, const QString& key) {
    const Split s = split_rows(reply);
    if (s.entries == 0) {
        _tiles->hide();
        _body_column->addWidget(empty_state("trophy", UI::TEXT_DIM, "Noch keine Einträge",
                                            "Sobald jemand etwas vorzuweisen hat, steht er hier.", key));
        return;
    }
    if (s.ranked.isEmpty()) {
        _tiles->hide();
        _body_column->addWidget(
            empty_state("trophy", UI::ACCENT_WARM, "Die Spitze ist noch frei",
                        "Hier hat noch niemand etwas vorzuweisen. Der erste Eintrag setzt die Spitze.", key));
    } else {
        // Rank record, standing and rows are passed together; player_tiles decides which of them
        // supplies the figures.
        add_tiles(player_tiles(s, key, standing, GameState::instance().rank));
        QList<QWidget*> cards;
        for (int i = 0; i < std::min<int>(3, int(s.ranked.size())); ++i)
            cards.append(player_card(s.ranked[i], i));
        _body_column->addWidget(podium(cards));
        // Continues where the podium stops: with five ranked rows, three become cards and indices
        // 3 and 4 become rows.
        for (qsizetype i = 3; i < s.ranked.size(); ++i)
            _body_column->addWidget(player_row(s.ranked[i], true));
    }
    if (s.unranked.isEmpty()) return;
    // A player without points sees the own row above the fold as well as inside it. With no ranked
    // rows at all it appears only in the fold.
    if (s.has_own && s.own_ranked_index < 0 && !s.ranked.isEmpty())
        _body_column->addWidget(player_row(s.own, false));
    // Held by value in the closure, which must not refer to the local split.
    const QList<QJsonObject> unranked = s.unranked;
    QPointer<RankingsSheet> self(this);
    UiParts::FoldSection fold = UiParts::fold_section(
        "Noch ohne Wertung", QString::number(unranked.size()), false,
        [self, unranked](QWidget* body) {
            if (!self) return;
            for (const QJsonObject& row : unranked)
                body->layout()->addWidget(self->player_row(row, false));
            UiParts::sheet_remeasure(body);
        },
        UI::TEXT_DIM);
    fold.root->setObjectName("highscore_fold");
    _body_column->addWidget(fold.root);
}

// This reply is an object with the rows under "alliances", not a bare array as for players. There
// is no split: alliances without points stay in the list in the order received.
void RankingsSheet::alliance_rows(const QJsonValue& reply) {
    QList<QJsonObject> rows;
    for (const QJsonValue& v : reply.toObject().value("alliances").toArray())
        if (v.isObject()) rows.append(v.toObject());
    if (rows.isEmpty()) {
        _tiles->hide();
        _body_column->addWidget(empty_state("alliance", UI::TEXT_DIM, "Noch keine Allianzen",
                                            "Gründe die erste oder sieh nach, wer Mitglieder sucht.",
                                            "alliances"));
        return;
    }
    add_tiles(alliance_tiles(rows));
    QList<QWidget*> cards;
    for (int i = 0; i < std::min<int>(3, int(rows.size())); ++i)
        cards.append(alliance_card(rows[i], i));
    _body_column->addWidget(podium(cards));
    for (qsizetype i = 3; i < rows.size(); ++i)
        _body_column->addWidget(alliance_row(rows[i]));
}

QWidget* RankingsSheet::empty_state(const QString& glyph, const QColor& tone, const QString& title,
                                    const QString& text, const QString& key) {
    UI& ui = UI::instance();
    auto* w = new QWidget;
    w->setObjectName("highscore_empty");
    QVBoxLayout* column = kit_layout::bare_column(w, 8);
    column->addSpacing(ui.to_points(14));
    column->addWidget(new Emblem(glyph, tone, false, 60), 0, Qt::AlignHCenter);
    column->addWidget(title_label(title, 18, UI::TEXT, Qt::AlignHCenter));
    KitLabel* body = ui.make_label(text, 13, UI::TEXT_DIM);
    body->setTextFormat(Qt::PlainText);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    column->addWidget(body);
    const Category& c = rankings_rules::category(key);
    // An unknown key would resolve to the first category, so the keys are compared before its goal
    // is offered. Categories with no goal label, such as "buildings", get no button.
    if (!key.isEmpty() && c.key == key && !c.goal_label.isEmpty()) {
        KitButton* button = ui.make_button(c.goal_label, UI::ACCENT);
        button->setObjectName("highscore_goal");
        ui.set_font_size(button, 14);
        const QString target = c.goal_target;
        connect(button, &KitButton::clicked, this, [this, target] { go(target); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addSpacing(ui.to_points(8));
    return w;
}

// Closes the sheet and leads to the place where the player can earn an entry. deleteLater only
// schedules the removal, so this object and the pressed button remain valid until the function has
// returned.
void RankingsSheet::go(const QString& target) {
    QPointer<GameHost> host = _host;
    QWidget* sheet = this;
    // Climbs to the top without stopping, so the outermost bottom sheet is the one closed; without
    // any, the sheet removes itself.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<BottomSheet*>(p)) sheet = p;
    sheet->deleteLater();
    if (!host) return;
    if (target == "alliance") {
        if (kit_openers().open_alliance) kit_openers().open_alliance(host);
    } else if (target == "achievements") {
        if (kit_openers().open_achievements) kit_openers().open_achievements(host);
    } else if (host->console_id() != target) {
        host->_switch_tab(target);
    }
}

// Lines the cards up as second, first, third. Bottom alignment lets their different heights form
// the steps.
QWidget* RankingsSheet::podium(const QList<QWidget*>& cards) {
    auto* w = new QWidget;
    w->setObjectName("highscore_podium");
    QHBoxLayout* row = kit_layout::bare_row(w, 8);
    for (const int i : podium_slots(int(cards.size()))) {
        // The first place takes 1.12 times the share of the others.
        const int stretch = i == 0 ? 112 : 100;
        // A missing place keeps its share of the width, so a lone first card stays in the middle.
        if (i < 0) {
            row->addStretch(stretch);
            continue;
        }
        row->addWidget(cards[i], stretch, Qt::AlignBottom);
    }
    return w;
}

namespace {
// The frame shared by player and alliance cards. Only the first place glows and has a
// full-strength border; an own card swaps the border colour for the accent but keeps the glow in
// its place's tone.
KitPanel* podium_panel(int place, bool own) {
    UI& ui = UI::instance();
    const QColor tone = place_tone(place);
    StyleBox s = UiParts::card_style(tone, true);
    s.border_width = {1, 3, 1, 1};
    s.border = own ? UI::ACCENT : tone;
    if (place != 1) s.border.setAlphaF(0.7f);
    s.shadow_color = place == 1 ? QColor(tone.red(), tone.green(), tone.blue(), 60) : QColor(0, 0, 0, 0);
    s.shadow_size = place == 1 ? 14 : 0;
    s.content_margin = {8, 10, 8, 10};
    auto* card = new KitPanel(s);
    card->setObjectName("highscore_podium_card");
    card->setProperty("place", place);
    // With the size hint ignored, the podium's stretch factors set the card widths, not the length
    // of the names.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui.set_min_height(card, place == 1 ? 186 : place == 2 ? 160 : 148);
    card->column()->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return card;
}

QWidget* avatar_with_badge(const QString& title, double size, const QColor& tone, int place) {
    UI& ui = UI::instance();
    auto* holder = new QWidget;
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    // Negative spacing pulls the badge up over the lower edge of the circle. The badge is added
    // second and so is painted on top.
    column->setSpacing(-ui.to_points(12));
    column->addWidget(new Avatar(title, size, tone, true, place == 1), 0, Qt::AlignHCenter);
    column->addWidget(UiParts::place_badge(place, 26), 0, Qt::AlignHCenter);
    return holder;
}
} // namespace

// Returns null when there is neither a tag nor an own row, so callers must test the result before
// adding it.
QWidget* RankingsSheet::player_chips(const QJsonObject& row, bool centred) {
    const bool own = row.value("is_self").toBool();
    const QString tag = row.value("tag").toString();
    if (tag.isEmpty() && !own) return nullptr;
    QList<KitPanel*> chips;
    if (own) chips.append(UiParts::chip("Du", UI::ACCENT));
    if (!tag.isEmpty()) chips.append(UiParts::chip(tag, STEEL));
    return chip_row(chips, centred);
}

// The closure holds a guarded pointer to the host and not the sheet. The click sounds in any case,
// but a profile opens only while the host lives and an opener is registered.
void RankingsSheet::open_profile_on_tap(QWidget* card, int user_id) {
    QPointer<GameHost> host = _host;
    UiParts::on_tap(card, [host, user_id] {
        UI::instance().play_sfx("ui_click");
        if (host && kit_openers().open_profile) kit_openers().open_profile(host, user_id, {});
    });
}

QWidget* RankingsSheet::player_card(const QJsonObject& row, int index) {
    // The badge shows the position in the list and not the "rank" field, which the rows below the
    // podium use.
    const int place = index + 1;
    const bool own = row.value("is_self").toBool();
    const QColor tone = place_tone(place);
    KitPanel* card = podium_panel(place, own);
    if (own) card->setProperty("highscore_own", true);
    QVBoxLayout* column = card->column();
    const QString name = row.value("username").toString();
    column->addWidget(avatar_with_badge(name, place == 1 ? 56 : 46, own ? UI::ACCENT : tone, place), 0,
                      Qt::AlignHCenter);
    column->addWidget(title_label(name, place == 1 ? 16 : 14, UI::TEXT, Qt::AlignHCenter));
    if (QWidget* chips = player_chips(row, true)) column->addWidget(chips);
    column->addWidget(title_label(UI::fmt_number(row.value("points").toDouble()), place == 1 ? 24 : 19, tone,
                                  Qt::AlignHCenter));
    open_profile_on_tap(card, row.value("user_id").toInt());
    return card;
}

QWidget* RankingsSheet::player_row(const QJsonObject& row, bool numbered) {
    UI& ui = UI::instance();
    const bool own = row.value("is_self").toBool();
    StyleBox s = UiParts::card_style(UI::ACCENT, own);
    s.content_margin.setTop(7);
    s.content_margin.setBottom(7);
    auto* card = new KitPanel(s);
    card->setObjectName("highscore_row");
    // Marks the target for show_own. The unnumbered own row is left out, since it can appear
    // twice, above the fold and in it.
    if (own && numbered) card->setProperty("highscore_own", true);
    ui.set_min_height(card, ui.tap());
    auto* line = new QWidget;
    QHBoxLayout* layout = kit_layout::bare_row(line, 10);
    // Unranked rows get no badge, and a dimmer value unless the row is the player's own.
    if (numbered) layout->addWidget(UiParts::place_badge(row.value("rank").toInt(), 32), 0, Qt::AlignVCenter);
    const QString name = row.value("username").toString();
    layout->addWidget(new Avatar(name, 36, own ? UI::ACCENT : STEEL, own, false), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui.to_points(2));
    texts->addWidget(cut(name, 15, numbered || own ? UI::TEXT : PALE));
    if (QWidget* chips = player_chips(row, false)) texts->addWidget(chips);
    layout->addLayout(texts, 1);
    const QColor value_tone = own ? UI::ACCENT : numbered ? UI::TEXT : UI::TEXT_DIM;
    layout->addWidget(
        title_label(UI::fmt_number(row.value("points").toDouble()), 18, value_tone, Qt::AlignRight));
    KitLabel* arrow = ui.make_label("›", 18, UI::TEXT_DIM);
    auto* faint = new QGraphicsOpacityEffect(arrow);
    faint->setOpacity(0.7);
    arrow->setGraphicsEffect(faint);
    layout->addWidget(arrow);
    card->column()->addWidget(line);
    open_profile_on_tap(card, row.value("user_id").toInt());
    return card;
}

// The badge and the crown follow the reported rank, while tone, sizes and step follow the
// position. Two alliances sharing rank 1 both show a 1 and a crown, yet the first card is at least
// 186 high and the second 160.
QWidget* RankingsSheet::alliance_card(const QJsonObject& row, int index) {
    const int place = row.contains("rank") ? row.value("rank").toInt() : index + 1;
    const bool own = row.value("is_mine").toBool();
    const QColor tone = place_tone(index + 1);
    KitPanel* card = podium_panel(index + 1, own);
    QVBoxLayout* column = card->column();
    const QString tag = row.value("tag").toString();
    column->addWidget(avatar_with_badge(tag, index == 0 ? 56 : 46, own ? UI::ACCENT : tone, place), 0,
                      Qt::AlignHCenter);
    column->addWidget(
        title_label(row.value("name").toString(), index == 0 ? 16 : 14, UI::TEXT, Qt::AlignHCenter));
    QList<KitPanel*> chips;
    if (own) chips.append(UiParts::chip("Deine", UI::ACCENT));
    chips.append(UiParts::chip(tag, STEEL));
    column->addWidget(chip_row(chips, true));
    column->addWidget(cut(member_text(row.value("members").toInt()), 11, UI::TEXT_DIM, Qt::AlignHCenter));
    column->addWidget(cut(QString("%1 je Mitglied").arg(UI::fmt_number(row.value("per_member").toDouble())),
                          11, UI::TEXT_DIM, Qt::AlignHCenter));
    column->addWidget(title_label(UI::fmt_number(row.value("points").toDouble()), index == 0 ? 24 : 19, tone,
                                  Qt::AlignHCenter));
    return card;
}

// Like player_row in shape, but without an arrow or a tap action, and without the mark that
// show_own looks for.
QWidget* RankingsSheet::alliance_row(const QJsonObject& row) {
    UI& ui = UI::instance();
    const bool own = row.value("is_mine").toBool();
    StyleBox s = UiParts::card_style(UI::ACCENT, own);
    s.content_margin.setTop(7);
    s.content_margin.setBottom(7);
    auto* card = new KitPanel(s);
    card->setObjectName("highscore_row");
    ui.set_min_height(card, ui.tap());
    auto* line = new QWidget;
    QHBoxLayout* layout = kit_layout::bare_row(line, 10);
    // A row without a place is unnumbered: no badge and the paler tones.
    const int place = row.value("rank").toInt();
    const bool numbered = place > 0;
    if (numbered) layout->addWidget(UiParts::place_badge(place, 32), 0, Qt::AlignVCenter);
    layout->addWidget(new Emblem("alliance", own ? UI::ACCENT : STEEL, own, 36), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->addWidget(cut(row.value("name").toString(), 15, numbered || own ? UI::TEXT : PALE));
    auto* sub = new QHBoxLayout;
    sub->setSpacing(ui.to_points(5));
    if (own) sub->addWidget(UiParts::chip("Deine", UI::ACCENT));
    sub->addWidget(UiParts::chip(row.value("tag").toString(), STEEL));
    sub->addWidget(cut(QString("%1 · %2 je Mitglied")
                           .arg(member_text(row.value("members").toInt()),
                                UI::fmt_number(row.value("per_member").toDouble())),
                       11, UI::TEXT_DIM),
                   1);
    texts->addLayout(sub);
    layout->addLayout(texts, 1);
    const QColor value_tone = own ? UI::ACCENT : numbered ? UI::TEXT : UI::TEXT_DIM;
    layout->addWidget(
        title_label(UI::fmt_number(row.value("points").toDouble()), 18, value_tone, Qt::AlignRight));
    card->column()->addWidget(line);
    return card;
}

// Scrolls the surrounding sheet to the marked own row or card and flashes it. Without a mark or an
// enclosing scroll area it does nothing, not even the click sound.
void RankingsSheet::show_own() {
    QWidget* own = nullptr;
    for (QWidget* w : _body->findChildren<QWidget*>())
        if (w->property("highscore_own").toBool()) {
            own = w;
            break;
        }
    if (!own) return;
    QScrollArea* area = nullptr;
    // The search goes upwards only, so it finds the area the sheet sits in and never the chip
    // strip, which is a child.
    for (QWidget* p = parentWidget(); p && !area; p = p->parentWidget())
        area = qobject_cast<QScrollArea*>(p);
    if (!area || !area->widget()) return;
    UI::instance().play_sfx("ui_click");
    // The centre is taken in the coordinates of the scrolled content. A row centred at 1200 in a
    // viewport 600 high gives the scroll value 900, which puts it in the middle; rows near the top
    // are held at 0.
    const QPoint centre = own->mapTo(area->widget(), own->rect().center());
    auto* scroll = new QPropertyAnimation(area->verticalScrollBar(), "value", area);
    scroll->setDuration(350);
    scroll->setEasingCurve(QEasingCurve::OutCubic);
    scroll->setEndValue(std::max(0, centre.y() - area->viewport()->height() / 2));
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
    // The row flashes bright and settles in 0.9 s.
    auto* flash = new QGraphicsColorizeEffect(own);
    flash->setColor(Qt::white);
    // The row owns the effect and the effect owns the animation. A second tap during the flash
    // deletes the old pair, so the old animation cannot end later and remove the new effect.
    own->setGraphicsEffect(flash);
    auto* settle = new QVariantAnimation(flash);
    settle->setStartValue(0.7);
    settle->setEndValue(0.0);
    settle->setDuration(900);
    // The strength falls evenly from 0.7 to 0, so after 450 ms it stands at 0.35.
    connect(settle, &QVariantAnimation::valueChanged, flash,
            [flash](const QVariant& v) { flash->setStrength(v.toDouble()); });
    // Removing the effect at the end lets the row paint directly again instead of through an
    // effect of strength 0.
    connect(settle, &QVariantAnimation::finished, own, [own] { own->setGraphicsEffect(nullptr); });
    settle->start(QAbstractAnimation::DeleteWhenStopped);
}
