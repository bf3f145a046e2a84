#include "wall/WallLayerCutOuts.h"

#include "foundation/Units.h"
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

ElevationLoop CutOutOpenings::makeCutOutline(const opening& placed) const
{
    double left = placed.getPositionAlong() - placed.getWidth() / 2.0;
    double right = placed.getPositionAlong() + placed.getWidth() / 2.0;
    double bottom = placed.getBottomHeight() * gFineIncrement;
    const double top = placed.getTopHeight() * gFineIncrement;
    // The rough opening: only layers of plain material make room for it.
    if (mPiece.getMaterialKind() == 0 && placed.takesRoughOpeningAllowances()) {
        const std::array<int16_t, 3> allowances = placed.getRoughOpeningAllowances();
        const double shift = allowanceLength(allowances[opening::kAllowanceShift]);
        const double widen = allowanceLength(allowances[opening::kAllowanceWidth]) / 2.0;
        left += shift - widen;
        right += shift + widen;
        bottom -= allowanceLength(allowances[opening::kAllowanceBottom]);
    }
    if (top <= bottom || right <= left) {
        return {};
    }
    return rectangleLoop(left, bottom, right, top);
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
        ElevationLoop cut = makeCutOutline(*placed);
        if (!cut.empty()) {
            cutOuts.push_back(std::move(cut));
        }
    }
}
