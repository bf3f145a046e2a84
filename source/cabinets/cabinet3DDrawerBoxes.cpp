// The drawer boxes behind a cabinet's drawer fronts: two sides, a back and
// a bottom of half-inch board behind each drawer opening, two for a double
// drawer, none under a fixture overhanging a neighbour.
#include <algorithm>
#include <cmath>

#include "cabinets/CounterTop.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cad/PolyLineFaces.h"
#include "foundation/Units.h"

namespace {

// Walks the sections of the front, picks out the drawer openings and passes a front line with an
// upper and a lower height to buildDrawerBox, which adds the slabs to the model. A box takes its
// width from that line, less insets and clearances, and its depth from the cabinet's depth line.
// Board and clearance sizes are in inches and are scaled by drawerInch(); heights and separations
// read from the cabinet are scaled by gFineIncrement, so the two kinds must not be mixed unscaled.
constexpr double kDrawerBoard = 0.5;
constexpr double kDrawerBottom = 0.25;
constexpr double kDrawerEndClearance = 0.75;
constexpr double kDrawerRootTwo = 1.414213562;

double drawerInch() { return gRoundUnitsPerInch; }

Location2 drawerMove(const Location2& p, const Vector2& unit, double distance)
{
    return Location2(p.x + unit.dx * distance, p.y + unit.dy * distance);
}

} // namespace

// Returns the number of front sections, not of boxes built; without a face on side 3 that is 0.
int32_t cabinet::buildDrawerBoxes(plan3D& model, const pvector& faceLine, double leftInset, double rightInset)
{
    const cabFaceSpec* front = getCabFace(3);
    const int32_t count = front != nullptr ? front->numSections() : 0;
    const double floorElevation = getFloorElevation();
    for (int32_t i = 0; i < count; ++i) {
        int32_t top = 0;
        int32_t bottom = 0;
        const int16_t kind = getFrontSectionSpan(i, top, bottom);
        if (kind == -1) {
            break;
        }
        if (kind != 5 && kind != 6) {
            continue;
        }
        // A quarter inch is left free above and below, so a 6-inch opening takes a box 5.5 inches
        // high.
        const double upper = floorElevation + top * gFineIncrement - 0.25 * drawerInch();
        const double lower = floorElevation + bottom * gFineIncrement + 0.25 * drawerInch();
        // Drawers near the top stay out under a fixture overhanging a side.
        if (upper > floorElevation + getTopHeight() * gFineIncrement - 12.0 * drawerInch() &&
            (hasOverhangingFixture(0) || hasOverhangingFixture(1))) {
            continue;
        }
        // The two lines overlap by the centre stile, so that the same insets serve both boxes.
        // With a length of 36, a stile of 2 and insets of 2, the lines run 0 to 19 and 17 to 36,
        // which leaves openings of 2 to 17 and 19 to 34.
        if (kind == 6) {
            const double length = faceLine.getLength();
            const double stile = getSeparation(4, 3, nullptr) * gFineIncrement;
            const Vector2 d = faceLine.getDirection(STARTV);
            const Location2 start = faceLine.getStart();
            buildDrawerBox(model, pvector(start, Vector2(d.dx, d.dy, (length + stile) / 2.0)), leftInset, rightInset,
                           upper, lower);
            const Location2 second = drawerMove(start, d, (length - stile) / 2.0);
            buildDrawerBox(model, pvector(second, Vector2(d.dx, d.dy, length - (length - stile) / 2.0)), leftInset,
                           rightInset, upper, lower);
        } else {
            buildDrawerBox(model, faceLine, leftInset, rightInset, upper, lower);
        }
    }
    return count;
}

void cabinet::buildDrawerBox(plan3D& model, const pvector& frontLine, double leftInset, double rightInset,
                             double upper, double lower)
{
    const uint8_t shape = getShapeClass();
    if (shape == 2 || shape == 3 || shape == 10) {
        return;
    }
    const double inch = drawerInch();
    // What the box depth loses to the panel and a half-inch gap; a 24-inch depth line and a
    // half-inch panel leave 23 inches.
    double d0 = getPanelThickness() + 0.5 * inch;
    if (shape == 5) {
        d0 += getFlatCornerWidth(false) * gFineIncrement / kDrawerRootTwo;
    }
    const pvector& reference = getDepthLine();
    const Vector2 d = reference.getDirection(STARTV);
    const Vector2 back(-d.dx, -d.dy, 1.0);
    double depth = std::round(reference.getLength() / gFineIncrement) * gFineIncrement - d0;
    // A diagonal corner face gets depth 0 here and so drops out at the depth test below.
    if (isCorner()) {
        depth = hasDiagonalCornerFace() ? 0.0 : getCornerSize() - d0;
    }
    const Vector2 along = frontLine.getDirection(STARTV);
    bool cutAtBack = false;
    if (shape == 1 || shape == 5 || shape == 9) {
        // The dot product is the cosine of the angle between the two directions, so a face line
        // less than 60 degrees off the depth direction gets no box.
        if (std::fabs(along.dot(back)) > 0.5) {
            return;
        }
        cutAtBack = true;
    } else if (shape == 4) {
        cutAtBack = true;
    } else if (!isCorner()) {
        // The depth direction turned a quarter clockwise.
        const Vector2 turned(back.dy, -back.dx, 1.0);
        if (along.dot(turned) > 0.001) {
            return;
        }
    }
    if (!(depth > 0.0)) {
        return;
    }
    const double length = frontLine.getLength();
    const double from = leftInset + kDrawerEndClearance * inch;
    const double to = length - rightInset - kDrawerEndClearance * inch;
    // There must be more room than the two side boards take up, or the sides would touch or
    // overlap.
    if (!(to - from > 2.0 * kDrawerBoard * inch)) {
        return;
    }
    const double setBack = hasOption(kDoorsInset) ? getDoorThickness(true) * gFineIncrement : gFineIncrement;
    const Location2 start = drawerMove(drawerMove(frontLine.getStart(), along, from), back, setBack);
    const Location2 end = drawerMove(drawerMove(frontLine.getStart(), along, to), back, setBack);
    const Location2& s = reference.getStart();
    // A side runs back the box depth, or only to the cabinet's back.
    auto sideLength = [&](const Location2& p) {
        if (!cutAtBack) {
            return depth;
        }
        // Distance of the point from the start of the depth line, measured along it; the line runs
        // from the back towards the front.
        const double toBack = (p.x - s.x) * d.dx + (p.y - s.y) * d.dy;
        return std::max(0.0, std::min(depth, toBack));
    };
    const double board = kDrawerBoard * inch;
    const Vector2 inward(along.dx, along.dy, 1.0);
    const Vector2 outward(-along.dx, -along.dy, 1.0);
    const double leftLength = sideLength(start);
    const double rightLength = sideLength(end);
    const pvector left(start, Vector2(back.dx, back.dy, leftLength));
    // The inner line runs the opposite way, so its start lies across the board from the end of the
    // outer line.
    pvector leftInner = left.getReversed();
    leftInner.setEnds(drawerMove(leftInner.getStart(), inward, board), drawerMove(leftInner.getEndPoint(ENDV), inward, board));
    buildSlabBetween(model, upper, lower, kSurfaceDrawerFront, left, leftInner);
    const pvector right(end, Vector2(back.dx, back.dy, rightLength));
    pvector rightInner = right.getReversed();
    rightInner.setEnds(drawerMove(rightInner.getStart(), outward, board),
                       drawerMove(rightInner.getEndPoint(ENDV), outward, board));
    // Wound the other way round than the left side.
    buildSlabBetween(model, upper, lower, kSurfaceDrawerFront, rightInner, right);
    const Location2 leftBack = left.getEndPoint(ENDV);
    const Location2 rightBack = right.getEndPoint(ENDV);
    const Vector2 across(rightBack.x - leftBack.x, rightBack.y - leftBack.y);
    // The back stands between the two side boards, hence one board thickness in from both ends.
    // When the sides differ in length it runs at a slant.
    const Location2 backStart = drawerMove(leftBack, across, board);
    const Location2 backEnd = drawerMove(rightBack, across, -board);
    const pvector backLine(backStart, backEnd);
    const pvector backInner(drawerMove(backEnd, d, board), drawerMove(backStart, d, board));
    buildSlabBetween(model, upper, lower, kSurfaceDrawerFront, backInner, backLine);
    CounterTop floorBoard;
    // The bottom fills the space inside the sides and in front of the back, and its front edge
    // lies on the line joining the front ends of the sides.
    floorBoard.setFromPoints({drawerMove(start, inward, board), drawerMove(end, outward, board),
                              backInner.getStart(), backInner.getEndPoint(ENDV)},
                             false, true);
    addSlab(model, floorBoard, kSurfaceDrawerFront, lower + (kDrawerBoard + kDrawerBottom) * inch,
            kDrawerBottom * inch, static_cast<int16_t>(FaceRequest::kTop | FaceRequest::kBottom | FaceRequest::kSides));
}
