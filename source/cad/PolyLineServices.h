#pragma once
// Small services on closed polylines for other parts of the program: sun
// shadows cut by the floor areas of rooms, an outline clipped to the room
// region under a point, the outline edge nearest a point, marked or tiny
// edges collapsed into their neighbours' crossing, and short jogs taken out.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class Document;
class Line;
class Location2;
class room;
class polyLine;
class polyLineS;

// Shadows no larger than this many square units (times the unit scale
// squared) are never cut.
constexpr double kSmallestCutShadow = 36.0;

// Replaces every shadow of the list that is larger than the smallest cut
// shadow by its differences with each outline in turn, in place of it. With
// withHeights every piece must be a polyline with heights (a failed check
// otherwise; the piece is still kept).
void subtractOutlinesFromShadows(std::list<std::unique_ptr<polyLineS>>& shadows,
                                 const std::vector<const polyLineS*>& outlines, double unitScale,
                                 bool withHeights = false);

// Puts the shadow at the front of the list and cuts the rooms of one floor
// out of every shadow of the list larger than the smallest cut shadow: the
// foundation (floor 0), or the first floor when there is none or mode has
// bit 15 set. The floor's rooms are found again first; rooms marked skipped
// are passed over. Each room's outline is taken at its ceiling height, with
// mode 2 (bit 15 aside) at its floor height, with 3 half way between.
void subtractRoomsFromShadow(std::unique_ptr<polyLineS> shadow, Document& document,
                             std::list<std::unique_ptr<polyLineS>>& shadows, int16_t mode);

// The part of poly that lies in the region of the room's floor outline
// (with useDerived, of the room as its walls bound it without railings)
// that holds the point: a new polyline, poly being deleted, or poly itself
// when there is no room, no outline holds the point, or nothing of poly
// lies in it together with the point.
polyLineS* clipToRoomAt(polyLineS* poly, const room* r, const Location2& point, bool useDerived);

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

// Short jogs of a closed polyline: a straight edge shorter than the
// distance between two longer straight edges goes, the two running on to
// the crossing of their lines where that crossing lies within the distance
// of the short edge's middle. Answers how many went.
int32_t removeShortJogs(polyLine& poly, double distance);
