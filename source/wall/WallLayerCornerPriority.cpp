// Which of two walls meeting at a vertex wins the corner: its layers run
// through and the other's end against them.
#include <algorithm>
#include <cfloat>
#include <functional>

#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallLayerCorners.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

// Material kinds of masonry main layers, which win corners.
constexpr int kMasonryKindA = 7;
constexpr int kMasonryKindB = 1;
constexpr int32_t kPonySplitKind = 5;

bool isMasonryPart(const WallPart& part)
{
    const int kind = const_cast<WallPart&>(part).getMainLayerPiece().getMaterialKind();
    return kind == kMasonryKindA || kind == kMasonryKindB;
}

// The part whose main layer decides for a pony wall's lower part: the lower
// part itself, or the main part of a wall that is no pony wall.
const WallPart& lowerOrMain(const Wall& wall)
{
    return wall.isPonyWall() ? wall.getLowerPart() : wall.getMainPart();
}

const LayerJunctionEntry* junctionEntryOf(const std::vector<LayerJunctionEntry>& entries, const Wall* wall)
{
    for (const LayerJunctionEntry& entry : entries) {
        if (entry.wall == wall) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

bool LayerPieceEnds::hasPriorityOver(const Wall& other, const WallVertex& vertex) const
{
    const Wall* wall = mPiece.getWall();
    if (wall == nullptr) {
        return false;
    }
    if (wall->getVertexEnd(&vertex) < 0) {
        return true;
    }
    if (other.getVertexEnd(&vertex) < 0) {
        return false;
    }
    const bool strong = isMasonryPart(wall->getMainPart());
    const bool otherStrong = isMasonryPart(other.getMainPart());
    if (strong != otherStrong) {
        return strong;
    }
    const bool lowerStrong = isMasonryPart(lowerOrMain(*wall));
    const bool otherLowerStrong = isMasonryPart(lowerOrMain(other));
    if (lowerStrong != otherLowerStrong) {
        return lowerStrong;
    }
    if (wall->isPonyWall() && other.isPonyWall()) {
        bool failed = false;
        bool otherFailed = false;
        const double split = wall->getHeightAt(vertex.getLocation(), kPonySplitKind, 0, failed);
        const double otherSplit = other.getHeightAt(vertex.getLocation(), kPonySplitKind, 0, otherFailed);
        if (!failed && !otherFailed && split != otherSplit) {
            return split > otherSplit;
        }
    }
    std::vector<LayerJunctionEntry> entries;
    collectJunctionEntries(vertex, entries);
    const LayerJunctionEntry* mine = junctionEntryOf(entries, wall);
    const LayerJunctionEntry* theirs = junctionEntryOf(entries, &other);
    if (mine != nullptr && theirs != nullptr) {
        double lowest = DBL_MAX;
        double highest = -DBL_MAX;
        for (const LayerJunctionEntry& entry : entries) {
            lowest = std::min(lowest, entry.probeHeight);
            highest = std::max(highest, entry.probeHeight);
        }
        const double tolerance = spreadTolerance(lowest, highest);
        if (mine->probeHeight - theirs->probeHeight > tolerance) {
            return true;
        }
        if (theirs->probeHeight - mine->probeHeight > tolerance) {
            return false;
        }
    }
    if (wall->getPlanIndex() != other.getPlanIndex()) {
        return wall->getPlanIndex() < other.getPlanIndex();
    }
    // Walls outside the plan's list (the small walls of a bay or bow window)
    // share one index: one of the two must still win, or both would end
    // against the other's innermost line and leave the corner's outside
    // open. The wall that ends at the vertex runs through, as the earlier
    // wall of a chain.
    const int16_t ownEnd = wall->getVertexEnd(&vertex);
    const int16_t otherEnd = other.getVertexEnd(&vertex);
    if (ownEnd != otherEnd) {
        return ownEnd == 1;
    }
    return std::less<const Wall*>()(wall, &other);
}

void LayerPieceEnds::collectJunctionEntries(const WallVertex& vertex, std::vector<LayerJunctionEntry>& entries) const
{
    entries.clear();
    const WallPart* part = mPiece.getOwner();
    if (part == nullptr) {
        return;
    }
    const double probe = std::max(10.0 * gRoundUnitsPerInch, part->getThickness());
    const int32_t topKind = part->getHeightKinds(true);
    const bool thirdPart = part->getPartCode() == 3;
    // The walls this wall's junction lookup finds on each side when it ends
    // at the vertex.
    const Wall* wall = mPiece.getWall();
    const int16_t ownEnd = wall != nullptr ? wall->getVertexEnd(&vertex) : int16_t(-1);
    const Wall* found[2] = {nullptr, nullptr};
    if (ownEnd >= 0) {
        found[0] = wall->findJoinedWall(ownEnd, kJoinedOnSide0);
        found[1] = wall->findJoinedWall(ownEnd, kJoinedOnSide1);
    }
    for (Wall* other : vertex.getWalls()) {
        if (other == nullptr || other->isInvisible()) {
            continue;
        }
        const int16_t end = other->getVertexEnd(&vertex);
        const double at = other->getDistanceAlong(vertex.getLocation());
        // A wall ending here is probed into it; one passing through, both ways.
        std::vector<std::pair<int16_t, double>> probes;
        if (end == 0) {
            probes.push_back({0, at + probe});
        } else if (end == 1) {
            probes.push_back({1, at - probe});
        } else {
            probes.push_back({1, at - probe});
            probes.push_back({0, at + probe});
        }
        for (const auto& [direction, along] : probes) {
            bool failed = false;
            const double height = other->getHeightAt(other->getPointAlong(along), topKind, 0, failed);
            if (failed) {
                entries.clear();
                return;
            }
            LayerJunctionEntry entry;
            entry.wall = other;
            entry.end = direction;
            entry.passesThrough = end < 0;
            entry.sideCode = other == wall ? 4 : other == found[0] ? 0 : other == found[1] ? 1 : 4;
            entry.probeHeight = thirdPart ? -height : height;
            entries.push_back(entry);
        }
    }
}
