#include "cabinets/cabinet.h"

#include "foundation/Units.h"

cabinet::cabinet() : mDepthLine(Location2(0.0, 0.0), Vector2(0.0, -1.0, 24.0 * gFineIncrement)) {}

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
