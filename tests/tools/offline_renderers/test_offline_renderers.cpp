// The offline renderers run in-process on a temporary resource tree (the models, shaders and
// textures linked in from the source tree, the output folder its own): the medal pictures, the
// contact sheet, the film strip and the model preview, what each does without its model or with
// an output folder it cannot write, and the preview's ship turn by the asset inventory.
#include "medal_film_strip.h"
#include "medal_icons.h"
#include "model_icons.h"
#include "model_preview.h"
#include "model_stage.h"
#include "asset_materials.h"
#include "camera_3d.h"
#include "frame_loop.h"
#include "offline_rules.h"
#include "reward_stage.h"
#include "model_scene.h"
#include "resources.h"
#include "test_support.h"
#include "user_args.h"
#include "viewport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The root that Tree's destructor goes back to, and the place its links point at.
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";
const QColor SHEET = MedalIcons::SHEET;

// A resource tree with the shaders, textures and fonts of the source tree and only `models`.
struct Tree {
    // The folder above `res`; it also takes the inventory and the files a test writes outside the
    // resource tree. It is deleted with the Tree, after the destructor body has run.
    QTemporaryDir dir;
    QString root() const { return dir.filePath("res"); }
    QString out() const { return root() + "/assets/game/render3d"; }

    // Links instead of copying. The caches are cleared after the root has changed, so nothing
    // loaded under an earlier root is carried into this tree.
    explicit Tree(const QStringList& models) {
        QDir(dir.path()).mkpath("res/world3d/models");
        // QFile::link does not create folders, so the parent of each link is made first: `world3d`
        // for the shaders, `assets` for the fonts. `assets/game` is not made here, so a run starts
        // without an output folder.
        for (const QString link : {"world3d/shaders", "world3d/textures", "assets/fonts"}) {
            QDir(root()).mkpath(QFileInfo(link).path());
            QFile::link(SOURCE_RES + "/" + link, root() + "/" + link);
        }
        for (const QString& m : models)
            QFile::link(SOURCE_RES + "/world3d/models/" + m + ".glb", root() + "/world3d/models/" + m + ".glb");
        Resources::set_root(root());
        ModelScene::clear_cache();
        AssetMaterials::reset_caches_for_tests();
    }
    // The root is set back before the temporary folder goes away, so Resources does not point at a
    // deleted tree. It returns to the source tree and not to the previous root, so two Trees must
    // not overlap.
    ~Tree() {
        Resources::set_root(SOURCE_RES);
        ModelScene::clear_cache();
    }
    // The asset inventory beside the tree (one level above it).
    void inventory(const QByteArray& json) {
        // The file is closed and flushed when `f` leaves the scope, so a tool started afterwards
        // reads it whole.
        QDir(dir.path()).mkpath("assets3d");
        QFile f(dir.filePath("assets3d/ASSET_INVENTORY.json"));
        if (f.open(QIODevice::WriteOnly)) f.write(json);
    }
    // A folder that does not exist gives an empty list, so "nothing written" can be checked even
    // when the tool never made the folder. The names come sorted.
    QStringList written() const { return QDir(out()).entryList({"*.png"}, QDir::Files, QDir::Name); }
};

// Runs a tool until it ends; its status, or -1 when it never did.
template <class Tool> int run(Tool& tool, int timeout_ms = 240000, QSize size = {400, 400}) {
    // -1 means still running: the wait below ends at the first status of 0 or more. The handler is
    // connected before show(), so an end reported while the tool is being shown is caught as well.
    int code = -1;
    QObject::connect(&tool, &Tool::finished, [&code](int c) { code = c; });
    tool.resize(size);
    tool.show();
    step_until_done([&code] { return code >= 0; }, timeout_ms);
    return code;
}

// Stops at the first visible pixel whose colour differs from the ground. Only red, green and blue
// are compared, so with Qt::transparent as the ground a pure black pixel counts as ground too,
// whatever its alpha.
bool has_content(const QImage& image, const QRect& area, const QColor& ground) {
    // QRect's bottom and right are inclusive: a cell of 32 starting at 0 ends at 31, hence `<=`.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > 0 && c.rgb() != ground.rgb()) return true;
    return false;
}
} // namespace

class TestOfflineRenderers : public QObject {
    Q_OBJECT
private slots:
    // Ten symbols in three tiers make 30 pictures; the bronze and silver ones of `rank` are left
    // out, which gives 28.
    void a_medal_run_writes_28_pictures() {
        Tree tree({"award_medal"});
        UserArgs::set({"--3d"});
        MedalIcons tool;
        QCOMPARE(run(tool), 0);
        const QStringList files = tree.written();
        QCOMPARE(files.size(), 28);
        // The tool's own count must agree with the files on disk; two pictures saved under one
        // name would make them differ.
        QCOMPARE(tool.written(), 28);
        QVERIFY(files.contains("medal_rank_gold.png"));
        QVERIFY(!files.contains("medal_rank_bronze.png") && !files.contains("medal_rank_silver.png"));
        QVERIFY(files.contains("medal_community_bronze.png"));
        for (const QString& f : files) {
            const QImage image(tree.out() + "/" + f);
            QCOMPARE(image.size(), QSize(192, 192));
            QVERIFY2(has_content(image, image.rect(), Qt::transparent), qPrintable(f));
        }
    }

    void a_sheet_at_another_size_writes_no_singles() {
        Tree tree({"award_medal"});
        const QString sheet = tree.dir.filePath("sheet.png");
        // The arguments are set before the tool is constructed. `--gross=32` sets the cell size
        // and also turns the single pictures off.
        UserArgs::set({"--3d", "--gross=32", "--bogen=" + sheet});
        MedalIcons tool;
        QCOMPARE(run(tool), 0);
        QVERIFY(tree.written().isEmpty());
        const QImage image(sheet);
        // Ten columns and three rows of 32 pixel cells: 320 by 96.
        QCOMPARE(image.size(), QSize(320, 96));
        // Checks cell by cell, so one skipped symbol or tier fails under its own column and row.
        for (int column = 0; column < 10; ++column)
            for (int row = 0; row < 3; ++row)
                QVERIFY2(has_content(image, QRect(column * 32, row * 32, 32, 32), SHEET),
                         qPrintable(QString("cell %1 %2").arg(column).arg(row)));
    }

    void no_medal_model_writes_nothing() {
        Tree tree({});
        UserArgs::set({"--3d"});
        // Declared before the tool, so messages written during its construction are collected too.
        // Its destructor gives standard error back even when a failing check leaves the function
        // early.
        StderrCapture err;
        MedalIcons tool;
        QCOMPARE(run(tool, 20000), 1);
        QVERIFY(tree.written().isEmpty());
        QVERIFY(err.text().contains("Modell fehlt: world3d/models/award_medal.glb"));
    }

    void the_film_strip_holds_eight_moments() {
        Tree tree({"award_medal"});
        const QString strip = tree.dir.filePath("strip.png");
        UserArgs::set({"--3d", "--out=" + strip, "--rang=12"});
        MedalFilmStrip tool;
        // The widget's height sets the height of the strip: 400 times the device pixel ratio.
        QCOMPARE(run(tool, 240000, QSize(700, 400)), 0);
        const QImage image(strip);
        QVERIFY(!image.isNull());
        // The division rounds down, so the comparison below proves that the width splits into
        // eight equal cells. At a pixel ratio of 1 the height is 400, a cell is 400 x 1.36 = 544
        // wide and the strip 4352.
        const int cell = image.width() / 8;
        QCOMPARE(image.width(), cell * 8);
        QCOMPARE(image.height(), int(std::round(400 * tool.devicePixelRatioF())));
        QCOMPARE(cell, int(std::round(image.height() * 1.36))); // a rank medal is wider
        // The first moment (tiny, spinning) and the settled one differ.
        QVERIFY(image.copy(0, 0, cell, image.height()) != image.copy(cell * 7, 0, cell, image.height()));
        // Each picture shows the medal at its moment, not a frame before it.
        QCOMPARE(tool.moments().size(), offline_rules::STRIP_TIMES.size());
        // The sizes were compared first, so both lists can be indexed. The tolerance of 0.05 s is
        // three frames of 1/60 s: a picture may come slightly late but not early.
        for (int i = 0; i < tool.moments().size(); ++i)
            QVERIFY2(tool.moments()[i] >= offline_rules::STRIP_TIMES[i] &&
                         tool.moments()[i] < offline_rules::STRIP_TIMES[i] + 0.05,
                     qPrintable(QString::number(tool.moments()[i])));
    }

    // The two models cover both view lists: the nine views that include poses and the five without
    // them.
    void the_preview_saves_each_view() {
        const struct {
            QString model;
            int files;
        } cases[] = {{"item_resource_pack", 9}, {"rocks", 5}};
        for (const auto& c : cases) {
            Tree tree({c.model});
            const QString prefix = tree.dir.filePath("view");
            UserArgs::set({"--3d", "--model=" + c.model, "--out=" + prefix});
            ModelPreview tool;
            QCOMPARE(run(tool), 0);
            QCOMPARE(tool.saved(), c.files);
            // The option gives a path prefix, not a file: the tool appends an underscore, the
            // view's name and `.png`, so all views of one run match this pattern.
            QCOMPARE(QDir(tree.dir.path()).entryList({"view_*.png"}).size(), c.files);
            QVERIFY(QFile::exists(prefix + "_nah.png"));
        }
        // The loop's trees are gone by now, so this one can set the root for itself.
        Tree empty({});
        UserArgs::set({"--3d", "--model=nothing_here"});
        StderrCapture err;
        ModelPreview tool;
        QCOMPARE(run(tool, 20000), 1);
        QVERIFY(err.text().contains("Modell fehlt: world3d/models/nothing_here.glb"));
    }

    // Covers a missing inventory, broken JSON, a listed model of another kind and a listed ship;
    // the first three must leave the view unturned.
    void the_preview_turns_only_ships_of_a_readable_inventory() {
        // The first view seen from its yaw, turned by 180 degrees only for a listed ship.
        const struct {
            QByteArray inventory;
            double yaw_offset;
        } cases[] = {{QByteArray(), 0},
                     {"[1, 2", 0},
                     {R"({"light_fighter": {"kind": "props"}})", 0},
                     {R"({"light_fighter": {"kind": "ships"}})", 180}};
        for (const auto& c : cases) {
            Tree tree({"light_fighter"});
            if (!c.inventory.isEmpty()) tree.inventory(c.inventory);
            UserArgs::set({"--3d", "--model=light_fighter"});
            ModelPreview tool;
            // Shown by hand instead of through run(), because the camera has to be looked at while
            // the first view is still set. By the end of a run the tool has gone through its other
            // views.
            tool.resize(160, 160);
            tool.show();
            FrameLoop::instance().step(2);
            const Camera3D* camera = tool.viewport()->camera();
            QVERIFY(camera);
            // Only the direction from focus to camera is compared, so a focus at the origin and a
            // radius of 1 are enough here, whatever the size of the model.
            const auto expected = offline_rules::preview_camera(tool.views()[0], {}, 1, c.yaw_offset);
            const QVector3D wanted = (expected.position - expected.focus).normalized();
            // Column 2 is the camera's own z axis in world space. The camera looks along its
            // negative z, so this axis points from the focus back to the camera, just like
            // `wanted`.
            const QVector3D back = camera->world_transform().column(2).toVector3D().normalized();
            QVERIFY2((back - wanted).length() < 1e-3f,
                     qPrintable(QString("%1: %2 %3 %4").arg(QString(c.inventory)).arg(back.x()).arg(back.y()).arg(back.z())));
        }
    }

    void a_picture_that_cannot_be_saved_ends_with_failure() {
        // The output folder is a file, so no picture can be saved: each tool reports the first
        // path it could not write and ends with status 1 instead of its success line.
        enum Tool { Medals, Sheet, Strip, Icons, Preview };
        // `{blocked}` is a placeholder, since the real path is known only once the case's Tree
        // exists. `failed` names the first picture of each run.
        const struct {
            Tool tool;
            QStringList args;
            QString failed; // relative to the tree's folder
        } cases[] = {
            {Medals, {}, "res/assets/game/render3d/medal_star_bronze.png"},
            {Sheet, {"--gross=8", "--bogen={blocked}/sheet.png"}, "blocked/sheet.png"},
            {Strip, {"--out={blocked}/strip.png"}, "blocked/strip.png"},
            {Icons, {}, "res/assets/game/render3d/light_fighter.png"},
            {Preview, {"--model=light_fighter", "--out={blocked}/view"}, "blocked/view_schraeg.png"},
        };
        for (const auto& c : cases) {
            Tree tree({"award_medal", "light_fighter"});
            tree.inventory(R"({"light_fighter": {"kind": "ships"}})");
            const QString blocked = tree.dir.filePath("blocked");
            // Opening a file for writing does not create its folders, so the parent is made first.
            // `render3d` itself must stay free, because the loop below puts a plain file in its
            // place.
            QDir(tree.root()).mkpath("assets/game");
            for (const QString& file : {blocked, tree.out()}) {
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            QStringList args{"--3d"};
            // The table is const and replace() works in place, so each argument is copied first.
            for (const QString& a : c.args)
                args << QString(a).replace("{blocked}", blocked);
            UserArgs::set(args);
            StderrCapture err;
            int code = -1;
            // Medals and Sheet share a tool and differ in their arguments. Each branch has its own
            // tool object because run() is a template over the tool's type.
            if (c.tool == Medals || c.tool == Sheet) {
                MedalIcons tool;
                code = run(tool);
            } else if (c.tool == Strip) {
                MedalFilmStrip tool;
                code = run(tool);
            } else if (c.tool == Icons) {
                ModelIcons tool;
                code = run(tool);
            } else {
                ModelPreview tool;
                code = run(tool);
            }
            QCOMPARE(code, 1);
            const QString line = "Bild nicht gespeichert: " + tree.dir.filePath(c.failed);
            QVERIFY2(err.text().contains(line), qPrintable(line + "\n" + err.text()));
        }
    }

    void model_icons_of_the_inventory() {
        Tree tree({"item_resource_pack", "light_fighter", "rocks"});
        // Two of the five entries get a picture. `rocks` is a prop without an icon, and the tree
        // links no model for `gone_ship` or `../evil`. The `item_` prefix is what lifts the
        // resource pack out of the props.
        tree.inventory(R"({"rocks": {"kind": "props"}, "light_fighter": {"kind": "ships"},
                          "item_resource_pack": {"kind": "props"}, "gone_ship": {"kind": "ships"},
                          "../evil": {"kind": "ships"}})");
        UserArgs::set({"--3d"});
        ModelIcons tool;
        // The crate is pictured open in the stronger light, the ship in the plain one.
        QHash<QString, QPair<double, double>> looks;
        // Looks at the stage on each frame, while the tool is at work. insert() replaces an
        // earlier entry, so the last values seen for a key remain.
        connect(&FrameLoop::instance(), &FrameLoop::frame, &tool, [&tool, &looks] {
            if (auto* stage = tool.findChild<ModelStage*>()) looks.insert(stage->key, {stage->light_boost, stage->pose_time});
        });
        QCOMPARE(run(tool), 0);
        // The list is sorted by name, so this does not check the order of rendering.
        QCOMPARE(tree.written(), (QStringList{"item_resource_pack.png", "light_fighter.png"}));
        // A key that never appeared on the stage would give the default pair of zeros and fail
        // here.
        QCOMPARE(looks.value("item_resource_pack"), (QPair<double, double>{2.1, RewardStage::OPEN_AT}));
        QCOMPARE(looks.value("light_fighter"), (QPair<double, double>{1.3, -1.0}));
        for (const QString& f : tree.written()) {
            const QImage icon(tree.out() + "/" + f);
            // Trimmed to the model with its margin: smaller than the stage, transparent at the border.
            QVERIFY2(icon.width() <= 512 && icon.height() <= 512 && (icon.width() < 512 || icon.height() < 512), qPrintable(f));
            QVERIFY(has_content(icon, icon.rect(), Qt::transparent));
        }
        // --only= renders the keys it names.
        QDir(tree.out()).removeRecursively();
        UserArgs::set({"--3d", "--only=light_fighter"});
        ModelIcons only;
        QCOMPARE(run(only), 0);
        QCOMPARE(tree.written(), QStringList{"light_fighter.png"});
        // --ordner= puts them elsewhere and leaves the resource tree's pictures alone.
        QDir(tree.out()).removeRecursively();
        // Neither `elsewhere` nor `icons` exists yet, so the tool has to create both levels.
        const QString elsewhere = tree.dir.filePath("elsewhere/icons");
        UserArgs::set({"--3d", "--only=light_fighter", "--ordner=" + elsewhere});
        ModelIcons moved;
        QCOMPARE(run(moved), 0);
        QVERIFY(tree.written().isEmpty());
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList{"light_fighter.png"});
    }

    void model_icons_without_an_inventory_end_with_failure() {
        // A missing file and a broken one must end alike: status 1, the same message and no
        // picture.
        for (const QByteArray& json : {QByteArray(), QByteArray("[1, 2")}) {
            Tree tree({"light_fighter"});
            if (!json.isEmpty()) tree.inventory(json);
            UserArgs::set({"--3d"});
            StderrCapture err;
            ModelIcons tool;
            QCOMPARE(run(tool, 20000), 1);
            QVERIFY(tree.written().isEmpty());
            QVERIFY(err.text().contains("Bestandsliste fehlt oder ist unlesbar: "));
        }
    }

    // QtTest calls this after each test function, failed ones included, so no arguments leak into
    // the next test.
    void cleanup() { UserArgs::set({}); }
};

// The macro constructs the test object before run_orbanel_test creates the QApplication, so the
// class must not need widgets in a constructor.
ORBANEL_TEST_MAIN(TestOfflineRenderers)
#include "test_offline_renderers.moc"
