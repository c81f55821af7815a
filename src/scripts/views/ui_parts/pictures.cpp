// Game pictures, resource icons, avatars and framed icons.
#include "picture_box.h"
#include "resources.h"
#include "style_box.h"
#include "ui.h"
#include "ui_parts.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <cmath>

namespace {
const QString GAME = "assets/game/";

QImage load(const QString& path) {
    return Resources::image(path);
}

// A square frame on `BG` with a soft accent glow behind the picture.
class IconBox : public QWidget {
public:
    // `_inner` is the margin on each side in canvas units: a box of 64 with a picture of 44 leaves
    // 10. A picture larger than the box gives 0 rather than a negative margin.
    IconBox(const QImage& picture, double box, double picture_size, bool desaturate)
        : _box(box), _inner(std::max((box - picture_size) / 2, 0.0)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        UI::instance().set_fixed_size(this, box, box);
        if (!picture.isNull()) {
            _picture = new PictureBox(picture, this);
            // One factor for all three channels darkens the picture to 60 % and keeps its hue; the
            // last value lowers its opacity to 80 %.
            if (desaturate) _picture->set_tint(QColor::fromRgbF(0.6f, 0.6f, 0.6f, 0.8f));
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // The aligned rectangle grows outwards to whole points, so rounding never makes the
        // picture's area smaller than the inner one.
        if (_picture) _picture->setGeometry(inner_rect().toAlignedRect());
    }
    void paintEvent(QPaintEvent*) override {
        const double unit = UI::instance().unit_points();
        StyleBox frame;
        frame.bg = UI::BG;
        frame.border = UI::BORDER;
        frame.set_border_width_all(1);
        frame.set_corner_radius_all(10);
        QPainter p(this);
        frame.paint(p, QRectF(rect()), unit);
        const QRectF inner = inner_rect();
        // The radius is half the shorter side, so the glow has faded out where it meets the inner
        // edge. Beyond the radius the last colour, fully transparent, goes on, which leaves the
        // corners of the filled rectangle as they were.
        QRadialGradient glow(inner.center(), std::min(inner.width(), inner.height()) / 2);
        glow.setColorAt(0, with_alpha(UI::ACCENT, 0.22));
        glow.setColorAt(1, with_alpha(UI::ACCENT, 0.0));
        p.fillRect(inner, glow);
    }

private:
    QRectF inner_rect() const {
        const double m = _inner * UI::instance().unit_points();
        return QRectF(rect()).adjusted(m, m, -m, -m);
    }

    double _box;
    double _inner;
    // Null when the box was given a null picture; the frame and glow are then drawn alone.
    PictureBox* _picture = nullptr;
};
} // namespace

// The order matters: `avatar_texture` takes an id as the position in this list, counted from 1.
// Inserting or removing an entry before the end would give later ids another picture.
const QStringList UiParts::AVATARS = {
    "ships/ship_light_fighter.png", "ships/ship_heavy_fighter.png",   "ships/ship_cruiser.png",
    "ships/ship_battleship.png",    "ships/ship_battlecruiser.png",   "ships/ship_bomber.png",
    "ships/ship_destroyer.png",     "ships/ship_carrier.png",         "ships/ship_mothership.png",
    "ships/ship_storm_drone.png",   "ships/ship_recycler.png",        "ships/ship_mega_recycler.png",
    "ships/ship_small_cargo.png",   "ships/ship_large_cargo.png",     "ships/ship_heavy_cargo.png",
    "ships/ship_colony_ship.png",   "ships/ship_espionage_probe.png", "ships/ship_long_range_probe.png",
    "badges/badge_fleet.png",       "badges/badge_buildings.png",     "badges/badge_research.png",
    "badges/badge_trade.png",       "badges/badge_xarr.png",          "badges/badge_planets.png",
};

namespace {
// `rel` cleaned, when it stays inside the game folder.
std::optional<QString> inside_game(const QString& rel) {
    // Cleaning comes before the tests, so that parent steps inside the path are resolved first:
    // "ships/../badges/a.png" becomes "badges/a.png" and passes, while "ships/../../a.png" becomes
    // "../a.png" and is refused.
    const QString clean = QDir::cleanPath(rel);
    if (clean.isEmpty() || clean.startsWith("..") || clean.startsWith('/') || QDir::isAbsolutePath(clean))
        return std::nullopt;
    return clean;
}

// The still rendered from the 3D model that stands for a ship, defence or item picture (`clean`
// inside the game folder), when one exists.
std::optional<QString> rendered_path(const QString& clean) {
    const QString file = QFileInfo(clean).fileName();
    std::optional<QString> path;
    if (clean.startsWith("ships/ship_") || clean.startsWith("defense/def_")) {
        // The folder and the prefix are dropped: "ships/ship_cruiser.png" gives the key "cruiser".
        QString key = QFileInfo(file).completeBaseName();
        if (key.startsWith("ship_")) key = key.mid(5);
        if (key.startsWith("def_")) key = key.mid(4);
        path = Resources::key_path(GAME + "render3d/", key, ".png");
    } else if (clean.startsWith("items/item_") && clean.endsWith(".png")) {
        // Items keep their prefix in the key: "items/item_resource_pack.png" looks for
        // "item_resource_pack".
        path = Resources::key_path(GAME + "render3d/", QFileInfo(file).completeBaseName(), ".png");
    }
    // The path is only a candidate until the file is found; otherwise the caller falls back to the
    // flat picture.
    if (path && Resources::exists(*path)) return path;
    return std::nullopt;
}
} // namespace

// A rendered still wins over the flat picture of the same name. A path that leaves the game folder
// gives a null image.
QImage UiParts::game_texture(const QString& rel) {
    const std::optional<QString> clean = inside_game(rel);
    if (!clean) return {};
    if (const std::optional<QString> rendered = rendered_path(*clean)) return load(*rendered);
    return load(GAME + *clean);
}

// Uses the same two steps as `game_texture`, so the answer matches the picture that one picks.
bool UiParts::has_rendered_picture(const QString& rel) {
    const std::optional<QString> clean = inside_game(rel);
    return clean && rendered_path(*clean).has_value();
}

// Goes through `game_texture`, so an item with a rendered still shows that one. A kind for which
// no path can be formed gives a null image.
QImage UiParts::item_picture(const QString& kind) {
    const auto path = Resources::key_path("items/item_", kind, ".png");
    return path ? game_texture(*path) : QImage();
}

QImage UiParts::avatar_texture(int id) {
    // Ids run from 1 to the size of the list; 0, negative and larger ids give a null image.
    if (id < 1 || id > AVATARS.size()) return {};
    return game_texture(AVATARS[id - 1]);
}

// Tries the PNG first and the SVG only when that gave no picture. With neither, the icon is empty
// but still takes its fixed size, so the row keeps its spacing.
PictureBox* UiParts::res_icon(const QString& key, double size) {
    QImage picture;
    if (auto png = Resources::key_path(GAME + "resources/res_", key, ".png")) picture = load(*png);
    if (picture.isNull())
        if (auto svg = Resources::key_path(GAME + "resources/res_", key, ".svg")) {
            QSvgRenderer renderer(Resources::bytes(*svg));
            if (renderer.isValid()) {
                // Drawn large once; the box scales it down.
                const int side = int(std::ceil(size * 4));
                // Four pixels per canvas unit: a size of 20 gives an 80 x 80 image.
                picture = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
                // A new QImage holds undefined pixels, so it must be cleared before the SVG is
                // drawn over it.
                picture.fill(Qt::transparent);
                QPainter p(&picture);
                renderer.render(&p);
            }
        }
    auto* icon = new PictureBox(picture);
    UI::instance().set_fixed_size(icon, size, size);
    icon->centre_in_row();
    return icon;
}

QWidget* UiParts::icon_box(const QImage& picture, double box, double picture_size, bool desaturate) {
    return new IconBox(picture, box, picture_size, desaturate);
}
