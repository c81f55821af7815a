#pragma once
// Keeps every full-window layer of a window (sheets from 3000, the fleet dialog holder, toasts,
// the loading overlay, reward flights, the coach card) stacked by z above the window's content.
//
// Qt stacks only siblings, so layers become children of the window's root widget, sized to it and
// raised in z order (equal z: the newer on top). The layer belongs to whoever added it: that owner
// holds it by QPointer and frees it; a freed layer simply drops out. One OverlayLayer exists per
// root widget, as its child, and dies with it. Main thread only.
#include <QObject>
#include <QPointer>
#include <QWidget>

class OverlayLayer : public QObject {
    Q_OBJECT
public:
    // The layer of the window that `any` lies in (made on first use).
    static OverlayLayer* of(QWidget* any);

    // Adds `layer` at `z`: reparents it to the root, fills the root and restacks.
    void add(QWidget* layer, int z);
    // Changes the z of a layer added before.
    void set_z(QWidget* layer, int z);
    static int z_of(const QWidget* layer);
    QWidget* root() const { return _root; }
    // Live layers, lowest first.
    QList<QWidget*> layers() const;
    void restack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayLayer(QWidget* root);

    QWidget* _root;
    QList<QPointer<QWidget>> _layers;
    qint64 _sequence = 0;
};
