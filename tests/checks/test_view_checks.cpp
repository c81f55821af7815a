// The label report's two variants, the trade-office protection and keep-sheet tables, and the
// research and shipyard sheet check run frame by frame on canned state, and the sheets freed at once.
#include "bottom_sheet.h"
#include "colony_bridge_test.h"
#include "kit_label.h"
#include "frame_loop.h"
#include "label_report.h"
#include "queue_bar_preview.h"
#include "settings_file.h"
#include "services.h"
#include "shell_test_support.h"
#include "stdout_capture.h"
#include "story_view.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_checks.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {
// A window of `size` that `check` fills; deleting the window deletes the check.
QWidget* window_with(CheckScene* check, QSize size) {
    QWidget* window = make_window(size);
    (new QVBoxLayout(window))->addWidget(check);
    return window;
}
} // namespace

class TestViewChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<Services> _services;

private slots:
    void initTestCase() { _services = std::make_unique<Services>(); }
    void cleanupTestCase() { _services.reset(); }

    void label_report_variants() {
        QWidget root;
        new QLabel("Kopf", &root);
        auto* card = new QWidget(&root);
        new QLabel("", card);
        new QPushButton("", card);
        auto* row = new QWidget(card);
        new QLabel("Zeile", row);
        new QPushButton("Los", row);
        new QLabel("Fuß", &root);
        QCOMPARE(label_report(&root, CARD_REPORT),
                 (QStringList{"  · Kopf", "    []", "      · Zeile", "      [Los]", "  · Fuß"}));
        QCOMPARE(label_report(&root, SHEET_REPORT), (QStringList{"· Kopf", "· Zeile", "[Los]", "· Fuß"}));
    }

    void trade_protection_table() {
        QCOMPARE(multimine_rules::protection_report(&UiParts::trade_protection),
                 QStringList{"KONTORSCHUTZ STIMMT MIT DEM SERVER UEBEREIN (Stufe 0–10)"});
        QCOMPARE(UiParts::trade_protection(-1), 0);
        const auto off_at_three = [](int level) { return level == 3 ? qint64(40000) : UiParts::trade_protection(level); };
        QCOMPARE(multimine_rules::protection_report(off_at_three),
                 QStringList{"KONTORSCHUTZ WEICHT AB bei Stufe 3: 40000 statt 30000"});
    }

    void keep_sheet_table() {
        const UI& ui = UI::instance();
        QCOMPARE(sheet_persist_rules::keep_report([&ui](const QString& a, bool m) { return ui.keep_sheet(a, m); }),
                 QStringList{"SCHALTER-VORGABEN STIMMEN"});
        QCOMPARE(sheet_persist_rules::keep_report([](const QString&, bool) { return true; }),
                 (QStringList{"VORGABE WEICHT AB: building (multi=false) -> true, erwartet false",
                              "VORGABE WEICHT AB: research (multi=false) -> true, erwartet false"}));
    }

    // The whole script: the running research sheet shows about 30 s at frame 14, the finished
    // one none; the verdict comes at frame 41.
    void sheet_persist_script() {
        auto* check = new SheetPersistCheck;
        QWidget* window = window_with(check, QSize(430, 900));
        QSignalSpy finished(check, &CheckScene::finished);
        StdoutCapture out;
        FrameLoop::instance().step(41);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toInt(), EXIT_SUCCESS);
        const QString text = out.text();
        const qsizetype running = text.indexOf("--- FORSCHUNG LÄUFT ---"), done = text.indexOf("--- FORSCHUNG FERTIG ---");
        QVERIFY(running >= 0 && done > running);
        QVERIFY(text.contains("SCHALTER-VORGABEN STIMMEN"));
        QVERIFY(text.trimmed().endsWith("PRUEFUNG DURCH"));
        const QString during = text.mid(running, done - running);
        const QRegularExpressionMatch m = QRegularExpression(R"(\b(2[89]|3[01])s\b)").match(during);
        QVERIFY2(m.hasMatch(), qPrintable(during));
        QVERIFY(during.contains("Energietechnik"));
        delete window;
    }

    // A picture that cannot be saved (a folder stands at its path): the failure line, no
    // "BILD GESPEICHERT", and a failure status.
    void queue_bar_preview_fails_on_an_unsaved_picture() {
        const QString blocked = QDir(SettingsFile::data_dir()).filePath(queue_bar_rules::picture_name(false, false));
        QVERIFY(QDir().mkpath(blocked));
        auto* check = new QueueBarPreview;
        QWidget* window = window_with(check, QSize(390, 844));
        QSignalSpy finished(check, &CheckScene::finished);
        StdoutCapture out;
        FrameLoop::instance().step(QueueBarPreview::SHOT_FRAME + 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toInt(), EXIT_FAILURE);
        QVERIFY(!out.text().contains("BILD GESPEICHERT"));
        delete window;
        QVERIFY(QDir(blocked).removeRecursively());
    }

    // The sheets and the story outro opened in frame 1 are gone a frame later, the check itself
    // lives on to its verdict.
    void sheet_lifetime_frees_what_it_opened() {
        auto* check = new SheetLifetimeTest;
        QWidget* window = window_with(check, QSize(400, 800));
        QSignalSpy finished(check, &CheckScene::finished);
        StdoutCapture out;
        FrameLoop::instance().step(2);
        QVERIFY(out.lines().contains("SHEETS GEOEFFNET UND SOFORT GESCHLOSSEN"));
        QVERIFY(window->findChildren<BottomSheet*>().isEmpty());
        QVERIFY(window->findChildren<StoryOutro*>().isEmpty());
        FrameLoop::instance().step(39);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(out.lines().last(), QStringLiteral("TEST DURCH"));
        delete window;
    }

    // Started by the program (loop in real time), a scripted check steps the clock itself: its
    // frames are fixed frames, 31 of them to the verdict.
    void scripted_check_steps_the_clock_itself() {
        FrameLoop& loop = FrameLoop::instance();
        loop.start_real();
        auto* check = new IncomingCardCheck;
        QWidget* window = window_with(check, QSize(430, 900));
        QVERIFY(loop.stepped());
        const qint64 first = loop.frame_number() + 1;
        QSignalSpy finished(check, &CheckScene::finished);
        StdoutCapture out;
        // Not QSignalSpy::wait: an event loop ends at once after an earlier check asked the
        // application to exit.
        QDeadlineTimer deadline(10000);
        while (finished.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(check->frame_number(), 31);
        QCOMPARE(loop.frame_number(), first + 30);
        QVERIFY(out.lines().contains("PRUEFUNG DURCH"));
        delete window;
    }

    // The colony bridge check's log stands at (12, 40) units, at any unit size.
    void bridge_check_log_stands_in_units() {
        auto* check = new ColonyBridgeTest;
        QWidget* window = window_with(check, QSize(390, 844));
        QCoreApplication::processEvents();
        const double unit = UI::instance().unit_points();
        QVERIFY2(std::abs(unit - 1.0) > 0.05, qPrintable(QString::number(unit)));
        const QList<KitLabel*> labels = check->findChildren<KitLabel*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front()->pos(), QPoint(int(12 * unit), int(40 * unit)));
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestViewChecks)
#include "test_view_checks.moc"
