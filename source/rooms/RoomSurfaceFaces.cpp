// A room's floor and ceiling in 3D: the room's outline cut by the platforms
// under or over it into pieces, each added as a level face.
#include "rooms/RoomSurfaceFaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

// Outline options of the floor and the ceiling outlines.
constexpr uint16_t kFloorOutlineOptions = 263;
constexpr uint16_t kCeilingOutlineOptions = 267;
constexpr double kSmallestSurfaceLoop = 4.0;
constexpr uint32_t kFoundByProbeAlways = 0x80;
constexpr uint32_t kCeilingOnlyFlags = 0x1 | 0x2;
constexpr uint32_t kDeckPlatformFlag = 0x40;
constexpr int16_t kNoFloorRoomType = 4;
constexpr int32_t kPlatformTypeExcluded = 2;
constexpr int16_t kSurfaceDoorKind = 9;
constexpr double kSurfaceFaceMatch = 0.05;
constexpr double kSurfaceWallAngle = 0.01;

void addOnce(std::vector<platForm*>& list, platForm* platform)
{
    if (platform != nullptr && std::find(list.begin(), list.end(), platform) == list.end()) {
        list.push_back(platform);
    }
}

// The corners of a closed outline, its edges taken as chords.
std::vector<Location2> surfaceCorners(const polyLine& outline)
{
    std::vector<Location2> corners;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (!outline.isEdgeSlotEmpty(i)) {
            corners.push_back(outline.getLine(i).getEndPoint(STARTV));
        }
    }
    return corners;
}

} // namespace

std::vector<double> surfaceProbeDistances(double edgeLength)
{
    const double module = gUnitsPerFoot;
    std::vector<double> distances;
    if (edgeLength >= 6.0 * module) {
        const int count = static_cast<int>(std::floor((edgeLength - 4.0 * module) / (3.0 * module) + 1.0));
        const double step = (edgeLength - 4.0 * module) / count;
        for (int i = 0; i < count; ++i) {
            distances.push_back(2.0 * module + i * step);
        }
    } else if (edgeLength > 2.0 * module) {
        distances.push_back(edgeLength / 2.0);
    }
    return distances;
}

void collectSurfacePlatforms(const room& owner, int16_t kind, const polyLine& loop, std::vector<platForm*>& list)
{
    plan* floor = owner.getFloorPlanPtr();
    if (floor == nullptr) {
        return;
    }
    std::unique_ptr<polyLine> tidy(static_cast<polyLine*>(loop.clone()));
    tidy->removeShortEdges(0.5, 0.5, 0.5, false);
    // Each edge is probed a module along its normal, then just across it.
    for (const double across : {static_cast<double>(gUnitsPerFoot), -gRoundUnitsPerInch}) {
        for (int32_t i = 0; i < tidy->numEdges(); ++i) {
            if (tidy->isEdgeSlotEmpty(i)) {
                continue;
            }
            const Line& edge = tidy->getLine(i);
            for (const double along : surfaceProbeDistances(edge.getLength())) {
                const Location2 onEdge = edge.pointAtDistance2(along, STARTV);
                const Vector2 normal = edge.getRightNormal(onEdge);
                const Location2 probe(onEdge.x + normal.dx * across, onEdge.y + normal.dy * across);
                platForm* found = findPlatformAt(floor, probe, kind, false, false);
                if (found != nullptr &&
                    (owner.acceptsPlatform(*found, kind) || found->hasPlatFlag(kFoundByProbeAlways))) {
                    addOnce(list, found);
                }
            }
        }
    }
    for (int32_t i = 0; i < floor->getPlatforms().size(); ++i) {
        platForm* platform = floor->getPlatforms().getAt(i);
        if (platform == nullptr || platform->getPlatKind() == kPlatformTypeExcluded ||
            std::find(list.begin(), list.end(), platform) != list.end() || !owner.acceptsPlatform(*platform, kind)) {
            continue;
        }
        for (int32_t j = 0; j < platform->numEdges(); ++j) {
            if (!platform->isEdgeSlotEmpty(j) && loop.isInside(platform->getLine(j).getPosition())) {
                list.push_back(platform);
                break;
            }
        }
    }
}

double cutSurfacePieces(bool piecesWanted, int16_t kind, const polyLine& loop, const std::vector<platForm*>& platforms,
                        double& lowest, double& highest, std::vector<SurfacePiece>& pieces)
{
    double area = 0.0;
    std::unique_ptr<polyLine> outline(static_cast<polyLine*>(loop.clone()));
    for (platForm* platform : platforms) {
        std::vector<polyLine*> cut;
        if (!mergePolyLines(outline.get(), platform, cut, 1)) {
            continue;
        }
        const double elevation =
            kind == kSurfaceCeiling ? platform->getElevation() - platform->getThickness() : platform->getElevation();
        for (polyLine* piece : cut) {
            std::unique_ptr<polyLine> owned(piece);
            area += std::fabs(owned->getArea());
            if (piecesWanted) {
                lowest = std::min(lowest, elevation);
                highest = std::max(highest, elevation);
                pieces.push_back(SurfacePiece{std::move(owned), elevation});
            }
        }
    }
    return area;
}

bool tieSurfaceEdgeToWall(const Wall& wall, const pvector& stretch, polyLine& piece, int32_t edge, int16_t kind)
{
    if (stretch.getLength() < 3.0 * gRoundUnitsPerInch) {
        return false;
    }
    const pvector line = piece.getLine(edge).getPvector();
    const Location2 p = line.projectPoint(stretch.getMidPoint());
    // The part whose faces the edge is compared with: for a floor the lower
    // part of a wall that has a type of its own there.
    const int part = kind == kSurfaceFloor && wall.getLowerPart().getWallTypeIndex() > 0 ? 2 : 1;
    const double across = wall.getSignedDistance(p);
    int16_t side = -1;
    for (const int16_t i : {int16_t(0), int16_t(1)}) {
        if (std::fabs(wall.getLayerLineOffset(i, 0, part) - across) <= kSurfaceFaceMatch) {
            side = i;
            break;
        }
    }
    if (side < 0) {
        return false;
    }
    const Location2 base = wall.getPointAlong(wall.getDistanceAlong(p));
    const Vector2 normal = wall.getRightNormalAt(base);
    const double outer = wall.getLayerLineOffset(side, 100, part);
    const Location2 target(base.x + normal.dx * outer, base.y + normal.dy * outer);
    // The edge moves along its own right normal until it runs through the
    // target, its neighbours following.
    const Vector2 along = line.getDirection(STARTV);
    const double move = (target.x - line.getStart().x) * along.dy - (target.y - line.getStart().y) * along.dx;
    if (std::fabs(move) < 1e-9) {
        return false;
    }
    piece.offsetEdge(edge, move);
    return true;
}

void fitSurfaceEdgesToWalls(polyLine& piece, plan& floor, int16_t kind)
{
    for (int32_t j = 0; j < piece.numEdges(); ++j) {
        if (piece.isEdgeSlotEmpty(j) || piece.getLine(j).isArc()) {
            continue;
        }
        const pvector edge = piece.getLine(j).getPvector();
        if (edge.getLength() <= 0.0) {
            continue;
        }
        Wall* wall = floor.findNearestWallToSegment(edge.getMidPoint(), &edge, 6.0 * gRoundUnitsPerInch,
                                                    kSurfaceWallAngle, plan::WallFilter());
        if (wall == nullptr || wall->isCurved()) {
            continue;
        }
        bool disjoint = false;
        if (wall->isInvisible()) {
            // Along an invisible wall the edge's whole overlap with its line counts.
            const pvector overlap = getLineOverlapWithSegment(piece.getLine(j), wall->getReferenceLine(), disjoint);
            if (!disjoint) {
                tieSurfaceEdgeToWall(*wall, overlap, piece, j, kind);
            }
            continue;
        }
        // Along a visible wall the stretches its doors cover.
        for (lobject* object : wall->getOpeningList()) {
            const auto* hosted = dynamic_cast<const opening*>(object);
            if (hosted == nullptr || hosted->which() != kSurfaceDoorKind) {
                continue;
            }
            const double half = hosted->getWidth() / 2.0;
            const pvector doorway(wall->getPointAlong(hosted->getPositionAlong() - half),
                                  wall->getPointAlong(hosted->getPositionAlong() + half));
            const pvector covered = getLineOverlapWithSegment(piece.getLine(j), doorway, disjoint);
            if (!disjoint && tieSurfaceEdgeToWall(*wall, covered, piece, j, kind)) {
                break;
            }
        }
    }
}

bool room::acceptsPlatform(const platForm& platform, int16_t kind) const
{
    if ((platform.getPlatFlags() & kCeilingOnlyFlags) != 0) {
        // Only a ceiling of its own lower than the room's ceiling takes it;
        // the room keeps no such height here.
        return false;
    }
    if (platform.hasPlatFlag(kDeckPlatformFlag) && !(kind == kSurfaceCeiling && getRoomTypeGroup() != 0) &&
        mPlan != nullptr) {
        const room* of = mPlan->getRooms().getAt(platform.getRoomNo());
        if (of != nullptr && of->getRoomType() == kNoFloorRoomType) {
            return false;
        }
    }
    if (kind == kSurfaceCeiling) {
        return true;
    }
    return std::fabs(platform.getElevation() - getFloorElevation()) <= gFineIncrement;
}

double room::buildSurfacePieces(const FaceObject& owning, plan3D* model, int16_t kind, double stepDown, int32_t faceKind,
                                std::vector<SurfacePiece>* pieces) const
{
    if (mPlan == nullptr) {
        return 0.0;
    }
    const bool ceiling = kind == kSurfaceCeiling;
    // The surface's elevation in model units; the outline is cut at it in
    // integer height units.
    const int32_t heightUnits = ceiling ? getRoomCeilingHeight(this, mPlan, 1) : getRoomFloorHeight(this, mPlan, true);
    const double height = heightUnits / double(gLengthSubdivisions);
    std::vector<std::unique_ptr<polyLineS>> loops;
    buildOutline(heightUnits, loops,
                 ceiling ? kCeilingOutlineOptions : kFloorOutlineOptions, nullptr, 0);
    const bool piecesWanted = model != nullptr || pieces != nullptr;
    double area = 0.0;
    for (std::unique_ptr<polyLineS>& loop : loops) {
        std::vector<platForm*> platforms;
        collectSurfacePlatforms(*this, kind, *loop, platforms);
        if (std::fabs(loop->getSignedArea()) <= kSmallestSurfaceLoop) {
            continue;
        }
        double lowest = std::numeric_limits<double>::max();
        double highest = -std::numeric_limits<double>::max();
        std::vector<SurfacePiece> cut;
        area += cutSurfacePieces(piecesWanted, kind, *loop, platforms, lowest, highest, cut);
        for (SurfacePiece& piece : cut) {
            piece.elevation = ceiling ? std::min(piece.elevation, height) : height;
            fitSurfaceEdgesToWalls(*piece.outline, *mPlan, kind);
            if (model != nullptr) {
                const std::vector<Location2> corners = surfaceCorners(*piece.outline);
                model->addSlopedPolygon(corners.data(), static_cast<int32_t>(corners.size()),
                                        piece.elevation - stepDown, nullptr, 0.0, faceKind,
                                        const_cast<FaceObject*>(&owning), 0);
            } else if (pieces != nullptr) {
                pieces->push_back(std::move(piece));
            }
        }
    }
    return area;
}

double room::getSurfaceOutlineArea(int16_t kind) const
{
    if (mPlan == nullptr) {
        return 0.0;
    }
    const bool ceiling = kind != kSurfaceFloor;
    const int32_t heightUnits = ceiling ? getRoomCeilingHeight(this, mPlan, 1) : getRoomFloorHeight(this, mPlan, true);
    std::vector<std::unique_ptr<polyLineS>> loops;
    buildOutline(heightUnits, loops, ceiling ? kCeilingOutlineOptions : kFloorOutlineOptions, nullptr, 0);
    double area = 0.0;
    for (const std::unique_ptr<polyLineS>& loop : loops) {
        area += std::fabs(loop->getSignedArea());
    }
    return area;
}

void room::addSurfaceFaces(plan3D& model, bool ceiling, FaceObject* owner) const
{
    if (getWallSides().empty() || getRoomType() < 0) {
        return;
    }
    double stepDown = 0.0;
    if (!ceiling) {
        bool lowered = false;
        const int16_t mode = getSurfaceBuildMode(lowered);
        if (mode == 0) {
            return;
        }
        if (mode < 0) {
            stepDown = 0.2501 * gRoundUnitsPerInch;
        }
    }
    const FaceObject& owning = owner != nullptr ? *owner : static_cast<const FaceObject&>(*this);
    buildSurfacePieces(owning, &model, ceiling ? kSurfaceCeiling : kSurfaceFloor, stepDown,
                       ceiling ? kCeilingSurfaceFaceKind : kFloorSurfaceFaceKind, nullptr);
}
