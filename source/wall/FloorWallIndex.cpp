#include "wall/FloorWallIndex.h"

#include <algorithm>
#include <cmath>

#include "document/plan.h"
#include "wall/Wall.h"

namespace {

// A wall covering more cells than this is answered by every query.
constexpr int64_t kMostCellsPerWall = 64;

} // namespace

double largestPartThickness(const Wall& wall)
{
    double t = wall.getMainPart().getThickness();
    if (wall.isPonyWall()) {
        t = std::max(t, wall.getLowerPart().getThickness());
    }
    return t;
}

FloorWallIndex::FloorWallIndex(plan& floor) : mListSize(floor.getWalls().size())
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        const Location2 a = wall->getEndPoint(0);
        const Location2 b = wall->getEndPoint(1);
        // The whole thickness: a part may stand off the reference line.
        const double grow = std::fabs(wall->getThickness());
        Box box{std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow, std::max(a.x, b.x) + grow,
                std::max(a.y, b.y) + grow};
        if (mBoxes.empty()) {
            left = box.left, bottom = box.bottom, right = box.right, top = box.top;
        } else {
            left = std::min(left, box.left), bottom = std::min(bottom, box.bottom);
            right = std::max(right, box.right), top = std::max(top, box.top);
        }
        mBoxes.push_back(Entry{i, wall, box});
        mLargestThickness = std::max(mLargestThickness, largestPartThickness(*wall));
    }
    if (mBoxes.empty()) {
        return;
    }
    // About one wall per cell on a floor whose walls spread evenly.
    const double area = std::max(right - left, 1.0) * std::max(top - bottom, 1.0);
    mCell = std::max(std::sqrt(area / static_cast<double>(mBoxes.size())), 1e-3);
    mOriginX = left;
    mOriginY = bottom;
    for (size_t e = 0; e < mBoxes.size(); ++e) {
        const Entry& entry = mBoxes[e];
        const int64_t x0 = cellOf(entry.box.left, mOriginX);
        const int64_t x1 = cellOf(entry.box.right, mOriginX);
        const int64_t y0 = cellOf(entry.box.bottom, mOriginY);
        const int64_t y1 = cellOf(entry.box.top, mOriginY);
        if (entry.wall->isCurved() || (x1 - x0 + 1) * (y1 - y0 + 1) > kMostCellsPerWall) {
            mBoxes[e].always = entry.wall->isCurved();
            mEverywhere.push_back(e);
            continue;
        }
        for (int64_t ix = x0; ix <= x1; ++ix) {
            for (int64_t iy = y0; iy <= y1; ++iy) {
                mCells[cellKey(ix, iy)].push_back(e);
            }
        }
    }
}

int64_t FloorWallIndex::cellOf(double value, double origin) const
{
    const double cell = std::floor((value - origin) / mCell);
    // Far outside the floor every place falls into the border cells.
    return static_cast<int64_t>(std::clamp(cell, -1.0, 262143.0));
}

bool FloorWallIndex::matches(const plan& floor) const
{
    return const_cast<plan&>(floor).getWalls().size() == mListSize;
}

std::vector<Wall*> FloorWallIndex::wallsNear(const Location2& a, const Location2& b, double margin) const
{
    const Box query{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
                    std::max(a.y, b.y) + margin};
    std::vector<size_t> found = mEverywhere;
    const int64_t x0 = cellOf(query.left, mOriginX);
    const int64_t x1 = cellOf(query.right, mOriginX);
    const int64_t y0 = cellOf(query.bottom, mOriginY);
    const int64_t y1 = cellOf(query.top, mOriginY);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(mBoxes.size())) {
        // A query over most of the floor: every wall.
        found.clear();
        for (size_t e = 0; e < mBoxes.size(); ++e) {
            found.push_back(e);
        }
    } else {
        for (int64_t ix = x0; ix <= x1; ++ix) {
            for (int64_t iy = y0; iy <= y1; ++iy) {
                const auto cell = mCells.find(cellKey(ix, iy));
                if (cell != mCells.end()) {
                    found.insert(found.end(), cell->second.begin(), cell->second.end());
                }
            }
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Wall*> walls;
    for (const size_t e : found) {
        const Box& box = mBoxes[e].box;
        if (mBoxes[e].always || box.right >= query.left && box.left <= query.right && box.top >= query.bottom && box.bottom <= query.top) {
            walls.push_back(mBoxes[e].wall);
        }
    }
    return walls;
}
