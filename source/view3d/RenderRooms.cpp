/*
 * Sorts a plan's rooms into groups, finds the group the camera looks into, gathers its lights and
 * decides which faces belong to the view. RenderRoomScope::collect drives this: the list is
 * rebuilt with the exterior group at index 0, a point ahead of the camera picks the current group,
 * rooms open to an interior one join it, and only then are lights gathered, because the light
 * searches go through the rooms and outlines held by then. Fixtures that no group holds go to the
 * exterior group last. The list owns the groups and currentRoom merely points into it.
 */
#include "view3d/RenderRooms.h"

#include <algorithm>
#include <cmath>

#include "cad/polyLine.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/RoomElectricals.h"
#include "error/VixException.h"
#include "error/MessagingSystem.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/plight.h"
#include "wall/Wall.h"

namespace {

// The outlines a room gives for telling which rooms hold a point.
constexpr uint16_t kOutlineForLights = 4;
// Lights of this flag belong to an object and never stand in the light list.
constexpr uint8_t kLightFlagOwned = 0x10;
// Lights with this flag are passed over in the plan's list and among the sources of a fixture that
// has several.
constexpr uint8_t kLightFlagRaytraceOnly = 0x40;
// The mark of the light a room without lights of its own is given.
constexpr uint8_t kLightFlagDefaultRoom = 0x02;
// How far ahead of the camera its room is looked for, in inches: a camera
// backed against a wall looks into the room before it.
constexpr double kCameraRoomLookAhead = 24.0;
constexpr double kDefaultLightBelowCeiling = 16.0;
// Rooms on the far side of one wall side that join an interior.
constexpr int kMaxRoomsAcrossSide = 20;

// The camera of the room collection under way, for the range test of
// fixture lights (one window prepares at a time, on the GUI thread).
const camera* gRoomCollectionCamera = nullptr;

// The destructor clears the global on every way out of the collection, including an exception from
// addElectricalLight, so no pointer to the camera outlives it. Copying is barred because the end
// of a copy would clear the global too early.
struct RoomCollectionCamera {
    explicit RoomCollectionCamera(const camera* sceneCamera) { gRoomCollectionCamera = sceneCamera; }
    ~RoomCollectionCamera() { gRoomCollectionCamera = nullptr; }
    RoomCollectionCamera(const RoomCollectionCamera&) = delete;
    RoomCollectionCamera& operator=(const RoomCollectionCamera&) = delete;
};

Location2 planPoint(const Location3& vertex)
{
    return Location2(vertex.x, vertex.y);
}

} // namespace

bool isInteriorRenderRoom(const room& r)
{
    // Outdoor types form group 0; the exterior room and super rooms stand
    // for no interior of their own.
    return r.getRoomType() != RoomType::kExterior && !r.isSuperRoom() && r.getRoomTypeGroup() != 0;
}

room_info_object::room_info_object(bool interior) : is_interior(interior) {}

room_info_object::~room_info_object() = default;

// Slots are filled without gaps, so num_rooms is both the count and the next free slot. The result
// speaks of the room only: the outcome of addRoomSurfaces is dropped, and a room without outlines
// is still held and still searched for fixtures.
bool room_info_object::addRoom(room* r)
{
    if (num_rooms > kMaxRooms - 1 || r == nullptr) {
        return false;
    }
    VIX_ASSERT(room_ptr[static_cast<size_t>(num_rooms)] == NULL);
    room_ptr[static_cast<size_t>(num_rooms)] = r;
    ++num_rooms;
    addRoomSurfaces(r);
    return true;
}

bool room_info_object::addRoomSurfaces(room* r)
{
    if (surfaceCount() > kMaxSurfaces - 1 || r == nullptr) {
        return false;
    }
    std::vector<std::unique_ptr<polyLineS2>> outlines;
    r->buildOutline(getRoomFloorLevel(r, r->getFloorPlanPtr(), false), outlines, kOutlineForLights);
    // In an interior group the flag is 0 for whatever room is added, so a room joined by
    // addAdjacentRooms counts as inside regardless of its type.
    const uint8_t flag = !is_interior && !isInteriorRenderRoom(*r) ? 1 : 0;
    bool added = false;
    for (std::unique_ptr<polyLineS2>& outline : outlines) {
        if (outline == nullptr) {
            continue;
        }
        // Tested again for each outline, as one room can give several: with 98 surfaces held and
        // four outlines, two are added, the third is reported and the loop ends.
        if (surfaceCount() >= kMaxSurfaces) {
            reportInternalError(__FILE_NAME__, __LINE__, kTooManySurfaces);
            break;
        }
        // Both vectors must grow together, since contains reads the flag of a surface by the
        // surface's index.
        surfaces.push_back(std::move(outline));
        surfaceFlags.push_back(flag);
        added = true;
    }
    return added;
}

bool room_info_object::addAdjacentRooms()
{
    bool added = false;
    // The bound is read afresh on each pass, so rooms added below are walked as well: if A is open
    // to B and B to C, a single call starting from A brings in both.
    for (int32_t i = 0; i < num_rooms; ++i) {
        room* held = room_ptr[static_cast<size_t>(i)];
        for (const std::unique_ptr<RoomWallSide>& link : held->getWallSides()) {
            if (link == nullptr || link->wall == nullptr || !(link->wall->isInvisible() || link->wall->isRailing())) {
                continue;
            }
            int across = 0;
            for (RoomWallSide* other = link->wall->getRoomSides(link->getOtherSide());
                 other != nullptr && across < kMaxRoomsAcrossSide; other = other->next, ++across) {
                room* beyond = other->roomPtr;
                // Two rooms that share an open wall lead to each other; without this search they
                // would be added in turn until the 25 slots were full.
                if (beyond == nullptr ||
                    std::find(room_ptr.begin(), room_ptr.begin() + num_rooms, beyond) != room_ptr.begin() + num_rooms) {
                    continue;
                }
                // addRoom stands first so that it still runs once added is true; the other way
                // round, the short circuit would stop after the first room.
                added = addRoom(beyond) || added;
            }
        }
    }
    return added;
}

bool room_info_object::contains(const Location2& point) const
{
    if (surfaces.empty()) {
        return false;
    }
    for (size_t i = 0; i < surfaces.size(); ++i) {
        if (surfaces[i]->isInside(point)) {
            if (is_interior) {
                return surfaceFlags[i] == 0;
            }
            return surfaceFlags[i] != 1;
        }
    }
    // Reached when no outline holds the point, which then counts as outside.
    return !is_interior;
}

bool room_info_object::containsFace(const Face& face) const
{
    VIX_ASSERT(is_interior);
    for (const Location3& vertex : face.getVertices()) {
        if (contains(planPoint(vertex))) {
            return true;
        }
    }
    return false;
}

bool room_info_object::addRoomLight(const plight* light, lobject* owner, int32_t sourceIndex)
{
    if (light == nullptr || num_room_lights >= kMaxLights) {
        return false;
    }
    std::unique_ptr<OpenglLight> made = makeOpenglLight(*light, owner, sourceIndex);
    if (made == nullptr) {
        return false;
    }
    // Plan lights and fixture lights are passed with an owner, so only the light made by
    // addDefaultRoomLight can get this mark.
    made->defaultRoomLight = (light->getFlags() & kLightFlagDefaultRoom) != 0 && owner == nullptr;
    VIX_ASSERT(room_lights[static_cast<size_t>(num_room_lights)] == NULL);
    room_lights[static_cast<size_t>(num_room_lights)] = std::move(made);
    ++num_room_lights;
    return true;
}

bool room_info_object::addPlanLights(plan* pln)
{
    VIX_ASSERT(pln != NULL);
    const genPlanInfo* settings = pln != nullptr ? pln->getGenInfo() : nullptr;
    if (settings == nullptr) {
        return num_room_lights > 0;
    }
    for (const genPlanInfo::SharedObject& shared : settings->getSharedObjects()) {
        auto* light = dynamic_cast<plight*>(shared.object);
        if (light == nullptr) {
            continue;
        }
        if ((light->getFlags() & kLightFlagOwned) != 0) {
            // An object's own light never stands in the plan's list.
            VIX_ASSERT(false);
            continue;
        }
        if ((light->getFlags() & kLightFlagRaytraceOnly) != 0) {
            continue;
        }
        const int16_t floor = light->getFloor();
        // A negative floor number lets the light count on whichever floor is being drawn;
        // otherwise it must match the plan's floor.
        if ((floor < 0 || floor == pln->getFloorNumber()) && contains(light->getPosition())) {
            addRoomLight(light, light, -1);
        }
    }
    return num_room_lights > 0;
}

bool room_info_object::addDefaultRoomLight()
{
    // The exterior group never gets a default light. For an interior one the first room decides
    // the place, which is the room collectRooms made the group for and not one that joined later.
    if (!is_interior || num_rooms == 0 || room_ptr[0] == nullptr) {
        return false;
    }
    const room& first = *room_ptr[0];
    plight light(0);
    light.setPosition(first.getLabelPoint());
    light.setFlags(static_cast<uint8_t>(light.getFlags() | kLightFlagDefaultRoom));
    light.setHeight(first.getCeilingElevation() - kDefaultLightBelowCeiling * gRoundUnitsPerInch);
    return addRoomLight(&light, nullptr, -1);
}

// Lights are only ever appended, so a second call on the same group would add them again;
// collectRooms makes fresh groups with none. The default light comes last because it depends on
// both searches having found nothing.
bool room_info_object::collectLights(plan* pln, const std::function<bool()>& cancelled)
{
    addPlanLights(pln);
    addElectricalLights(pln, cancelled);
    if (num_room_lights == 0) {
        addDefaultRoomLight();
    }
    return num_room_lights > 0;
}

double room_info_object::getTotalArea() const
{
    // The rooms' outlines in square model units (the stored room areas are
    // in the units the room labels count).
    double total = 0.0;
    for (const std::unique_ptr<polyLineS2>& outline : surfaces) {
        // The absolute value keeps an outline with a negative area from cancelling out another.
        total += std::fabs(outline->getArea());
    }
    return total;
}

// --- The room list ------------------------------------------------------------------------------

bool RenderRoomList::collectRooms(plan* pln, const std::function<bool()>& cancelled)
{
    // Destroys the earlier groups, so a pointer obtained from the list before this call must not
    // be used after it.
    infos.clear();
    VIX_ASSERT(infos.size() == 0);
    // The exterior group is made before the plan is tested, so the list has an entry even for a
    // null plan. Its place at the front is relied on by the lookups, by collect and by
    // addUnassignedLights.
    infos.push_back(std::make_unique<room_info_object>(false));
    bool anyInterior = false;
    if (pln == nullptr) {
        return false;
    }
    for (room* r : pln->getRooms().getSlots()) {
        // An empty function means that the work can't be cancelled; it is tested first because
        // calling an empty std::function throws.
        if (cancelled && cancelled()) {
            break;
        }
        if (r == nullptr) {
            continue;
        }
        if (isInteriorRenderRoom(*r)) {
            auto info = std::make_unique<room_info_object>(true);
            if (info->addRoom(r)) {
                infos.push_back(std::move(info));
                anyInterior = true;
            }
        } else {
            infos.front()->addRoom(r);
        }
    }
    return anyInterior;
}

// Only interior groups are tested, in list order, and the first that holds the point wins. Any
// other point falls to the exterior group without a test, so the result is null only for an empty
// list.
room_info_object* RenderRoomList::findRoomInfoAt(const Location2& point) const
{
    if (infos.empty()) {
        return nullptr;
    }
    for (const std::unique_ptr<room_info_object>& info : infos) {
        if (info->isInterior() && info->contains(point)) {
            return info.get();
        }
    }
    return infos.front().get();
}

room_info_object* RenderRoomList::findRoomInfoForFace(const Face& face) const
{
    // One vertex inside an interior group is enough: a face with three corners outdoors and the
    // fourth in a room belongs to that room.
    for (const Location3& vertex : face.getVertices()) {
        room_info_object* found = findRoomInfoAt(planPoint(vertex));
        if (found != nullptr && found->isInterior()) {
            return found;
        }
    }
    return infos.empty() ? nullptr : infos.front().get();
}

// --- The camera's room ----------------------------------------------------------------------

void RenderRoomScope::collect(plan* pln, const camera* sceneCamera, const std::function<bool()>& cancelled)
{
    // Must live until the end of the function, because addUnassignedLights also reaches the range
    // test that reads this camera.
    const RoomCollectionCamera rangeCamera(sceneCamera);
    interior = false;
    // Reset before the list is rebuilt, since the group it pointed to is destroyed there. Without
    // a camera the list itself keeps its earlier groups.
    currentRoom = nullptr;
    if (sceneCamera == nullptr) {
        return;
    }
    if (roomList.collectRooms(pln, cancelled)) {
        const Vector2& aim = sceneCamera->getDirection();
        const Location2 at = sceneCamera->getPosition();
        const double ahead = kCameraRoomLookAhead * gRoundUnitsPerInch;
        // With a position of (100, 50), a direction of (1, 0) and one unit per inch, the point
        // tested is (124, 50).
        const Location2 probe(at.x + aim.dx * ahead, at.y + aim.dy * ahead);
        currentRoom = roomList.findRoomInfoAt(probe);
        if (currentRoom != nullptr) {
            // A camera of kind 2 looks at the floor from above, never from
            // inside a room.
            interior = currentRoom->isInterior() && sceneCamera->getKind() != 2;
            // Has to come before collectLights, which searches just the rooms and outlines held at
            // that time; later additions would stay without their lights.
            if (interior) {
                currentRoom->addAdjacentRooms();
            }
            currentRoom->collectLights(pln, cancelled);
        }
    }
    // Taken when the plan gave no interior group, so that the exterior one serves as the current
    // room.
    if (currentRoom == nullptr) {
        currentRoom = roomList.size() > 0 ? roomList.at(0) : nullptr;
    }
    addUnassignedLights(pln);
}

bool RenderRoomScope::isFaceInScope(const Face& face) const
{
    // Before any collection there is nothing to judge by, so every face is in scope.
    if (roomList.size() == 0) {
        return true;
    }
    // These kinds are decided by the kind of view alone; their position is not looked at.
    switch (face.mKind) {
    case 45:
    case 63:
        return interior;
    case 70:
    case 71:
    case 72:
    case 84:
    case 85:
    case 86:
    case 91:
    case 107:
    case 99:
    case 100:
    case 101:
    case 102:
    case 103:
        return !interior;
    default:
        break;
    }
    if (interior) {
        return currentRoom != nullptr && currentRoom->containsFace(face);
    }
    // From outside, a face is left out as soon as one of its vertices lies in an interior room.
    const room_info_object* holder = roomList.findRoomInfoForFace(face);
    return holder == nullptr || !holder->isInterior();
}

// --- Fixture lights ---------------------------------------------------------------------------

bool isElectricalOutOfRange(const lobject& object, const Location2& cameraAt)
{
    const auto* fixture = dynamic_cast<const Electrical*>(&object);
    if (fixture == nullptr || !fixture->isLight()) {
        return false;
    }
    return object.getBox().distanceAlong(STARTV, cameraAt) < 0.0;
}

bool room_info_object::containsElectrical(const lobject* object) const
{
    if (object == nullptr) {
        return false;
    }
    std::vector<lobject*> inside;
    for (int32_t i = 0; i < num_rooms; ++i) {
        room* r = room_ptr[static_cast<size_t>(i)];
        // Each room is searched on its own floor plan, so the rooms held need not share one.
        plan* floor = r != nullptr ? r->getFloorPlanPtr() : nullptr;
        if (floor == nullptr) {
            continue;
        }
        inside.clear();
        addElectricalsInRoom(*floor, *r, inside);
        if (std::find(inside.begin(), inside.end(), object) != inside.end()) {
            return true;
        }
    }
    return false;
}

bool room_info_object::addElectricalLights(plan* pln, const std::function<bool()>& cancelled)
{
    VIX_ASSERT(pln != NULL);
    if (pln == nullptr) {
        return num_room_lights > 0;
    }
    std::vector<lobject*> inside;
    for (int32_t i = 0; i < num_rooms; ++i) {
        if (cancelled && cancelled()) {
            break;
        }
        room* r = room_ptr[static_cast<size_t>(i)];
        if (r == nullptr) {
            continue;
        }
        // The vector is reused from room to room and emptied first, so fixtures of an earlier room
        // are not added a second time.
        inside.clear();
        addElectricalsInRoom(*pln, *r, inside);
        for (lobject* object : inside) {
            const auto* fixture = dynamic_cast<const Electrical*>(object);
            if (fixture != nullptr && fixture->isLight()) {
                addElectricalLight(pln, object);
            }
        }
    }
    return num_room_lights > 0;
}

// The result tells whether the fixture was refused for its range, not whether a light was added:
// it is true as well for an object that is no fixture and when addRoomLight turns the light down.
bool room_info_object::addElectricalLight(plan* pln, lobject* object)
{
    if (object == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, kVixNullPointer, "serv");
    }
    (void)pln;
    // The test is limited to the exterior group; an interior group keeps fixtures behind the
    // camera, as they still light the room in view.
    if (!is_interior && gRoomCollectionCamera != nullptr &&
        isElectricalOutOfRange(*object, gRoomCollectionCamera->getPosition())) {
        return false;
    }
    auto* fixture = dynamic_cast<Electrical*>(object);
    if (fixture == nullptr) {
        return true;
    }
    const std::vector<plight*> sources = fixture->getLights();
    // A lone source is stored with index -1, the value that plan lights and the default light have
    // too.
    if (sources.size() == 1) {
        addRoomLight(sources.front(), object, -1);
        return true;
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        const plight* source = sources[i];
        if (source == nullptr || (source->getFlags() & kLightFlagRaytraceOnly) != 0) {
            continue;
        }
        // The index is the place in the full source list, skipped entries included: if the first
        // of three sources is null, the others get 1 and 2.
        addRoomLight(source, object, static_cast<int32_t>(i));
    }
    return true;
}

void RenderRoomScope::addUnassignedLights(plan* pln)
{
    VIX_ASSERT(pln != NULL);
    if (pln == nullptr || roomList.size() == 0) {
        return;
    }
    room_info_object* exterior = roomList.at(0);
    for (Electrical* fixture : pln->getElectricals()) {
        if (fixture == nullptr || !fixture->isLight()) {
            continue;
        }
        bool held = false;
        // All groups are asked, not just the current one. A fixture in some other room of the list
        // therefore counts as held and adds no light here.
        for (int32_t i = 0; i < roomList.size() && !held; ++i) {
            held = roomList.at(i)->containsElectrical(fixture);
        }
        if (!held) {
            // Goes through the exterior group's range test, so an unheld fixture behind the camera
            // is still refused.
            exterior->addElectricalLight(pln, fixture);
        }
    }
}
