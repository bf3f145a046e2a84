// A cabinet as a member of a floor plan: its slot in the plan's cabinet
// list, moving between plans, the cabinets it is searched among, schedule
// selection, overlaps, unit conversion and its plan box.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "symbols/baseSymbol.h"

namespace {

// Symbol type of front appliances that keep a base cabinet out of schedules.
constexpr int16_t kScheduleExcludedApplianceType = 14;

// The plan outline of the cabinet as a closed polyline: the side lines in
// order around the box (corner cabinets with their inner sides).
std::shared_ptr<polyLineS> inPlanOutline(const cabinet& cab)
{
    std::vector<Location2> points;
    for (const int16_t side : {2, 0, 3, 4, 5, 1}) {
        const pvector line = cab.getSide(side);
        if (line.getLength() > 0.0) {
            points.push_back(line.getStart());
        }
    }
    auto outline = std::make_shared<polyLineS>();
    if (points.size() >= 3) {
        outline->setFromPointArray(points.data(), static_cast<int32_t>(points.size()), true);
        outline->fixOrientation();
    }
    return outline;
}

} // namespace

void cabinet::joinPlan(basePlan* target)
{
    mPlan = target != nullptr && target->getPlanPtr() != nullptr ? target : nullptr;
}

void cabinet::detach()
{
    if (mSequenceNumber < 0 || isInBlock()) {
        return;
    }
    if (plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr) {
        if (floor->getCabinets().getAt(mSequenceNumber) == this) {
            floor->getCabinets().setAt(mSequenceNumber, nullptr);
        }
    }
    mSequenceNumber = -1;
}

void cabinet::moveToPlan(basePlan* target, basePlan*)
{
    plan* P = target != nullptr ? target->getPlanPtr() : nullptr;
    if (P == nullptr) {
        return;
    }
    if (P != (mPlan != nullptr ? mPlan->getPlanPtr() : nullptr)) {
        if (mSequenceNumber >= 0) {
            detach();
        }
        if (Document* document = P->getDocument(); document != nullptr && !hasManager()) {
            setDocument(*document);
        }
    }
    mPlan = P;
    if (getRecordType() == 16) {
        linkAgainstObjects();
    }
    if (!isInBlock() && mSequenceNumber < 0) {
        setSequenceNumber(P->addCabinet(this));
        updateRoomIndex();
    }
    if (mSubObjects != nullptr) {
        for (int32_t i = 0; i < mSubObjects->size(); ++i) {
            if (lobject* member = mSubObjects->getAt(i)) {
                member->moveToPlan(target, target);
            }
        }
    }
    invalidateOutline();
}

void cabinet::collectPlanCabinets(std::vector<cabinet*>& list) const
{
    if (isInBlock()) {
        // The block that holds a member gathers its siblings; none here
        // without one.
        return;
    }
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        return;
    }
    SparsePtrArray<cabinet*>& cabinets = floor->getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (cabinet* each = cabinets.getAt(i)) {
            list.push_back(each);
        }
    }
}

bool cabinet::isSelectedByKindMask(int32_t mask)
{
    int32_t bit = 0x40;
    switch (mKind) {
    case kBase:
        bit = 0x1;
        break;
    case kWall:
        bit = 0x2;
        break;
    case kFullHeight:
        bit = 0x4;
        break;
    case kSoffit:
        bit = 0x8;
        break;
    case kShelf:
        bit = 0x10;
        break;
    case kPartition:
        bit = 0x20;
        break;
    default:
        break;
    }
    bool selected = (mask & bit) != 0;
    if (selected && mKind == kBase) {
        const baseSymbol* appliance = getFrontApplianceSymbol().first;
        if (appliance != nullptr && appliance->getSymbolKind() == kScheduleExcludedApplianceType) {
            selected = false;
        }
    }
    if (!selected) {
        mScheduleId = -1;
    }
    return selected;
}

bool cabinet::overlapsOtherCabinet() const
{
    std::vector<cabinet*> others;
    collectPlanCabinets(others);
    const std::shared_ptr<polyLineS> own = inPlanOutline(*this);
    if (own->numEdges() < 3) {
        return false;
    }
    for (const cabinet* other : others) {
        if (other == this || !(mBottomHeight < other->mTopHeight && other->mBottomHeight < mTopHeight)) {
            continue;
        }
        const std::shared_ptr<polyLineS> theirs = inPlanOutline(*other);
        if (theirs->numEdges() < 3) {
            continue;
        }
        PolyLineSPtrList pieces;
        if (!intersectPolyLines({own, theirs}, pieces)) {
            continue;
        }
        if (pieces.size() > 1 || (pieces.size() == 1 && std::fabs(pieces.front()->getArea()) > 0.5)) {
            return true;
        }
    }
    return false;
}

void cabinet::convertUnits(bool toMetric)
{
    const double factor = toMetric ? 2.5 : 1.0 / 2.5;
    const double depth = std::rint(mDepthLine.getLength() * gLengthSubdivisions) / gLengthSubdivisions;
    mDepthLine = pvector(mDepthLine.getStart(), Vector2(mDepthLine.getVector().dx, mDepthLine.getVector().dy,
                                                        depth * factor));
    mWidth = convertLength32(toMetric, mWidth);
    mTopHeight = convertLength32(toMetric, mTopHeight);
    mBottomHeight = convertLength32(toMetric, mBottomHeight);
    mPanelSeparation = convertLength16(toMetric, mPanelSeparation);
    setBevelAmount(convertLength16(toMetric, mBevelAmount));
    for (int16_t& param : mShapeParams) {
        param = convertLength16(toMetric, param);
    }
    mToeKickHeight = convertLength16(toMetric, mToeKickHeight);
    mToeKickDepth = convertLength16(toMetric, mToeKickDepth);
    mFlatCornerWidth = convertLength16(toMetric, mFlatCornerWidth);
    mCountertopThickness = convertLength16(toMetric, mCountertopThickness);
    mCountertopOverhang = convertLength16(toMetric, mCountertopOverhang);
    mDoorThickness = convertLength16(toMetric, mDoorThickness);
    mDrawerThickness = convertLength16(toMetric, mDrawerThickness);
    if (isCorner()) {
        mCornerSize = static_cast<float>(mCornerSize * factor);
    }
    if (mKind != kSoffit) {
        mBacksplashHeight = convertLength32(toMetric, mBacksplashHeight);
    }
    mBacksplashThickness = convertLength32(toMetric, mBacksplashThickness);
    for (auto& face : mFaceSpecs) {
        if (face != nullptr) {
            face->convertUnits(toMetric);
        }
    }
}

void cabinet::drawObject(drawingContext& context)
{
    for (const int16_t side : {2, 0, 3, 4, 5, 1}) {
        const pvector line = getSide(side);
        if (line.getLength() > 0.0) {
            context.drawLine(line.getStart(), line.getEndPoint(ENDV));
        }
    }
    drawLabel(context);
}
