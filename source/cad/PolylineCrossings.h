#pragma once
// Where two polylines (or one with itself) cross or touch, reduced to a list
// of crossing records that alternate between entering and leaving; and where
// a straight line enters and leaves a closed polyline with holes.
#include <cstdint>
#include <vector>

#include "cad/PolygonMerge.h"
#include "foundation/Location2.h"

class Line;
class polyLine;
class pvector;

// The crossings of every loop of first (its outline and holes) with every
// loop of second, appended loop pair by loop pair.
void findLoopCrossings(const polyLine& first, const polyLine& second, std::vector<mergePoint>& crossings);
// Empties the list, then fills it with the reduced crossings of the outline
// of first with the outline of second (first may be second). A null second
// is a failed check; the list stays empty.
void findPolyLineCrossings(const polyLine& first, const polyLine* second, std::vector<mergePoint>& crossings);
// Appends the records of the points where two edges meet.
void findLineCrossings(const Line& first, const Line& second, std::vector<mergePoint>& crossings);
// Orders consecutive records of one edge of the first polyline by their
// position along it; within 0.0001 of each other, records of opposite signs
// go positive first. At most as many passes as records are made, so the
// ordering always ends.
void orderCrossingsAlongEdges(std::vector<mergePoint>& list);
// The side of the corner the edge makes with its neighbour at the end
// (+1 left of the way the edges run, -1 right, 0 within 0.1 of it).
int16_t vertexSide(const Location2& probe, const Line& cornerEdge, int16_t end);

// The (enter, leave) hits of a straight line or an arc with a closed
// polyline and its holes, positions measured along the line (the arc) from
// its start; at most maximumCount, copied into hits. Answers their number.
// An arc whose ends lie inside the polyline gets an entry before its start
// and an exit after its end, on its circle.
int32_t intersectLineWithPolyLine(const polyLine& polyline, const Line& line, std::vector<mergePoint>& hits,
                                  int32_t maximumCount, double tolerance);
// The same for a segment; the hits name no edge of the line (it is made for
// the search only).
int32_t intersectSegmentWithPolyLine(const polyLine& polyline, const pvector& segment, std::vector<mergePoint>& hits,
                                     int32_t maximumCount, double tolerance);
