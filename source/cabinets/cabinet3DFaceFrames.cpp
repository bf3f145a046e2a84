// The face frame of a cabinet face that carries front sections: two end
// stiles, a centre stile for double doors and drawers, fillers beside a
// narrower appliance, and panels over blank sections; each a box strip.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cabinets/CabinetChains.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

// Turns one face of the cabinet outline into box strips and returns how many were built. It first
// settles how far the end stiles reach in from the two ends of the face, then adds them, closes
// the covered part, and walks the sections from the top for centre stiles, fillers and blank
// panels. All of these go through the piece lambda, with distances measured along the face chain.
// A side other than the front borrows the front's specification for the duration, so the restore
// at the end has to be reached.
constexpr uint32_t kFrameTwoModules = 0x40000;
constexpr uint32_t kFrameThreeModules = 0x80000;

bool isDoubleDoorKind(int16_t kind) { return kind == 10 || kind == 11 || kind == 18; }

} // namespace

int32_t cabinet::buildFaceFrame(const FaceFrameRequest& request)
{
    // A null or empty face throws, while a missing model, inner outline or front specification
    // just yields 0 pieces.
    if (request.face == nullptr) {
        VIX_THROW(kVixNullPointer, "poly");
    }
    const Line* first = request.face->getFirstLine();
    if (first == nullptr) {
        VIX_THROW(kVixNullPointer, "poly->getLine(0)");
    }
    if (request.model == nullptr || request.inner == nullptr || getCabFace(3) == nullptr) {
        return 0;
    }
    const int16_t side = getEdgeSide(*first);
    // Another side is framed like the front while it is built.
    std::unique_ptr<cabFaceSpec> lent;
    const bool lending = side != 3 && side >= 0 && side < ALLSIDES;
    if (lending) {
        // The pointer kept here goes back to the side at the end, so a return added in between
        // would have to restore it first.
        lent = copyCabFace(3, side);
    }
    const int16_t faceSide = lending ? side : 3;
    double top = 0.0;
    double bottom = 0.0;
    getBoxExtent(top, bottom);
    const std::vector<Location2> chain = cabinet3d::chainOf(*request.face);
    const double length = cabinet3d::chainLength(chain);
    bool isFirst = true;
    bool isLast = true;
    const bool plainCorner = isCorner() && !hasDiagonalCornerFace();
    const uint8_t shape = getShapeClass();
    // A front may be spread over several edges, and the full end stiles belong to its outermost
    // ends. With three modules starting at edge 4, edge 4 is the first and edge 6 the last.
    if (side == 3) {
        isFirst = request.edgeIndex == request.frontStart;
        if (hasOption(kFrameTwoModules)) {
            isLast = request.edgeIndex == request.frontStart + 1;
        } else if (hasOption(kFrameThreeModules)) {
            isLast = request.edgeIndex == request.frontStart + 2;
        } else {
            isLast = request.edgeIndex != request.frontStart || (!plainCorner && shape != 1 && shape != 9);
        }
    }
    const double stile = getSeparation(4, faceSide, nullptr) * gFineIncrement;
    double left = getSeparation(1, faceSide, nullptr) * gFineIncrement;
    double right = length - getSeparation(0, faceSide, nullptr) * gFineIncrement;
    // At an inner joint of the front, shapes 1 and 9 leave nothing, a plain corner leaves a door
    // thickness, and the rest leave half a stile, so that two adjoining edges make up a whole one.
    const double reduced =
        plainCorner || shape == 1 || shape == 9 ? (shape == 1 || shape == 9 ? 0.0 : getDoorThickness(true) * gFineIncrement)
                                                : stile / 2.0;
    if (!isFirst) {
        left = reduced;
    }
    if (!isLast) {
        right = length - reduced;
    }
    // A front cut short at a neighbour or a pilaster: the end stiles reach
    // over the part of the face left out of the cut line.
    const int16_t firstTag = getEdgeTag(*first);
    if ((side == 3 || firstTag == 3) && request.face->numEdges() == 1 && !first->isArc()) {
        int32_t status = 0;
        const pvector trimmed = getTrimmedFrontLine(status, request.face);
        if (status != 0) {
            const pvector along = first->getBox();
            const double a = along.distanceAlong(STARTV, trimmed.getStart());
            const double b = along.distanceAlong(STARTV, trimmed.getEndPoint(ENDV));
            // The trimmed line may run either way along the face, so its ends are sorted first. A
            // cut from 3 to 36 on a face 36 long widens the left stile by 3 and leaves the right
            // one as it is.
            const double fromStart = std::min(a, b);
            const double toEnd = length - std::max(a, b);
            if (fromStart > 0.0) {
                left += fromStart;
            }
            if (toEnd > 0.0) {
                right -= toEnd;
            }
        }
    }
    const double floorBottom = getFloorElevation() + getBottomHeight() * gFineIncrement;
    double leftBottom = bottom;
    double rightBottom = bottom;
    // Beside an exposed side the end stile runs down to the cabinet's bottom height instead of
    // stopping at the bottom of the box.
    if (hasPlainFlatSides()) {
        if (isFirst && isSideExposedBeside(3, 1)) {
            leftBottom = floorBottom;
        }
        if (isLast && isSideExposedBeside(3, 0)) {
            rightBottom = floorBottom;
        }
    }
    const Location2 faceStart = chain.front();
    const Location2 innerStart = cabinet3d::chainOf(*request.inner).front();
    // Both ends of a strip use this one direction, from the face to the inner outline, which keeps
    // the ends parallel.
    const Vector2 across(innerStart.x - faceStart.x, innerStart.y - faceStart.y);
    int32_t built = 0;
    auto piece = [&](double from, double to, double high, double low) {
        StripRequest strip;
        strip.model = request.model;
        strip.kind = kSurfaceBox;
        strip.start = from;
        strip.end = to;
        strip.top = high;
        strip.bottom = low;
        strip.startDirection = across;
        strip.endDirection = across;
        strip.outline = request.face;
        strip.inner = request.inner;
        strip.mode = 2;
        strip.clamp = true;
        built += buildOutlineStrip(strip) > 0 ? 1 : 0;
    };
    const double oneStep = 1.0 / 16.0 * gRoundUnitsPerInch;
    // Separations of up to a sixteenth of an inch count as no frame, and the end stiles are then
    // left out.
    const bool framed = getSeparation(1, 3, nullptr) * gFineIncrement > oneStep ||
                        getSeparation(0, 3, nullptr) * gFineIncrement > oneStep || stile > oneStep;
    if (framed) {
        piece(-request.insets[0], left, top, leftBottom);
        piece(right, length + request.insets[1], top, rightBottom);
    }
    // The part of the front a partner across an end covers is closed, up
    // to the stiles where they stand.
    if (side == 3 || side == 2 || firstTag == 3) {
        const std::pair<double, double> open(framed ? left : 0.0, framed ? right : length);
        buildExposedSideRemainder(*request.model, kSurfaceBox, side, *request.face, *request.inner, &open);
    }
    const cabFaceSpec* face = getCabFace(faceSide);
    const int32_t count = face != nullptr ? face->numSections() : 0;
    const double floorElevation = getFloorElevation();
    double e = floorElevation + getFaceItemTop(0, faceSide) * gFineIncrement;
    double m = -DBL_MAX;
    double b = 0.0;
    // The bottom of the section the centre stile or the fillers belong to:
    // each piece spans its own section only, not the sections below it.
    double previousBottom = 0.0;
    int16_t previousKind = 2;
    const baseSymbol* previousSymbol = nullptr;
    bool fillerOpen = false;
    // One pass more than there are sections: the last, with kind -1, builds what is still pending
    // for the final section and for an open run of blanks.
    for (int32_t i = 0; i <= count; ++i) {
        const int16_t kind = i < count ? face->getSectionKind(i) : int16_t(-1);
        const double size = i < count ? face->getSectionSize(i) * gFineIncrement : 0.0;
        // Blank sections in a row merge into one panel. A blank from 30 down to 24 and the next
        // from 24 down to 20 give b = 30 and e = 20. The section before them stays pending
        // meanwhile.
        if (kind == 2 || kind == 12) {
            const double sectionTop = floorElevation + getFaceItemTop(i, faceSide) * gFineIncrement;
            e = sectionTop - size;
            if (!fillerOpen) {
                b = sectionTop;
                fillerOpen = true;
            }
            continue;
        }
        // Double doors get a centre stile only with the option set, kind 6 regardless of it.
        if ((isDoubleDoorKind(previousKind) && hasOption(kStileOrGroundCover)) || previousKind == 6) {
            const double c = (left + right) / 2.0;
            piece(c - stile / 2.0, c + stile / 2.0, m, previousBottom);
        } else if (previousKind == 15 && previousSymbol != nullptr) {
            const double width = previousSymbol->getDimension(0) * previousSymbol->getScale(0);
            // The opening left over beside the appliance is shared equally: 33 inches around a
            // 30-inch one gives two fillers of 1.5 inches. Gaps of a tenth of an inch or less stay
            // open.
            const double g = (right - left - width) / 2.0;
            if (g > 0.1 * gRoundUnitsPerInch) {
                piece(left, left + g, m, previousBottom);
                piece(right - g, right, m, previousBottom);
            }
        }
        // Saved only after the pieces of the section before have been built from the old values.
        if (i < count) {
            m = floorElevation + getFaceItemTop(i, faceSide) * gFineIncrement;
            previousBottom = m - size;
            previousKind = kind;
            previousSymbol = face->getSectionSymbol(i);
        }
        if (fillerOpen) {
            fillerOpen = false;
            if (b - e > oneStep + 0.001) {
                piece(left, right, b, e);
            }
        }
    }
    if (lending) {
        // Ownership passes back to the cabinet along with the side's own specification.
        setCabFace(side, lent.release());
    }
    return built;
}
