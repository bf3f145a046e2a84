#pragma once
// Small services on closed polylines for other parts of the program: sun
// shadows cut by the floor areas of rooms, the outline edge nearest a point,
// and marked or tiny edges collapsed into their neighbours' crossing.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class Line;
class Location2;
class polyLine;
class polyLineS;

// Shadows no larger than this many square units (times the unit scale
// squared) are never cut.
constexpr double kSmallestCutShadow = 36.0;

// Replaces every shadow of the list that is larger than the smallest cut
// shadow by its differences with each outline in turn, in place of it.
void subtractOutlinesFromShadows(std::list<std::unique_ptr<polyLineS>>& shadows,
                                 const std::vector<const polyLineS*>& outlines, double unitScale);

// The smallest perpendicular distance of the point from an edge line in
// reach (32766 when none is): nearEdge becomes the nearest edge whose span
// holds the point's foot well inside, edgeAtEnd the edge at whose start the
// point lies within reach (an edge's successor when its end is nearer).
double nearestOutlineEdge(const polyLine& poly, const Location2& point, Line*& nearEdge, Line*& edgeAtEnd,
                          double reach);

// Collapses every marked edge (line flag 1 or 2) and every edge shorter than
// 0.0001 into the crossing of the lines of its neighbours, where that
// crossing lies near the edge; a reversed edge that cannot collapse is
// repaired once. Answers 1 when every edge is marked or short, else the
// repairs' count balance.
int32_t collapseMarkedEdges(polyLine& poly);
