// Calculating the materials list of a plan: the rows of one floor or of every
// floor, gathered kind by kind from the floor's objects, and handing the
// list to its window.
#include <memory>
#include <utility>

#include "cabinets/cabinet.h"
#include "cad/Slab.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/DocumentViews.h"
#include "document/FileVersions.h"
#include "document/ValueGuard.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "error/MessagingSystem.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "model/lobject.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kSourceFile = "MatList";
constexpr int kWindowNotFilled = 272012035;
constexpr int16_t kStairSectionType = 46;
constexpr int16_t kStairLandingType = 47;

matListWindowOpener& windowOpener()
{
    static matListWindowOpener opener;
    return opener;
}

template <class Array>
void addRowsOfArray(matList& list, const Array& objects)
{
    auto walk = objects.objects();
    while (auto* object = walk.next()) {
        object->addMaterials(list);
    }
}

template <class Vector>
void addRowsOfVector(matList& list, const Vector& objects)
{
    for (auto* object : objects) {
        if (object != nullptr) {
            object->addMaterials(list);
        }
    }
}

} // namespace

matListWindowOpener setMatListWindowOpener(matListWindowOpener opener)
{
    return std::exchange(windowOpener(), std::move(opener));
}

plan* matList::findCollectedFloor() const
{
    if (mDocument == nullptr || mCollectedPlan == nullptr) {
        return nullptr;
    }
    for (int32_t floor = 0; floor < mDocument->getFloorCount(); ++floor) {
        plan* floorPlan = mDocument->getFloorPlan(floor);
        if (floorPlan != nullptr && floorPlan == mCollectedPlan) {
            return floorPlan;
        }
    }
    return nullptr;
}

void matList::collectPlan()
{
    plan* floorPlan = findCollectedFloor();
    if (floorPlan == nullptr) {
        return;
    }
    // The data file stays open for the whole floor, and every row takes the
    // floor's number; both are given back on every way out.
    const bool opened = MatMgr::openDataFile() != nullptr;
    const ValueGuard dataFile([] { MatMgr::closeDataFile(); });
    if (!opened) {
        return;
    }
    const int16_t savedFloor = getCollectingFloor();
    const ValueGuard floorNumber([savedFloor] { setCollectingFloor(savedFloor); });
    setCollectingFloor(floorPlan->getFloorNumber());

    auto walls = floorPlan->getWalls().objects();
    while (Wall* wall = walls.next()) {
        addWallRows(*wall, std::nullopt, 4);
    }
    addRowsOfVector(*this, floorPlan->getElectricals());
    addRowsOfArray(*this, floorPlan->getCabinets());
    // The solids of the floor's picture (slabs among them), then its stair
    // sections and landings.
    auto solids = floorPlan->getPicture().getObjectList().objects();
    while (lobject* object = solids.next()) {
        if (dynamic_cast<Slab*>(object) != nullptr) {
            object->addMaterials(*this);
        }
    }
    auto pictureObjects = floorPlan->getPicture().getObjectList().objects();
    while (lobject* object = pictureObjects.next()) {
        const int16_t type = object->getRecordType();
        if (type == kStairSectionType || type == kStairLandingType) {
            object->addMaterials(*this);
        }
    }
    // Plan-level rows: platforms, boards and framing members.
    addFloorRows(*floorPlan);
    // Rows of the floor as a whole; the roofs are counted with floor 1.
    if (floorPlan->getFloorNumber() == 1) {
        addRoofRows(floorPlan);
    }
    addFloorGeneralRows(floorPlan, floorPlan->getFloorNumber());
    floorPlan->rebuildRooms(kVersionNewest);
    addRowsOfVector(*this, floorPlan->getAnnotationList());
    addRowsOfVector(*this, floorPlan->getFreeObjects());
    addRowsOfArray(*this, floorPlan->getRooms());
}

void matList::calculate(TovelView* view, basePlan* target, wxWindow* parent, bool allFloors)
{
    if (mDocument == nullptr && target != nullptr) {
        mDocument = target->getDocument();
    }
    if (mDocument == nullptr) {
        return;
    }
    mDocument->runPendingRebuild(view);
    resetCounts(true);
    int32_t first = 0;
    int32_t last = mDocument->getFloorCount() - 1;
    if (!allFloors) {
        if (target == nullptr) {
            return;
        }
        first = last = target->getFloorNumber();
    }
    {
        const ValueGuard collected([this] { mCollectedPlan = nullptr; });
        for (int32_t floor = first; floor <= last; ++floor) {
            plan* floorPlan = mDocument->getFloorPlan(floor);
            if (floorPlan == nullptr) {
                continue;
            }
            mCollectedPlan = floorPlan;
            collectPlan();
        }
    }
    showWindow(mDocument, parent);
}

bool matList::showWindow(Document* document, wxWindow* parent)
{
    const matListWindowOpener& opener = windowOpener();
    if (!opener) {
        return false;
    }
    if (!opener(*this, document, parent)) {
        mHasWindow = false;
        getMessagingSystem().report(kSourceFile, 755, kError, kWindowNotFilled);
        return false;
    }
    mHasWindow = true;
    return true;
}

void Document::calculateMaterials(TovelView* view, basePlan* target, bool allFloors)
{
    if (viewTableFull()) {
        return;
    }
    if (!mPendingMaterials) {
        mPendingMaterials = std::make_unique<matList>(matColumnSet::ofPreference(matColumnSet::kPrefReportColumns),
                                                      this, false);
    }
    std::unique_ptr<matList> list = std::move(mPendingMaterials);
    list->calculate(view, target, nullptr, allFloors);
    if (list->hasWindow()) {
        // The window owns the list from now on.
        static_cast<void>(list.release());
    }
}
