#pragma once
// The galaxy check scene's options and timetable, apart from its widgets. Plain values; any
// thread.
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <optional>
#include <vector>

namespace galaxy_test {

struct Options {
    QString shot;               // none: no tap, no screenshot, no end
    std::optional<QPointF> tap; // window position of one tap, 1.2 s before the shot
    int open = 0;               // system opened at 1.0 s
    int select = 0;             // planet selected at 3.4 s
    std::optional<double> dist; // camera distance set at 0.7 s
    int center = 0;             // system centred at 0.7 s
    double wait = 4.5;          // time of the shot
    bool back = false, next = false, gesture = false;
    bool bare_bridge = false; // --view=bridge
    QSize window;             // --fenster=WxH, none when absent or invalid
};
Options read_options(const QStringList& args);

enum class Step { Camera, Open, Select, Back, Next, Tap, Shot };

// The timed steps of a run: each runs once, on the first frame at or after its time.
class Timetable {
public:
    explicit Timetable(const Options& options);
    // The steps that fall due by `time`, in time order, each handed out once.
    std::vector<Step> due(double time);

private:
    struct Entry {
        double at;
        Step step;
        bool done = false;
    };
    std::vector<Entry> _entries;
};

// "ziel (x, y, z) entfernung D drehung Y" of the camera.
QString camera_text(const QVector3D& target, double distance, double yaw);
// The gesture script's print: the word padded to one column, then the camera text.
QString gesture_line(const QString& word, const QString& camera);

} // namespace galaxy_test
