#pragma once
// The model stage's plinth: a dark metal disc with two glowing rings, 48 ticks in one instanced
// mesh, a halo and, under ships, a floor glow, all in the accent colour. The nodes are made
// children of `pivot` (they turn with the model) and owned by it. Main thread only.
#include <QColor>

class Node3D;

namespace model_plinth {
constexpr int TICKS = 48;
// Builds the plinth of radius `r` under `pivot`; returns its root node.
Node3D* build(Node3D* pivot, float r, bool ship, const QColor& accent);
} // namespace model_plinth
