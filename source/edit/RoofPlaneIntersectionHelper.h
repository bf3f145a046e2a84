#pragma once
// Where an edge of one roof plane meets another roof plane: with a plane
// selected, picking an edge of another plane in a plan view places a CAD
// point where that edge's line on its surface crosses the first plane's
// layer-1 surface, so the two can be fitted to each other.
class Roof;
class edit;

namespace roof_intersection {

// Runs as an edit starts on a newly selected roof plane. The plane
// selected before (kept from call to call) must still be a roof plane, not
// a soffit, of the edit's document, and the view a plan view. The first
// hit at the edit's pick point that is not the newly selected plane, when
// it is another roof plane's edge, has its line intersected with the
// remembered plane's layer-1 surface, and a point is placed there (one
// already within 0.001 is used instead). A hit without an edge fails the
// check "comp != NULL"; a line parallel to the surface places nothing.
// The new plane is remembered for the next call. Answers whether a point
// was placed.
bool markIntersection(edit& controller, Roof& selected);
// Forgets the plane remembered, as at start-up.
void forgetSelection();

} // namespace roof_intersection
