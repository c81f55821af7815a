#pragma once
// The intro coach ("Einweisung", registered as "scripts/views/intro_coach"): leads a new player
// through twelve first steps with a card, a pulsing pointer ring and a welcome and a finale dialog.
//
// Made by the game screen after its first refresh; the screen sets its host and adds it as its
// child. The coach itself is an invisible widget that takes no input; its pieces are layers of the
// window's overlay layer, so they stack above sheets: the card (z 3050, input only on the card),
// the ring (z 3900, no input) and the open dialog (z 3950, group `coach_block`, all input). The
// coach owns those layers and frees them when it goes. It keeps no game state: four times a second
// and on every state update it decides afresh from `CoachFacts` (coach_rules.h) which step is
// current. Its only stored data are three flags per server and account (coach_progress.h).
// Main thread only.
#include "coach_progress.h"
#include "coach_ring.h"
#include "coach_rules.h"
#include "view_contract.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <memory>

class FrameTimer;
class KitButton;
class KitLabel;
class KitPanel;
class ThinBar;

class IntroCoach : public IntroCoachView {
    Q_OBJECT
public:
    static constexpr int CARD_Z = 3050;
    static constexpr int RING_Z = 3900;
    static constexpr int DIALOG_Z = 3950;

    explicit IntroCoach(QWidget* parent = nullptr);
    ~IntroCoach() override;

    void set_host(GameHost* host) override;
    bool restart() override;
    // Replaces the game state the coach reads (tests); before the coach enters the tree.
    void set_facts(std::unique_ptr<coach_rules::CoachFacts> facts);

    // The check: decides the step and shows it.
    void _tick();
    // The card's action button.
    void _action();
    void _place_card(bool animate);
    void _show_welcome();
    void _show_finale();
    void _close_dialog();

    // What tests and probes read.
    const coach_rules::Current& current() const { return _current; }
    CoachFlags flags() const { return {_greeted, _resources_seen, _closed}; }
    QString section() const { return _section; }
    QWidget* card() const;
    KitLabel* card_caption() const { return _caption; }
    KitLabel* card_title() const { return _title; }
    KitLabel* card_hint() const { return _hint; }
    QWidget* close_row() const { return _close_row; }
    ThinBar* card_bar() const { return _bar; }
    KitButton* action_button() const { return _action_button; }
    KitButton* close_button() const { return _close_button; }
    CoachRing* ring() const { return _ring; }
    QWidget* dialog() const { return _dialog; }
    bool card_at_top() const { return _card_at_top; }
    QVariantAnimation* card_tween() const { return _card_tween; }
    QString target_id() const { return _target_id; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _enter();
    void _save();
    void _build_card();
    void _show_step(const coach_rules::Current& current);
    void _set_card_visible(bool on);
    void _hide_all();
    // The control for an anchor id, or none (may ask its scroll container to bring it into view).
    QWidget* _find_anchor(const QString& id, QWidget* top_sheet);
    QWidget* _top_sheet() const;
    bool _in_tree() const;
    bool _blocked() const;
    int _claimable() const;
    BasePlaceView* _base_view() const;
    void _open_tasks();
    void _go_to_building(const QString& key);
    void _check_soon();
    QWidget* _dialog_frame(const QColor& tone, const QString& title, const QStringList& paragraphs_before,
                           const QList<std::tuple<QString, QColor, QString, QString>>& points,
                           const QString& paragraph_after);

    QPointer<GameHost> _host;
    std::unique_ptr<coach_rules::CoachFacts> _facts;
    FrameTimer* _timer = nullptr;
    bool _entered = false;
    QString _section;
    bool _greeted = false;
    bool _resources_seen = false;
    bool _closed = false;
    QString _shown_id;
    bool _asking_close = false;
    QString _scrolled_for;
    QString _focused_for;
    QString _target_id;
    coach_rules::Current _current;

    QPointer<QWidget> _card_layer;
    KitPanel* _card = nullptr;
    KitLabel* _caption = nullptr;
    KitLabel* _title = nullptr;
    KitLabel* _body = nullptr;
    KitLabel* _hint = nullptr;
    QWidget* _close_row = nullptr;
    ThinBar* _bar = nullptr;
    KitButton* _action_button = nullptr;
    KitButton* _close_button = nullptr;
    bool _card_at_top = false;
    QPointer<QVariantAnimation> _card_tween;
    QPointer<CoachRing> _ring;
    QPointer<QWidget> _dialog;
    // Every dialog layer made, the closing ones too.
    QList<QPointer<QWidget>> _dialogs;
    QPointer<QVariantAnimation> _card_fade;
};
