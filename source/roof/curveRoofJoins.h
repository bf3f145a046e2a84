#pragma once
// The geometry of curved roof joins: where a plane's curved edge crosses its
// straight or curved neighbours, how close two polylines come, and whether
// two curves are the same line, one of them run backwards.
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/Location2.h"

class Line;
class polyLine;
class curveRoofEdge;
class Roof;
class Document;

// A crossing of two polylines: the point and the edge of each.
struct CurveCrossing {
    Location2 point;
    int32_t firstEdge = -1;
    int32_t secondEdge = -1;
};

// The crossing of the polylines' edges nearest the reference point. A
// crossing outside an edge counts only at the polyline's own ends, and only
// where that polyline may be extended there.
std::optional<CurveCrossing> findCurveCrossing(const polyLine& first, const polyLine& second, const Location2& reference,
                                               bool extendFirst, bool extendSecond);

// Where two segments come closest: the middle between the nearest end and
// its projection on the other, with the distance.
struct CurveApproach {
    Location2 point;
    double distance = 0.0;
    int32_t firstEdge = -1;
    int32_t secondEdge = -1;
};
CurveApproach closestApproach(const Line& first, const Line& second);
// Of every pair of the polylines' edges.
CurveApproach closestEdgePair(const polyLine& first, const polyLine& second);

// The same vertices in the same order (or, reversed, in the other order),
// each within a relative 1.19e-5.
bool isSameCurve(const polyLine& first, const polyLine& second, bool reversed);
// The other's vertices in the other order within a relative 1.19e-7, for
// curves of more than one edge.
bool isReversedCurve(const polyLine& first, const polyLine& second);

// Cuts the curve's end (0 its start side, 1 its end side) at the
// neighbouring straight edge: at their crossing, or where they come
// closest. The reference is that end of the straight edge the curve
// replaces. Answers the curve's edge there, or -1 when the crossing lies
// beyond the neighbour's far end.
int32_t cutCurveAtLine(curveRoofEdge& curve, const Line& neighbour, int end, const Location2& reference);
// Cuts two curved edges meeting at a corner: the same curve is cut at the
// reference on both; else at their crossing, or where they come closest.
void cutCurveAtCurve(curveRoofEdge& curve, curveRoofEdge& other, int end, const Location2& reference);

// The plane's edge takes the curve on the layer (the curve there before lets
// go), and the curve is fitted to the edge. False for an edge the plane does
// not have.
bool attachCurvedEdge(const std::shared_ptr<curveRoofEdge>& curve, Roof& plane, int32_t& edge, int32_t ctype);
// The curve is turned to run the edge's way and cut at the neighbours at
// both ends; a neighbour the curve reaches past goes when the next one
// meets it (on planes of four edges or more). The edge index follows the
// removals. True when both ends are cut.
bool fitCurvedEdge(curveRoofEdge& curve, Roof& plane, int32_t& edge, int32_t ctype);

// Joins a curved plane's edge to the neighbouring plane's edge on a layer:
// the line where their layer surfaces meet becomes the curved edge of both
// (only of the curved plane with oneSided), cut at their neighbours; on the
// plane's own layer the straight edges follow the cuts, and the strips are
// clipped again. False, with both edges left straight on the layer, when
// the first plane is flat, the surfaces do not meet, or a curve cannot be
// cut. Beside a curved neighbour the line is where the strips of the two
// meet, and both planes' strips are clipped along it.
bool joinCurvedRoofLayer(Roof& curved, int32_t& edge, Roof& other, int32_t& otherEdge, int32_t ctype, bool oneSided);
// Layers 1, 0, 2 and 3 in turn; true when all four join.
bool joinCurvedRoofs(Roof& curved, int32_t& edge, Roof& other, int32_t& otherEdge, bool oneSided);
// After a plan file is read: planes whose shared edges hold curves that
// are reversed copies of each other are joined again on all four layers,
// since the curves follow the planes as they now stand.
void rejoinCurvedRoofsAfterRead(Document& document);
// Once the roofs are built: every curved plane is joined, on all four
// layers, to each plane of its floor that shares one of its edges (the two
// edges running back along each other), so that the meeting line is the
// curve on both without the plan being opened again. Two curved planes are
// joined from the one first in the floor's list, as reading the plan does.
void joinCurvedRoofsToNeighbours(Document& document);
