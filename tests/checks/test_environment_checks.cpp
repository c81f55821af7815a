// The symbol check over real fonts, the device report and when it is printed, and the torus
// check's distances and its ending without a map.
#include "device_check.h"
#include "device_report.h"
#include "frame_loop.h"
#include "galaxy_map.h"
#include "services.h"
#include "shell_test_support.h"
#include "stdout_capture.h"
#include "symbol_check.h"
#include "symbol_check_rules.h"
#include "torus_route_check.h"
#include "ui.h"
#include "view_registry.h"

#include <QApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace symbol_check_rules;

namespace {
// missing() collects the symbols its predicate refuses and verdict() turns that list into the
// printed line; here the predicate asks one font family.
QString verdict_for_family(const QString& family) {
    return verdict(missing(SYMBOLS, [&family](char32_t c) { return family_covers(family, c); }));
}
} // namespace

// The slots run in one process, so those that change the application font or the view registry put
// them back.
class TestEnvironmentChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<Services> _services;

private slots:
    void initTestCase() { _services = std::make_unique<Services>(); }
    // Frees the services while the test run is still going, not later with the test object.
    void cleanupTestCase() { _services.reset(); }

    void symbol_font_covers_the_symbols() {
        const QString family = symbol_family(UI::instance().default_font());
        QCOMPARE(family, QStringLiteral("Orbanel Symbols"));
        QCOMPARE(verdict_for_family(family), QStringLiteral("SYMBOLE ok"));
    }

    // DejaVu Sans has every symbol but the hourglass and the arrow to the top.
    void fonts_lacking_symbols() {
        QCOMPARE(verdict_for_family("DejaVu Sans"), QStringLiteral("SYMBOLE FEHLER: U+23F3 U+2912"));
        // A family that is not installed covers nothing. The expected text comes from a predicate
        // that refuses every symbol, so it follows SYMBOLS when that list changes.
        QCOMPARE(verdict_for_family("Keine Solche Schrift"),
                 "SYMBOLE FEHLER: " + missing(SYMBOLS, [](char32_t) { return false; }).join(' '));
        // The predicate accepts just the letter a, which leaves the arrow to be reported by its
        // code point.
        QCOMPARE(missing(QStringLiteral("→a"), [](char32_t c) { return c == 'a'; }), QStringList{"U+2192"});
        // U+1F680 takes two QChars in a QString. One entry in the result shows that the text is
        // walked by code point; walking it by QChar would report the two surrogates.
        QCOMPARE(missing(QString::fromUcs4(U"\U0001F680"), [](char32_t) { return false; }),
                 QStringList{"U+1F680"});
    }

    // The scene reads the interface's first fallback: with DejaVu Sans there, two are missing.
    void symbol_scene_reads_the_interface_font() {
        const QFont saved = QApplication::font();
        QFont font = saved;
        // Keeps the first family and replaces the fallbacks behind it; value(0) gives an empty
        // string if the list has no entry.
        font.setFamilies({saved.families().value(0), "DejaVu Sans"});
        QApplication::setFont(font);
        StdoutCapture out;
        // No frame is stepped here, so the verdict has to be printed during construction: the
        // capture and the changed font must both be in place before this line.
        SymbolCheck check;
        // Restored ahead of the QVERIFY, because a failing QVERIFY returns from the slot at once.
        QApplication::setFont(saved);
        QVERIFY(out.lines().contains("SYMBOLE FEHLER: U+23F3 U+2912"));
    }

    void device_report_lines() {
        DeviceReportInput in;
        in.facts.device_model = "Testgerät";
        in.facts.system_name = "debian";
        in.facts.system_version = "12";
        // Sizes are given in points and reported in pixels too: 390 × 2 = 780, 844 × 2 = 1688, and
        // for the screen 1920 × 2 = 3840.
        in.facts.pixel_ratio = 2.0;
        in.facts.window_size = QSize(390, 844);
        in.facts.screen_size = QSize(1920, 1080);
        in.facts.dpi = 96;
        // QMargins takes left, top, right, bottom, so the free area starts at y = 47 and is 844 -
        // 47 - 34 = 763 high.
        in.facts.safe_area = QMargins(0, 47, 0, 34);
        in.facts.cutouts = {QRect(120, 0, 150, 37)};
        // The report prints a number for the orientation: 1 for portrait, and 0 in the next slot,
        // where the text is not set.
        in.facts.orientation = "portrait";
        in.facts.keyboard_height = 300;
        in.facts.adapter_name = "llvmpipe";
        in.facts.rendering_method = "opengl3 core";
        in.canvas = QSize(430, 931);
        in.canvas_scale = 1.8139;
        // The upper margin comes first here, unlike in the QMargins above, where it is second.
        in.insets = {47, 0, 0, 34};
        in.use_3d = true;
        const QStringList lines = device_report(in);
        const QStringList expected = {
            "Gerät: Testgerät · debian 12",
            "Fenster: 780 × 1688 px = 390 × 844 pt (Faktor 2.0)",
            "Bildschirm: 3840 × 2160 px, 96 dpi",
            "Freie Fläche (System): (0, 47) 390 × 763",
            "Aussparungen: (120, 0) 150 × 37",
            "Zeichenfläche: 430 × 931 Einheiten, Maßstab 1.814",
            "Ränder im Spiel: oben 47 · links 0 · rechts 0 · unten 34",
            "Ausrichtung: 1 · Tastaturhöhe 300",
            "Grafik: llvmpipe (opengl3 core)",
            "3D-Ansichten: an",
            "Apple-Anmeldung: fehlt · Game Center: fehlt",
        };
        QCOMPARE(lines, expected);
        in.facts.cutouts.clear();
        // Index 4 is the cutout line. It stays in the report when there are no cutouts, so the
        // later lines keep their places.
        QCOMPARE(device_report(in)[4], QStringLiteral("Aussparungen: keine"));
    }

    // Printed at start, then only when something changed: a second without change prints
    // nothing, a changed fact prints the whole report again within the second, a resize at once.
    void device_report_printed_on_change() {
        DeviceFacts facts;
        facts.window_size = QSize(400, 800);
        facts.screen_size = QSize(1280, 800);
        DeviceFacts::inject(facts);
        QWidget* window = make_window(QSize(400, 800));
        auto* fill = new QVBoxLayout(window);
        fill->setContentsMargins(0, 0, 0, 0);
        // The layout gives the check to the window, and deleting the window at the end deletes it
        // too.
        fill->addWidget(new DeviceCheck);
        StdoutCapture out;
        FrameLoop::instance().step(1);
        // Keeps the report's own lines by their prefix. The capture goes on growing, so the counts
        // 11, 22 and 33 stand for one, two and three whole reports of 11 lines.
        const auto device_lines = [&out] {
            QStringList l = out.lines();
            l.removeIf([](const QString& s) { return !s.startsWith("GERAET "); });
            return l;
        };
        QCOMPARE(device_lines().size(), 11);
        // 130 frames are about 2.2 s, time enough for two checks a second apart to find nothing
        // new.
        FrameLoop::instance().step(130);
        QCOMPARE(device_lines().size(), 11);

        facts.keyboard_height = 250;
        // The facts were handed over earlier, so a change to the local copy is injected again to
        // take effect.
        DeviceFacts::inject(facts);
        // One frame more than a second, so that a check made once a second falls within these
        // frames whatever its phase.
        FrameLoop::instance().step(61);
        QCOMPARE(device_lines().size(), 22);
        QVERIFY(device_lines().contains("GERAET Ausrichtung: 0 · Tastaturhöhe 250"));

        window->resize(600, 800);
        FrameLoop::instance().step(3); // the resize and the kit's relayout, well inside the second
        QCOMPARE(device_lines().size(), 33);
        QVERIFY(device_lines().last().startsWith("GERAET Apple-Anmeldung"));
        delete window;
    }

    void torus_cases_agree_with_the_server() {
        GalaxyMap map;
        map.set_data(torus_route_rules::SYSTEMS, QJsonArray(), 1);
        QCOMPARE(map.cols(), 100);
        for (const auto& c : torus_route_rules::cases())
            QCOMPARE(torus_route_rules::client_steps(map, c.from, c.to), qMakePair(c.dx, c.dy));
        // Exactly half is not wrapped; one more column goes round the edge.
        QCOMPARE(torus_route_rules::client_steps(map, 1, 51), qMakePair(50, 0));
        // On a row of 100 columns, system 52 is 51 columns to the right but 100 - 51 = 49 round
        // the edge.
        QCOMPARE(torus_route_rules::client_steps(map, 1, 52), qMakePair(49, 0));
        // Systems are numbered row by row from 1: 5001 lies 5000 further on, 5000 / 100 = 50 rows
        // down, which is exactly half.
        QCOMPARE(torus_route_rules::client_steps(map, 1, 5001), qMakePair(0, 50));
        QCOMPARE(torus_route_rules::client_steps(map, 1, 5101), qMakePair(0, 49));
        QCOMPARE(torus_route_rules::report(map), QStringList{"ROUTEN LAUFEN WIE BEIM SERVER UM DIE RAENDER"});
    }

    // A map of another size deviates, one line per case.
    void torus_deviation_lines() {
        GalaxyMap map;
        // 400 systems make a map 20 columns wide. System 100 then has index 99, column 19 of row
        // 4, which is dx = 1 round the edge and dy = 4; with the server's 100 columns it is column
        // 99 of row 0, so dx = 1 and dy = 0.
        map.set_data(400, QJsonArray(), 1);
        const QStringList lines = torus_route_rules::report(map);
        QVERIFY(!lines.contains("ROUTEN LAUFEN WIE BEIM SERVER UM DIE RAENDER"));
        QVERIFY(lines.contains("ABWEICHUNG 1 -> 100: Client dx=1 dy=4, Server dx=1 dy=0"));
    }

    void torus_scene_runs_and_ends_without_map() {
        // The pass with the map comes first, since the second one removes the view from the
        // registry.
        for (bool registered : {true, false}) {
            if (!registered) ViewRegistry::remove("scripts/views/galaxy_view");
            StdoutCapture out;
            TorusRouteCheck check;
            QSignalSpy finished(&check, &CheckScene::finished);
            FrameLoop::instance().step(1);
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().at(0).toInt(), registered ? EXIT_SUCCESS : EXIT_FAILURE);
            QCOMPARE(out.lines().contains("KARTE NICHT ERREICHBAR"), !registered);
            QCOMPARE(out.lines().contains("ROUTEN LAUFEN WIE BEIM SERVER UM DIE RAENDER"), registered);
        }
        // Puts back the view removed in the second pass, because the registry outlives this slot.
        register_views();
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestEnvironmentChecks)
#include "test_environment_checks.moc"
