/*
 * Answers which corners and stair sections hang on a wall from maps filled in one pass over the
 * floor's corner and object lists. Callers go through the static accessor, which compares the
 * stored stamps with the live ones and builds a fresh table on a mismatch. Corners are keyed by
 * wall pointer but sections by wall slot number, so the two lookups take different arguments.
 */
#include "wall/FloorAttachments.h"

#include <memory>

#include "cad/picture.h"
#include "document/WallAttachmentLinks.h"
#include "document/plan.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"

namespace {

constexpr int16_t kAttachedStairType = 46;
constexpr int16_t kAttachedLandingType = 47;

// The floors' kept tables (the GUI thread's only); never torn down at exit,
// when the floors a table names may be gone already.
std::unordered_map<const plan*, std::unique_ptr<FloorAttachments>>& keptFloorAttachments()
{
    static auto* kept = new std::unordered_map<const plan*, std::unique_ptr<FloorAttachments>>();
    return *kept;
}

} // namespace

FloorAttachments::FloorAttachments(plan& floor)
    : mFloor(floor),
      mWallStamp(floor.getWalls().getSlotChangeStamp()),
      mCornerStamp(floor.getWallCorners().getSlotChangeStamp()),
      mObjectStamp(floor.getPicture().getObjectList().getSlotChangeStamp()),
      mLinkChanges(wall_attachment_links::linkChangeCount())
{
    for (wallCorner* corner : floor.getWallCorners().getSlots()) {
        if (corner == nullptr) {
            continue;
        }
        Wall* first = corner->getWall(0);
        Wall* second = corner->getWall(1);
        if (first != nullptr) {
            mCorners[first].push_back(corner);
        }
        // A corner naming the same wall twice is filed once, so callers don't meet it twice.
        if (second != nullptr && second != first) {
            mCorners[second].push_back(corner);
        }
    }
    for (lobject* object : floor.getPicture().getObjectList().getSlots()) {
        if (object == nullptr) {
            continue;
        }
        if (object->which() == kAttachedStairType || object->which() == kAttachedLandingType) {
            mStairs.push_back(object);
        }
        if (auto* section = dynamic_cast<stairSection*>(object)) {
            const int32_t first = section->getEndWall(0);
            const int32_t second = section->getEndWall(1);
            if (first >= 0) {
                mSections[first].push_back(section);
            }
            // Negative ends are skipped and equal ends filed once: ends (-1, 5) go under 5 only,
            // ends (3, 3) once under 3.
            if (second >= 0 && second != first) {
                mSections[second].push_back(section);
            }
        }
    }
}

bool FloorAttachments::isCurrent() const
{
    return mLinkChanges == wall_attachment_links::linkChangeCount() &&
           mWallStamp == mFloor.getWalls().getSlotChangeStamp() &&
           mCornerStamp == mFloor.getWallCorners().getSlotChangeStamp() &&
           mObjectStamp == mFloor.getPicture().getObjectList().getSlotChangeStamp();
}

// Returns a copy, so the caller's list outlives a rebuild of the table.
std::vector<wallCorner*> FloorAttachments::cornersOf(const Wall& wall) const
{
    const auto found = mCorners.find(&wall);
    return found != mCorners.end() ? found->second : std::vector<wallCorner*>();
}

std::vector<stairSection*> FloorAttachments::sectionsFittedTo(int32_t wallSlot) const
{
    const auto found = mSections.find(wallSlot);
    return found != mSections.end() ? found->second : std::vector<stairSection*>();
}

const FloorAttachments& FloorAttachments::of(plan& floor)
{
    // Indexing adds an empty entry for a floor not seen before, hence the null test below.
    std::unique_ptr<FloorAttachments>& kept = keptFloorAttachments()[&floor];
    if (kept == nullptr || !kept->isCurrent()) {
        // Replacing the table destroys the old one: a reference from an earlier call, or its
        // stairs list, must not be held across a change to the floor.
        kept = std::make_unique<FloorAttachments>(floor);
    }
    return *kept;
}

void FloorAttachments::forgetFloor(const plan* floor)
{
    auto& kept = keptFloorAttachments();
    if (!kept.empty()) {
        // The pointer serves only as a key. An entry left behind would be found by a later floor
        // allocated at the same address.
        kept.erase(floor);
    }
}
