#pragma once
// Repairs of neighbouring edges of one polyline, used by the polyline's own
// cleanup operations (polyLine::removeShortEdges, removeRedundantEdges) and
// by code that builds outlines.
#include <cstdint>

class Line;

// Merges two edges of one polyline that lie on one line, q following p
// directly or with one edge between them (which the caller removes). The
// longer edge survives (on roof sections, with an edge between, p unless
// q's start lies to p's left), takes the other's far end and is re-joined
// with its neighbour there; the other is deleted and q set to null. Answers
// the surviving edge; p when nothing was merged, null without p or q.
Line* mergeEdges(Line* p, Line*& q);

// Removes a spike of a closed outline: the edge and its next edge running
// back along one line. The shorter of the two goes, the longer is cut back
// to the edge beyond and the new joint is made. 0 when nothing was done, 1
// when the spike went, 2 when a loop that crossed beside it went too.
int16_t removeSpike(Line* edge, double tolerance);
