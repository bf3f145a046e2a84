#pragma once
// The tolerances of the plane classification and the test whether a cut
// runs, in the picture, along a drawn shared edge of the face it cuts.
#include "view3d/Face.h"

class transform3;
struct PlaneCrossing;

// Plane tolerance of the classification, the least spread of distances for
// a spanning face, and the relative tolerance of parallel unit normals.
constexpr double kClassifyPlaneTolerance = 10.0 * Face::eps;
constexpr double kClassifySpanningExtent = 100.0 * Face::eps;
constexpr double kClassifyParallelTolerance = 100000.0 * 2.220446049250313e-16;
// Below this projected width and height a face is classified by one vertex.
constexpr double kClassifyTinyFaceSize = 0.25;
// How many crossing records a split asks for at most.
constexpr int32_t kSplitCrossingCapacity = 10;

// The classification of a face against the plane through origin with the
// given normal (0 front, 1 back, 2 spanning, 3 in or parallel to it, side
// the dominant one), for callers that keep a plane's values at hand.
int classifyAgainstPlane(const Face& face, const Vector3& normal, const Location3& origin, int& side);

// Whether the projected bounds of one face (maximum x, y, z, then minimum
// x, y, z) leave room for it to hide another face wholly: the hidden face's
// outline lies inside the hider's bounds and none of it is nearer than the
// hider. False rules the hiding out; true leaves the full test to decide.
bool projectedBoundsMayHide(const double hider[6], const double hidden[6]);

// Whether the cut between the two crossings runs, on the screen, along a
// drawn edge of the face that it shares with a neighbour.
bool cutFollowsVisibleEdge(const Face& face, const PlaneCrossing* crossings, const transform3& projection);
