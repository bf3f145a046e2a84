#pragma once
// One surface of a wall next to a room, standing in as the owner of that
// surface's material: the side of a wall may take its material from the wall
// itself, from the room beside it, from the layer of the wall type that forms
// the surface, or from the plan's defaults.
#include <cstdint>

#include "model/lobject.h"

class Face;
class Wall;
class genPlanInfo;
class room;

class wallRoomObject : public lobject {
public:
    static constexpr int16_t kType = 78;
    // Asked for a part of its own: the surface has only part 0.
    static constexpr long long kPartOfSurface = 314007431;

    wallRoomObject() = default;

    // For a face: the side comes from the face's side flag unless it is 0 or
    // 1, and the wall type from the wall part the face belongs to.
    void set(const Face* face, const Wall* wall, const room* owner, int16_t side);
    // Without a face; a side above 1 becomes 0.
    void init(const Wall* wall, const room* owner, int16_t wallType, int16_t side);

    // The surface's material number and the object that owns it.
    struct Answer {
        int16_t number;
        const lobject* owner;
    };
    Answer getMaterial(const genPlanInfo* defaults, int32_t part) const;
    // The number of getMaterial; a part other than 0 is reported first.
    int16_t getMaterialNumber(const genPlanInfo* defaults, int32_t part) const;
    // Whether a wall of a main and a lower part shows two different surfaces
    // on this side.
    bool differsBetweenParts(const genPlanInfo* defaults) const;

    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    const Face* getFace() const { return mFace; }
    const Wall* getWall() const { return mWall; }
    const room* getRoom() const { return mRoom; }
    int16_t getSide() const { return mSide; }
    int16_t getWallType() const { return mWallType; }

private:
    const Face* mFace = nullptr;
    const Wall* mWall = nullptr;
    const room* mRoom = nullptr;
    int16_t mSide = 4;
    int16_t mWallType = 0;
};
