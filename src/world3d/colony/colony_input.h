#pragma once
// Hands one Qt input event to the colony camera: touch press, drag and release, trackpad magnify
// and pan gestures and wheel steps; positions and movements times `scale` give viewport pixels.
// Returns whether the event was one of these.
class ColonyCamera;
class QEvent;

bool handle_colony_input(ColonyCamera& camera, QEvent* event, double scale = 1.0);
