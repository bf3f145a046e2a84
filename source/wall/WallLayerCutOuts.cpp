#include "wall/WallLayerCutOuts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/Units.h"
#include "openings/BumpOutWindow.h"
#include "openings/CasingOutline.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "openings/whatch.h"
#include "wall/Wall.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"

namespace {

constexpr int16_t kRecessedCut = 4;
constexpr int16_t kFirstLayerCut = 1;

// A stored allowance in model units; none counts as 0.
double allowanceLength(int16_t stored)
{
    return stored == opening::kNoAllowance ? 0.0 : stored * gFineIncrement;
}

// The elevation an opening's stored heights are measured from: the floor
// its own frame and sashes are built on (that of the rooms beside it, else
// the wall's bottom there), so that its hole lies where its body stands on
// every floor, not only on one whose floor is at 0.
double heightBase(const opening& placed)
{
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    placed.getRoomHeightLimits(floor, ceiling, bottom, top);
    return floor;
}

// Heights of an outline this close to its bottom are on the bottom.
constexpr double kOnCutBottom = 1e-9;

// The hole of an opening whose head is arched or shaped, or whose bottom is
// not level: its outline (arcs cut into short straight edges), seen from
// the wall's side 1, on which x runs with the wall, placed about the
// opening's middle and on its bottom. The rough opening widens it about
// its middle (so that its sides move out by widen and an arch keeps its
// shape), shifts it and lowers its bottom.
ElevationLoop shapedCutOutline(const opening& placed, double base, double shift, double widen, double lower)
{
    const opening3d::CasingOutline outline =
        opening3d::makeCasingOutline(opening3d::casingShapeOf(placed, nullptr, 1, 0));
    const std::vector<Location2> points = opening3d::outlinePoints(outline);
    const double half = placed.getWidth() / 2.0;
    if (points.size() < 3 || half <= 0.0) {
        return {};
    }
    const double stretch = (half + widen) / half;
    const double middle = placed.getPositionAlong() + shift;
    const double bottom = base + placed.getBottomHeight() * gFineIncrement;
    double lowest = points.front().y;
    for (const Location2& p : points) {
        lowest = std::min(lowest, p.y);
    }
    std::vector<Location2> placedPoints;
    placedPoints.reserve(points.size());
    for (const Location2& p : points) {
        const double drop = p.y <= lowest + kOnCutBottom ? lower : 0.0;
        placedPoints.emplace_back(middle + p.x * stretch, bottom + p.y - drop);
    }
    // The layer outlines run clockwise (y up); so do the holes cut from them.
    ElevationLoop loop;
    for (size_t i = 0; i < placedPoints.size(); ++i) {
        ElevationEdge edge;
        edge.a = placedPoints[i];
        edge.b = placedPoints[(i + 1) % placedPoints.size()];
        if (std::hypot(edge.b.x - edge.a.x, edge.b.y - edge.a.y) > 0.0) {
            loop.push_back(edge);
        }
    }
    if (loop.size() < 3) {
        return {};
    }
    if (loopArea(loop) < 0.0) {
        std::reverse(loop.begin(), loop.end());
        for (ElevationEdge& edge : loop) {
            std::swap(edge.a, edge.b);
        }
    }
    return loop;
}

} // namespace

int32_t CutOutOpenings::cutLayerFor(const opening& placed) const
{
    const WallPart* part = mPiece.getOwner();
    const int32_t last = part != nullptr ? int32_t(part->getLayerPieces().size()) - 1 : 0;
    const int16_t kind = placed.getCutKind();
    if (kind == kRecessedCut) {
        if (mPiece.isMainLayer()) {
            return mPiece.isFirstLayer() || mPiece.isLastLayer() ? mPiece.getLayerIndex() : -1;
        }
        return mPiece.getSideOfMain() == 0 ? 0 : last;
    }
    return kind == kFirstLayerCut ? 0 : last;
}

bool CutOutOpenings::isCutLayerFor(const opening& placed) const
{
    return cutLayerFor(placed) == mPiece.getLayerIndex();
}

bool CutOutOpenings::cutsThisLayer(const opening& placed) const
{
    return placed.getCutKind() != kRecessedCut || isCutLayerFor(placed);
}

bool CutOutOpenings::onOutFace(const BumpOutWindow& unit) const
{
    const Wall* wall = mPiece.getWall();
    if (wall == nullptr) {
        return false;
    }
    // A layer that reaches across the wall line keeps the rest of the wall's
    // hole.
    const double first = mPiece.getFaceOffset(0);
    const double second = mPiece.getFaceOffset(1);
    if ((first > 0.0 && second < 0.0) || (first < 0.0 && second > 0.0)) {
        return false;
    }
    const double outward = wall->getSurfaceOffset(unit.getOutFace(), 0);
    return (first + second) * outward > 0.0;
}

ElevationLoop CutOutOpenings::makeCutOutline(const opening& placed) const
{
    double shift = 0.0;
    double widen = 0.0;
    double lower = 0.0;
    // The rough opening: only layers of plain material make room for it.
    if (mPiece.getMaterialKind() == 0 && placed.takesRoughOpeningAllowances()) {
        const std::array<int16_t, 3> allowances = placed.getRoughOpeningAllowances();
        shift = allowanceLength(allowances[opening::kAllowanceShift]);
        widen = allowanceLength(allowances[opening::kAllowanceWidth]) / 2.0;
        lower = allowanceLength(allowances[opening::kAllowanceBottom]);
    }
    const double left = placed.getPositionAlong() - placed.getWidth() / 2.0 + shift - widen;
    const double right = placed.getPositionAlong() + placed.getWidth() / 2.0 + shift + widen;
    const double base = heightBase(placed);
    double bottom = base + placed.getBottomHeight() * gFineIncrement - lower;
    double top = base + placed.getTopHeight() * gFineIncrement;
    // A bay or bow opens the layers on the face it stands out of further
    // down and up than the rest of the wall, where its floor and its head
    // pass into the wall.
    if (const auto* unit = dynamic_cast<const BumpOutWindow*>(&placed); unit != nullptr && onOutFace(*unit)) {
        double down = 0.0;
        double up = 0.0;
        unit->getOutFaceHoleGrowth(down, up);
        bottom -= down;
        top += up;
    }
    if (top <= bottom || right <= left) {
        return {};
    }
    // An arched or shaped head, or a sloped or mirrored bottom, is cut as
    // the opening's own outline, so that the wall stands round the arch.
    if (!placed.hasFlatHead() || !placed.hasFlatBottom()) {
        ElevationLoop shaped = shapedCutOutline(placed, base, shift, widen, lower);
        if (!shaped.empty()) {
            return shaped;
        }
    }
    return rectangleLoop(left, bottom, right, top);
}

void CutOutOpenings::addUnitCutOuts(const mullOpening& unit, std::vector<ElevationLoop>& cutOuts) const
{
    // A unit set to cut one hole is cut whole, as is an arched one; the
    // others leave the wall standing round each of their openings, open
    // only where their mullions stand.
    for (const opening* member : unit.getHoleOpenings(true)) {
        if (member->getWidth() <= 0.0 || !cutsThisLayer(*member)) {
            continue;
        }
        ElevationLoop cut = makeCutOutline(*member);
        if (!cut.empty()) {
            cutOuts.push_back(std::move(cut));
        }
    }
    // The mullions' heights are the members' stored heights: on the floor
    // the unit stands on, as its members' holes are.
    const double base = heightBase(unit);
    std::vector<mullOpening::MullionHole> mullions;
    unit.buildMullionHoles(mullions, true);
    for (const mullOpening::MullionHole& hole : mullions) {
        cutOuts.push_back(rectangleLoop(hole.left, base + hole.bottom, hole.right, base + hole.top));
    }
}

void CutOutOpenings::run(std::vector<ElevationLoop>& cutOuts) const
{
    Wall* wall = mPiece.getWall();
    if (wall == nullptr || wall->getPlan() == nullptr) {
        return;
    }
    for (lobject* object : wall->getOpeningList()) {
        const auto* placed = dynamic_cast<const opening*>(object);
        // A hatch only fills its stretch of the wall in plan.
        if (placed == nullptr || dynamic_cast<const whatch*>(placed) != nullptr || placed->getWidth() <= 0.0 ||
            !cutsThisLayer(*placed)) {
            continue;
        }
        if (const auto* unit = dynamic_cast<const BumpOutWindow*>(placed); unit != nullptr && !unit->cutsHostWall()) {
            continue;
        }
        if (const auto* unit = dynamic_cast<const mullOpening*>(placed)) {
            addUnitCutOuts(*unit, cutOuts);
            continue;
        }
        ElevationLoop cut = makeCutOutline(*placed);
        if (!cut.empty()) {
            cutOuts.push_back(std::move(cut));
        }
    }
}
