#pragma once
// Profile polylines of molding sources, as the sweep engine takes them.
#include <memory>
#include <vector>

#include "foundation/Location2.h"

class lobject;
class polyLine;

// The doubles a standard board needs in a profile buffer (six points, the
// closing point and the extra closing side).
constexpr int32_t kStandardProfileCapacity = 16;

// A copy of the source's profile polyline moved so that the upper end of
// its back edge lies at the origin; an open one without a back edge starts
// at the origin, a closed one without gives none.
std::unique_ptr<polyLine> makeProfilePolyLine(const lobject* source);
bool canMakeProfilePolyLine(const lobject* source);
// The corner points of a polyline in order: every edge's start, then the
// first point again when closed, or the last edge's end when open.
std::vector<Location2> profileCorners(const polyLine& line);
// Whether a molding profile can be made from the polyline: a closed outline
// of positive signed area with a back edge.
bool canMakeMoldingProfile(const polyLine& line);
// The upper end of the profile's back edge: for a closed polyline its
// longest edge within 7.5 degrees of straight up, for an open one the edge
// pointing straight up that lies furthest left. False without one.
bool findProfileReferencePoint(const polyLine& line, Location2& reference);
