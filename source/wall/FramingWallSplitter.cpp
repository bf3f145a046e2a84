// Crossing walls split where lining walls and their hosts end on them, for
// the length of one framing pass.
#include "wall/FramingWallSplitter.h"

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "wall/Wall.h"

namespace {

// The room rebuild's file version after the walls are whole again.
constexpr int32_t kSplitRoomVersion = 1537;

bool takesPart(const Wall& wall)
{
    return !wall.hasNoRoomDefinition() && !wall.isFurred() && wall.getWallOption28() != 0;
}

WallVertexPtr endVertex(const Wall& wall, int16_t end)
{
    const std::vector<WallVertexPtr>& vertices = wall.getVertices();
    if (vertices.empty()) {
        return {};
    }
    return end == 0 ? vertices.front() : vertices.back();
}

// The crossing wall's material must be one the plan knows: its own first
// material, else the material of its main layer (the plan's default wall
// material for a wall without a wall type).
bool materialAllowsSplit(const Wall& crossing)
{
    const plan* floor = crossing.getFloor();
    const genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    if (info == nullptr) {
        return false;
    }
    const int16_t own = crossing.getMaterialNumber(info, 0, false);
    if (own != genPlanInfo::kNoMaterial) {
        return info->getMatDesc(own) != nullptr;
    }
    return crossing.getMainLayerMaterial(1) != nullptr;
}

} // namespace

Wall* findCrossingWallAt(const Wall& wall, const WallVertex& vertex)
{
    for (Wall* other : vertex.getWalls()) {
        if (other == nullptr || other == &wall || other->isEndVertex(&vertex)) {
            continue;
        }
        if (wall.isParallelTo(other->getRightNormalAt(vertex.getLocation()), 0.01)) {
            return other;
        }
    }
    return nullptr;
}

FramingWallSplitter::FramingWallSplitter(Document& document) : mDocument(document)
{
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floor = document.getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        if ((floor->getPlanFlags() & 0x1) != 0) {
            break;
        }
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        // Pieces split off join the list; they are visited too.
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (Wall* wall = walls.getAt(i)) {
                splitAtLiningEnds(*wall);
            }
        }
    }
}

FramingWallSplitter::~FramingWallSplitter()
{
    restore();
}

void FramingWallSplitter::splitAtLiningEnds(Wall& lining)
{
    plan* floor = lining.getFloor();
    if (floor == nullptr || !takesPart(lining)) {
        return;
    }
    for (int16_t end = 0; end < 2; ++end) {
        const WallVertexPtr at = endVertex(lining, end);
        if (!at) {
            return;
        }
        Wall* host = lining.getFurredHost(at->getLocation());
        if (host == nullptr || !takesPart(*host)) {
            continue;
        }
        const int16_t hostEnd = lining.isSameDirectionAsWall(*host, 0.0001) ? end : int16_t(1 - end);
        const WallVertexPtr hostAt = endVertex(*host, hostEnd);
        if (!hostAt) {
            return;
        }
        Wall* crossing = findCrossingWallAt(lining, *at);
        if (crossing == nullptr || crossing != findCrossingWallAt(*host, *hostAt) || !materialAllowsSplit(*crossing)) {
            continue;
        }
        Wall* piece = crossing->splitAtPoint(at->getLocation());
        if (piece == nullptr) {
            return;
        }
        crossing->skipNextUpdate();
        piece->skipNextUpdate();
        const int16_t pieceEnd = piece->getVertexEnd(at.get());
        // The two halves meet at the host's end: the one the host's end lies
        // on is cut back to it.
        int16_t nearer = 0;
        Wall* moved = piece;
        int16_t movedEnd = pieceEnd;
        if (piece->getNearestEndDistance(hostAt->getLocation(), nearer) > 0.0) {
            moved = crossing;
            movedEnd = crossing->getVertexEnd(at.get());
        }
        if (movedEnd < 0) {
            continue;
        }
        moved->moveEndAndMerge(movedEnd, hostAt);
        mSplits.push_back({crossing, piece, at, moved, movedEnd});
        mFloors.insert(floor->getFloorNumber());
    }
}

void FramingWallSplitter::restore()
{
    if (mSplits.empty()) {
        return;
    }
    // The last split first: a piece split again gives its own piece back
    // before it goes back to its wall.
    for (auto split = mSplits.rbegin(); split != mSplits.rend(); ++split) {
        split->moved->moveEndAndMerge(split->movedEnd, split->at);
        if (split->wall->getVertexEnd(split->at.get()) < 0 || split->piece->getVertexEnd(split->at.get()) < 0) {
            continue;
        }
        split->wall->absorb(split->piece, split->at.get());
        // The walls that end where it was split stay joined to it there.
        split->wall->linkVertexIfNew(split->at);
    }
    mSplits.clear();
    for (const int32_t number : mFloors) {
        plan* floor = mDocument.getFloorPlan(number);
        if (floor != nullptr && floor->getRoomsDirty() == 1) {
            floor->rebuildRooms(kSplitRoomVersion);
        }
    }
    mFloors.clear();
    mDocument.countChange();
}
