// A wall as a plain plan object: its faces and the solids behind them, the
// test whether it still needs an update, its symbols and material children,
// the lines dimensions measure and lines offset from its reference line.
#include <memory>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

void Wall::setFacesValid(bool valid)
{
    lobject::setFacesValid(valid);
    // Stale faces mean the solids they came from are stale too.
    if (!valid) {
        invalidatePartSolids();
    }
}

bool Wall::needsUpdate() const
{
    // A wall that a window embeds is updated by that window.
    if (mOwnerObject != nullptr) {
        return false;
    }
    auto* floor = dynamic_cast<plan*>(mPlan);
    return floor == nullptr || floor->getWalls().getAt(mPlanIndex) != this;
}

lobject* Wall::getMaterialChild(int32_t index)
{
    return static_cast<const Wall*>(this)->getMaterialChild(index);
}

void Wall::setSymbol(int32_t kind, baseSymbol* symbol, bool keepOld)
{
    SymbolLink* link = getSymbolLink(kind);
    if (link == nullptr) {
        return;
    }
    if (keepOld && link->getTarget() != symbol) {
        // The caller keeps the old symbol: it only leaves the wall.
        link->releaseTarget();
    }
    link->setTarget(symbol);
}

std::unique_ptr<Line> Wall::makeOffsetLine(double offset) const
{
    std::unique_ptr<Line> line(static_cast<Line*>(mRefLine->clone()));
    // A line's own offset moves it along its left normal; wall offsets count
    // toward the right.
    line->offsetOutline(-offset);
    return line;
}

Document* Wall::getDocument() const
{
    return hasManager() ? dynamic_cast<Document*>(&getManager()) : nullptr;
}

Wall::DimensionLine Wall::getDimensionLine(bool forMainPart) const
{
    const WallPart& part = forMainPart ? mMainPart : getPart(getCurrentPart());
    DimensionLine result;
    result.line.reset(part.makeReferenceLine(getPlanWallLineMode()));
    if (result.line) {
        result.startDistance = getDistanceFromStart(result.line->getEndPoint(STARTV));
    }
    return result;
}

const Wall* Wall::getRailingDefaultsObject() const
{
    if (!isRailing() || mPlan == nullptr) {
        return nullptr;
    }
    const genPlanInfo* info = mPlan->getGenInfo();
    return info != nullptr ? dynamic_cast<const Wall*>(info->getDefaultObject(getRailingDefaultKind())) : nullptr;
}

polyLine* Wall::getOutlinePolyLine(polyLine*& holder, int32_t index)
{
    std::unique_ptr<polyLineS2> outline = getMainOutline();
    if (outline && index != -1) {
        // One edge of it, or none for an index it does not have.
        auto single = std::make_unique<polyLineS2>();
        if (index >= 0 && index < outline->numEdges() && !outline->isEdgeSlotEmpty(index)) {
            single->appendEdge(static_cast<Line*>(outline->getLine(index).clone()));
        }
        outline = std::move(single);
    }
    if (holder != nullptr) {
        delete holder;
    }
    holder = outline.release();
    return holder;
}
