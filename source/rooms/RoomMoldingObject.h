#pragma once
// A room's moldings in 3D: the base molding, chair rail and crown molding
// swept round the room's outline at their heights, each wall run on its own
// with mitred corners and square ends beside open sides. The object lives
// inside its room, holds the molding faces and answers the room's molding
// material; it is never stored by itself.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "model/lobject.h"

class room;

// The standard cross-section of a molding kind (0 base, 1 chair rail, 2
// crown) of a height in integer units, in model units: x across the height
// (up for a base, down from its top for the others), y out from the wall.
std::vector<Location2> defaultMoldingProfile(int kind, int32_t height);

class RoomMoldingObject : public lobject {
public:
    // The default layer of room moldings.
    static constexpr LayerID kMoldingLayer = 19;

    explicit RoomMoldingObject(room* owner) : mOwner(owner) {}
    // A copy for a new room: no faces are shared.
    RoomMoldingObject(room* owner, const RoomMoldingObject& other);
    RoomMoldingObject(const RoomMoldingObject&) = delete;
    RoomMoldingObject& operator=(const RoomMoldingObject&) = delete;
    ~RoomMoldingObject() override;

    int32_t getTypeNameStringId() const override { return 6125; }
    basePlan* getBasePlanPtr() const override;
    // The room's molding material; 0x8000 without a room.
    int16_t getMaterialNumber(int32_t part) const override;
    // The same, the room's default in place of an unset material when
    // useDefault is set.
    int16_t getMaterialNumber(const genPlanInfo* defaults, bool useDefault) const;
    void setMaterialNumber(int32_t part, int16_t number) override;
    lobject* getOwner() const override;
    int32_t findRoom(basePlan* plan) const override;
    // Builds the room's moldings: none for outdoor rooms (type groups 0, 1
    // and 9) or a room whose parameters leave them out; a room of group 2
    // gets its crown molding only.
    void build3DFaces(plan3D& model) override;
    bool isWrittenAsRecord() const override { return false; }
    void getTypeLayerId(LayerID& id) const override { id = kMoldingLayer; }
    // The layer follows the room: a change is refused and reported.
    void setLayerId(LayerID id) override;

    room* getRoom() const { return mOwner; }

private:
    void buildKind(plan3D& model, int kind);

    room* mOwner = nullptr;
};
