// The offline renderers' rules: which medal pictures a run writes, the asset inventory's order
// and kinds, the icon trim on fixture pictures, and the preview's views and camera.
#include "medal_icons.h"
#include "offline_rules.h"
#include "resources.h"
#include "user_args.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QDir>
#include <QtTest>
#include <cmath>

namespace orl = offline_rules;

namespace {
// The pixels of a new QImage are uninitialised, so the fill is needed before anything can count as
// empty.
QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
// The block must lie inside the picture; its last row and column are inclusive, so QRect(20, 30,
// 10, 4) fills columns 20 to 29 and rows 30 to 33.
QImage with_block(int w, int h, const QRect& block) {
    QImage image = blank(w, h);
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
            image.setPixelColor(x, y, Qt::white);
    return image;
}
} // namespace

class TestOfflineRules : public QObject {
    Q_OBJECT
private slots:
    void medal_files_and_glows() {
        const QStringList symbols = {"star", "build", "research", "fleet", "defense", "trade", "explore", "combat",
                                     "community", "rank"};
        // Counts over all 30 combinations, so an extra picture is noticed as well as a lost one.
        int saved = 0;
        for (const QString& s : symbols)
            for (int tier = 0; tier < 3; ++tier)
                saved += orl::medal_saved(s, tier) ? 1 : 0;
        QCOMPARE(saved, 28);
        QVERIFY(!orl::medal_saved("rank", 0) && !orl::medal_saved("rank", 1) && orl::medal_saved("rank", 2));
        QCOMPARE(orl::medal_file("trade", 1), QString("medal_trade_silver.png"));
        const struct {
            QString symbol, glow;
        } glows[] = {{"research", "violet"}, {"explore", "violet"}, {"trade", "warm"}, {"rank", "gold"}, {"fleet", "cyan"}};
        for (const auto& g : glows)
            QCOMPARE(orl::medal_glow(g.symbol), g.glow);
        // `--gross=`: the cell size when above 0; any value at all writes no single pictures.
        const struct {
            std::optional<QString> gross;
            int cell;
            bool singles;
        } sizes[] = {{std::nullopt, 192, true}, {"64", 64, false}, {"-3", 192, false}, {"x", 192, false}, {"", 192, false}};
        // The two rules are separate: "x" is no number and falls back to 192, yet it still turns
        // the single pictures off.
        for (const auto& row : sizes) {
            QCOMPARE(orl::medal_cell(row.gross), row.cell);
            QCOMPARE(orl::medal_singles(row.gross), row.singles);
        }
        // The output folder: the resource tree's, or the chosen one as an absolute path.
        QCOMPARE(orl::out_folder("/r"), QString("/r/assets/game/render3d/"));
        // A null string counts as no choice and gives the same folder as leaving the argument out.
        QCOMPARE(orl::out_folder("/r", QString()), QString("/r/assets/game/render3d/"));
        QCOMPARE(orl::out_folder("/r", QString("/tmp/x/")), QString("/tmp/x"));
        QCOMPARE(orl::out_folder("/r", QString("rel")), QDir::current().absoluteFilePath("rel"));
    }

    // The keys are deliberately not alphabetical. QJsonObject sorts its keys, so a reader that
    // simply walked one would return `alpha_gun` first and fail.
    void inventory_keeps_the_file_order_and_names_items() {
        QTemporaryDir dir;
        const QString path = dir.filePath("inv.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"zeta_ship": {"kind": "ships"}, "item_crate": {"kind": "props"}, "rocks": {"kind": "props"},
                   "alpha_gun": {"kind": "defense", "triangles": 3}})");
        // Closed before reading, so the buffered text has reached the file.
        f.close();
        const auto inv = orl::read_inventory(path);
        QVERIFY(inv);
        QStringList keys, kinds;
        for (const auto& e : *inv)
            keys << e.key, kinds << e.kind;
        QCOMPARE(keys, (QStringList{"zeta_ship", "item_crate", "rocks", "alpha_gun"}));
        // `item_crate` is listed as a prop but comes back as `items` because of its name; `rocks`,
        // with the same kind in the file, stays a prop.
        QCOMPARE(kinds, (QStringList{"ships", "items", "props", "defense"}));
        // Props have no icon view, which is why a run over the inventory makes no picture of them.
        QVERIFY(!orl::icon_view("props"));
        QCOMPARE(orl::icon_view("items")->yaw, -30.0);
        QCOMPARE(orl::stage_kind("items"), QString("building"));
        QCOMPARE(orl::stage_kind("ships"), QString("ship"));
        // A missing file and unreadable JSON both give no value instead of an empty list, so a
        // caller can tell failure from an inventory without entries.
        QVERIFY(!orl::read_inventory(dir.filePath("missing.json")));
        QFile broken(dir.filePath("broken.json"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("[1, 2");
        broken.close();
        QVERIFY(!orl::read_inventory(broken.fileName()));
        QCOMPARE(orl::only_keys(QString("a, b,,c")), (QStringList{"a", "b", "c"}));
    }

    // The content's rectangle grows by 6 on each side and is then clipped to the picture. The 10 x
    // 4 block becomes 10 + 12 = 22 by 4 + 12 = 16. The strip along the top has no room above or
    // beside it, so it stays 64 wide and gets 3 + 6 = 9 rows.
    void trim_crops_to_the_content_with_a_margin() {
        const struct {
            const char* name;
            QImage picture;
            QSize expected;
        } cases[] = {
            {"empty stays", blank(64, 64), {64, 64}},
            {"block grows by 6", with_block(64, 64, QRect(20, 30, 10, 4)), {22, 16}},
            {"cut at the edge", with_block(64, 64, QRect(0, 0, 64, 3)), {64, 9}},
            // A dot in a corner: its grown rectangle is 7 x 7, too small to crop.
            {"corner dot stays", with_block(64, 64, QRect(0, 0, 1, 1)), {64, 64}},
        };
        for (const auto& c : cases)
            QVERIFY2(orl::trim(c.picture).size() == c.expected,
                     qPrintable(QString("%1: %2x%3").arg(c.name).arg(orl::trim(c.picture).width()).arg(orl::trim(c.picture).height())));
    }

    void without_gl_the_medal_pictures_write_nothing() {
        // The offscreen platform has no OpenGL: the run ends with status 1 before writing.
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("res/world3d/models");
        // The model is linked in so that a missing model cannot be the reason for status 1.
        QFile::link(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res/world3d/models/award_medal.glb",
                    dir.filePath("res/world3d/models/award_medal.glb"));
        // Kept to be put back below. That happens before the checks, because a failing QCOMPARE
        // returns from the function at once and would leave later tests on the deleted folder.
        const QString before = Resources::root();
        Resources::set_root(dir.filePath("res"));
        UserArgs::set({"--3d"});
        int code = -1;
        MedalIcons tool;
        connect(&tool, &MedalIcons::finished, [&code](int c) { code = c; });
        step_until_done([&code] { return code >= 0; }, 20000);
        Resources::set_root(before);
        UserArgs::set({});
        QCOMPARE(code, 1);
        // Not even the folder for the pictures may appear, so the tool has to give up before it
        // prepares its output.
        QVERIFY(!QDir(dir.filePath("res/assets")).exists());
    }

    void preview_views_and_camera() {
        QCOMPARE(orl::preview_views(false).size(), 5);
        const auto animated = orl::preview_views(true);
        // The five still views come first and four posed ones follow, so index 8 is the last.
        QCOMPARE(animated.size(), 9);
        QCOMPARE(animated[8].name, QString("t3"));
        QCOMPARE(animated[8].pose, 0.75);
        // Straight from the front (yaw 0, pitch 0): the camera stands on +z at radius / sin 15° x 0.88.
        orl::PreviewView front{"f", 0, 0, 1, {}, -1};
        const auto c = orl::preview_camera(front, QVector3D(1, 2, 3), 5, 0);
        QCOMPARE(c.focus, QVector3D(1, 2, 3));
        // With radius 5 this is 5 / 0.2588 x 0.88, about 17.0, so the camera stands at z = 3 + 17
        // = 20 while x and y stay those of the focus.
        const double d = 5 / std::sin(15 * M_PI / 180) * 0.88;
        QVERIFY((c.position - QVector3D(1, 2, float(3 + d))).length() < 1e-4f);
        // A ship's views turn by 180°: the camera moves to the other side.
        const auto ship = orl::preview_camera(front, QVector3D(), 5, 180);
        // The focus is at the origin, so the turned camera must be at z of about -17.0; adding `d`
        // brings it to zero.
        QVERIFY(std::fabs(ship.position.z() + float(d)) < 1e-3f);
        // The close view halves the distance and shifts the focus by radius / 11.
        const auto close = orl::preview_camera(orl::preview_views(false)[4], QVector3D(), 11, 0);
        // A radius of 11 makes radius / 11 equal to 1, so the focus shows the view's own shift of
        // 1.5 and 0.5 directly.
        QVERIFY((close.focus - QVector3D(1.5f, 0, 0.5f)).length() < 1e-5f);
    }
};

ORBANEL_TEST_MAIN(TestOfflineRules)
#include "test_offline_rules.moc"
