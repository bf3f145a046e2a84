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

std::unique_ptr<CounterTop> cabinet::getOutline(int32_t kind, int32_t& frontStart, int32_t& frontCount,
                                                std::vector<std::unique_ptr<CounterTop>>* pieces) const
{
    if (pieces != nullptr) {
        pieces->clear();
    }
    std::unique_ptr<CounterTop> outline = makeBoxOutline(kind);
    int32_t count = outline->numEdges();
    double offset = 0.0;
    if (kind == kSurfaceToeKick) {
        offset = -getToeKickInset() * gFineIncrement;
    } else if (kind == kSurfaceCountertop && getKind() == kBase) {
        offset = getCountertopOverhang(true) * gFineIncrement;
    }
    if (std::fabs(offset) > kPolygonMinOffset) {
        outline->offsetOutline(offset);
    }
    const double shortest =
        getShapeClass() == 4 && kind != kSurfaceCountertop ? kPolygonAngledShortEdge : kPolygonShortEdge;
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
