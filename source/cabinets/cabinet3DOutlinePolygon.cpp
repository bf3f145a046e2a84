// The outline polygon every 3D builder of a cabinet starts from: the box,
// toe-kick or countertop footprint, offset for its part, cleaned of short
// edges, reshaped at shaped ends, with its edges marked against walls,
// covered by neighbours or carrying fronts, and split into simple pieces.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

namespace {

constexpr double kPolygonMinOffset = 0.001;
constexpr double kPolygonShortEdge = 0.02;
constexpr double kPolygonAngledShortEdge = 0.5;
constexpr double kPolygonCoverTolerance = 0.01;
constexpr int16_t kPolygonLeft = 0;
constexpr int16_t kPolygonRight = 1;
constexpr int16_t kPolygonFront = 3;
constexpr double kPolygonQuarterPi = 0.78539816339744830962;

// The side each edge index of the outline looks at for its neighbour.
constexpr std::array<int16_t, 6> kPolygonSideOrder{1, 2, 0, 3, 4, 5};
constexpr std::array<int16_t, 6> kPolygonShapedSideOrder{2, 0, 3, 3, 4, 5};

} // namespace

int32_t cabinet::getToeKickInset() const
{
    const int32_t a = static_cast<int32_t>(0.75 * gStepsPerInch);
    const bool flat = hasOption(kFlatSides);
    const int32_t f = hasOption(kBackToeArea) || getNearWall(2) != nullptr ? 1 : 2;
    int32_t r = 2;
    if (flat || getNearWall(0) != nullptr) {
        --r;
    }
    if (flat || getNearWall(1) != nullptr) {
        --r;
    }
    const int32_t depth = getToeKickDepth(true);
    if (r > 0) {
        return std::min(depth, std::max(0, (getWidth() - 2 * a) / r));
    }
    const int32_t boxDepth = static_cast<int32_t>(std::lround(getDepthLine().getLength() / gFineIncrement));
    return std::min(depth, std::max(0, (boxDepth - 2 * a) / f));
}

double cabinet::getCornerOffsetFactor() const
{
    // The half angle the offset turns through where the diagonal face (an
    // arc bowed out by the second depth) meets the end of a wing.
    if (!isCorner()) {
        return 0.0;
    }
    const double depth = std::lround(getDepthLine().getLength() / gFineIncrement) * gFineIncrement;
    const double w = std::sqrt(2.0) * (depth - getCornerSize());
    if (std::fabs(w) <= 0.0001) {
        return 0.0;
    }
    // An L-shaped box cabinet's second depth bows no face.
    const double c = getKind() >= kShelf || hasDiagonalCornerFace() ? getShapeParam(0) * gFineIncrement : 0.0;
    return std::tan((kPolygonQuarterPi - 2.0 * std::atan(-c / (w / 2.0))) / 2.0);
}

std::unique_ptr<CounterTop> cabinet::getOutline(int32_t kind, int32_t& frontStart, int32_t& frontCount,
                                                std::vector<std::unique_ptr<CounterTop>>* pieces) const
{
    if (pieces != nullptr) {
        pieces->clear();
    }
    if (kind != kSurfaceBox) {
        // A box that collapses to an edge has no toe kick or countertop
        // either: offsetting its outline first would spread a top of twice
        // the overhang over a cabinet that is not there.
        int32_t bodyFrontStart = 0;
        int32_t bodyFrontCount = 0;
        if (getOutline(kSurfaceBox, bodyFrontStart, bodyFrontCount, nullptr) == nullptr) {
            return nullptr;
        }
    }
    std::unique_ptr<CounterTop> outline = makeBoxOutline(kind);
    int32_t count = outline->numEdges();
    const double shortest =
        getShapeClass() == 4 && kind != kSurfaceCountertop ? kPolygonAngledShortEdge : kPolygonShortEdge;
    double offset = 0.0;
    if (kind == kSurfaceToeKick) {
        offset = -getToeKickInset() * gFineIncrement;
    } else if (kind == kSurfaceCountertop && getKind() == kBase) {
        offset = getCountertopOverhang(true) * gFineIncrement;
    }
    if (std::fabs(offset) > kPolygonMinOffset) {
        outline->offsetOutline(offset);
    }
    if (kind == kSurfaceToeKick && getShapeClass() == 5) {
        trimBowFrontToeKick(outline.get(), std::fabs(offset));
    }
    // Where a corner cabinet's diagonal face meets a neighbour, the offset
    // face and the neighbour's offset front cross beyond the end they share
    // (the ends against each other are hidden and stay): the corner
    // cabinet's end moves out to that crossing and the neighbour's side in
    // to it, so that the two tops or toe kicks meet there. The neighbour's
    // side is then left out of the fitting.
    bool fitSkip[2] = {false, false};
    if (std::fabs(offset) > kPolygonMinOffset) {
        if (hasDiagonalCornerFace()) {
            const double factor = getCornerOffsetFactor();
            if (getAgainstCabinet(kPolygonFront) != nullptr) {
                outline->moveEdge(3, -factor * offset, 0);
            }
            if (getAgainstCabinet(kPolygonRight) != nullptr) {
                outline->moveEdge(0, -factor * offset, 0);
            }
        } else if (getShapeClass() == 0 && !isCorner()) {
            for (const int16_t side : {kPolygonLeft, kPolygonRight}) {
                const cabinet* neighbour = getAgainstCabinet(side);
                if (neighbour != nullptr && neighbour->hasDiagonalCornerFace()) {
                    outline->moveEdge(side == kPolygonLeft ? 2 : 0, neighbour->getCornerOffsetFactor() * offset, 0);
                    fitSkip[side] = true;
                }
            }
        }
    }
    if (outline->removeShortEdges(shortest, 0.0, 0.0, true)) {
        --count;
    }
    if (outline->numEdges() <= 1) {
        return nullptr;
    }
    for (Line* edge : outline->getEdges()) {
        setHiddenEdge(*edge, false);
    }
    const std::array<int16_t, 6>* order = &kPolygonSideOrder;
    if (hasPlainEnds()) {
        if (kind == kSurfaceCountertop && !isCorner()) {
            fitOutlineToNeighbours(*outline, kSurfaceCountertop, 0.0, 0, fitSkip);
        }
        frontStart = isCorner() ? 4 : outline->numEdges() - 1;
        frontCount = 0;
    } else {
        frontStart = 2;
        frontCount = 0;
        std::unique_ptr<CounterTop> shaped = makeEndOutline(*outline, kind, frontStart, frontCount);
        if (shaped != nullptr) {
            outline = std::move(shaped);
        }
        const uint8_t shape = getShapeClass();
        if (shape == 3 || shape == 9 || shape == 10) {
            order = &kPolygonShapedSideOrder;
        }
    }
    const std::vector<Line*> edges = outline->getEdges();
    for (int32_t i = 0; i < frontStart && i < int32_t(edges.size()); ++i) {
        const int16_t s = (*order)[size_t(std::min(i, 5))];
        lobject* against = s < ALLSIDES ? getNearWall(s) : nullptr;
        const bool attached = s < SIDES && getSideNeighbour(s) != nullptr;
        if (dynamic_cast<Wall*>(against) != nullptr && (s >= 2 || !attached)) {
            edges[size_t(i)]->setTag(edges[size_t(i)]->getTag() | kEdgeAgainstWall);
        } else if (const auto* neighbour = dynamic_cast<const cabinet*>(against);
                   neighbour != nullptr && getKind() >= kShelf) {
            // A shelf, soffit or partition hidden along its whole side by a
            // neighbour at least as high and as low.
            const pvector mine = getSide(s);
            const pvector theirs = neighbour->getSide(getAgainstSide(s));
            const double a = mine.distanceAlong(STARTV, theirs.getStart());
            const double b = mine.distanceAlong(STARTV, theirs.getEndPoint(ENDV));
            const double low = std::min(a, b);
            const double high = std::max(a, b);
            if (low <= kPolygonCoverTolerance && high >= mine.getLength() - kPolygonCoverTolerance &&
                neighbour->getTopHeight() >= getTopHeight() && neighbour->getBottomHeight() <= getBottomHeight()) {
                edges[size_t(i)]->setTag(edges[size_t(i)]->getTag() | kEdgeCovered);
            }
        }
    }
    const bool backFront = hasFrontOnBack();
    const uint8_t shape = getShapeClass();
    for (int32_t i = 0; i < int32_t(edges.size()); ++i) {
        Line& edge = *edges[size_t(i)];
        bool front = false;
        if (i < frontStart) {
            front = backFront && getEdgeTag(edge) == 2;
        } else if (shape == 2 || shape == 3 || shape == 10) {
            front = edge.which() == 40;
        } else {
            front = true;
        }
        setFrontFaceEdge(edge, front);
    }
    (void)count;
    // The pieces that do not cross themselves, of positive area and with a
    // first edge of length.
    std::vector<polyLine*> crossingParts;
    outline->splitSelfIntersecting(crossingParts);
    // The outline itself stays the first piece.
    std::vector<std::unique_ptr<polyLine>> split;
    polyLine* whole = outline.get();
    split.emplace_back(outline.release());
    for (polyLine* part : crossingParts) {
        if (part != whole) {
            split.emplace_back(part);
        }
    }
    std::unique_ptr<CounterTop> first;
    const double elevation = getFloorElevation() + getTopHeight() * gFineIncrement;
    const double thickness = (getTopHeight() - getBottomHeight()) * gFineIncrement;
    for (std::unique_ptr<polyLine>& piece : split) {
        const Line* firstEdge = piece->getFirstLine();
        if (piece->getEdges().size() <= 1 || firstEdge == nullptr || !(firstEdge->getLength() >= kPolygonShortEdge) ||
            !(piece->getSignedArea() > 0.0)) {
            continue;
        }
        auto kept = std::make_unique<CounterTop>();
        kept->copyEdgesFrom(*piece);
        kept->setClosed(true);
        kept->setElevation(elevation);
        kept->setThickness(thickness);
        if (first == nullptr) {
            first = std::make_unique<CounterTop>();
            first->copyEdgesFrom(*kept);
            first->setClosed(true);
            first->setElevation(elevation);
            first->setThickness(thickness);
        }
        if (pieces == nullptr) {
            break;
        }
        pieces->push_back(std::move(kept));
    }
    return first;
}

namespace {

constexpr double kCornerRootTwo = 1.414213562;
constexpr double kCornerShortestCut = 0.1;
constexpr int kCornerPilasterHardware = 4;
constexpr int kPilasterWidthPosition = 3;

double cornerDistanceToSegment(const pvector& segment, const Location2& p)
{
    const double t = std::clamp(segment.distanceAlong(STARTV, p), 0.0, segment.getLength());
    return segment.getPointAlong(t, STARTV).distanceTo(p);
}

} // namespace

pvector cabinet::getCornerCut(const polyLine& outline, int32_t index, double width, bool& failed) const
{
    failed = true;
    const int32_t n = outline.numEdges();
    if (n < 3 || index < 0 || index >= n) {
        return pvector();
    }
    const Line& previous = outline.getLine(outline.prevIndex(index));
    const Line& edge = outline.getLine(index);
    const int16_t before = getEdgeSide(previous);
    const int16_t after = getEdgeSide(edge);
    if (before == after || getEdgeTag(previous) >= 4 || getEdgeTag(edge) >= 4) {
        return pvector();
    }
    const Location2 corner = edge.getStart();
    for (const int16_t side : {before, after}) {
        lobject* against = side >= 0 && side < ALLSIDES ? getNearWall(side) : nullptr;
        if (dynamic_cast<Wall*>(against) != nullptr || (side < SIDES && getSideNeighbour(side) != nullptr)) {
            return pvector();
        }
        if (const auto* neighbour = dynamic_cast<const cabinet*>(against); neighbour != nullptr) {
            const pvector facing = neighbour->getSide(getAgainstSide(side));
            if (cornerDistanceToSegment(facing, corner) < width / kCornerRootTwo) {
                return pvector();
            }
        }
    }
    const Vector2 in = edge.getDirection(STARTV);
    const Vector2 out = previous.getDirection(STARTV);
    if (std::fabs(in.dot(out)) > 0.01) {
        return pvector();
    }
    // The cut stands square to the corner's bisector, half its length in
    // from the corner.
    const Vector2 bisector(in.dx - out.dx, in.dy - out.dy);
    const Location2 middle(corner.x + bisector.dx * width / 2.0, corner.y + bisector.dy * width / 2.0);
    const pvector cut(middle, Vector2(-bisector.dy, bisector.dx, 1.0));
    bool parallelA = false;
    bool parallelB = false;
    const Location2 a = cut.intersect(previous.getPvector(), parallelA, 1e-9);
    const Location2 b = cut.intersect(edge.getPvector(), parallelB, 1e-9);
    if (parallelA || parallelB || !previous.getPvector().isWithinSpan(a) || !edge.getPvector().isWithinSpan(b) ||
        a.distanceTo(b) < kCornerShortestCut) {
        return pvector();
    }
    failed = false;
    return pvector(a, b);
}

int32_t cabinet::insertCornerPieces(polyLine& outline, bool toeKick) const
{
    const uint8_t shape = getShapeClass();
    if (shape != 0 && shape != 5) {
        return 0;
    }
    const bool pilaster =
        getResolvedPullKind(kCornerPilasterHardware, true) != 0 && getPullSymbol(kCornerPilasterHardware) != nullptr;
    double width = 0.0;
    if (pilaster) {
        width = getPullPosition(kPilasterWidthPosition, true) * gFineIncrement;
    } else if (getFlatCornerWidth(false) >= 1) {
        width = getFlatCornerWidth(false) * gFineIncrement;
    } else {
        return 0;
    }
    int32_t counted = 0;
    const int32_t edges = outline.numEdges();
    for (int32_t walked = 0, i = 0; walked < edges && i < outline.numEdges(); ++walked, ++i) {
        bool failed = true;
        const pvector chord = getCornerCut(outline, i, width, failed);
        if (failed) {
            continue;
        }
        const int16_t tag = getEdgeTag(outline.getLine(i));
        if (pilaster && toeKick &&
            !((tag == 2 || tag == 0) && hasOption(kBackToeArea) && hasOption(kFlatSides))) {
            ++counted;
            continue;
        }
        if (insertCornerEdge(outline, i, chord) != nullptr) {
            ++counted;
            ++i;
        }
    }
    return counted;
}
