#pragma once
// The doors and windows along a roof edge that carry a gable over them:
// where the roof edge is split for each, and the small gable roof that
// stands over it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class BumpOutWindow;
class opening;
class plan;
class roofParms;
class room;

// One opening's stretch of a roof edge, as distances along the edge from
// its start, and the outline of its small gable roof: corners in roof
// order (the roof rises to the right of each side), the last side running
// back along the edge over the opening; empty for none.
struct OpeningGableRange {
    double from = 0.0;
    double to = 0.0;
    const opening* hole = nullptr;
    uint32_t options = 0;
    std::vector<Location2> gable;
    // A bay or bow window's: its small roof slopes down on every side but
    // the wall's, and bears on its small walls, which stand this much over
    // the unit's top (a small gable that must bear under the opening's top
    // to fit under an eave: less than 0).
    bool hipped = false;
    double rise = 0.0;
    // A unit's whose outline reaches past the edge's ends: its small roof
    // stands over the whole outline, the stretch is what of it lies along
    // the edge.
    bool pastEdge = false;
    // A full gable's bump: the points the roof edge runs round instead of
    // along the stretch, from its start to its end (a bay or bow window as
    // tall as the room, the roof's slope carried on down over it).
    std::vector<Location2> bump;
    // A small gable that would rise into the eave above it at the roof's
    // pitch: the lower pitch that keeps its ridge under the eave (0 for the
    // roof's own); one that cannot stand under the eave at all bears at the
    // height of the roof edge itself and becomes part of that roof, a gable
    // standing out of it.
    double pitch = 0.0;
    bool joinsRoof = false;
};

// The eave of a roof over a small roof: how far it reaches out from its
// edge, and the depth of the plane's rafters below its reference surface
// and of its covering above it (both square to the plane).
struct OpeningGableEave {
    double overhang = 0.0;
    double rafterDepth = 0.0;
    double covering = 0.0;
};
// The eave the document's roof defaults give.
OpeningGableEave openingGableEaveOf(const roofParms& defaults);
// Whether side i of a small roof's outline of n sides stands vertical: the
// last, along the wall, and on a plain gable's four sides the front.
inline bool smallRoofSideIsVertical(size_t n, size_t i, bool hipped)
{
    return i + 1 == n || (n == 4 && i == 1 && !hipped);
}
// Whether a small roof over the convex outline (corners in roof order, its
// last side along the edge; every side sloping at smallPitch but that one
// and, unless hipped, the second, a gable) from smallBase keeps its
// covering under the underside of the eave that the edge (at edgeBase,
// its roof rising to the right at edgePitch) carries out over it.
bool smallRoofFitsUnderEave(const pvector& edge, double edgeBase, double edgePitch, const OpeningGableEave& eave,
                            const std::vector<Location2>& outline, bool hipped, double smallBase, double smallPitch);

// Whether the roof over a bay's or bow's host wall comes on down over the
// unit: the unit reaches the ceiling (within 1.0), or its own small roof
// (on small walls a third of a foot over a top more than an inch under
// the ceiling, at the roof defaults' pitch) would rise into the eave that
// the roof defaults (or the host wall's own pitch) carry out from the
// wall's outer face at the ceiling. A host wall that is a "Full Gable
// Wall" has no eave.
bool isRoofedByHostEave(const BumpOutWindow& unit);

// The option bit of a range whose whole stretch rises as a gable in the
// roof edge itself (the stretch then needs the bump of a bay in front of
// it to carry its slope on down).
constexpr uint32_t kOpeningFullGable = 0x1;
// The most ranges one roof edge gets.
constexpr size_t kMostOpeningGables = 20;

// The openings of the floor's walls whose gable marker lies along the edge
// on its outer side (the left of the edge, the roof rising to its right),
// within two feet of it: each gives the stretch its marker covers, an
// overlap shorter than 6 in giving none, and a stretch that ends less than
// 6 in from an end of the edge running on to that end. Neighbours whose
// markers overlap share the overlap at its middle. The gable roof over a
// stretch reaches out from the edge by half the stretch's length. In order
// along the edge, at most kMostOpeningGables.
// A bay or bow window standing out of a wall whose outer face the edge
// follows gives the stretch between its small walls' outer faces: one
// under the ceiling a small roof over its outline, one as tall as the room
// or too tall for a roof of its own under the eave over its wall
// (BumpOutWindow::isRoofedByHostEave) a full gable whose bump is that
// outline. A unit under the ceiling reaching past an end of the edge (a
// wall between two roofs meeting its host there) is roofed from the edge
// that holds the middle of its stretch: a small roof of its own over its
// whole outline, the stretch clipped to the edge; one that needs the eave
// carried down over it gives none then. Given the room whose roof the edge
// bounds, such a unit counts only when it opens into that room (two rooms'
// edges along one wall overlap over the wall between them). One
// overlapping another range gives none.
std::vector<OpeningGableRange> getOpeningGableRanges(const pvector& edge, plan& floor,
                                                     const room* roofed = nullptr);
