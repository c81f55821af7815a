#pragma once
// The sound details sheet ("Klänge im Einzelnen"): a gain slider and a preview per effect of the
// sound catalogue, and a reset to the catalogue's defaults. Opened into the host's sheet slot
// (the slot's sheet is freed first); the bottom sheet owns it. Gains are saved at once through
// `UI`. Main thread only.
#include <QMap>
#include <QWidget>

class GameHost;
class KitLabel;
class QSlider;

class SoundDetailsSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double STEP = 0.05;

    static SoundDetailsSheet* open(GameHost* host);
    explicit SoundDetailsSheet(GameHost* host, QWidget* parent = nullptr);

    QSlider* slider(const QString& key) const { return _sliders.value(key); }
    KitLabel* value_label(const QString& key) const { return _values.value(key); }
    // "Auf Voreinstellung zurücksetzen".
    void reset();

private:
    QMap<QString, QSlider*> _sliders;
    QMap<QString, KitLabel*> _values;
};

namespace sound_details {
inline void open(GameHost* host) {
    SoundDetailsSheet::open(host);
}
} // namespace sound_details
