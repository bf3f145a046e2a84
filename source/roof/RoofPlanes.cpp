#include "roof/RoofPlanes.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "cad/Line.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "roof/Roof.h"
#include "document/Document.h"
#include "roof/RoofAreas.h"
#include "view3d/Face.h"
#include "view3d/SurfaceFaces.h"

void Roof::collectRelatedFaces(const Face& face, std::set<Face*>& related)
{
    constexpr int16_t kStandAloneKind = 71;
    if (face.mKind != kStandAloneKind) {
        addFacesOfSameSurface(*this, face, related);
    }
}

double Roof::getSlopeAt(const Location2&, int32_t) const
{
    return std::tan(getPitch());
}

Vector2 Roof::getLevelDirection() const
{
    const Line* baseline = getFirstLine();
    return baseline != nullptr && baseline->getLength() > 0.0 ? baseline->getDirection(STARTV) : Vector2(1.0, 0.0, 1.0);
}

double Roof::getFlatSurfaceHeightAt(const Location2& point, int32_t layer) const
{
    // A plane with a baseline of its own stands on it, and the layer asks for
    // one of its reference surfaces (top of covering, reference surface,
    // bottom of rafters, bottom of ceiling). The roof build moves the eave
    // edges out past the walls: the outline's first edge is then the eave,
    // below the height the plane has at its baseline.
    if (mBaseline.getLength() > 0.0) {
        return getHeightAt(point.x, point.y, std::clamp(layer, 0, 3));
    }
    const Line* baseline = getFirstLine();
    if (baseline == nullptr) {
        return mBaseHeight;
    }
    const Location2 a = baseline->getEndPoint(STARTV);
    const Location2 b = baseline->getEndPoint(ENDV);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) {
        return mBaseHeight;
    }
    const double run = std::fabs((point.x - a.x) * dy - (point.y - a.y) * dx) / length;
    return mBaseHeight + run * getSlopeAt(point, layer);
}

void Roof::findNextHeightChange(const Line& line, int32_t, double start, double& end, bool& last) const
{
    constexpr int32_t kArcSteps = 16;
    const double length = line.getLength();
    end = length;
    last = true;
    if (!line.isArc() || !(length > 0.0)) {
        return;
    }
    const double step = length / kArcSteps;
    // The first step boundary past the start (a start before the arc's own
    // start is followed from there).
    const double next = (std::floor(std::max(start, 0.0) / step + 1e-6) + 1.0) * step;
    if (next < length - 1e-9 * length) {
        end = next;
        last = false;
    }
}

namespace {

// The box of a plane's edges; an edge's bounds hold its curve and a pick
// margin.
BoundingBox planeEdgeBoxOf(const Roof& plane)
{
    BoundingBox box(0);
    for (const Line* edge : plane.getEdges()) {
        BoundingBox edgeBox(0);
        edge->getBounds2D(edgeBox);
        box.extendBox(edgeBox);
    }
    return box;
}

} // namespace

// The planes with edges, in the iterator's order (the lookups leave out
// those their flags exclude).
struct RoofPlaneIndexScope::Grid {
    std::vector<Roof*> planes;
    std::vector<BoundingBox> boxes;
    double minX = 0.0;
    double minY = 0.0;
    double cell = 1.0;
    int32_t columns = 0;
    int32_t rows = 0;
    // Per cell, the plane numbers whose boxes reach into it, ascending.
    std::vector<std::vector<int32_t>> cells;

    explicit Grid(Document& document)
    {
        BoundingBox all(0);
        RoofPlaneIterator iterator(document, -1);
        while (Roof* plane = iterator.next()) {
            if (plane->numEdges() == 0) {
                continue;
            }
            const BoundingBox box = planeEdgeBoxOf(*plane);
            if (!box.isValid()) {
                continue;
            }
            planes.push_back(plane);
            boxes.push_back(box);
            all.extendBox(box);
        }
        if (planes.empty()) {
            return;
        }
        const double width = std::max(all.maxX - all.minX, 1.0);
        const double height = std::max(all.maxY - all.minY, 1.0);
        // About one plane a cell.
        cell = std::max(std::sqrt(width * height / double(planes.size())), 1.0);
        columns = std::min<int32_t>(int32_t(width / cell) + 1, 4096);
        rows = std::min<int32_t>(int32_t(height / cell) + 1, 4096);
        cell = std::max(width / columns, height / rows) * (1.0 + 1e-9);
        minX = all.minX;
        minY = all.minY;
        cells.resize(size_t(columns) * size_t(rows));
        for (size_t i = 0; i < planes.size(); ++i) {
            const BoundingBox& box = boxes[i];
            for (int32_t r = rowOf(box.minY); r <= rowOf(box.maxY); ++r) {
                for (int32_t c = columnOf(box.minX); c <= columnOf(box.maxX); ++c) {
                    cells[size_t(r) * size_t(columns) + size_t(c)].push_back(int32_t(i));
                }
            }
        }
    }
    int32_t columnOf(double x) const { return std::clamp(int32_t(std::floor((x - minX) / cell)), 0, columns - 1); }
    int32_t rowOf(double y) const { return std::clamp(int32_t(std::floor((y - minY) / cell)), 0, rows - 1); }
    const std::vector<int32_t>* candidates(const Location2& point) const
    {
        if (planes.empty()) {
            return nullptr;
        }
        return &cells[size_t(rowOf(point.y)) * size_t(columns) + size_t(columnOf(point.x))];
    }
};

namespace {

// The innermost live index scope of this thread.
thread_local RoofPlaneIndexScope* gRoofPlaneScope = nullptr;
thread_local Document* gRoofPlaneScopeDocument = nullptr;
thread_local RoofPlaneIndexScope::Grid* gRoofPlaneScopeGrid = nullptr;

bool planeHoldsPoint(const Roof& plane, const Location2& point, bool ownOutline)
{
    return ownOutline ? plane.isInside(point) : plane.isInsideRegion(point);
}

} // namespace

RoofPlaneIndexScope::RoofPlaneIndexScope(Document& document)
    : mDocument(document), mGrid(new Grid(document)), mOuter(gRoofPlaneScope)
{
    gRoofPlaneScope = this;
    gRoofPlaneScopeDocument = &document;
    gRoofPlaneScopeGrid = mGrid;
}

RoofPlaneIndexScope::~RoofPlaneIndexScope()
{
    gRoofPlaneScope = mOuter;
    gRoofPlaneScopeDocument = mOuter != nullptr ? &mOuter->mDocument : nullptr;
    gRoofPlaneScopeGrid = mOuter != nullptr ? mOuter->mGrid : nullptr;
    delete mGrid;
}

namespace {

// Every plane with edges whose box holds the point, in the iterator's order
// (ascending plane numbers of the live index scope's grid, or a full scan):
// the visit sees each once.
template <class Visit>
void eachRoofPlaneAt(Document& document, const Location2& point, Visit visit)
{
    if (gRoofPlaneScopeGrid != nullptr && gRoofPlaneScopeDocument == &document) {
        const RoofPlaneIndexScope::Grid& grid = *gRoofPlaneScopeGrid;
        if (const std::vector<int32_t>* near = grid.candidates(point)) {
            for (const int32_t i : *near) {
                const BoundingBox& box = grid.boxes[size_t(i)];
                if (point.x >= box.minX && point.x <= box.maxX && point.y >= box.minY && point.y <= box.maxY) {
                    visit(*grid.planes[size_t(i)]);
                }
            }
        }
        return;
    }
    RoofPlaneIterator planes(document, -1);
    while (Roof* plane = planes.next()) {
        if (plane->numEdges() > 0) {
            visit(*plane);
        }
    }
}

// Roof return planes (made by the roof-return pass).
constexpr uint32_t kRoofReturnPlane = 0x8000000;
// Planes left out of every lookup.
constexpr uint32_t kLookupExcluded = 0x1;
// A truss base plane whose level line runs closer than this (cosine) to
// the asked direction is passed over.
constexpr double kTrussAcrossDirection = 0.7;
// The retries of the lookup near a point: the first offset, growing by as
// much each try.
constexpr double kNearStep = 0.0015;
constexpr int kNearTries = 10;

} // namespace

Roof* findRoofPlaneAbove(Document& document, const Location2& point, double& height, double lowerLimit,
                         bool ownOutline)
{
    height = 32766.0;
    Roof* best = nullptr;
    // A later plane of equal height does not replace an earlier one.
    eachRoofPlaneAt(document, point, [&](Roof& plane) {
        if ((plane.getRoofFlags() & Roof::kNotAbove) != 0 || !planeHoldsPoint(plane, point, ownOutline)) {
            return;
        }
        const double here = plane.getSurfaceHeightAt(point, 2, -1);
        if (here > lowerLimit && here < height) {
            height = here;
            best = &plane;
        }
    });
    if (best == nullptr) {
        height = -1.0;
    }
    return best;
}

Roof* Document::findRoofPlane(const Location2& point, const Vector2* direction, int32_t kinds, double& height,
                              const Roof* exclude, double minimum)
{
    const bool down = (kinds & kSearchDown) != 0;
    height = down ? -32766.0 : 32766.0;
    if (exclude != nullptr) {
        const bool ceilingLike = (exclude->getRoofFlags() & (Roof::kCeilingPlane | Roof::kTrussBasePlane)) != 0;
        kinds = (kinds & ~(kRoofPlanes | kCeilingPlanes | kTrussBasePlanes)) | (ceilingLike ? kCeilingPlanes : kRoofPlanes);
    }
    Roof* best = nullptr;
    const auto isTrussBase = [](const Roof* plane) {
        return plane != nullptr && (plane->getRoofFlags() & Roof::kTrussBasePlane) != 0;
    };
    eachRoofPlaneAt(*this, point, [&](Roof& plane) {
        const uint32_t flags = plane.getRoofFlags();
        if (&plane == exclude || (flags & kLookupExcluded) != 0) {
            return;
        }
        // A dormer's own planes (and its footprint) are not the roof it
        // stands on.
        if ((kinds & kNoDormerPlanes) != 0 && plane.getParentDormer() != nullptr) {
            return;
        }
        const bool ceiling = (flags & Roof::kCeilingPlane) != 0;
        const bool truss = (flags & Roof::kTrussBasePlane) != 0;
        if (ceiling) {
            if ((kinds & kCeilingPlanes) == 0) {
                return;
            }
        } else if (truss) {
            if ((kinds & kTrussBasePlanes) == 0) {
                return;
            }
            if (direction != nullptr) {
                const Vector2 level = plane.getLevelDirection();
                if (std::fabs(direction->dx * level.dx + direction->dy * level.dy) > kTrussAcrossDirection) {
                    return;
                }
            }
        } else if ((kinds & kRoofPlanes) == 0) {
            return;
        }
        if (((flags & kRoofReturnPlane) != 0) != ((kinds & kReturnPlanes) != 0)) {
            return;
        }
        if (!plane.isInsideRegion(point)) {
            return;
        }
        const double here = plane.getSurfaceHeightAt(point, (kinds & kSurfaceLayer1) != 0 ? 1 : 2, -1);
        const bool better = down ? here > height : here < height;
        const bool byHeight = here > minimum && better && !(isTrussBase(best) && ceiling);
        if (byHeight || (truss && !isTrussBase(best))) {
            best = &plane;
            height = here;
        }
    });
    if (best == nullptr) {
        height = -1.0;
    }
    return best;
}

Roof* Document::findRoofPlaneNear(Document* document, const Location2& point, const Vector2* direction, int32_t kinds,
                                  double& height, const Roof* exclude, double minimum)
{
    height = -1.0;
    if (document == nullptr) {
        return nullptr;
    }
    Roof* found = document->findRoofPlane(point, direction, kinds, height, exclude, minimum);
    // The tries circle the point: (+,+), (+,-), (-,-), (-,+), ...
    double sx = 1.0;
    double sy = 1.0;
    for (int i = 0; found == nullptr && i < kNearTries; ++i) {
        const double step = kNearStep * (i + 1);
        found = document->findRoofPlane(Location2(point.x + sx * step, point.y + sy * step), direction, kinds, height,
                                        exclude, minimum);
        if (i % 2 == 0) {
            sy = -sy;
        } else {
            sx = -sx;
        }
    }
    return found;
}

void collectRoofPlanesNear(Document& document, const BoundingBox& box, std::vector<Roof*>& found)
{
    found.clear();
    if (gRoofPlaneScopeGrid != nullptr && gRoofPlaneScopeDocument == &document) {
        const RoofPlaneIndexScope::Grid& grid = *gRoofPlaneScopeGrid;
        if (grid.planes.empty()) {
            return;
        }
        std::vector<int32_t> near;
        for (int32_t r = grid.rowOf(box.minY); r <= grid.rowOf(box.maxY); ++r) {
            for (int32_t c = grid.columnOf(box.minX); c <= grid.columnOf(box.maxX); ++c) {
                const std::vector<int32_t>& cell = grid.cells[size_t(r) * size_t(grid.columns) + size_t(c)];
                near.insert(near.end(), cell.begin(), cell.end());
            }
        }
        // In the iterator's order, each plane once.
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (const int32_t i : near) {
            if (grid.boxes[size_t(i)].overlapsXY(box)) {
                found.push_back(grid.planes[size_t(i)]);
            }
        }
        return;
    }
    RoofPlaneIterator planes(document, -1);
    while (Roof* plane = planes.next()) {
        if (plane->numEdges() == 0) {
            continue;
        }
        const BoundingBox planeBox = planeEdgeBoxOf(*plane);
        if (planeBox.isValid() && planeBox.overlapsXY(box)) {
            found.push_back(plane);
        }
    }
}

