#pragma once
// The interface kit's root window for widget tests: a shown window of `size` points that UI themes
// and lays out. The caller owns and frees it.
#include "ui.h"

#include <QWidget>

inline QWidget* make_ui_root(QSize size) {
    if (!UI::exists()) UI::create();
    auto* root = new QWidget;
    root->resize(size);
    UI::instance().set_root_window(root);
    root->show();
    return root;
}
