/*
 * Builds the bottom sheet of the skill tree from one JSON view and refills it in place whenever a
 * new view arrives. open fetches the view, _show refills the visible sheet or opens a new one, and
 * _fill lays out the column, handing the tree to _fill_branch and the folds to _fill_help and
 * _fill_reset. A learn or reset sends a request whose reply is the next view, which returns
 * through _reopen to _show. All state is static, so there is one sheet at a time, and widgets are
 * held in QPointers because they can vanish while a request is running.
 */
#include "skill_tree_view.h"

#include "api.h"
#include "elided_label.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "skill_tree_drawing.h"
#include "skill_tree_rules.h"
#include "ui.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace sr = skill_tree_rules;

// These pointers turn null by themselves when Qt deletes the widget, so the sheet can go away
// without telling this class.
QPointer<BottomSheet> SkillTreeView::_sheet;
QPointer<QWidget> SkillTreeView::_root;
QPointer<QWidget> SkillTreeView::_tree;
QPointer<QWidget> SkillTreeView::_counter;
QPointer<QWidget> SkillTreeView::_host;
// The fill functions and the fold callbacks read this instead of taking the view as a parameter,
// so it must be set before any of them runs.
QJsonObject SkillTreeView::_view;
// Outlives a closed sheet: the next one opens on the branch last chosen, until _reset puts it back
// to "build".
QString SkillTreeView::_branch = "build";
// Handles to the folds of the current content, keyed "help" and "reset". _fill asks them for their
// open state before it replaces the content.
QHash<QString, UiParts::FoldSection> SkillTreeView::_folds;

namespace {
const QColor PALE = QColor::fromRgbF(0.62f, 0.7f, 0.86f);

// Drops the message when there is no game state, so the error paths can call it without a check of
// their own.
void notice(const QString& text, const QColor& colour) {
    if (GameState::exists()) GameState::instance().notice(text, colour);
}

QColor mixed(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF());
}

KitLabel* wrapped(const QString& text, double size, const QColor& colour) {
    KitLabel* l = UI::instance().make_label(text, size, colour);
    l->setWordWrap(true);
    return l;
}

QHBoxLayout* row_layout(QWidget* w, double spacing) {
    QHBoxLayout* h = kit_layout::bare_row(w, spacing);
    return h;
}

// The free points: a large number that counts down after a learn, swelling and glowing.
class FreeCounter : public QWidget {
public:
    FreeCounter(int value, const QColor& colour) : _value(value), _colour(colour) {
        UI::instance().set_min_size(this, 74, 44);
    }
    int shown() const { return int(std::lround(_value)); }
    // Starts the animation; call it once per counter, as each call adds another frame handler that
    // advances the same clock. The number waits 0.1 s and then runs linearly for 0.45 s. Going
    // from 5 to 4, the value passes 4.5 at 0.325 s, and from there the rounding in shown() turns
    // the 5 into a 4.
    void count(int from, int to) {
        _value = from;
        _t = 0;
        _from = from;
        _to = to;
        connect(&FrameLoop::instance(), &FrameLoop::frame, this, [this](double delta) {
            _t += delta;
            const double run = std::clamp((_t - 0.1) / 0.45, 0.0, 1.0);
            _value = _from + (_to - _from) * run;
            // The swell takes 0.12 s to reach 1.28, with OutBack overshooting a little on the way.
            // The other branch starts from the same 1.28, so there is no jump, and is back at 1
            // after 0.46 s.
            if (_t < 0.12) {
                _scale = 1 + 0.28 * QEasingCurve(QEasingCurve::OutBack).valueForProgress(_t / 0.12);
            } else {
                const double back = std::clamp((_t - 0.12) / 0.34, 0.0, 1.0);
                _scale = 1.28 - 0.28 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(back);
                // The glow starts at full strength when the swell ends and fades over 0.6 s, which
                // makes it the last part to finish.
                _bright = 1 - std::clamp((_t - 0.12) / 0.6, 0.0, 1.0);
            }
            update();
            // At 0.72 s the number, the scale and the glow have all reached the end of their
            // clamped ranges, so the counter rests exactly on its target. Disconnecting stops the
            // repaint on every frame.
            if (_t >= 0.72) disconnect(&FrameLoop::instance(), nullptr, this, nullptr);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = UI::instance().heading_font(700, 100);
        // Qt rejects a pixel size of zero or less, hence the lower bound of 1.
        f.setPixelSize(std::max(1, UI::instance().to_points(36)));
        p.setFont(f);
        // Red gains the most and blue the least, so the glow turns warmer as well as brighter. At
        // _bright 0.5 a red of 0.4 becomes 0.6, while a blue of 0.4 becomes 0.52. The cap at 1
        // keeps bright colours in range.
        const QColor c = QColor::fromRgbF(std::min(1.0, _colour.redF() * (1 + 1.0 * _bright)),
                                          std::min(1.0, _colour.greenF() * (1 + 0.9 * _bright)),
                                          std::min(1.0, _colour.blueF() * (1 + 0.6 * _bright)));
        p.setPen(c);
        // The origin moves to the centre before scaling, so the number swells around its middle
        // and not away from the top left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(_scale, _scale);
        p.drawText(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), Qt::AlignCenter, QString::number(shown()));
    }

private:
    double _value;
    QColor _colour;
    double _t = 0, _from = 0, _to = 0, _scale = 1, _bright = 0;
};

KitPanel* notice_card(const QString& text, const QColor& tone) {
    KitPanel* card = UiParts::card(tone, false);
    auto* row = new QWidget;
    QHBoxLayout* h = row_layout(row, 10);
    auto* lock = new SkillMark("lock", tone);
    UI::instance().set_fixed_size(lock, 34, 34);
    h->addWidget(lock, 0, Qt::AlignVCenter);
    h->addWidget(wrapped(text, 12, tone), 1);
    card->column()->addWidget(row);
    return card;
}

// Starts from the common card style and changes what sets a state apart. REACHABLE has no case
// here and keeps the common border and fill.
StyleBox node_card_style(int state, const QColor& tone) {
    StyleBox s = UiParts::card_style(tone, state == sr::MASTERED);
    if (state == sr::MASTERED) {
        s.border = with_alpha(tone, 0.6);
        s.shadow_color = with_alpha(tone, 0.25);
        s.shadow_size = 8;
    } else if (state == sr::LEARNED) {
        s.border = with_alpha(tone, 0.38);
    } else if (state == sr::LOCKED) {
        s.bg = QColor::fromRgbF(0.05, 0.075, 0.12, 0.45);
        s.border = with_alpha(s.border, 0.5);
    }
    return s;
}

// Builds the button without a click handler; _fill_branch connects one when the node can be
// learned. The label colours are fixed here from enabled, whereas the box follows the button's
// state later on.
KitButton* plus_button(int cost, const QColor& tone, bool enabled) {
    UI& ui = UI::instance();
    KitButton* b = ui.make_button({}, tone, "ui_confirm");
    b->setObjectName("skill_plus");
    ui.set_fixed_size(b, ui.tap(), ui.tap());
    auto* lines = new QVBoxLayout(b);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    const QColor ink = enabled ? mixed(tone, Qt::white, 0.6) : with_alpha(UI::TEXT_DIM, 0.6);
    KitLabel* plus = ui.make_title("+", 20, ink);
    KitLabel* price = ui.make_caption(QString("%1 P").arg(cost), 10, enabled ? tone : with_alpha(UI::TEXT_DIM, 0.6));
    for (KitLabel* l : {plus, price}) {
        l->setAlignment(Qt::AlignCenter);
        // The labels cover the button, so the mouse has to pass through them for the button itself
        // to get the press wherever it is hit.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    lines->addStretch();
    lines->addWidget(plus);
    lines->addWidget(price);
    lines->addStretch();
    StyleBox on = ui.button_style(with_alpha(tone, 0.18), tone);
    on.set_corner_radius_all(15);
    on.shadow_color = with_alpha(tone, 0.3);
    on.shadow_size = 6;
    b->set_box(KitButton::Normal, on);
    StyleBox off = ui.button_style(QColor::fromRgbF(0.3, 0.35, 0.45, 0.12), QColor::fromRgbF(0.5, 0.6, 0.8, 0.25));
    off.set_corner_radius_all(15);
    // Setting both boxes up front lets _learn disable the button during a request and change its
    // look without a rebuild.
    b->set_box(KitButton::Disabled, off);
    b->setEnabled(enabled);
    return b;
}
} // namespace

// A sheet that still exists but is hidden counts as closed, so a late reply does not refill it.
bool SkillTreeView::alive() {
    return _sheet && _sheet->isVisible() && _root;
}

// Deletes the sheet at once instead of queueing it, and the QPointer to it clears itself. The fold
// handles go too, as they belong to the sheet's content.
void SkillTreeView::_reset() {
    if (_sheet) delete _sheet.data();
    _folds.clear();
    _branch = "build";
    _view = {};
}

QCoro::Task<> SkillTreeView::open(QWidget* host) {
    // The host can be destroyed while the request is running, so after the wait it is reached
    // through this guard and not through the raw pointer.
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().skills();
    if (!reply.ok) {
        notice(reply.error, UI::DANGER);
        co_return;
    }
    if (!guard) co_return;
    _show(guard, reply.data.toObject());
}

// Drops the new view if the sheet was closed or the host destroyed during the request. Without the
// alive() test _show would open a fresh sheet that nobody asked for.
void SkillTreeView::_reopen(QWidget* host, const QJsonObject& view, const QString& flash_key, int free_before) {
    if (host && alive()) _show(host, view, flash_key, free_before);
}

// flash_key and free_before matter for a refill alone; a newly opened sheet starts without a burst
// or a countdown. host is needed just for opening.
void SkillTreeView::_show(QWidget* host, const QJsonObject& view, const QString& flash_key, int free_before) {
    _view = view;
    if (alive()) {
        _fill(flash_key, free_before);
        // The new content can differ in height, so the sheet has to measure it again.
        UiParts::sheet_remeasure(_root);
        return;
    }
    if (!host) return;
    _host = host;
    // Handles left from an earlier sheet must not be asked for their state. With none left, a new
    // sheet starts with its folds closed.
    _folds.clear();
    auto* content = new QWidget;
    kit_layout::bare_column(content, 10);
    // _fill works on the layout of _root, so both the layout and this pointer have to be in place
    // before the call.
    _root = content;
    _fill({}, -1);
    _sheet = UiParts::open_sheet(host, content);
}

void SkillTreeView::_fill(const QString& flash_key, int free_before) {
    UI& ui = UI::instance();
    // Remembers the open folds by key, so that a fold the player opened stays open after a learn.
    // A key that is not in the hash reads as false, which means closed.
    QHash<QString, bool> was_open;
    for (auto i = _folds.begin(); i != _folds.end(); ++i)
        was_open[i.key()] = i.value().is_open();
    _folds.clear();
    // Clear the column; timers (pending re-measures) stay.
    QLayout* column = _root->layout();
    // takeAt hands over the layout item but not its widget, so each is disposed of separately.
    // Hiding removes the old widget from view at once, and deleteLater keeps it alive until
    // control is back in the event loop, in case its own code is still running.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QJsonObject& v = _view;
    const int available = v.value("available").toInt(0);
    const QColor count_colour = available > 0 ? UI::ENERGY : UI::TEXT_DIM;
    auto* right = new QWidget;
    auto* right_col = new QVBoxLayout(right);
    right_col->setContentsMargins(0, 0, 0, 0);
    right_col->setSpacing(0);
    auto* counter = new FreeCounter(available, count_colour);
    _counter = counter;
    right_col->addWidget(counter, 0, Qt::AlignHCenter);
    KitLabel* free_caption = ui.make_caption(sr::free_caption(available), 11, count_colour);
    free_caption->setAlignment(Qt::AlignCenter);
    right_col->addWidget(free_caption);
    column->addWidget(UiParts::sheet_head("Kommandantenbaum", sr::head_subtitle(v), "commander", UI::ENERGY, right));
    // free_before is the number shown before a learn, and -1 means there is nothing to count from.
    // With 5 points before and 4 now the counter runs from 5 to 4; equal numbers start no
    // animation.
    if (free_before >= 0 && free_before != available) counter->count(free_before, available);

    // Depends on points ever earned, not on free ones, so a player who has spent everything does
    // not see this card.
    if (v.value("earned").toInt(0) == 0) {
        KitPanel* card = UiParts::card(UI::TEXT_DIM, false);
        auto* row = new QWidget;
        QHBoxLayout* h = row_layout(row, 12);
        h->addWidget(new Emblem("commander", UI::TEXT_DIM, false, 40), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->addWidget(ui.make_title("Noch keine Punkte", 16));
        texts->addWidget(wrapped(QString::fromUtf8("Punkte gibt es für jede Beförderung (der erste kommt mit Rang 2), für "
                                                   "Erfolge und für jedes abgeschlossene Kapitel der Story."),
                                 12, UI::TEXT_DIM));
        KitButton* see = ui.make_button("Erfolge ansehen", UI::OK);
        // Captures nothing and looks up _host at the time of the click, when it may be null. The
        // opener is a callback that may be unset, so it is tested as well.
        QObject::connect(see, &KitButton::clicked, [] {
            if (_host && kit_openers().open_achievements) kit_openers().open_achievements(_host);
        });
        texts->addWidget(see, 0, Qt::AlignLeft);
        h->addLayout(texts, 1);
        card->column()->addWidget(row);
        column->addWidget(card);
    }

    // Without a game state or API the progress is worked out from an empty rank and a divisor of
    // 0, so neither singleton is touched before it exists.
    const QJsonObject rank = GameState::exists() ? GameState::instance().rank : QJsonObject{};
    const double divisor = Api::exists() ? Api::instance().gamedata.value("score_divisor").toDouble(0) : 0;
    const sr::RankProgress progress = sr::rank_progress(rank, divisor);
    // A view without sources falls back to a single sentence and bar for the rank, and shows
    // neither if the progress is not valid.
    if (v.value("sources").isObject()) {
        auto* tiles = new QWidget;
        QHBoxLayout* h = row_layout(tiles, 8);
        for (const sr::Tile& t : sr::source_tiles(v, progress)) {
            KitPanel* tile = UiParts::stat_tile(t.caption, QString::number(t.value), t.tone, t.note);
            if (t.bar) tile->column()->addWidget(UiParts::progress_bar(*t.bar, t.tone, 4));
            h->addWidget(tile, 1);
        }
        column->addWidget(tiles);
    } else if (progress.valid) {
        column->addWidget(wrapped(sr::rank_sentence(progress), 12, UI::TEXT_DIM));
        column->addWidget(UiParts::progress_bar(progress.share, UI::ENERGY));
    }

    UiParts::FoldSection help = UiParts::fold_section("Woher kommen Punkte?", {}, was_open.value("help"),
                                                      [](QWidget* body) { _fill_help(body); }, UI::ENERGY);
    _folds.insert("help", help);
    column->addWidget(help.root);

    if (v.value("pvp_locked").toBool(false))
        column->addWidget(notice_card(QString::fromUtf8("Der geschützte Modus ist gesperrt — dafür stecken zu viele Punkte im Ast Krieg."),
                                      UI::WARN));

    QStringList labels;
    QList<QColor> accents;
    const QJsonObject per_branch = v.value("spent_per_branch").toObject();
    // Labels and accents are added in the order of BRANCHES, because the segment reports an index
    // that is turned back into a branch through the same list.
    for (const QString& b : sr::BRANCHES) {
        labels.append(QString::fromUtf8("%1 · %2").arg(sr::branch_label(b)).arg(per_branch.value(b).toInt(0)));
        accents.append(sr::branch_color(b));
    }
    UiParts::Segment segment = UiParts::segment(labels, [](int i) {
        _branch = sr::BRANCHES.value(i, "build");
        // Switching branches rebuilds the tree alone and passes no flash key, so the burst of an
        // earlier learn is not repeated.
        _fill_branch({});
        if (_root) UiParts::sheet_remeasure(_root);
    }, accents);
    // indexOf gives -1 for an unknown branch, which the lower bound turns into the first entry.
    segment.select(std::max(0, int(sr::BRANCHES.indexOf(_branch))));
    column->addWidget(segment.root);

    auto* tree = new QWidget;
    auto* tree_col = new QVBoxLayout(tree);
    tree_col->setContentsMargins(0, 0, 0, 0);
    tree_col->setSpacing(0);
    // _fill_branch returns at once without _tree, so the new column must be stored before that
    // call.
    _tree = tree;
    column->addWidget(tree);
    _fill_branch(flash_key);

    // With no points placed there is nothing to give back. This also keeps a spent of 0 away from
    // the cost per point in _fill_reset.
    if (v.value("spent").toInt(0) > 0) {
        UiParts::FoldSection reset =
            UiParts::fold_section("Punkte neu verteilen", v.value("reset_free").toBool(false) ? "erstes Mal frei" : "kostet Rohstoffe",
                                  was_open.value("reset"), [](QWidget* body) { _fill_reset(body); }, UI::TEXT_DIM);
        _folds.insert("reset", reset);
        column->addWidget(reset.root);
    }
}

void SkillTreeView::_fill_help(QWidget* body) {
    // A widget can hold one layout, so a column that the body already has is reused and a new one
    // is made only when none is found.
    QVBoxLayout* col = qobject_cast<QVBoxLayout*>(body->layout());
    if (!col) {
        col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
    }
    UI::instance().set_spacing(col, 6);
    // Worked out again here because the fold callback passes nothing but the body.
    const QJsonObject rank = GameState::exists() ? GameState::instance().rank : QJsonObject{};
    const double divisor = Api::exists() ? Api::instance().gamedata.value("score_divisor").toDouble(0) : 0;
    for (const sr::HelpLine& line : sr::help_lines(_view, sr::rank_progress(rank, divisor))) {
        auto* row = new QWidget;
        QHBoxLayout* h = row_layout(row, 8);
        auto* mark = new QWidget;
        // A plain QWidget does not paint its palette colour unless told to fill its background;
        // without this the coloured bar would be invisible.
        mark->setAutoFillBackground(true);
        QPalette pal = mark->palette();
        pal.setColor(QPalette::Window, line.tone);
        mark->setPalette(pal);
        UI::instance().set_fixed_width(mark, 3);
        h->addWidget(mark);
        h->addWidget(wrapped(line.text, 12, UI::TEXT_DIM), 1);
        col->addWidget(row);
    }
}

void SkillTreeView::_fill_branch(const QString& flash_key) {
    if (!_tree) return;
    UI& ui = UI::instance();
    QLayout* col = _tree->layout();
    while (QLayoutItem* item = col->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Holds because _fill gives _tree a QVBoxLayout; addSpacing below needs the box type. Another
    // layout there would make this cast invalid.
    auto* tree_col = static_cast<QVBoxLayout*>(col);
    const QJsonObject& v = _view;
    const QString branch = _branch;
    const QColor tone = sr::branch_color(branch);
    const int placed = v.value("spent_per_branch").toObject().value(branch).toInt(0);
    if (sr::protected_note(branch, v)) {
        // The threshold is the first number of points that is too many, so the text shows one
        // less: a threshold of 11 reads as at most 10.
        tree_col->addWidget(notice_card(QString::fromUtf8("Geschützter Modus (PvE): im Ast Krieg höchstens %1 Punkte. Für "
                                                          "mehr in den PvP-Modus wechseln.")
                                            .arg(v.value("war_lock_threshold").toInt(0) - 1),
                                        UI::WARN));
        tree_col->addSpacing(ui.to_points(8));
    }
    const QList<sr::Row> rows = sr::rows(v.value("nodes").toArray(), branch, placed);
    if (rows.isEmpty()) {
        tree_col->addWidget(wrapped("In diesem Ast gibt es noch keine Fähigkeiten.", 13, UI::TEXT_DIM));
        return;
    }
    // Handed to _learn with the click, where it becomes the number the counter starts from after
    // the refill.
    const int available = v.value("available").toInt(0);
    for (const sr::Row& row : rows) {
        auto* line = new QWidget;
        QHBoxLayout* h = row_layout(line, 0);
        // A gate row carries no node, so it is finished here and skips the card below.
        if (row.gate) {
            h->addWidget(new SkillGate(tone, row.reached, row.has_top, row.bottom_on));
            h->addWidget(ui.make_caption(sr::gate_caption(row.need, branch), 11, row.reached ? tone : PALE), 0, Qt::AlignVCenter);
            auto* hair = new QWidget;
            hair->setAutoFillBackground(true);
            QPalette pal = hair->palette();
            pal.setColor(QPalette::Window, row.reached ? with_alpha(tone, 0.3) : UI::HAIRLINE_DIM);
            hair->setPalette(pal);
            ui.set_fixed_height(hair, 1);
            h->addSpacing(ui.to_points(8));
            h->addWidget(hair, 1, Qt::AlignVCenter);
            h->addSpacing(ui.to_points(8));
            h->addWidget(ui.make_caption(sr::gate_status(row.need, placed), 11, row.reached ? tone : PALE), 0, Qt::AlignVCenter);
            tree_col->addWidget(line);
            continue;
        }
        const QJsonObject& n = row.node;
        const int state = sr::node_state(n);
        const QString key = n.value("key").toString();
        // The test for an empty key is needed because a node without a key would otherwise match
        // the empty flash_key of an ordinary rebuild.
        const bool flashed = !flash_key.isEmpty() && key == flash_key;
        auto* knot = new SkillKnot(key, tone, state);
        knot->has_top = row.has_top;
        knot->has_bottom = row.has_bottom;
        knot->top_on = row.top_on;
        knot->bottom_on = row.bottom_on;
        knot->flash = flashed;
        h->addWidget(knot);
        auto* card = new KitPanel(node_card_style(state, tone));
        auto* inner = new QWidget;
        QHBoxLayout* ih = row_layout(inner, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(ui.to_points(2));
        auto* head = new QWidget;
        QHBoxLayout* hh = row_layout(head, 8);
        // One line, cut with an ellipsis when the row is too narrow for the name.
        hh->addWidget(ui.make_elided_label(n.value("name").toString(), 15, state == sr::LOCKED ? PALE : UI::TEXT));
        const int level = n.value("level").toInt(0), max = sr::max_level(n);
        auto* pips = new SkillPips(level, max, state == sr::LOCKED ? PALE : tone);
        // Levels count from 1 and pips from 0, so a node that has just reached level 3 flashes pip
        // 2. max must be at least 1 for the clamp to have a valid range.
        if (flashed) pips->flash_index = std::clamp(level - 1, 0, max - 1);
        hh->addWidget(pips, 0, Qt::AlignVCenter);
        hh->addStretch();
        if (state == sr::MASTERED)
            hh->addWidget(UiParts::chip("Max", tone), 0, Qt::AlignVCenter);
        else
            hh->addWidget(ui.make_caption(QString("%1/%2").arg(level).arg(max), 11, level > 0 ? tone : UI::TEXT_DIM));
        texts->addWidget(head);
        const QString per = n.value("per_level").toString();
        if (!per.isEmpty())
            texts->addWidget(wrapped("Je Stufe: " + per, 12, state == sr::LOCKED ? UI::TEXT_DIM : mixed(tone, UI::TEXT, 0.45)));
        const QString desc = n.value("desc").toString();
        if (!desc.isEmpty())
            texts->addWidget(wrapped(desc, 12, state == sr::LOCKED ? with_alpha(UI::TEXT_DIM, 0.7) : UI::TEXT_DIM));
        const sr::Reason reason = sr::reason(n, v, branch);
        if (!reason.text.isEmpty()) texts->addWidget(wrapped(reason.text, 11, reason.protected_block ? UI::WARN : PALE));
        ih->addLayout(texts, 1);
        // The right edge shows a check for a mastered node, a plus for a learnable one and a lock
        // for the rest. If points are all that is lacking, the plus appears disabled, so that the
        // price can still be read.
        if (state == sr::MASTERED) {
            ih->addWidget(new SkillMark("check", tone), 0, Qt::AlignVCenter);
        } else if (n.value("learnable").toBool(false) || reason.short_of_points) {
            const bool learnable = n.value("learnable").toBool(false);
            KitButton* plus = plus_button(n.value("cost").toInt(1), tone, learnable);
            if (learnable) {
                QPointer<KitButton> guard(plus);
                // Node and count are captured by value, since n refers to a row list that is gone
                // by the time of the click.
                QObject::connect(plus, &KitButton::clicked, [guard, n, available] { _learn(guard, n, available); });
            }
            ih->addWidget(plus, 0, Qt::AlignVCenter);
        } else {
            ih->addWidget(new SkillMark("lock", reason.protected_block ? UI::WARN : PALE), 0, Qt::AlignVCenter);
        }
        card->column()->addWidget(inner);
        // The gap between cards sits inside each row as a margin. Spacing in the column would also
        // pull the knots apart and leave breaks in the trunk that runs from row to row.
        auto* card_holder = new QWidget;
        auto* ch = new QVBoxLayout(card_holder);
        ch->setContentsMargins(0, ui.to_points(4), 0, ui.to_points(4));
        ch->addWidget(card);
        h->addWidget(card_holder, 1);
        tree_col->addWidget(line);
    }
}

// The parameters are taken by value because the coroutine still reads them after the wait, when
// the click handler that supplied them may no longer exist.
QCoro::Task<> SkillTreeView::_learn(QPointer<KitButton> button, QJsonObject node, int shown_free) {
    // Keeps a second tap from sending another request while this one runs. Success needs no
    // re-enabling, as the refill replaces the button.
    if (button) button->setEnabled(false);
    QPointer<QWidget> host = _host;
    const RequestResult reply = co_await Api::instance().skill_learn(node.value("key").toString());
    if (!reply.ok) {
        notice(reply.error, UI::DANGER);
        if (button) button->setEnabled(true);
        co_return;
    }
    // node is the state from before the learn, hence the + 1: a node shown at level 2 reports
    // level 3.
    notice(QString("%1 auf Stufe %2").arg(node.value("name").toString()).arg(node.value("level").toInt(0) + 1), UI::OK);
    // The reply holds the complete new view. The key picks the knot that bursts, and shown_free
    // starts the countdown.
    _reopen(host, reply.data.toObject(), node.value("key").toString(), shown_free);
}

void SkillTreeView::_fill_reset(QWidget* body) {
    UI& ui = UI::instance();
    QVBoxLayout* col = qobject_cast<QVBoxLayout*>(body->layout());
    if (!col) {
        col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
    }
    ui.set_spacing(col, 6);
    const QJsonObject& v = _view;
    if (v.value("reset_free").toBool(false)) {
        col->addWidget(wrapped(QString::fromUtf8("Erstes Umskillen ist frei. Jedes weitere kostet Rohstoffe je vergebenem Punkt, "
                                                 "und der Preis steigt mit dem Rang."),
                               12, UI::OK));
    } else {
        const QJsonObject cost = v.value("reset_cost").toObject();
        col->addWidget(UiParts::cost_row(cost, true));
        auto* per = new QWidget;
        QHBoxLayout* h = row_layout(per, 8);
        h->addWidget(ui.make_caption("je Punkt", 11));
        h->addWidget(UiParts::cost_row(sr::cost_per_point(cost, v.value("spent").toInt(0)), false));
        h->addStretch();
        col->addWidget(per);
        // An absent or unnamed planet is replaced by a general wording, so the sentence stays
        // complete.
        const QString planet = GameState::exists() ? GameState::instance().planet.value("name").toString() : QString();
        col->addWidget(wrapped(QString("Der Preis steigt mit dem Rang. Es zahlt %1.")
                                   .arg(planet.isEmpty() ? QString::fromUtf8("der gewählte Planet") : planet),
                               12, UI::TEXT_DIM));
    }
    KitButton* button = ui.make_button(QString::fromUtf8("Alles zurücksetzen"), UI::DANGER);
    // The reset takes two taps: the first arms the button and changes its text, the second sends
    // the request. The flag lives on the button, so a rebuilt sheet starts unarmed again.
    button->setProperty("armed", false);
    QPointer<KitButton> guard(button);
    QObject::connect(button, &KitButton::clicked, [guard] {
        if (!guard) return;
        if (!guard->property("armed").toBool()) {
            guard->setProperty("armed", true);
            guard->setText("Sicher? Nochmal tippen");
            return;
        }
        _reset_points(guard);
    });
    col->addWidget(button);
}

// The button must exist on entry, which the click handler has checked. After the wait it may be
// gone and is tested again.
QCoro::Task<> SkillTreeView::_reset_points(QPointer<KitButton> button) {
    button->setEnabled(false);
    QPointer<QWidget> host = _host;
    // Read before the wait, because the notice has to describe the reset just made even if _view
    // has been replaced meanwhile.
    const bool was_free = _view.value("reset_free").toBool(false);
    const int planet = GameState::exists() ? GameState::instance().planet.value("id").toInt(0) : 0;
    const RequestResult reply = co_await Api::instance().skill_reset(planet);
    if (!alive()) co_return;
    if (!reply.ok) {
        notice(reply.error, UI::DANGER);
        // A failed reset also disarms the button, so the next attempt takes two taps again.
        if (button) {
            button->setEnabled(true);
            button->setText(QString::fromUtf8("Alles zurücksetzen"));
            button->setProperty("armed", false);
        }
        co_return;
    }
    notice(was_free ? QString::fromUtf8("Punkte zurückgegeben — das freie Umskillen ist damit verbraucht")
                    : QString("Punkte zurückgegeben"),
           UI::OK);
    // Refreshing first lets the refill read current rank and planet data from the game state. The
    // sheet can be closed during this second wait too, which _reopen checks.
    if (GameState::exists()) co_await GameState::instance().refresh();
    _reopen(host, reply.data.toObject());
}
