// The terrain's surface mesh: its trees, circles and plane heights.
#include "terrain/TerrainSurface.h"

#include <cmath>

#include "error/MessagingSystem.h"

namespace TerrainSpace {

namespace {

// A surface triangle whose vertices lie on one line has no plane.
constexpr long long kDegenerateTriangle = 314010041;

} // namespace

bool TerrainTriangle::updateCircle()
{
    const Location3& a = *vertices[0];
    const Location3& b = *vertices[1];
    const Location3& c = *vertices[2];
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (d == 0.0) {
        radius = 0.0;
        return false;
    }
    const double a2 = a.x * a.x + a.y * a.y;
    const double b2 = b.x * b.x + b.y * b.y;
    const double c2 = c.x * c.x + c.y * c.y;
    centreX = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
    centreY = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
    radius = std::hypot(a.x - centreX, a.y - centreY);
    return true;
}

double TerrainTriangle::planeHeightAt(double x, double y) const
{
    const Location3& a = *vertices[0];
    const Location3& b = *vertices[1];
    const Location3& c = *vertices[2];
    // The plane's normal (b − a) × (c − a).
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    if (nz == 0.0) {
        reportInternalError(__FILE_NAME__, __LINE__, kDegenerateTriangle);
        return 0.0;
    }
    return a.z - (nx * (x - a.x) + ny * (y - a.y)) / nz;
}

void TerrainSurface::clear()
{
    mTriangles.clear();
    mPoints.clear();
    mLowest = 0.0;
    mHighest = 0.0;
}

void TerrainSurface::start(const TerrainBox& box)
{
    mBounds = box;
    if (mPoints.getRoot() == nullptr) {
        mPoints.createRoot(box);
    }
    if (mTriangles.getRoot() == nullptr) {
        mTriangles.createRoot(box);
    }
}

void TerrainSurface::addPoint(const Location3& point)
{
    if (mPoints.getRoot() == nullptr || mPoints.findPoint(point.x, point.y) != nullptr) {
        return;
    }
    if (mPoints.getCount() == 0) {
        mLowest = mHighest = point.z;
    } else {
        mLowest = std::min(mLowest, point.z);
        mHighest = std::max(mHighest, point.z);
    }
    mPoints.insert(new Location3(point));
}

void TerrainSurface::addTriangle(TerrainTriangle* triangle)
{
    triangle->updateCircle();
    mTriangles.insert(triangle);
}

} // namespace TerrainSpace
