#pragma once
// The material painter's replacement callback: on every material part of an
// object that shows the old material (a part without a material of its own
// counting with its default), the new material takes its place. A room also
// repaints the wall surfaces it shows, one wall side at a time, whether the
// wall or the room owns the material a side shows.
#include <cstdint>
#include <functional>
#include <vector>

class genPlanInfo;
class lobject;
class room;
class RoomWallSide;

class PaintLikeMaterialLayer {
public:
    // askWallType decides whether a wall whose two parts show different
    // surfaces may be repainted (the painter's wall-type question); none
    // allows it.
    PaintLikeMaterialLayer(std::function<bool()> askWallType, genPlanInfo* defaults, uint16_t oldMaterial,
                           uint16_t newMaterial);

    // True when a part of the object changed; the object is then updated.
    bool operator()(lobject& object) const;

    // The part numbers the callback walks for an object.
    static std::vector<int32_t> materialParts(const lobject& object);

    bool replaceInPart(lobject* object, int32_t part) const;
    bool paintLikeWallLayers(room& owner) const;

private:
    // One wall side of a room; sets changed when it repainted the side.
    void paintWallSide(room& owner, const RoomWallSide& side, bool& changed) const;

    std::function<bool()> mAskWallType;
    genPlanInfo* mDefaults;
    uint16_t mOld;
    uint16_t mNew;
};
