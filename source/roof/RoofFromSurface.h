#pragma once
// The roof plane that a roof surface of the roof build ends up as.
class Roof;
class roofSurf;

// A new roof plane (owned by the caller) from a sloped surface with a built
// outline: an edge per roof edge, the edge records taking the roof edges'
// values, the plane the surface's. Null for a vertical surface, one without
// roof edges, and an outline of fewer than three edges.
Roof* makeRoofPlaneFromSurface(const roofSurf& surface);
// Reports (272003088, a short mark along the first edge there) the first
// place where two edges of the plane cross or touch more than half a unit
// from both ends of both; true when one was reported.
bool reportRoofPlaneCrossing(const Roof& plane);
