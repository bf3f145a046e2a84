#pragma once
// The casing outline of an opening: the closed line in the opening's
// elevation that follows its bottom, its sides and its shaped head, which
// the trim round the opening, the door body and the casing lengths of the
// materials list follow. x runs along the wall from the opening's middle
// (toward its end 1 as seen from the side asked for), y up from its bottom;
// lengths in model units.
//
// The edges run bottom (right to left), left side up, the head from left to
// right, right side down; a head of arcs keeps them as arcs or has them cut
// into short straight edges.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"

class opening;

namespace opening3d {

struct OutlineEdge {
    Location2 from;
    Location2 to;
    // An arc about centre; clockwise (y up) from `from` to `to`.
    bool arc = false;
    Location2 centre;
    bool clockwise = true;
    // What the edge is of the outline.
    enum Role : int8_t { Bottom, Left, Head, Right };
    Role role = Head;

    double length() const;
};

struct CasingOutline {
    std::vector<OutlineEdge> edges;
    // How many edges have the role.
    int32_t count(OutlineEdge::Role role) const;
};

// The shape of an opening as the outline needs it, in model units.
struct CasingShape {
    double width = 0.0;
    double height = 0.0;
    // The rise of the arch above its spring line, its type (0 none, 1 to 10
    // the standard heads, above 10 no head) and the radius of the Tudor and
    // double arches.
    double rise = 0.0;
    int32_t archType = 0;
    double archRadius = 0.0;
    // 0 the head rises from the left side to the right corner, 1 from the
    // right side to the left corner, 2 a whole arch; already as seen from
    // the side asked for.
    int32_t halfMode = 2;
    bool reflected = false;
    // A shaped head of 2 to 4 points (x from the middle, y from the bottom),
    // left to right as seen from the side, and the sill's slope (positive:
    // the right bottom corner is raised).
    std::vector<Location2> headPoints;
    double sillSlope = 0.0;
    // With insetToFrame the outline is drawn in by the frame: side insets
    // the sides (and every other edge), bottom and top the bottom and the
    // flat head.
    bool insetToFrame = false;
    double insetSide = 0.0;
    double insetBottom = 0.0;
    double insetTop = 0.0;
    bool keepArcs = false;
    // One nominal inch, for the lengths the outline drops.
    double nominalInch = 1.0;
};

inline constexpr int32_t kOutlineKeepArcs = 1;
inline constexpr int32_t kOutlineInsetToFrame = 2;

CasingOutline makeCasingOutline(const CasingShape& shape);

// The shape of an opening as seen from a wall side (0 or 1): its width
// (covering the mate too when one is given that is not the opening),
// heights, arch and shaped head; flags as kOutline...
CasingShape casingShapeOf(const opening& hole, const opening* mate, int16_t side, int32_t flags);

// The two together; null for an opening without width.
std::unique_ptr<CasingOutline> makeCasingOutline(const opening& hole, const opening* mate, int16_t side,
                                                 int32_t flags);

// The points of an elliptical head of width w and rise a over a spring
// line at height spring, left to right.
std::vector<Location2> makeEllipticalHeadPoints(double width, double rise, double spring);

// The outline's arcs cut into straight edges of at most `stepDegrees` each.
void facetArcs(CasingOutline& outline, double stepDegrees);

// The few points that bound an arched head from above, for cutting the
// wall round it: x from the opening's middle, y from the top of the
// opening (the apex line, so mostly negative), the trim beyond the outline
// included; and the clearance the trim leaves above the arch.
struct ArchHeadGeometry {
    int32_t count = 0;
    std::array<double, 4> xs{};
    std::array<double, 4> ys{};
    double clearance = 0.0;
    double topExtent = 0.0;
    double sideExtent = 0.0;
};

// The head geometry of a shape (its arch type, rise, width and half mode
// as seen from the side) with the trim's extents beyond the outline;
// lintel: a lintel crosses the head. Arch types 4, 6 and 8 and the half
// arches of types 1, 2, 3 and 7 are not worked out here: they answer a
// count of 0.
ArchHeadGeometry getArchHeadGeometry(const CasingShape& shape, double topExtent, double sideExtent, bool lintel);

// The head geometry of an opening seen from a wall side (0 or 1): its shape
// as seen from there, with the trim beyond its outline as the extents (the
// reveal; on side 0 of an opening recessed to its main layer the casing,
// and the lintel when it has one, as well), less its frame's side and top.
ArchHeadGeometry getArchHeadGeometry(const opening& hole, int16_t side);

// How far the casing on a wall side stands clear of the arch of the opening
// (or of the arched members of a mulled unit without an arch of its own):
// the largest clearance of their heads, less the casing and reveal when the
// side is cased, plus the frame's side; a neighbour joined on that side
// counts when its own is larger. -1 and less for no arch.
double getArchCasingClearance(const opening& hole, int16_t side, int32_t depth = 0);

// The casing path of a mulled unit without an arch of its own, seen from a
// wall side (0 or 1): round the outside of its members
// (x from the unit's middle, y up from the unit's inner bottom, the unit's
// frame taken as with flags), from the left end of its lowest bottom edge
// up, over the members' heads and round to that edge's right end, so that
// the closing edge is the bottom that stands on the sill or the floor. A
// lower head reaches over the mullion to its taller neighbour's side, and a
// higher bottom to its lower neighbour's; in a stack the narrower member's
// side reaches to the wider one's head or bottom. Empty when the unit's own
// box is its outline: an arched unit, or one without members.
// headFrom and headTo, when given, receive the indices in the path of the
// top-left corner of the leftmost member and the top-right corner of the
// rightmost one: the head runs between them.
std::vector<Location2> unitCasingPath(const opening& unit, int16_t side, int32_t flags, size_t* headFrom = nullptr,
                                      size_t* headTo = nullptr);

// The outline's corner points, from the end of the first edge round.
std::vector<Location2> outlinePoints(const CasingOutline& outline);

// The corners of a closed outline running clockwise (y up) whose every edge
// i (from corner i to corner i + 1) is moved inward by distances[i]: where
// the moved lines of neighbouring edges cross. Empty when the outline is
// drawn in so far that it turns over or vanishes.
std::vector<Location2> insetCorners(const std::vector<Location2>& corners, const std::vector<double>& distances);

// The part of a closed outline inside the rectangle [x0, x1] by [y0, y1],
// running the same way; empty when nothing is inside.
std::vector<Location2> clipToRectangle(const std::vector<Location2>& corners, double x0, double x1, double y0,
                                       double y1);

// Twice the area the corners enclose, positive when they run clockwise
// (y up).
double clockwiseArea(const std::vector<Location2>& corners);

} // namespace opening3d
