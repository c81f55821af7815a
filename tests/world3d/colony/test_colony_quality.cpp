/*
 * Checks where the quality level comes from at the start, when it is saved, and when slow frames
 * lower it. The start and store cases work on a real settings file, written as raw text and then
 * read through the code under test. The governor cases touch no file: they feed made-up frame
 * times and note the frames at which the level drops. A level runs from 0 to 3, and 3 is the
 * fallback when nothing usable is given.
 */
#include "colony_quality.h"
#include "settings_file.h"
#include "stdout_capture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

using namespace colony_quality;

namespace {

QString file_path() {
    return SettingsFile(FILE_NAME).path();
}

// The data directory may not exist yet, so it is made first. A failed QVERIFY leaves only this
// helper: the calling test runs on, though it is marked as failed.
void write_file(const QByteArray& text) {
    QDir().mkpath(SettingsFile::data_dir());
    QFile f(file_path());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// A file that cannot be opened reads as empty, so this cannot tell an absent file from an empty
// one.
QByteArray read_file() {
    QFile f(file_path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Frames (from 1) at which the governor stepped down, running `frames` frames of `dt`.
QList<int> steps(Governor& g, int frames, double dt, int& level) {
    QList<int> at;
    // Counting starts at 1 in each call, but the governor keeps its window between calls. Tests
    // rely on this to join runs of different frame times.
    for (int i = 1; i <= frames; ++i)
        if (const auto lower = g.frame(dt, level, false, false, false)) {
            // The lower level goes back into the next frame call and out to the caller, so a run
            // can step down several times.
            level = *lower;
            at << i;
        }
    return at;
}

} // namespace

class TestColonyQuality : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so no case sees a file left by the one before it.
    void init() { QFile::remove(file_path()); }

    void start_level() {
        write_file("[kolonie]\nstufe=1\n");
        // The file says 1, so any other level shows that the file was passed over. Numbers are
        // clamped to 0 to 3, and "zwei" gives 3 but still counts as fixed.
        struct Case { std::optional<QString> grafik; bool probe; int level; bool fixed; };
        const Case cases[] = {
            {std::nullopt, false, 1, false}, // from the file
            {QString("2"), false, 2, true},
            {QString("7"), false, 3, true},
            {QString("-4"), false, 0, true},
            {QString("zwei"), false, 3, true},
            {std::nullopt, true, 3, false}, // the probe reads no file
            {QString("0"), true, 0, true},
        };
        for (const Case& c : cases) {
            const Start s = start(c.grafik, c.probe);
            QCOMPARE(s.level, c.level);
            QCOMPARE(s.fixed, c.fixed);
            QCOMPARE(s.forced_slow, c.probe);
        }
        // Levels from the file are clamped too: 9 becomes 3 and -1 becomes 0. An absent key or a
        // text value falls back to 3.
        struct FileCase { QByteArray text; int level; };
        const FileCase files[] = {
            {"[kolonie]\nstufe=9\n", 3}, {"[kolonie]\nstufe=-1\n", 0}, {"[bild]\ntakt=\"voll\"\n", 3},
            {"[kolonie]\nstufe=\"hoch\"\n", 3},
        };
        for (const FileCase& f : files) {
            write_file(f.text);
            QCOMPARE(start(std::nullopt, false).level, f.level);
        }
        QFile::remove(file_path());
        QCOMPARE(start(std::nullopt, false).level, 3);
    }

    void store_keeps_other_sections_and_skips_where_it_must() {
        write_file("[bild]\ntakt=\"voll\"\n");
        const QByteArray before = read_file();
        // Each of the three flags is enough by itself to stop the write. The bytes are compared
        // afterwards, so even a rewrite with equal meaning would fail.
        QCOMPARE(store(1, true, false, false), Store::Skipped);
        QCOMPARE(store(1, false, true, false), Store::Skipped);
        QCOMPARE(store(1, false, false, true), Store::Skipped);
        QCOMPARE(read_file(), before);

        QCOMPARE(store(1, false, false, false), Store::Written);
        SettingsFile file(FILE_NAME);
        QVERIFY(file.load());
        QCOMPARE(file.value("kolonie", "stufe").toInt(), 1);
        QCOMPARE(file.value("bild", "takt").toString(), QString("voll"));
        QCOMPARE(start(std::nullopt, false).level, 1);

        QFile::remove(file_path());
        QCOMPARE(store(2, false, false, false), Store::Written); // a missing file starts empty
        QCOMPARE(start(std::nullopt, false).level, 2);
    }

    void unreadable_file_stays_untouched() {
        QByteArray big = "[bild]\ntakt=\"voll\"\n";
        // The padding pushes the file past the size limit. Storing must then refuse, because
        // writing anyway would lose the sections it could not load.
        big.append(QByteArray(SettingsFile::MAX_FILE_BYTES + 10, '#'));
        write_file(big);
        // The capture has to exist before the store call, which is expected to print exactly one
        // line naming the file.
        StdoutCapture out;
        QCOMPARE(store(0, false, false, false), Store::Unreadable);
        QCOMPARE(read_file(), big);
        QCOMPARE(out.lines().size(), 1);
        QVERIFY(out.text().contains("grafik.cfg"));
    }

    void probe_steps_down_at_fixed_counts() {
        // The forced-slow governor steps down even at 0.016 s a frame, so the counts do not depend
        // on the machine's speed.
        Governor g(true);
        int level = 3;
        // 120 skipped + 180 counted, then 60 skipped + 180 counted per step; never below 0.
        QCOMPARE(steps(g, 2000, 0.016, level), (QList<int>{300, 540, 780}));
        QCOMPARE(level, 0);
    }

    void governor_measures_windows() {
        int level = 3;
        Governor fast;
        // 0.03 s a frame is still fast enough, 0.04 s is slow. A step needs two slow windows of 90
        // frames in a row after the 120 skipped ones: 120 + 90 + 90 = 300.
        QVERIFY(steps(fast, 2000, 0.03, level).isEmpty());
        Governor slow;
        QCOMPARE(steps(slow, 300, 0.04, level), (QList<int>{300}));
        QCOMPARE(level, 2);

        // A fast window between two slow ones starts the count again.
        Governor mixed;
        level = 3;
        QVERIFY(steps(mixed, 210, 0.04, level).isEmpty()); // skip + one slow window
        QVERIFY(steps(mixed, 90, 0.02, level).isEmpty());
        QVERIFY(steps(mixed, 90, 0.04, level).isEmpty());
        // The fast window cleared the count, so the slow window before this one was the first
        // again and this one completes the pair on its last frame.
        QCOMPARE(steps(mixed, 90, 0.04, level), (QList<int>{90}));

        // Long frames are neither counted nor reset the window.
        Governor hitches;
        level = 3;
        // Stops one frame short of the step. Had the 0.5 s frames counted, the first of them would
        // trigger it; had they reset the window, the single frame after them would not be enough.
        QVERIFY(steps(hitches, 299, 0.04, level).isEmpty());
        QVERIFY(steps(hitches, 50, 0.5, level).isEmpty());
        QCOMPARE(steps(hitches, 1, 0.04, level), (QList<int>{1}));

        // Resting or an unfocused window resets the window and the slow count.
        for (const bool resting : {true, false}) {
            Governor paused;
            level = 3;
            QVERIFY(steps(paused, 299, 0.04, level).isEmpty());
            // Exactly one of the two flags is set in each pass. The step then comes after 180 more
            // frames, two full windows, so the pause does not bring back the 120 skipped frames.
            QVERIFY(!paused.frame(0.04, level, false, resting, !resting));
            QVERIFY(steps(paused, 179, 0.04, level).isEmpty());
            QCOMPARE(steps(paused, 1, 0.04, level), (QList<int>{1}));
        }

        // Fixed or at 0: nothing.
        Governor off(true);
        for (int i = 0; i < 1000; ++i) {
            QVERIFY(!off.frame(0.1, 3, true, false, false));
            QVERIFY(!off.frame(0.1, 0, false, false, false));
        }
    }
};

ORBANEL_TEST_MAIN(TestColonyQuality)
#include "test_colony_quality.moc"
