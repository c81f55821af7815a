#pragma once
// The battle bridge's playback row: Pause, Tempo, Überspringen and Regie, sharing the row's width
// equally. Each press forwards to the world and relabels the buttons; `refresh` relabels them
// from the world's state (the bridge calls it every frame). The speed index stays across
// replays. A child of the bridge; the world outlives it. Main thread.
#include <QWidget>

class KitButton;
class QColor;

namespace Battle {
class BattleWorld;
}

class BattlePlaybackRow : public QWidget {
    Q_OBJECT
public:
    BattlePlaybackRow(Battle::BattleWorld* world, QWidget* parent);

    // A button of the row's style (also used by the result panel).
    static KitButton* make_button(const QString& text, const QColor& accent);

    void refresh();
    int speed_index() const { return _speed; }

    KitButton* pause_button() const { return _pause; }
    KitButton* speed_button() const { return _speed_button; }
    KitButton* skip_button() const { return _skip; }
    KitButton* camera_button() const { return _camera; }

private:
    Battle::BattleWorld* _world;
    int _speed = 0;
    KitButton* _pause;
    KitButton* _speed_button;
    KitButton* _skip;
    KitButton* _camera;
};
