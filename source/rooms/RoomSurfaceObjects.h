#pragma once
// A room's floor and ceiling as objects of their own: each lies on its own
// layer, answers the room's floor or ceiling covering as its material and
// holds the faces of that surface. They live inside their room, are copied
// and destroyed with it and are never stored or listed by themselves.
#include <cstdint>

#include "model/lobject.h"

class genPlanInfo;
class room;

// What a floor surface asks of the object it belongs to.
class FloorSurfaceObjectOwner {
public:
    // The owning plan object.
    virtual lobject* getOwnerObject() const = 0;
    // Whether the floor is a slab on grade: its surface then follows the
    // slab's layer instead of the floor surfaces' layer.
    virtual bool hasSlabFloor() const = 0;

protected:
    ~FloorSurfaceObjectOwner() = default;
};

class FloorSurfaceObject : public lobject {
public:
    // The layer of floor surfaces and that of ceiling surfaces.
    static constexpr LayerID kFloorSurfaceLayer = -58;
    static constexpr LayerID kCeilingSurfaceLayer = -59;

    explicit FloorSurfaceObject(FloorSurfaceObjectOwner* owner);
    // A copy for a new owner: no faces are shared.
    FloorSurfaceObject(FloorSurfaceObjectOwner* owner, const FloorSurfaceObject& other);
    FloorSurfaceObject(const FloorSurfaceObject&) = delete;
    FloorSurfaceObject& operator=(const FloorSurfaceObject&) = delete;
    ~FloorSurfaceObject() override;

    int32_t getTypeNameStringId() const override { return 6123; }
    basePlan* getBasePlanPtr() const override;
    // The floor covering of the room; 0x8000 without a room.
    int16_t getMaterialNumber(int32_t part) const override;
    // The floor covering with the room's defaults: an unset or "as the next
    // layer" covering takes the room's default when useDefault is set. The
    // part is ignored: a surface has one material.
    int16_t getMaterialNumber(const genPlanInfo* defaults, int32_t part, bool useDefault, bool followSameAs) const;
    void setMaterialNumber(int32_t part, int16_t number) override;
    lobject* getOwner() const override;
    void build3DFaces(plan3D& model) override;
    // The room's number on its floor; -1 without a room.
    int32_t findRoom(basePlan* plan) const override;
    bool isWrittenAsRecord() const override { return false; }
    void getTypeLayerId(LayerID& id) const override;
    // The layer follows the room: a change is refused and reported.
    void setLayerId(LayerID id) override;

    // The room the surface works on; null when the owner is no room.
    room* getRoom() const;

private:
    FloorSurfaceObjectOwner* mOwner = nullptr;
};

class CeilingSurfaceObject : public lobject {
public:
    explicit CeilingSurfaceObject(room* owner);
    CeilingSurfaceObject(room* owner, const CeilingSurfaceObject& other);
    CeilingSurfaceObject(const CeilingSurfaceObject&) = delete;
    CeilingSurfaceObject& operator=(const CeilingSurfaceObject&) = delete;
    ~CeilingSurfaceObject() override;

    int32_t getTypeNameStringId() const override { return 6124; }
    // The ceiling covering of the room; 0x8000 without a room.
    int16_t getMaterialNumber(int32_t part) const override;
    int16_t getMaterialNumber(const genPlanInfo* defaults, int32_t part, bool useDefault, bool followSameAs) const;
    void setMaterialNumber(int32_t part, int16_t number) override;
    void build3DFaces(plan3D& model) override;
    bool isWrittenAsRecord() const override { return false; }
    void getTypeLayerId(LayerID& id) const override { id = FloorSurfaceObject::kCeilingSurfaceLayer; }
    void setLayerId(LayerID id) override;

    room* getRoom() const { return mOwner; }

private:
    room* mOwner = nullptr;
};
