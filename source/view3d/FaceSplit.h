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

// Whether the cut between the two crossings runs, on the screen, along a
// drawn edge of the face that it shares with a neighbour.
bool cutFollowsVisibleEdge(const Face& face, const PlaneCrossing* crossings, const transform3& projection);
