// The questions every 3D builder of a cabinet asks: where the box body runs,
// how far its front sits behind the doors, which outline edges show, how far
// a box face stops short at a corner, whether a fixture overhangs a side and
// where a molding lies.
#include <algorithm>
#include <cmath>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/SideCodes.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/SparsePtrArray.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"

namespace {

// Panel stock: three quarters of the base unit.
double measurePanelStock() { return 0.75 * gRoundUnitsPerInch; }
double measureBaseUnit() { return gRoundUnitsPerInch; }

// This slot and the next are asked of getResolvedPullKind, where 0 means that the cabinet has no
// such pilaster.
constexpr int kMeasureFrontPilasterSlot = 3;
constexpr int kMeasureCornerPilasterSlot = 4;
constexpr uint32_t kMeasureSecondFlatSides = 0x400000;
// The same bit makes placeSymbol3D set the symbol in the box from getSymbolBox, the box the
// overhang is measured from. The two constants must stay equal.
constexpr uint32_t kMeasureOverhangFlag = 0x400;
// The option-byte bits of the panel switches of the sides 0, 1 and 2.
constexpr int kMeasureSideSwitchBits[3] = {4, 5, 3};
// Countertop flags: flat sides, flat back.
constexpr int kMeasureFlatBackBit = 1;

// How much of side segment `mine` the segment `other` covers, measured
// along `mine`.
double measureCoveredLength(const pvector& mine, const pvector& other)
{
    const double length = mine.getLength();
    // The other segment may run the opposite way, so its ends are sorted before they are clipped.
    // For a side 24 long and a neighbour running from 30 to 6, the range becomes 6 to 24 and 18
    // are covered. Segments that do not overlap give 0.
    double a = mine.distanceAlong(STARTV, other.getStart());
    double b = mine.distanceAlong(STARTV, other.getEndPoint(ENDV));
    if (a > b) {
        std::swap(a, b);
    }
    a = std::max(a, 0.0);
    b = std::min(b, length);
    return std::max(0.0, b - a);
}

// The signed distance of p from the line through s with unit direction d,
// positive on its right.
double measureSignedOffset(const pvector& line, const Location2& p)
{
    const Vector2 d = line.getDirection(STARTV);
    const Location2& s = line.getStart();
    // The result grows along (-dy, dx): for a line from the origin along +x, the point (5, 2)
    // gives 2. getFixtureOverhang moves its points along that same normal.
    return d.dx * (p.y - s.y) - d.dy * (p.x - s.x);
}

} // namespace

int16_t cabinet::getEdgeTag(const Line& edge) { return static_cast<int16_t>(edge.getTag() & kEdgeTagMask); }

void cabinet::setEdgeTag(Line& edge, int16_t tag)
{
    // The cast through uint16_t matters for negative tags: a sign-extended -1 would set every
    // upper bit as well, the front-face mark among them.
    edge.setTag((edge.getTag() & ~kEdgeTagMask) | (int32_t(uint16_t(tag))));
}

bool cabinet::isFrontFaceEdge(const Line& edge) { return (edge.getTag() & kEdgeFrontFace) != 0; }

void cabinet::setFrontFaceEdge(Line& edge, bool on)
{
    edge.setTag(on ? (edge.getTag() | kEdgeFrontFace) : (edge.getTag() & ~kEdgeFrontFace));
}

bool cabinet::isHiddenEdge(const Line& edge) { return (edge.getFlags() & CADObject::kFlagA5) != 0; }

void cabinet::setHiddenEdge(Line& edge, bool on)
{
    edge.setFlags(on ? uint8_t(edge.getFlags() | CADObject::kFlagA5) : uint8_t(edge.getFlags() & ~CADObject::kFlagA5));
}

// Sides other than 0, 1 and 2 have no switch and count as switched on, so classifyOutlineEdge
// never drops an edge of the front for this reason.
bool cabinet::getSideSwitch(int16_t side) const
{
    if (side < 0 || side > 2) {
        return true;
    }
    return getMoreFlag(kMeasureSideSwitchBits[side]);
}

bool cabinet::hasNoSideSwitches() const { return !getSideSwitch(0) && !getSideSwitch(1) && !getSideSwitch(2); }

// Translates an outline edge's tag into the side number used with getNearWall. The two agree
// except on corner cabinets and the arc runs of a front, which belong to side 3.
int16_t cabinet::getEdgeSide(const Line& edge) const
{
    const int16_t tag = getEdgeTag(edge);
    if (tag == kTagArcRunStart || tag == kTagArcRunEnd) {
        return 3;
    }
    if (!isCorner()) {
        return tag;
    }
    const Vector2 along = getFrontDirection();
    const Vector2 d = edge.getDirection(STARTV);
    // Parallel counts in either direction, hence the inner fabs. The test supposes unit vectors
    // and allows a deviation of 0.0001 in the cosine.
    const bool alongReference = std::fabs(std::fabs(d.dot(along)) - 1.0) <= 0.0001;
    switch (tag) {
    case 0:
        return 3;
    case 2:
        return alongReference ? 0 : 2;
    case 3:
        return alongReference ? 5 : 4;
    default:
        return tag;
    }
}

// Gives the elevations of the box body alone, without the toe kick below and, on a base cabinet,
// without the countertop above. From the floor at 0, a base cabinet with its top at 36 inches, a
// 1.5 inch top and a 4 inch toe kick has its box from 4 to 34.5.
void cabinet::getBoxExtent(double& top, double& bottom) const
{
    const double floorElevation = getFloorElevation();
    bottom = floorElevation + getBottomHeight() * gFineIncrement;
    const int32_t toeKick = getToeKickHeight(true);
    if (toeKick > 0) {
        bottom += toeKick * gFineIncrement;
    }
    top = floorElevation + getTopHeight() * gFineIncrement;
    if (getKind() == kBase) {
        top -= getCountertopThickness(true) * gFineIncrement;
    }
}

// top and bottom come back in fine increments, without the floor elevation. They are left
// untouched when the result is -1.
int16_t cabinet::getFrontSectionSpan(int32_t index, int32_t& top, int32_t& bottom) const
{
    const cabFaceSpec* front = getCabFace(3);
    if (front == nullptr || index < 0 || index >= front->numSections()) {
        return -1;
    }
    top = getFaceItemTop(index, 3);
    bottom = getFaceItemTop(index + 1, 3);
    return front->getSectionKind(index);
}

bool cabinet::hasFramelessFront() const
{
    for (const int which : {1, 0, 4}) {
        // A separation of 1 still counts as none; a single larger one makes the front framed.
        if (getSeparation(which, 3, nullptr) > 1) {
            return false;
        }
    }
    return true;
}

// Without a face frame the box comes right up to the doors, or stops one door thickness back when
// they are inset. In other cases, including a cabinet with its three side switches off, three
// quarters of an inch are kept. The depth of the cabinet is the upper limit.
double cabinet::getFrontRecess() const
{
    double recess = measurePanelStock();
    if (hasFramelessFront() && !hasNoSideSwitches()) {
        recess = hasOption(kDoorsInset) ? getDoorThickness(true) * gFineIncrement : 0.0;
    }
    return std::min(recess, getDepthLine().getLength());
}

double cabinet::getPanelThickness() const
{
    // The recess is never more than the depth, so this cannot go below zero. A cabinet 1 inch deep
    // with a recess of 0.75 leaves 0.25 for the panel.
    return std::min(measurePanelStock(), getDepthLine().getLength() - getFrontRecess());
}

bool cabinet::hasPlainFlatSides() const
{
    return hasOption(kFlatSides) && hasOption(kMeasureSecondFlatSides) && getResolvedPullKind(kMeasureFrontPilasterSlot, true) == 0 &&
           getResolvedPullKind(kMeasureCornerPilasterSlot, true) == 0;
}

bool cabinet::hasPlainEnds() const
{
    const uint8_t shape = getShapeClass();
    return shape == 0 || shape == 4 || shape == 5;
}

// Decides in three stages that must keep their order: a wall or neighbour hides the side, else the
// flat options decide, and last the shape class may expose it again, even against a neighbour.
// Sides 4 and 5 are exposed from the outset; numbers outside 0 to 5 are not sides and give false.
bool cabinet::isSideExposed(int16_t side, int32_t kind) const
{
    if (side == 4 || side == 5) {
        return true;
    }
    if (side < 0 || side > 5) {
        return false;
    }
    // The countertop has its own flags for flat sides and flat back, apart from the options of the
    // body.
    const bool flatSides = kind == kSurfaceCountertop ? getMoreFlag(0) : hasOption(kFlatSides);
    auto backRule = [&]() {
        if (kind == kSurfaceToeKick && hasOption(kBackToeArea)) {
            return false;
        }
        if (kind == kSurfaceCountertop && getMoreFlag(kMeasureFlatBackBit)) {
            return false;
        }
        return true;
    };
    bool exposed = true;
    if (getNearWall(side) != nullptr || (side <= 1 && getSideNeighbour(side) != nullptr)) {
        exposed = false;
    } else if (!isCorner()) {
        if (side <= 1) {
            exposed = !flatSides;
        } else if (side == 2) {
            exposed = backRule();
        }
    } else if (side == 2 || side == 0) {
        exposed = backRule();
    } else {
        exposed = !flatSides;
    }
    switch (getShapeClass()) {
    case 3:
        if (side <= 1) {
            exposed = true;
        }
        break;
    case 1:
    case 2:
        if (side == 0) {
            exposed = true;
        }
        break;
    case 9:
    case 10:
        if (side == 1) {
            exposed = true;
        }
        break;
    default:
        break;
    }
    return exposed;
}

// A door of exactly 36 inches still gets two hinges.
int32_t cabinet::getHingeCount(double doorHeight) { return doorHeight > 36.0 * gRoundUnitsPerInch ? 3 : 2; }

// Turns a molding's distance from the top or bottom into an elevation and tells which surface it
// lies on. On a base cabinet 36 inches high with a 1.5 inch countertop, 1 inch from the top gives
// 35 on the countertop, and 4 inches gives 34.5 - 2.5 = 32 on the box.
double cabinet::getMoldingElevation(double distance, bool fromBottom, int32_t& kind) const
{
    const double floorElevation = getFloorElevation();
    double boxTop = 0.0;
    double boxBottom = 0.0;
    getBoxExtent(boxTop, boxBottom);
    if (!fromBottom) {
        const double countertop = getCountertopThickness(true) * gFineIncrement;
        // Rounding is for the comparison alone, so that a distance a hair under the countertop's
        // thickness goes to the box. The elevation returned uses the distance as given.
        const double rounded = std::round(distance / gFineIncrement) * gFineIncrement;
        if (countertop > 0.0 && rounded < countertop) {
            kind = kSurfaceCountertop;
            return floorElevation + getTopHeight() * gFineIncrement - distance;
        }
        kind = kSurfaceBox;
        return boxTop - (distance - countertop);
    }
    const double toeKick = getToeKickHeight(true) * gFineIncrement;
    if (toeKick > 0.0 && distance < toeKick) {
        kind = kSurfaceToeKick;
        return floorElevation + getBottomHeight() * gFineIncrement + distance;
    }
    kind = kSurfaceBox;
    return boxBottom + (distance - std::max(toeKick, 0.0));
}

// Looks in the other cabinet for the same molding at the same elevation, so that cabinets of
// different heights can be compared. index is set just when the result is true; the surface kinds
// are not compared.
bool cabinet::findMatchingMolding(const moldingObject& molding, const cabinet& other, int32_t& index) const
{
    const SparsePtrArray<lobject*>* theirs = other.mSubObjects.get();
    if (theirs == nullptr) {
        return false;
    }
    int32_t kind = kSurfaceBox;
    const double elevation =
        getMoldingElevation(molding.getElevation(), molding.getElevationReference() == 1, kind);
    for (int32_t i = 0; i < theirs->size(); ++i) {
        // The cast gives null for an empty place in the array as well as for another type of
        // object, and both are skipped.
        const auto* candidate = dynamic_cast<const moldingObject*>(theirs->getAt(i));
        if (candidate == nullptr) {
            continue;
        }
        const double at =
            other.getMoldingElevation(candidate->getElevation(), candidate->getElevationReference() == 1, kind);
        if (std::fabs(at - elevation) > 0.1 * gRoundUnitsPerInch) {
            continue;
        }
        // Only the first molding at that height is compared.
        if (candidate->getProfileName() != molding.getProfileName() ||
            candidate->getElevation() != molding.getElevation() ||
            candidate->getMaterialNumber(0) != molding.getMaterialNumber(0)) {
            return false;
        }
        index = i;
        return true;
    }
    return false;
}

bool cabinet::hasFrontOnBack() const { return getResolvedFaceType(2) == cabFaceSpec::kMatchFront; }

// Finds the lowest bottom among the front's sections of kind 1 and its door sections. With none,
// or with the side switches all off, the result is the cabinet's top, which callers can use as an
// upper limit.
double cabinet::getLowestOpenSectionBottom() const
{
    const double floorElevation = getFloorElevation();
    double lowest = floorElevation + getTopHeight() * gFineIncrement;
    if (hasNoSideSwitches()) {
        return lowest;
    }
    const cabFaceSpec* front = getCabFace(3);
    if (front == nullptr) {
        return lowest;
    }
    for (int32_t i = 0; i < front->numSections(); ++i) {
        const int16_t kind = front->getSectionKind(i);
        if (kind == 1 || cabFaceSpec::isDoorKind(kind)) {
            lowest = std::min(lowest, floorElevation + getFaceItemTop(i + 1, 3) * gFineIncrement);
        }
    }
    return lowest;
}

double cabinet::getBottomPanelElevation() const
{
    double g = getFloorElevation() + getBottomHeight() * gFineIncrement;
    const int32_t toeKick = getToeKickHeight(true);
    if (toeKick > 0) {
        g += toeKick * gFineIncrement;
    }
    g += measurePanelStock();
    const double r = getLowestOpenSectionBottom();
    // The panel is raised to meet an opening that starts less than 2 inches above it, leaving no
    // step. With g at 4.75, an opening at 6 gives 6, while one at 8 leaves the panel at 4.75.
    if (g > r - 2.0 * measureBaseUnit() && g < r) {
        return r;
    }
    return g;
}

// Ranks an edge by what it meets; getEdgeEndInsets compares the ranks, so the numeric order of the
// edge constants matters. The raw tag t is used for side partners and the cabinet's own side line,
// the translated side s for walls and switches. On a corner cabinet the two differ.
int16_t cabinet::classifyOutlineEdge(int32_t kind, const Line* cline) const
{
    VIX_ASSERT(cline != NULL);
    if (cline == nullptr) {
        return kEdgeNone;
    }
    const Line* edge = cline;
    int16_t t = getEdgeTag(*edge);
    if (t == kTagArcRunStart || t == kTagArcRunEnd) {
        t = 3;
    }
    const int16_t s = getEdgeSide(*edge);
    if (!getSideSwitch(s)) {
        return kEdgeNone;
    }
    const bool front = isFrontFaceEdge(*edge);
    lobject* against = s >= 0 && s < ALLSIDES ? getNearWall(s) : nullptr;
    const bool partner = t >= 0 && t < SIDES && getSideNeighbour(t) != nullptr;
    // With plain flat sides a neighbour cabinet that leaves part of the
    // side uncovered leaves it exposed.
    auto uncoveredByNeighbour = [&]() {
        // A real wall, or nothing at all, fails this cast and leaves the side as covered. The 0.01
        // below absorbs rounding in the lengths.
        const auto* neighbour = dynamic_cast<const cabinet*>(against);
        if (neighbour == nullptr || !hasPlainFlatSides()) {
            return false;
        }
        const pvector mine = getSide(t);
        const pvector theirs = neighbour->getSide(getAgainstSide(s));
        return measureCoveredLength(mine, theirs) < mine.getLength() - 0.01;
    };
    if (kind == kSurfaceBox) {
        if (t == 3) {
            return kEdgeFront;
        }
        if (t == 2) {
            return front ? kEdgeBackFront : (against != nullptr ? kEdgeBackAgainstWall : kEdgeBackOpen);
        }
        if (t > 1) {
            return kEdgeNone;
        }
        if (against == nullptr && !partner) {
            return kEdgeSideOpen;
        }
        if (uncoveredByNeighbour()) {
            return kEdgeSideOpen;
        }
        return front ? kEdgeSideFront : kEdgeSideCovered;
    }
    // Surfaces other than the box do not tell front from back: both get the same rank.
    if (t == 2 || t == 3) {
        return kEdgeBackOpen;
    }
    if (t > 3) {
        return kEdgeNone;
    }
    if (!hasOption(kFlatSides) || !hasPlainEnds()) {
        return kEdgeSideCovered;
    }
    if (against == nullptr && !partner) {
        return kEdgeSideOpen;
    }
    return uncoveredByNeighbour() ? kEdgeSideOpen : kEdgeSideCovered;
}

// Gives the inset at an edge's start and end as zero or a negative length, save for the turned
// sign on corner cabinets. A box edge from count onwards, or an index outside the outline, gets
// zeros. keep may be null; a true entry forces its end back to zero.
void cabinet::getEdgeEndInsets(int32_t kind, const polyLine& outline, int32_t index, int32_t count, double insets[2],
                               const bool keep[2]) const
{
    insets[0] = 0.0;
    insets[1] = 0.0;
    const int32_t edges = outline.numEdges();
    if ((kind == kSurfaceBox && index >= count) || index < 0 || index >= edges) {
        return;
    }
    const double m = std::min(getWidth() * gFineIncrement / 2.0, measurePanelStock());
    const double h = getFrontRecess();
    const int16_t code = classifyOutlineEdge(kind, &outline.getLine(index));
    const int16_t previous = classifyOutlineEdge(kind, &outline.getLine(outline.prevIndex(index)));
    const int16_t next = classifyOutlineEdge(kind, &outline.getLine(outline.nextIndex(index)));
    // The start yields on equal ranks and the end does not, so exactly one of the two edges
    // meeting at a corner is shortened. With >= in both places equal edges would both stop short
    // and leave a gap.
    if (previous >= code) {
        insets[0] = previous >= kEdgeSideFront ? -h : -m;
    }
    if (next > code) {
        insets[1] = next >= kEdgeSideFront ? -h : -m;
    }
    // On a six-edged corner outline the join between edges 4 and 5 has its sign turned, on
    // whichever of the two edges carries the inset.
    if (isCorner() && edges == 6) {
        if (index == 4) {
            insets[1] = -insets[1];
        }
        if (index == 5) {
            insets[0] = -insets[0];
        }
    }
    for (int end = 0; end < 2; ++end) {
        if (keep != nullptr && keep[end]) {
            insets[end] = 0.0;
        }
    }
}

double cabinet::getFixtureOverhang(int16_t side) const
{
    const baseSymbol* fixture = getFixtureSymbol();
    if (fixture == nullptr || (fixture->getSymbolFlags() & kMeasureOverhangFlag) == 0) {
        return 0.0;
    }
    const pvector base = getSymbolBox(*fixture);
    // The box line is taken as the middle of the fixture, so half the scaled size leads from it to
    // the fixture's edge.
    const double half = fixture->getDimension(0) * fixture->getScale(0) / 2.0;
    const Vector2 d = base.getDirection(STARTV);
    // The base line's left normal, reversed for side 1.
    const double sign = side == 1 ? -1.0 : 1.0;
    const double nx = -d.dy * sign;
    const double ny = d.dx * sign;
    const pvector line = getSide(side);
    double overhang = 0.0;
    for (const Location2& end : {base.getStart(), base.getEndPoint(ENDV)}) {
        const Location2 p(end.x + nx * half, end.y + ny * half);
        // Both ends are measured because the fixture need not be parallel to the side; with
        // offsets of 1.5 and 2 the overhang is 2. Starting from zero means a fixture within the
        // side gives 0.
        overhang = std::max(overhang, measureSignedOffset(line, p));
    }
    return overhang;
}

// True when a fixture of this cabinet or of its neighbour reaches more than an inch over their
// shared side. Without a neighbouring cabinet it is false, even if the fixture does overhang.
bool cabinet::hasOverhangingFixture(int16_t side) const
{
    if (side != 0 && side != 1) {
        return false;
    }
    const cabinet* neighbour = nullptr;
    int16_t touching = oppositeSide(side);
    int16_t ownSide = side;
    // Side 0 of a corner cabinet is measured at side 3, for the neighbour as well as for the
    // overhang. Otherwise a side partner is preferred to whatever getNearWall finds.
    if (isCorner() && side == 0) {
        neighbour = dynamic_cast<const cabinet*>(getNearWall(3));
        touching = getAgainstSide(3);
        ownSide = 3;
    } else if (const cabinet* partner = getSideNeighbour(side); partner != nullptr) {
        neighbour = partner;
    } else {
        neighbour = dynamic_cast<const cabinet*>(getNearWall(side));
        touching = getAgainstSide(side);
    }
    if (neighbour == nullptr) {
        return false;
    }
    const double inch = measureBaseUnit();
    return getFixtureOverhang(ownSide) > inch || neighbour->getFixtureOverhang(touching) > inch;
}

bool cabinet::isSideExposedBeside(int16_t a, int16_t k) const
{
    // Seen along the back, the neighbour lies at the opposite end, so the side asked about is
    // swapped.
    if (a == 2) {
        k = oppositeSide(k);
    }
    if (k < 0 || k >= ALLSIDES) {
        return false;
    }
    if (k < SIDES && getSideNeighbour(k) != nullptr) {
        return false;
    }
    const auto* neighbour = dynamic_cast<const cabinet*>(getNearWall(k));
    // A plain wall also fails the cast above, so it counts as exposed here, just like having
    // nothing beside the cabinet.
    if (neighbour == nullptr) {
        return true;
    }
    const pvector mine = getSide(a);
    const Location2 p = neighbour->getSide(a).getMidPoint();
    const Vector2 dir = mine.getDirection(STARTV);
    const Location2& start = mine.getStart();
    // The sign is opposite to measureSignedOffset: for a side along +x at y = 0, a neighbour's
    // midpoint at y = -3 gives 3. The neighbour must stand back by more than an inch to leave this
    // side exposed.
    const double beyond = (start.y - p.y) * dir.dx - (start.x - p.x) * dir.dy;
    return beyond > measureBaseUnit();
}
