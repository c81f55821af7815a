#pragma once
// The reward popup: what a redeem gave, over a dimmed window (z 3600, above bottom sheets), with a
// short entrance: the 3D crate of the reward stage when one is made for the kind, else the kind's
// flip-book, else its item picture growing in. "Super!" or a tap on the backdrop frees it. It is
// no bottom sheet (the back key passes it by) and belongs to the group `coach_block` while it
// lives.
//
// Added to the window's overlay layer, which owns it; it frees itself. Main thread only.
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class FlipBook;
class KitButton;
class KitPanel;
class RewardStageView;

class RewardPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int Z = 3600;
    enum class Art { crate, flip_book, picture };

    // Builds the popup over `host`'s window and starts its entrance.
    static RewardPopup* show(QWidget* host, const QString& name, const QString& kind,
                             const QJsonObject& result);

    Art art() const { return _art; }
    FlipBook* flip_book() const { return _flip_book; }
    QWidget* art_widget() const { return _art_widget; }
    KitButton* button() const { return _button; }
    QWidget* backdrop() const { return _backdrop; }
    // The texts of the result lines and the target line, in column order.
    QStringList texts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RewardPopup(QWidget* host, const QString& name, const QString& kind, const QJsonObject& result);
    void build_art(const QString& kind);
    void on_burst();

    Art _art = Art::picture;
    QWidget* _backdrop = nullptr;
    KitPanel* _panel = nullptr;
    QWidget* _art_widget = nullptr;
    FlipBook* _flip_book = nullptr;
    KitButton* _button = nullptr;
    QList<QWidget*> _late; // lines that fade in after the crate bursts
    QStringList _texts;
};
