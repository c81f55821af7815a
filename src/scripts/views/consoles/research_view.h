#pragma once
// The research console ("scripts/views/research_view"): the panes "Forschung" (tiles of the
// researches whose requirements are met, each opening the research sheet) and "Technik" (the
// technology tree). Rebuilt on every `state_updated`; the open sheet follows its research's stamp.
//
// Made fresh by the game screen's console each time the tab opens and freed when it closes; it
// owns its sheet (freed with the view). Main thread only; replies that come after the view is gone
// are dropped.
#include "view_contract.h"

#include <QJsonObject>
#include <QPointer>
#include <qcorotask.h>

#include "research_rules.h"

#include "bottom_sheet.h"
class KitButton;
class QScrollArea;
class QVBoxLayout;
class ReflowGrid;
class TechTreeView;

class ResearchView : public UnitConsoleView {
    Q_OBJECT
public:
    explicit ResearchView(QWidget* parent = nullptr);
    ~ResearchView() override;

    void _open_sheet(const QJsonObject& definition) override;
    void _rebuild();
    void _open_research_levels(const QJsonObject& definition);
    // 0 for "Forschung", 1 for "Technik".
    void _set_pane(int pane);

    int pane() const { return _pane; }
    BottomSheet* sheet() const { return _sheet; }
    ReflowGrid* grid() const { return _grid; }
    QWidget* hint_box() const { return _hints; }
    TechTreeView* tree() const { return _tree; }
    QString sheet_stamp() const { return _sheet_stamp; }

    // The derived values of a research key from the state.
    static research_rules::ResearchFacts facts(const QJsonObject& definition);
    static research_rules::Infrastructure infrastructure();

private:
    QWidget* _tile(const QJsonObject& definition);
    QCoro::Task<> _start(QString key, QPointer<KitButton> button);
    QCoro::Task<> _cancel(qint64 item_id);
    void _follow_state();
    void _close_sheet();
    void _show_sheet(QWidget* content);
    void _handle_options();

    int _pane = 0;
    std::function<void(int)> _select_segment;
    QScrollArea* _research_pane = nullptr;
    QWidget* _tree_pane = nullptr;
    QWidget* _hints = nullptr;
    QVBoxLayout* _hint_column = nullptr;
    ReflowGrid* _grid = nullptr;
    TechTreeView* _tree = nullptr;
    QPointer<BottomSheet> _sheet;
    QJsonObject _sheet_def;
    QString _sheet_stamp;
};
