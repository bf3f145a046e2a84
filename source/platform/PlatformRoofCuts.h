#pragma once
// Platform outlines against the roof planes that come down into them: where
// a plane reaches a platform's level, how far an edge must stand back from
// it, and the clean-up of the jogs, short arcs and notches a cut leaves.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/pvector.h"

class Document;
class Location2;
class Line;
class Roof;
class WallHeightSegment;
class platEd;
class platForm;
class polyLine;
class polyLineS;
struct mergePoint;

// Whether the roof heights the segment carries along the platform edge
// belong to a wall standing on that roof under the edge rather than to the
// edge: the roof lies more than six inches under the platform's underside
// there, and the wall of the floor under the platform that runs along the
// edge, within four inches of the point two inches to the edge's right at
// its middle, stands on a roof (wall option 12). The plane is one sheet, so
// no roof layer thickness is added to its heights.
bool isWallBelowPlatformEdge(Document& document, const WallHeightSegment& segment, const Roof& roof,
                             const Line& edge);

// The edge-byte marks of the roof cut (platEd::edgeByte).
constexpr uint8_t kEdgeAlongOutline = 0x10; // the edge lay on the outline before the cut
constexpr uint8_t kEdgeResetByCut = 0x20;   // a record the cut made or reset

// The horizontal distances from the roof's baseline at which its surface
// stands half an inch above the platform's top (dTop) and above its
// underside (dUnder); both 0 for a plane flagged out (bit 0), steeper than
// 89 degrees or flatter than a slope of 0.02.
void getRoofCutDistances(const Roof& roof, double& dUnder, double& dTop, const platForm& platform);

// The lines where the plane reaches the platform (an inch above its
// underside): the baseline moved across by dUnder, running the baseline's
// way, its positive side (Line::sideOf) away from the baseline. ok turns
// false when the plane stands above that level everywhere over its
// outline. Answers the number of lines.
int32_t roofCutLines(const Roof& roof, const platForm& platform, std::vector<pvector>& lines, bool& ok);

// Whether the platform belongs to a floor above the plane's and the floor
// platform under the plane's far side lies above the plane there.
bool isPlatformAboveRoof(Document& document, const platForm& platform, const Roof& roof);

// The distance the edge stands back from the plane of its roof segments
// whose baseline runs along it (the first such): the plane's dTop less the
// edge's distance from the baseline, never negative. False (setback 0)
// when no roof segment's baseline runs along the edge.
bool getEdgeRoofSetback(const Line& edge, double& setback);

// Moves every edge of the platform and its holes by its record's setback
// (kind 1) or integer offset (kind 2) inward, outward with negate; answers
// whether any edge moved.
bool offsetPlatformEdges(platForm& firstLoop, int32_t kind, bool negate);

// Removes the edges under a foot that jog back against a neighbour between
// two opposite turns; answers whether any went.
bool removeSharpJogs(Document& document, polyLine& outline);
// An arc with a chord under 18 in and a chord/radius under 0.1 becomes a
// line on its chord, which takes over its record. Always false.
bool straightenShortArc(Line& edge);
// The number of arc edges of the loop.
int16_t countArcEdges(const polyLine& outline);
// Marks (edge byte bit 4) each edge of the platform's loops that an edge of
// the other's loops that is marked covers: the same way, within 0.01 in of
// its start and over more than 0.9 of its length.
void markEdgesAlong(platForm& loops, const platForm& otherLoops);
// Clears the mark of every edge of every loop.
void clearEdgeMarks(polyLineS& loops);
// Applies the operation to each edge of one loop in order; stops at the end.
void forEachLoopEdge(polyLine& loop, void (*operation)(Line&, int32_t), int32_t argument);
// Straightens the notches of the platform that lie inside a wall: where
// the outline jogs (within a foot) from an edge into a wall's layers and
// runs on parallel there, the jog and the edge in the wall go and the edge
// outside runs on to the neighbour beyond. Only closed platforms of more
// than three edges above the foundation. Answers how many went.
int32_t removeWallNotches(Document& document, platForm& platform);

// The edge's platform edge record; a missing one is reported (314008118)
// and the answer is null.
platEd* requirePlatformEdgeRecord(const Line& edge);

// Gives the edge a fresh platform edge record unless it has one (another
// kind of record goes), marks a record without the outline mark as reset by
// the cut, and empties its height segments.
void resetPlatformEdgeRecord(Line& edge, Document& document);

// The marker byte of the roof loop the edge belongs to. The loops of the
// roof planes here store none: it reads clear (0) for every edge.
uint8_t roofLoopMarker(const Line* roofEdge);
// Filters the hits of a line with roof outlines (entering and leaving in
// turn, count of them in hits): with at least 3 hits the first and the last
// stay, and of the pairs between them (hits 1 and 2, 3 and 4, ...) those
// whose two roof edges belong to loops with a clear marker byte; the pairs
// of a marked loop go, so the stretches on either side join across them.
// count and hits are left with what stays.
void keepRoofCrossings(std::vector<mergePoint>& hits, int32_t& count,
                       const std::function<uint8_t(const Line*)>& markerOf = roofLoopMarker);

// Sort order of outlines: the larger signed area first.
bool greaterSignedArea(polyLine* a, polyLine* b);
