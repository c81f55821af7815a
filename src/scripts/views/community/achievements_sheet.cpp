// The achievements sheet: points and commander points, the three latest earned achievements, the
// three open ones closest to completion, and every achievement by group in folded cards. Every
// card opens the medal view of the unlock overlay.
#include "kit_layout.h"
#include "achievement_look.h"
#include "achievements_sheet_rules.h"
#include "api.h"
#include "emblem.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_openers.h"
#include "picture_box.h"
#include "social_sheets.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

namespace ar = achievements_sheet_rules;

namespace {
// Does nothing once the game state is gone, so it can be called after a co_await without a check
// of its own.
void notice(const QString& text, const QColor& colour) {
    if (GameState::exists()) GameState::instance().notice(text, colour);
}
struct Medal {
    QString symbol;
    int tier;
};
// Derives the medal's picture from the record: the symbol from kind and group, the tier from the
// stage and the number of stages. A record with three series entries and `ach_stage` 1 asks for
// tier_of(1, 3); one without a series asks for tier_of(0, 0).
Medal medal_of(const QJsonObject& a) {
    const QJsonValue series = a.value("ach_series");
    const int stages = series.isArray() ? int(series.toArray().size()) : 0;
    return {AchievementLook::symbol_for(a.value("kind").toString(), a.value("group").toString()),
            AchievementLook::tier_of(a.value("ach_stage").toInt(0), stages)};
}
// One flag per stage of the series. A missing or malformed `ach_series` gives an empty list, which
// callers treat like a single-stage achievement because they test for size() > 1.
QList<bool> series_of(const QJsonObject& a) {
    QList<bool> out;
    for (const QJsonValue& v : a.value("ach_series").toArray())
        out.append(v.toBool());
    return out;
}
} // namespace

// Nothing is built until the reply has arrived. From then on `view` passes through fixed steps:
// read, remember, annotate, and then the selections for recent, next and groups, which all work on
// the same annotated records.
QCoro::Task<> SocialSheets::open_achievements(QWidget* host) {
    // The host can be destroyed while the request is pending, so it is held in a QPointer and
    // checked together with the reply before any widget is made.
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().achievements();
    if (!_fetched(reply, guard)) co_return;
    ar::View view = ar::read(reply.data);
    for (const QString& title : view.fresh)
        notice(QString("Neuer Erfolg: %1").arg(title), UiColors::OK);

    SheetFrame f = _frame(guard, {}, 8);
    f.column->addWidget(UiParts::sheet_head("Erfolge", ar::subtitle(view), "medal", UiColors::ENERGY));
    f.column->addWidget(_achievement_head(reply.data.toObject()));
    if (view.records.isEmpty()) {
        f.column->addWidget(_ach_empty("medal", "Noch keine Erfolge hinterlegt",
                                       "Sobald der Server Erfolge führt, stehen sie hier.",
                                       UiColors::TEXT_DIM));
        _open(guard, f);
        co_return;
    }
    // remember() works on a QJsonArray, while the view holds a list of objects. The records are
    // therefore copied into an array and back again, so that the later steps see what remember()
    // left in them.
    QJsonArray annotated;
    for (const QJsonObject& a : view.records)
        annotated.append(a);
    AchievementLook::remember(annotated);
    view.records.clear();
    for (const QJsonValue& a : annotated)
        view.records.append(a.toObject());
    // Must follow the copy back, which replaces view.records and would discard anything annotate()
    // had written there.
    ar::annotate(view, WallClock::now());

    const QList<QJsonObject> recent = ar::recent(view.records);
    if (!recent.isEmpty()) {
        f.column->addWidget(UiParts::section("Zuletzt erreicht"));
        auto* row_widget = new QWidget;
        row_widget->setObjectName("ach_recent");
        QHBoxLayout* row = kit_layout::bare_row(row_widget, 8);
        for (const QJsonObject& a : recent)
            row->addWidget(_ach_showcase(a, guard), 1);
        // Empty places are filled with stretches of the same weight as the cards, so one or two
        // cards keep roughly a third of the width each instead of spreading over the row. With one
        // card, two stretches are added.
        for (qsizetype i = recent.size(); i < 3; ++i)
            row->addStretch(1);
        f.column->addWidget(row_widget);
    }
    const QList<QJsonObject> next = ar::next_open(view.records);
    if (!next.isEmpty()) {
        f.column->addWidget(UiParts::section(QString::fromUtf8("Als Nächstes")));
        for (const QJsonObject& a : next)
            f.column->addWidget(_achievement_card(a, true, guard));
    } else {
        // An empty record list has already returned above, so having no open achievement here
        // means that all are earned.
        f.column->addWidget(
            _ach_empty("trophy", "Alles erreicht", "Du hast jeden Erfolg verdient.", UiColors::OK));
    }
    // The "Gruppen" heading is added with the first group that has members. Groups without members
    // are skipped, and if none has any, the heading is left out as well.
    bool headed = false;
    for (const QJsonObject& g : view.groups) {
        const QList<QJsonObject> members = ar::members(g, view.records);
        if (members.isEmpty()) continue;
        if (!headed) f.column->addWidget(UiParts::section("Gruppen"));
        headed = true;
        f.column->addWidget(_ach_group(g, members, guard));
    }
    _open(guard, f);
}

// Parses the reply on its own instead of taking the caller's view, so it does not depend on the
// records having been annotated, which happens later.
QWidget* SocialSheets::_achievement_head(const QJsonObject& reply) {
    UI& ui = UI::instance();
    const ar::View v = ar::read(reply);
    const ar::Head h = ar::head(v);
    auto* root = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(root, 8);

    KitPanel* card = UiParts::card(UiColors::ENERGY, true);
    card->setObjectName("ach_head");
    auto* top = new QWidget;
    QHBoxLayout* top_row = kit_layout::bare_row(top, 12);
    // The medal comes from the `medal_stage` opener if one is set and returns a view. Otherwise a
    // still picture of the same symbol, tier and size takes its place.
    QWidget* medal = nullptr;
    if (const auto& stage = kit_openers().medal_stage) {
        if (MedalStageView* view = stage("star", AchievementLook::GOLD)) {
            MedalLook look;
            look.glow = "gold";
            look.entrance = false;
            look.effects = false;
            view->set_look(look);
            ui.set_fixed_size(view, 84, 84);
            medal = view;
        }
    }
    if (!medal) medal = AchievementLook::medal_picture("star", AchievementLook::GOLD, 84);
    top_row->addWidget(medal, 0, Qt::AlignTop);
    auto* figures = new QWidget;
    QVBoxLayout* fig_col = kit_layout::bare_column(figures, 6);
    auto* fig_row_widget = new QWidget;
    QHBoxLayout* fig_row = kit_layout::bare_row(fig_row_widget, 8);
    auto* left = new QWidget;
    QVBoxLayout* left_col = kit_layout::bare_column(left, 0);
    left_col->addWidget(ui.make_caption("Erfolgspunkte", 10));
    KitLabel* points = ui.make_title(UiParts::fmt_exact(v.points), 34, UiColors::ENERGY);
    points->setObjectName("ach_points");
    left_col->addWidget(points);
    fig_row->addWidget(left, 1);
    // `h.right` decides about two things: this column beside the points and the commander points
    // tile further down.
    if (h.right) {
        auto* right = new QWidget;
        QVBoxLayout* right_col = kit_layout::bare_column(right, 2);
        KitLabel* caption = ui.make_caption(h.right_caption, 10);
        caption->setAlignment(Qt::AlignRight);
        right_col->addWidget(caption);
        KitLabel* value = ui.make_title(h.right_value, 17, h.all_earned ? UiColors::OK : UiColors::TEXT);
        value->setObjectName("ach_next");
        value->setAlignment(Qt::AlignRight);
        right_col->addWidget(value);
        fig_row->addWidget(right, 0, Qt::AlignTop);
    }
    fig_col->addWidget(fig_row_widget);
    if (h.bar) {
        QWidget* bar = AchievementLook::bar(h.fill, UiColors::ENERGY, 8);
        bar->setObjectName("ach_head_bar");
        // The fraction is also stored as a property, so that it can be read from the widget
        // without knowing the bar's type.
        bar->setProperty("fill", h.fill);
        fig_col->addWidget(bar);
        auto* scale = new QWidget;
        QHBoxLayout* scale_row = kit_layout::bare_row(scale, 6);
        KitLabel* lo = ui.make_caption(h.scale_left, 10);
        lo->setObjectName("ach_scale_left");
        scale_row->addWidget(lo, 1);
        KitLabel* hi = ui.make_caption(h.scale_right, 10, UiColors::ENERGY);
        hi->setObjectName("ach_scale_right");
        scale_row->addWidget(hi);
        fig_col->addWidget(scale);
    }
    top_row->addWidget(figures, 1);
    card->column()->addWidget(top);
    column->addWidget(card);

    auto* tiles = new QWidget;
    tiles->setObjectName("ach_tiles");
    QHBoxLayout* tile_row = kit_layout::bare_row(tiles, 8);
    // The cast avoids integer division, and the lower bound of 1 avoids dividing by zero: 5 of 20
    // gives 0.25, 0 of 0 gives an empty bar.
    tile_row->addWidget(_ach_tile("Erfolge erreicht", QString("%1/%2").arg(h.earned).arg(h.total),
                                  UiColors::OK, double(h.earned) / std::max(1, h.total)));
    if (h.right) {
        // Without a known maximum there is nothing to divide by, so the tile shows the bare
        // number, and the share of -1 tells _ach_tile() to leave out the bar.
        if (v.most > 0)
            tile_row->addWidget(_ach_tile("Kommandantenpunkte", QString("%1/%2").arg(v.have).arg(v.most),
                                          UiColors::ENERGY, double(v.have) / v.most));
        else
            tile_row->addWidget(
                _ach_tile("Kommandantenpunkte", QString::number(v.have), UiColors::ENERGY, -1));
    }
    column->addWidget(tiles);
    return root;
}

// `share` is a fraction from 0 to 1; a negative value means a tile without a bar.
KitPanel* SocialSheets::_ach_tile(const QString& caption, const QString& value, const QColor& tone,
                                  double share) {
    KitPanel* tile = UiParts::stat_tile(caption, value, tone);
    if (share >= 0) {
        // The tile's first child widget holds caption and value.
        auto* texts = tile->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        auto* column = texts ? qobject_cast<QVBoxLayout*>(texts->layout()) : nullptr;
        // If the tile has no such child, or its layout is not a vertical box, the bar goes to the
        // end of the tile's own column instead.
        if (!column) column = tile->column();
        column->addSpacing(UI::instance().to_points(3));
        QWidget* bar = AchievementLook::bar(share, tone, 4);
        bar->setObjectName("ach_tile_bar");
        column->addWidget(bar);
    }
    return tile;
}

// Serves two cases that differ in tone: the grey card for a list without achievements and the
// OK-coloured one when all are earned. The emblem's flag is off for the grey tone.
KitPanel* SocialSheets::_ach_empty(const QString& glyph, const QString& title, const QString& text,
                                   const QColor& tone) {
    UI& ui = UI::instance();
    KitPanel* card = UiParts::card(tone, false);
    card->setObjectName("ach_empty");
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 6);
    column->addWidget(new Emblem(glyph, tone, tone != UiColors::TEXT_DIM, 52), 0, Qt::AlignHCenter);
    KitLabel* head = ui.make_label(title, 17);
    ui.set_font(head, ui.heading_font(), 17);
    head->setAlignment(Qt::AlignHCenter);
    column->addWidget(head);
    KitLabel* body = ui.make_label(text, 13, UiColors::TEXT_DIM);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    column->addWidget(body);
    return card;
}

// A narrow card for the "Zuletzt erreicht" row. Its colour follows the medal's tier, and a newly
// earned achievement gets a tinted background, a stronger border and a glow.
KitPanel* SocialSheets::_ach_showcase(const QJsonObject& a, QWidget* host) {
    UI& ui = UI::instance();
    const Medal m = medal_of(a);
    const QColor tone = AchievementLook::tier_tone(m.tier);
    const bool fresh = a.value("ach_new").toBool();
    StyleBox box = UiParts::card_style(tone, false);
    box.content_margin.setLeft(8);
    box.content_margin.setRight(8);
    if (fresh) {
        // A dark base plus 12 percent of the tone in each channel. A tone with full green gives
        // 0.08 + 0.12 = 0.20 there; the highest possible value is 0.255 in blue, so the result
        // stays dark and within the range of fromRgbF().
        box.bg = QColor::fromRgbF(float(0.05 + tone.redF() * 0.12), float(0.08 + tone.greenF() * 0.12),
                                  float(0.135 + tone.blueF() * 0.12), 0.9f);
        box.border = with_alpha(tone, 0.6);
        box.shadow_color = with_alpha(tone, 0.2);
        box.shadow_size = 8;
    }
    auto* card = new KitPanel(box);
    card->setObjectName("ach_showcase");
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 4);
    column->addWidget(AchievementLook::medal_picture(m.symbol, m.tier, 64), 0, Qt::AlignHCenter);
    KitLabel* title = ui.make_label(a.value("title").toString(), 13);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    // The narrow span between minimum and maximum height keeps the footers of neighbouring cards
    // level, whether their titles take one line or two.
    ui.set_min_height(title, 36);
    // setMaximumHeight() is the plain Qt call, so the size has to be converted with to_points()
    // here.
    title->setMaximumHeight(ui.to_points(40));
    column->addWidget(title);
    auto* foot = new QWidget;
    QHBoxLayout* foot_row = kit_layout::bare_row(foot, 4);
    foot_row->addStretch(1);
    if (fresh) foot_row->addWidget(UiParts::chip("Neu", UiColors::OK));
    const QString date = AchievementLook::date_text(a.value("earned_at").toString());
    // Without a readable date the points take its place, so the footer is not left blank.
    foot_row->addWidget(
        ui.make_caption(date.isEmpty() ? QString("%1 P.").arg(a.value("points").toInt()) : date, 10));
    foot_row->addStretch(1);
    column->addWidget(foot);
    _ach_tap_to_view(card, a, host);
    return card;
}

// The handler keeps its own copy of the record and a guarded host pointer, because it runs long
// after the caller has returned. Taps are ignored when the host is gone or its window is hidden.
void SocialSheets::_ach_tap_to_view(QWidget* panel, const QJsonObject& a, QWidget* host) {
    QPointer<QWidget> guard(host);
    UiParts::on_tap(panel, [guard, a] {
        if (!guard || !guard->window()->isVisible()) return;
        UI::instance().play_sfx("ui_click");
        // The opener may be unset; the tap then plays its sound and opens nothing.
        if (kit_openers().show_medal) kit_openers().show_medal(guard, a);
    });
}

// The full-width card, used with `lit` for the "Als Nächstes" list and without it inside the
// groups. Being earned outweighs `lit` for the background and the medal state.
KitPanel* SocialSheets::_achievement_card(const QJsonObject& a, bool lit, QWidget* host) {
    UI& ui = UI::instance();
    const bool done = ar::earned(a);
    const Medal m = medal_of(a);
    StyleBox box = UiParts::card_style(UiColors::ACCENT, lit);
    if (done) {
        box.bg = QColor::fromRgbF(0.03f, 0.13f, 0.14f, 0.9f);
        box.border = with_alpha(UiColors::OK, 0.3);
    }
    auto* card = new KitPanel(box);
    card->setObjectName("ach_card");
    card->setProperty("ach_title", a.value("title").toString());
    auto* body = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(body, 10);
    // `done` is tested first, so an earned achievement is drawn as earned even on a lit card.
    const int state = done ? AchievementLook::EARNED : lit ? AchievementLook::NEAR : AchievementLook::OPEN;
    row->addWidget(AchievementLook::medal_picture(m.symbol, m.tier, 56, state, done), 0, Qt::AlignTop);
    auto* texts = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(texts, 4);

    // `ach_stage` counts from 0, the label from 1. Stage 1 in a series of three reads "Stufe 2 von
    // 3"; on a lit card the group name goes in front, since the card stands outside its group
    // there. An unlit card without a series has no label.
    const QList<bool> series = series_of(a);
    QString label;
    if (series.size() > 1)
        label = QString("Stufe %1 von %2").arg(a.value("ach_stage").toInt() + 1).arg(series.size());
    const QString group_name = a.value("ach_group_name").toString();
    if (lit && !group_name.isEmpty())
        label = label.isEmpty() ? group_name : QString::fromUtf8("%1 · %2").arg(group_name, label);
    KitLabel* name = ui.make_label(a.value("title").toString(), 15,
                                   done || lit ? UiColors::TEXT : QColor(0xb4, 0xbd, 0xd6));
    name->setWordWrap(true);
    KitPanel* points = UiParts::chip(QString("%1 P.").arg(a.value("points").toInt()), UiColors::ENERGY);
    // With a label, the label shares the first line with the points and the title gets its own
    // line below. Without one, the title moves up beside the points, so no empty line is left.
    if (!label.isEmpty()) {
        auto* head = new QWidget;
        QHBoxLayout* head_row = kit_layout::bare_row(head, 6);
        if (series.size() > 1)
            head_row->addWidget(AchievementLook::stage_pips(series, a.value("ach_stage").toInt()));
        KitLabel* caption = ui.make_caption(label, 10);
        caption->setObjectName("ach_label");
        head_row->addWidget(_trade_one_line(caption, 10), 1);
        head_row->addWidget(points);
        column->addWidget(head);
        column->addWidget(name);
    } else {
        auto* head = new QWidget;
        QHBoxLayout* head_row = kit_layout::bare_row(head, 6);
        head_row->addWidget(name, 1);
        head_row->addWidget(points, 0, Qt::AlignTop);
        column->addWidget(head);
    }
    KitLabel* descr = ui.make_label(a.value("descr").toString(), 12, UiColors::TEXT_DIM);
    descr->setWordWrap(true);
    column->addWidget(descr);
    const QString reward_name = a.value("reward_name").toString();
    // The whole reward line depends on `reward_name`. The picture and the amounts are each added
    // only if they exist.
    if (!reward_name.isEmpty()) {
        auto* reward = new QWidget;
        QHBoxLayout* reward_row = kit_layout::bare_row(reward, 6);
        const QImage item = UiParts::item_picture(a.value("reward_kind").toString());
        if (!item.isNull()) {
            auto* pic = new PictureBox(item);
            ui.set_fixed_size(pic, 20, 20);
            reward_row->addWidget(pic);
        }
        reward_row->addWidget(ui.make_caption("Belohnung", 10, UiColors::ACCENT_WARM));
        reward_row->addWidget(ui.make_label(reward_name, 11));
        if (a.value("reward").isObject())
            reward_row->addWidget(UiParts::reward_line(a.value("reward").toObject()));
        reward_row->addStretch(1);
        column->addWidget(reward);
    }
    auto* state_row_widget = new QWidget;
    QHBoxLayout* state_row = kit_layout::bare_row(state_row_widget, 6);
    if (done) {
        if (a.value("ach_new").toBool()) state_row->addWidget(UiParts::chip("Neu", UiColors::OK));
        const QString date = AchievementLook::date_text(a.value("earned_at").toString());
        state_row->addWidget(ui.make_caption(date.isEmpty() ? QString::fromUtf8("✓ Erreicht")
                                                            : QString::fromUtf8("✓ Erreicht · %1").arg(date),
                                             10, UiColors::OK));
        state_row->addStretch(1);
    } else {
        // The lower bound covers a threshold of 0 or less, the default a missing one; both then
        // read "0 / 1" at progress 0.
        const double threshold = std::max(1.0, a.value("threshold").toDouble(1));
        state_row->addWidget(AchievementLook::bar(ar::completion(a), UiColors::ACCENT, lit ? 6 : 5), 1,
                             Qt::AlignVCenter);
        state_row->addWidget(
            ui.make_label(QString("%1 / %2").arg(UI::fmt_number(a.value("progress").toDouble(0)),
                                                 UI::fmt_number(threshold)),
                          11, lit ? UiColors::TEXT : UiColors::TEXT_DIM));
    }
    column->addWidget(state_row_widget);
    row->addWidget(texts, 1);
    card->column()->addWidget(body);
    _ach_tap_to_view(card, a, host);
    return card;
}

// A group starts folded: a head that can be tapped and a hidden, empty body. The cards are built
// when it is first opened, which keeps opening the sheet cheap when there are many achievements.
QWidget* SocialSheets::_ach_group(const QJsonObject& g, const QList<QJsonObject>& members, QWidget* host) {
    UI& ui = UI::instance();
    const int earned = g.value("earned").toInt(0), total = g.value("total").toInt(0);
    const bool complete = ar::complete(g);
    const ar::GroupLook look = ar::group_look(g.value("key").toString());
    // A complete group switches to the OK colour, which then carries through its emblem, bar,
    // arrow, rail and card style.
    const QColor tone = complete ? UiColors::OK : look.tone;

    auto* root = new QWidget;
    root->setObjectName("ach_group");
    QVBoxLayout* column = kit_layout::bare_column(root, 6);
    auto* head = new KitPanel(UiParts::card_style(tone, false));
    head->setObjectName("ach_group_head");
    ui.set_min_height(head, 44);
    auto* head_body = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(head_body, 10);
    row->addWidget(new Emblem(look.glyph, tone, earned > 0, 40), 0, Qt::AlignVCenter);
    auto* middle = new QWidget;
    QVBoxLayout* mid_col = kit_layout::bare_column(middle, 4);
    auto* top = new QWidget;
    QHBoxLayout* top_row = kit_layout::bare_row(top, 6);
    // Falls back to the group's key when it has no name.
    KitLabel* name = ui.make_label(g.value("name").toString(g.value("key").toString()), 15);
    name->setObjectName("ach_group_name");
    top_row->addWidget(_trade_one_line(name, 15), 1);
    if (complete) top_row->addWidget(UiParts::chip("Komplett", UiColors::OK));
    KitLabel* count =
        ui.make_label(QString("%1/%2").arg(earned).arg(total), 15, earned > 0 ? tone : UiColors::TEXT_DIM);
    ui.set_font(count, ui.heading_font(), 15);
    top_row->addWidget(count);
    mid_col->addWidget(top);
    // The bound of 1 avoids dividing by zero for a group with a total of 0; 3 of 12 fills a
    // quarter of the bar.
    mid_col->addWidget(AchievementLook::bar(double(earned) / std::max(1, total), tone, 5));
    mid_col->addWidget(ui.make_caption(ar::group_points(g), 10));
    row->addWidget(middle, 1);
    KitLabel* arrow = ui.make_label(QString::fromUtf8("▶"), 14, tone);
    arrow->setObjectName("ach_group_arrow");
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    head->column()->addWidget(head_body);
    column->addWidget(head);

    auto* body = new QWidget;
    body->setObjectName("ach_group_body");
    QHBoxLayout* body_row = kit_layout::bare_row(body, 8);
    auto* rail = new QFrame;
    rail->setAutoFillBackground(true);
    QPalette pal = rail->palette();
    pal.setColor(QPalette::Window, with_alpha(tone, 0.32));
    rail->setPalette(pal);
    ui.set_fixed_width(rail, 2);
    body_row->addWidget(rail);
    auto* cards = new QWidget;
    cards->setObjectName("ach_group_cards");
    // This installs the vertical layout that _fill_achievement_group() later looks up and fills,
    // so it has to be in place before the first tap.
    kit_layout::bare_column(cards, 8);
    body_row->addWidget(cards, 1);
    body->hide();
    column->addWidget(body);

    // The lambda's captured copies are const, so the flag lives behind a shared pointer: the
    // handler can set it, and copies of the handler share one value.
    auto filled = std::make_shared<bool>(false);
    // The handler can outlast the widgets it names, so it holds them as QPointers and not as raw
    // pointers.
    QPointer<QWidget> guard(host);
    QPointer<QWidget> root_guard(root), body_guard(body), cards_guard(cards);
    QPointer<KitPanel> head_guard(head);
    QPointer<KitLabel> arrow_guard(arrow);
    UiParts::on_tap(head, [=] {
        if (!root_guard || !body_guard) return;
        UI::instance().play_sfx("ui_click");
        // The state is taken from the body's visibility, so no separate open flag has to be kept
        // in step with it.
        const bool open = !body_guard->isVisible();
        if (open && !*filled) {
            *filled = true;
            // The cards are added before the body is shown, so that it appears with its content
            // and the measuring below sees the full height. Closing keeps them, and opening again
            // reuses them.
            _fill_achievement_group(cards_guard, members, guard);
        }
        body_guard->setVisible(open);
        if (arrow_guard) arrow_guard->setText(QString::fromUtf8(open ? "▼" : "▶"));
        if (head_guard) head_guard->set_style(UiParts::card_style(tone, open));
        // Measured after the visibility has changed, since the height depends on it; the scroll
        // then starts from the new size.
        UiParts::sheet_remeasure(root_guard);
        if (open) _ach_scroll_to(root_guard);
    });
    return root;
}

// Splits the members into open and earned ones. If just one kind is present, its cards go straight
// into the column; with both, a switch is placed above two lists and the earned one is built on
// demand.
void SocialSheets::_fill_achievement_group(QWidget* body, const QList<QJsonObject>& members, QWidget* host) {
    if (!body) return;
    auto* column = qobject_cast<QVBoxLayout*>(body->layout());
    QList<QJsonObject> open, done;
    for (const QJsonObject& a : members)
        (ar::earned(a) ? done : open).append(a);
    // Sorted by ar::closer, and stable, so members that compare equal keep their incoming order.
    // The earned ones stay in the order they came in.
    std::stable_sort(open.begin(), open.end(), ar::closer);
    if (open.isEmpty() || done.isEmpty()) {
        for (const QJsonObject& a : open.isEmpty() ? done : open)
            column->addWidget(_achievement_card(a, false, host));
        return;
    }
    auto* open_list = new QWidget;
    open_list->setObjectName("ach_open_list");
    QVBoxLayout* open_col = kit_layout::bare_column(open_list, 8);
    for (const QJsonObject& a : open)
        open_col->addWidget(_achievement_card(a, false, host));
    auto* done_list = new QWidget;
    done_list->setObjectName("ach_done_list");
    kit_layout::bare_column(done_list, 8);
    // Hidden at the start to match the first segment, "Offen".
    done_list->hide();
    // Shared for the same reason as the flag in _ach_group(): the earned cards are built once, at
    // the first switch to index 1, and are merely shown or hidden afterwards.
    auto built = std::make_shared<bool>(false);
    QPointer<QWidget> guard(host), open_guard(open_list), done_guard(done_list);
    UiParts::Segment seg =
        UiParts::segment({QString("Offen %1").arg(open.size()), QString("Erreicht %1").arg(done.size())},
                         [=](int index) {
                             if (!open_guard || !done_guard) return;
                             if (index == 1 && !*built) {
                                 *built = true;
                                 for (const QJsonObject& a : done)
                                     done_guard->layout()->addWidget(_achievement_card(a, false, guard));
                             }
                             // Exactly one of the lists is visible for index 0 or 1. The sheet is
                             // measured again afterwards, because the two usually differ in
                             // height.
                             open_guard->setVisible(index == 0);
                             done_guard->setVisible(index == 1);
                             UiParts::sheet_remeasure(open_guard);
                         },
                         {UiColors::ACCENT, UiColors::OK});
    seg.root->setObjectName("ach_switch");
    column->addWidget(seg.root);
    column->addWidget(open_list);
    column->addWidget(done_list);
}

// Scrolls the nearest enclosing scroll area until the node is at its top. Does nothing if the node
// is gone or hidden by then, or has no scroll area around it.
void SocialSheets::_ach_scroll_to(QWidget* node) {
    QPointer<QWidget> guard(node);
    // The position is read inside the callback and not at the call, so that it reflects the layout
    // after the group has unfolded. The node may be deleted in the meantime, hence the guard.
    FrameTimer::single_shot(0.16, node, [guard] {
        if (!guard || !guard->isVisible()) return;
        QScrollArea* area = nullptr;
        // Walks up the parents and stops at the first scroll area.
        for (QWidget* w = guard->parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget()) return;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = guard->mapTo(area->viewport(), QPoint(0, 0)).y();
        // `top` is relative to the visible part, so the current scroll value is added to get a
        // position in the content. With top 300, a scroll value of 200 and a margin of 4 points,
        // the target is 496; it is then limited to the bar's range, so the last groups stop at the
        // end of the content.
        const int target =
            std::clamp(top + bar->value() - UI::instance().to_points(4), 0, std::max(0, bar->maximum()));
        // No start value is set, so the animation begins at the bar's current position. It belongs
        // to the bar and deletes itself when it stops.
        auto* anim = new QPropertyAnimation(bar, "value", bar);
        anim->setDuration(220);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        anim->setEndValue(target);
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    });
}
