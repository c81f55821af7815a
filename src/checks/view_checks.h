#pragma once
// Scene roots of the checks that build real views on canned client state, step them frame by
// frame, print what the views show and end with exit code 0 after their last step:
//   checks/incoming_card_check   the fleet view's incoming-fleet cards
//   checks/multimine_check       the multi-strand mine sheet and the trade-office protection
//   checks/sheet_persist_check   the research and shipyard sheets while an order runs and after
//   checks/sheet_lifetime_test   sheets, a fold section and the story outro freed at once
// Frame numbers are the check's own, from 1; each acts at the fixed frames of its script.
#include "check_scene.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

class BasePlaceView;
class UnitConsoleView;

class IncomingCardCheck : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "IncomingCardCheck";
    explicit IncomingCardCheck(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;
};

namespace multimine_rules {
// What the server protects of the stocks at each trade-office level 0 to 10.
inline constexpr qint64 PROTECTION[] = {0, 10000, 20000, 30000, 50000, 80000, 130000, 210000, 340000, 550000, 890000};
// The deviation lines of `protection` from the table, or the agreement line.
QStringList protection_report(const std::function<qint64(int)>& protection);
} // namespace multimine_rules

class MultimineCheck : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "MultimineCheck";
    explicit MultimineCheck(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;

private:
    QPointer<BasePlaceView> _base;
};

namespace sheet_persist_rules {
struct KeepCase {
    QString area;
    bool multi, expected;
};
// The defaults of the keep-sheet-open switches.
const QList<KeepCase>& keep_cases();
// The deviation lines of `keep` from the table, or the agreement line.
QStringList keep_report(const std::function<bool(const QString&, bool)>& keep);
} // namespace sheet_persist_rules

class SheetPersistCheck : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "SheetPersistCheck";
    explicit SheetPersistCheck(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;

private:
    QPointer<UnitConsoleView> _research, _shipyard;
};

class SheetLifetimeTest : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "SheetLifetimeTest";
    explicit SheetLifetimeTest(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;
};
