/*
 * Formats the facts of one device into German report lines; what it prints comes in through the
 * argument, so equal input gives equal lines. Point sizes are first turned into pixels with a
 * guarded ratio, then the small text helpers and one list literal build the result in printing
 * order.
 */
#include "device_report.h"

#include <QRect>
#include <cmath>

namespace {
QString size_text(QSize s) {
    return QString("%1 × %2").arg(s.width()).arg(s.height());
}

QString rect_text(const QRect& r) {
    return QString("(%1, %2) %3").arg(r.x()).arg(r.y()).arg(size_text(r.size()));
}

QString present(bool on) {
    return on ? QStringLiteral("da") : QStringLiteral("fehlt");
}
} // namespace

QStringList device_report(const DeviceReportInput& in) {
    const DeviceFacts& f = in.facts;
    // A ratio of zero or less counts as 1.0, which also keeps the divisions back to points below
    // from dividing by zero.
    const double ratio = f.pixel_ratio > 0 ? f.pixel_ratio : 1.0;
    // Rounded to the nearest pixel: 393 pt at ratio 2.75 is 1080.75, printed as 1081 px; dividing
    // back gives 393.09, printed as 393 pt.
    const QSize window_px(int(std::lround(f.window_size.width() * ratio)),
                          int(std::lround(f.window_size.height() * ratio)));
    const QSize screen_px(int(std::lround(f.screen_size.width() * ratio)),
                          int(std::lround(f.screen_size.height() * ratio)));
    // In points, not pixels: a 400 × 800 window with margins of 50 above and 30 below gives "(0,
    // 50) 400 × 720".
    const QRect safe = QRect(QPoint(), f.window_size).marginsRemoved(f.safe_area);
    QStringList cutouts;
    for (const QRect& r : f.cutouts)
        cutouts << rect_text(r);
    // Any other text, an empty one included, prints as 0.
    const int orientation = f.orientation == "portrait" ? 1 : 0;
    return {
        QString("Gerät: %1 · %2 %3").arg(f.device_model, f.system_name, f.system_version),
        QString("Fenster: %1 × %2 px = %3 × %4 pt (Faktor %5)")
            .arg(window_px.width())
            .arg(window_px.height())
            .arg(std::lround(window_px.width() / ratio))
            .arg(std::lround(window_px.height() / ratio))
            .arg(ratio, 0, 'f', 1),
        QString("Bildschirm: %1 px, %2 dpi").arg(size_text(screen_px)).arg(std::lround(f.dpi)),
        QString("Freie Fläche (System): %1").arg(rect_text(safe)),
        QString("Aussparungen: %1").arg(cutouts.isEmpty() ? QStringLiteral("keine") : cutouts.join(", ")),
        QString("Zeichenfläche: %1 × %2 Einheiten, Maßstab %3")
            .arg(in.canvas.width())
            .arg(in.canvas.height())
            .arg(in.canvas_scale, 0, 'f', 3),
        QString("Ränder im Spiel: oben %1 · links %2 · rechts %3 · unten %4")
            .arg(in.insets.top)
            .arg(in.insets.left)
            .arg(in.insets.right)
            .arg(in.insets.bottom),
        QString("Ausrichtung: %1 · Tastaturhöhe %2").arg(orientation).arg(f.keyboard_height),
        QString("Grafik: %1 (%2)").arg(f.adapter_name, f.rendering_method),
        QString("3D-Ansichten: %1").arg(in.use_3d ? "an" : "aus"),
        QString("Apple-Anmeldung: %1 · Game Center: %2").arg(present(in.apple_login), present(in.game_center)),
    };
}
