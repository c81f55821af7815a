#pragma once
// `SkillTreeView`: the commander skill tree bottom sheet "Kommandantenbaum". Shows the skills view
// the server sends, sends one request per learn or reset and shows the reply as the new state. A
// class of static operations that is never instanced; at most one sheet is open at a time. A
// refill replaces the sheet's column in place (the sheet, its scroll position and its folds'
// open state stay); the branch picked lasts for the program's run.
//
// The sheet belongs to the host window's overlay layer and closes by being freed; replies that
// arrive after it closed only show their notice. Main thread only.
#include "bottom_sheet.h"
#include "ui_parts.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <qcorotask.h>

class KitButton;

class SkillTreeView {
public:
    SkillTreeView() = delete;

    // Fetches GET "/api/skills" and shows it; a failure is a notice in `DANGER`.
    static QCoro::Task<> open(QWidget* host);
    // Refills the open sheet from `view` (with the learn flash and count-down) or opens a new one.
    static void _show(QWidget* host, const QJsonObject& view, const QString& flash_key = {}, int free_before = -1);
    // `_show` only while the host exists and the sheet is alive.
    static void _reopen(QWidget* host, const QJsonObject& view, const QString& flash_key = {}, int free_before = -1);

    static bool alive();
    static BottomSheet* sheet() { return _sheet; }
    static QWidget* root() { return _root; }
    static QWidget* tree() { return _tree; }
    static QWidget* counter() { return _counter; }
    static const QString& branch() { return _branch; }
    // Closes the sheet and forgets the branch (tests).
    static void _reset();

private:
    static void _fill(const QString& flash_key, int free_before);
    static void _fill_branch(const QString& flash_key);
    static QCoro::Task<> _learn(QPointer<KitButton> button, QJsonObject node, int shown_free);
    static QCoro::Task<> _reset_points(QPointer<KitButton> button);
    static void _fill_reset(QWidget* body);
    static void _fill_help(QWidget* body);

    static QPointer<BottomSheet> _sheet;
    static QPointer<QWidget> _root;
    static QPointer<QWidget> _tree;
    static QPointer<QWidget> _counter;
    static QPointer<QWidget> _host;
    static QJsonObject _view;
    static QString _branch;
    static QHash<QString, UiParts::FoldSection> _folds;
};
