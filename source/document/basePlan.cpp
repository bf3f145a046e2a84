#include "document/basePlan.h"

#include <algorithm>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "model/layerGroup.h"

namespace {

bool eraseFrom(std::vector<lobject*>& list, const lobject* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

} // namespace

basePlan::basePlan(Document* document) : ManagedObject(document), mDocument(document) {}

basePlan::~basePlan() = default;

basePlan* basePlan::getBasePlanPtr() const
{
    return getPlanPtr();
}

void basePlan::addAnnotation(lobject* object)
{
    if (object == nullptr) {
        return;
    }
    getAnnotationList().push_back(object);
    if (object->needsJoinPlan()) {
        object->joinPlan(this);
    }
}

bool basePlan::removeAnnotation(lobject* object)
{
    return eraseFrom(getAnnotationList(), object);
}

lobject* basePlan::addObject(lobject* object)
{
    // Walls, rooms, cabinets and the other kinds with lists of their own are
    // kept in the annotation list until the sheet has those lists.
    addAnnotation(object);
    return object;
}

bool basePlan::removeObject(lobject* object)
{
    return removeAnnotation(object) || eraseFrom(getDimensionList(), object);
}

bool basePlan::holdsObject(const lobject* object) const
{
    const std::vector<lobject*>& list = getAnnotationList();
    if (std::find(list.begin(), list.end(), object) != list.end()) {
        return true;
    }
    const std::vector<lobject*>& dimensions = getDimensionList();
    return std::find(dimensions.begin(), dimensions.end(), object) != dimensions.end();
}

void basePlan::refresh()
{
    invalidateBounds();
}

lobject* basePlan::findHost(lobject&, const Location2&)
{
    // Hosts are walls (and objects that hold wall fixtures); a sheet without
    // walls has none.
    return nullptr;
}

int32_t basePlan::findRoomAt(const Location2&) const
{
    // Rooms are found by room detection on floor plans; other sheets have none.
    return -1;
}

void basePlan::updateDimensionsFor(const lobject& object)
{
    // A dimension line that measures the object is one of its dependents.
    std::vector<lobject*> dependents;
    object.collectDependents(dependents);
    for (lobject* dimension : getDimensionList()) {
        if (dimension != nullptr && std::find(dependents.begin(), dependents.end(), dimension) != dependents.end()) {
            dimension->update();
        }
    }
}

const MainLayerGroup& basePlan::getMainLayerGroupConst() const
{
    return mDocument ? mDocument->getMainLayerGroupConst() : staticDefaultMainGroup();
}

MainLayerGroup& basePlan::getMainLayerGroup()
{
    return mDocument ? mDocument->getMainLayerGroup() : staticDefaultMainGroup();
}

const layerGroup& basePlan::getLayerGroupConst() const
{
    if (mDocument) {
        return mDocument->getLayerGroupConst();
    }
    return staticDefaultMainGroup();
}

layerGroup& basePlan::getLayerGroup()
{
    if (mDocument) {
        return mDocument->getLayerGroup();
    }
    return staticDefaultMainGroup();
}

subDocument::~subDocument()
{
    for (lobject* object : mObjects) {
        delete object;
    }
    for (lobject* dimension : mDimensions) {
        delete dimension;
    }
}

plan::~plan()
{
    for (lobject* dimension : mDimensions) {
        delete dimension;
    }
    mDimensions.clear();
    for (lobject* object : mObjects) {
        delete object;
    }
    mObjects.clear();
}

std::string plan::getTypeName() const
{
    return "Floor " + std::to_string(mFloorNumber);
}

bool plan::hasDisplayOption(int bit) const
{
    const genPlanInfo* info = mDocument != nullptr ? mDocument->getGenInfo() : nullptr;
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
        return false;
    }
    return info->hasDisplayOption(bit);
}
