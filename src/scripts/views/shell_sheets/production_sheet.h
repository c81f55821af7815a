#pragma once
// The production sheet ("Förderung"): the current planet's climate, output per resource, storage
// and energy, and a power slider per adjustable mine. Built from one reading of the planet; its
// texts change only when a power change comes back.
//
// The sheet's content column; the bottom sheet that `open` makes owns it, and closing the sheet
// frees it with its sliders and their timers, so a movement not yet sent is never sent. A reply
// to a request already sent still goes to `GameState`. Main thread only.
#include "production_rules.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class FrameTimer;
class GameHost;
class KitLabel;
class KitPanel;
class QSlider;
class ThinBar;

class ProductionSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double SEND_DELAY = 0.45;

    // Builds the sheet and opens it in the host's sheet slot (the slot's sheet is freed first).
    static ProductionSheet* open(GameHost* host);

    explicit ProductionSheet(const QJsonObject& planet, QWidget* parent = nullptr);

    // The labelling step: the texts for these production values.
    void label(const QJsonObject& production);

    KitLabel* shortage_label() const { return _shortage; }
    KitLabel* energy_value() const { return _energy_value; }
    KitLabel* energy_detail() const { return _energy_detail; }
    ThinBar* energy_bar() const { return _energy_bar; }
    KitLabel* detail(const QString& resource) const { return _details.value(resource); }
    QSlider* slider(const QString& key) const { return _sliders.value(key); }
    KitLabel* setting(const QString& key) const { return _settings.value(key); }

private:
    void _add_power_sliders();
    void _send(const QString& key);
    static QCoro::Task<> _send_power(QPointer<ProductionSheet> self, int planet_id, QString key, int percent);

    QJsonObject _planet;
    QJsonObject _storage;
    KitLabel* _shortage = nullptr;
    KitLabel* _energy_name = nullptr;
    KitLabel* _energy_value = nullptr;
    KitLabel* _energy_detail = nullptr;
    KitPanel* _energy_card = nullptr;
    ThinBar* _energy_bar = nullptr;
    QMap<QString, KitLabel*> _rates;
    QMap<QString, KitLabel*> _details;
    QMap<QString, QSlider*> _sliders;
    QMap<QString, KitLabel*> _settings;
};
