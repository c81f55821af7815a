/*
 * Builds the sheet for one strand of one building and sends its upgrade and cancel requests. The
 * constructor settles the strand, then _build lays out the content once from GameState; after that
 * only the job clocks, the live picture and the upgrade button's enabled state change in place.
 * The level and job count it was built from are kept as a stamp, which current_stamp computes
 * afresh for comparison. _upgrade and _cancel are coroutines that wait for the server, refresh
 * GameState and then have the view refresh its sheet. The sheet or the view can vanish during such
 * a wait, so both are held through guarded pointers.
 */
#include "building_sheet.h"

#include "api.h"
#include "base_rules.h"
#include "base_view.h"
#include "building_effect_rules.h"
#include "building_sheet_rules.h"
#include "catalogue_entry.h"
#include "flow_layout.h"
#include "frame_timer.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "picture_box.h"
#include "planet_record.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "unit_definition.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QSet>
#include <algorithm>

namespace bsr = building_sheet_rules;
namespace ber = building_effect_rules;

namespace {
const QColor JOB_BORDER{0x99, 0x6b, 0x2b};
// Seconds between two updates of a job's clock and bar, so four a second.
constexpr double JOB_TICK = 0.25;

// Keeps the order of the queue, which _build relies on when it treats each job but the last as
// having followers.
QList<QJsonObject> strand_jobs(const QString& key, int strand) {
    QList<QJsonObject> jobs;
    for (const QJsonObject& item : GameState::instance().active_queue("building"))
        if (jtext(item, "item_key") == key && int(jint(item, "strand")) == strand) jobs.append(item);
    return jobs;
}

// The sheet and current_stamp both take the level from here, so a stamp differs only when the game
// state has changed.
int level_of(const QString& key, int strand) {
    GameState& gs = GameState::instance();
    return bsr::strand_level(gs.strand_levels(key), strand, gs.building_level(key));
}

// The faint accent glow behind the picture; lets drags through to the sheet.
class PictureArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The radius is 60 % of the shorter side: in an area of 400 by 300 it is 180, so the glow
        // runs a little past the top and bottom edges and is clipped there.
        QRadialGradient glow(rect().center(), std::min(width(), height()) * 0.6);
        QColor c = UI::ACCENT;
        c.setAlphaF(0.16);
        glow.setColorAt(0, c);
        c.setAlphaF(0);
        glow.setColorAt(1, c);
        p.fillRect(rect(), glow);
    }
};
} // namespace

// Gathers the figures afresh from the game state and game data on each call, so the result is a
// snapshot that does not follow later changes.
ber::Inputs BuildingSheet::effect_inputs() {
    GameState& gs = GameState::instance();
    ber::Inputs in;
    in.universe = universe_speed(Api::instance().gamedata);
    in.robotics = gs.building_level("robotics_factory");
    in.nanite = gs.building_level("nanite_factory");
    in.fast_build = gs.speed_factor("fast_build");
    in.temp_max = PlanetRecord::read(gs.planet).temp_max;
    in.energy_tech = gs.research_level("energy_tech");
    return in;
}

// Must combine the same two values as _stamp in _build. Changes that leave both the level and the
// number of jobs alone, such as a new finish time, do not alter it.
QString BuildingSheet::current_stamp(const QString& key, int strand) {
    return bsr::stamp(level_of(key, strand), int(strand_jobs(key, strand).size()));
}

// Returns null when the game data has no definition for the key, so the caller has to check. The
// view is kept as a back reference and is not passed on as the parent widget; the caller has to
// give the sheet its place.
BuildingSheet* BuildingSheet::make(BaseView* view, const QString& key, int strand) {
    const QJsonObject definition = GameState::instance().definition("buildings", key);
    if (definition.isEmpty()) return nullptr;
    return new BuildingSheet(view, key, definition, strand);
}

BuildingSheet::BuildingSheet(BaseView* view, const QString& key, const QJsonObject& definition, int strand)
    : _view(view), _key(key) {
    setObjectName("building_sheet");
    GameState& gs = GameState::instance();
    // The order matters: fix_strand needs _multi, and _build reads both _multi and _strand.
    _multi = gs.multi_strand(key);
    _strand = bsr::fix_strand(strand, _multi, int(gs.strand_levels(key).size()), gs.strand_slots());
    _build(definition);
}

void BuildingSheet::_build(const QJsonObject& definition) {
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    const CatalogueEntry entry = CatalogueEntry::read(definition);
    const UnitDefinition def = UnitDefinition::read(definition);
    const QString name = def.name.isEmpty() ? _key : def.name;
    const QList<int> strands = gs.strand_levels(_key);
    const int level = level_of(_key, _strand);
    const QList<QJsonObject> jobs = strand_jobs(_key, _strand);
    // Queued jobs count as done: at level 3 with two jobs the next level is 3 + 2 + 1 = 6, and
    // cost, build time and score are those of level 6.
    const int next = level + int(jobs.size()) + 1;
    const QJsonObject cost = GameState::level_cost(entry.base, entry.factor, next);
    const QStringList missing = gs.missing_requirements(entry.requirements);
    const ber::Inputs in = effect_inputs();
    _stamp = bsr::stamp(level, int(jobs.size()));

    QVBoxLayout* col = kit_layout::bare_column(this, 8);

    auto* head = new QHBoxLayout;
    KitLabel* title = UiParts::plain_label(
        _multi ? QString("%1  ·  Strang %2").arg(name).arg(_strand + 1) : name, 20, UI::TEXT);
    title->setObjectName("title");
    head->addWidget(title, 1);
    KitLabel* levels = ui.make_label(QString("Stufe %1 → %2").arg(level).arg(next), 15, UI::ACCENT);
    levels->setObjectName("levels");
    head->addWidget(levels, 0, Qt::AlignRight | Qt::AlignVCenter);
    col->addLayout(head);

    if (_multi) col->addWidget(_strand_tabs(strands, gs.active_queue("building")));
    if (!entry.desc.isEmpty()) col->addWidget(UiParts::plain_label(entry.desc, 13, UI::TEXT_DIM));

    const bool build_busy = !gs.active_queue("building").isEmpty();
    const bool yard_busy = !gs.active_queue("ship").isEmpty() || !gs.active_queue("defense").isEmpty();
    const bool has_live = base_rules::LIVE_BUILDINGS.contains(_key);
    // An unbuilt building never works. A built one without a live state always counts as working;
    // one with a live state works only while live_holds agrees, judged by the building queue and
    // by the ship and defense queues.
    const bool working = level > 0 && (!has_live || bsr::live_holds(_key, build_busy, yard_busy));
    col->addWidget(_picture_area(level, working));
    col->addWidget(_cost_cards(cost));

    auto* time_row = new QHBoxLayout;
    time_row->addWidget(ui.make_label("Bauzeit", 14, UI::TEXT_DIM));
    QString time_text = UI::fmt_duration(ber::build_seconds(cost, in));
    // The factor multiplies the build time, so only a value below 1 is a speed-up; 0.5 halves the
    // time.
    if (gs.speed_factor("fast_build") < 1) time_text += "  · beschleunigt";
    KitLabel* time = ui.make_label(time_text, 14, UI::ENERGY);
    time->setObjectName("build_time");
    time_row->addWidget(time, 1, Qt::AlignRight);
    col->addLayout(time_row);

    // Passes next - 1, because effect_text itself compares a level with the one above it. With
    // level 3 and two jobs it gets 5 and describes the step from 5 to 6. An empty text leaves the
    // row out.
    if (const QString gain = ber::effect_text(_key, level + int(jobs.size()), in); !gain.isEmpty()) {
        auto* gain_row = new QHBoxLayout;
        gain_row->addWidget(ui.make_label("Ertrag danach", 14, UI::TEXT_DIM), 0, Qt::AlignTop);
        KitLabel* value = UiParts::plain_label(gain, 14, UI::OK);
        value->setObjectName("gain");
        value->setAlignment(Qt::AlignRight);
        gain_row->addWidget(value, 1);
        col->addLayout(gain_row);
    }
    const PlanetRecord planet = PlanetRecord::read(gs.planet);
    if (const QString climate = bsr::climate_text(_key, planet.deuterium_factor, planet.energy_factor);
        !climate.isEmpty()) {
        KitLabel* hint = UiParts::plain_label(climate, 13, UI::ACCENT_WARM);
        hint->setObjectName("climate");
        col->addWidget(hint);
    }
    // The shortcut appears once the building stands; _jump_button returns null for buildings that
    // have no screen of their own.
    if (level > 0)
        if (QWidget* jump = _jump_button()) col->addWidget(jump);

    KitButton* all_levels = ui.make_button("Alle Stufen im Überblick", UI::TEXT_DIM);
    all_levels->setObjectName("levels_button");
    // The click handler works on copies of the key and definition and a guarded view pointer, so
    // it reads no member of the sheet and does nothing once the view is gone.
    QPointer<BaseView> view = _view;
    connect(all_levels, &QAbstractButton::clicked, this, [view, key = _key, definition] {
        if (view) view->_open_building_levels(key, definition);
    });
    col->addWidget(all_levels);

    if (!missing.isEmpty()) {
        KitLabel* needs = UiParts::plain_label("Benötigt: " + missing.join(", "), 13, UI::WARN);
        needs->setObjectName("missing");
        col->addWidget(needs);
    }
    // The flag tells a job box whether later jobs of this strand are queued behind it: of three
    // jobs, the first two get true and the last gets false.
    for (int i = 0; i < jobs.size(); ++i)
        col->addWidget(_job_box(jobs[i], level, i + 1 < jobs.size()));
    if (QWidget* score = UiParts::score_line(cost, "für diese Stufe")) col->addWidget(score);

    // A max_level of 0 stands for no highest level, so such a building always gets the upgrade
    // button. The test uses the built level; queued jobs do not count here.
    if (entry.max_level > 0 && level >= entry.max_level) {
        col->addWidget(_full_panel(entry.max_level));
    } else {
        _upgrade_button = _make_upgrade(cost, definition, level, next);
        UiParts::sheet_footer(this, _upgrade_button);
    }
}

// Builds the row of strand buttons and the summary line below it. Switching strands does not alter
// this sheet: a button asks the view to open a sheet for the other strand.
QWidget* BuildingSheet::_strand_tabs(const QList<int>& strands, const QList<QJsonObject>& queue) {
    UI& ui = UI::instance();
    const int slot_count = GameState::instance().strand_slots();
    // The queue holds jobs of all buildings, so it is filtered by key; a set is enough because
    // several jobs on one strand mark it just once.
    QSet<int> working;
    for (const QJsonObject& item : queue)
        if (jtext(item, "item_key") == _key) working.insert(int(jint(item, "strand")));
    auto* box = new QWidget;
    box->setObjectName("strand_tabs");
    QVBoxLayout* col = kit_layout::bare_column(box, 4);
    auto* row_box = new QWidget;
    auto* row = new FlowLayout(row_box, 6, 6);
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<BaseView> view = _view;
    for (const bsr::StrandTab& tab : bsr::strand_tabs(strands, slot_count, working)) {
        const bool shown = tab.index == _strand;
        KitButton* b = ui.make_button(tab.text, shown ? UI::ACCENT : UI::TEXT_DIM);
        b->setObjectName("strand_tab");
        ui.set_fixed_size(b, 118, 38);
        ui.set_font_size(b, 13);
        // The shown strand's button is disabled, since a click would only reopen the same sheet.
        // Its disabled text colour is set as well so that it still stands out as the selected one.
        b->setEnabled(!shown);
        if (shown) b->set_text_color(KitButton::Disabled, UI::ACCENT);
        connect(b, &QAbstractButton::clicked, this, [view, key = _key, i = tab.index] {
            if (view) view->_open_sheet(key, i);
        });
        row->addWidget(b);
    }
    col->addWidget(row_box);
    KitLabel* summary = UiParts::plain_label(bsr::strands_summary(strands, slot_count), 12, UI::TEXT_DIM);
    summary->setObjectName("strand_summary");
    col->addWidget(summary);
    return box;
}

// Prefers a model stage and falls back to a still picture, which may be animated. The stage is
// used only if the openers are set, a model exists for this level and the stage could be made;
// each failed condition leads on to the picture.
QWidget* BuildingSheet::_picture_area(int level, bool working) {
    UI& ui = UI::instance();
    auto* area = new PictureArea;
    area->setObjectName("picture_area");
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Takes 42 % of the canvas width within fixed bounds: 800 gives 336, 500 would give 210 and is
    // raised to 240, and from 1000 on it stays at 420.
    ui.set_min_height(area, std::clamp(ui.canvas_size().width() * 0.42, 240.0, 420.0));
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(0, 0, 0, 0);
    const KitOpeners& kit = kit_openers();
    const QString model = kit.tier_key ? kit.tier_key(_key, level) : QString();
    if (kit.model_stage && !model.isEmpty()) {
        if (QWidget* stage = kit.model_stage(model, "building", working, level == 0)) {
            stage->setObjectName("model_stage");
            area->setAttribute(Qt::WA_TransparentForMouseEvents, false); // the stage turns under a finger
            col->addWidget(stage);
            return area;
        }
    }
    const QString v = base_rules::model_variant(_key, level);
    // Paths run from the most specific to the plainest, pictures of the level's variant before the
    // general ones and large before small. The first that loads wins, so reordering them changes
    // which picture is shown.
    QStringList paths;
    if (!v.isEmpty())
        paths << QString("buildings/bld_%1%2_lg.png").arg(_key, v)
              << QString("buildings/bld_%1%2.png").arg(_key, v);
    paths << QString("buildings/bld_%1_lg.png").arg(_key) << QString("buildings/bld_%1_256.png").arg(_key)
          << QString("buildings/bld_%1.png").arg(_key);
    QImage picture;
    for (const QString& path : paths) {
        picture = UiParts::game_texture(path);
        if (!picture.isNull()) break;
    }
    auto* box = new PictureBox(picture);
    box->setObjectName("picture");
    // A building not yet built is shown greyed.
    if (level == 0) box->set_tint(QColor::fromRgbF(0.6, 0.6, 0.6, 0.85));
    if (level > 0 && working && base_rules::LIVE_BUILDINGS.contains(_key)) {
        _live_sheet = UiParts::game_texture(QString("fx/fx_bld_%1%2_live.png").arg(_key, v));
        // A missing live picture leaves the still one in place. The width check ensures at least
        // one pixel per column before the image is cut into frames.
        if (!_live_sheet.isNull() && _live_sheet.width() >= bsr::YARD_COLS) {
            _live_box = box;
            _live_timer = new FrameTimer(this);
            connect(_live_timer, &FrameTimer::timeout, this, &BuildingSheet::_tick_live);
            _live_timer->start(1.0 / bsr::YARD_FPS);
            // Starting at -1 makes the first step land on frame 0. The direct call shows that
            // frame at once instead of after the first timer interval, and it needs _live_box and
            // _live_sheet to be set already.
            _live_frame = -1;
            _tick_live();
        }
    }
    col->addWidget(box);
    return area;
}

// Moves to the next frame, wrapping to 0 after the last, and copies its square out of the sheet
// image. It uses _live_box unchecked, so it may run only after _picture_area has set up the
// animation.
void BuildingSheet::_tick_live() {
    _live_frame = (_live_frame + 1) % bsr::YARD_FRAMES;
    const bsr::FrameRect r = bsr::live_frame(_live_sheet.width(), _live_frame);
    _live_box->set_picture(_live_sheet.copy(r.x, r.y, r.size, r.size));
}

// Lays out one card for each resource the level costs. The stock is read once here, so the warning
// colour shows the state at the time the sheet was built.
QWidget* BuildingSheet::_cost_cards(const QJsonObject& cost) {
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    auto* box = new QWidget;
    box->setObjectName("cost_cards");
    QHBoxLayout* row = kit_layout::bare_row(box, 6);
    const struct {
        const char* key;
        const char* name;
        QColor colour;
        double stock;
    } resources[] = {{"metal", "Metall", UI::METAL, gs.live_metal},
                     {"crystal", "Kristall", UI::CRYSTAL, gs.live_crystal},
                     {"deuterium", "Deuterium", UI::DEUTERIUM, gs.live_deuterium}};
    for (const auto& r : resources) {
        const double amount = jnum(cost, r.key);
        // A resource that costs nothing gets no card, and the others share the width equally.
        if (amount <= 0) continue;
        auto* card = new KitPanel(ui.panel_style());
        card->setObjectName(QString("cost_") + r.key);
        auto* line = new QHBoxLayout;
        line->addWidget(UiParts::res_icon(r.key, 22));
        auto* texts = new QVBoxLayout;
        texts->addWidget(ui.make_label(r.name, 11, UI::TEXT_DIM));
        // Only a stock below the amount is marked: with a cost of 500, a stock of 499 shows the
        // danger colour and 500 keeps the resource's own.
        KitLabel* value = ui.make_label(UI::fmt_number(amount), 15, r.stock < amount ? UI::DANGER : r.colour);
        value->setObjectName("amount");
        texts->addWidget(value);
        line->addLayout(texts, 1);
        card->column()->addLayout(line);
        row->addWidget(card, 1);
    }
    return box;
}

// Picks a label and an action by key. The actions take the view as an argument and capture
// nothing, so they do not depend on the sheet.
QWidget* BuildingSheet::_jump_button() {
    UI& ui = UI::instance();
    QString text;
    std::function<void(BaseView*)> action;
    if (_key == "shipyard") {
        text = "Zur Werft";
        action = [](BaseView* v) { emit v->request_tab("shipyard"); };
    } else if (_key == "research_lab" || _key == "university") {
        text = "Zum Forschungslabor";
        action = [](BaseView* v) { emit v->request_tab("research"); };
    } else if (_key == "trade_office") {
        text = "Handelsbörse öffnen";
        action = [](BaseView* v) {
            // The opener may be unset; the button then only closes the sheet.
            if (kit_openers().open_trade) kit_openers().open_trade(v);
        };
    } else if (_key == "senate") {
        text = "Allianz öffnen";
        action = [](BaseView* v) {
            if (kit_openers().open_alliance) kit_openers().open_alliance(v);
        };
    } else {
        return nullptr;
    }
    KitButton* b = ui.make_button(text, UI::ACCENT);
    b->setObjectName("jump_button");
    ui.set_min_height(b, 44);
    QPointer<BaseView> view = _view;
    connect(b, &QAbstractButton::clicked, this, [view, action] {
        if (!view) return;
        // The sheet is closed before the action runs, so whatever the action opens does not
        // compete with it. From here on only the captured view and action are used, as the sheet
        // may be going away.
        view->close_sheet();
        action(view);
    });
    return b;
}

// Shows one queued job with its clock, bar and cancel button. has_followers changes only the
// button's label, which then says that the following levels are cancelled too.
QWidget* BuildingSheet::_job_box(const QJsonObject& job, int level, bool has_followers) {
    UI& ui = UI::instance();
    auto* box = new KitPanel(ui.panel_style(UI::BG_PANEL, JOB_BORDER));
    box->setObjectName("job_box");
    auto* head = new QHBoxLayout;
    // A job without a target level is taken to lead to the level after the built one.
    KitLabel* title = ui.make_label(QString("Ausbau auf Stufe %1").arg(jint(job, "target_level", level + 1)),
                                    14, UI::ENERGY);
    title->setObjectName("job_title");
    head->addWidget(title, 1);
    KitLabel* clock = ui.make_label({}, 14, UI::ENERGY);
    clock->setObjectName("job_clock");
    head->addWidget(clock);
    box->column()->addLayout(head);
    auto* bar = new ThinBar(0, UI::ENERGY, 3);
    bar->setObjectName("job_bar");
    box->column()->addWidget(bar);
    KitButton* cancel = UiParts::_flat_button(has_followers ? "Abbrechen inkl. Folgestufen · volle Erstattung"
                                                            : "Abbrechen · volle Erstattung",
                                              12, UI::DANGER);
    cancel->setObjectName("job_cancel");
    const int id = int(jint(job, "id"));
    connect(cancel, &QAbstractButton::clicked, this, [this, id] { _cancel(id); });
    box->column()->addWidget(cancel, 0, Qt::AlignLeft);

    const double start = UI::parse_time(jtext(job, "started_at"));
    const double finish = UI::parse_time(jtext(job, "finish_at"));
    auto* ticker = new FrameTimer(box);
    // Captures raw pointers to widgets inside the box. That holds because the box is the parent of
    // the timer and the context of the connection, so the ticking ends with the box.
    auto tick = [this, ticker, clock, bar, start, finish] {
        const bsr::JobClock c = bsr::job_clock(WallClock::now(), start, finish);
        clock->setText(c.text);
        bar->set_value(c.fraction);
        if (c.finished) {
            // Stopping first keeps a finished job from reporting again on the next tick. The
            // refresh then fetches the state in which the job is done.
            ticker->stop();
            emit job_finished();
            GameState::instance().refresh();
        }
    };
    connect(ticker, &FrameTimer::timeout, box, tick);
    // The timer starts before the first direct tick because that tick may stop it: for a job
    // already over, the reverse order would set the timer running again. The direct call also
    // fills the clock without waiting a quarter of a second.
    ticker->start(JOB_TICK);
    tick();
    return box;
}

// Takes the place of the upgrade button once the highest level is built.
QWidget* BuildingSheet::_full_panel(qint64 max_level) {
    UI& ui = UI::instance();
    auto* panel = new KitPanel(ui.panel_style());
    panel->setObjectName("full_panel");
    panel->column()->addWidget(ui.make_label("Voll ausgebaut", 16, UI::OK));
    panel->column()->addWidget(UiParts::plain_label(
        QString("Stufe %1 ist die Höchststufe dieses Gebäudes.").arg(max_level), 13, UI::TEXT_DIM));
    return panel;
}

KitButton* BuildingSheet::_make_upgrade(const QJsonObject& cost, const QJsonObject& definition, int level,
                                        int next) {
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    // Counts the jobs of all buildings against the slots, so a job elsewhere can block this
    // button.
    const bool queue_full = gs.active_queue("building").size() >= gs.queue_slots();
    const bool missing = !gs.missing_requirements(CatalogueEntry::read(definition).requirements).isEmpty();
    KitButton* b =
        ui.make_button(bsr::upgrade_text(queue_full, level, _strand, next), UI::ACCENT, "ui_confirm");
    b->setObjectName("upgrade_button");
    ui.set_min_height(b, 44);
    // Decided once, when the sheet is built: a free slot, met requirements and enough resources
    // are all needed. Resources that arrive later do not enable the button by themselves.
    b->setEnabled(!queue_full && !missing && gs.can_afford(cost));
    UiParts::coach_anchor(b, "upgrade:" + _key);
    connect(b, &QAbstractButton::clicked, this, [this] { _upgrade(); });
    return b;
}

// Copies what it needs into locals before the wait, because the coroutine can outlive the sheet;
// after the wait, members must not be read without checking self.
QCoro::Task<> BuildingSheet::_upgrade() {
    QPointer<BuildingSheet> self(this);
    QPointer<KitButton> button = _upgrade_button;
    // Blocks a second click while the request is under way. Only a failure enables the button
    // again here; after a success it stays off.
    if (button) button->setEnabled(false);
    const QString key = _key;
    const int strand = _strand;
    const bool multi = _multi;
    QPointer<BaseView> view = _view;
    const RequestResult r = co_await Api::instance().build(GameState::instance().planet_id(), key, strand);
    // The game state may have been torn down during the wait, so this check has to come before
    // instance() is used.
    if (!GameState::exists()) co_return;
    GameState& gs = GameState::instance();
    if (!r.ok) {
        emit gs.notice(r.error, UI::DANGER);
        if (self && button) button->setEnabled(true);
        co_return;
    }
    emit gs.notice(QString("%1 wird ausgebaut").arg(gs.display_name(key)), UI::OK);
    const bool keep = UI::instance().keep_sheet("building", multi);
    // Closes only if the view's open sheet still contains this one. If the player opened another
    // sheet during the wait, that one stays.
    if (!keep && self && view && view->sheet() && view->sheet()->isAncestorOf(self)) view->close_sheet();
    co_await gs.refresh();
    // The refresh is a second wait, so the view is checked again; it comes first so that the kept
    // sheet shows the new job and level.
    if (keep && view) view->_refresh_sheet();
}

// Needs only the job's id and the view, and touches no member after the first wait, so it finishes
// properly even if the sheet is gone by then.
QCoro::Task<> BuildingSheet::_cancel(int item_id) {
    QPointer<BaseView> view = _view;
    const RequestResult r = co_await Api::instance().cancel_queue(item_id);
    if (!GameState::exists()) co_return;
    GameState& gs = GameState::instance();
    if (!r.ok) {
        emit gs.notice(r.error, UI::DANGER);
        co_return;
    }
    // The state has to be fetched before the sheet is refreshed, or the cancelled job would still
    // be listed.
    co_await gs.refresh();
    if (view) view->_refresh_sheet();
}
