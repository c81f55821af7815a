/*
 * Builds the story card, sends the claim behind its button, plays the outro and opens the
 * chronicle. A successful claim goes from the card through `_claim` and `show_outro` into a
 * `StoryOutro`, which holds the caller's reload callback until "Weiter" closes it. Texts and
 * derived values come from `story_rules`; the widgets here only arrange them. Since the host, the
 * button or a pack may be freed while a request or the outro is pending, these are held in
 * `QPointer`s and tested before use.
 */
#include "story_view.h"

#include "api.h"
#include "colour_box.h"
#include "flow_layout.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "overlay_layer.h"
#include "story_rules.h"
#include "ui.h"
#include "ui_parts.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace sr = story_rules;

// The pointer clears itself when the sheet is freed, however it closes, so `chronicle()` then
// returns null.
QPointer<QWidget> StoryView::_chronicle;

namespace {
// `isVisible` is false while any ancestor is hidden, so a host on a hidden page counts as gone.
bool in_tree(const QWidget* w) {
    return w && w->isVisible();
}

KitLabel* wrapped(KitLabel* label) {
    label->setWordWrap(true);
    return label;
}
// Mixes each channel linearly and keeps the alpha of `from`. With `t` 0.1, a red of 0.2 moving
// toward 1.0 becomes 0.28.
QColor toward(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF());
}
// Installing the layout makes the widget its owner and adopts the widgets already added to it. The
// result has no parent until the caller places it in a layout of its own.
QWidget* row_of(QLayout* layout) {
    auto* w = new QWidget;
    w->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    return w;
}
} // namespace

QColor StoryView::tone() {
    return UI::ACCENT_WARM;
}

QWidget* StoryView::quote(const QString& text, const QString& speaker, double font_size, const QColor& colour,
                          const QColor& bar) {
    UI& ui = UI::instance();
    auto* row = new QHBoxLayout;
    ui.set_spacing(row, 10);
    // Alpha 0 stands for "no colour given", which is the default argument.
    auto* mark = new ColourBox(bar.alphaF() <= 0 ? with_alpha(tone(), 0.65) : bar);
    ui.set_fixed_width(mark, 2);
    row->addWidget(mark);
    auto* col = new QVBoxLayout;
    ui.set_spacing(col, 3);
    // Always the body font, also at heading sizes.
    KitLabel* words = wrapped(ui.make_label(sr::quoted(text), font_size, colour));
    ui.set_font(words, ui.default_font(), font_size);
    col->addWidget(words);
    // An empty speaker leaves the line out altogether, so no gap remains under the text.
    if (!speaker.isEmpty()) col->addWidget(ui.make_caption(speaker, 10, tone()));
    row->addLayout(col, 1);
    return row_of(row);
}

QWidget* StoryView::_overall(const QJsonObject& story) {
    UI& ui = UI::instance();
    auto* col = new QVBoxLayout;
    ui.set_spacing(col, 4);
    col->addWidget(UiParts::progress_bar(sr::overall_fraction(story), with_alpha(tone(), 0.85), 3));
    col->addWidget(ui.make_caption(sr::overall_text(story), 10));
    return row_of(col);
}

// Reads either a step record or a whole claim result, as both carry the reward fields at their top
// level. The bonus row hangs on `bonus_name`: a bonus without a name is not shown, while a name
// without a payload still is.
QWidget* StoryView::_reward_rows(const QJsonObject& source, bool with_point) {
    UI& ui = UI::instance();
    const sr::StoryStep s = sr::StoryStep::read(source);
    auto* col = new QVBoxLayout;
    ui.set_spacing(col, 6);
    auto* first = new FlowLayout(nullptr, 8, 4);
    first->addWidget(ui.make_caption("Belohnung", 10, tone()));
    first->addWidget(UiParts::reward_line(source.value("reward").toObject()));
    if (const QString hours = UiParts::yield_hours_text(s.reward_hours);
        s.reward_hours != 0 && !hours.isEmpty())
        first->addWidget(ui.make_caption(hours, 11, UI::TEXT_DIM));
    col->addWidget(row_of(first));
    if (!s.bonus_name.isEmpty()) {
        auto* second = new FlowLayout(nullptr, 8, 4);
        second->addWidget(ui.make_caption("Zugabe", 10, tone()));
        second->addWidget(ui.make_label(s.bonus_name, 12, UI::TEXT));
        if (sr::has_payload(s.bonus)) second->addWidget(UiParts::reward_line(s.bonus));
        col->addWidget(row_of(second));
    }
    if (with_point) col->addWidget(ui.make_label("+1 Kommandantenpunkt", 13, UI::ENERGY));
    return row_of(col);
}

QWidget* StoryView::card(QWidget* host, const QJsonObject& story, std::function<void()> reload) {
    UI& ui = UI::instance();
    StyleBox box = ui.panel_style(toward(UI::CARD_HIGH, tone(), 0.1), with_alpha(tone(), 0.5));
    box.border_width.setLeft(3);
    box.content_margin = QMarginsF(UI::PAD + 4, UI::PAD + 2, UI::PAD, UI::PAD + 2);
    auto* panel = new KitPanel(box);
    QVBoxLayout* col = panel->column();
    ui.set_spacing(col, 8);
    const QString speaker = sr::speaker(story);

    // The click handlers may run long after this call, so they hold a guarded pointer instead of
    // the raw host. The story is captured by value for the same reason.
    QPointer<QWidget> host_ref(host);
    KitButton* chronicle = ui.make_button("Chronik", UI::TEXT_DIM);
    ui.set_font_size(chronicle, 14);
    QObject::connect(chronicle, &QAbstractButton::clicked, chronicle, [host_ref, story] {
        if (host_ref) open_chronicle(host_ref, story);
    });

    // A finished story may have no step record, so this branch returns before any step field is
    // read. It offers the chronicle but no claim, and `reload` stays unused.
    if (sr::finished(story)) {
        col->addWidget(ui.make_caption(QString::fromUtf8("Orbanel · abgeschlossen"), 11, UI::OK));
        col->addWidget(wrapped(ui.make_title("Tavirel", 22)));
        col->addWidget(wrapped(ui.make_label(sr::finished_text(story), 13, with_alpha(UI::TEXT, 0.8))));
        col->addWidget(_overall(story));
        col->addWidget(chronicle, 0, Qt::AlignLeft);
        return panel;
    }

    const QJsonObject step_record = story.value("step").toObject();
    const sr::StoryStep step = sr::StoryStep::read(step_record);
    col->addWidget(wrapped(ui.make_caption(sr::card_caption(step), 11, tone())));
    col->addWidget(wrapped(ui.make_title(step.title, 22)));
    col->addWidget(quote(step.text, speaker, 13, with_alpha(UI::TEXT, 0.74)));

    auto* goal = new QHBoxLayout;
    ui.set_spacing(goal, 8);
    goal->addWidget(ui.make_caption("Ziel", 10), 0, Qt::AlignVCenter);
    goal->addWidget(wrapped(ui.make_label(step.goal, 14, UI::TEXT)), 1);
    goal->addWidget(ui.make_label(sr::progress_text(step), 14, step.claimable ? UI::OK : UI::TEXT_DIM), 0,
                    Qt::AlignVCenter);
    col->addWidget(row_of(goal));
    // `StoryStep::read` keeps the target at 1 or more and the progress within it, so the quotient
    // lies between 0 and 1; 3 of 5 fills 0.6.
    col->addWidget(UiParts::progress_bar(step.progress / step.target, step.claimable ? UI::OK : tone(), 6));
    col->addWidget(_reward_rows(step_record, step.skill_point));

    auto* actions = new QHBoxLayout;
    ui.set_spacing(actions, 8);
    if (step.claimable) {
        KitButton* claim = ui.make_button(QString::fromUtf8("Abschließen"), UI::OK, "ui_confirm");
        QPointer<KitButton> claim_ref(claim);
        QObject::connect(claim, &QAbstractButton::clicked, claim, [host_ref, claim_ref, reload] {
            if (claim_ref) _claim(host_ref, claim_ref, reload);
        });
        actions->addWidget(claim, 1);
    } else {
        actions->addWidget(wrapped(ui.make_label(sr::not_yet_text(step), 13, UI::TEXT_DIM)), 1);
    }
    actions->addWidget(chronicle);
    col->addWidget(row_of(actions));
    col->addWidget(_overall(story));
    return panel;
}

// The parameters are taken by value so that they live in the coroutine's frame; the click handler
// that started it returns at the first suspension, and the card may be freed before the reply.
QCoro::Task<> StoryView::_claim(QPointer<QWidget> host, QPointer<KitButton> button,
                                std::function<void()> reload) {
    // Disabled before the request goes out, so a second tap cannot send another claim. Only a
    // failure enables it again; after a success the card is left for `reload` to renew.
    button->setEnabled(false);
    // Has to come before the await, so that the game state is told of the grant before the reply
    // can arrive.
    GameState::instance().expect_inventory_grant();
    const RequestResult r = co_await Api::instance().story_claim();
    if (!r.ok) {
        // The singleton is tested again because it may have been torn down during the await.
        if (GameState::exists()) GameState::instance().notice(r.error, UI::DANGER);
        if (button) button->setEnabled(true);
        co_return;
    }
    if (host) show_outro(host, r.data.toObject(), reload);
}

// ---- Outro ----

void StoryView::show_outro(QWidget* host, const QJsonObject& claim, std::function<void()> then) {
    // With the host gone or hidden nothing is built and `then` is not called.
    if (!in_tree(host)) return;
    auto* outro = new StoryOutro(host, claim, std::move(then));
    OverlayLayer::of(host)->add(outro, StoryOutro::Z);
}

// Builds the whole panel but gives it no position; that happens in `place` once the overlay
// receives its size. The reload callback is only stored here and runs from `go_on`.
StoryOutro::StoryOutro(QWidget* host, const QJsonObject& claim, std::function<void()> then)
    : _host(host), _then(std::move(then)) {
    UI& ui = UI::instance();
    const QJsonObject step = claim.value("step").toObject();
    const QJsonObject story = claim.value("story").toObject();
    // This flag picks the accent and with it the louder variant: thicker border, glow, larger
    // title, darker backdrop and a sound at 1.3 times the usual gain.
    _chapter_end = claim.value("chapter_done").toBool(false);
    _accent = _chapter_end ? UI::ENERGY : StoryView::tone();

    StyleBox box = ui.dialog_style(_accent);
    box.set_content_margin_all(22);
    if (_chapter_end) {
        box.set_border_width_all(2);
        box.shadow_color = with_alpha(_accent, 0.22);
        box.shadow_size = 26;
    }
    auto* panel = new KitPanel(box, this);
    _panel = panel;
    QVBoxLayout* col = panel->column();
    ui.set_spacing(col, 12);

    const sr::OutroHead head = sr::outro_head(claim);
    const auto centred = [](KitLabel* l) {
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        return l;
    };
    if (_chapter_end) {
        col->addWidget(centred(ui.make_caption(head.caption, 13, _accent)));
        col->addWidget(centred(ui.make_title(head.title, 30)));
        col->addWidget(centred(ui.make_caption(head.sub, 11)));
    } else {
        col->addWidget(centred(ui.make_caption(head.caption, 11, _accent)));
        col->addWidget(centred(ui.make_title(head.title, 26)));
        col->addWidget(centred(ui.make_caption(head.sub, 11, UI::OK)));
    }

    auto* rule = new QHBoxLayout;
    ui.set_spacing(rule, 8);
    const auto hairline = [&ui] {
        auto* line = new ColourBox(UI::HAIRLINE);
        ui.set_fixed_height(line, 1);
        return line;
    };
    rule->addWidget(hairline(), 1, Qt::AlignVCenter);
    auto* mark = new ColourBox(_accent);
    ui.set_fixed_size(mark, 28, 2);
    rule->addWidget(mark, 0, Qt::AlignVCenter);
    rule->addWidget(hairline(), 1, Qt::AlignVCenter);
    col->addWidget(row_of(rule));

    col->addWidget(StoryView::quote(step.value("outro").toString(), sr::speaker(story), 16, UI::TEXT,
                                    with_alpha(_accent, 0.75)));

    // The point has its own panel, which is why the reward rows further down are built with
    // `with_point` false.
    if (sr::shows_point(claim)) {
        StyleBox point_box = ui.panel_style(with_alpha(UI::ENERGY, 0.1), with_alpha(UI::ENERGY, 0.7));
        auto* point = new KitPanel(point_box);
        ui.set_spacing(point->column(), 2);
        point->column()->addWidget(centred(ui.make_title("+1", 34, UI::ENERGY)));
        point->column()->addWidget(centred(ui.make_title("Kommandantenpunkt", 17, UI::ENERGY)));
        point->column()->addWidget(centred(
            ui.make_label(QString::fromUtf8("Zu vergeben im Kommandantenbaum (Menü)."), 12, UI::TEXT_DIM)));
        col->addWidget(point);
    }

    auto* reward_panel = UiParts::card(_accent);
    auto* reward_row = new QHBoxLayout;
    ui.set_spacing(reward_row, 12);
    // Each pack is remembered with its kind, because `go_on` needs both to start the flight from
    // where the pack stands. With no kinds the row holds just the reward text.
    for (const QString& kind : sr::pack_kinds(claim)) {
        QWidget* p = pack(kind);
        _packs.append({p, kind});
        reward_row->addWidget(p, 0, Qt::AlignTop);
    }
    auto* reward_col = new QVBoxLayout;
    ui.set_spacing(reward_col, 6);
    reward_col->addWidget(ui.make_caption("Belohnung erhalten", 10, _accent));
    reward_col->addWidget(StoryView::_reward_rows(claim, false));
    reward_row->addLayout(reward_col, 1);
    reward_panel->column()->addWidget(row_of(reward_row));
    col->addWidget(reward_panel);

    _continue = ui.make_button("Weiter", _accent, "ui_confirm");
    QObject::connect(_continue, &QAbstractButton::clicked, this, &StoryOutro::go_on);
    col->addWidget(_continue);

    ui.play_sfx("reward", ui.gain_for("reward") * (_chapter_end ? 1.3 : 1.0));

    // Fade-in: the backdrop in 0.22 s, the panel from 0.06 s to 0.34 s.
    const double target = _chapter_end ? 0.78 : 0.68;
    auto* backdrop = new QVariantAnimation(this);
    backdrop->setStartValue(0.0);
    backdrop->setEndValue(target);
    backdrop->setDuration(220);
    QObject::connect(backdrop, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _backdrop_alpha = v.toDouble();
        update();
    });
    backdrop->start(QAbstractAnimation::DeleteWhenStopped);
    // The panel owns the effect. It starts at 0 so that the panel does not flash up before the
    // first animation step.
    auto* fade = new QGraphicsOpacityEffect(panel);
    fade->setOpacity(0);
    panel->setGraphicsEffect(fade);
    auto* appear = new QVariantAnimation(this);
    appear->setDuration(340);
    appear->setKeyValueAt(0, 0.0);
    // Holds the opacity at 0 for the first 60 of 340 ms; from there it rises linearly, reaching
    // 0.5 at 200 ms.
    appear->setKeyValueAt(0.06 / 0.34, 0.0);
    appear->setKeyValueAt(1, 1.0);
    // The effect is the context object, so the connection ends with it and the lambda never
    // touches a deleted effect.
    QObject::connect(appear, &QVariantAnimation::valueChanged, fade,
                     [fade](const QVariant& v) { fade->setOpacity(v.toDouble()); });
    // Clearing the effect deletes it, and the panel is painted directly again instead of through
    // an offscreen picture.
    QObject::connect(appear, &QVariantAnimation::finished, panel,
                     [panel] { panel->setGraphicsEffect(nullptr); });
    appear->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* StoryOutro::pack(const QString& kind) {
    UI& ui = UI::instance();
    // The flat picture is used when 3D is off, when no opener is set and also when the opener
    // returns null.
    RewardStageView* stage =
        ui.use_3d() && kit_openers().reward_stage ? kit_openers().reward_stage(kind) : nullptr;
    QWidget* p = nullptr;
    if (stage) {
        stage->set_opens(false);
        stage->set_drop_in(false);
        p = stage;
    } else {
        p = UiParts::icon_box(UiParts::item_picture(kind), 64, 56);
    }
    // Both variants get the same square, so the row's layout and the flight's start size do not
    // depend on 3D.
    ui.set_fixed_size(p, 68, 68);
    return p;
}

// Works in interface units and converts to pixels at the end. Runs from `resizeEvent`, so a
// resized or rotated window lays the panel out again.
void StoryOutro::place() {
    if (!_panel) return;
    UI& ui = UI::instance();
    const double unit = ui.unit_points();
    const layout_units::Insets in = ui.safe_insets();
    const QRectF frame =
        QRectF(QPointF(0, 0), QSizeF(size()) / unit)
            .adjusted(ui.edge() + in.left, ui.edge() + in.top, -ui.edge() - in.right, -ui.edge() - in.bottom);
    // The panel widget is larger than its visible box by the shadow. The extent is added after the
    // width is limited, so the box fits the frame while the shadow may reach beyond it.
    const QMarginsF extent = static_cast<KitPanel*>(_panel)->style_box().shadow_extent();
    // At most 470 units wide, less on a narrow window: 800 pixels at 2 pixels per unit, with an
    // edge of 10 and no insets, leave 380.
    const double min_w = std::min(470.0, width() / unit - 2 * ui.edge() - in.left - in.right);
    const double w = std::min(frame.width(), std::max(min_w, 0.0)) + extent.left() + extent.right();
    const int wp = int(std::round(w * unit));
    // The wrapped labels make the height depend on the width, so the width has to be settled
    // first.
    const int hp = _panel->hasHeightForWidth() ? _panel->heightForWidth(wp) : _panel->sizeHint().height();
    _panel->setFixedSize(
        wp, std::min(hp, int(std::round((frame.height() + extent.top() + extent.bottom()) * unit))));
    // Centred in the frame, not the window: a larger inset at the top moves the panel down by half
    // the difference.
    const QPointF centre = frame.center() * unit;
    _panel->move(int(std::round(centre.x() - wp / 2.0)),
                 int(std::round(centre.y() - _panel->height() / 2.0)));
}

void StoryOutro::resizeEvent(QResizeEvent*) {
    place();
}

void StoryOutro::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c(5, 7, 15);
    c.setAlphaF(std::clamp(_backdrop_alpha, 0.0, 1.0));
    p.fillRect(rect(), c);
}

// A tap beside the panel does nothing.
void StoryOutro::mousePressEvent(QMouseEvent* e) {
    // Accepting the event keeps Qt from handing it on to the parent widget.
    e->accept();
}
void StoryOutro::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}

void StoryOutro::go_on() {
    // `deleteLater` frees the overlay only when control returns to the event loop, so a second
    // call can still arrive; without this guard the packs would fly and `_then` would run twice.
    if (_gone) return;
    _gone = true;
    const bool host_alive = _host && in_tree(_host);
    if (host_alive) {
        const double unit = UI::instance().unit_points();
        // Measured before `hide`, while the packs still stand in the laid out panel. The window
        // position is divided by the unit: at 2 pixels per unit, a pack at (200, 300) and 136
        // pixels wide starts at (100, 150) with a width of 68.
        for (const auto& [p, kind] : _packs) {
            if (!p) continue;
            const QPoint at = p->mapTo(window(), QPoint(0, 0));
            UiParts::reward_to_inventory(_host, kind, QRectF(QPointF(at) / unit, QSizeF(p->size()) / unit));
        }
    }
    hide();
    deleteLater();
    // Runs last, when the overlay is already hidden and the flights have begun. The deferred
    // deletion keeps `_then` itself valid during the call. Without a live, visible host the outro
    // just closes.
    if (host_alive && _then) _then();
}

// ---- Chronicle ----

QWidget* StoryView::_chronicle_entry(const QJsonObject& entry, const QString& speaker) {
    UI& ui = UI::instance();
    KitPanel* panel = UiParts::card(tone());
    QVBoxLayout* col = panel->column();
    ui.set_spacing(col, 8);
    auto* head = new QHBoxLayout;
    ui.set_spacing(head, 8);
    head->addWidget(wrapped(ui.make_title(entry.value("title").toString(), 16)), 1);
    head->addWidget(ui.make_caption(QString("Schritt %1").arg(entry.value("order").toInt(0)), 10), 0,
                    Qt::AlignTop);
    col->addWidget(row_of(head));
    // The step's text goes without a speaker line; only the outro names the narrator and takes the
    // green bar, which tells the two quotes apart.
    col->addWidget(quote(entry.value("text").toString(), {}, 13, with_alpha(UI::TEXT, 0.7)));
    if (const QString outro = entry.value("outro").toString(); !outro.isEmpty())
        col->addWidget(quote(outro, speaker, 13, UI::TEXT, with_alpha(UI::OK, 0.75)));
    return panel;
}

QWidget* StoryView::open_chronicle(QWidget* host, const QJsonObject& story) {
    // Frees the earlier sheet at once, so two chronicles never stand side by side. Deleting null
    // is harmless, which covers the first opening.
    delete _chronicle.data();
    UI& ui = UI::instance();
    const QString speaker = sr::speaker(story);
    auto* column = new QWidget;
    QVBoxLayout* col = kit_layout::bare_column(column, 8);
    col->addWidget(ui.make_title("Chronik", 18, UI::ACCENT));
    col->addWidget(wrapped(ui.make_label(sr::chronicle_head(story), 12, UI::TEXT_DIM)));
    const QList<sr::ChronicleChapter> chapters = sr::chronicle_chapters(story);
    if (chapters.isEmpty())
        col->addWidget(UiParts::empty_hint(QString::fromUtf8(
            "Noch ist nichts geschrieben. Mit dem ersten abgeschlossenen Schritt beginnt die Chronik.")));
    for (const sr::ChronicleChapter& chapter : chapters) {
        // Copied for the lambda, which fills the fold's body from its own list and speaker and so
        // does not depend on `chapters` outliving this call.
        const QList<QJsonObject> entries = chapter.entries;
        UiParts::FoldSection section = UiParts::fold_section(
            chapter.title, chapter.info, chapter.open,
            [entries, speaker](QWidget* body) {
                for (const QJsonObject& e : entries)
                    body->layout()->addWidget(_chronicle_entry(e, speaker));
            },
            chapter.whole ? UI::OK : tone());
        col->addWidget(section.root);
    }
    if (const QString next = sr::next_line(story); !next.isEmpty())
        col->addWidget(wrapped(ui.make_label(next, 12, UI::TEXT_DIM)));
    BottomSheet* sheet = UiParts::open_sheet(host, column);
    _chronicle = sheet;
    return sheet;
}
