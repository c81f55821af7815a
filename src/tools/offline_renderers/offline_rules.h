#pragma once
// The rules of the offline renderers as plain functions and tables: where pictures go, which
// medal pictures a run writes, the glow of each medal symbol, the asset inventory's kinds and
// icon views, the icon trim, and the model preview's views and camera. Any thread.
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <optional>

namespace offline_rules {

// The fallback pictures' folder in the resource tree, and on disk under a resource root, unless
// another folder is chosen (`--ordner=`, so that a timed run leaves the committed pictures alone).
inline const QString OUT_DIR = "assets/game/render3d/";
QString out_folder(const QString& resource_root, const std::optional<QString>& chosen = std::nullopt);

// Medal pictures.
constexpr int MEDAL_SIZE = 192;
inline const QList<double> STRIP_TIMES = {0.12, 0.24, 0.36, 0.5, 0.66, 0.9, 1.5, 2.3};
QString medal_glow(const QString& symbol);
// Of "rank" only the gold medal is saved.
bool medal_saved(const QString& symbol, int tier);
QString medal_file(const QString& symbol, int tier);
// The cell size of `--gross=`: N when above 0, else the picture size.
int medal_cell(const std::optional<QString>& gross);
// Whether the single pictures are written: only without `--gross=`, whatever its value.
bool medal_singles(const std::optional<QString>& gross);

// The asset inventory beside the project: model key to kind, in the file's order. None when the
// file is missing or is not an object.
struct InventoryEntry {
    QString key;
    QString kind; // "ships", "defense", "buildings", "props", or "items" for props named item_*
};
QString inventory_path(const QString& resource_root);
std::optional<QList<InventoryEntry>> read_inventory(const QString& path);

// Model pictures.
constexpr int ICON_SIZE = 512;
constexpr double ICON_FILL = 0.98;
struct IconView {
    double yaw = 0, pitch = 0;
};
std::optional<IconView> icon_view(const QString& kind);
// The model stage kind an inventory kind is shown as.
QString stage_kind(const QString& inventory_kind);
// Keys of `--only=` (empty: every key).
QStringList only_keys(const std::optional<QString>& only);
// The used rectangle grown by 6 pixels and cut to the picture; cropped to it when both its
// sides exceed 8 pixels, else the picture as it is.
QImage trim(const QImage& picture);

// Model preview.
struct PreviewView {
    QString name;
    double yaw = 0, pitch = 0, zoom = 1;
    QVector3D focus_offset;
    double pose = -1; // share of the animation's length; -1: no pose
};
QList<PreviewView> preview_views(bool animated);
struct PreviewCamera {
    QVector3D position, focus;
};
// A view of a model with this box centre and radius (half its diagonal), yaws turned by
// `yaw_offset` degrees.
PreviewCamera preview_camera(const PreviewView& view, const QVector3D& centre, double radius, double yaw_offset);

} // namespace offline_rules
