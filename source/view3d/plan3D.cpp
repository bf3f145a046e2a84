/*
 * Builds and keeps the 3D faces of one floor. A build has the stale objects on shown layers make
 * their faces, gathers these in groups into a build list for the clean-up of adjoining edges and
 * overlapping walls, and then applies the materials. Faces are known by their index in the model's
 * list, so a freed face leaves an empty slot and the others stay where they are. Views attached to
 * the model are told when its faces change, and a number unique to the model records which model
 * made an object's faces.
 */
#include "view3d/plan3D.h"

#include "wall/WallFooting.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "shell/StatusText.h"
#include "edit/WaitCursorManager.h"
#include "foundation/Timers.h"
#include "cabinets/CabinetPartBuilder.h"
#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "rooms/room.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"
#include "materials/MaterialObject.h"
#include "materials/wallRoomObject.h"
#include "model/layerSet.h"
#include "model/lobject.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "rooms/RoomWallSide.h"
#include "stairs/StairFaces3D.h"
#include "stairs/StairMaterialOwner.h"
#include "terrain/Terrain.h"
#include "view3d/Face.h"
#include "view3d/plan3DAdjacentVertEngine.h"
#include "view3d/plan3DOverlapSurface.h"
#include "materials/SurfaceMaterialPass.h"
#include "wall/FoundationWallRefs.h"
#include "wall/Wall.h"

namespace {

// How many faces of the clean-up's walks over its faces are asked for ahead
// of the one at hand: on a large floor they lie far apart in memory, and
// each one waited for costs a miss.
constexpr size_t kCleanUpFacesAhead = 8;

// Asks for the parts of a face the clean-up reads: its vertex list, flags,
// kind, floor and slot, and with `withNormal` its normal.
void prefetchCleanUpFace(const Face* face, bool withNormal)
{
    if (face == nullptr) {
        return;
    }
    __builtin_prefetch(&face->getVertices());
    __builtin_prefetch(&face->mFlagBytes[Face::kFlagByteCount - 1]);
    __builtin_prefetch(&face->mListIndex);
    if (withNormal) {
        __builtin_prefetch(&face->getNormal());
    }
}

// As an int16_t this is -32768, so the test for a negative index in resolveFaceMaterial also takes
// an unset number as still to be resolved.
constexpr int16_t kPlan3DUnset = static_cast<int16_t>(0x8000);
constexpr int kKindGlass = 22;
constexpr int kMaterialKindCount = 43;
// Object type numbers the default parts depend on.
constexpr int16_t kTypeWall = 6;
constexpr int16_t kPlan3DTypeDoor = 9;

bool among(int32_t kind, std::initializer_list<int32_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool between(int32_t kind, int32_t first, int32_t last)
{
    return kind >= first && kind <= last;
}

int16_t typeOf(const lobject* owner)
{
    return owner != nullptr ? owner->which() : int16_t(-1);
}

} // namespace

// A face of these kinds with either mark set does not count as glazing, and resolveFaceMaterial
// may then give it the default glass material.
bool isGlazingFace(const Face& face)
{
    return among(face.mKind, {83, 110, 111}) && !face.mGlazingMarkA && !face.mGlazingMarkB;
}

// The tests run from top to bottom and the first one that fits decides; a kind found in none of
// them gets part 0. The side counts only for kinds 51 and 52 on a wall, where it chooses between
// parts 1 and 2.
int32_t defaultFacePart(int32_t kind, const lobject* owner, int32_t subIndex, bool side)
{
    const auto* ownDoor = typeOf(owner) == kPlan3DTypeDoor ? dynamic_cast<const door*>(owner) : nullptr;
    // A door tells which of its parts colours its trim and leaf faces.
    auto doorPartOr = [ownDoor, kind](int32_t otherwise) {
        // A door may answer -1 for a kind it has no part for; the value passed in is used then, as
        // it is for owners that are not doors.
        const int32_t part = ownDoor != nullptr ? ownDoor->getFacePartOfKind(kind) : -1;
        return part != -1 ? part : otherwise;
    };
    if (among(kind, {31, 33, 36, 55, 62, 75, 78, 97})) {
        return 1;
    }
    if (kind == 40) {
        return doorPartOr(1);
    }
    if (kind == 42) {
        return doorPartOr(5);
    }
    if (among(kind, {35, 59})) {
        return 5;
    }
    if (among(kind, {45, 57, 93})) {
        return 3;
    }
    if (between(kind, 46, 48)) {
        // Kinds 46, 47 and 48 become parts 0, 1 and 2.
        return kind - 46;
    }
    if (among(kind, {51, 52})) {
        return typeOf(owner) == kTypeWall ? (side ? 2 : 1) : 0;
    }
    if (among(kind, {58, 68, 107})) {
        return 4;
    }
    if (among(kind, {77, 80})) {
        return owner == nullptr ? -1 : subIndex;
    }
    if (among(kind, {91, 105}) || between(kind, 99, 103)) {
        return subIndex;
    }
    if (kind == 85) {
        return among(typeOf(owner), {10, 55}) ? 3 : doorPartOr(2);
    }
    if (among(kind, {29, 32, 50, 56, 63, 67, 76, 79, 84, 95, 96, 104, 109})) {
        return 2;
    }
    if (kind == 106) {
        return 8;
    }
    if (kind == 111) {
        return typeOf(owner) == kPlan3DTypeDoor ? door::kPartGlass : 6;
    }
    if (among(kind, {30, 60, 110})) {
        return 6;
    }
    return 0;
}

uint64_t plan3D::newFaceSet()
{
    // Never 0 (the number of an object no model has built) and never the
    // number of another model, alive or gone.
    static std::atomic<uint64_t> last{0};
    // The increment comes before the value is taken, so the first model gets 1, and the atomic
    // keeps models made at the same time from sharing a number.
    return ++last;
}

// The valid flag alone is not enough: another model may have made the faces and set it.
bool plan3D::ownsFacesOf(const FaceObject& object) const
{
    return object.areFacesValid() && object.getFacesModel() == mFaceSet;
}

plan3D::plan3D(plan* floorPlan, genPlanInfo* defaults)
    : mFaceSet(newFaceSet()), mPlan(floorPlan), mDefaults(defaults), mWallRoom(std::make_unique<wallRoomObject>())
{
    mFaces.reserve(400);
    if (floorPlan != nullptr) {
        mFloorNumber = floorPlan->getFloorNumber();
    }
}

plan3D::~plan3D()
{
    invalidateViews();
    // The views let go of the model: none of them may reach it afterwards.
    for (viewScene*& held : mViews) {
        // The slot is emptied before the view is told, so a view that asks the model for its slots
        // during the call no longer finds itself there.
        if (viewScene* view = std::exchange(held, nullptr); view != nullptr) {
            view->forgetSlotModel(this);
        }
    }
}

viewScene* plan3D::getView(int index) const
{
    return index >= 0 && index < kViewSlots ? mViews[size_t(index)] : nullptr;
}

// An index out of range and a view already in the slot are ignored; null empties the slot. The
// view that leaves and the one that comes are both marked, since the scene of each changes.
void plan3D::setView(int index, viewScene* view)
{
    if (index < 0 || index >= kViewSlots || mViews[size_t(index)] == view) {
        return;
    }
    viewScene* leaving = std::exchange(mViews[size_t(index)], view);
    if (leaving != nullptr) {
        leaving->forgetSlotModel(this);
        leaving->markRenderWindowsForRebuild();
    }
    if (view != nullptr) {
        view->noteSlotModel(this);
        view->markRenderWindowsForRebuild();
    }
}

int plan3D::indexOfView(const viewScene* view) const
{
    // Null is turned away first because it would match an empty slot.
    if (view == nullptr) {
        return -1;
    }
    for (int slot = 0; slot < kViewSlots; ++slot) {
        if (mViews[size_t(slot)] == view) {
            return slot;
        }
    }
    return -1;
}

// Returns a copy, so that a caller can go on with its loop even if a view changes the slots while
// it is being called.
std::vector<viewScene*> plan3D::collectViews() const
{
    std::vector<viewScene*> views;
    for (viewScene* view : mViews) {
        if (view != nullptr) {
            views.push_back(view);
        }
    }
    return views;
}

bool plan3D::anyViewFlagged() const
{
    return std::any_of(mViews.begin(), mViews.end(), [](const viewScene* view) {
        return view != nullptr && (view->getSceneFlags() & viewScene::kSceneNoRefit) != 0;
    });
}

// Drops what was derived from the faces, such as the cached bounds and the applied materials, but
// leaves mBuilt alone. To make build run again, call invalidateBuild.
void plan3D::invalidateViews()
{
    for (viewScene* view : collectViews()) {
        view->refreshScene();
        view->markRenderWindowsForRebuild();
    }
    mBuildState = 0;
    mBounds = BoundingBox();
    mMaterialsApplied = false;
}

// Lets the next build run instead of returning at once. That build still makes only the faces of
// objects that are stale themselves.
void plan3D::invalidateBuild()
{
    mBuilt = false;
    for (viewScene* view : collectViews()) {
        view->dropDrawingData();
    }
}

// Unlike setView with null this never calls the view, so it can be used while the view is being
// destroyed.
void plan3D::forgetView(const viewScene* view)
{
    for (viewScene*& held : mViews) {
        if (held == view) {
            held = nullptr;
        }
    }
}

// The first call after an invalidation computes the box from its own view and starting box. Later
// calls get that result whatever they pass, until invalidateViews clears it.
const BoundingBox& plan3D::getSceneBounds(const viewScene& view, const BoundingBox& box)
{
    if (mBounds.isValid()) {
        return mBounds;
    }
    BoundingBox bounds = box;
    for (const std::unique_ptr<Face>& face : mFaces) {
        if (face == nullptr) {
            continue;
        }
        FaceObject* owner = face->getOwner();
        // A face without an owner counts as shown; an owner can keep its face out of the box.
        if (owner != nullptr && !owner->isFaceShownIn(*face, const_cast<viewScene&>(view))) {
            continue;
        }
        bounds.extendBox(face->getBounds());
    }
    mBounds = bounds;
    return mBounds;
}

// Draws the edges where the surface turns from facing the viewer to facing away. It compares the z
// of the projected normals on both sides: 0.3 and -0.2 mark the edge, 0.3 and 0.2 leave its flag
// as it was. No flag is cleared here.
void plan3D::markSilhouetteEdges(Face& face, int option) const
{
    (void)option;
    if (face.hasFlag(Face::kDeletedInView)) {
        return;
    }
    // Ten times the single-precision epsilon: a projected normal this close
    // to the screen plane counts as edge-on.
    constexpr double kEdgeOn = 5.0 / 4194304.0;
    const double z = face.mProjectedPlane[2];
    const int32_t edges = std::min(face.getVertexCount(), Face::kFlaggedEdges);
    for (int32_t edge = 0; edge < edges; ++edge) {
        const int32_t other = face.getNeighbour(edge);
        // An edge may have no neighbour, and an index may lead to a slot that a purge has emptied.
        if (other < 0 || size_t(other) >= mFaces.size() || mFaces[size_t(other)] == nullptr) {
            continue;
        }
        const Face& neighbour = *mFaces[size_t(other)];
        if (neighbour.hasFlag(Face::kDeletedInView)) {
            continue;
        }
        const double w = neighbour.mProjectedPlane[2];
        if ((z < 0.0) != (w < 0.0) || std::fabs(z) < kEdgeOn || std::fabs(w) < kEdgeOn) {
            face.setEdgeDrawn(edge, true);
        }
    }
}

// Made on first use. The reference holds until the next rebuild, which replaces the whole set.
layerSet& plan3D::getLayerUnion()
{
    if (mLayerUnion == nullptr) {
        rebuildLayerUnion();
    }
    return *mLayerUnion;
}

// Merges the layer sets of the attached views, so that a layer shown in one of them is built for
// all. Without views the plan's own set is copied.
void plan3D::rebuildLayerUnion()
{
    const std::vector<viewScene*> views = collectViews();
    std::unique_ptr<layerSet> merged;
    if (views.empty()) {
        merged = mPlan != nullptr ? std::make_unique<layerSet>(*mPlan->getLayerSetConst()) : std::make_unique<layerSet>();
    } else {
        merged = std::make_unique<layerSet>(*views.front()->getLayerSetRef());
        for (size_t k = 1; k < views.size(); ++k) {
            for (const auto& [id, spec] : views[k]->getLayerSetRef()->getSpecs()) {
                if (spec == nullptr) {
                    continue;
                }
                if (!merged->contains(id)) {
                    merged->addLayer(id, spec->getName(), spec->getLineWeight())->setDisplayed(true);
                } else if (spec->isDisplayed()) {
                    // Layers are only switched on here, so one that is hidden in this view stays
                    // shown for another.
                    merged->getLayer(id)->setDisplayed(true);
                }
            }
        }
    }
    mLayerUnion = std::move(merged);
}

// Storing past the end grows the list with empty slots: index 5 in an empty list makes 6 slots, of
// which 0 to 4 are null. A record already at the index is replaced.
void plan3D::setCabinetPart(size_t index, std::shared_ptr<CabinetPart3D> part, cabinet* owner)
{
    if (index >= mCabinetParts.size()) {
        mCabinetParts.resize(index + 1);
    }
    auto record = std::make_unique<CabinetPartRecord>();
    record->part = std::move(part);
    record->owner = owner;
    // Bound to the cabinet's document when the cabinet is one of its
    // managed objects.
    if (auto* managed = dynamic_cast<ManagedObject*>(owner); managed != nullptr) {
        record->reference = SmartIDPtr<ManagedObject>(managed);
    }
    mCabinetParts[index] = std::move(record);
}

void plan3D::addCabinetPart(std::shared_ptr<CabinetPart3D> part, cabinet* owner)
{
    setCabinetPart(mCabinetParts.size(), std::move(part), owner);
}

CabinetPart3D* plan3D::getCabinetPart(size_t index) const
{
    const CabinetPartRecord* record = getCabinetPartRecord(index);
    return record != nullptr ? record->part.get() : nullptr;
}

// Null means either an index past the end or a slot that setCabinetPart skipped, so a loop up to
// getCabinetPartCount has to check each result.
const CabinetPartRecord* plan3D::getCabinetPartRecord(size_t index) const
{
    return index < mCabinetParts.size() ? mCabinetParts[index].get() : nullptr;
}

size_t plan3D::getCabinetPartCount() const
{
    return mCabinetParts.size();
}

void plan3D::clearCabinetParts()
{
    mCabinetParts.clear();
}

void plan3D::showBuildStatus() const
{
    const int32_t floor = mPlan != nullptr ? mPlan->getFloorNumber() : mFloorNumber;
    setMainStatusText(loadResourceString(8016) + std::to_string(floor));
}

// Compares pointers floor by floor and returns the number of the first floor that holds this very
// model, or -1.
int32_t findFloorOfModel(const plan3D* model, const viewScene* scene)
{
    if (scene == nullptr || model == nullptr) {
        return -1;
    }
    const Document* document = scene->getDocument();
    if (document == nullptr) {
        return -1;
    }
    for (int32_t floor = 0; floor < document->getFloorCount(); ++floor) {
        const plan* floorPlan = document->getFloorPlan(floor);
        if (floorPlan != nullptr && floorPlan->getPlan3D() == model) {
            return floor;
        }
    }
    return -1;
}

// Returns true only when this call set the direction. A direction given through setLightDirection
// counts as set too and is not replaced here.
bool plan3D::setLightDirectionOnce(const Vector3& direction)
{
    if (mLightDirectionSet) {
        return false;
    }
    mLightDirection = direction;
    mLightDirectionSet = true;
    return true;
}

void plan3D::setLightDirection(const Vector3& direction)
{
    mLightDirection = direction;
    mLightDirectionSet = true;
}

// The index returned is what a face marked as referenced carries as its object number;
// ownerIndexOf turns it back into the object's index.
int32_t plan3D::addReferenceItem(int32_t objectIndex)
{
    mReferenceItems.push_back({objectIndex});
    return static_cast<int32_t>(mReferenceItems.size() - 1);
}

// With reference items for objects 7 and 12, a referenced face numbered 1 belongs to object 12,
// while an unmarked face numbered 1 belongs to object 1. A number outside the item list is
// returned unchanged.
int32_t plan3D::ownerIndexOf(const Face& face) const
{
    if ((face.mReferenced || face.mReferencedAgain) && face.mObjectNumber >= 0 &&
        face.mObjectNumber < static_cast<int32_t>(mReferenceItems.size())) {
        return mReferenceItems[size_t(face.mObjectNumber)].objectIndex;
    }
    return face.mObjectNumber;
}

// Finds the room on the face's side of the wall at the position of the opening the face belongs
// to. The part index counts in the wall's opening list; an index outside it, or an entry that is
// no opening, gives null.
room* plan3D::roomBesideWall(const Face& face, const Wall& wall) const
{
    const auto& attached = wall.getOpeningList();
    if (face.mPartIndex < 0 || face.mPartIndex >= static_cast<int32_t>(attached.size())) {
        return nullptr;
    }
    const auto* part = dynamic_cast<const opening*>(attached[size_t(face.mPartIndex)]);
    if (part == nullptr) {
        return nullptr;
    }
    // Measured from the other end the position is mirrored: 50 along a wall of length 200 becomes
    // 150.
    const double distance = face.mFromOtherEnd ? wall.getLength() - part->getPositionAlong() : part->getPositionAlong();
    const RoomWallSide* link = wall.findRoomWallSide(face.mSide ? 1 : 0, distance, false);
    return link != nullptr ? link->roomPtr : nullptr;
}

lobject* plan3D::pictureObjectAt(int32_t index) const
{
    return mPlan != nullptr ? mPlan->getPicture().getObjectList().getAt(index) : nullptr;
}

// The face's kind decides which list its object number and part index count in. For kinds 43, 44,
// 51 and 52 the result is the model's single wallRoomObject, filled anew by each call, so a caller
// must be done with it before asking about another face.
lobject* plan3D::findFaceOwner(Face& face)
{
    const int32_t kind = face.mKind;
    // Kinds outside 1 to 117 and those listed here have no owner that could supply a material.
    if (kind < 1 || kind > 117 ||
        among(kind, {2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 28, 49, 64, 69, 74,
                     81, 82, 88, 89, 92})) {
        return nullptr;
    }
    if (among(kind, {93, 94, 95, 96, 97, 98, 109, 112})) {
        return face.getOwnerObject();
    }
    const int32_t index = ownerIndexOf(face);
    // Both are looked up before the kind is known to call for them. For other kinds the numbers
    // may count in a different list, so use these only in the branches for walls and rooms.
    Wall* planWall = mPlan != nullptr ? mPlan->getWalls().getAt(index) : nullptr;
    room* subRoom = mPlan != nullptr ? mPlan->getRooms().getAt(face.mPartIndex) : nullptr;
    if (among(kind, {43, 44, 62, 63})) {
        if (planWall == nullptr) {
            return nullptr;
        }
        room* beside = roomBesideWall(face, *planWall);
        if (among(kind, {62, 63})) {
            return beside;
        }
        mWallRoom->set(&face, planWall, beside, 4);
        return mWallRoom.get();
    }
    if (among(kind, {45, 75, 76, 78, 79})) {
        return subRoom;
    }
    if (between(kind, 46, 48)) {
        return planWall;
    }
    if (among(kind, {51, 52})) {
        // The object that made the face comes first; the wall found by number is the fallback.
        auto* wall = dynamic_cast<Wall*>(face.getOwnerObject());
        if (wall == nullptr) {
            wall = planWall;
        }
        if (wall == nullptr) {
            return nullptr;
        }
        // For an attic wall the part index counts in the rooms of the floor below: index 3 on
        // floor 2 means room 3 of floor 1. Without a floor below, the room of this floor is kept.
        if (wall->isAtticWall() && mPlan != nullptr) {
            Document* document = mPlan->getDocument();
            plan* below = document != nullptr ? document->getFloorPlan(mPlan->getFloorNumber() - 1) : nullptr;
            if (below != nullptr) {
                subRoom = below->getRooms().getAt(face.mPartIndex);
            }
        }
        mWallRoom->set(&face, wall, subRoom, 4);
        return mWallRoom.get();
    }
    if (between(kind, 54, 60) || among(kind, {104, 106})) {
        // Stair sections and landings are closed outlines of the picture.
        lobject* object = pictureObjectAt(index);
        const auto* outline = dynamic_cast<const polyLine*>(object);
        // An outline can only have been found through mPlan, so mPlan is not null where it is
        // dereferenced here.
        return outline != nullptr && outline->isClosed() ? getStairMaterialOwner(object, mPlan->getPicture())
                                                         : nullptr;
    }
    if (kind == 61) {
        return pictureObjectAt(index);
    }
    if (among(kind, {70, 71, 72, 73, 83})) {
        // Roof faces of no roof plane take the document's roof settings.
        if (auto* plane = dynamic_cast<Roof*>(pictureObjectAt(index))) {
            return plane;
        }
        Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr;
        return document != nullptr ? &document->getRoofParms() : nullptr;
    }
    if (kind == 65) {
        return mPlan != nullptr ? mPlan->getCabinets().getAt(index) : nullptr;
    }
    // Some kinds belong to a cabinet only when the face has no owner object; with one, they fall
    // through to the symbol master below.
    if (face.getOwnerObject() == nullptr && (among(kind, {1, 4, 9, 17, 39, 67, 68}) || between(kind, 29, 37))) {
        return mPlan != nullptr ? mPlan->getCabinets().getAt(index) : nullptr;
    }
    return face.getOwnerObject() != nullptr ? face.getOwnerObject()->getSymbolMaster() : nullptr;
}

// An owner that decides about its own faces is asked first. Its answer of -1 leaves the choice to
// the general table in defaultFacePart.
int32_t plan3D::getFacePart(const Face& face, const lobject* owner) const
{
    if (const auto* decides = dynamic_cast<const FacePartOwner*>(owner)) {
        const int32_t part = decides->getFacePart(face);
        if (part != -1) {
            return part;
        }
    }
    return defaultFacePart(face.mKind, owner, face.mPartIndex, face.mSide);
}

// The rows are tested in order and the first one with the kind wins, so kind 58 gives 19. The
// result stays below kMaterialKindCount, and -1 means that the face kind has no default.
int32_t plan3D::defaultMaterialKindOfFace(const Face& face)
{
    const int32_t k = face.mKind;
    if (among(k, {36, 43, 44, 51, 52, 57, 77, 80})) return 0;
    if (among(k, {55, 62, 75})) return 1;
    if (among(k, {63, 72, 73, 76, 79, 106})) return 2;
    if (among(k, {40, 45, 105})) return 3;
    if (among(k, {41, 107})) return 4;
    if (k == 42) return 5;
    if (among(k, {27, 30, 50})) return 6;
    if (among(k, {64, 66, 108})) return 7;
    if (among(k, {78, 112}) || between(k, 94, 98)) return 8;
    if (among(k, {34, 68, 87})) return 9;
    if (among(k, {31, 33, 37, 65})) return 10;
    if (among(k, {29, 32, 67})) return 11;
    if (k == 1) return 12;
    if (k == 9) return 14;
    if (k == 17) return 16;
    if (among(k, {38, 39})) return 18;
    if (among(k, {46, 47, 58, 59})) return 19;
    if (among(k, {48, 56, 60, 104})) return 20;
    if (among(k, {54, 61})) return 21;
    if (among(k, {4, 35, 93, 110, 111})) return 22;
    if (among(k, {70, 83})) return 23;
    if (among(k, {71, 91})) return 24;
    if (between(k, 84, 86)) return 25;
    if (between(k, 99, 103)) return 26;
    if (k == 25) return 27;
    if (k == 26) return 28;
    if (k == 53) return 39;
    if (k == 109) return 42;
    return -1;
}

// Settles the face's material index, going from the owner's own materials to the owner's number,
// the owner's default and last the plan's default. With kOwnMaterial set the index is a position
// in the owner's material list, otherwise it is a material number. An index that is not negative
// counts as chosen and skips the owner lookup, so make it negative to have the face resolved
// again.
void plan3D::resolveFaceMaterial(Face& face)
{
    if (face.mGlass && !isGlazingFace(face) && !face.mExplicitMaterial) {
        if (mDefaults != nullptr) {
            face.mMaterialIndex = mDefaults->getDefaultMaterialNumber(kKindGlass);
        }
        return;
    }
    if (face.mMaterialIndex < 0) {
        // Set ahead of the lookup, so that a face without an owner reaches the plan default at the
        // end.
        face.mMaterialIndex = kPlan3DUnset;
        lobject* owner = findFaceOwner(face);
        if (owner != nullptr) {
            const int32_t part = getFacePart(face, owner);
            const MaterialObject* own = owner->getMaterialObject();
            const int32_t position = own != nullptr ? own->findMaterialIndex(part) : -1;
            int16_t number = kPlan3DUnset;
            int16_t resolved = kPlan3DUnset;
            if (auto* surface = dynamic_cast<wallRoomObject*>(owner)) {
                number = surface->getMaterialNumber(mDefaults, 0);
                resolved = number;
            } else {
                number = owner->getMaterialNumber(part);
                // A part the owner leaves unset takes the owner's own default
                // (a cabinet's default cabinet of its kind) before the plan's
                // default for the face kind.
                resolved = number != kPlan3DUnset ? number : owner->getDefaultMaterialNumber(part);
            }
            // The flag and the position belong together: position 2 with the flag is the third
            // entry of the owner's list, while 2 without it would be read as material number 2.
            if (position >= 0) {
                face.setFlag(Face::kOwnMaterial, 1);
                face.mMaterialIndex = static_cast<int16_t>(position);
            } else {
                face.mMaterialIndex = resolved;
            }
            // Tests the number the owner gave and not the resolved one, so that a glazing face
            // coloured by a mere default does not count as explicit.
            if (isGlazingFace(face) && number != kPlan3DUnset) {
                face.mExplicitMaterial = true;
            }
        }
    }
    // If 255 leads to no material it is treated as unset, and the face still gets its default
    // below.
    if (face.mMaterialIndex == 255 && !face.hasFlag(Face::kOwnMaterial) && face.getMaterial(mDefaults) == nullptr) {
        face.mMaterialIndex = kPlan3DUnset;
    }
    if (face.mMaterialIndex == kPlan3DUnset && mDefaults != nullptr) {
        const int32_t kind = defaultMaterialKindOfFace(face);
        if (kind >= 0 && kind < kMaterialKindCount) {
            face.mMaterialIndex = mDefaults->getDefaultMaterialNumber(kind);
        }
    }
}

void plan3D::computeShadeLevel(Face& face) const
{
    const Vector3 normal = face.getUnitNormal();
    const Vector3 light = mLightDirection.unitVector();
    // The shade depends on the angle to the light but not on which side is lit, as the sign is
    // dropped. With a light length of 1, a dot of 1 gives level 0, 0.5 gives 4, and 0 gives 8,
    // which is cut to 7.
    const double dot =
        (normal.dx * light.dx + normal.dy * light.dy + normal.dz * light.dz) * mLightLength;
    const double x = 8.0 * std::fabs(1.0 - std::fabs(dot));
    face.setShadeLevel(std::min(7, static_cast<int>(x)));
}

void plan3D::computeShadeLevels()
{
    mShaded = true;
    for (const auto& face : mFaces) {
        if (face && !face->mGlass) {
            computeShadeLevel(*face);
        }
    }
    // The 3D scenes have face lists of their own, which are shaded in addition to the model's.
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = getViewSlot(slot);
        if (view != nullptr && view->is3DView() && view->getViewScene() != nullptr) {
            shadeSceneFaces(*view->getViewScene());
        }
    }
}

// A scene's list can mix faces of several floors, so they are picked by this model's floor number
// in the scene. A negative number means there is nothing here to shade.
void plan3D::shadeSceneFaces(viewScene& scene) const
{
    const int16_t floor = scene.getFloorNumberOf(this);
    if (floor < 0 || scene.isSkipped()) {
        return;
    }
    for (Face* face : scene.getFaces()) {
        if (face != nullptr && face->mFloor == floor && !face->mGlass) {
            computeShadeLevel(*face);
        }
    }
}

// Files a face whose kind, owner and bounds the caller has already filled in; registerFace is not
// called. The model owns the face, and the pointer returned stays good while the list grows, until
// the face is purged.
Face* plan3D::addFace(std::unique_ptr<Face> face)
{
    Face* filed = face.get();
    appendFace(std::move(face));
    if ((mModeFlags & kModeCollecting) != 0) {
        mBuildList.push_back(filed);
    }
    return filed;
}

Face* plan3D::addPolygonFace(const Location3* points, const uint8_t* edgeFlags, int32_t count, bool reversed,
                             int32_t objectNumber, int32_t kind, int32_t partIndex, FaceObject* owner,
                             bool applyMaterial)
{
    if (points == nullptr || count < 1) {
        return nullptr;
    }
    auto made = std::make_unique<Face>(count);
    std::vector<Location3>& vertices = made->getVertices();
    for (int32_t i = 0; i < count; ++i) {
        vertices[size_t(i)] = points[reversed ? count - 1 - i : i];
        bool drawn = true;
        // With 4 points reversed to 3, 2, 1, 0, the new edge 0 runs from 3 to 2 and takes the flag
        // of old edge 2, while edge 3 joins 0 and 3 and keeps flag 3. Without flags each edge is
        // drawn.
        if (edgeFlags != nullptr) {
            // Reversed, the new edge i runs along the old edge count - 2 - i
            // (the last one stays the last one).
            const int32_t source = !reversed ? i : (i == count - 1 ? count - 1 : count - 2 - i);
            drawn = edgeFlags[source] != 0;
        }
        made->setEdgeDrawn(i, drawn);
    }
    Face* face = made.get();
    // Filed first, so the face already has its list index when it is registered and given a
    // material.
    appendFace(std::move(made));
    registerFace(*face, objectNumber, kind, partIndex, owner, applyMaterial);
    return face;
}

// Call this once the vertices are final, because the bounds are taken from them here. A kind or
// part index of 0 means no change, so what the face already carries is kept.
void plan3D::registerFace(Face& face, int32_t objectNumber, int32_t kind, int32_t partIndex, FaceObject* owner,
                          bool applyMaterial)
{
    face.updateBounds();
    face.setOwner(owner);
    if (mPlan != nullptr) {
        face.mFloor = mPlan->getFloorNumber();
    }
    if ((mModeFlags & kModeCollecting) != 0) {
        mBuildList.push_back(&face);
    }
    face.mObjectNumber = objectNumber;
    if (kind != 0) {
        face.mKind = static_cast<int16_t>(kind);
    }
    if (partIndex != 0) {
        face.mPartIndex = partIndex;
    }
    // Comes last, when the owner, object number, kind and part index that a material is chosen by
    // are in place.
    if (applyMaterial && kind != 0) {
        assignFaceMaterial(*this, face);
    }
}

// Keeps the rule that a face's list index names the slot holding it, which cleanUpFaces checks.
// Empty slots are not filled again, so an index stored elsewhere never comes to mean a different
// face.
int32_t plan3D::appendFace(std::unique_ptr<Face> face)
{
    const int32_t index = static_cast<int32_t>(mFaces.size());
    face->mListIndex = index;
    mFaces.push_back(std::move(face));
    return index;
}

// Adds the faces of an object and, by recursion, those of its members to the build list. Outside
// collecting mode it does nothing, so a ScopedPlan3DFaceList has to be open around it.
void plan3D::addObjectFaces(FaceObject& object)
{
    if ((mModeFlags & kModeCollecting) == 0 || !object.contributesFaces()) {
        return;
    }
    // In list order, so that the clean-up never depends on addresses.
    std::vector<Face*> faces(object.getFaces().begin(), object.getFaces().end());
    std::sort(faces.begin(), faces.end(), [](const Face* a, const Face* b) { return a->mListIndex < b->mListIndex; });
    mBuildList.insert(mBuildList.end(), faces.begin(), faces.end());
    lobject* carrier = object.getObject();
    if (carrier == nullptr) {
        return;
    }
    std::vector<lobject*> members;
    carrier->collectMembers(members);
    for (lobject* member : members) {
        // An object that lists itself among its members would otherwise recurse without end.
        if (member != nullptr && member != carrier) {
            addObjectFaces(*member);
        }
    }
}

void plan3D::purgeOwnerlessFaces()
{
    // The views' collections point into the faces.
    invalidateViews();
    for (std::unique_ptr<Face>& face : mFaces) {
        if (face != nullptr && face->getOwner() == nullptr) {
            // Frees the face but keeps its slot, as removing the entry would shift the indices of
            // the faces behind it.
            face.reset();
        }
    }
}

// Faces already made are renumbered as well, because the clean-up and the scene shading match
// faces to a model by floor number.
void plan3D::setFloor(int32_t floor)
{
    mFloorNumber = floor;
    for (const std::unique_ptr<Face>& face : mFaces) {
        if (face != nullptr) {
            face->mFloor = static_cast<int16_t>(floor);
        }
    }
}

// Shows or hides the one edge that each face of kinds 51, 52 and 77 names as switchable. Asking
// for the mode already in force returns early and leaves the edge flags alone.
void plan3D::setEdgeMode(bool hide)
{
    if (((mModeFlags & kModeHideSeams) != 0) == hide) {
        return;
    }
    mModeFlags = static_cast<uint8_t>(hide ? mModeFlags | kModeHideSeams : mModeFlags & ~kModeHideSeams);
    for (const std::unique_ptr<Face>& face : mFaces) {
        if (face == nullptr || face->mSwitchedEdge == Face::kNoSwitchedEdge) {
            continue;
        }
        if (face->mKind == 51 || face->mKind == 52 || face->mKind == 77) {
            face->setEdgeDrawn(face->mSwitchedEdge, !hide);
        }
    }
}

// Works in three steps: drop build list entries that no longer belong to a model and count edges,
// hand the remaining faces to the adjacency engine and wall faces also to the overlap search, then
// run both. The indices of this floor's wall faces go to wallFaceOutput, which the floor above can
// pass in as its floorBelowWallFaces.
void plan3D::cleanUpFaces(bool markEdges, double creaseAngle, const std::vector<int32_t>* floorBelowWallFaces,
                          std::vector<int32_t>* wallFaceOutput)
{
    if (mBuildList.empty()) {
        return;
    }
    const int32_t floor = mPlan != nullptr ? mPlan->getFloorNumber() : mFloorNumber;
    Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr;
    auto takesPart = [](const Face* face) {
        return face != nullptr && !face->hasFlag(Face::kNoCleanUp) && !face->hasFlag(Face::kHiddenUnfiltered);
    };
    // Entries whose faces left the model that should hold them are dropped;
    // faces of a floor without a model stay. The edges of the faces that
    // stay and take part are counted on the way: on a large floor the faces
    // lie far apart in memory, and each walk over them costs a miss a face.
    size_t edges = 0;
    size_t ownFaces = 0;
    // Starting values for a minimum and a maximum. If no own face takes part they stay crossed,
    // with ownFaces at 0.
    int32_t firstOwn = std::numeric_limits<int32_t>::max();
    int32_t lastOwn = -1;
    const size_t listSize = mBuildList.size();
    for (size_t k = 0; k < listSize; ++k) {
        if (k + kCleanUpFacesAhead < listSize) {
            prefetchCleanUpFace(mBuildList[k + kCleanUpFacesAhead], false);
        }
        // A reference into the list, so setting it to null below clears the entry itself. The
        // later loop relies on that to skip it.
        Face*& entry = mBuildList[k];
        if (entry == nullptr) {
            continue;
        }
        const plan3D* holder = this;
        if (entry->mFloor != floor) {
            plan* other = document != nullptr ? document->getFloorPlan(entry->mFloor) : nullptr;
            holder = other != nullptr ? other->getPlan3D() : nullptr;
        }
        if (holder != nullptr) {
            const int32_t index = entry->mListIndex;
            // The index has to lead back to this very face; a slot that is empty or holds another
            // face means the entry is out of date.
            if (index < 0 || size_t(index) >= holder->mFaces.size() || holder->mFaces[size_t(index)].get() != entry) {
                entry = nullptr;
                continue;
            }
        }
        if (takesPart(entry)) {
            edges += size_t(entry->getVertexCount());
            // The range and count cover only this model's own faces, as list indices of other
            // floors' models would overlap with them.
            if (holder == this && entry->mFloor == mFloorNumber) {
                ++ownFaces;
                firstOwn = std::min(firstOwn, entry->mListIndex);
                lastOwn = std::max(lastOwn, entry->mListIndex);
            }
        }
    }
    plan3DAdjacentVertEngine engine(*this);
    engine.setEdgeMarking(markEdges);
    engine.setCreaseAngle(creaseAngle);
    // Vertical wall faces of one plane are joined across walls and floors.
    plan3DOverlapSurface overlaps(*this);
    if (wallFaceOutput != nullptr) {
        wallFaceOutput->clear();
    }
    // A horizontal unit normal that stands for a wall face when the kinds of other faces are
    // compared with kind 51 below.
    Vector3 across;
    across.dx = 1.0;
    across.length = 1.0;
    across.normalized = 1;
    // The wall faces of the floor below meet this floor's.
    const plan3D* below = nullptr;
    if (floor > 0 && floorBelowWallFaces != nullptr && document != nullptr) {
        plan* lower = document->getFloorPlan(floor - 1);
        below = lower != nullptr ? lower->getPlan3D() : nullptr;
    }
    // Call this only when below is set. The stored indices may lead to slots emptied since they
    // were noted, hence the null results.
    auto belowFace = [below](int32_t index) -> const Face* {
        return index >= 0 && size_t(index) < below->mFaces.size() ? below->mFaces[size_t(index)].get() : nullptr;
    };
    if (below != nullptr) {
        for (const int32_t index : *floorBelowWallFaces) {
            const Face* face = belowFace(index);
            edges += face != nullptr ? size_t(face->getVertexCount()) : 0;
        }
    }
    // Reserved once the edges of both floors are counted, so that the tables need not grow while
    // faces are added.
    engine.reserveEdges(edges);
    engine.reserveFaceTable(firstOwn, lastOwn, ownFaces);
    for (size_t k = 0; k < listSize; ++k) {
        // The vertices of a face are asked for once the face itself, asked
        // for earlier, has come: where they lie is read from it.
        if (k + 2 * kCleanUpFacesAhead < listSize) {
            // Two distances are in play: at k = 10 the face of entry 26 is asked for, and the
            // vertices of entry 18, whose face was asked for at k = 2.
            prefetchCleanUpFace(mBuildList[k + 2 * kCleanUpFacesAhead], true);
        }
        if (k + kCleanUpFacesAhead < listSize && mBuildList[k + kCleanUpFacesAhead] != nullptr) {
            const std::vector<Location3>& v = mBuildList[k + kCleanUpFacesAhead]->getVertices();
            if (!v.empty()) {
                __builtin_prefetch(v.data());
                __builtin_prefetch(&v.back());
            }
        }
        Face* face = mBuildList[k];
        if (!takesPart(face)) {
            continue;
        }
        if (wallFaceOutput != nullptr && (face->mKind == 51 || faceKindsAdjoin(51, face->mKind, across, face->getNormal()))) {
            wallFaceOutput->push_back(face->mListIndex);
            // Only near-vertical faces go to the overlap search; a slope whose normal has a z of
            // 0.01 or more is noted in the output but not joined.
            if (std::fabs(face->getNormal().dz) < 0.01) {
                overlaps.addFace(*face);
            }
        }
        engine.addFace(*face);
    }
    // These faces come in as partners for this floor's walls. They are not written to
    // wallFaceOutput, which holds indices into this model alone.
    if (below != nullptr) {
        for (const int32_t index : *floorBelowWallFaces) {
            if (belowFace(index) != nullptr) {
                const Face& face = *belowFace(index);
                engine.addFace(face);
                overlaps.addFace(face);
            }
        }
    }
    engine.setTolerance(plan3DAdjacentVertEngine::kTolerance);
    engine.run();
    engine.applyHeldEdgeFlags();
    if (engine.marksRecords() && engine.compactKept()) {
        engine.run();
        mBuildList.clear();
    }
    if (!overlaps.getRecords().empty()) {
        overlaps.process();
    }
}

// Makes the faces that are missing or stale and leaves the model marked as built. A call on a
// built model, or one made while a build is running, returns at once. The progress object may be
// null. If a builder throws, mBuilt stays false and the guard below gives back what was borrowed,
// so build can be called again.
void plan3D::build(Plan3DBuildProgress* progress)
{
    if (mBuilt || mBuilding) {
        return;
    }
    // A builder that throws (out of memory, a damaged object) must not leave
    // the floor held: the model would refuse every later build as one still
    // running, and the neighbours' walls and foundation references would stay
    // borrowed. What the steps below take is given back on every way out.
    struct BuildHold {
        plan3D& model;
        const bool wasBuilding;
        std::string statusText;
        bool finished = false;
        ~BuildHold()
        {
            if (!finished) {
                if (model.mPlan != nullptr) {
                    model.mPlan->releaseAdjacentFloorWalls();
                    restoreFoundationWallRefs(*model.mPlan);
                }
                model.clearCabinetParts();
                setMainStatusText(statusText);
            }
            // Runs on success too, as this is the only place where the building flag is put back.
            model.mBuilding = wasBuilding;
        }
    } hold{*this, std::exchange(mBuilding, true), getMainStatusText()};
    auto stage = [progress](int16_t textId) {
        if (progress != nullptr) {
            progress->setStage(textId);
        }
    };
    auto percent = [progress](int32_t value) {
        if (progress != nullptr) {
            progress->setPercent(value);
        }
    };
    // Ends last: the build time (when the user asked for it) replaces the
    // status text given back below.
    const showDrawTime buildTime(7259); // "Build Time: "
    stage(7287); // "Initialization"
    showBuildStatus();
    // The build runs without the busy cursor's activity watch; the state
    // found is put back at the end.
    const ScopedWaitCursorDisable waitCursorOff;
    // Also makes the views let go of their faces and clears the cached bounds before any face
    // changes.
    purgeOwnerlessFaces();
    rebuildLayerUnion();
    if (mPlan != nullptr) {
        mPlan->markBuilt3D();
    }
    CabinetPartBuilder::prepare(*this);
    if (mPlan != nullptr) {
        mPlan->gatherAdjacentFloorWalls();
        collectFoundationWallRefs(*mPlan);
        prepareStairs(*mPlan);
    }
    // Only objects on layers some view of the floor shows are built, and of
    // those only the ones whose faces are stale and are made here.
    std::vector<lobject*> objects;
    std::vector<lobject*> shown;
    if (mPlan != nullptr) {
        mPlan->collectObjectsInLayers(objects, getLayerUnion());
        // Faces marked current that another model made are not in this
        // one: those objects build again here, and what they held of this
        // model's faces goes.
        bool foreign = false;
        for (lobject* object : objects) {
            if (object->areFacesValid() && !object->facesBuiltElsewhere() && !ownsFacesOf(*object)) {
                object->setFacesValid(false);
                foreign = true;
            }
        }
        if (foreign) {
            purgeOwnerlessFaces();
        }
        // The full list is kept because the model's number is stamped at the end on objects that
        // needed no rebuilding as well.
        shown = objects;
        std::erase_if(objects, [](lobject* object) {
            return object->areFacesValid() || object->facesBuiltElsewhere();
        });
    }
    stage(7288); // "Generating Surfaces"
    {
        // Foundation walls step their bottoms at corners while their faces
        // are made; the model keeps its own profile.
        std::vector<SavedWallHeights> savedHeights;
        struct Restore {
            std::vector<SavedWallHeights>& saved;
            ~Restore() { restoreWallHeights(saved); }
        } restore{savedHeights};
        if (mPlan != nullptr) {
            addFoundationCornerSteps(*mPlan, savedHeights);
        }
        const size_t count = objects.size();
        for (size_t i = 0; i < count; ++i) {
            // The fourth of 8 objects has i = 3 and reports 300 / 8 = 37. The loop body runs only
            // with at least one object, so there is no division by zero.
            percent(static_cast<int32_t>(100 * i / count));
            // An object built with another one earlier in this pass (a
            // block builds its members) is not built twice.
            if (objects[i]->areFacesValid()) {
                continue;
            }
            objects[i]->build3DFaces(*this);
            // Set after the faces are made, so that an object whose builder throws stays stale and
            // is tried again.
            objects[i]->setFacesValid(true);
        }
    }
    stage(7299); // "Merging"
    mergeFaces();
    if (mPlan != nullptr) {
        mPlan->releaseAdjacentFloorWalls();
        restoreFoundationWallRefs(*mPlan);
    }
    clearCabinetParts();
    // What is current now was made here (or stayed here from an earlier
    // build of this model).
    for (lobject* object : shown) {
        if (object->areFacesValid() && !object->facesBuiltElsewhere()) {
            object->setFacesModel(mFaceSet);
        }
    }
    stage(7298); // "Finalization"
    mBuildState = 2;
    mBuilt = true;
    applySurfaceMaterials(*this);
    setMainStatusText(hold.statusText);
    percent(100);
    // From here on the guard resets only the building flag; the rest has already been given back
    // above.
    hold.finished = true;
}

// Cleans up in two separate groups, the building shell and then the solids and remaining cabinets,
// so that edges of one group are not matched against the other's.
void plan3D::mergeFaces()
{
    const plan3D* below = nullptr;
    if (mPlan != nullptr && mFloorNumber > 0 && mPlan->getDocument() != nullptr) {
        if (plan* lower = mPlan->getDocument()->getFloorPlan(mFloorNumber - 1)) {
            below = lower->getPlan3D();
        }
    }
    addRoofFaces();
    auto addEach = [this](auto& list, auto&& wanted) {
        for (int32_t i = 0; i < list.size(); ++i) {
            if (auto* object = list.getAt(i); object != nullptr && wanted(*object)) {
                addObjectFaces(*object);
            }
        }
    };
    auto any = [](const auto&) { return true; };
    // The floor's building shell, joined across walls and with the floor
    // below; boxes of kind 4 stand with it.
    {
        // Opens collecting mode with an empty list for this block; without it addObjectFaces would
        // return at once. At the closing brace the earlier list and mode come back.
        const ScopedPlan3DFaceList scope(*this);
        addPlatformFaces();
        if (mPlan != nullptr) {
            addEach(mPlan->getWalls(), any);
            addEach(mPlan->getRooms(), any);
            addPlanObjects();
        }
        addWallPieceFaces();
        if (mPlan != nullptr) {
            addEach(mPlan->getCabinets(), [](const cabinet& box) { return box.getKind() == 4; });
        }
        // Reads the wall faces the floor below noted when it was merged and notes this floor's
        // own. A lower floor that has not been merged yet has none to offer.
        cleanUpFaces(false, -1.0, below != nullptr ? &below->mWallFaceIndices : nullptr, &mWallFaceIndices);
    }
    // Stair and terrain faces are added between the two blocks and take part in neither of their
    // clean-ups.
    addStairFaces();
    if (mPlan != nullptr && mPlan->getOwnTerrain() != nullptr) {
        // A 3D view shows the terrain as it stands now: its stale stages are
        // rebuilt first (unless the document turned that off).
        mPlan->getOwnTerrain()->rebuildIfNeeded();
        mPlan->getOwnTerrain()->buildFaces(*this);
    }
    // The solids of the floor's picture and the other boxes, among
    // themselves.
    {
        const ScopedPlan3DFaceList scope(*this);
        if (mPlan != nullptr) {
            addEach(mPlan->getPicture().getObjectList(),
                    [](const lobject& object) { return !isPlanObjectOfFirstPass(object); });
            addEach(mPlan->getCabinets(), [](const cabinet& box) { return box.getKind() != 4; });
        }
        cleanUpFaces(false, -1.0, nullptr, nullptr);
    }
}

void plan3D::setFaceAttributes(Face& face, int32_t materialIndex, int32_t category, int32_t sideCode) const
{
    face.mBuilderMaterial = materialIndex;
    face.mCategory = category;
    face.mSideCode = sideCode;
    if (mPlan != nullptr) {
        face.mFloor = mPlan->getFloorNumber();
    }
}

// Leaves the model as attach found it. A list set aside is swapped back and the collected faces
// are dropped. If the model was already collecting with an empty list, the faces stay for the
// outer collector. Otherwise the list is cleared.
ScopedPlan3DFaceList::~ScopedPlan3DFaceList()
{
    if (mModel == nullptr) {
        return;
    }
    if (mSwapped) {
        mModel->mBuildList.swap(mSetAside);
    } else if ((mSavedModes & plan3D::kModeCollecting) == 0) {
        mModel->mBuildList.clear();
    }
    mModel->mModeFlags = mSavedModes;
}

// Has an effect only once per object; a second call is ignored, so the saved mode is not
// overwritten. A build list already in use is set aside, not mixed with the new faces.
void ScopedPlan3DFaceList::attach(plan3D& model)
{
    if (mModel != nullptr) {
        return;
    }
    mModel = &model;
    mSavedModes = model.mModeFlags;
    if (!model.mBuildList.empty()) {
        mSetAside.swap(model.mBuildList);
        mSwapped = true;
    }
    model.mModeFlags |= plan3D::kModeCollecting;
}

// Collects and cleans up faces made outside a full build. While the model is building it stays
// inactive, because mergeFaces then gathers and cleans the faces itself.
ScopedPlan3DFaceBuild::ScopedPlan3DFaceBuild(plan3D& model, bool markEdges)
    : mModel(model), mMarkEdges(markEdges), mActive(!model.isBuilding())
{
    if (mActive) {
        mList.attach(model);
    }
}

// The body runs before the member mList is destroyed, so the collected faces are still in the
// build list when the clean-up needs them.
ScopedPlan3DFaceBuild::~ScopedPlan3DFaceBuild()
{
    if (mActive) {
        mModel.cleanUpFaces(mMarkEdges, -1.0, nullptr, nullptr);
    }
}
