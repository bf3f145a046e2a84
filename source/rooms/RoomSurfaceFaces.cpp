// A room's floor and ceiling in 3D: the room's outline cut by the platforms
// under or over it into pieces, each added as a level face.
#include "rooms/RoomSurfaceFaces.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/polyLineSegments.h"
#include "cad/Line.h"
#include "cad/PolyLineFaces.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/RoomWallSide.h"
#include "rooms/roomLine.h"
#include "rooms/roomParam.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// Outline options of the floor and the ceiling outlines.
constexpr uint16_t kFloorOutlineOptions = 263;
constexpr uint16_t kCeilingOutlineOptions = 267;
constexpr double kSmallestSurfaceLoop = 4.0;
constexpr uint32_t kFoundByProbeAlways = 0x80;
constexpr uint32_t kCeilingOnlyFlags = 0x1 | 0x2;
constexpr uint32_t kDeckPlatformFlag = 0x40;
// Decks: with their floor mark set they have no floor of their own.
constexpr int16_t kNoFloorRoomType = RoomType::kDeck;
constexpr int32_t kPlatformTypeExcluded = 2;
constexpr int16_t kSurfaceDoorKind = 9;
constexpr double kSurfaceFaceMatch = 0.05;
constexpr double kSurfaceWallAngle = 0.01;
// The largest turn of the chords that stand for a round edge.
constexpr double kSurfaceChordDegrees = 7.5;
constexpr double kSurfaceChordTurn = kSurfaceChordDegrees * 3.14159265358979323846 / 180.0;
// The room line mark of the edges of a notch in a room's outline.
constexpr uint8_t kNotchEdgeFlag = 0x04;

void addOnce(std::vector<platForm*>& list, platForm* platform)
{
    if (platform != nullptr && std::find(list.begin(), list.end(), platform) == list.end()) {
        list.push_back(platform);
    }
}

// The corners of a closed outline; its curved edges (along curved walls)
// become runs of chords at most 7.5 degrees of arc long.
std::vector<Location2> surfaceCorners(const polyLine& outline)
{
    std::vector<Location2> corners;
    if (hasArcs(outline)) {
        const std::unique_ptr<polyLineS> straight(outline.toSegments(kSurfaceChordDegrees, 0.0, DBL_MAX));
        if (straight != nullptr) {
            for (int32_t i = 0; i < straight->numEdges(); ++i) {
                if (!straight->isEdgeSlotEmpty(i)) {
                    corners.push_back(straight->getLine(i).getEndPoint(STARTV));
                }
            }
            return corners;
        }
    }
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (!outline.isEdgeSlotEmpty(i)) {
            corners.push_back(outline.getLine(i).getEndPoint(STARTV));
        }
    }
    return corners;
}

} // namespace

std::unique_ptr<room> withoutWallWraps(const room& r)
{
    const auto& sides = r.getWallSides();
    const size_t n = sides.size();
    for (size_t i = 0; i < n && n > 1; ++i) {
        const RoomWallSide& before = *sides[(i + n - 1) % n];
        const RoomWallSide& current = *sides[i];
        if (before.wall != nullptr && before.wall == current.wall && before.side != current.side) {
            auto copy = std::make_unique<room>(r);
            copy->mergeWallSidesOnSameWall(false);
            return copy;
        }
    }
    return nullptr;
}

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
                        double& lowest, double& highest, std::vector<SurfacePiece>& pieces, const polyLine* clip)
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
            area += intersectionArea(*owned, clip);
            if (piecesWanted) {
                lowest = std::min(lowest, elevation);
                highest = std::max(highest, elevation);
                pieces.push_back(SurfacePiece{std::move(owned), elevation});
            }
        }
    }
    return area;
}

namespace {

// The wall's line for the surface fit: a point's distance across it
// (positive to the right) and the point of the line beside it; a curved
// wall is measured round its arc, a straight one along its line.
double surfaceWallAcross(const Wall& wall, const Location2& point)
{
    return wall.isCurved() ? wall.getArc().sideOf(point) : wall.getSignedDistance(point);
}

Location2 surfaceWallBase(const Wall& wall, const Location2& point)
{
    if (wall.isCurved()) {
        const Location2 centre = wall.getArcCenter();
        const double radius = wall.getArcRadius();
        const double from = point.distanceTo(centre);
        if (from > 1e-9) {
            return Location2(centre.x + (point.x - centre.x) * radius / from,
                             centre.y + (point.y - centre.y) * radius / from);
        }
    }
    return wall.getPointAlong(wall.getDistanceAlong(point));
}

// The stretch of a curved wall's arc, between two distances along it (where
// its openings are placed), that an edge beside it covers: its middle on
// the arc and its length round the arc. False when they do not overlap.
bool curvedSurfaceStretch(const Wall& wall, const Line& edge, double from, double to, Location2& middle,
                          double& length)
{
    double a = wall.getDistanceAlong(edge.getStart());
    double b = wall.getDistanceAlong(edge.getEndPoint(ENDV));
    if (a > b) {
        std::swap(a, b);
    }
    const double low = std::max(a, from);
    const double high = std::min(b, to);
    if (high <= low) {
        return false;
    }
    length = high - low;
    middle = wall.getPointAlong((low + high) / 2.0);
    return true;
}

// The curved wall whose arc an arc edge of a surface runs along: parallel to
// the edge at its middle and within the reach of it there, the nearest one.
Wall* curvedWallAlongSurfaceEdge(plan& floor, const Line& edge, const Location2& middle, double reach)
{
    const Vector2 normal = edge.getRightNormal(middle);
    const Vector2 tangent(-normal.dy, normal.dx);
    Wall* best = nullptr;
    double nearest = reach;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        Wall* wall = floor.getWalls().getAt(i);
        if (wall == nullptr || !wall->isCurved() || !wall->getTangentAt(middle).isParallelTo(tangent, kSurfaceWallAngle)) {
            continue;
        }
        const double along = wall->getDistanceAlong(middle);
        const double across = std::fabs(surfaceWallAcross(*wall, middle));
        if (along < 0.0 || along > wall->getLength() || across >= nearest) {
            continue;
        }
        best = wall;
        nearest = across;
    }
    return best;
}

// Ties the edge to the wall over a stretch given by its middle and length.
bool tieSurfaceEdgeAt(const Wall& wall, const Location2& middle, double length, polyLine& piece, int32_t edge,
                      int16_t kind, bool floorAbove)
{
    if (length < 3.0 * gRoundUnitsPerInch) {
        return false;
    }
    const Line& line = piece.getLine(edge);
    Location2 p;
    if (line.isArc()) {
        const auto& arc = static_cast<const cirArc&>(line);
        const Location2 centre = arc.getCenter();
        const double from = middle.distanceTo(centre);
        if (from <= 1e-9) {
            return false;
        }
        p = Location2(centre.x + (middle.x - centre.x) * arc.getRadius() / from,
                      centre.y + (middle.y - centre.y) * arc.getRadius() / from);
    } else {
        p = line.getPvector().projectPoint(middle);
    }
    // The part whose faces the edge is compared with: for a floor the lower
    // part of a wall that has a type of its own there.
    const int floorPart = wall.getLowerPart().getWallTypeIndex() > 0 ? 2 : 1;
    const int part = kind == kSurfaceFloor ? floorPart : 1;
    const double across = surfaceWallAcross(wall, p);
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
    const Location2 base = surfaceWallBase(wall, p);
    const Vector2 normal = wall.getRightNormalAt(base);
    // A wall of the floor above stands on its lower part.
    const double outer = wall.getLayerLineOffset(side, 100, floorAbove ? floorPart : part);
    const Location2 target(base.x + normal.dx * outer, base.y + normal.dy * outer);
    if (floorAbove) {
        // Only where the wall's bottom on that side is a face of its own,
        // set by a platform's edge.
        int code = -1;
        int32_t index = -1;
        const std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
        findSegmentHeight(segments, wall.getDistanceAlong(target), WallHeightSegment::kBase, side, 0.0, code, index);
        if (code != side || index < 0 || index >= static_cast<int32_t>(segments.size()) ||
            (segments[static_cast<size_t>(index)].getFlags() & WallHeightSegment::kFromPlatformEdge) == 0) {
            return false;
        }
    }
    // The edge moves along its own right normal until it runs through the
    // target (an arc round its centre), its neighbours following.
    double move = 0.0;
    if (line.isArc()) {
        const Vector2 edgeNormal = line.getRightNormal(p);
        move = (target.x - p.x) * edgeNormal.dx + (target.y - p.y) * edgeNormal.dy;
    } else {
        const pvector straight = line.getPvector();
        const Vector2 along = straight.getDirection(STARTV);
        move = (target.x - straight.getStart().x) * along.dy - (target.y - straight.getStart().y) * along.dx;
    }
    if (std::fabs(move) < 1e-9) {
        return false;
    }
    piece.offsetEdge(edge, move);
    return true;
}

// Ties the edge to the wall over the stretch of the wall's line that the
// edge overlaps between two distances along the wall (the whole wall for
// an invisible one or a wall of the floor above, a door's width for a
// visible one).
bool tieSurfaceEdgeOver(const Wall& wall, const pvector& stretch, polyLine& piece, int32_t edge, int16_t kind,
                        bool floorAbove)
{
    const Line& line = piece.getLine(edge);
    if (wall.isCurved() || line.isArc()) {
        if (!wall.isCurved() || !line.isArc()) {
            return false;
        }
        Location2 middle;
        double length = 0.0;
        const double from = wall.getDistanceAlong(stretch.getStart());
        const double to = wall.getDistanceAlong(stretch.getEndPoint(ENDV));
        return curvedSurfaceStretch(wall, line, std::min(from, to), std::max(from, to), middle, length) &&
               tieSurfaceEdgeAt(wall, middle, length, piece, edge, kind, floorAbove);
    }
    bool disjoint = false;
    const pvector covered = getLineOverlapWithSegment(line, stretch, disjoint);
    return !disjoint && tieSurfaceEdgeAt(wall, covered.getMidPoint(), covered.getLength(), piece, edge, kind, floorAbove);
}

// The wall of the plan that the piece's edge runs along: for an arc edge a
// curved one (a straight edge beside a curved wall is not tied to it).
Wall* wallAlongSurfaceEdge(plan& floor, const Line& line)
{
    const double reach = 6.0 * gRoundUnitsPerInch;
    if (line.isArc()) {
        return curvedWallAlongSurfaceEdge(floor, line, line.pointAtDistance2(line.getLength() / 2.0, STARTV), reach);
    }
    const pvector edge = line.getPvector();
    return floor.findNearestWallToSegment(edge.getMidPoint(), &edge, reach, kSurfaceWallAngle, plan::WallFilter());
}

} // namespace

bool tieSurfaceEdgeToWall(const Wall& wall, const pvector& stretch, polyLine& piece, int32_t edge, int16_t kind,
                          bool floorAbove)
{
    return tieSurfaceEdgeAt(wall, stretch.getMidPoint(), stretch.getLength(), piece, edge, kind, floorAbove);
}

void fitSurfaceEdgesToWalls(polyLine& piece, plan& floor, int16_t kind)
{
    for (int32_t j = 0; j < piece.numEdges(); ++j) {
        if (piece.isEdgeSlotEmpty(j) || piece.getLine(j).getLength() <= 0.0) {
            continue;
        }
        Wall* wall = wallAlongSurfaceEdge(floor, piece.getLine(j));
        if (wall == nullptr) {
            // Along a wall of the floor above, where its bottom is a face of
            // its own.
            Document* document = floor.getDocument();
            plan* above = document != nullptr ? document->getFloorPlan(floor.getFloorNumber() + 1) : nullptr;
            Wall* upper = above != nullptr && above != &floor ? wallAlongSurfaceEdge(*above, piece.getLine(j)) : nullptr;
            if (upper != nullptr) {
                tieSurfaceEdgeOver(*upper, upper->getReferenceLine(), piece, j, kind, true);
            }
            continue;
        }
        if (wall->isInvisible()) {
            // Along an invisible wall the edge's whole overlap with its line counts.
            tieSurfaceEdgeOver(*wall, wall->getReferenceLine(), piece, j, kind, false);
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
            if (tieSurfaceEdgeOver(*wall, doorway, piece, j, kind, false)) {
                break;
            }
        }
    }
}

bool room::acceptsPlatform(const platForm& platform, int16_t kind) const
{
    if ((platform.getPlatFlags() & kCeilingOnlyFlags) != 0) {
        // Only the ceiling of a room with a lower ceiling height of its own
        // takes it.
        const roomParam* par = getRoomPar();
        if (kind != kSurfaceCeiling || par == nullptr || par->getAltCeilingHeight() == roomParam::kUnset) {
            return false;
        }
    }
    if (platform.hasPlatFlag(kDeckPlatformFlag) && !(kind == kSurfaceCeiling && getRoomTypeGroup() != 0) &&
        mPlan != nullptr) {
        const room* of = mPlan->getRooms().getAt(platform.getRoomNo());
        if (of != nullptr && of->getRoomType() == kNoFloorRoomType && of->getDeckLevelFlag() != 0) {
            return false;
        }
    }
    if (kind == kSurfaceCeiling) {
        return true;
    }
    return std::fabs(platform.getElevation() - getFloorElevation()) <= gFineIncrement;
}

namespace {

// Joins the pieces that overlap or touch into one, two at a time, so that
// neighbouring platforms give one face without a seam or a doubled strip.
void mergeSurfacePieces(std::vector<SurfacePiece>& pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size();) {
            std::vector<polyLine*> joined;
            if (mergePolyLines(pieces[i].outline.get(), pieces[j].outline.get(), joined, 0) && joined.size() == 1) {
                pieces[i].outline.reset(joined.front());
                pieces.erase(pieces.begin() + std::ptrdiff_t(j));
                j = i + 1;
                continue;
            }
            for (polyLine* apart : joined) {
                delete apart;
            }
            ++j;
        }
    }
}

// Whether the outline or one of its holes has a round edge.
bool surfaceHasArcs(const polyLine& outline)
{
    for (const polyLine* loop = &outline; loop != nullptr; loop = loop->getNextLoop()) {
        if (hasArcs(*loop)) {
            return true;
        }
    }
    return false;
}

// Whether the outline turns sharper than a square corner anywhere, by the
// ways its edges run where they meet (round ones by their tangents).
bool surfaceHasSharpCorner(const polyLine& outline)
{
    for (const polyLine* loop = &outline; loop != nullptr; loop = loop->getNextLoop()) {
        std::vector<const Line*> edges;
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            if (!loop->isEdgeSlotEmpty(i) && loop->getLine(i).getLength() > 0.0) {
                edges.push_back(&loop->getLine(i));
            }
        }
        for (size_t k = 0; k < edges.size(); ++k) {
            // The edge's end direction points back into it.
            const Vector2 back = edges[k]->getDirection(ENDV);
            if (back.dot(edges[(k + 1) % edges.size()]->getDirection(STARTV)) > 0.0) {
                return true;
            }
        }
    }
    return false;
}

// Whether two edges of the straight outline that do not meet come within
// the reach of each other (across a strip or a neck).
bool straightSidesNear(const polyLine& outline, double reach)
{
    struct Side {
        pvector line;
        int32_t loop;
        int32_t index;
        int32_t count;
    };
    std::vector<Side> sides;
    int32_t loopIndex = 0;
    for (const polyLine* loop = &outline; loop != nullptr; loop = loop->getNextLoop(), ++loopIndex) {
        const size_t first = sides.size();
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            if (!loop->isEdgeSlotEmpty(i) && loop->getLine(i).getLength() > 0.0) {
                sides.push_back(Side{loop->getLine(i).getPvector(), loopIndex, int32_t(sides.size() - first), 0});
            }
        }
        const auto count = int32_t(sides.size() - first);
        for (size_t k = first; k < sides.size(); ++k) {
            sides[k].count = count;
        }
    }
    for (size_t a = 0; a < sides.size(); ++a) {
        for (size_t b = a + 1; b < sides.size(); ++b) {
            const Side& p = sides[a];
            const Side& q = sides[b];
            const int32_t apart = std::abs(p.index - q.index);
            if (p.loop == q.loop && (apart == 1 || apart == p.count - 1)) {
                continue;
            }
            double distance = 0.0;
            if (p.line.isNear(q.line.getStart(), reach, distance) ||
                p.line.isNear(q.line.getEndPoint(ENDV), reach, distance) ||
                q.line.isNear(p.line.getStart(), reach, distance) ||
                q.line.isNear(p.line.getEndPoint(ENDV), reach, distance)) {
                return true;
            }
        }
    }
    return false;
}

// Whether a clean-up that drops strips under twice the width could part
// the piece or drop it: only at a corner sharper than a square one, or
// where two of its edges that do not meet come within three widths of
// each other (across a strip or a neck); round edges are taken by chords
// of at most 7.5 degrees, and the reach grows by twice the farthest a
// chord strays from its arc. Elsewhere it takes off at most the tips of
// corners, and the piece need not go through it.
bool surfacePieceMayPart(const polyLine& outline, double width)
{
    if (surfaceHasSharpCorner(outline)) {
        return true;
    }
    if (!surfaceHasArcs(outline)) {
        return straightSidesNear(outline, 3.0 * width);
    }
    double stray = 0.0;
    for (const polyLine* loop = &outline; loop != nullptr; loop = loop->getNextLoop()) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            if (!loop->isEdgeSlotEmpty(i) && loop->getLine(i).isArc()) {
                stray = std::max(stray, loop->getLine(i).getRadius() * (1.0 - std::cos(kSurfaceChordTurn / 2.0)));
            }
        }
    }
    const std::unique_ptr<polyLineS> straight(outline.toSegments(kSurfaceChordDegrees, 0.0, DBL_MAX));
    return straight == nullptr || straightSidesNear(*straight, 3.0 * width + 2.0 * stray);
}

// Drops the pieces' needless corners (the seams merging leaves along a
// straight edge and edges shorter than a tenth of an inch) and their
// slivers: a strip of a piece narrower than a fifth of an inch, left where
// a platform's outline runs just past another's or the room's, goes, and a
// piece that only such a strip held together parts, its first part taking
// its place and the others tidied after it. A piece that stays whole keeps
// its own outline, and one without such a place is not cleaned at all: the
// clean-up's offsets redraw corners that are not square.
void tidySurfacePieces(std::vector<SurfacePiece>& pieces)
{
    const double sliver = 0.1 * gRoundUnitsPerInch;
    for (size_t i = 0; i < pieces.size();) {
        polyLine& outline = *pieces[i].outline;
        outline.removeRedundantEdges(sliver, 0.0001, 0.0);
        const auto* closed = dynamic_cast<const polyLineS*>(&outline);
        std::vector<std::shared_ptr<polyLineS>> parts;
        if (closed == nullptr || !surfacePieceMayPart(outline, sliver) ||
            !closed->cleanUp(-sliver, sliver, parts) ||
            (parts.size() == 1 && parts.front()->countHoles() == closed->countHoles())) {
            ++i;
            continue;
        }
        const double elevation = pieces[i].elevation;
        if (parts.empty()) {
            pieces.erase(pieces.begin() + std::ptrdiff_t(i));
            continue;
        }
        pieces[i].outline = std::make_unique<polyLineS>(*parts.front(), true, true);
        for (size_t k = 1; k < parts.size(); ++k) {
            pieces.push_back(SurfacePiece{std::make_unique<polyLineS>(*parts[k], true, true), elevation});
        }
        // The part now in its place is whole: the next piece follows.
        pieces[i].outline->removeRedundantEdges(sliver, 0.0001, 0.0);
        ++i;
    }
}

// The direction of a straight edge from its start.
Vector2 surfaceEdgeDirection(const Line& edge)
{
    return edge.getPvector().getDirection(STARTV);
}

// The piece of a notch whose sides A and C run opposite ways, square to its
// straight bottom B: A, B and C, closed by B run back across the notch's
// mouth, a nominal inch inside the loop. None for another shape.
std::unique_ptr<polyLineS> squareNotchPiece(const Line& a, const Line& b, const Line& c)
{
    const Vector2 along = surfaceEdgeDirection(a);
    const Vector2 back = surfaceEdgeDirection(c);
    if (!along.isSameDirection(Vector2(-back.dx, -back.dy), kSurfaceWallAngle) ||
        !surfaceEdgeDirection(b).isPerpendicularTo(along, kSurfaceWallAngle)) {
        return nullptr;
    }
    const double reach = a.getLength() + gRoundUnitsPerInch;
    const Location2 bottomStart = b.getStart();
    const Location2 bottomEnd = b.getEndPoint(ENDV);
    const std::vector<Location2> corners = {
        Location2(bottomStart.x + back.dx * reach, bottomStart.y + back.dy * reach),
        bottomStart,
        bottomEnd,
        Location2(bottomEnd.x + back.dx * reach, bottomEnd.y + back.dy * reach),
    };
    auto piece = std::make_unique<polyLineS>();
    piece->setFromPoints(corners, false, true);
    return piece;
}

// The piece of a notch whose bottom B runs round an arc, its sides A and C
// along the arc's radii at B's ends, one toward the centre and the other
// away: A and C run on to a nominal inch beyond the notch's mouth, closed
// there by B moved back round the same centre. None for another shape, or
// when the closing arc would pass the centre.
std::unique_ptr<polyLineS> roundNotchPiece(const Line& a, const cirArc& b, const Line& c)
{
    const Location2 centre = b.getCenter();
    const double radius = b.getRadius();
    const Location2 bottomStart = b.getEndPoint(STARTV);
    const Location2 bottomEnd = b.getEndPoint(ENDV);
    if (!(radius > 0.0)) {
        return nullptr;
    }
    const Vector2 outAtStart((bottomStart.x - centre.x) / radius, (bottomStart.y - centre.y) / radius);
    const Vector2 outAtEnd((bottomEnd.x - centre.x) / radius, (bottomEnd.y - centre.y) / radius);
    const Vector2 along = surfaceEdgeDirection(a);
    const Vector2 back = surfaceEdgeDirection(c);
    const double outward = along.dot(outAtStart);
    if (!along.isParallelTo(outAtStart, kSurfaceWallAngle) || !back.isParallelTo(outAtEnd, kSurfaceWallAngle) ||
        outward * back.dot(outAtEnd) >= 0.0) {
        return nullptr;
    }
    // A reaching out from the centre to B leaves a mouth nearer the centre.
    const double closing = radius + (outward > 0.0 ? -1.0 : 1.0) * (a.getLength() + gRoundUnitsPerInch);
    if (!(closing > 0.0)) {
        return nullptr;
    }
    const Location2 mouthEnd(centre.x + outAtEnd.dx * closing, centre.y + outAtEnd.dy * closing);
    const Location2 mouthStart(centre.x + outAtStart.dx * closing, centre.y + outAtStart.dy * closing);
    auto piece = std::make_unique<polyLineS>();
    piece->setFromPoints({mouthStart, bottomStart, bottomEnd, mouthEnd}, false, true);
    piece->curveEdge(1, b.getArcGeometry());
    ArcGeometry across;
    across.setFromPoints(mouthEnd, mouthStart, centre, int16_t(b.getArcGeometry().direction == 0 ? 1 : 0));
    piece->curveEdge(3, across);
    piece->recalculate();
    return piece;
}

} // namespace

void addNotchPieces(polyLine& loop, std::vector<SurfacePiece>& pieces, double elevation)
{
    std::vector<int32_t> edges;
    for (int32_t i = 0; i < loop.numEdges(); ++i) {
        if (!loop.isEdgeSlotEmpty(i) && loop.getLine(i).getLength() > 0.0) {
            edges.push_back(i);
        }
    }
    const size_t count = edges.size();
    if (count < 4) {
        return;
    }
    const double tolerance = gRoundUnitsPerInch;
    const auto notchEdge = [&loop](int32_t index) {
        const auto* record = dynamic_cast<const roomLine*>(&loop.getLine(index).getRoomLineOrDefault());
        return record != nullptr && (record->getFlags() & kNotchEdgeFlag) != 0;
    };
    for (size_t k = 0; k < count;) {
        const Line& a = loop.getLine(edges[k]);
        const Line& b = loop.getLine(edges[(k + 1) % count]);
        const Line& c = loop.getLine(edges[(k + 2) % count]);
        if (a.isArc() || c.isArc() || !notchEdge(edges[k]) || !notchEdge(edges[(k + 1) % count]) ||
            !notchEdge(edges[(k + 2) % count]) || std::fabs(a.getLength() - c.getLength()) > tolerance) {
            ++k;
            continue;
        }
        std::unique_ptr<polyLineS> piece = b.isArc() ? roundNotchPiece(a, static_cast<const cirArc&>(b), c)
                                                     : squareNotchPiece(a, b, c);
        if (piece == nullptr) {
            ++k;
            continue;
        }
        if ((piece->getSignedArea() < 0.0) != (loop.getSignedArea() < 0.0)) {
            piece->reverse();
        }
        pieces.push_back(SurfacePiece{std::move(piece), elevation});
        k += 3;
    }
}

double room::buildSurfacePieces(const FaceObject& owning, plan3D* model, int16_t kind, double stepDown, int32_t faceKind,
                                const polyLine* clip, std::vector<SurfacePiece>* pieces) const
{
    if (mPlan == nullptr) {
        return 0.0;
    }
    const bool ceiling = kind == kSurfaceCeiling;
    if (model != nullptr) {
        // A surface whose layer the model does not show gets no faces.
        const lobject& surface = ceiling ? static_cast<const lobject&>(mCeilingSurface)
                                         : static_cast<const lobject&>(mFloorSurface);
        const std::shared_ptr<const layerSpec> shown = model->getLayerUnion().getLayerConst(surface.getEffectiveLayerId());
        if (shown != nullptr && !shown->isDisplayed()) {
            return 0.0;
        }
    }
    // The surface's elevation in model units; the outline is cut at it in
    // integer height units. A ceiling lies at the room's lower ceiling
    // height when it has one of its own.
    const int32_t heightUnits = ceiling ? getRoomCeilingHeight(this, mPlan, 2) : getRoomFloorHeight(this, mPlan, true);
    const double height = heightUnits / double(gLengthSubdivisions);
    // How far a lower ceiling lies under the ceiling height: more than one
    // height unit, and the loops inside its pieces get bands up that far.
    const int32_t stepUnits = ceiling ? getRoomCeilingHeight(this, mPlan, 1) - heightUnits : 0;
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
        area += cutSurfacePieces(piecesWanted, kind, *loop, platforms, lowest, highest, cut, clip);
        if (!piecesWanted) {
            continue;
        }
        addNotchPieces(*loop, cut, height);
        // Pieces at one level join; a ceiling's pieces at different levels
        // stay apart.
        if (!ceiling || highest - lowest < gRoundUnitsPerInch) {
            mergeSurfacePieces(cut);
        }
        tidySurfacePieces(cut);
        for (SurfacePiece& piece : cut) {
            piece.elevation = ceiling ? std::min(piece.elevation, height) : height;
            fitSurfaceEdgesToWalls(*piece.outline, *mPlan, kind);
            if (model != nullptr) {
                const std::vector<Location2> corners = surfaceCorners(*piece.outline);
                Face* face = model->addSlopedPolygon(corners.data(), static_cast<int32_t>(corners.size()),
                                                     piece.elevation - stepDown, nullptr, 0.0, faceKind,
                                                     const_cast<FaceObject*>(&owning), 0);
                // A floor is seen from above, a ceiling from the room under it.
                if (face != nullptr && ceiling) {
                    face->reverse();
                }
                if (stepUnits > 1) {
                    const double rise = stepUnits / double(gLengthSubdivisions);
                    for (const polyLineS* inner = piece.outline->getNextLoop(); inner != nullptr;
                         inner = inner->getNextLoop()) {
                        addBandFaces(*model, *inner, piece.elevation, piece.elevation + rise, faceKind,
                                     const_cast<FaceObject*>(&owning), 0);
                    }
                }
            } else if (pieces != nullptr) {
                pieces->push_back(std::move(piece));
            }
        }
    }
    return area;
}

double room::getSurfaceOutlineArea(int16_t kind, const polyLine* area) const
{
    if (mPlan == nullptr) {
        return 0.0;
    }
    const bool ceiling = kind != kSurfaceFloor;
    // At the height the surface's faces are built at: a ceiling at the
    // room's lower ceiling height when it has one.
    const int32_t heightUnits = ceiling ? getRoomCeilingHeight(this, mPlan, 2) : getRoomFloorHeight(this, mPlan, true);
    std::vector<std::unique_ptr<polyLineS>> loops;
    buildOutline(heightUnits, loops, ceiling ? kCeilingOutlineOptions : kFloorOutlineOptions, nullptr, 0);
    double inside = 0.0;
    for (const std::unique_ptr<polyLineS>& loop : loops) {
        inside += intersectionArea(*loop, area);
    }
    return inside;
}

void room::build3DFaces(plan3D& model)
{
    mFloorSurface.build3DFaces(model);
    mCeilingSurface.build3DFaces(model);
    mMoldings.build3DFaces(model);
}

void room::addSurfaceFaces(plan3D& model, bool ceiling, FaceObject* owner) const
{
    // The loop of type 0 round the building is its outside, not a room.
    if (getWallSides().empty() || getRoomType() <= RoomType::kExterior) {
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
        // A deck whose floor mark is set has no floor of its own.
        if (getRoomType() == kNoFloorRoomType && getDeckLevelFlag() != 0) {
            return;
        }
    }
    const FaceObject& owning = owner != nullptr ? *owner : static_cast<const FaceObject&>(*this);
    // Round the end of a wall inside the room the surface runs on under it.
    const std::unique_ptr<room> unwrapped = withoutWallWraps(*this);
    const room& outlined = unwrapped != nullptr ? *unwrapped : *this;
    outlined.buildSurfacePieces(owning, &model, ceiling ? kSurfaceCeiling : kSurfaceFloor, stepDown,
                       ceiling ? kCeilingSurfaceFaceKind : kFloorSurfaceFaceKind, nullptr, nullptr);
}
