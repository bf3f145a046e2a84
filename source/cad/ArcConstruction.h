#pragma once
// Building and reshaping arcs from other data (a chord with a radius, with
// the polar angle of one end or with a third point; the complementary arc;
// the tangent continuation of an edge; the tangent lines that stand in for an
// arc), with the small numeric helpers the curve code shares.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class cirArc;
class Line;

// The arc on the chord with the given radius and direction (1 counter-
// clockwise, 0 clockwise); minor picks the arc of sweep up to pi. A radius
// below half the chord leaves the arc as it was.
void setFromChordAndRadius(cirArc& arc, const pvector& chord, int16_t direction, double radius, bool minor);
// The same with the arc's own direction.
void setFromChordAndOwnDirection(cirArc& arc, const pvector& chord, double radius, bool minor);
// The arc on the chord whose start (endMode 0) or end (endMode 1) has the
// polar angle `angle` (radians) as seen from the centre; nothing when no such
// arc exists.
void setFromChordAndEndAngle(cirArc& arc, const pvector& chord, int16_t direction, double angle, int16_t endMode);
// The arc from the chord's start through the point to the chord's end; false
// and no change when the three points give no circle.
bool fitThroughPoint(cirArc& arc, const pvector& chord, const Location2& point);
// Turns the arc into the rest of its circle between the same ends when the
// point lies behind the centre as seen from the arc's midpoint.
void flipToPointSide(cirArc& arc, const Location2& point);
// The chord of the part of the arc that the other line covers; a zero-length
// segment when it covers none of it.
pvector getOverlapChord(const cirArc& arc, const Line& other);
// Replaces the arc by straight lines tangent to it at both ends (two, or three
// for a sweep above 120 degrees): `first` from the corner to the start,
// `second` from the end to the corner, `third` between the two corners. The
// flags tell that a seam neighbour gave the tangent direction at that end.
// True (nothing created) when the tangents do not meet. The caller owns the
// new lines.
bool toTangentLines(const cirArc& arc, Line*& first, Line*& second, bool& firstFromSeam, bool& secondFromSeam,
                    Line*& third);
// Replaces the held edge by the edge that leaves its other end along the same
// direction and reaches the point with the given end: an arc, or a straight
// line when the point lies on that direction's line. The old edge is deleted;
// the holder takes the new edge, which is returned.
Line* tangentEdgeThrough(Line*& holder, int16_t end, const Location2& point);

// x between a and b (either order), widened on both sides by the smaller of
// half their distance and the tolerance.
bool isWithinRange(double x, double a, double b, double tolerance);
// The angle in radians brought into [0, 2 pi).
double normalizeAngle(double radians);
// Half chord / sin(half angle); the largest double when the sine is zero.
double radiusFromHalfAngle(double halfAngle, double halfChord);
