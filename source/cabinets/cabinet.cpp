#include "cabinets/cabinet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

cabinet::cabinet() : mDepthLine(Location2(0.0, 0.0), Vector2(0.0, -1.0, 24.0 * gFineIncrement)) {}

cabinet::~cabinet()
{
    for (int16_t side = 0; side < ALLSIDES; ++side) {
        if (auto* wall = dynamic_cast<Wall*>(mNearWalls[size_t(side)])) {
            wall->unregisterCabinet(this);
        }
    }
}

void cabinet::getSideEndPoints(int16_t side, bool reversed, Location2& first, Location2& second) const
{
    // n, the left normal of the depth direction, points to side 0.
    const Vector2 d = getFrontDirection();
    const double half = mWidth * gFineIncrement / 2.0;
    const double depth = mDepthLine.getLength();
    const Location2 back = mDepthLine.getStart();
    const Location2 front(back.x + d.dx * depth, back.y + d.dy * depth);
    const double nx = -d.dy * half;
    const double ny = d.dx * half;
    const Location2 backRight(back.x + nx, back.y + ny);
    const Location2 backLeft(back.x - nx, back.y - ny);
    const Location2 frontRight(front.x + nx, front.y + ny);
    const Location2 frontLeft(front.x - nx, front.y - ny);
    switch (side) {
    case 0:
        first = backRight;
        second = frontRight;
        break;
    case 1:
        first = frontLeft;
        second = backLeft;
        break;
    case 3:
        first = frontRight;
        second = frontLeft;
        break;
    default:
        first = backLeft;
        second = backRight;
        break;
    }
    if (reversed) {
        std::swap(first, second);
    }
}

Location2 cabinet::getSidePoint(int16_t side) const
{
    Location2 first;
    Location2 second;
    getSideEndPoints(side, false, first, second);
    return first;
}

double cabinet::getExtentAlong(const Vector2& direction) const
{
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    for (const Location2& corner : getFootprint()) {
        const double t = corner.x * direction.dx + corner.y * direction.dy;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    return high - low;
}

int16_t cabinet::fitToWallLine(const pvector& line, double tolerance, double range[2]) const
{
    constexpr double kDirectionTolerance = 0.0001;
    const Vector2 d = getFrontDirection();
    const Vector2 l = line.getDirection(STARTV);
    auto same = [&](double x, double y) {
        return std::fabs(d.dx - x) < kDirectionTolerance && std::fabs(d.dy - y) < kDirectionTolerance;
    };
    int16_t side = 4;
    if (same(l.dx, l.dy)) {
        side = 0;
    } else if (same(-l.dx, -l.dy)) {
        side = 1;
    } else if (same(-l.dy, l.dx)) {
        side = 3;
    } else if (same(l.dy, -l.dx)) {
        side = 2;
    } else {
        return 4;
    }
    // The line's signed distance, positive on its right: into the room.
    const Location2 point = getSidePoint(side);
    const Location2& start = line.getStart();
    const double distance = (start.y - point.y) * l.dx - (start.x - point.x) * l.dy;
    if (distance > tolerance || distance <= -1.0) {
        return 4;
    }
    range[0] = line.distanceAlong(STARTV, point);
    range[1] = range[0] + getExtentAlong(l);
    if (line.getLength() < range[0] || range[1] <= 0.0) {
        return 4;
    }
    return side;
}

lobject* cabinet::getNearWall(int16_t side) const
{
    return side >= 0 && side < ALLSIDES ? mNearWalls[size_t(side)] : nullptr;
}

void cabinet::setNearWall(int16_t side, lobject* wall)
{
    if (side < 0 || side >= ALLSIDES) {
        return;
    }
    const bool hadOne = mNearWalls[size_t(side)] != nullptr;
    mNearWalls[size_t(side)] = wall;
    if (hadOne != (wall != nullptr)) {
        update();
    }
}

void cabinet::setFacingSide(int16_t wallSide, int16_t which)
{
    VIX_ASSERT(which < ALLSIDES);
    if (which >= 0 && which < ALLSIDES) {
        mFacingSides[size_t(which)] = wallSide;
    }
}

int16_t cabinet::getFacingSide(int16_t side) const
{
    return side >= 0 && side < ALLSIDES ? mFacingSides[size_t(side)] : 0;
}

std::vector<Location2> cabinet::getFootprint() const
{
    const double half = mWidth * gFineIncrement * 0.5;
    const Location2 back = mDepthLine.getStart();
    const Location2 front = mDepthLine.getEndPoint(ENDV);
    const Vector2& depth = mDepthLine.getVector();
    // Sideways, to the right of the depth direction.
    const double sx = depth.dy * half;
    const double sy = -depth.dx * half;
    return {{back.x + sx, back.y + sy}, {front.x + sx, front.y + sy}, {front.x - sx, front.y - sy},
            {back.x - sx, back.y - sy}};
}

double cabinet::getFloorElevation() const
{
    // A cabinet joins a floor plan with the plan's cabinet list; until then
    // there is no floor under it.
    return 0.0;
}

int32_t cabinet::getCrossSection(int32_t, std::vector<Location2>& points, std::span<lobject* const>) const
{
    // A plain box has the same outline at every height. Seen from the front,
    // side 0 is the right side, then the front, the left side and the back.
    const Location2 back = mDepthLine.getStart();
    const Vector2& d = mDepthLine.getVector();
    const double depth = mDepthLine.getLength();
    const double half = mWidth * gFineIncrement / 2.0;
    const double nx = -d.dy;
    const double ny = d.dx;
    const Location2 front(back.x + d.dx * depth, back.y + d.dy * depth);
    const Location2 backRight(back.x + nx * half, back.y + ny * half);
    const Location2 backLeft(back.x - nx * half, back.y - ny * half);
    const Location2 frontRight(front.x + nx * half, front.y + ny * half);
    const Location2 frontLeft(front.x - nx * half, front.y - ny * half);
    const Location2 outline[] = {backRight, frontRight, frontRight, frontLeft,
                                 frontLeft, backLeft,   backLeft,   backRight};
    points.insert(points.end(), std::begin(outline), std::end(outline));
    return static_cast<int32_t>(std::size(outline));
}
