#pragma once
// The boost-target picker: a bottom sheet with one card per job a build or research boost may
// shorten. A tap on a card records its queue id and closes the picker; every other way of closing
// it records nothing. It stacks above the inventory sheet and stays outside the sheet slot.
// Main thread only.
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <functional>

class BottomSheet;
class QWidget;

class BoostPicker {
public:
    BoostPicker() = delete;
    // Opens the picker over `host`'s window; `chosen` gets the queue id of a tapped card.
    static BottomSheet* open(QWidget* host, const QString& kind, const QJsonObject& item,
                             const QJsonArray& targets, std::function<void(int)> chosen);
};
