// The leaves of a cabinet's front: each run of outline edges that carries
// front sections is divided into doors, drawers and panels laid along its
// front line, inside the face-frame insets and past them by the overlaps;
// double doors and drawers split into two leaves. Paneled ends and backs get
// panels that follow the front's door rows. Each leaf becomes faces, or rows
// of the materials list when the walk runs for the list.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/CabinetChains.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "view3d/MapToCurved.h"
#include "view3d/plan3D.h"

namespace {

// Sides are numbered 0 and 1 for the two ends, 2 for the back and 3 for the front; the same number
// picks the side line, the face spec and the separations.
constexpr int kSectionFront = 3;
constexpr int kRightSide = 1;
constexpr int32_t kCornerFrontCode = 21;
constexpr int16_t kCuttingBoardKind = 3;
constexpr int16_t kPanelKind = 7;
constexpr int16_t kDoorPanelKind = 14;
constexpr uint32_t kTwoModules = 0x40000;
constexpr uint32_t kThreeModules = 0x80000;
constexpr uint32_t kEndPanelsToFloor = 0x400000;
constexpr uint32_t kSectionPilastersToFloor = 0x1000000;
// The side flag bit that makes a paneled side one full-height panel.
constexpr int kFullPanelBit = 7;
constexpr int kSectionFrontPilasterSlot = 3;
constexpr int kSectionCornerPilasterSlot = 4;
// The gap between the two leaves of a double door without a centre stile.
constexpr double kDoubleLeafGap = 0.015;
constexpr double kShortestLeaf = 0.01;
// How near a run's end must come to the cabinet's end to meet its pilaster.
constexpr double kFrontEndReach = 0.01;

double halfFoot() { return gUnitsPerFoot / 2.0; }

// Panel kinds 7 and 14 count as door rows along with the door kinds, so a paneled side follows
// them too.
bool isDoorRowKind(int16_t kind)
{
    return cabFaceSpec::isDoorKind(kind) || kind == kDoorPanelKind || kind == kPanelKind;
}

// A leaf line along the sub-line: a straight copy of its segment, or for an
// arc the straight line of the arc's length along its chord.
pvector straightSegment(const Line& edge)
{
    pvector segment = edge.getBox();
    // A chord of zero length has no direction to lay the arc's length along, so such an arc keeps
    // its plain box line. Otherwise the result starts at the arc's start and runs past its end,
    // because an arc is longer than its chord.
    if (edge.isArc() && segment.getLength() > 0.0) {
        const Vector2 d = segment.getDirection(STARTV);
        segment = pvector(segment.getStart(), Vector2(d.dx, d.dy, edge.getLength()));
    }
    return segment;
}

} // namespace

// Kinds 12, 13 and 15 fall outside these ranges and get no leaf. Kind 3 is outside as well, but
// buildFaceSections lets it through on its own, so it is built without the vertical overlap.
bool cabinet::hasStyledKind(int16_t kind) { return (kind >= 4 && kind <= 11) || kind == 14 || (kind >= 16 && kind <= 18); }

// The first leaf gets side 1 for kinds 9 and 17 and side 0 otherwise. A second leaf of kind 10, 11
// or 18 gets side 1, opposite its first, while both leaves of kind 6 get 0.
int16_t cabinet::getLeafHingeSide(int16_t kind, bool secondLeaf)
{
    if (secondLeaf) {
        return kind == 9 || kind == 10 || kind == 11 || kind == 17 || kind == 18 ? 1 : 0;
    }
    return kind == 9 || kind == 17 ? 1 : 0;
}

// Heights are counted in fine increments above the floor elevation. A section's bottom is the top
// of the next item, so index + 1 is asked for even on the last section. With tops at 480 and 240
// and an overlap of 8, a styled section spans 488 to 232.
void cabinet::getSectionLeafSpan(int32_t index, double& upper, double& lower) const
{
    int32_t u = getFaceItemTop(index, kSectionFront);
    int32_t l = getFaceItemTop(index + 1, kSectionFront);
    const cabFaceSpec* front = getCabFace(kSectionFront);
    if (front != nullptr && hasStyledKind(front->getSectionKind(index))) {
        const int32_t overlap = getVerticalOverlay(kSectionFront);
        u += overlap;
        l -= overlap;
    }
    const double floorElevation = getFloorElevation();
    upper = floorElevation + u * gFineIncrement;
    lower = floorElevation + l * gFineIncrement;
}

// Status tells the caller what shaped the line: 0 for neither cause, 1 when it met a corner
// partner's front, 2 when just a pilaster shortened it. The line runs against the outline edges,
// so its start is cabinet end 1 and its finish is end 0.
pvector cabinet::getTrimmedFrontLine(int32_t& status, const polyLine* run) const
{
    status = 0;
    pvector line = getSide(kSectionFront).getReversed();
    if (run != nullptr) {
        const int32_t k = run->numEdges();
        if (k < 1) {
            return line;
        }
        const Location2 from = run->getLine(k - 1).getBox().getEndPoint(ENDV);
        const Location2 to = run->getLine(0).getBox().getStart();
        line = pvector(from, to);
        // A run of several edges, or a single arc, comes back as its untrimmed chord with status
        // 0; the cuts below work on one straight line.
        if (k > 1 || run->getLine(0).isArc()) {
            return line;
        }
    }
    const double inch = gRoundUnitsPerInch;
    const Vector2 ownFront = getFrontDirection();
    const pvector whole = getSide(kSectionFront).getReversed();
    for (int16_t end = 0; end < 2; ++end) {
        const cabinet* partner = getFrCorner(end);
        if (partner == nullptr) {
            // The fronts stop at a front pilaster standing at the end; a run
            // that ends short of the cabinet's end (a module) reaches no
            // pilaster there.
            const int16_t at = end == 1 ? STARTV : ENDV;
            const bool reachesEnd = line.getEndPoint(at).distanceTo(whole.getEndPoint(at)) <= kFrontEndReach;
            double width = 0.0;
            double centre = 0.0;
            if (reachesEnd && getFrontPilasterExtent(end, width, centre) != 0) {
                // A negative extension draws the end in, here by the pilaster's centre distance
                // plus half its width, which is its far edge.
                line.extendBy(end == 1 ? STARTV : ENDV, -(width / 2.0 + centre));
                // A 1 left by a corner partner at the other end must survive, because
                // buildFaceSections tests for it.
                if (status == 0) {
                    status = 2;
                }
            }
            continue;
        }
        bool parallel = false;
        const Location2 meet = line.intersect(partner->getSide(kSectionFront), parallel, 0.0001);
        if (parallel) {
            continue;
        }
        // b is the clearance kept from the point where the two front lines meet: 1.5 inches by
        // default, or the pull position plus half an inch when a pull kind is resolved.
        double b = 1.5 * inch;
        if (getResolvedPullKind(3, true) != 0) {
            b = getPullPosition(3, true) * gFineIncrement + 0.5 * inch;
        } else {
            const Vector2 theirs = partner->getFrontDirection();
            // For unit directions a product above 0.3 means the fronts lie within about 72 degrees
            // of parallel, as at a diagonal of 45 degrees (0.71). They then need no clearance,
            // while fronts near a right angle keep the 1.5 inches.
            if (std::fabs(ownFront.dx * theirs.dx + ownFront.dy * theirs.dy) > 0.3) {
                b = 0.0;
            }
        }
        // Distance and length are measured afresh for each end, so the second end works on the
        // line as the first one left it.
        const double d = line.distanceAlong(STARTV, meet);
        const double length = line.getLength();
        // The kept length is a whole number of inches.
        auto whole = [inch](double value) { return std::trunc(value / inch) * inch; };
        // At the start, d + b is what goes. With a length of 36 inches, d = 3 and b = 1.5, 31.5
        // would remain, which is cut to 31, so the start moves in by 5. At the finish d - b is
        // what stays: d = 34 keeps 32. A meeting point far enough outside the line cuts nothing.
        if (end == 1) {
            if (d + b > 0.0) {
                line.extendBy(STARTV, whole(length - (d + b)) - length);
            }
        } else if (d - b < length) {
            line.extendBy(ENDV, whole(d - b) - length);
        }
        // Set once the lines meet, even if nothing was cut off, and it replaces a 2 from a
        // pilaster at the other end.
        status = 1;
    }
    return line;
}

// edgeIndex is the run's place in the outline and frontStart the place of the first front run;
// after is 0 for the run that carries the pilaster at end 1.
void cabinet::buildFrontFaces(const BuildTarget& target, const polyLine& front, int32_t edgeIndex, int32_t after,
                              int32_t frontStart)
{
    const double td = getDoorThickness(true) * gFineIncrement;
    const double fs = getSeparation(1, kSectionFront, nullptr) * gFineIncrement;
    const double ff = getSeparation(0, kSectionFront, nullptr) * gFineIncrement;
    const double stile = getSeparation(4, kSectionFront, nullptr) * gFineIncrement;
    static constexpr int32_t kSideOfEdge[3] = {1, 2, 0};
    int32_t sideCode = edgeIndex >= 0 && edgeIndex < 3 ? kSideOfEdge[edgeIndex] : kSectionFront;
    // This test comes after the table so that a front run among the first three places gets the
    // front's code instead of an end's or the back's.
    if (edgeIndex >= frontStart) {
        sideCode = isCorner() ? kCornerFrontCode : kSectionFront;
    }
    if (cabinet3d::polylineLength(front) < halfFoot()) {
        return;
    }
    const uint8_t shape = getShapeClass();
    const bool radiusEnd = shape == 2 || shape == 10;
    const bool endCabinet = shape == 1 || shape == 9;
    const bool plainCorner = isCorner() && !hasDiagonalCornerFace();
    const bool two = hasOption(kTwoModules);
    const bool three = hasOption(kThreeModules);
    const double setOut = getDoorOverlay(2, kSectionFront) * gFineIncrement;
    const int32_t k = front.numEdges();
    for (int32_t j = 0; j < k; ++j) {
        if (front.isEdgeSlotEmpty(j) || !isFrontFaceEdge(front.getLine(j))) {
            continue;
        }
        // A normal cabinet's fronts stop where its front line is cut back
        // for a corner partner.
        double A = 0.0;
        // A and R are the lengths taken off the edge's start and finish. They gather trims, insets
        // and overlaps, and a negative value makes the leaves reach past the edge.
        double R = 0.0;
        int32_t status = 0;
        if (shape == 0 && edgeIndex >= frontStart) {
            const pvector trimmed = getTrimmedFrontLine(status, &front);
            if (status != 0) {
                // The trimmed line runs against the edge: its ends are taken
                // by where they fall along the edge.
                const pvector own = front.getLine(j).getBox();
                const double t0 = own.distanceAlong(STARTV, trimmed.getStart());
                const double t1 = own.distanceAlong(STARTV, trimmed.getEndPoint(ENDV));
                A = std::min(t0, t1);
                // On an edge of 36 inches whose trimmed line falls at 34 and 3, A becomes 3 and R
                // becomes 2.
                R = own.getLength() - std::max(t0, t1);
            }
            double top = 0.0;
            double bottom = 0.0;
            getBoxExtent(top, bottom);
            if (hasOption(kSectionPilastersToFloor)) {
                bottom = getFloorElevation() + getBottomHeight() * gFineIncrement;
            }
            if (edgeIndex == frontStart) {
                buildFrontPilaster(target, front, 0, top, bottom);
            }
            if (after == 0) {
                buildFrontPilaster(target, front, 1, top, bottom);
            }
        }
        // d numbers the front runs from 0, which tells the joints between modules or corner legs
        // from the cabinet's outer ends.
        const int32_t d = edgeIndex - frontStart;
        const double so = getSidewaysOverlay(kSectionFront) * gFineIncrement;
        double os = so;
        double of = so;
        if (radiusEnd) {
            // The neighbouring edges already supply part of the separation, so just the rest comes
            // off the arc: a separation of 1.5 beside an edge of 1 leaves 0.5.
            if (j > 0 && !front.isEdgeSlotEmpty(j - 1)) {
                A += fs - front.getLine(j - 1).getLength();
            }
            if (j + 1 < k && !front.isEdgeSlotEmpty(j + 1)) {
                R += ff - front.getLine(j + 1).getLength();
            }
        } else {
            if (j == 0) {
                // Two modules share the stile at their joint, so each gives up half of it; the
                // finish of the previous run takes the other half below.
                if (((two || three) && d == 1) || (three && d == 2)) {
                    A += stile / 2.0;
                } else if (plainCorner && d == 1) {
                    // At a plain corner the second leg's leaves start a door thickness in, leaving
                    // room for the first leg's doors, and without the overlap that would use up
                    // that room.
                    A += td;
                    os = 0.0;
                } else if (endCabinet && d == 1) {
                    // Where the two front runs of an end cabinet join there is neither inset nor
                    // overlap. A later run of shape 3, excluded by the next test, also skips the
                    // inset but keeps its overlap.
                    os = 0.0;
                } else if (!(shape == 3 && edgeIndex != frontStart)) {
                    A += fs;
                }
            }
            // The finish mirrors the start with the other separation, except that shape 3 has no
            // special case here.
            if (j == k - 1) {
                if (((two || three) && d == 0) || (three && d == 1)) {
                    R += stile / 2.0;
                } else if (plainCorner && d == 0) {
                    R += td;
                    of = 0.0;
                } else if (endCabinet && d == 0) {
                    of = 0.0;
                } else {
                    R += ff;
                }
            }
        }
        // Overlay fronts reach past their opening, inset fronts stay inside.
        A -= os;
        // The ends are now net: a separation of 1.5 inches with an overlay of 0.5 starts the leaf
        // 1 inch inside the edge.
        R -= of;
        const Line& sub = front.getLine(j);
        // A walk for the materials list has no model to bend, so its arcs take the straight
        // branch, where straightSegment still gives them the arc's full length.
        if (sub.isArc() && target.model != nullptr) {
            // The offset is made on a copy, so the run's own edge stays in place for its
            // neighbours and for the drawer boxes below.
            std::unique_ptr<Line> arc(sub.copyLine());
            arc->offsetSideways(setOut);
            if (!radiusEnd) {
                if (j != k - 1 && !front.isEdgeSlotEmpty(k - 1)) {
                    R -= front.getLine(k - 1).getLength();
                }
                if (j > edgeIndex && !front.isEdgeSlotEmpty(0)) {
                    A -= front.getLine(0).getLength();
                }
            }
            // The leaves are laid out flat on the x axis, beginning at R, the cut at the edge's
            // finish, to match the reversed line of the straight branch.
            const pvector layout(Location2(R, 0.0), Vector2(1.0, 0.0, arc->getLength() - A - R));
            MapToCurved mapping;
            mapping.beginAlongArc(target.model, static_cast<const cirArc*>(arc.get()));
            // The faces must be built between beginAlongArc and finish to be bent onto the arc.
            // Status goes in as 0, so kinds 10 and 11 stay double here.
            buildFaceSections(target, layout, 0, kSectionFront);
            mapping.finish(target.model);
        } else {
            pvector line = straightSegment(sub);
            line.offsetSideways(setOut);
            // Both cuts come before the reversal, while A still belongs to the line's start and R
            // to its finish.
            line.extendBy(STARTV, -A);
            line.extendBy(ENDV, -R);
            // The leaves are laid out from the finish end back to the start.
            line.reverse();
            buildFaceSections(target, line, status, sideCode);
        }
        // Drawer boxes are made for a model, not for the list. They get the whole opening, in the
        // edge's own direction, with the two cuts passed separately.
        if (target.model != nullptr && !hasNoSideSwitches()) {
            pvector opening = sub.getBox();
            opening.offsetSideways(setOut);
            buildDrawerBoxes(*target.model, opening, A, R);
        }
    }
}

void cabinet::buildFaceSections(const BuildTarget& target, const pvector& line, int32_t status, int32_t sideCode)
{
    const cabFaceSpec* front = getCabFace(kSectionFront);
    if (front == nullptr) {
        return;
    }
    for (int32_t i = 0; i < front->numSections(); ++i) {
        const int16_t kind = front->getSectionKind(i);
        if (!hasStyledKind(kind) && kind != kCuttingBoardKind) {
            continue;
        }
        double upper = 0.0;
        double lower = 0.0;
        getSectionLeafSpan(i, upper, lower);
        bool doubleLeaf = kind == 6 || kind == 18;
        if (kind == 10 || kind == 11) {
            // Kinds 10 and 11 become one leaf when a corner partner met the front and the line is
            // at most 25 inches. A line of 24 inches with status 2 still gets two leaves. The
            // small tolerance keeps a line of exactly 25 inches on the single side despite
            // rounding.
            doubleLeaf = !(status == 1 && line.getLength() <= 25.0 * gRoundUnitsPerInch + 1e-9);
        }
        if (doubleLeaf) {
            buildDoubleLeaf(target, line, upper, lower, kind, sideCode);
        } else {
            buildSection(target, line, upper, lower, getLeafHingeSide(kind, false), sideCode, kind);
        }
    }
}

// The line already includes the overlaps at its outer ends, so just the two inner edges are worked
// out here. Kind 6, or the stile option, puts a centre stile between the openings and lets both
// leaves overlap it.
void cabinet::buildDoubleLeaf(const BuildTarget& target, const pvector& line, double upper, double lower,
                              int16_t kind, int32_t sideCode)
{
    double gap = kDoubleLeafGap;
    double overlap = 0.0;
    if (kind == 6 || hasOption(kStileOrGroundCover)) {
        overlap = getSidewaysOverlay(kSectionFront) * gFineIncrement;
        gap = getSeparation(4, kSectionFront, nullptr) * gFineIncrement;
    }
    const Vector2 d = line.getDirection(STARTV);
    // With a length of 31, a stile of 2 and an overlap of 0.5, each leaf is 15 wide and the second
    // starts at 16, so it finishes exactly at 31.
    const double m = (line.getLength() - gap) / 2.0 + overlap;
    pvector first(line.getStart(), Vector2(d.dx, d.dy, std::fabs(m)));
    // When the stile leaves no width, the leaf is kept as a line running backwards, so its vector
    // still has a positive length.
    if (m < 0.0) {
        first = pvector(line.getStart(), Vector2(-d.dx, -d.dy, -m));
    }
    const double shift = m + gap - 2.0 * overlap;
    const Location2 secondStart(first.getStart().x + d.dx * shift, first.getStart().y + d.dy * shift);
    const pvector second(secondStart, first.getVector());
    buildSection(target, first, upper, lower, getLeafHingeSide(kind, false), sideCode, kind);
    buildSection(target, second, upper, lower, getLeafHingeSide(kind, true), sideCode, kind);
}

void cabinet::buildSection(const BuildTarget& target, const pvector& line, double upper, double lower,
                           int16_t hinge, int32_t sideCode, int16_t kind)
{
    // Also catches spans turned upside down, whose height is negative, so callers need not check
    // their heights first.
    if (upper - lower <= kShortestLeaf) {
        return;
    }
    // The model wins if the target has both. Hinge and side matter for faces alone; the list rows
    // are made without them.
    if (target.model != nullptr) {
        buildFront(*target.model, line, upper, lower, hinge, sideCode, kind);
    } else if (target.rows != nullptr) {
        addSectionRows(*target.rows, line, upper, lower, kind);
    }
}

namespace {

template <class Wanted>
int32_t countFrontSections(const cabFaceSpec* front, Wanted wanted)
{
    // A missing front spec ends the loop at once and counts as 0 sections.
    int32_t count = 0;
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        count += wanted(front->getSectionKind(i)) ? 1 : 0;
    }
    return count;
}

} // namespace

int32_t cabinet::countStyledSections() const { return countFrontSections(getCabFace(kSectionFront), hasStyledKind); }

int32_t cabinet::countDoorRows() const { return countFrontSections(getCabFace(kSectionFront), isDoorRowKind); }

// The panels stand in from both ends by the stile less the overlap, so a stile of 1.5 and an
// overlap of 0.5 give 1 inch. A full panel covers the side from end to end.
void cabinet::buildPaneledSide(const BuildTarget& target, const polyLine& run)
{
    if (cabinet3d::polylineLength(run) < halfFoot()) {
        return;
    }
    double inset = 0.0;
    if (!getMoreFlag(kFullPanelBit)) {
        inset = (getSeparation(4, kSectionFront, nullptr) - getSidewaysOverlay(kSectionFront)) * gFineIncrement;
    }
    for (int32_t j = 0; j < run.numEdges(); ++j) {
        if (run.isEdgeSlotEmpty(j)) {
            continue;
        }
        const Line& sub = run.getLine(j);
        const int32_t side = getEdgeSide(sub);
        if (sub.isArc() && target.model != nullptr) {
            // The inset is the same at both ends, so the direction of the layout does not change
            // where the panel falls.
            const pvector layout(Location2(inset, 0.0), Vector2(1.0, 0.0, sub.getLength() - 2.0 * inset));
            MapToCurved mapping;
            mapping.beginAlongArc(target.model, static_cast<const cirArc*>(&sub));
            buildPanels(target, layout, side);
            mapping.finish(target.model);
            continue;
        }
        pvector line = straightSegment(sub);
        line.extendBy(STARTV, -inset);
        line.extendBy(ENDV, -inset);
        line.reverse();
        buildPanels(target, line, side);
    }
}

void cabinet::buildPanels(const BuildTarget& target, const pvector& line, int32_t sideCode)
{
    // The full panel is decided first, so it is built even when the front has no styled sections;
    // the other forms take their heights from those sections.
    if (getMoreFlag(kFullPanelBit)) {
        buildFullPanel(target, line, sideCode);
        return;
    }
    if (countStyledSections() == 0) {
        return;
    }
    // A drawer above one door row gives a single panel over both heights, while two door rows give
    // a panel each.
    if (countDoorRows() < 2) {
        buildSinglePanel(target, line, sideCode);
    } else {
        buildPanelPerDoorRow(target, line, sideCode);
    }
}

void cabinet::buildFullPanel(const BuildTarget& target, const pvector& line, int32_t sideCode)
{
    double top = 0.0;
    double bottom = 0.0;
    getBoxExtent(top, bottom);
    const bool pilasters = getResolvedPullKind(kSectionFrontPilasterSlot, true) != 0 ||
                           getResolvedPullKind(kSectionCornerPilasterSlot, true) != 0;
    // An end panel goes down to the bottom height only with flat sides and no pilasters; the back
    // needs the toe area option instead and does not look at pilasters.
    const bool endToFloor = (sideCode == 0 || sideCode == 1) && hasOption(kEndPanelsToFloor) &&
                            hasOption(kFlatSides) && !pilasters;
    const bool backToFloor = sideCode == 2 && hasOption(kFlatSides) && hasOption(kBackToeArea);
    if (endToFloor || backToFloor) {
        bottom = getFloorElevation() + getBottomHeight() * gFineIncrement;
    }
    buildSection(target, line, top, bottom, sideCode == kRightSide ? 0 : 1, sideCode, kPanelKind);
}

void cabinet::buildSinglePanel(const BuildTarget& target, const pvector& line, int32_t sideCode)
{
    double boxTop = 0.0;
    double boxBottom = 0.0;
    getBoxExtent(boxTop, boxBottom);
    // The range starts inside out, low at the box's top and high at its bottom, so the first
    // styled section sets it. If there is none, high - low stays negative and no panel is built.
    double low = boxTop;
    double high = boxBottom;
    const cabFaceSpec* front = getCabFace(kSectionFront);
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        if (!hasStyledKind(front->getSectionKind(i))) {
            continue;
        }
        double upper = 0.0;
        double lower = 0.0;
        getSectionLeafSpan(i, upper, lower);
        low = std::min(low, lower);
        high = std::max(high, upper);
    }
    if (high - low <= kShortestLeaf) {
        return;
    }
    buildSection(target, line, high, low, sideCode == kRightSide ? 0 : 1, sideCode, kPanelKind);
}

// The spans come from getSectionLeafSpan, as for the front's own leaves, so the panels line up
// with the doors. Heights of other rows, such as drawers, stay without a panel.
void cabinet::buildPanelPerDoorRow(const BuildTarget& target, const pvector& line, int32_t sideCode)
{
    const cabFaceSpec* front = getCabFace(kSectionFront);
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        if (!isDoorRowKind(front->getSectionKind(i))) {
            continue;
        }
        double upper = 0.0;
        double lower = 0.0;
        getSectionLeafSpan(i, upper, lower);
        buildSection(target, line, upper, lower, sideCode == kRightSide ? 0 : 1, sideCode, kPanelKind);
    }
}
