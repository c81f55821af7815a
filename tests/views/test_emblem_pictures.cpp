// The Emblem badge on rendered pictures, and the game picture lookup over a resource tree made here.
#include "frame_loop.h"
#include "picture_box.h"
#include "resources.h"
#include "test_support.h"
#include "ui.h"
#include "ui_parts.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

namespace {
// The widget's own drawing on a transparent picture (a grab would add the window background).
QImage picture_of(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the alpha checks would read
    // leftovers where the widget paints nothing.
    img.fill(Qt::transparent);
    w.render(&img, {}, {}, QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Weighted brightness from 0 to 255 in whole numbers; the weights add up to 100, so white gives
// 255 and pure red 255 * 30 / 100 = 76. Alpha is ignored.
int lum(QRgb c) {
    return (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100;
}

// QImage::save creates no folders, so the parent path is made first. QVERIFY leaves only this
// helper: after a failed save the test counts as failed, but the calling slot runs on.
void write_png(const QString& root, const QString& rel, const QColor& colour) {
    const QString path = root + "/" + rel;
    QDir().mkpath(QFileInfo(path).path());
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(colour);
    QVERIFY(img.save(path));
}
} // namespace

class TestEmblemPictures : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> root;

private slots:
    void initTestCase() {
        root = std::make_unique<QWidget>();
        root->resize(520, 900); // one canvas unit per point
        UI::instance().set_root_window(root.get());
    }

    void emblem_members_radius_and_ink() {
        // The third argument is the lit state, the fourth the edge length.
        UiParts::Emblem dim("system", UI::ACCENT, false, 46);
        QCOMPARE(dim.size(), QSize(46, 46));
        QVERIFY(!dim.graphicsEffect()); // no glow when not lit
        QVERIFY(qAbs(dim.ink().alphaF() - 0.62) < 0.01);
        QCOMPARE(dim.property("glyph").toString(), QString("system"));
        QVERIFY(!dim.property("lit").toBool());
        const QImage picture = picture_of(dim);
        // Corner radius 12: the corner stays clear, the face begins inside the rounding.
        QCOMPARE(qAlpha(picture.pixel(1, 1)), 0);
        // With the rounding centred on (12, 12), the middle of this pixel is about 9.2 points away
        // and so inside the radius, while that of (1, 1) is about 14.8 away.
        QVERIFY(qAlpha(picture.pixel(5, 5)) > 0);
        // Half-way down the left edge the rounding has ended, so the face reaches the very first
        // column.
        QVERIFY(qAlpha(picture.pixel(0, 23)) > 0);

        // Without the last two arguments the badge is lit and 40 points square.
        UiParts::Emblem bright("fleet", UI::OK);
        QCOMPARE(bright.size(), QSize(40, 40));
        QVERIFY(bright.graphicsEffect());
        QCOMPARE(bright.ink().alphaF(), 1.0f);
        QCOMPARE(bright.ink(), lightened(UI::OK, 0.35));
    }

    void emblem_glyphs_on_rendered_pictures() {
        // Points in glyph units from the centre: one the glyph inks, one it leaves clear.
        const struct {
            const char* glyph;
            // Offsets with y pointing down, scaled by 2 and added to the centre (40, 40): combat's
            // clear point {0, 8} is read at pixel (40, 56).
            QPointF inked, clear;
        } cases[] = {
            {"combat", {0, 0}, {0, 8}},     {"spy", {0, -6.5}, {0, -10}},    {"fleet", {0, -5}, {0, 6.5}},
            {"trade", {0, -5}, {0, 0}},     {"colony", {0, 0}, {0, -9}},     {"item", {0, 0}, {0, 4}},
            {"alliance", {0, 0}, {3, -3}},  {"trophy", {0, 5.5}, {0, -5}},   {"medal", {0, -10.5}, {0, -8.8}},
            {"profile", {0, -5}, {0, -12}}, {"commander", {0, -9}, {0, -6}}, {"research", {0, 0}, {0, -8}},
            {"system", {0, -4.5}, {0, -7}},
        };
        const double size = 80; // 2 points per glyph unit
        const auto render = [&](const QString& glyph) {
            UiParts::Emblem badge(glyph, Qt::white, false, size);
            return picture_of(badge);
        };
        const QImage system = render("system");
        for (const auto& c : cases) {
            const QImage img = render(c.glyph);
            const QPointF centre(size / 2, size / 2);
            // The reference is the bare face 6 points in from the left edge, 17 glyph units from
            // the centre. Ink must be more than 60 brighter than it, a clear point less than 20
            // brighter.
            const int face = lum(img.pixel(QPoint(6, int(size / 2))));
            const int on = lum(img.pixel((centre + c.inked * 2).toPoint()));
            const int off = lum(img.pixel((centre + c.clear * 2).toPoint()));
            QVERIFY2(on > face + 60, qPrintable(QString("%1: %2 vs %3").arg(c.glyph).arg(on).arg(face)));
            QVERIFY2(off < face + 20,
                     qPrintable(QString("%1 clear: %2 vs %3").arg(c.glyph).arg(off).arg(face)));
            // The system glyph is also the fallback, so a picture equal to it would mean that the
            // name has lost its own drawing.
            if (QString(c.glyph) != "system") QVERIFY2(img != system, c.glyph);
        }
        // A name without a drawing of its own draws the information mark.
        QCOMPARE(render("unbekannt"), system);
        // The spy's eye has its lids left and right: the lid corners are inked at x = +-11.
        const QImage spy = render("spy");
        // Pixel 19 lies 10.5 glyph units left of the centre, just inside the lid corner at 11.
        QVERIFY(lum(spy.pixel(QPoint(40 - 21, 40))) > lum(spy.pixel(QPoint(6, 40))) + 40);
    }

    // The colour tells which file was picked: blue marks a plain picture that must lose to its
    // still in render3d, and the green bomber has no still to lose to.
    void game_pictures_prefer_rendered_stills() {
        QTemporaryDir dir;
        const QString base = dir.path() + "/assets/game/";
        write_png(base, "render3d/cruiser.png", Qt::red);
        write_png(base, "ships/ship_cruiser.png", Qt::blue);
        write_png(base, "ships/ship_bomber.png", Qt::green);
        write_png(base, "render3d/rocket_launcher.png", Qt::yellow);
        write_png(base, "defense/def_rocket_launcher.png", Qt::blue);
        // The still of a ship or a defense drops the ship_ or def_ prefix, but an item keeps its
        // full name.
        write_png(base, "render3d/item_build_boost.png", Qt::magenta);
        write_png(base, "items/item_build_boost.png", Qt::blue);
        write_png(base, "badges/badge_xarr.png", Qt::cyan);
        write_png(base, "resources/res_metal.png", Qt::gray);
        QDir().mkpath(base + "resources");
        QFile svg(base + "resources/res_energy.svg");
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                  "<rect width='10' height='10' fill='#ffd75e'/></svg>");
        svg.close();
        // The resource root is shared by the whole process and the folder goes away with dir, so
        // the old root is put back at the end.
        const QString previous = Resources::root();
        Resources::set_root(dir.path());

        // A null picture becomes an invalid colour, which equals none of the expected ones, so a
        // missing file shows up as a plain mismatch.
        const auto colour = [](const QImage& img) {
            return img.isNull() ? QColor() : QColor(img.pixel(0, 0));
        };
        QCOMPARE(colour(UiParts::game_texture("ships/ship_cruiser.png")), QColor(Qt::red));
        QCOMPARE(colour(UiParts::game_texture("ships/ship_bomber.png")), QColor(Qt::green));
        QCOMPARE(colour(UiParts::game_texture("defense/def_rocket_launcher.png")), QColor(Qt::yellow));
        QCOMPARE(colour(UiParts::game_texture("items/item_build_boost.png")), QColor(Qt::magenta));
        QVERIFY(UiParts::game_texture("ships/ship_destroyer.png").isNull());
        // This path leads to the bomber picture that does exist, so the null result comes from the
        // path's form and not from a missing file.
        QVERIFY(UiParts::game_texture("../game/ships/ship_bomber.png").isNull());
        QVERIFY(UiParts::game_texture("").isNull());

        QCOMPARE(UiParts::AVATARS.size(), 24);
        // Avatars count from 1 to 24, so 0 and 25 are the nearest numbers outside.
        QVERIFY(UiParts::avatar_texture(0).isNull());
        QVERIFY(UiParts::avatar_texture(25).isNull());
        QCOMPARE(colour(UiParts::avatar_texture(23)), QColor(Qt::cyan));
        // Avatar pictures follow the same preference for stills: red is the render3d cruiser, blue
        // would be the plain one.
        QCOMPARE(colour(UiParts::avatar_texture(3)), QColor(Qt::red)); // the cruiser, rendered

        std::unique_ptr<PictureBox> metal(UiParts::res_icon("metal", 13));
        QCOMPARE(metal->size(), QSize(13, 13));
        QCOMPARE(colour(metal->picture()), QColor(Qt::gray));
        QVERIFY(metal->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Energy exists only as an svg in this tree, so a picture here proves that the icon lookup
        // accepts that format too.
        std::unique_ptr<PictureBox> energy(UiParts::res_icon("energy", 17));
        QVERIFY(!energy->picture().isNull());
        QCOMPARE(
            QColor(energy->picture().pixel(energy->picture().width() / 2, energy->picture().height() / 2)),
            QColor("#ffd75e"));
        // A name that finds no picture still yields a box; only the picture inside it is null.
        std::unique_ptr<PictureBox> missing(UiParts::res_icon("../metal", 13));
        QVERIFY(missing->picture().isNull());

        Resources::set_root(previous);
    }

    void framed_icon_box() {
        QImage picture(10, 10, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        std::unique_ptr<QWidget> box(UiParts::icon_box(picture, 64, 40));
        QCOMPARE(box->size(), QSize(64, 64));
        // The 40 point picture is centred in the 64 point box and starts 12 points in, so (32, 32)
        // is picture and x = 4 is frame.
        const QImage shown = box->grab().toImage();
        const QColor centre(shown.pixel(32, 32));
        QCOMPARE(centre, QColor(Qt::white));
        // Outside the picture area: the dark frame.
        QVERIFY(lum(shown.pixel(4, 32)) < 40);

        // The fourth argument dims the picture: white must fall from 255 to between 100 and 170.
        std::unique_ptr<QWidget> grey(UiParts::icon_box(picture, 64, 40, true));
        const QColor dimmed(grey->grab().toImage().pixel(32, 32));
        QVERIFY2(dimmed.red() < 170 && dimmed.red() > 100, qPrintable(dimmed.name()));

        std::unique_ptr<QWidget> empty(UiParts::icon_box(QImage(), 48, 60)); // picture larger than the box
        QCOMPARE(empty->size(), QSize(48, 48));
        // A null picture adds no PictureBox at all, and the oversized 60 does not stretch the 48
        // point box.
        QVERIFY(empty->findChildren<PictureBox*>().isEmpty());
    }
};

int main(int argc, char** argv) {
    // A QWidget needs a running QApplication, so the test object starts with an empty root and
    // fills it in initTestCase.
    TestEmblemPictures test;
    return run_orbanel_test(argc, argv, &test, [] { UI::create(); });
}
#include "test_emblem_pictures.moc"
