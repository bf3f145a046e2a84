// A uniform grid over a list of boxes that finds which of them may overlap
// a box without a pass over all.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/BoundingBox.h"

// Which boxes of a list may overlap one of them: a uniform grid over the
// boxes, each box in every cell it covers. A box that is not an ordinary
// one (empty or inverted) may meet any other and is met by every query.
class BoxGrid {
public:
    template <typename BoxAt>
    BoxGrid(size_t count, BoxAt boxAt) : mCount(count)
    {
        mBoxes.reserve(count);
        for (size_t k = 0; k < count; ++k) {
            const BoundingBox& box = boxAt(k);
            mBoxes.push_back(&box);
            if (!isOrdinary(box)) {
                mEverywhere.push_back(k);
                continue;
            }
            if (!mHasExtent) {
                mMinX = box.minX, mMinY = box.minY, mMaxX = box.maxX, mMaxY = box.maxY;
                mHasExtent = true;
            }
            mMinX = std::min(mMinX, box.minX), mMinY = std::min(mMinY, box.minY);
            mMaxX = std::max(mMaxX, box.maxX), mMaxY = std::max(mMaxY, box.maxY);
        }
        mSide = std::clamp(int32_t(std::ceil(std::sqrt(double(count)))), 1, kMostCells);
        mCells.resize(size_t(mSide) * size_t(mSide));
        for (size_t k = 0; k < count; ++k) {
            if (isOrdinary(*mBoxes[k])) {
                forCells(*mBoxes[k], [&](std::vector<size_t>& cell) { cell.push_back(k); });
            }
        }
    }

    // The boxes that may overlap box k, k itself among them, in list order.
    void collect(size_t k, std::vector<size_t>& found) const
    {
        found.clear();
        if (!isOrdinary(*mBoxes[k])) {
            for (size_t j = 0; j < mCount; ++j) {
                found.push_back(j);
            }
            return;
        }
        found = mEverywhere;
        forCells(*mBoxes[k], [&](const std::vector<size_t>& cell) { found.insert(found.end(), cell.begin(), cell.end()); });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }

    // The boxes that may overlap the box, in list order.
    void collect(const BoundingBox& box, std::vector<size_t>& found) const
    {
        found.clear();
        if (!isOrdinary(box)) {
            for (size_t j = 0; j < mCount; ++j) {
                found.push_back(j);
            }
            return;
        }
        found = mEverywhere;
        if (mHasExtent && !(box.maxX < mMinX || mMaxX < box.minX || box.maxY < mMinY || mMaxY < box.minY)) {
            forCells(box, [&](const std::vector<size_t>& cell) { found.insert(found.end(), cell.begin(), cell.end()); });
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }

private:
    static constexpr int32_t kMostCells = 1024;

    static bool isOrdinary(const BoundingBox& box)
    {
        return std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
               std::isfinite(box.maxY) && box.minX <= box.maxX && box.minY <= box.maxY;
    }

    int32_t cellOf(double value, double low, double high) const
    {
        if (!(high > low)) {
            return 0;
        }
        const double at = std::floor((value - low) / (high - low) * double(mSide));
        return int32_t(std::clamp(at, 0.0, double(mSide - 1)));
    }

    template <typename Visit>
    void forCells(const BoundingBox& box, Visit visit) const
    {
        const int32_t x0 = cellOf(box.minX, mMinX, mMaxX), x1 = cellOf(box.maxX, mMinX, mMaxX);
        const int32_t y0 = cellOf(box.minY, mMinY, mMaxY), y1 = cellOf(box.maxY, mMinY, mMaxY);
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                visit(const_cast<std::vector<size_t>&>(mCells[size_t(y) * size_t(mSide) + size_t(x)]));
            }
        }
    }

    size_t mCount;
    std::vector<const BoundingBox*> mBoxes;
    std::vector<size_t> mEverywhere;
    std::vector<std::vector<size_t>> mCells;
    int32_t mSide = 1;
    bool mHasExtent = false;
    double mMinX = 0.0, mMinY = 0.0, mMaxX = 0.0, mMaxY = 0.0;
};

