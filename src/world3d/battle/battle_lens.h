#pragma once
// The battle camera's lens: tall views keep a field of view across the width that widens from
// 44° to 52° as they approach square, other views 40° across the height; and the distance at
// which a face-on box of given half extents just fills the view. Plain functions; any thread.
namespace Battle {

struct Lens {
    double fov = 40.0;        // degrees
    bool spans_width = false; // the field of view holds across the width
};

// The lens of a view of width / height `aspect`.
Lens lens_for(double aspect);
// The camera distance at which half extents hx (horizontal) and hy (vertical) just fit.
double fit_dist(const Lens& lens, double aspect, double hx, double hy);

} // namespace Battle
