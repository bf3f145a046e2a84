#pragma once
// The rooms around a rendered view's camera: the rooms of the plan grouped
// into room information (one for each interior room with the rooms open to
// it, one exterior information for every other room), the camera's room,
// and the lights of each group.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/lobject.h"
#include "view3d/OpenglLight.h"

class Face;
class Location2;
class camera;
class plan;
class plight;
class polyLineS2;
class room;

class room_info_object : public lobject {
public:
    static constexpr int32_t kMaxRooms = 25;
    static constexpr int32_t kMaxSurfaces = 100;
    static constexpr int32_t kMaxLights = 50;
    static constexpr long long kTooManySurfaces = 314010019;

    explicit room_info_object(bool interior);
    ~room_info_object() override;

    bool isInterior() const { return is_interior; }
    int32_t roomCount() const { return num_rooms; }
    room* getRoom(int32_t i) const { return room_ptr[static_cast<size_t>(i)]; }
    int32_t surfaceCount() const { return static_cast<int32_t>(surfaces.size()); }
    uint8_t surfaceFlag(int32_t i) const { return surfaceFlags[static_cast<size_t>(i)]; }
    int32_t lightCount() const { return num_room_lights; }
    const OpenglLight* getLight(int32_t i) const { return room_lights[static_cast<size_t>(i)].get(); }
    OpenglLight* getLight(int32_t i) { return room_lights[static_cast<size_t>(i)].get(); }

    // A room and its outlines; false beyond 25 rooms or for none.
    bool addRoom(room* r);
    // The room's outlines at its floor height; false when none was added
    // (more than 100 surfaces are reported and the rest dropped).
    bool addRoomSurfaces(room* r);
    // The rooms across the invisible walls and railings of the rooms held
    // (the list grows while it is walked); whether any was added.
    bool addAdjacentRooms();

    // Interior: inside a surface of its own rooms. Exterior: inside none of
    // the interior rooms' surfaces it was given.
    bool contains(const Location2& point) const;
    // Any vertex of the face, as a plan point, contained (interior only).
    bool containsFace(const Face& face) const;

    // The renderer's light for a plan light, kept; false beyond 50.
    bool addRoomLight(const plight* light, lobject* owner, int32_t sourceIndex);
    // The lights of the floor's shared light list that stand inside; whether
    // the information has any light then.
    bool addPlanLights(plan* pln);
    // An interior room without lights: one light over its reference point,
    // 16 inches below its ceiling.
    bool addDefaultRoomLight();
    // The plan's and the fixtures' lights, else the default light; whether
    // any light is held.
    bool collectLights(plan* pln, const std::function<bool()>& cancelled = {});
    double getTotalArea() const;

    // Electrical lights.
    // Whether the object stands inside one of the rooms held.
    bool containsElectrical(const lobject* object) const;
    // The lights of the fixtures inside the rooms held; stops early when
    // cancelled. Whether the information has any light then.
    bool addElectricalLights(plan* pln, const std::function<bool()>& cancelled);
    // The fixture's lights (each source, or the one light); the exterior
    // information refuses a fixture out of the camera's range. A null
    // object throws.
    bool addElectricalLight(plan* pln, lobject* object);

private:
    bool is_interior = false;
    std::array<room*, kMaxRooms> room_ptr{};
    int32_t num_rooms = 0;
    std::vector<std::unique_ptr<polyLineS2>> surfaces;
    std::vector<uint8_t> surfaceFlags;
    std::array<std::unique_ptr<OpenglLight>, kMaxLights> room_lights{};
    int32_t num_room_lights = 0;
};

// The room information of a plan: the exterior information first, then one
// for each interior room.
class RenderRoomList {
public:
    // Made again from the plan's rooms; stops early when cancelled. Whether
    // any interior information was made.
    bool collectRooms(plan* pln, const std::function<bool()>& cancelled);
    room_info_object* findRoomInfoAt(const Location2& point) const;
    room_info_object* findRoomInfoForFace(const Face& face) const;
    void clear() { infos.clear(); }
    int32_t size() const { return static_cast<int32_t>(infos.size()); }
    room_info_object* at(int32_t i) const { return infos[static_cast<size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<room_info_object>> infos;
};

// Whether a room counts as an interior room of its own information.
bool isInteriorRenderRoom(const room& r);

// What a rendered view knows of the rooms around its camera.
struct RenderRoomScope {
    RenderRoomList roomList;
    room_info_object* currentRoom = nullptr;
    bool interior = false;

    // The rooms of the plan, the camera's room and its lights; without a
    // camera nothing changes.
    void collect(plan* pln, const camera* sceneCamera, const std::function<bool()>& cancelled);
    // Whether a face belongs with the camera's room (interior) or outside.
    bool isFaceInScope(const Face& face) const;
    // The fixtures of the plan that no room information holds give their
    // lights to the exterior information.
    void addUnassignedLights(plan* pln);
};

// Whether a fixture lies behind the camera, along its box line from the
// camera's plan place; fixtures that give no light never are.
bool isElectricalOutOfRange(const lobject& object, const Location2& cameraAt);
