// Holes made as loops of their own join the platform that holds them. The
// platforms that can take a hole are found through a grid of their boxes,
// so that a floor of many rooms costs the same per hole as a small one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <vector>

#include "document/plan.h"
#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/GeometryMath.h"
#include "foundation/PrefetchBytes.h"
#include "foundation/Units.h"
#include "platform/DocumentPlatforms.h"
#include "platform/platForm.h"

namespace platformHoles {

constexpr const char* kPlatformHolesSource = "PlatformHoles";
constexpr long long kLoneFloorHole = 314003446;
constexpr long long kLoneOtherHole = 314003447;
// Areas this large never take a hole.
constexpr double kLargestHolder = 1e10;

// The bounds of a loop's edge segments, as its own box is made from them.
BoundingBox edgeBoundsOf(const platForm& loop)
{
    BoundingBox box(0, 1, 0);
    const int32_t slots = loop.polyLine::numEdges();
    if (slots == 0) {
        box.minX = box.maxX = box.minY = box.maxY = 0.0;
    }
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (!loop.isEdgeSlotEmpty(slot)) {
            box.extendSegment(loop.getLine(slot).getPvector());
        }
    }
    return box;
}

// Asks the memory for the whole of a loop object.
void prefetchObject(const platForm* loop)
{
    if (loop == nullptr) {
        return;
    }
    prefetchBytes(loop, sizeof(platForm));
}

// Asks the memory for the parts of a loop's edges the first walk reads (the
// object's head, its start and its direction) a few loops ahead: the edges
// are objects of their own, spread over the heap, and on a large floor each
// would otherwise be waited for in turn.
void prefetchEdgesOf(const platForm* loop)
{
    if (loop == nullptr) {
        return;
    }
    const int32_t slots = loop->polyLine::numEdges();
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (!loop->isEdgeSlotEmpty(slot)) {
            const Line& edge = loop->getLine(slot);
            __builtin_prefetch(&edge);
            __builtin_prefetch(&edge.getPvector().getStart());
            __builtin_prefetch(&edge.getPvector().getVector());
        }
    }
}

// A straight edge of an outline as the point test reads it: its start, its
// unit direction and its length.
struct OutlineSegment {
    double sx, sy, dx, dy, length;
};

// Copies the outline's edges into segments while they are at hand, so that
// the point test later need not walk the outline's edge objects again.
// False (nothing kept) when the outline has an edge other than a straight
// line, or when its last edge, running up or down, has no edge before it:
// those are left to the outline's own test.
bool copyPlainSegments(const platForm& outline, std::vector<OutlineSegment>& out)
{
    const size_t first = out.size();
    const Line* last = outline.getLastLine();
    if (last == nullptr) {
        return false;
    }
    const int32_t slots = outline.polyLine::numEdges();
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (outline.isEdgeSlotEmpty(slot)) {
            continue;
        }
        const Line& edge = outline.getLine(slot);
        if (typeid(edge) != typeid(Line)) {
            out.resize(first);
            return false;
        }
        const pvector& along = edge.getPvector();
        const Vector2& d = along.getVector();
        out.push_back(OutlineSegment{along.getStart().x, along.getStart().y, d.dx, d.dy, along.getLength()});
    }
    if (std::fabs(last->getDirection(STARTV).dx) < 1000.0 * DBL_EPSILON && last->next(STARTV) == nullptr) {
        out.resize(first);
        return false;
    }
    return true;
}

// Whether straight segments hold the point, counted as the outline's own
// test counts the crossings of the upward ray: 1 inside, 0 outside, -1 when
// the ray passes a vertex or the point lies on or next to an edge, where the
// outline's own test decides.
int plainSegmentsHold(const OutlineSegment* segments, size_t count, const Location2& p)
{
    for (size_t k = 0; k < count; ++k) {
        if (nearlyEqual(segments[k].sx, p.x, 1000.0)) {
            return -1;
        }
    }
    int crossings = 0;
    for (size_t k = 0; k < count; ++k) {
        const OutlineSegment& e = segments[k];
        const double c = e.dx;
        // Edges all but upright give the ray no crossing.
        if (std::fabs(c) < 0.0001 || c == 0.0) {
            continue;
        }
        const double t = ((p.x - e.sx) * e.dy - (p.y - e.sy) * e.dx) / c;
        const double margin =
            1e-9 * (1.0 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(e.sx) + std::fabs(e.sy) + e.length);
        if (!(std::fabs(t) > margin)) {
            return -1;
        }
        if (!(t > 0.0)) {
            continue;
        }
        const double along = (p.x - e.sx) * e.dx + (p.y + t - e.sy) * e.dy;
        if (!(std::fabs(along) > margin) || !(std::fabs(along - e.length) > margin)) {
            return -1;
        }
        if (along > 0.0 && along <= e.length) {
            ++crossings;
        }
    }
    return crossings % 2;
}

// The boxes of the outlines that can take a hole, in list order, and a
// uniform grid over them: a point finds the boxes of its cell (and those too
// wide for the grid) without a walk over the whole floor. The cells hold
// indices into one flat array, each cell's run in list order.
class HolderGrid {
public:
    struct Holder {
        double minX, minY, maxX, maxY;
        int32_t slot;
        // The outline's straight segments (segmentCount 0 and firstSegment
        // -1 for an outline the point test leaves to the outline itself).
        int32_t firstSegment;
        int32_t segmentCount;
    };

    void add(const BoundingBox& box, int32_t slot, int32_t firstSegment, int32_t segmentCount)
    {
        mHolders.push_back(Holder{box.minX, box.minY, box.maxX, box.maxY, slot, firstSegment, segmentCount});
    }

    const Holder& holder(int32_t k) const { return mHolders[size_t(k)]; }

    void build()
    {
        const size_t count = mHolders.size();
        bool extent = false;
        for (const Holder& h : mHolders) {
            if (!isFinite(h)) {
                continue;
            }
            if (!extent) {
                mMinX = h.minX, mMinY = h.minY, mMaxX = h.maxX, mMaxY = h.maxY;
                extent = true;
            }
            mMinX = std::min(mMinX, h.minX), mMinY = std::min(mMinY, h.minY);
            mMaxX = std::max(mMaxX, h.maxX), mMaxY = std::max(mMaxY, h.maxY);
        }
        mSide = std::clamp(int32_t(std::ceil(std::sqrt(double(count)))), 1, kMostSide);
        const size_t cells = size_t(mSide) * size_t(mSide);
        // Counts, then the start of each cell's run, then the runs filled in
        // list order.
        mStarts.assign(cells + 1, 0);
        std::vector<uint8_t> spread(count, 0);
        for (size_t k = 0; k < count; ++k) {
            const Holder& h = mHolders[k];
            int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            if (!isFinite(h) || !cellRange(h, x0, x1, y0, y1)) {
                mEverywhere.push_back(int32_t(k));
                continue;
            }
            spread[k] = 1;
            for (int32_t y = y0; y <= y1; ++y) {
                for (int32_t x = x0; x <= x1; ++x) {
                    ++mStarts[size_t(y) * size_t(mSide) + size_t(x) + 1];
                }
            }
        }
        for (size_t c = 0; c < cells; ++c) {
            mStarts[c + 1] += mStarts[c];
        }
        mIndices.resize(mStarts[cells]);
        std::vector<uint32_t> fill(mStarts.begin(), mStarts.end() - 1);
        for (size_t k = 0; k < count; ++k) {
            int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            if (spread[k] == 0 || !cellRange(mHolders[k], x0, x1, y0, y1)) {
                continue;
            }
            for (int32_t y = y0; y <= y1; ++y) {
                for (int32_t x = x0; x <= x1; ++x) {
                    mIndices[fill[size_t(y) * size_t(mSide) + size_t(x)]++] = int32_t(k);
                }
            }
        }
    }

    // The holders whose boxes hold the point (edges included), in list
    // order.
    void collect(double px, double py, std::vector<int32_t>& found) const
    {
        found.clear();
        const int32_t* cellFirst = nullptr;
        const int32_t* cellLast = nullptr;
        if (std::isfinite(px) && std::isfinite(py) && !mIndices.empty()) {
            const size_t c = size_t(cellOf(py, mMinY, mMaxY)) * size_t(mSide) + size_t(cellOf(px, mMinX, mMaxX));
            cellFirst = mIndices.data() + mStarts[c];
            cellLast = mIndices.data() + mStarts[c + 1];
        }
        // Both runs ascend: merged, they keep the list order.
        auto wide = mEverywhere.begin();
        while (cellFirst != cellLast || wide != mEverywhere.end()) {
            int32_t k = 0;
            if (wide == mEverywhere.end() || (cellFirst != cellLast && *cellFirst < *wide)) {
                k = *cellFirst++;
            } else {
                k = *wide++;
            }
            const Holder& h = mHolders[size_t(k)];
            if (px >= h.minX && px <= h.maxX && py >= h.minY && py <= h.maxY) {
                found.push_back(k);
            }
        }
    }

private:
    static constexpr int32_t kMostSide = 1024;
    // A box over more cells than this is looked at for every point instead.
    static constexpr int64_t kMostCellsPerBox = 64;

    static bool isFinite(const Holder& h)
    {
        return std::isfinite(h.minX) && std::isfinite(h.minY) && std::isfinite(h.maxX) && std::isfinite(h.maxY);
    }

    int32_t cellOf(double value, double low, double high) const
    {
        if (!(high > low)) {
            return 0;
        }
        const double at = std::floor((value - low) / (high - low) * double(mSide));
        return int32_t(std::clamp(at, 0.0, double(mSide - 1)));
    }

    bool cellRange(const Holder& h, int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) const
    {
        x0 = cellOf(h.minX, mMinX, mMaxX), x1 = cellOf(h.maxX, mMinX, mMaxX);
        y0 = cellOf(h.minY, mMinY, mMaxY), y1 = cellOf(h.maxY, mMinY, mMaxY);
        return x0 <= x1 && y0 <= y1 && int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) <= kMostCellsPerBox;
    }

    std::vector<Holder> mHolders;
    std::vector<int32_t> mEverywhere;
    std::vector<uint32_t> mStarts;
    std::vector<int32_t> mIndices;
    int32_t mSide = 1;
    double mMinX = 0.0, mMinY = 0.0, mMaxX = 0.0, mMaxY = 0.0;
};

} // namespace platformHoles

void attachPlatformHoles(plan& floor)
{
    using namespace platformHoles;
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    const double unit = gRoundUnitsPerInch;
    // The outlines that can hold a hole: those of positive area. Holes leave
    // the list as they go; the outlines stay where they are. The holes are
    // noted in the same walk, so that the list is read once.
    HolderGrid grid;
    std::vector<OutlineSegment> segments;
    struct Hole {
        platForm* loop;
        double area;
        // The bounds of its edges, taken while they are at hand, for the
        // box it is given when it joins its platform.
        BoundingBox edgeBounds;
    };
    std::vector<Hole> holes;
    holes.reserve(size_t(platforms.size()));
    segments.reserve(size_t(platforms.size()) * 4);
    constexpr int32_t kPrefetchAhead = 4;
    for (int32_t j = 0; j < platforms.size(); ++j) {
        // The loop object itself further ahead, so that its edge list is at
        // hand when its edges are asked for.
        if (j + 2 * kPrefetchAhead < platforms.size()) {
            prefetchObject(platforms.getAt(j + 2 * kPrefetchAhead));
        }
        if (j + kPrefetchAhead < platforms.size()) {
            prefetchEdgesOf(platforms.getAt(j + kPrefetchAhead));
        }
        platForm* candidate = platforms.getAt(j);
        if (candidate == nullptr) {
            continue;
        }
        const double area = candidate->getSignedArea();
        if (area < 0.0) {
            holes.push_back(Hole{candidate, area, edgeBoundsOf(*candidate)});
        }
        if (!(area > 0.0)) {
            continue;
        }
        BoundingBox box;
        candidate->addToBounds(nullptr, box);
        if (box.isValid()) {
            const size_t first = segments.size();
            if (copyPlainSegments(*candidate, segments)) {
                grid.add(box, j, int32_t(first), int32_t(segments.size() - first));
            } else {
                grid.add(box, j, -1, 0);
            }
        }
    }
    grid.build();
    std::vector<int32_t> found;
    for (size_t h = 0; h < holes.size(); ++h) {
        if (h + kPrefetchAhead < holes.size()) {
            prefetchObject(holes[h + kPrefetchAhead].loop);
        }
        const Hole& loose = holes[h];
        platForm* hole = loose.loop;
        const double holeArea = loose.area;
        const int32_t kind = hole->getPlatKind();
        floor.removePlatform(hole);
        const double tolerance = std::max(0.002 * std::sqrt(-holeArea) * unit, 0.001 * unit * unit);
        const Location2 at = hole->getInteriorPoint();
        // In list order, so that the first of equal areas wins.
        grid.collect(at.x, at.y, found);
        platForm* best = nullptr;
        double bestArea = 0.0;
        for (const int32_t k : found) {
            const HolderGrid::Holder& holder = grid.holder(k);
            platForm* candidate = platforms.getAt(holder.slot);
            if (candidate == nullptr || candidate->getPlatKind() != kind) {
                continue;
            }
            // Read from the outline's own cache: computed once, and again
            // only after the outline has taken a hole.
            const double area = candidate->getSignedArea();
            if (!(area > -holeArea + tolerance) || area >= kLargestHolder) {
                continue;
            }
            const int plain = holder.firstSegment < 0
                                  ? -1
                                  : plainSegmentsHold(segments.data() + holder.firstSegment,
                                                      size_t(holder.segmentCount), at);
            if (plain == 0 || (plain < 0 && !candidate->isInside(at))) {
                continue;
            }
            if (best == nullptr || area < bestArea) {
                best = candidate;
                bestArea = area;
            }
        }
        if (best != nullptr) {
            best->addContained(hole, false);
            hole->joinPlan(&floor);
            hole->recalculateFrom(loose.edgeBounds);
            continue;
        }
        if (-holeArea > 6.0 * unit * unit) {
            reportInternalError(kPlatformHolesSource, __LINE__,
                                kind == platForm::kFloor ? kLoneFloorHole : kLoneOtherHole);
        }
        delete hole;
    }
}
