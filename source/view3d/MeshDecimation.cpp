// The voxel hull that stands in for a dense symbol mesh.
#include "view3d/MeshDecimation.h"

#include <algorithm>
#include <cmath>

#include "error/MessagingSystem.h"
#include "view3d/Face.h"

namespace {

// The largest single-precision value: where the bounds start.
constexpr double kBoundsStart = 3.4028234663852886e+38;
// The margin around the mesh and the factor that keeps every point inside
// the grid.
constexpr double kVoxelBoundsMargin = 0.1;
// In a grid of 64 cells, a point at mMax maps to 64 / 1.01 = 63.4 and so to cell 63. Without the
// factor it would map to 64, one past the last cell.
constexpr double kGridFactor = 1.01;

// A fill step still to be made: the voxel.
struct VoxelCell {
    int32_t x;
    int32_t y;
    int32_t z;
};

} // namespace

// The bounds start inside out, so the first vertex replaces both the minimum and the maximum.
Decimator::Decimator() : mMin(kBoundsStart, kBoundsStart, kBoundsStart), mMax(-kBoundsStart, -kBoundsStart, -kBoundsStart)
{
}

Decimator::~Decimator() = default;

void Decimator::allocateGrids(int32_t nx, int32_t ny, int32_t nz)
{
    // At least one cell per axis, so that neither the product nor a division by a cell count meets
    // a zero. The assignments below also wipe the marks of a previous resolution.
    mN[0] = std::max(nx, 1);
    mN[1] = std::max(ny, 1);
    mN[2] = std::max(nz, 1);
    mCellCount = mN[0] * mN[1] * mN[2];
    mCells.assign(size_t(mCellCount), 0);
    mValues.assign(size_t(mCellCount), 0);
}

uint8_t Decimator::getCell(int32_t x, int32_t y, int32_t z) const
{
    // Anything outside the grid reads as empty. Neighbour tests can therefore run over the edge,
    // and the sides of solid voxels at the border count as open.
    return inside(x, y, z) ? mCells[indexOf(x, y, z)] : 0;
}

void Decimator::setCell(int32_t x, int32_t y, int32_t z, uint8_t value)
{
    if (inside(x, y, z)) {
        mCells[indexOf(x, y, z)] = value;
    }
}

void Decimator::computeBounds()
{
    if (original_surfaces.empty()) {
        getMessagingSystem().assertionFailed("source/decimate", __LINE__, -1, "!original_surfaces.empty()");
        return;
    }
    for (const Face* face : original_surfaces) {
        if (face == nullptr) {
            continue;
        }
        for (const Location3& v : face->getVertices()) {
            for (int a = 0; a < 3; ++a) {
                mMin.setCoordinate(a, std::min(mMin.getCoordinate(a), v.getCoordinate(a)));
                mMax.setCoordinate(a, std::max(mMax.getCoordinate(a), v.getCoordinate(a)));
            }
        }
    }
    for (int a = 0; a < 3; ++a) {
        // The margin also gives a perfectly flat mesh a span of 0.2 on its thin axis, so that
        // rasterizeTriangle does not divide by zero.
        mMin.setCoordinate(a, mMin.getCoordinate(a) - kVoxelBoundsMargin);
        mMax.setCoordinate(a, mMax.getCoordinate(a) + kVoxelBoundsMargin);
    }
}

// Walks the two edges that leave p1 in equal steps and samples the line between the two points
// reached, marking the voxel under each sample. Where triangles share a voxel, the last one drawn
// decides its value.
void Decimator::rasterizeTriangle(const Location3& p1, const Location3& p2, const Location3& p3, int16_t value)
{
    auto toGrid = [&](const Location3& p) {
        Location3 g;
        for (int a = 0; a < 3; ++a) {
            const double span = (mMax.getCoordinate(a) - mMin.getCoordinate(a)) * kGridFactor;
            g.setCoordinate(a, (p.getCoordinate(a) - mMin.getCoordinate(a)) * mN[a] / span);
        }
        return g;
    };
    const Location3 g1 = toGrid(p1);
    const Location3 e1 = toGrid(p2).difference(g1);
    const Location3 e2 = toGrid(p3).difference(g1);
    int32_t steps = 1;
    for (int a = 0; a < 3; ++a) {
        // One more than the longest edge component, in cells, so successive samples on either edge
        // are less than a cell apart on every axis. A component of 5.3 gives 6 steps.
        steps = std::max(steps, int32_t(std::trunc(1.0 + std::fabs(e1.getCoordinate(a)))));
        steps = std::max(steps, int32_t(std::trunc(1.0 + std::fabs(e2.getCoordinate(a)))));
    }
    for (int32_t i = 0; i <= steps; ++i) {
        const double s = double(i) / steps;
        const Location3 a(g1.x + e1.x * s, g1.y + e1.y * s, g1.z + e1.z * s);
        const Location3 b(g1.x + e2.x * s, g1.y + e2.y * s, g1.z + e2.z * s);
        for (int32_t k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            // Grid coordinates are not negative, so truncating picks the cell that contains the
            // sample.
            const int32_t x = int32_t(std::trunc(a.x + (b.x - a.x) * t));
            const int32_t y = int32_t(std::trunc(a.y + (b.y - a.y) * t));
            const int32_t z = int32_t(std::trunc(a.z + (b.z - a.z) * t));
            if (inside(x, y, z)) {
                mCells[indexOf(x, y, z)] = 1;
                mValues[indexOf(x, y, z)] = value;
            }
        }
    }
}

// The fills visit the voxels as a recursion would: a voxel is handled when it
// is taken from the stack, and its next voxels are pushed in reverse order,
// so the first of them is handled (with all that follows from it) first.
void Decimator::fillHoles(int32_t x, int32_t y, int32_t z)
{
    // An explicit stack keeps a long chain of fills off the call stack.
    std::vector<VoxelCell> stack{{x, y, z}};
    while (!stack.empty()) {
        const VoxelCell c = stack.back();
        stack.pop_back();
        if (!inside(c.x, c.y, c.z) || getCell(c.x, c.y, c.z) != 0) {
            continue;
        }
        const int neighbours = (getCell(c.x - 1, c.y, c.z) != 0) + (getCell(c.x + 1, c.y, c.z) != 0) +
                               (getCell(c.x, c.y - 1, c.z) != 0) + (getCell(c.x, c.y + 1, c.z) != 0) +
                               (getCell(c.x, c.y, c.z - 1) != 0) + (getCell(c.x, c.y, c.z + 1) != 0);
        // An empty voxel is filled when at least five of its six neighbours are filled, which
        // closes pinholes but not wider gaps. Each fill can bring a neighbour up to five, which is
        // why all six are pushed again.
        if (neighbours < 5) {
            continue;
        }
        const size_t at = indexOf(c.x, c.y, c.z);
        mCells[at] = kSolid;
        // With at most one neighbour empty, -x is sure to be filled whenever +x is not, so the
        // value comes from a filled voxel either way.
        mValues[at] = (getCell(c.x + 1, c.y, c.z) & kSolid) != 0 ? getValue(c.x + 1, c.y, c.z)
                                                                   : getValue(c.x - 1, c.y, c.z);
        // -x, +x, +y, -y, +z, then -z: pushed the other way round.
        stack.push_back({c.x, c.y, c.z - 1});
        stack.push_back({c.x, c.y, c.z + 1});
        stack.push_back({c.x, c.y - 1, c.z});
        stack.push_back({c.x, c.y + 1, c.z});
        stack.push_back({c.x + 1, c.y, c.z});
        stack.push_back({c.x - 1, c.y, c.z});
    }
}

void Decimator::floodFill(int32_t x, int32_t y, int32_t z, uint8_t newValue, uint8_t oldValue)
{
    // With equal values a filled voxel would still match oldValue, and the loop would never end.
    if (newValue == oldValue) {
        return;
    }
    std::vector<VoxelCell> stack{{x, y, z}};
    while (!stack.empty()) {
        const VoxelCell c = stack.back();
        stack.pop_back();
        if (!inside(c.x, c.y, c.z) || getCell(c.x, c.y, c.z) != oldValue) {
            continue;
        }
        // Marked before its neighbours are pushed, so when they push it back it no longer matches
        // and is dropped.
        mCells[indexOf(c.x, c.y, c.z)] = newValue;
        // +x, -x, +y, -y, +z, then -z.
        stack.push_back({c.x, c.y, c.z - 1});
        stack.push_back({c.x, c.y, c.z + 1});
        stack.push_back({c.x, c.y - 1, c.z});
        stack.push_back({c.x, c.y + 1, c.z});
        stack.push_back({c.x - 1, c.y, c.z});
        stack.push_back({c.x + 1, c.y, c.z});
    }
}

// True when this side of the voxel still needs a rectangle: the voxel is solid, its side is not
// yet covered by one, and the next voxel along the axis is not solid.
bool Decimator::qualifies(const std::array<int32_t, 3>& c, uint8_t sideBit, int32_t axis, int32_t sign) const
{
    const uint8_t cell = getCell(c[0], c[1], c[2]);
    if (!inside(c[0], c[1], c[2]) || (cell & kSolid) == 0 || (cell & (1u << sideBit)) != 0) {
        return false;
    }
    std::array<int32_t, 3> across = c;
    across[size_t(axis)] += sign;
    return (getCell(across[0], across[1], across[2]) & kSolid) == 0;
}

Location3 Decimator::planePoint(int32_t axis, int32_t layer, int32_t u, int32_t w) const
{
    // Axes are 0..2; taken unsigned so that every index into the cell
    // counts stays inside them.
    const uint32_t na = uint32_t(axis) % 3u;
    const uint32_t ua = (na + 1u) % 3u;
    const uint32_t wa = (na + 2u) % 3u;
    auto at = [&](uint32_t a, int32_t cell) {
        // Cell numbers stand for borders between cells here: 0 is the minimum and mN the maximum,
        // so border 16 of 64 lies a quarter of the way along.
        return mMin.getCoordinate(int32_t(a)) +
               double(cell) / mN[a] * (mMax.getCoordinate(int32_t(a)) - mMin.getCoordinate(int32_t(a)));
    };
    Location3 p;
    p.setCoordinate(int32_t(na), at(na, layer));
    p.setCoordinate(int32_t(ua), at(ua, u));
    p.setCoordinate(int32_t(wa), at(wa, w));
    return p;
}

// Grows one rectangle greedily from the voxel: first as far as it goes both ways along u, then by
// whole rows along w. Voxels taken in are marked with the side's bit, so later calls for them
// return at once and no side is covered twice.
void Decimator::mergeSide(uint8_t sideBit, int32_t axis, int32_t sign, const std::array<int32_t, 3>& voxel, int16_t code)
{
    const uint8_t mask = uint8_t(1u << sideBit);
    if ((getCell(voxel[0], voxel[1], voxel[2]) & mask) != 0) {
        return;
    }
    {
        std::array<int32_t, 3> across = voxel;
        across[size_t(axis)] += sign;
        if ((getCell(across[0], across[1], across[2]) & kSolid) != 0) {
            return;
        }
    }
    // The two axes that span the side, in cyclic order: for axis 1 they are 2 and 0. planePoint
    // and addRectangle use the same order.
    const size_t u = size_t((axis + 1) % 3);
    const size_t w = size_t((axis + 2) % 3);
    auto mark = [&](const std::array<int32_t, 3>& c) { mCells[indexOf(c[0], c[1], c[2])] |= mask; };
    int32_t u0 = voxel[u];
    int32_t u1 = voxel[u];
    for (std::array<int32_t, 3> c = voxel;;) {
        c[u] = u0 - 1;
        // A voxel outside the grid does not qualify, which ends the growth at the border and keeps
        // mark, which does no range check, within the grid.
        if (!qualifies(c, sideBit, axis, sign)) {
            break;
        }
        mark(c);
        --u0;
    }
    for (std::array<int32_t, 3> c = voxel;;) {
        c[u] = u1 + 1;
        if (!qualifies(c, sideBit, axis, sign)) {
            break;
        }
        mark(c);
        ++u1;
    }
    // The row of c beside c itself.
    auto rowQualifies = [&](int32_t row) {
        std::array<int32_t, 3> c = voxel;
        c[w] = row;
        for (int32_t k = u0; k <= u1; ++k) {
            c[u] = k;
            if (!qualifies(c, sideBit, axis, sign)) {
                return false;
            }
        }
        return true;
    };
    auto markRow = [&](int32_t row) {
        std::array<int32_t, 3> c = voxel;
        c[w] = row;
        for (int32_t k = u0; k <= u1; ++k) {
            c[u] = k;
            mark(c);
        }
    };
    int32_t w0 = voxel[w];
    int32_t w1 = voxel[w];
    while (rowQualifies(w0 - 1)) {
        markRow(--w0);
    }
    while (rowQualifies(w1 + 1)) {
        markRow(++w1);
    }
    mark(voxel);
    // A side facing the negative way lies on the voxel's near border, the other on its far one:
    // for voxel 5 these are borders 5 and 6.
    const int32_t layer = voxel[size_t(axis)] + (sign == -1 ? 0 : 1);
    // The far corner takes the border after the last voxel, so voxels 3 to 7 span borders 3 to 8.
    // The whole rectangle gets the value of the starting voxel, even where the others differ.
    addRectangle(axis, planePoint(axis, layer, u0, w0), planePoint(axis, layer, u1 + 1, w1 + 1),
                 getValue(voxel[0], voxel[1], voxel[2]), code);
}

void Decimator::addRectangle(int32_t axis, const Location3& first, const Location3& opposite, int16_t value,
                             int16_t code)
{
    const int32_t u = (axis + 1) % 3;
    const int32_t w = (axis + 2) % 3;
    auto corner = [&](bool uFar, bool wFar) {
        // Starting from first keeps the coordinate along the axis, which is the same for all four
        // corners.
        Location3 p = first;
        p.setCoordinate(u, (uFar ? opposite : first).getCoordinate(u));
        p.setCoordinate(w, (wFar ? opposite : first).getCoordinate(w));
        return p;
    };
    auto rectangle = std::make_unique<Rectangle>();
    rectangle->points = std::make_unique<Location3[]>(4);
    // Codes 0, 2 and 9 belong to the +x, +y and +z sides and 1, 3 and 8 to the opposite ones,
    // unless decimate reverses them. The two corner orders run opposite ways round, and swapping
    // the codes of a pair is how reverse turns all the rectangles over.
    if (code == 0 || code == 2 || code == 9) {
        rectangle->points[0] = corner(false, true);
        rectangle->points[1] = corner(true, true);
        rectangle->points[2] = corner(true, false);
        rectangle->points[3] = corner(false, false);
    } else {
        rectangle->points[0] = corner(false, false);
        rectangle->points[1] = corner(true, false);
        rectangle->points[2] = corner(true, true);
        rectangle->points[3] = corner(false, true);
    }
    rectangle->value = value;
    rectangle->direction = code;
    mRectangles.push_back(std::move(rectangle));
}

// Tries grids from rmax downwards, halving each time. Each pass rasterizes the mesh, closes
// pinholes, marks what the outside can reach, takes the rest as solid and covers its surface with
// merged rectangles. The first grid with few enough rectangles wins, and the result is its
// triangle count, two per rectangle. If none does, mRectangles is left empty and the original face
// count is returned.
int32_t Decimator::decimate(int32_t rmax, int32_t rmin, bool reverse)
{
    if (original_surfaces.empty()) {
        return 0;
    }
    computeBounds();
    const int32_t faceCount = int32_t(original_surfaces.size());
    // Sides in the order -x, +x, -y, +y, -z, +z: axis, sign, direction code.
    struct Side {
        int32_t axis;
        int32_t sign;
        int16_t code;
        int16_t reversedCode;
    };
    static constexpr Side kSides[6] = {{0, -1, 1, 0}, {0, 1, 0, 1}, {1, -1, 3, 2},
                                       {1, 1, 2, 3},  {2, -1, 8, 9}, {2, 1, 9, 8}};
    // The test for r above 0 ends the loop when rmin is 0 or less, as halving would stay at 0 for
    // good. From 64 with rmin 16 the grids are 64, 32 and 16.
    for (int32_t r = rmax; r >= rmin && r > 0; r /= 2) {
        double extent[3];
        for (int a = 0; a < 3; ++a) {
            extent[a] = mMax.getCoordinate(a) - mMin.getCoordinate(a);
        }
        int longest = 0;
        if (extent[1] > extent[longest]) {
            longest = 1;
        }
        if (extent[2] > extent[longest]) {
            longest = 2;
        }
        int32_t n[3] = {r, r, r};
        if (r >= 2) {
            for (int a = 0; a < 3; ++a) {
                if (a == longest) {
                    continue;
                }
                int32_t t = 1;
                // Shorter axes get fewer cells, by powers of two, to keep the voxels roughly
                // cubic. With extents of 100 and 20 and r 64, t stops at 4 and the short axis gets
                // 16 cells.
                while (t < r && extent[longest] > 2.0 * t * extent[a]) {
                    t *= 2;
                }
                n[a] = std::max(r / t, 1);
            }
        }
        allocateGrids(n[0], n[1], n[2]);
        for (const Face* face : original_surfaces) {
            if (face == nullptr) {
                continue;
            }
            const std::vector<Location3>& v = face->getVertices();
            // Splits the face into a fan of triangles around its first vertex; a face with fewer
            // than three vertices adds nothing.
            for (size_t j = 0; j + 2 < v.size(); ++j) {
                rasterizeTriangle(v[0], v[j + 1], v[j + 2], face->mMaterialPart);
            }
        }
        // Has to come before the flood fill, which would otherwise leak through a pinhole and take
        // the inside for outside.
        for (int32_t x = 0; x < mN[0]; ++x) {
            for (int32_t y = 0; y < mN[1]; ++y) {
                for (int32_t z = 0; z < mN[2]; ++z) {
                    fillHoles(x, y, z);
                }
            }
        }
        for (int32_t x = 0; x < mN[0]; ++x) {
            for (int32_t y = 0; y < mN[1]; ++y) {
                for (int32_t z = 0; z < mN[2]; ++z) {
                    const bool boundary = x == 0 || y == 0 || z == 0 || x == mN[0] - 1 || y == mN[1] - 1 ||
                                          z == mN[2] - 1;
                    // The fill starts from every border voxel, since the mesh can divide the
                    // outside into pockets that are not connected with each other.
                    if (boundary) {
                        floodFill(x, y, z, kOutside, 0);
                    }
                }
            }
        }
        for (uint8_t& cell : mCells) {
            // A voxel still 0 was not reached from the border, so it is enclosed and becomes
            // solid. The mask then removes the outside marks and leaves the side bits clear for
            // mergeSide.
            if (cell == 0) {
                cell = kSolid;
            }
            cell &= kSolid;
        }
        for (int32_t x = 0; x < mN[0]; ++x) {
            for (int32_t y = 0; y < mN[1]; ++y) {
                for (int32_t z = 0; z < mN[2]; ++z) {
                    if ((getCell(x, y, z) & kSolid) == 0) {
                        continue;
                    }
                    for (int s = 0; s < 6; ++s) {
                        const Side& side = kSides[s];
                        // Sides use bits 1 to 6, which leaves bit 0 alone.
                        mergeSide(uint8_t(s + 1), side.axis, side.sign, {x, y, z},
                                  reverse ? side.reversedCode : side.code);
                    }
                }
            }
        }
        const int32_t q = int32_t(mRectangles.size());
        // The limit loosens towards the coarsest grid. For 1000 faces, up to 200 rectangles pass
        // while r is above rmin + 1, up to 333 at rmin + 1 and up to 500 at rmin, where the
        // triangles still do not outnumber the faces.
        const bool accepted = (faceCount >= 5 * q || r <= rmin + 1) && (faceCount >= 3 * q || r != rmin + 1) &&
                              (faceCount >= 2 * q || r != rmin);
        if (accepted) {
            return 2 * q;
        }
        // The rectangles of a rejected grid are dropped, or they would be counted with those of
        // the next one.
        mRectangles.clear();
    }
    // No grid was accepted, so both hidden flags are cleared and the original faces can stand for
    // themselves.
    for (Face* face : original_surfaces) {
        if (face != nullptr) {
            face->setFlag(Face::kHiddenUnfiltered, 0);
            face->setFlag(Face::kHiddenFiltered, 0);
        }
    }
    return faceCount;
}
