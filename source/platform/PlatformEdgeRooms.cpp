// The rooms beyond the walls that platform edges lie on, and the platform
// edges on wall lines drawn in plan.
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/PlatformWallLines.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

constexpr const char* kEdgeRoomsSource = "PlatformEdgeRooms";
constexpr long long kNoFloorForEdgeRooms = 314003411;
// Flagged edges met before the first linked one that are remembered.
constexpr size_t kMostLeadingFlagged = 32;
// From this many walls on, the walls along an edge come from the floor's
// wall index rather than a pass over the list.
constexpr int32_t kIndexedEdgeWallCount = 64;
// The layer of platform wall lines.
constexpr int32_t kPlatformWallLineLayer = -12;
// A railing that bounds a floor: its bottom links the floor's edges.
constexpr uint32_t kFloorRailingFlag = 0x4;

// Walls that bound no floor or ceiling of their own: invisible walls,
// beams, railings and the walls whose bottoms follow roof planes (dormers).
bool isWallOfSpecialKind(const Wall& wall)
{
    return wall.isInvisible() || wall.isBeam() || wall.isRailing() || wall.hasRoofBottom();
}

// The outline a platform loop belongs to.
const polyLineS* outlineOfLoop(const platForm& platform)
{
    return platform.getFirstLoop();
}

} // namespace

void platEd::findRoomBeyondWall(plan& floor, int32_t mode)
{
    const Line* edge = getOwnerLine();
    const auto* platform = edge != nullptr ? dynamic_cast<const platForm*>(edge->getOwnerPolyLine()) : nullptr;
    if (platform == nullptr) {
        return;
    }
    const polyLineS* outline = outlineOfLoop(*platform);
    const int32_t kind = mode == 1 ? WallHeightSegment::kTop : WallHeightSegment::kBase;
    const Line probe(edge->getPvector());
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    // A wall that answers lies half its thickness from the edge and holds
    // the edge's middle within its length: on a large floor the floor's wall
    // index hands out the walls near the edge, in list order.
    std::vector<Wall*> near;
    const bool indexed = walls.size() >= kIndexedEdgeWallCount;
    if (indexed) {
        const pvector& line = edge->getPvector();
        const double margin = 0.2 * gRoundUnitsPerInch + 0.001 * line.getLength();
        near = FloorWallIndex::of(floor).wallsNear(line.getStart(), line.getEndPoint(ENDV), margin);
    }
    const int32_t count = indexed ? int32_t(near.size()) : walls.size();
    for (int32_t i = 0; i < count; ++i) {
        const Wall* wall = indexed ? near[size_t(i)] : walls.getAt(i);
        if (wall == nullptr || !wall->isParallelToObject(probe, 0.0001)) {
            continue;
        }
        if (isWallOfSpecialKind(*wall) &&
            !(mode == 2 && wall->isRailing() && (wall->getWallFlags() & kFloorRailingFlag) != 0)) {
            continue;
        }
        bool fromPlatform = false;
        for (const WallHeightSegment& segment : wall->getHeightSegments()) {
            const auto* source = segment.getSource().getCachedObject();
            fromPlatform = fromPlatform ||
                           (segment.getKind() == kind && (source == outline || source == platform));
        }
        if (!fromPlatform) {
            continue;
        }
        const double off = std::fabs(wall->getSignedDistance(edge->getStart()));
        if (!(std::fabs(off - 0.5 * wall->getThickness()) <= 0.1 * gRoundUnitsPerInch)) {
            continue;
        }
        // The room links of the side the edge looks across to: an edge
        // running the wall's way has its platform on the wall's right (the
        // edge's inside), so the room beyond lies on the wall's left, side 0.
        const int16_t side = wall->isSameDirectionAsObject(probe, 0.0001) ? 0 : 1;
        const double a = wall->getDistanceAlong(edge->getStart());
        const double b = wall->getDistanceAlong(edge->getEndPoint(ENDV));
        double position = 0.5 * (a + b);
        if (side == 1) {
            position = wall->getLength() - position;
        }
        const RoomWallSide* link = wall->findRoomWallSide(side, position, false);
        const room* beyond = link != nullptr ? link->roomPtr : nullptr;
        if (beyond == nullptr) {
            continue;
        }
        if (edgeLink < 0 || mode == 2) {
            edgeLink = beyond->getSequence();
        }
        if (mode == 2) {
            return;
        }
    }
}

void platForm::linkEdgeRooms(Document& document, int32_t mode)
{
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        std::vector<platEd*> leading;
        platEd* lastLinked = nullptr;
        for (Line* edge : loop->getEdges()) {
            platEd* record = platEd::of(*edge);
            if (record == nullptr) {
                continue;
            }
            if ((record->edgeFlags & platEd::kInserted) != 0) {
                if (lastLinked != nullptr) {
                    record->edgeLink = lastLinked->edgeLink;
                } else if (leading.size() < kMostLeadingFlagged) {
                    leading.push_back(record);
                }
                continue;
            }
            if (record->rimCount > 0) {
                continue;
            }
            plan* floor = nullptr;
            if (mode == 1 && mPlatKind == kTopCeiling) {
                floor = document.getFloorPlan(mFloorNo);
            } else if (mode == 1 && mFloorNo > 1) {
                floor = document.getFloorPlan(mFloorNo - 1);
            } else if (mode == 2 && mPlatKind == kFloor) {
                floor = document.getFloorPlan(mFloorNo);
            } else {
                reportInternalError(kEdgeRoomsSource, __LINE__, kNoFloorForEdgeRooms);
                continue;
            }
            if (floor == nullptr) {
                continue;
            }
            record->findRoomBeyondWall(*floor, mode);
            lastLinked = record;
            for (platEd* flagged : leading) {
                flagged->edgeLink = record->edgeLink;
            }
            leading.clear();
        }
    }
}

void drawPlatformWallLines(drawingContext& context, const Document& document, int32_t floorNumber)
{
    const LayerID layer(kPlatformWallLineLayer);
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    drawingContext::layerSelector selected(context, layer);
    const auto drawFrom = [&context](plan* floor, bool topCeilings) {
        if (floor == nullptr) {
            return;
        }
        SparsePtrArray<platForm*>& list = floor->getPlatforms();
        for (int32_t i = 0; i < list.size(); ++i) {
            const platForm* platform = list.getAt(i);
            if (platform == nullptr || (platform->getPlatKind() == platForm::kTopCeiling) != topCeilings ||
                platform->hasPlatFlag(platForm::kExcludedFromList)) {
                continue;
            }
            for (const platForm* loop = platform; loop != nullptr; loop = loop->nextHole()) {
                if (!loop->hasPlatFlag(platForm::kRimOnMovedEdges)) {
                    continue;
                }
                // A copy, so that the drawing leaves the platform's own
                // edges as they are.
                const std::unique_ptr<polyLineS> copy(new polyLineS(*loop, false, true));
                for (const Line* edge : copy->getEdges()) {
                    const platEd* record = platEd::of(*edge);
                    if (record == nullptr || (record->edgeFlags & platEd::kOnWallLine) == 0) {
                        continue;
                    }
                    if (const auto* arc = dynamic_cast<const cirArc*>(edge)) {
                        context.drawArc(arc->getCenter(), arc->getRadius(), arc->getEndPoint(STARTV),
                                        arc->getEndPoint(ENDV), arc->getArcGeometry().direction != 1);
                    } else {
                        context.drawLine(edge->getEndPoint(STARTV), edge->getEndPoint(ENDV));
                    }
                }
            }
        }
    };
    drawFrom(document.getFloorPlan(floorNumber), true);
    drawFrom(document.getFloorPlan(floorNumber + 1), false);
}
