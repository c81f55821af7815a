#pragma once
// `StoryView`: the three faces of the story told in chapters of steps by the narrator: the story
// card (first block of the tasks sheet), the outro after a completed step, and the chronicle sheet
// of every told step. Also the quote block the card, outro, chronicle and profile use. A class of
// static operations that is never instanced; its only state is the one open chronicle sheet.
//
// The card lives in the caller's tree; its claim is awaited with its button disabled and checks the
// button and the host afterwards. The outro (`StoryOutro`, z 3200 of the window's overlay layer,
// not a bottom sheet) lives until "Weiter" frees it or someone frees it; it keeps no reference that
// outlives it. The chronicle is a bottom sheet that replaces the one opened before. Main thread.
#include "ui_colors.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcorotask.h>

class KitButton;
class QGraphicsOpacityEffect;

class StoryView {
public:
    StoryView() = delete;

    static QColor tone();
    static QWidget* card(QWidget* host, const QJsonObject& story, std::function<void()> reload);
    // A transparent `bar` takes the story tone at 65 %.
    static QWidget* quote(const QString& text, const QString& speaker, double font_size = 13,
                          const QColor& colour = UiColors::TEXT, const QColor& bar = QColor(0, 0, 0, 0));
    static void show_outro(QWidget* host, const QJsonObject& claim, std::function<void()> then);
    static QWidget* open_chronicle(QWidget* host, const QJsonObject& story);
    static QWidget* chronicle() { return _chronicle; }
    // The reward rows of a step or a claim result, with or without the commander point line.
    static QWidget* _reward_rows(const QJsonObject& source, bool with_point);

private:
    static QCoro::Task<> _claim(QPointer<QWidget> host, QPointer<KitButton> button,
                                std::function<void()> reload);
    static QWidget* _overall(const QJsonObject& story);
    static QWidget* _chronicle_entry(const QJsonObject& entry, const QString& speaker);

    static QPointer<QWidget> _chronicle;
};

// The outro overlay: backdrop, panel and the packs that fly into the inventory on "Weiter".
class StoryOutro : public QWidget {
    Q_OBJECT
public:
    static constexpr int Z = 3200;
    StoryOutro(QWidget* host, const QJsonObject& claim, std::function<void()> then);

    KitButton* continue_button() const { return _continue; }
    QWidget* panel() const { return _panel; }
    double backdrop_opacity() const { return _backdrop_alpha; }
    // The packs shown, with their item kinds.
    QList<QPair<QPointer<QWidget>, QString>> packs() const { return _packs; }
    // "Weiter".
    void go_on();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();
    QWidget* pack(const QString& kind);

    QPointer<QWidget> _host;
    std::function<void()> _then;
    bool _chapter_end = false;
    QColor _accent;
    QWidget* _panel = nullptr;
    KitButton* _continue = nullptr;
    QList<QPair<QPointer<QWidget>, QString>> _packs;
    double _backdrop_alpha = 0;
    bool _gone = false;
};
