#pragma once
// Where two CAD objects cross, and how much of one line another covers.
//
// Points are plan points; every function writes at most `capacity` points
// and never more than kMostIntersections. Objects are told apart by their
// type number: straight ones (lines) count as their infinite line, circular
// ones (arcs, circles) as their full circle, boxes by their four sides and
// polylines (every edge-list type) by their edges and the edges of their
// hole chain; the points of two simple objects are not limited to their
// extent, those found on a polyline or box lie on it.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class lobject;
class Line;

constexpr int kMostIntersections = 30;

// The crossings of a and b; parallelFlag (when given) is cleared and set for
// parallel straight objects or concentric circles.
int16_t cadObjectIntersection(const lobject& a, const lobject& b, Location2* points, int capacity,
                              uint8_t* parallelFlag = nullptr);
int16_t lineLineIntersection(const lobject& a, const lobject& b, Location2* points, int capacity,
                             uint8_t* parallelFlag = nullptr);
int16_t circleCircleIntersection(const lobject& a, const lobject& b, Location2* points, int capacity,
                                 uint8_t* parallelFlag = nullptr);
// a straight, b circular.
int16_t straightCircleIntersection(const lobject& a, const lobject& b, Location2* points, int capacity);
// The crossings of every edge of a polyline (and of its hole chain) with
// another object, at most kMostIntersections.
int16_t polyLineEdgesIntersection(const lobject& polyline, const lobject& other, Location2* points, int capacity);
// The crossings of a circle (a negative radius counts by its size) with an
// object.
int16_t circleObjectIntersection(double radius, Location2* points, int capacity, const Location2& centre,
                                 const lobject* object);
// The crossing of an object with a line nearest the reference point;
// noIntersection set (and (0, 0) answered) without one. With preferTangent a
// single crossing involving an arc counts as none but is answered.
Location2 getNearestIntersection(const lobject& object, const Line& line, const Location2& reference,
                                 bool& noIntersection, bool preferTangent);
// The crossing of a and b nearest the fallback point; none set and the
// fallback answered when there is none.
Location2 nearestIntersectionPoint(const lobject& a, const lobject& b, const Location2& fallback, bool& none);
// Two segments given by their ends; unless infinite, the crossing must lie
// on both. False for parallel segments.
bool segmentIntersection(const Location2& p1, const Location2& p2, const Location2& p3, const Location2& p4,
                         bool infinite, double& x, double& y);

// The crossings of a line with another object that lie on the other object,
// sorted by their distance along the line from its start (sortMode 0), from
// its end (1), or from the reference point (otherwise); onThisLine tells for
// each whether it lies on the line itself.
int16_t getLineIntersections(const Line& line, const lobject& other, int16_t sortMode, const Location2& reference,
                             Location2* points, bool* onThisLine, int capacity);

// The part of `line` that `other` covers, measured along `line`; disjoint
// when they leave a gap, the result then running back over the gap.
pvector getLineOverlap(const Line& line, const Line& other, bool& disjoint);
// Positive overlap, negative gap.
double getLineOverlapLength(const Line& line, const Line& other);

// The same against a segment or against an object's own line (its box line).
pvector getLineOverlapWithSegment(const Line& line, const pvector& segment, bool& disjoint);
double getLineOverlapLengthToSegment(const Line& line, const pvector& segment);
pvector getLineOverlapWithObject(const Line& line, const lobject& other, bool& disjoint);
double getLineOverlapLengthWithObject(const Line& line, const lobject& other);

// Where a line lies against another line (or a segment), by the signed side
// distances of its ends from it (positive on the right): 4 on it, 1 on its
// right, 0 on its left, 5 across it (the nearer end lies more than the side
// tolerance on the other side).
int16_t classifyLineAgainst(const Line& line, const Line& other);
int16_t classifyLineAgainstSegment(const Line& line, const pvector& segment);
// The side tolerance of that test (5.5 until another part of the program sets
// its own).
double lineSideTolerance();
void setLineSideTolerance(double tolerance);

// getNearestIntersection with a segment taken as a line.
Location2 getNearestIntersectionWithSegment(const lobject& object, const pvector& segment, const Location2& reference,
                                            bool& noIntersection, bool preferTangent);

// The distance of a point from an object: its nearest edge, side or curve.
double cadObjectDistance(const lobject& object, const Location2& point);
// The pick tolerance hit tests use (1.0 until an edit sets one).
double intersectionPickTolerance();
