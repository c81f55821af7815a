#pragma once
// The layout tables of the base picture (base_tables.cpp): building slots with their picture
// sizes, and the road graph. Coordinates are percent of the picture's width (x) and height (y).
// Constants for the program's life; any thread may read them.
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace base_rules {

struct Slot {
    const char* key;
    double x; // percent of the picture's width
    double y; // percent of the picture's height
    double scale = 1.0;
};

// A road from its first pad to its second.
struct Road {
    int a = 0;
    int b = 0;
    bool operator==(const Road&) const = default;
};
// The bend points of one road, from its first pad to its second.
struct RoadBends {
    Road road;
    QList<QPointF> points;
};

// The road graph as the lights and the traffic read it; the placement tool edits a copy.
struct RoadGraph {
    QList<QPointF> pads;
    QList<Road> edges;
    QList<RoadBends> vias;
    double light_spacing = 2.2;
    QStringList dark_edges; // road keys "%d:%d" in listed order
};

extern const double SIZE_START; // picture size in units of a level-1 building
extern const double SIZE_FULL;  // picture size in units at SIZE_LEVEL_CAP and above
extern const int SIZE_LEVEL_CAP;
// The 19 building slots in the order their elements are made.
extern const QList<Slot> SLOTS;
// Where shuttles start and land; also the last pad of the road graph.
extern const QPointF HARBOR_PAD;

// The base view's road graph.
const RoadGraph& road_graph();

} // namespace base_rules
