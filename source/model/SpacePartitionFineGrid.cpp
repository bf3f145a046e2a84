// Grids finer than a plan window's: an index of many small objects (a
// floor's walls) keeps about ten of them to a cell however many there are.
#include <algorithm>
#include <cmath>

#include "model/SpacePartitionManager.h"

int32_t SpacePartitionManager::fineGridSizeForObjectCount(size_t objectCount)
{
    const double size = std::trunc(std::sqrt(double(objectCount) / 10.0));
    return static_cast<int32_t>(std::clamp(size, 1.0, double(kMaxFineGridSize)));
}

void SpacePartitionManager::setFineGridSize(int32_t gridSize)
{
    mGridSize = std::clamp(gridSize, int32_t(1), kMaxFineGridSize);
    mGridRows = 0;
}

void SpacePartitionManager::setFineGridSize(int32_t columns, int32_t rows)
{
    mGridSize = std::clamp(columns, int32_t(1), kMaxFineGridSize);
    mGridRows = std::clamp(rows, int32_t(1), kMaxFineGridSize);
}
