// Searching a sheet: the hit-test passes over a floor's lists in the order
// that decides which of two equally near objects is picked, the gathering of
// every object of a floor, and the selection by rectangle.
#include <vector>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "images/BillBoard.h"
#include "model/CADObject.h"
#include "model/FindInfo.h"
#include "openings/opening.h"
#include "platform/platForm.h"
#include "rooms/FloorRoomIndex.h"
#include "rooms/room.h"
#include "shell/PrefMgr.h"
#include "terrain/Road.h"
#include "view3d/camera.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"

namespace {

// How a rectangle selects: 0 objects it touches, 1 objects wholly inside,
// 2 objects whose position is inside.
constexpr int kPrefMarqueeSelectType = 198;

// The size is read again at each step, so the walk follows an array that changes under it. Empty
// slots are skipped.
template <class T>
void offerSparse(const SparsePtrArray<T*>& array, FindInfo& info)
{
    for (int32_t i = 0; i < array.size(); ++i) {
        if (T* object = array.getAt(i)) {
            info.consider(*object);
        }
    }
}

template <class Vector>
void offerVector(const Vector& list, FindInfo& info)
{
    // Walks a copy, so that a change to the list while an object is considered cannot invalidate
    // the loop. The copy holds pointers only and does not keep the objects alive.
    for (auto* object : Vector(list)) {
        if (object != nullptr) {
            info.consider(*object);
        }
    }
}

// The listed cameras, but those a view document with an open view stands for.
FindInfo findInCameraList(const basePlan& list, const std::vector<camera*>& cameras, FindInfo info)
{
    for (camera* each : std::vector<camera*>(cameras)) {
        if (each != nullptr && each->isMetWithList(list)) {
            info.consider(*each);
        }
    }
    return info;
}

// Only a CADObject can refuse selection; objects of other types always pass.
bool isSelectable(const lobject& object)
{
    const auto* cad = dynamic_cast<const CADObject*>(&object);
    return cad == nullptr || cad->isSelectable();
}

} // namespace

// --- The sheet ---------------------------------------------------------------------------------

FindInfo basePlan::findInAnnotations(FindInfo info)
{
    offerVector(getAnnotationList(), info);
    return info;
}

FindInfo basePlan::findInDimensions(FindInfo info)
{
    offerVector(getDimensionList(), info);
    return info;
}

// The info travels by value. The first pass works on a copy and returns nothing, while the
// annotation and dimension passes hand theirs on.
void basePlan::findObjects(FindInfo info)
{
    findOutsideNotes(info);
    info = findInAnnotations(info);
    info = findInDimensions(info);
}

// The sheet's picture is the only source here. A floor has its own version, which goes through its
// lists and ends by calling this one.
void basePlan::findOutsideNotes(FindInfo info)
{
    if (picture* own = getSheetPicture()) {
        offerSparse(own->getObjectList(), info);
    }
}

// Offers just the annotations and dimensions that the caller's test lets through, annotations
// first. The test runs before consider, so a caller with a spatial index can spare the rest the
// hit test.
void basePlan::findInNotesAmong(FindInfo info, const std::function<bool(const lobject&)>& near)
{
    for (const std::vector<lobject*>* list : {&getAnnotationList(), &getDimensionList()}) {
        for (lobject* object : std::vector<lobject*>(*list)) {
            if (object != nullptr && near(*object)) {
                info.consider(*object);
            }
        }
    }
}

void basePlan::visitObjects(std::vector<lobject*>& objects)
{
    // Earlier contents of the caller's vector are lost; the result is this sheet's objects alone.
    objects.clear();
    if (picture* own = getSheetPicture()) {
        for (int32_t i = 0; i < own->getObjectList().size(); ++i) {
            if (lobject* object = own->getObjectList().getAt(i)) {
                objects.push_back(object);
            }
        }
    }
    for (const std::vector<lobject*>* list : {&getAnnotationList(), &getDimensionList()}) {
        for (lobject* object : *list) {
            if (object != nullptr) {
                objects.push_back(object);
            }
        }
    }
}

// A plain sheet takes everything. This is one of the tests collectObjectsInRect puts to each
// object.
bool basePlan::acceptsObject(const lobject&) const
{
    return true;
}

// Appends to the caller's vector without clearing it, unlike visitObjects.
void basePlan::collectObjectsInRect(TovelView& view, const BoundingBox& rectangle, std::vector<lobject*>& objects,
                                    const std::function<bool(lobject*)>& filter)
{
    std::vector<lobject*> gathered;
    visitObjects(gathered);
    // Read once before the loop, so that all objects are tested by the same rule.
    const auto marquee = static_cast<int16_t>(getPrefMgr().getInt(kPrefMarqueeSelectType));
    const lobject* first = nullptr;
    for (lobject* each : gathered) {
        if (each == nullptr) {
            VIX_THROW(kVixRequiredConditionFailed, "*iter");
        }
        // Objects that keep no sheet of their own belong to the list that
        // holds them.
        const basePlan* owner = each->getBasePlanPtr();
        // The tests run in order and stop at the first that fails, which leaves the geometric hit
        // test for objects that passed all others. An empty filter lets everything through.
        if ((owner != nullptr && owner != this) || !isObjectShown(*each) || !acceptsObject(*each) ||
            (filter && !filter(each)) || !isSelectable(*each) || !each->hitTest(view, rectangle, marquee)) {
            continue;
        }
        // The first hit is taken as it is and stays the reference. A later hit joins only if it
        // counts as a companion of that first one: with hits A, B and C, where only C is a
        // companion of A, the result is A and C.
        if (first == nullptr || TerrainSpace::isRoadPolylineCompanion(*each, *first)) {
            objects.push_back(each);
            first = first != nullptr ? first : each;
        }
    }
}

// --- The floor ---------------------------------------------------------------------------------

FindInfo plan::findInWalls(FindInfo info)
{
    offerSparse(mWalls, info);
    return info;
}

// Openings are reached through the walls that carry them, in wall slot order. Other objects
// attached to a wall are left out, and each wall's list is copied before its objects are
// considered.
FindInfo plan::findInOpenings(FindInfo info)
{
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        if (Wall* wall = mWalls.getAt(i)) {
            for (lobject* attached : std::vector<lobject*>(wall->getOpeningList())) {
                if (dynamic_cast<opening*>(attached) != nullptr) {
                    info.consider(*attached);
                }
            }
        }
    }
    return info;
}

FindInfo plan::findInCabinets(FindInfo info)
{
    for (int32_t i = 0; i < mCabinets.size(); ++i) {
        if (cabinet* each = mCabinets.getAt(i); each != nullptr && !each->isExcludedFromHitTest()) {
            info.consider(*each);
        }
    }
    return info;
}

FindInfo plan::findInWallCorners(FindInfo info)
{
    offerSparse(mWallCorners, info);
    return info;
}

FindInfo plan::findInRooms(FindInfo info)
{
    // Only the rooms whose boxes reach the point, in slot order: the others
    // answer no hit there.
    std::vector<room*> near;
    FloorRoomIndex::roomsNear(*this, info.mPoint, info.mTolerance, near);
    for (room* each : near) {
        info.consider(*each);
    }
    return info;
}

// Offers the annotations of the detail linked to each wall; walls without one are passed over. A
// detail linked to several walls is offered once for each of them.
FindInfo plan::findInWallDetails(FindInfo info)
{
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        const Wall* wall = mWalls.getAt(i);
        if (cadDetail* detail = wall != nullptr ? getLinkedCadDetail(*wall) : nullptr) {
            offerVector(detail->getAnnotationList(), info);
        }
    }
    return info;
}

FindInfo plan::findInSharedObjects(FindInfo info)
{
    if (const genPlanInfo* defaults = getGenInfo()) {
        for (const genPlanInfo::SharedObject& shared : defaults->getSharedObjects()) {
            // A negative floor number means the object shows on every floor. On floor 2, objects
            // marked -1 or 2 are offered and one marked 1 is not.
            if (shared.object != nullptr && (shared.floor < 0 || shared.floor == mFloorNumber)) {
                info.consider(*shared.object);
            }
        }
    }
    return info;
}

// Offers the camera objects of the floor's own CAD plans, then those of the document's. A floor
// without a document offers just its own.
FindInfo plan::findInCadPlanObjects(FindInfo info)
{
    auto offerMarkers = [&info](const CadPlanList& plans) {
        for (const auto& held : plans) {
            if (held && held->getCameraObject() != nullptr) {
                info.consider(*held->getCameraObject());
            }
        }
    };
    offerMarkers(getCadPlans());
    if (mDocument != nullptr) {
        offerMarkers(mDocument->getCadPlans());
    }
    return info;
}

FindInfo plan::findInBillboards(FindInfo info)
{
    offerVector(mBillboards, info);
    return info;
}

// The sequence of passes is part of the behaviour, because it decides between equally near
// objects: walls come first, the sheet's picture last. Moving a pass can change what a click
// picks.
void plan::findOutsideNotes(FindInfo info)
{
    info = findInWalls(info);
    info = findInOpenings(info);
    info = findInCabinets(info);
    // Blocks are offered here without asking isExcludedFromHitTest, so one that findInCabinets
    // skipped is still considered.
    for (int32_t i = 0; i < mCabinets.size(); ++i) {
        if (auto* block = dynamic_cast<ArchitecturalBlock*>(mCabinets.getAt(i))) {
            info.consider(*block);
        }
    }
    std::vector<lobject*> mounted;
    gatherMountedObjects(mounted, false);
    offerVector(mounted, info);
    info = findInWallCorners(info);
    info = findInBillboards(info);
    info = findInRooms(info);
    info = findInWallDetails(info);
    info = findInSharedObjects(info);
    // Cameras gathered from the views come before the floor's listed ones, which findInCameraList
    // filters further.
    std::vector<camera*> viewCameras;
    gatherViewCameras(viewCameras);
    offerVector(viewCameras, info);
    info = findInCadPlanObjects(info);
    info = findInCameraList(*this, mCameras, info);
    basePlan::findOutsideNotes(info);
}

void plan::visitObjects(std::vector<lobject*>& objects)
{
    objects.clear();
    forEachObject(
        [&objects](lobject& object) {
            // Platforms are left out of the gathered objects, and so out of whatever is chosen
            // from this list.
            if (dynamic_cast<platForm*>(&object) == nullptr) {
                objects.push_back(&object);
            }
        },
        VisitReach::member);
}

// An index out of range and an empty slot both give null, so callers need only the one check.
cadDetail* plan::getCadDetail(int32_t index)
{
    if (index < 0 || index >= mCadDetails.size()) {
        return nullptr;
    }
    return mCadDetails.getAt(index);
}
