// Junction fills of walls meeting at a vertex.
#include "wall/WallJunctionFill.h"

#include <algorithm>
#include <cmath>

#include "draw/drawingContext.h"
#include "foundation/Filling.h"
#include "model/fillStyle.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"
#include "wall/WallJunction.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

// Points this close are one corner of a junction polygon.
constexpr double kSameJunctionCorner = 1e-9;

// The angle of a point about the vertex.
double angleAbout(const Location2& centre, const Location2& point)
{
    // The angle runs from -pi to pi radians, so a turn round the centre starts at the negative x
    // axis. A point lying on the centre itself gets angle 0.
    return std::atan2(point.y - centre.y, point.x - centre.x);
}

// The corners in turn round the centre, repeated corners dropped; ties of
// angle keep their order.
std::vector<Location2> roundAbout(const Location2& centre, std::vector<Location2> points)
{
    std::stable_sort(points.begin(), points.end(), [&](const Location2& a, const Location2& b) {
        return angleAbout(centre, a) < angleAbout(centre, b);
    });
    std::vector<Location2> corners;
    for (const Location2& p : points) {
        // The point is compared with every kept corner, not just the last one: two near copies of
        // a corner on the negative x axis can get angles near -pi and near pi and so sort to
        // opposite ends of the list.
        const bool repeated = std::any_of(corners.begin(), corners.end(),
                                          [&](const Location2& q) { return p.distanceTo(q) < kSameJunctionCorner; });
        if (!repeated) {
            corners.push_back(p);
        }
    }
    return corners;
}

} // namespace

// The vertex's order matters to the callers, because pickDominantWall settles equal thicknesses by
// position. A part code other than 2 or 3 adds no test for a part.
std::vector<Wall*> collectVertexWalls(const WallVertex& vertex, int partCode)
{
    std::vector<Wall*> walls;
    for (Wall* wall : vertex.getWalls()) {
        if (wall == nullptr || wall->isInvisible() || wall->isBeam() || !wall->isOnDisplayedLayer()) {
            continue;
        }
        if ((partCode == 3 && !wall->hasFooting()) || (partCode == 2 && !wall->isPonyWall())) {
            continue;
        }
        // A wall listed twice at the vertex must count once, as pickDominantWall treats exactly
        // three walls specially and buildJunctionFill needs two different walls.
        if (std::find(walls.begin(), walls.end(), wall) == walls.end()) {
            walls.push_back(wall);
        }
    }
    return walls;
}

Wall* pickDominantWall(const std::vector<Wall*>& walls)
{
    if (walls.empty()) {
        return nullptr;
    }
    size_t thickest = 0;
    for (size_t i = 1; i < walls.size(); ++i) {
        if (walls[i]->getMainPart().getThickness() > walls[thickest]->getMainPart().getThickness()) {
            thickest = i;
        }
    }
    if (walls.size() == 3) {
        std::vector<size_t> others;
        for (size_t i = 0; i < 3; ++i) {
            if (i != thickest) {
                others.push_back(i);
            }
        }
        const int16_t type = walls[others[0]]->getWallTypeIndex();
        // For thicknesses 6, 4 and 4 with types A, B and B the first B wall is returned although
        // the A wall is thicker. With types A, B and C the A wall stays the choice.
        if (type == walls[others[1]]->getWallTypeIndex() && type != walls[thickest]->getWallTypeIndex()) {
            return walls[others[0]];
        }
    }
    return walls[thickest];
}

// On false the array may already hold the first boundary's point, because the second boundary can
// still fail, so a caller may use it only on true.
bool getJunctionEnds(Wall& wall, const WallVertex& vertex, int partCode, std::array<Location2, 2>& ends)
{
    if (!wall.isEndVertex(&vertex)) {
        return false;
    }
    const int16_t end = wall.getVertexEnd(&vertex);
    if (end != 0 && end != 1) {
        return false;
    }
    // Lines main and main + 1 bound the main layer. Both end points of each are fetched and the
    // one at the vertex's end of the wall is kept.
    const int32_t main = wall.getPartMainLine(partCode);
    for (int32_t i = 0; i < 2; ++i) {
        std::array<Location2, 2> points{};
        if (wall.getLayerEndPoints(points, main + i, partCode) != 0) {
            return false;
        }
        ends[size_t(i)] = points[size_t(end)];
    }
    return true;
}

std::vector<std::vector<Location2>> buildJunctionFill(Wall& wall, const WallVertex& vertex, int partCode, bool merge)
{
    std::vector<std::vector<Location2>> polygons;
    const std::vector<Wall*> walls = collectVertexWalls(vertex, partCode);
    // The walls at a vertex may each ask for its fill; letting just the dominant one go on keeps
    // the same area from being filled once per wall.
    if (walls.size() < 2 || pickDominantWall(walls) != &wall) {
        return polygons;
    }
    const Location2 centre = vertex.getLocation();
    // Each wall's main-layer end line, in turn round the vertex.
    std::vector<std::array<Location2, 2>> lines;
    for (Wall* each : walls) {
        std::array<Location2, 2> ends{};
        if (getJunctionEnds(*each, vertex, partCode, ends)) {
            lines.push_back(ends);
        }
    }
    auto middleAngle = [&](const std::array<Location2, 2>& line) {
        return angleAbout(centre, Location2((line[0].x + line[1].x) / 2.0, (line[0].y + line[1].y) / 2.0));
    };
    std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
        return middleAngle(a) < middleAngle(b);
    });
    if (merge && !showWallEnds()) {
        std::vector<Location2> points;
        for (const auto& line : lines) {
            points.insert(points.end(), line.begin(), line.end());
        }
        polygons.push_back(roundAbout(centre, points));
    } else if (lines.size() == 2) {
        // With two end lines the loop below would pair 0 with 1 and then 1 with 0 and give the
        // same polygon twice, so that case is built here once.
        polygons.push_back(roundAbout(centre, {lines[0][0], lines[0][1], lines[1][0], lines[1][1]}));
    } else {
        for (size_t i = 0; i < lines.size() && lines.size() > 1; ++i) {
            const auto& a = lines[i];
            // The remainder closes the ring: three lines give the pairs 0-1, 1-2 and 2-0. A single
            // line gives no polygon.
            const auto& b = lines[(i + 1) % lines.size()];
            polygons.push_back(roundAbout(centre, {a[0], a[1], b[0], b[1]}));
        }
    }
    // Two walls whose end lines coincide leave two corners of the four, which enclose no area.
    polygons.erase(std::remove_if(polygons.begin(), polygons.end(), [](const auto& p) { return p.size() < 3; }),
                   polygons.end());
    return polygons;
}

FillSettings wallFillSettings(const Wall& wall, drawingContext& context, const fillStyle& fill)
{
    FillSettings settings;
    settings.colour = fill.getColor(context.getBackgroundColor());
    // The fill's angle is counted in tenths of a degree: 450 on a wall at 30 degrees gives 45 + 30
    // = 75.
    settings.angle = double(fill.getAngle()) / 10.0 + wall.getAngleDegrees();
    settings.flags = (fill.getFlags() & fillStyle::kFlag0) != 0 ? 3 : 2;
    return settings;
}

void drawJunctionFills(Wall& wall, drawingContext& context, const fillStyle& fill)
{
    const int16_t pattern = fill.getPattern();
    if (pattern == 0) {
        return;
    }
    const int partCode = wall.getCurrentPart();
    const FillSettings settings = wallFillSettings(wall, context, fill);
    const std::vector<WallVertexPtr> vertices = wall.getVertices();
    for (const WallVertexPtr& vertex : vertices) {
        if (!vertex) {
            continue;
        }
        // The merge argument is left at its default of true, so the ends make one polygon per
        // vertex unless wall ends are shown.
        for (const std::vector<Location2>& polygon : buildJunctionFill(wall, *vertex, partCode)) {
            fillPolygonWithPattern(context, polygon.data(), int(polygon.size()), pattern, settings);
        }
    }
}
