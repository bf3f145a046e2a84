#pragma once
// Stands in for a dense symbol mesh with a coarse closed hull of
// axis-aligned rectangles: the faces are rasterised into a voxel grid,
// holes and the interior are filled, and the exposed voxel sides are merged
// greedily into rectangles. A coarse hull is kept only when it is much
// smaller than the mesh; otherwise the grid is made coarser and tried again.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location3.h"

class Face;

class Decimator {
public:
    // One output rectangle: its corners, the value of the voxel it covers
    // and the direction code of its side.
    struct Rectangle {
        int32_t count = 4;
        std::unique_ptr<Location3[]> points;
        int16_t value = 0;
        int16_t direction = 0;
    };

    // Occupancy bits of a voxel: solid, and the six sides already covered by
    // a rectangle (-x, +x, -y, +y, -z, +z). Outside voxels are marked 2
    // while the fills run.
    static constexpr uint8_t kSolid = 0x1;
    static constexpr uint8_t kOutside = 0x2;

    Decimator();
    ~Decimator();
    Decimator(const Decimator&) = delete;
    Decimator& operator=(const Decimator&) = delete;

    // The input faces, not owned.
    std::vector<Face*> original_surfaces;

    // Tries the resolutions rmax, rmax / 2, ... down to rmin: the number of
    // output triangles (two per rectangle) when a hull was accepted, else
    // the number of input faces (whose hidden bytes are then cleared); 0
    // without input.
    int32_t decimate(int32_t rmax, int32_t rmin, bool reverse);

    const std::vector<std::unique_ptr<Rectangle>>& getRectangles() const { return mRectangles; }
    std::array<int32_t, 3> getGridSize() const { return {mN[0], mN[1], mN[2]}; }
    const Location3& getMinimum() const { return mMin; }
    const Location3& getMaximum() const { return mMax; }

    // The steps of a decimation, open for tests.
    void computeBounds();
    void rasterizeTriangle(const Location3& p1, const Location3& p2, const Location3& p3, int16_t value);
    void fillHoles(int32_t x, int32_t y, int32_t z);
    void floodFill(int32_t x, int32_t y, int32_t z, uint8_t newValue, uint8_t oldValue);
    void mergeSide(uint8_t sideBit, int32_t axis, int32_t sign, const std::array<int32_t, 3>& voxel, int16_t code);
    void addRectangle(int32_t axis, const Location3& first, const Location3& opposite, int16_t value, int16_t code);
    // 0 outside the grid; setCell does nothing there.
    uint8_t getCell(int32_t x, int32_t y, int32_t z) const;
    void setCell(int32_t x, int32_t y, int32_t z, uint8_t value);
    // Sizes and clears both grids.
    void allocateGrids(int32_t nx, int32_t ny, int32_t nz);

private:
    std::vector<std::unique_ptr<Rectangle>> mRectangles;
    int32_t mN[3] = {0, 0, 0};
    std::vector<uint8_t> mCells;
    std::vector<int16_t> mValues;
    int32_t mCellCount = 0;
    Location3 mMin;
    Location3 mMax;

    bool inside(int32_t x, int32_t y, int32_t z) const
    {
        return x >= 0 && y >= 0 && z >= 0 && x < mN[0] && y < mN[1] && z < mN[2];
    }
    size_t indexOf(int32_t x, int32_t y, int32_t z) const
    {
        return (size_t(x) * size_t(mN[1]) + size_t(y)) * size_t(mN[2]) + size_t(z);
    }
    int16_t getValue(int32_t x, int32_t y, int32_t z) const { return inside(x, y, z) ? mValues[indexOf(x, y, z)] : 0; }
    // A voxel whose side may start or join a rectangle.
    bool qualifies(const std::array<int32_t, 3>& c, uint8_t sideBit, int32_t axis, int32_t sign) const;
    // A plane point of the side at cell coordinates (u, w).
    Location3 planePoint(int32_t axis, int32_t layer, int32_t u, int32_t w) const;
};
