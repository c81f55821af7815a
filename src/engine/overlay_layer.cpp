/*
 * Keeps weak pointers to the layers of one root widget and orders them by raising them one after
 * another. The z and a running number are stored as dynamic properties on the layer itself, which
 * is why z_of needs no OverlayLayer. An event filter on the root refits the layers when it is
 * resized and restacks them when it gains a child.
 */
#include "overlay_layer.h"

#include <QEvent>
#include <algorithm>

namespace {
constexpr const char* Z_PROPERTY = "overlay_z";
constexpr const char* SEQUENCE_PROPERTY = "overlay_sequence";
} // namespace

OverlayLayer::OverlayLayer(QWidget* root) : QObject(root), _root(root) {
    setObjectName("overlay_layer");
    root->installEventFilter(this);
}

OverlayLayer* OverlayLayer::of(QWidget* any) {
    if (!any) return nullptr;
    QWidget* root = any->window();
    if (auto* existing = root->findChild<OverlayLayer*>("overlay_layer", Qt::FindDirectChildrenOnly))
        return existing;
    return new OverlayLayer(root);
}

void OverlayLayer::add(QWidget* layer, int z) {
    if (!layer) return;
    layer->setParent(_root);
    layer->setGeometry(_root->rect());
    layer->setProperty(Z_PROPERTY, z);
    // Adding a layer again gives it a fresh number, so it moves above others of equal z; set_z
    // leaves the number alone.
    layer->setProperty(SEQUENCE_PROPERTY, ++_sequence);
    _layers.removeIf([layer](const QPointer<QWidget>& p) { return p.isNull() || p == layer; });
    _layers.append(layer);
    // Qt hides a widget when its parent changes, so it must be shown again.
    layer->show();
    restack();
}

void OverlayLayer::set_z(QWidget* layer, int z) {
    if (!layer) return;
    layer->setProperty(Z_PROPERTY, z);
    restack();
}

int OverlayLayer::z_of(const QWidget* layer) { return layer ? layer->property(Z_PROPERTY).toInt() : 0; }

QList<QWidget*> OverlayLayer::layers() const {
    QList<QWidget*> out;
    for (const auto& p : _layers)
        if (p && p->parentWidget() == _root) out.append(p.data());
    std::stable_sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
        const int za = z_of(a), zb = z_of(b);
        if (za != zb) return za < zb;
        return a->property(SEQUENCE_PROPERTY).toLongLong() < b->property(SEQUENCE_PROPERTY).toLongLong();
    });
    return out;
}

void OverlayLayer::restack() {
    // A layer that was moved to another parent is forgotten here and has to be added again to be
    // stacked.
    _layers.removeIf([this](const QPointer<QWidget>& p) { return p.isNull() || p->parentWidget() != _root; });
    // raise puts a widget above all its siblings, so the highest must come last: layers at 10, 5
    // and 20 are raised as 5, 10, 20.
    for (QWidget* layer : layers()) layer->raise();
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event) {
    // ChildAdded may arrive while the child is still being constructed, so restacking is queued
    // instead of done inside the event.
    if (watched == _root) {
        if (event->type() == QEvent::Resize) {
            for (QWidget* layer : layers()) layer->setGeometry(_root->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // Content added to the root after a layer must not cover the layers.
            QMetaObject::invokeMethod(this, &OverlayLayer::restack, Qt::QueuedConnection);
        }
    }
    return false;
}
