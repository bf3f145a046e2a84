#pragma once
// What a floor holds attached to its walls: the corner boards that refer to
// a wall, the stair sections whose ends are fitted to a wall's slot, and the
// floor's stair sections and landings. A wall's change asks the table rather
// than walking the floor's corner and object lists.
//
// The table is kept per floor and made again when it no longer describes the
// floor: when a slot of the floor's wall, corner or object list was changed
// since it was made (the lists' change stamps, so that the check does not
// grow with the floor), or when an object changed in place which wall it is
// attached to (document/WallAttachmentLinks.h). Its answers are those of a
// pass over the lists, in list order.
#include <cstdint>
#include <unordered_map>
#include <vector>

class Wall;
class lobject;
class plan;
class stairSection;
class wallCorner;

class FloorAttachments {
public:
    explicit FloorAttachments(plan& floor);

    // The corner boards of the floor that refer to the wall (either of their
    // two walls), in the order of the floor's corner list.
    std::vector<wallCorner*> cornersOf(const Wall& wall) const;
    // The stair sections with an end fitted to the wall in that slot of the
    // floor's wall list, in the order of the floor's object list.
    std::vector<stairSection*> sectionsFittedTo(int32_t wallSlot) const;
    // The floor's stair sections and landings (object types 46 and 47), in
    // the order of its object list.
    const std::vector<lobject*>& stairsAndLandings() const { return mStairs; }

    // Whether the table still describes the floor.
    bool isCurrent() const;

    // The floor's kept table, made again when it no longer describes it.
    static const FloorAttachments& of(plan& floor);
    // The floor goes away, and its kept table with it.
    static void forgetFloor(const plan* floor);

private:
    plan& mFloor;
    // The lists' change stamps and the link count when the table was made.
    uint64_t mWallStamp = 0;
    uint64_t mCornerStamp = 0;
    uint64_t mObjectStamp = 0;
    uint64_t mLinkChanges = 0;

    std::unordered_map<const Wall*, std::vector<wallCorner*>> mCorners;
    std::unordered_map<int32_t, std::vector<stairSection*>> mSections;
    std::vector<lobject*> mStairs;
};
