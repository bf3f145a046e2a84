/*
 * Looks up the one object at a position to which an end of the visited object may be tied. Each
 * visit() runs a fresh search of the plan and overwrites the result of the one before.
 */
#include "model/RelativeReferenceAttachableVisitor.h"

#include <memory>

#include "document/basePlan.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "model/lobject.h"

RelativeReferenceAttachableVisitor::RelativeReferenceAttachableVisitor(const Location2& position, basePlan& plan,
                                                                       TovelView& view)
    : mPosition(position), mPlan(plan), mView(view)
{
}

bool RelativeReferenceAttachableVisitor::visit(lobject& object)
{
    FindInfo info(mView);
    info.mPoint = mPosition;
    info.mPoint2 = mPosition;
    info.mPlan = &mPlan;
    // The local shared pointer keeps the layer set alive through the search, since info holds a
    // raw pointer.
    const std::shared_ptr<layerSet> layers = mPlan.getLayerSet();
    info.mLayerSet = layers.get();
    const lobject* owner = object.getOwner();
    info.mFilter = [&object, owner](lobject* candidate) {
        return candidate != &object && candidate != owner && candidate->getOwner() != &object;
    };
    mPlan.findObjects(info);
    FindInfoResult best(nullptr);
    info.takeBest(best);
    mFound = best.mObject;
    return true;
}
