// The walls of a floor by the cells of a square grid over their bounds
// rectangles, so that the platform rebuild meets a platform with the walls
// near it only, in slot order, without a pass over every wall.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/TransformTypes.h"

// The walls of a floor by the cells of a square grid their rectangles reach,
// so that a platform meets only the walls near it.
class WallCells {
public:
    explicit WallCells(const std::vector<IntRect>& rects)
    {
        bool any = false;
        for (const IntRect& r : rects) {
            if (r.right <= r.left) {
                continue;
            }
            mLeft = any ? std::min(mLeft, r.left) : r.left;
            mTop = any ? std::min(mTop, r.top) : r.top;
            mRight = any ? std::max(mRight, r.right) : r.right;
            mBottom = any ? std::max(mBottom, r.bottom) : r.bottom;
            any = true;
        }
        if (!any) {
            return;
        }
        // About one wall a cell, at most 512 cells a side.
        const double width = double(mRight - mLeft) + 1.0;
        const double height = double(mBottom - mTop) + 1.0;
        const double n = double(std::max<size_t>(rects.size(), 1));
        mCell = std::max(1.0, std::sqrt(width * height / n));
        mCell = std::max({mCell, width / 512.0, height / 512.0});
        mColumns = int32_t(width / mCell) + 1;
        mRows = int32_t(height / mCell) + 1;
        mCells.resize(size_t(mColumns) * size_t(mRows));
        for (size_t i = 0; i < rects.size(); ++i) {
            const IntRect& r = rects[i];
            if (r.right <= r.left) {
                continue;
            }
            forCells(r, [&](std::vector<int32_t>& cell) { cell.push_back(int32_t(i)); });
        }
    }
    // The walls whose cells the rectangle reaches, slots ascending.
    void candidates(const IntRect& rect, std::vector<int32_t>& out)
    {
        out.clear();
        if (mCells.empty()) {
            return;
        }
        forCells(rect, [&out](std::vector<int32_t>& cell) { out.insert(out.end(), cell.begin(), cell.end()); });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    template <class Visit>
    void forCells(const IntRect& r, Visit&& visit)
    {
        const auto column = [this](int32_t x) {
            return std::clamp(int32_t(double(x - mLeft) / mCell), 0, mColumns - 1);
        };
        const auto row = [this](int32_t y) { return std::clamp(int32_t(double(y - mTop) / mCell), 0, mRows - 1); };
        if (r.right < mLeft || r.left > mRight || r.bottom < mTop || r.top > mBottom) {
            return;
        }
        for (int32_t y = row(r.top); y <= row(r.bottom); ++y) {
            for (int32_t x = column(r.left); x <= column(r.right); ++x) {
                visit(mCells[size_t(y) * size_t(mColumns) + size_t(x)]);
            }
        }
    }

    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mRight = 0;
    int32_t mBottom = 0;
    double mCell = 1.0;
    int32_t mColumns = 0;
    int32_t mRows = 0;
    std::vector<std::vector<int32_t>> mCells;
};
