#pragma once
// The battle check scene's options, its once-only named steps and its printed lines, apart from
// its widgets. Plain values; any thread.
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace battle_test {

struct Options {
    QString shot;                    // none: no screenshot, the run stays open
    QString report = "klein";        // sample report name
    double time = -1;                // replay time to seek to; below 0 none
    double speed = 1.0;              // playback speed set at the start
    bool end = false, pause = false, gesture = false, bench = false;
    bool post = false, stay = false, close = false; // message-centre mode and its switches
    QString sound;                   // sound check mode ("an", "aus", "stumm", "lauf"); empty none
    QString record;                  // WAV recording path (sound mode)
    QSize window;                    // --fenster=WxH, none when absent or invalid
};
Options read_options(const QStringList& args);

// Named steps that each run once, in the first frame whose clock has reached their due time.
class Steps {
public:
    // True exactly once: the first call with `clock` at or past `due`.
    bool due(const QString& name, double due, double clock);
    bool ran(const QString& name) const { return _done.contains(name); }

private:
    QSet<QString> _done;
};

// The message the message-centre mode opens for a report name: the one at the name's place in
// the sample list, else the first; an empty record when there are none.
QJsonObject message_for(const QJsonArray& messages, const QString& report);

// The battle sound's state as the sound check reads it.
struct SoundReading {
    explicit SoundReading(const QVariantMap& state);
    bool running, ended, muted, paused, ducking, loop, loop_paused, sting;
    int voice_count, voices, voices_paused, most_voices;
    double loop_db;
    int played;              // sum over the kinds
    QString played_text;     // "kind count" by kind, comma separated; "keine" when empty
    QString dropped_text;
    QString sting_name;
};
// "%.1f Klänge je Sekunde · gespielt … · verworfen … · höchstens %d Stimmen zugleich".
QString rate_text(double rate, const SoundReading& s);
// Whether two bus levels (dB) agree.
bool level_within(double db, double other);

// The screenshot line's tail for a held bridge.
QString shot_tail(QSize bridge, QSize picture3d, double time, int round, const QString& render_info);
// "BENCH HUD und Marken: %d Bilder, Median %.3f ms je Bild" of the bridge's per-frame HUD and
// tag times (ms); the median of an even count is the mean of the middle two, of none 0.
QString overlay_bench_line(std::vector<double> ms);
// "regie ... drehung ... neigung ... entfernung ... ziel ..." of the world's camera.
QString camera_text(bool auto_camera, double yaw, double pitch, double dist, const QString& target);

} // namespace battle_test
