#pragma once
// The rankings sheet ("Bestenliste"): the best 50 of one of eight player categories or of the
// alliances, switched by a strip of category chips. Tiles over the strip tell the player's own
// standing; the first three entries stand on a podium, the others follow as rows, and entries
// without points are folded away. Each pick starts a new load; only the newest load's replies
// change the sheet (a serial number), so quick picks end with the last category shown.
//
// The sheet's column is this widget; the bottom sheet owns it. Every load holds it by QPointer and
// drops replies that come after it is gone. Main thread only.
#include "rankings_rules.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class GameHost;
class QAbstractButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

class RankingsSheet : public QWidget {
    Q_OBJECT
public:
    // Builds the sheet on `category`, waits for its first load, opens it and stores it in the
    // host's sheet slot.
    static QCoro::Task<> open(QPointer<GameHost> host, QString category);

    RankingsSheet(GameHost* host, const QString& category);

    QString category() const { return _category; }
    int serial() const { return _serial; }
    QString legend_text() const;
    QWidget* tiles() const { return _tiles; }
    QWidget* body() const { return _body; }
    QScrollArea* strip() const { return _strip; }
    QList<QAbstractButton*> chips() const { return _chips; }
    // A press on a category chip: nothing for the current one.
    void press_chip(const QString& key);
    // Loads one category and rebuilds tiles and body.
    QCoro::Task<> fill(QString key);
    // Scrolls the sheet to the own row and flashes it.
    void show_own();

private:
    void build_strip();
    void update_chips();
    void update_fades();
    void clear_content();
    void set_dimmed(bool on);
    void player_rows(const QJsonValue& reply, const QJsonObject& standing, const QString& key);
    void alliance_rows(const QJsonValue& reply);
    void add_tiles(const QList<rankings_rules::Tile>& tiles);
    QWidget* empty_state(const QString& glyph, const QColor& tone, const QString& title, const QString& text,
                         const QString& key = {});
    QWidget* podium(const QList<QWidget*>& cards);
    // Tapping `card` opens the profile of `user_id`.
    void open_profile_on_tap(QWidget* card, int user_id);
    QWidget* player_card(const QJsonObject& row, int index);
    QWidget* player_row(const QJsonObject& row, bool numbered);
    QWidget* alliance_card(const QJsonObject& row, int index);
    QWidget* alliance_row(const QJsonObject& row);
    QWidget* player_chips(const QJsonObject& row, bool centred);
    void go(const QString& target);

    QPointer<GameHost> _host;
    QString _category;
    int _serial = 0;
    QWidget* _head = nullptr;
    QWidget* _tiles = nullptr;
    QHBoxLayout* _tile_row = nullptr;
    QScrollArea* _strip = nullptr;
    QWidget* _fade_left = nullptr;
    QWidget* _fade_right = nullptr;
    QList<QAbstractButton*> _chips;
    QWidget* _body = nullptr;
    QVBoxLayout* _body_column = nullptr;
};
