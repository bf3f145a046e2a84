// Calculating the materials list of a plan: the rows of one floor or of every
// floor, gathered kind by kind from the floor's objects, and handing the
// list to its window.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/Slab.h"
#include "cad/polyLine.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/DocumentMaterials.h"
#include "document/DocumentViews.h"
#include "document/FileVersions.h"
#include "document/ValueGuard.h"
#include "document/WallAreaClip.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "edit/WaitCursorManager.h"
#include "electrical/Electrical.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "model/lobject.h"
#include "roof/RoofAreas.h"
#include "rooms/RoomCabinetLookup.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"

namespace {

constexpr const char* kSourceFile = "MatList";
constexpr int kWindowNotFilled = 272012035;
constexpr int16_t kStairSectionType = 46;
constexpr int16_t kStairLandingType = 47;
// The edge flag of an area's copy that a calculation is limited to.
constexpr uint8_t kAreaCopyEdge = 0x20;

matListWindowOpener& windowOpener()
{
    static matListWindowOpener opener;
    return opener;
}

// A plan coordinate as a whole number, rounded outwards and kept within 32 bits.
int32_t wholeUnits(double value, bool up)
{
    const double whole = up ? std::ceil(value) : std::floor(value);
    return static_cast<int32_t>(std::clamp(whole, double(INT32_MIN), double(INT32_MAX)));
}

// An outline's extent in whole pixels of the view, or in whole plan units
// (rounded outwards) without one; none for an outline without extent.
std::optional<IntRect> viewBox(TovelView* view, const polyLineS& outline)
{
    BoundingBox box(0, 1, 0);
    outline.addToBounds(view, box);
    if (!box.isValid()) {
        return std::nullopt;
    }
    const DoubleRect extent{box.minX, box.minY, box.maxX, box.maxY};
    if (view != nullptr) {
        return view->getTransform().planToDeviceRect(extent);
    }
    return IntRect{wholeUnits(extent.x0, false), wholeUnits(extent.y0, false), wholeUnits(extent.x1, true),
                   wholeUnits(extent.y1, true)};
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

bool matList::isInsideArea(const Location2& point) const
{
    return mAreaPolyline == nullptr || mAreaPolyline->isInside(point);
}

void matList::collectPlan()
{
    plan* floorPlan = findCollectedFloor();
    if (floorPlan == nullptr) {
        return;
    }
    // The wait cursor is held off while the floor is counted.
    const ScopedWaitCursorDisable waitCursorOff;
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

    // Within an area a wall counts its pieces inside, one range each; a wall
    // wholly inside counts whole and one that does not meet it not at all.
    auto walls = floorPlan->getWalls().objects();
    std::vector<double> crossings;
    while (Wall* wall = walls.next()) {
        if (mAreaPolyline == nullptr) {
            addWallRows(*wall, std::nullopt, 4);
            continue;
        }
        bool startsInside = false;
        if (!clipWallToArea(*wall, *mAreaPolyline, crossings, startsInside)) {
            continue;
        }
        if (crossings.empty()) {
            addWallRows(*wall, std::nullopt, 4);
            continue;
        }
        for (const auto& range : wallRangesInside(crossings, startsInside, wall->getLength())) {
            addWallRows(*wall, range, 4);
        }
    }
    // The last wall's range is no business of what follows.
    clearReferenceRange();
    // Electrical objects and cabinets by where they stand.
    for (Electrical* object : floorPlan->getElectricals()) {
        if (object != nullptr && isInsideArea(object->getLocation())) {
            object->addMaterials(*this);
        }
    }
    auto cabinets = floorPlan->getCabinets().objects();
    while (cabinet* object = cabinets.next()) {
        if (isInsideArea(object->getPosition())) {
            object->addMaterials(*this);
        }
    }
    // Corner boards and quoins (each tells whether the area holds it).
    auto corners = floorPlan->getWallCorners().objects();
    while (wallCorner* corner = corners.next()) {
        corner->addMaterials(*this);
    }
    // The solids of the floor's picture (slabs among them), then its stair
    // sections and landings that stand inside.
    auto solids = floorPlan->getPicture().getObjectList().objects();
    while (lobject* object = solids.next()) {
        if (dynamic_cast<Slab*>(object) != nullptr) {
            object->addMaterials(*this);
        }
    }
    auto pictureObjects = floorPlan->getPicture().getObjectList().objects();
    while (lobject* object = pictureObjects.next()) {
        const int16_t type = object->getRecordType();
        if ((type == kStairSectionType || type == kStairLandingType) && isInsideArea(object->getPosition())) {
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
    {
        // Every room asks for its cabinets (as the rooms are matched and as
        // each measures its floor and ceiling): by where they stand, not
        // through every cabinet of the floor for each room.
        const RoomCabinetLookup cabinetsByPlace(*floorPlan);
        floorPlan->rebuildRooms(kVersionNewest);
        addRowsOfVector(*this, floorPlan->getAnnotationList());
        addRowsOfVector(*this, floorPlan->getFreeObjects());
        addRowsOfArray(*this, floorPlan->getRooms());
    }
}

void matList::calculate(TovelView* view, basePlan* target, wxWindow* parent, const std::vector<Location2>* areaPoints,
                        const std::vector<polyLineS*>& areaPolylines, bool allFloors)
{
    if (mDocument == nullptr && target != nullptr) {
        mDocument = target->getDocument();
    }
    if (mDocument == nullptr) {
        return;
    }
    mDocument->runPendingRebuild(view);
    // The area of the corner points, owned here; the list only looks at it.
    std::unique_ptr<polyLineS> pointsArea;
    if (areaPoints != nullptr && !areaPoints->empty()) {
        pointsArea = std::make_unique<polyLineS>();
        pointsArea->setFromPoints(*areaPoints, false, true);
    }
    resetCounts(true);
    clearCountedPairs();
    int32_t first = 0;
    int32_t last = mDocument->getFloorCount() - 1;
    if (!allFloors) {
        if (target == nullptr) {
            return;
        }
        first = last = target->getFloorNumber();
    }
    {
        const ValueGuard collected([this] {
            mCollectedPlan = nullptr;
            mAreaPolyline = nullptr;
            mAcceptedCategories = kAllCategories;
        });
        mAreaPolyline = pointsArea.get();
        // The areas under the roof, floor by floor, are worked out once for
        // the list (and again for each area the list is made for).
        if (areaPolylines.empty()) {
            updateFloorAreaTables(*mDocument, mAreaPolyline);
        }
        bool overlapReported = false;
        for (int32_t floor = first; floor <= last; ++floor) {
            plan* floorPlan = mDocument->getFloorPlan(floor);
            if (floorPlan == nullptr) {
                continue;
            }
            mCollectedPlan = floorPlan;
            if (areaPolylines.empty()) {
                collectPlan();
                continue;
            }
            for (size_t k = 0; k < areaPolylines.size(); ++k) {
                const polyLineS* area = areaPolylines[k];
                if (area == nullptr) {
                    continue;
                }
                collectArea(*area);
                if (!overlapReported) {
                    overlapReported = reportOverlap(view, areaPolylines, k);
                }
            }
        }
    }
    showWindow(mDocument, parent);
}

void matList::collectArea(const polyLineS& area)
{
    // A closed copy whose edges say they belong to a calculation's area.
    auto copy = std::make_unique<polyLineS>(area);
    copy->setClosed(true);
    for (int32_t i = 0; i < copy->numEdges(); ++i) {
        if (!copy->isEdgeSlotEmpty(i)) {
            Line& edge = copy->getLine(i);
            edge.setLineFlags(uint8_t(edge.getLineFlags() | kAreaCopyEdge));
        }
    }
    polyLineS* const outer = mAreaPolyline;
    const ValueGuard restore([this, outer] {
        mAreaPolyline = outer;
        mAcceptedCategories = kAllCategories;
    });
    mAreaPolyline = copy.get();
    mAcceptedCategories = categoriesOfArea(area);
    if (mDocument != nullptr) {
        updateFloorAreaTables(*mDocument, mAreaPolyline);
    }
    collectPlan();
}

uint32_t matList::categoriesOfArea(const polyLineS& area)
{
    if (area.which() == kAreaPolylineType) {
        const auto* masked = dynamic_cast<const polyLineS2*>(&area);
        if (masked != nullptr && masked->hasCategoryMask()) {
            return masked->getCategoryMask();
        }
    }
    return kAllCategories;
}

bool matList::reportOverlap(TovelView* view, const std::vector<polyLineS*>& areas, size_t k)
{
    const polyLineS& area = *areas[k];
    const uint32_t categories = categoriesOfArea(area);
    const std::optional<IntRect> box = viewBox(view, area);
    if (!box) {
        return false;
    }
    for (size_t j = k + 1; j < areas.size(); ++j) {
        const polyLineS* other = areas[j];
        if (other == nullptr || (categoriesOfArea(*other) & categories) == 0) {
            continue;
        }
        const std::optional<IntRect> otherBox = viewBox(view, *other);
        bool meet = false;
        if (otherBox) {
            static_cast<void>(box->intersect(*otherBox, meet));
        }
        // The outlines themselves decide between boxes that meet.
        if (meet && polyLineS::holeOutlinesOverlap(area, *other)) {
            getMessagingSystem().report(kSourceFile, 672, kWarning, static_cast<int>(kAreasOverlap));
            return true;
        }
    }
    return false;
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

void calculateMaterialsOn(std::unique_ptr<matList> list, TovelView* view, basePlan* plan,
                          const std::vector<Location2>* areaPoints, const std::vector<polyLineS*>& areaPolylines,
                          bool allFloors)
{
    if (list == nullptr) {
        return;
    }
    list->calculate(view, plan, nullptr, areaPoints, areaPolylines, allFloors);
    if (list->hasWindow()) {
        // The window owns the list from now on.
        static_cast<void>(list.release());
    }
}

void calculateMaterials(Document& document, TovelView* view, basePlan* plan, const std::vector<Location2>* areaPoints,
                        const std::vector<polyLineS*>& areaPolylines, bool allFloors)
{
    if (viewTableFull()) {
        return;
    }
    calculateMaterialsOn(
        std::make_unique<matList>(matColumnSet::ofPreference(matColumnSet::kPrefReportColumns), &document, false),
        view, plan, areaPoints, areaPolylines, allFloors);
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
    calculateMaterialsOn(std::move(mPendingMaterials), view, target, nullptr, {}, allFloors);
}
