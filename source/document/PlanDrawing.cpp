// How a floor measures and paints itself: its bounds (cached per mode), the
// order in which its kinds of objects are painted, and the passes over its
// lists that grow a box or draw into a context.
#include <array>
#include <cmath>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/SheetExtents.h"
#include "document/ValueGuard.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "electrical/Electrical.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/pvector.h"
#include "images/BillBoard.h"
#include "images/pictframe.h"
#include "model/CADObject.h"
#include "model/DrawOrder.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "platform/PlatformWallLines.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "view3d/camera.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"

namespace {

// A plan window's view type.
constexpr int kPlanDrawingPlanViewType = 1;
// The display setting that puts the reference floor under this floor.
constexpr int kReferenceBelowOption = 85;
// The layers whose display some passes ask for.
constexpr LayerID kRoomFillLayer = -50;
constexpr LayerID kCadPlanMarkerLayer = -22;
constexpr LayerID kDimensionLayer = -2;
// How many wall numbers a paint keeps.
constexpr int32_t kDrawnWallCapacity = 1000;
// The drawing areas of the floor and of its cabinets: the window grown by
// these many length units, so that objects reaching in from outside draw.
constexpr double kFloorDrawMargin = 37.0;
constexpr double kCabinetDrawMargin = 27.0;
// A cabinet at least this deep (length units) is tested across its depth too.
constexpr double kDeepCabinet = 47.0;
// A door of this kind swings beyond its wall on a second side.
constexpr int32_t kDoubleOutreachDoorKind = 6;
// Openings whose plan symbol shows without their wall.
constexpr int16_t kStandaloneOpeningType = 12;
// Symbol flags that put a cabinet into the last and the third drawing group.
constexpr uint32_t kLastGroupSymbolFlags = 0x200 | 0x40000;
constexpr uint32_t kThirdGroupSymbolFlags = 0x10;

// Whether the layer owner of the view (the floor's own without one) shows
// the object.
bool isShownIn(const LayerOwner& owner, const lobject& object)
{
    return owner.isLayerDisplayed(object.getEffectiveLayerId());
}

const LayerOwner& documentLayers(const TovelView* view, const plan& floor)
{
    return view != nullptr ? static_cast<const LayerOwner&>(*view) : static_cast<const LayerOwner&>(floor);
}

template <class Array>
void growByShown(const Array& list, TovelView* view, const LayerOwner& layers, BoundingBox& box)
{
    for (auto* object : list) {
        if (object != nullptr && isShownIn(layers, *object)) {
            object->growBounds(view, box);
        }
    }
}

template <class T>
std::vector<T*> sparseObjects(const SparsePtrArray<T*>& array)
{
    std::vector<T*> objects;
    for (int32_t i = 0; i < array.size(); ++i) {
        objects.push_back(array.getAt(i));
    }
    return objects;
}

// The CAD plans of the floor, then those of the document.
std::vector<cadPlan*> cadPlansOf(const plan& floor)
{
    std::vector<cadPlan*> plans;
    for (const auto& held : floor.getFloorCadPlans()) {
        plans.push_back(held.get());
    }
    if (const Document* document = floor.getDocument()) {
        for (const auto& held : document->getCadPlans()) {
            plans.push_back(held.get());
        }
    }
    return plans;
}

// A segment may reach the area unless it certainly stays outside.
bool reaches(const pvector& segment, const VisibleRect& area, const drawingContext& context)
{
    return segmentMayReachRect(segment, area, context);
}

} // namespace

// --- Bounds ----------------------------------------------------------------------------------

void plan::growBoundsByWalls(TovelView* view, BoundingBox& box) const
{
    growByShown(sparseObjects(mWalls), view, documentLayers(view, *this), box);
}

void plan::growBoundsByCabinets(TovelView* view, BoundingBox& box) const
{
    growByShown(sparseObjects(mCabinets), view, documentLayers(view, *this), box);
}

void plan::growBoundsBySharedObjects(TovelView* view, BoundingBox& box) const
{
    const genPlanInfo* info = getGenInfo();
    if (info == nullptr) {
        return;
    }
    const LayerOwner& layers = documentLayers(view, *this);
    for (const genPlanInfo::SharedObject& shared : info->getSharedObjects()) {
        if (shared.object != nullptr && (shared.floor < 0 || shared.floor == mFloorNumber) &&
            isShownIn(layers, *shared.object)) {
            shared.object->growBounds(view, box);
        }
    }
}

void plan::growBoundsByCadPlanObjects(TovelView* view, BoundingBox& box) const
{
    const LayerOwner& layers = documentLayers(view, *this);
    for (const cadPlan* held : cadPlansOf(*this)) {
        const camera* marker = held != nullptr ? held->getCameraObject() : nullptr;
        if (marker != nullptr && isShownIn(layers, *marker)) {
            marker->growBounds(view, box);
        }
    }
}

void plan::growBoundsByCameras(TovelView* view, BoundingBox& box) const
{
    const LayerOwner& layers = documentLayers(view, *this);
    for (const camera* own : mCameras) {
        if (own != nullptr && own->isMetWithList(*this) && isShownIn(layers, *own)) {
            own->growBounds(view, box);
        }
    }
}

void plan::addToBounds(TovelView* view, BoundingBox& box) const
{
    if (mCachedBoundsValid && mCachedBounds.kind == box.kind) {
        box = mCachedBounds;
    } else {
        if ((mFloorFlags & kFoundationFloorFlag) != 0) {
            growBoundsByWalls(view, box);
            // A foundation's extent: its walls and the outer roof planes
            // standing on it.
            if (getDocument() != nullptr) {
                RoofPlaneIterator planes(*getDocument(), getFloorNumber(), RoofPlaneIterator::kOuterPlanes);
                while (const Roof* plane = planes.next()) {
                    plane->growBounds(view, box);
                }
            }
        } else {
            const LayerOwner& layers = documentLayers(view, *this);
            growByShown(mDimensions, view, layers, box);
            growByShown(mObjects, view, *this, box);
            growBoundsByWalls(view, box);
            // The sheet frame shows where the drawing lies on its paper: it
            // is no part of the drawing's extent (fitting the drawing to
            // its sheet measures what is drawn).
            std::vector<lobject*> drawn = sparseObjects(mPicture->getObjectList());
            std::erase(drawn, static_cast<const lobject*>(mPicture->findSheetFrame()));
            growByShown(drawn, view, layers, box);
            growBoundsByCabinets(view, box);
            growByShown(mBillboards, view, layers, box);
            std::vector<lobject*> mounted;
            gatherMountedObjects(mounted, false);
            growByShown(mounted, view, layers, box);
            growBoundsByCadPlanObjects(view, box);
            growBoundsByCameras(view, box);
            growBoundsBySharedObjects(view, box);
        }
        mCachedBounds = box;
        mCachedBoundsValid = true;
    }
    if (box.kind == kOwnObjectsBounds || view == nullptr || view->getViewType() != kPlanDrawingPlanViewType ||
        !view->isShowingReference()) {
        return;
    }
    const plan* reference = mDocument != nullptr ? mDocument->getFloorPlan(view->getReferenceFloor()) : nullptr;
    if (reference == nullptr || reference == this) {
        return;
    }
    // The reference floor measures itself without a reference of its own.
    BoundingBox referenceBox = box;
    referenceBox.minX = referenceBox.minY = referenceBox.minZ = DBL_MAX;
    referenceBox.maxX = referenceBox.maxY = referenceBox.maxZ = -DBL_MAX;
    {
        const ValueGuard showing = makeValueGuard(*view, &TovelView::isShowingReference, &TovelView::setShowReference);
        view->setShowReference(false);
        reference->addToBounds(view, referenceBox);
    }
    if (referenceBox.isValid()) {
        box.extendBox(referenceBox);
    }
}

// --- Drawing ---------------------------------------------------------------------------------

void plan::drawRoomFills(drawingContext& context)
{
    if (!context.isLayerDisplayed(kRoomFillLayer)) {
        return;
    }
    for (room* each : sparseObjects(mRooms)) {
        if (each != nullptr && each->hasFill() && each->getRoomType() != 0 && isShownIn(context, *each)) {
            each->drawFill(context);
        }
    }
}

void plan::drawRooms(drawingContext& context)
{
    for (room* each : sparseObjects(mRooms)) {
        if (each != nullptr && isShownIn(context, *each)) {
            each->drawObject(context);
        }
    }
}

void plan::drawElectrical(drawingContext& context, const VisibleRect& area)
{
    for (Electrical* each : std::vector<Electrical*>(mElectricals)) {
        if (each == nullptr || !isShownIn(context, *each)) {
            continue;
        }
        if (reaches(pvector(each->getPosition(), Vector2(0.0, 10.0)), area, context)) {
            each->drawObject(context);
        }
    }
    for (Wall* wall : sparseObjects(mWalls)) {
        if (wall == nullptr) {
            continue;
        }
        for (lobject* mounted : wall->getMountedObjects()) {
            if (mounted != nullptr && isShownIn(context, *mounted)) {
                mounted->drawObject(context);
            }
        }
    }
}

namespace {

// Whether one of the wall's openings reaches the area from outside the wall's
// own line (a door swinging or a bay projecting into the window); remembers
// a stand-alone opening met on the way.
bool openingReachesArea(const plan& floor, const Wall& wall, const VisibleRect& area, drawingContext& context,
                        opening*& standalone)
{
    const double L = floor.getCoarseIncrement();
    const bool dimensions = context.isLayerDisplayed(kDimensionLayer);
    const pvector& line = wall.getReferenceLine();
    for (lobject* attached : wall.getOpeningList()) {
        auto* each = dynamic_cast<opening*>(attached);
        if (each == nullptr) {
            continue;
        }
        if (each->which() == kStandaloneOpeningType && standalone == nullptr) {
            standalone = each;
        }
        const auto* swinging = dynamic_cast<const door*>(each);
        const bool doubleOutreach = swinging != nullptr && swinging->getDoorKind() == kDoubleOutreachDoorKind;
        if (!(std::fabs(each->getDepth()) > 16.0 * L) && !doubleOutreach) {
            continue;
        }
        double start = each->getPositionAlong() - each->getWidth() / 2.0;
        double length = each->getWidth();
        double depth = each->getDepth() + 6.0 * L;
        if (dimensions) {
            start -= 30.0 * L;
            length += 60.0 * L;
            depth += 3.0 * floor.getDimensionLengthValue();
        }
        // Right of the wall line for a non-zero side, else left.
        auto sideSegment = [&](double distance, int16_t side) {
            const double sideways = side != 0 ? distance : -distance;
            const Location2 from = line.pointAtOffset(start, 0, sideways, true);
            const Location2 to = line.pointAtOffset(start + length, 0, sideways, true);
            return pvector(from, to);
        };
        if (depth > 34.0 * L && reaches(sideSegment(depth - 34.0 * L, each->getSide()), area, context)) {
            return true;
        }
        if (doubleOutreach && reaches(sideSegment(swinging->getSecondDepth() - 34.0 * L, swinging->getSecondSide()),
                                      area, context)) {
            return true;
        }
    }
    return false;
}

} // namespace

int32_t plan::drawWalls(drawingContext& context, const VisibleRect& area, int32_t* numbers, int32_t capacity)
{
    int32_t count = 0;
    auto drawWall = [&](int32_t index, Wall& wall) {
        opening* standalone = nullptr;
        const bool visible = reaches(wall.getReferenceLine(), area, context) ||
                             openingReachesArea(*this, wall, area, context, standalone);
        const bool shown = isShownIn(context, wall);
        if (visible) {
            if (shown) {
                wall.drawObject(context);
            }
            if (count < capacity) {
                numbers[count++] = index;
            }
            return;
        }
        if (standalone != nullptr && context.isLayerDisplayed(kDimensionLayer) && shown) {
            standalone->drawObject(context);
        } else if (wall.isCurved() && shown) {
            wall.drawObject(context);
        }
    };
    const std::vector<Wall*> walls = sparseObjects(mWalls);
    // Attic walls and railings first, under the others.
    for (size_t i = 0; i < walls.size(); ++i) {
        if (walls[i] != nullptr && (walls[i]->isAtticWall() || walls[i]->isRailing())) {
            drawWall(static_cast<int32_t>(i), *walls[i]);
        }
    }
    for (size_t i = 0; i < walls.size(); ++i) {
        if (walls[i] == nullptr || walls[i]->isAtticWall() || walls[i]->isRailing()) {
            continue;
        }
        try {
            drawWall(static_cast<int32_t>(i), *walls[i]);
        } catch (...) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kUnknownExceptionCode);
        }
    }
    return count;
}

void plan::drawCabinets(drawingContext& context, const DoubleRect& clip)
{
    const double L = getCoarseIncrement();
    VisibleRect area;
    computeVisibleRect(clip, area, kCabinetDrawMargin * L, context);
    std::array<std::vector<cabinet*>, 4> groups;
    for (cabinet* each : sparseObjects(mCabinets)) {
        if (each == nullptr || !isShownIn(context, *each)) {
            continue;
        }
        size_t group = 1;
        const baseSymbol* symbol = each->getLibrarySymbol();
        if (symbol != nullptr) {
            if ((symbol->getSymbolFlags() & kLastGroupSymbolFlags) != 0) {
                group = 3;
            } else if ((symbol->getSymbolFlags() & kThirdGroupSymbolFlags) != 0) {
                group = 2;
            }
        } else if (each->getKind() == 2) {
            group = 2;
        } else if (each->getKind() == 4) {
            group = 3;
        } else if (each->drawsFirst()) {
            group = 0;
        }
        const pvector& reference = each->getDepthLine();
        bool inside = reaches(reference, area, context);
        if (!inside) {
            // A deep cabinet may reach in across its depth.
            const double depthUnits = std::round(reference.getLength() / getFineIncrement());
            if (depthUnits >= kDeepCabinet * L) {
                const double half = depthUnits * getFineIncrement() / 2.0;
                const Location2 centre = each->getPosition();
                const Vector2 along = reference.getDirection(0);
                const Location2 from(centre.x + along.dy * half, centre.y - along.dx * half);
                const Location2 to(centre.x - along.dy * half, centre.y + along.dx * half);
                inside = reaches(pvector(from, to), area, context);
            }
        }
        if (inside) {
            groups[group].push_back(each);
        }
    }
    std::vector<cabinet*> shown;
    for (const std::vector<cabinet*>& group : groups) {
        shown.insert(shown.end(), group.begin(), group.end());
    }
    drawPlanCabinets(context, shown);
}

void plan::drawCadPlanMarkers(drawingContext& context)
{
    if (!context.isLayerDisplayed(kCadPlanMarkerLayer)) {
        return;
    }
    for (cadPlan* held : cadPlansOf(*this)) {
        camera* marker = held != nullptr ? held->getCameraObject() : nullptr;
        if (marker != nullptr && held->getLinkedView() == nullptr) {
            marker->drawObject(context);
        }
    }
    for (camera* own : std::vector<camera*>(mCameras)) {
        if (own != nullptr && isShownIn(context, *own)) {
            own->drawObject(context);
        }
    }
}

void plan::forEachBillboard(const std::function<void(BillBoard&)>& call)
{
    for (BillBoard* each : std::vector<BillBoard*>(mBillboards)) {
        if (each != nullptr) {
            call(*each);
        }
    }
}

namespace {

// The drawing group of a picture object; objects that are no plan objects
// draw with the plain ones.
int planDrawOrderGroupOf(const lobject& object)
{
    const CADObject* cad = object.asCADObject();
    return cad != nullptr ? cad->getDrawOrderGroup() : draw_order::kPlainGroup;
}

} // namespace

void plan::draw(drawingContext& context, const DoubleRect& clip)
{
    if (mCounterTopsDirty) {
        // Fitting the counter tops belongs to the cabinet model; the floor
        // only keeps the flag.
        mCounterTopsDirty = false;
    }
    const double L = getCoarseIncrement();
    VisibleRect area;
    computeVisibleRect(clip, area, kFloorDrawMargin * L, context);

    TovelView* view = context.getViewPtr();
    plan* reference = nullptr;
    if (view != nullptr && view->isShowingReference() && mDocument != nullptr) {
        reference = mDocument->getFloorPlan(view->getReferenceFloor());
        reference = reference != this ? reference : nullptr;
    }
    auto drawReference = [&] {
        // The reference floor draws without a reference of its own.
        const ValueGuard showing = makeValueGuard(*view, &TovelView::isShowingReference, &TovelView::setShowReference);
        const ValueGuard mode =
            makeValueGuard(context, &drawingContext::isReferencedPlanMode, &drawingContext::setReferencedPlanMode);
        view->setShowReference(false);
        context.setReferencedPlanMode(true);
        reference->draw(context, clip);
    };
    const bool referenceBelow = reference != nullptr && hasDisplayOption(kReferenceBelowOption);
    if (referenceBelow) {
        drawReference();
    }

    drawRoomFills(context);
    if (mDocument != nullptr) {
        drawPlatformWallLines(context, *mDocument, getFloorNumber());
    }
    std::array<int32_t, kDrawnWallCapacity> drawnWalls{};
    drawWalls(context, area, drawnWalls.data(), kDrawnWallCapacity);
    for (wallCorner* corner : sparseObjects(mWallCorners)) {
        if (corner != nullptr && isShownIn(context, *corner)) {
            corner->draw(context);
        }
    }
    // The foundation walls once more, as their footings' lines.
    drawFootings(context);
    drawCabinets(context, clip);
    // The picture's objects draw group by group, lower groups underneath;
    // within a group they keep the picture's order.
    std::vector<lobject*> drawnObjects;
    for (lobject* object : sparseObjects(mPicture->getObjectList())) {
        if (object != nullptr && isShownIn(context, *object)) {
            drawnObjects.push_back(object);
        }
    }
    draw_order::orderByGroup(drawnObjects, planDrawOrderGroupOf);
    for (lobject* object : drawnObjects) {
        object->draw(context);
    }
    drawElectrical(context, area);
    if (const genPlanInfo* info = getGenInfo()) {
        drawDocumentLights(context, *info, mFloorNumber);
    }
    drawRooms(context);
    forEachBillboard([&context](BillBoard& board) {
        if (isShownIn(context, board)) {
            board.draw(context);
        }
    });
    // The preview flag is on for screen drawing and cleared for previews.
    if (!context.isPrinting() && !context.isMetafileExport() && context.isPreview()) {
        drawCadPlanMarkers(context);
        drawViewCameras(context);
    }
    if (reference != nullptr && !referenceBelow) {
        drawReference();
    }
}
