// The stairwell over a staircase: the room of the floor above is opened
// over the stair by walls around the stair's outline, and the room inside
// them becomes an open-below room (a stairwell), so that the floor above has
// no floor over the stair.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shell/StringTable.h"
#include "stairs/landing.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr const char* kStairwellSource = "StairStairwell";
constexpr int kNoFloorAbove = 272017011;
constexpr int kNoRoomAbove = 272017012;
constexpr int kTopMissesFloor = 272017013;
constexpr int kNoPlatformBeyond = 272017014;
constexpr int kNotUnderRoom = 272017015;
constexpr int kPlatformWithoutFloor = 272017016;
constexpr int kWallsNotBuilt = 272017018;
constexpr int kStairwellLabelString = 8135;

// Nominal inches: where the room above and the floor beyond the top are
// looked for, and how far the top may stand off that floor.
constexpr double kRoomProbeBack = 6.0;
constexpr double kPlatformProbeBeyond = 12.1;
constexpr double kTopTolerance = 12.0;
// A stairwell edge runs along a wall when it is parallel to the wall's line
// within this (sine) and lies on its surface within this many units.
constexpr double kAlongWallParallel = 0.02;
constexpr double kAlongWallSurface = 0.1;
// New walls shorter than this (nominal inches) beside an existing wall go.
constexpr double kShortestNewWall = 6.0;

plan* stairFloorOf(const stairSection& section)
{
    return dynamic_cast<plan*>(section.getPicture() != nullptr ? section.getPicture()->getOwner() : nullptr);
}

void reportStairwellRefusal(bool report, int line, int code)
{
    if (report) {
        getMessagingSystem().report(kStairwellSource, line, kWarning, code, nullptr, "");
    }
}

double perpendicularDistance(const pvector& line, const Location2& p)
{
    return p.distanceTo(line.projectPoint(p));
}

// The straight, visible wall of the floor whose surface the edge runs along
// (its both ends within the tolerance of one face and within its span), or
// null.
Wall* wallAlongEdge(plan& floor, const Location2& a, const Location2& b)
{
    const double length = a.distanceTo(b);
    if (!(length > 0.0)) {
        return nullptr;
    }
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall->isInvisible() || wall->isCurved()) {
            continue;
        }
        const pvector& line = wall->getReferenceLine();
        const double wallLength = line.getLength();
        if (!(wallLength > 0.0)) {
            continue;
        }
        // The line's direction is a unit vector.
        const double cross = line.getVector().dx * uy - line.getVector().dy * ux;
        if (std::fabs(cross) > kAlongWallParallel) {
            continue;
        }
        const double face = 0.5 * wall->getThickness();
        if (std::fabs(perpendicularDistance(line, a) - face) > kAlongWallSurface ||
            std::fabs(perpendicularDistance(line, b) - face) > kAlongWallSurface) {
            continue;
        }
        const double reach = face + kAlongWallSurface;
        const double ta = line.distanceAlong(STARTV, a);
        const double tb = line.distanceAlong(STARTV, b);
        if (std::min(ta, tb) < -reach || std::max(ta, tb) > wallLength + reach) {
            continue;
        }
        return wall;
    }
    return nullptr;
}

// A point inside a counter-clockwise convex-or-not polygon: the midpoint of
// the first edge moved a little inward, tried edge by edge until inside.
Location2 pointInside(const std::vector<Location2>& corners, polyLine& outline)
{
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % n];
        const double length = a.distanceTo(b);
        if (!(length > 1.0)) {
            continue;
        }
        const double step = std::min(2.0, 0.25 * length);
        // Left of a counter-clockwise edge is inside.
        const Location2 mid{0.5 * (a.x + b.x) - (b.y - a.y) / length * step,
                            0.5 * (a.y + b.y) + (b.x - a.x) / length * step};
        if (loopHoldsPoint(outline, mid)) {
            return mid;
        }
    }
    Location2 sum{0.0, 0.0};
    for (const Location2& c : corners) {
        sum.x += c.x / double(n);
        sum.y += c.y / double(n);
    }
    return sum;
}

} // namespace

PolyLineSPtrList stairSection::uniteStaircaseOutline(double* top, double* bottom)
{
    // The bands of its sections (a flared outline where one is built) and
    // its landings.
    PolyLineSPtrList pieces;
    double highest = -std::numeric_limits<double>::infinity();
    double lowest = std::numeric_limits<double>::infinity();
    auto heights = [&](int32_t topFine, int32_t bottomFine) {
        highest = std::max(highest, topFine * gFineIncrement);
        lowest = std::min(lowest, bottomFine * gFineIncrement);
    };
    stairRunIterator walk(this, stairRunIterator::kAllLandings);
    while (polyLineS* member = walk.next()) {
        if (auto* section = dynamic_cast<stairSection*>(member)) {
            heights(section->getTopElevation(), section->getBottomElevation());
            if (const polyLineS* flared = section->getOutline()) {
                auto copy = std::make_shared<polyLineS>(*flared, false, true);
                copy->setClosed(true);
                pieces.push_back(copy);
                continue;
            }
            for (int32_t i = 0; i < section->numEdges(); ++i) {
                if (!section->isEdgeSlotEmpty(i)) {
                    const Line* edge = &section->getLine(i);
                    pieces.push_back(std::shared_ptr<polyLineS>(section->makeBandOutline(*edge, 0.0)));
                }
            }
        } else if (auto* stop = dynamic_cast<landing*>(member); stop != nullptr && stop->numEdges() >= 3) {
            heights(stop->getTopElevation(), stop->getBottomElevation());
            auto copy = std::make_shared<polyLineS>(*stop, false, true);
            copy->setClosed(true);
            pieces.push_back(copy);
        }
    }
    if (top != nullptr) {
        *top = highest;
    }
    if (bottom != nullptr) {
        *bottom = lowest;
    }
    PolyLineSPtrList merged;
    if (pieces.size() <= 1) {
        return pieces;
    }
    if (!unitePolyLines(pieces, merged)) {
        merged.clear();
    }
    return merged;
}

polyLine* stairSection::getOutlinePolyLine(polyLine*& holder, int32_t)
{
    double top = 0.0;
    double bottom = 0.0;
    const PolyLineSPtrList united = uniteStaircaseOutline(&top, &bottom);
    if (united.empty() || united.front() == nullptr) {
        return nullptr;
    }
    auto* outline = new polyLineS2(*united.front());
    outline->setClosed(true);
    outline->setElevation(top);
    outline->setThickness(top - bottom);
    if (holder != nullptr && holder != this) {
        delete holder;
    }
    holder = outline;
    return outline;
}

std::unique_ptr<polyLineS> stairSection::makeStairwellHole(plan& target, const Location2& roomPoint)
{
    // The staircase's outline.
    const PolyLineSPtrList merged = uniteStaircaseOutline(nullptr, nullptr);
    if (merged.empty()) {
        return nullptr;
    }

    // Clipped to the room over the stair.
    room* over = room::findAt(target, roomPoint);
    if (over == nullptr) {
        return nullptr;
    }
    const std::vector<Location2>& corners = over->getPlainOutline();
    if (corners.size() < 3) {
        return nullptr;
    }
    auto roomOutline = std::make_shared<polyLineS>();
    for (size_t i = 0; i < corners.size(); ++i) {
        roomOutline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    roomOutline->setClosed(true);
    std::unique_ptr<polyLineS> best;
    double bestArea = 0.0;
    for (const std::shared_ptr<polyLineS>& piece : merged) {
        PolyLineSPtrList clipped;
        if (!intersectPolyLines({piece, roomOutline}, clipped)) {
            continue;
        }
        for (const std::shared_ptr<polyLineS>& part : clipped) {
            const double area = std::fabs(part->getSignedArea());
            if (area > bestArea) {
                bestArea = area;
                best = std::make_unique<polyLineS>(*part, false, true);
                best->setClosed(true);
            }
        }
    }
    if (best == nullptr || !(bestArea > 1.0)) {
        return nullptr;
    }
    return best;
}

bool stairSection::makeAutoStairwell(bool report)
{
    plan* own = stairFloorOf(*this);
    Document* document = own != nullptr ? own->getDocument() : nullptr;
    if (document == nullptr) {
        reportStairwellRefusal(report, __LINE__, kNoFloorAbove);
        return false;
    }
    plan* target = mFields.direction == 1 ? own : document->getFloorPlan(own->getFloorNumber() + 1);
    if (target == nullptr) {
        reportStairwellRefusal(report, __LINE__, kNoFloorAbove);
        return false;
    }
    if (report && (document->getRebuildFlags() & Document::kRebuildPlatforms) != 0) {
        document->BuildRoofFloorsCeilings(Document::kRebuildPlatforms, true);
    }

    const double unit = gRoundUnitsPerInch;
    const double length = getRunLength();
    if (!(length > 0.0)) {
        reportStairwellRefusal(report, __LINE__, kNoRoomAbove);
        return false;
    }
    const Location2 roomPoint = getPointAt(std::max(0.0, length - kRoomProbeBack * unit));
    room* over = room::findAt(*target, roomPoint);
    if (over == nullptr || over->getRoomType() == RoomType::kExterior) {
        reportStairwellRefusal(report, __LINE__, kNoRoomAbove);
        return false;
    }
    if (over->getRoomType() == RoomType::kOpenBelow) {
        // Already a stairwell.
        return false;
    }

    const Location2 end = getPointAt(length);
    const Vector2 along = getDirectionAt(length);
    const Location2 beyond{end.x + along.dx * kPlatformProbeBeyond * unit, end.y + along.dy * kPlatformProbeBeyond * unit};
    int32_t status = 1;
    const double floorAt = getPlatformElevationAt(*target, beyond, 2, false, true, status);
    if (status != 0) {
        reportStairwellRefusal(report, __LINE__, status == 1 ? kNoPlatformBeyond : kPlatformWithoutFloor);
        return false;
    }
    const double top = getTopElevation() * gFineIncrement;
    if (std::fabs(floorAt - top) > kTopTolerance * unit) {
        reportStairwellRefusal(report, __LINE__, kTopMissesFloor);
        return false;
    }

    std::unique_ptr<polyLineS> hole = makeStairwellHole(*target, roomPoint);
    if (hole == nullptr) {
        reportStairwellRefusal(report, __LINE__, kNotUnderRoom);
        return false;
    }
    if (!buildStairwell(*target, *hole, roomPoint)) {
        reportStairwellRefusal(report, __LINE__, kWallsNotBuilt);
        return false;
    }
    return true;
}

bool stairSection::buildStairwell(plan& target, polyLineS& hole, const Location2& roomPoint)
{
    room* around = room::findAt(target, roomPoint);
    if (around == nullptr) {
        return false;
    }
    std::unique_ptr<roomParam> settings =
        around->getRoomPar() != nullptr ? std::make_unique<roomParam>(*around->getRoomPar()) : nullptr;

    // The hole's corners, counter-clockwise (arcs by their chords).
    std::vector<Location2> corners;
    for (int32_t i = 0; i < hole.numEdges(); ++i) {
        if (!hole.isEdgeSlotEmpty(i)) {
            const Line* edge = &hole.getLine(i);
            const Location2 p = edge->getEndPoint(STARTV);
            if (corners.empty() || corners.back().distanceTo(p) > 0.001) {
                corners.push_back(p);
            }
        }
    }
    if (corners.size() > 1 && corners.front().distanceTo(corners.back()) <= 0.001) {
        corners.pop_back();
    }
    const size_t n = corners.size();
    if (n < 3) {
        return false;
    }
    double twiceArea = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % n];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea < 0.0) {
        std::reverse(corners.begin(), corners.end());
    }

    // Each edge either runs along a wall of the floor (the wall serves) or
    // gets a new wall whose face towards the hole is the edge.
    const double thickness = WindUtilState::getDefaultWallThickness();
    const double half = 0.5 * thickness;
    std::vector<Wall*> alongWall(n, nullptr);
    std::vector<pvector> centre(n);
    for (size_t i = 0; i < n; ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % n];
        alongWall[i] = wallAlongEdge(target, a, b);
        const double length = a.distanceTo(b);
        if (!(length > 0.0)) {
            return false;
        }
        // Outside a counter-clockwise polygon is to the right of its edges.
        const Vector2 right{(b.y - a.y) / length, -(b.x - a.x) / length};
        centre[i] = pvector(Location2{a.x + right.dx * half, a.y + right.dy * half},
                            Location2{b.x + right.dx * half, b.y + right.dy * half});
    }
    if (std::all_of(alongWall.begin(), alongWall.end(), [](const Wall* w) { return w != nullptr; })) {
        // Walls stand all round already: only the room's kind is missing.
        return false;
    }

    // The line each new wall's end meets: the next or previous new wall's
    // centre line, or the centre line of the existing wall that edge runs
    // along.
    const auto lineAt = [&](size_t i) -> pvector {
        return alongWall[i] != nullptr ? alongWall[i]->getReferenceLine() : centre[i];
    };
    struct NewWall {
        size_t edge;
        Location2 start;
        Location2 end;
    };
    std::vector<NewWall> planned;
    for (size_t i = 0; i < n; ++i) {
        if (alongWall[i] != nullptr) {
            continue;
        }
        bool parallel = false;
        Location2 start = centre[i].intersect(lineAt((i + n - 1) % n), parallel, 1e-9);
        if (parallel) {
            start = centre[i].getStart();
        }
        parallel = false;
        Location2 end = centre[i].intersect(lineAt((i + 1) % n), parallel, 1e-9);
        if (parallel) {
            end = centre[i].getEndPoint(ENDV);
        }
        const bool besideWall = alongWall[(i + n - 1) % n] != nullptr || alongWall[(i + 1) % n] != nullptr;
        if (besideWall && start.distanceTo(end) < kShortestNewWall * gRoundUnitsPerInch) {
            continue;
        }
        planned.push_back({i, start, end});
    }
    if (planned.empty()) {
        return false;
    }

    // Vertices: shared between new walls meeting at a corner; on an existing
    // wall, the point where it is split.
    std::vector<std::pair<Location2, WallVertexPtr>> vertices;
    const auto vertexAt = [&](const Location2& p, Wall* existing) -> WallVertexPtr {
        for (auto& [where, vertex] : vertices) {
            if (where.distanceTo(p) < 0.001) {
                return vertex;
            }
        }
        WallVertexPtr vertex;
        if (existing != nullptr) {
            if (Wall* fresh = existing->splitAtPoint(p)) {
                vertex = fresh->getVertices().front();
            }
        }
        if (vertex == nullptr) {
            vertex = target.makeWallVertex(p);
        }
        vertices.emplace_back(p, vertex);
        return vertex;
    };
    std::vector<Wall*> made;
    for (const NewWall& piece : planned) {
        Wall* startWall = alongWall[(piece.edge + n - 1) % n];
        Wall* endWall = alongWall[(piece.edge + 1) % n];
        const WallVertexPtr first = vertexAt(piece.start, startWall);
        const WallVertexPtr last = vertexAt(piece.end, endWall);
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(first->getLocation(), last->getLocation()));
        wall->setWallTypeIndex(0);
        wall->setThickness(thickness);
        wall->getVertices() = {first, last};
        first->addWall(wall, false);
        last->addWall(wall, false);
        wall->moveToPlan(&target, nullptr);
        made.push_back(wall);
    }
    for (Wall* wall : made) {
        wall->update();
    }
    target.rebuildRooms(1, Document::kCurrentFileVersion);

    // The room inside the new walls is the stairwell.
    Location2 inside = pointInside(corners, hole);
    room* well = room::findAt(target, inside);
    if (well == nullptr || well == around || well->getRoomType() == RoomType::kExterior) {
        return false;
    }
    if (settings != nullptr) {
        well->setRoomPar(std::move(settings));
    }
    well->setRoomType(int16_t(RoomType::kOpenBelow));
    if (Document* document = target.getDocument()) {
        textObj* label = createTextObject(loadResourceString(kStairwellLabelString), inside, 0.0, document);
        target.getPicture().addObject(label, -1, 0);
        document->invalidateRooms();
    }
    return true;
}
