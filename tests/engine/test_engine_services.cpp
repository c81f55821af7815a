/*
 * Checks the small services that the rest of the program builds on: arguments, JSON reading,
 * resources and scene files, groups, calls by name, overlay layers, the credential store and
 * device facts. Most slots stand alone and build their own widgets or data. Arguments, the
 * resource root, registered classes and injected device facts are static state, however, and
 * outlast the slot that sets them. A common thread is that failure comes back as a value, such as
 * an empty optional, a null image, an invalid QVariant or a fallback. HookHolder is the target for
 * the calls by name and records what reached it.
 */
#include "call_by_name.h"
#include "class_registry.h"
#include "credential_store.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "json_read.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "resources.h"
#include "test_support.h"
#include "user_args.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

// Offers one property and three invokable methods of different shapes. Q_OBJECT, Q_PROPERTY and
// Q_INVOKABLE put them in the meta-object, where a lookup by name can find them.
class HookHolder : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString _console_id MEMBER console_id)
public:
    // MEMBER ties the property to this field without a getter or setter; by name it is reached as
    // _console_id, with the underscore.
    QString console_id;
    Q_INVOKABLE bool go_back() {
        ++backs;
        return true;
    }
    Q_INVOKABLE QString join(const QString& a, int n) { return a + QString::number(n); }
    // Returns nothing, so the stored arguments are the proof that the call arrived.
    Q_INVOKABLE void set_stage_frame(QRect frame, bool compact) {
        last_frame = frame;
        last_compact = compact;
    }
    int backs = 0;
    QRect last_frame;
    bool last_compact = false;
};

class TestEngineServices : public QObject {
    Q_OBJECT
private slots:
    void user_args_skip_separator_and_pick_first_or_last() {
        UserArgs::set({"--scene=a", "--", "--3d", "--scene=b", "--leiste=links"});
        // Five arguments go in and the bare "--" is dropped, which leaves four.
        QCOMPARE(UserArgs::all().size(), 4);
        QVERIFY(UserArgs::has("--3d"));
        QVERIFY(!UserArgs::has("--2d"));
        QCOMPARE(*UserArgs::first_value("--scene="), QString("a"));
        QCOMPARE(*UserArgs::last_value("--scene="), QString("b"));
        // An argument that was not given yields an empty optional, not an empty string.
        QVERIFY(!UserArgs::first_value("--shot=").has_value());
        QCOMPARE(UserArgs::values("--scene="), (QStringList{"a", "b"}));
    }

    void json_reads_fall_back_on_missing_or_wrong_types() {
        const QJsonObject o = QJsonDocument::fromJson(
                                  R"({"n": 12.9, "neg": -3.5, "s": "x", "b": true, "o": {"k": 1}, "a": [1, 2], "nul": null})")
                                  .object();
        QCOMPARE(jint(o, "n"), qint64(12));
        // Cut toward zero: -3.5 becomes -3, where rounding down would give -4.
        QCOMPARE(jint(o, "neg"), qint64(-3));
        QCOMPARE(jint(o, "s", 7), qint64(7));
        // A JSON null is treated like a missing key.
        QCOMPARE(jint(o, "nul", 4), qint64(4));
        QCOMPARE(jnum(o, "n"), 12.9);
        QCOMPARE(jnum(o, "missing", 1.5), 1.5);
        QCOMPARE(jtext(o, "s"), QString("x"));
        // A number is not turned into text; the fallback is used.
        QCOMPARE(jtext(o, "n", "d"), QString("d"));
        QCOMPARE(jbool(o, "b"), true);
        QCOMPARE(jbool(o, "n", false), false);
        QCOMPARE(jint(jobj(o, "o"), "k"), qint64(1));
        // An array read as an object gives an empty object, and the reverse below an empty array,
        // so callers can go on without a check.
        QVERIFY(jobj(o, "a").isEmpty());
        QCOMPARE(jarr(o, "a").size(), 2);
        QVERIFY(jarr(o, "o").isEmpty());
        // Counts: held to 0..COUNT_MAX; the fallback only where the key holds no number.
        QCOMPARE(jcount(o, "n"), 12);
        // The key does hold a number, so -3.5 is held to 0 and the fallback 5 is not used.
        QCOMPARE(jcount(o, "neg", 5), 0);
        QCOMPARE(jcount(o, "s", 5), 5);
        // The fallback is held to the range as well: -5 becomes 0.
        QCOMPARE(jcount(o, "missing", -5), 0);
        // 3e9 does not fit a 32-bit int; it is held to COUNT_MAX and neither wraps nor falls back
        // to 5.
        QCOMPARE(as_count(QJsonValue(3e9), 5), COUNT_MAX);
    }

    void key_paths_admit_only_safe_keys() {
        // The accepted samples use lower-case letters, digits and an underscore. Capitals, dots,
        // slashes, spaces and the empty key are refused, so "../x" cannot lead out of the folder.
        const struct {
            const char* key;
            bool ok;
        } cases[] = {{"metal_mine", true}, {"t2", true}, {"", false},    {"../x", false},
                     {"Metal", false},     {"a/b", false}, {"a.b", false}, {"a b", false}};
        for (const auto& c : cases) {
            const auto path = Resources::key_path("assets/game/buildings/", c.key, ".png");
            QCOMPARE(path.has_value(), c.ok);
            // A refused key has no path, so the optional is read only where one is expected.
            if (c.ok) QCOMPARE(*path, QString("assets/game/buildings/%1.png").arg(c.key));
        }
    }

    void resource_tree_lists_loads_and_reports_missing_as_values() {
        // The folder and its files are removed when this object goes out of scope.
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("assets/game/map");
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(dir.path() + "/assets/game/map/a.png"));
        QFile scene(dir.path() + "/checks/x.scene");
        // QFile's constructor does not touch the disk, but open() creates no folders, so this has
        // to come before it.
        QDir(dir.path()).mkpath("checks");
        QVERIFY(scene.open(QIODevice::WriteOnly));
        // The line with # is a remark; root= names the class to build.
        scene.write("# a check\nroot=TestRoot\n");
        scene.close();
        Resources::set_root(dir.path());

        QVERIFY(Resources::exists("res/assets/game/map/a.png"));
        QVERIFY(!Resources::exists("assets/none.png"));
        // A path that climbs above the root is reported as not there.
        QVERIFY(!Resources::exists("../etc/passwd"));
        QCOMPARE(Resources::list("assets/game/map"), QStringList{"a.png"});
        QVERIFY(Resources::list("assets/nowhere").isEmpty());
        QVERIFY(Resources::image("assets/none.png").isNull());

        // A request only starts the load; the result arrives while frames are stepped below.
        Resources::request_image("assets/game/map/a.png");
        Resources::request_image("assets/game/map/missing.png");
        QVERIFY(step_until_done(
            [] {
                // Waits until both have left Loading, whichever way they end, so that the failed
                // one does not hold up the test.
                return Resources::status("assets/game/map/a.png") != Resources::LoadStatus::Loading &&
                       Resources::status("assets/game/map/missing.png") != Resources::LoadStatus::Loading;
            }));
        QCOMPARE(Resources::status("assets/game/map/missing.png"), Resources::LoadStatus::Failed);
        QCOMPARE(Resources::take("assets/game/map/a.png").pixelColor(1, 1), QColor(Qt::red));
        // Taking the picture does not use it up: its status stays Loaded.
        QCOMPARE(Resources::status("assets/game/map/a.png"), Resources::LoadStatus::Loaded);

        // A picture read for one use: its header size, read at the size asked, never cached.
        QImage big(64, 32, QImage::Format_RGB32);
        big.fill(Qt::blue);
        QVERIFY(big.save(dir.path() + "/assets/game/map/big.png"));
        QCOMPARE(Resources::image_size("assets/game/map/big.png"), QSize(64, 32));
        QVERIFY(!Resources::image_size("assets/game/map/none.png").isValid());
        QCOMPARE(Resources::read_image("assets/game/map/big.png").size(), QSize(64, 32));
        const QImage small = Resources::read_image("assets/game/map/big.png", QSize(16, 8));
        QCOMPARE(small.size(), QSize(16, 8));
        // The source has a single colour, so scaling cannot change the pixel looked at.
        QCOMPARE(small.pixelColor(8, 4), QColor(Qt::blue));
        QVERIFY(Resources::read_image("assets/game/map/none.png", QSize(16, 8)).isNull());
        QCOMPARE(Resources::status("assets/game/map/big.png"), Resources::LoadStatus::None);

        // The scene file holds the class as text, so the class has to be registered under that
        // name before the scene can be built.
        ClassRegistry::add("TestRoot", [] { return new QWidget; });
        QCOMPARE(SceneFiles::root_class("res/checks/x.scene"), QString("TestRoot"));
        // The new root has no parent, so the caller owns it.
        std::unique_ptr<QWidget> root(SceneFiles::instantiate("checks/x.scene"));
        QVERIFY(root);
        QCOMPARE(root->property("scene_path").toString(), QString("checks/x.scene"));
        QVERIFY(!SceneFiles::instantiate("checks/none.scene"));
        // The root is static and would otherwise go on pointing at the temporary folder after its
        // removal.
        Resources::set_root({});
    }

    void node_groups_are_weak_and_in_tree_order() {
        QWidget root;
        auto* a = new QWidget(&root);
        auto* b = new QWidget(&root);
        auto* a_child = new QWidget(a);
        // Added as b, a_child, a and a again, but listed as a, a_child, b: a parent comes before
        // its children, siblings keep their order in the tree, and the second add of a has no
        // effect.
        NodeGroups::add(b, "g");
        NodeGroups::add(a_child, "g");
        NodeGroups::add(a, "g");
        NodeGroups::add(a, "g");
        QCOMPARE(NodeGroups::members("g"), (QList<QObject*>{a, a_child, b}));
        // Deleting a also deletes a_child; both leave the group without a call to remove().
        delete a;
        QCOMPARE(NodeGroups::members("g"), (QList<QObject*>{b}));
        QVERIFY(NodeGroups::contains(b, "g"));
        NodeGroups::remove(b, "g");
        QVERIFY(NodeGroups::members("g").isEmpty());
    }

    void hooks_are_found_and_called_by_name() {
        HookHolder h;
        QVERIFY(has_hook(&h, "go_back"));
        QVERIFY(!has_hook(&h, "full_bleed"));
        QCOMPARE(call_hook(&h, "go_back"), QVariant(true));
        QCOMPARE(h.backs, 1);
        QCOMPARE(call_hook(&h, "join", {QString("a"), 3}), QVariant(QString("a3")));
        // With one argument too few the hook is not called, and the result is invalid just as for
        // an unknown name.
        QVERIFY(!call_hook(&h, "join", {QString("a")}).isValid());
        QVERIFY(!call_hook(&h, "full_bleed").isValid());
        call_hook(&h, "set_stage_frame", {QRect(1, 2, 3, 4), true});
        QCOMPARE(h.last_frame, QRect(1, 2, 3, 4));
        QVERIFY(h.last_compact);
        QVERIFY(write_member(&h, "_console_id", QString("research")));
        QCOMPARE(read_member(&h, "_console_id").toString(), QString("research"));
        QVERIFY(!read_member(&h, "_absent").isValid());
        // An unknown member is refused, not created as a dynamic property.
        QVERIFY(!write_member(&h, "_consol_id", QString("typo")));
        QVERIFY(!h.property("_consol_id").isValid());
        QVERIFY(h.dynamicPropertyNames().isEmpty());
        // A dynamic property that already exists counts as a known member, so it can be written by
        // name.
        h.setProperty("coach_id", "tab:base");
        QVERIFY(write_member(&h, "coach_id", QString("tab:galaxy")));
        QCOMPARE(read_member(&h, "coach_id").toString(), QString("tab:galaxy"));
    }

    void overlay_layers_stack_by_z_and_fill_the_window() {
        QWidget window;
        window.resize(300, 200);
        window.show();
        auto* content = new QWidget(&window);
        // Found from any widget in the window: asking with the content or with the window itself
        // gives the same layer.
        OverlayLayer* layer = OverlayLayer::of(content);
        QCOMPARE(OverlayLayer::of(&window), layer);
        auto* toast = new QWidget;
        auto* sheet = new QWidget;
        auto* sheet2 = new QWidget;
        // The toast is added first and still ends up on top, since z decides; the two sheets with
        // equal z keep the order they were added in.
        layer->add(toast, 4000);
        layer->add(sheet, 3000);
        layer->add(sheet2, 3000);
        QCOMPARE(layer->layers(), (QList<QWidget*>{sheet, sheet2, toast}));
        // Stacking order of the root's children follows z.
        const QObjectList kids = window.children();
        // Qt draws later siblings over earlier ones, so the order of the children is what is seen
        // on screen.
        QVERIFY(kids.indexOf(content) < kids.indexOf(sheet));
        QVERIFY(kids.indexOf(sheet2) < kids.indexOf(toast));
        window.resize(400, 500);
        // Delivers what the resize left posted before the geometry is read.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(sheet->geometry(), QRect(0, 0, 400, 500));
        delete sheet2;
        // A new z sorts the layer again: at 4500 the sheet moves above the toast at 4000. The
        // deleted sheet2 has dropped out by itself.
        layer->set_z(sheet, 4500);
        QCOMPARE(layer->layers(), (QList<QWidget*>{toast, sheet}));
    }

    void memory_store_fails_like_an_empty_store() {
        MemoryCredentialStore store;
        std::optional<QString> read;
        bool wrote = false;
        // Used twice, so the second run overwrites both results and old values cannot pass for new
        // ones. No event loop runs before they are read, so the store has to answer at once.
        auto run = [&]() -> QCoro::Task<> {
            wrote = co_await store.write("token", "abc");
            read = co_await store.read("token");
        };
        run();
        QVERIFY(wrote);
        QCOMPARE(read.value_or(""), QString("abc"));
        // The token written by the first run is still asked for, but a failing store gives an
        // empty optional and refuses the write.
        store.set_failing(true);
        run();
        QVERIFY(!wrote);
        QVERIFY(!read.has_value());
    }

    void device_facts_can_be_injected() {
        DeviceFacts facts;
        facts.safe_area = QMargins(0, 47, 0, 34);
        facts.keyboard_height = 300;
        facts.adapter_name = "llvmpipe (LLVM 15.0.6, 256 bits)";
        DeviceFacts::inject(facts);
        // A refresh must leave injected facts alone, or the values of the real machine would
        // replace them.
        DeviceFacts::refresh(nullptr);
        QCOMPARE(DeviceFacts::current().safe_area.top(), 47);
        QCOMPARE(DeviceFacts::current().keyboard_height, 300);
        QVERIFY(DeviceFacts::current().adapter_name.startsWith("llvmpipe"));
    }
};

// The moc file is included below because the Q_OBJECT classes are declared in this .cpp and not in
// a header.
ORBANEL_TEST_MAIN(TestEngineServices)
#include "test_engine_services.moc"
