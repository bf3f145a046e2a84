// A cabinet's moldings in 3D: each molding runs along the outline edges at
// its elevation that are neither against a wall nor covered by a neighbour;
// the runs of neighbouring cabinets with the same molding are joined end to
// end, and each joined run is built once, by the cabinet that owns it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "cabinets/CabinetWalk.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

constexpr double kMoldingRunContinues = 0.0001;
constexpr double kMoldingCollinear = 0.0001;
constexpr uint32_t kMoldingOwnGroup = 0x20000;
constexpr int kMoldingCornerSlot = 4;

const moldingObject* moldingOfRun(const ExtrusionPolyLine& run)
{
    auto& moldings = const_cast<ExtrusionPolyLine&>(run).getMoldings();
    for (int32_t i = 0; i < moldings.size(); ++i) {
        if (moldingObject* molding = moldings.getAt(i)) {
            return molding;
        }
    }
    return nullptr;
}

Line* moldingLastEdge(polyLine& run)
{
    for (int32_t i = run.numEdges() - 1; i >= 0; --i) {
        if (!run.isEdgeSlotEmpty(i)) {
            return &run.getLine(i);
        }
    }
    return nullptr;
}

Line* moldingFirstEdge(polyLine& run)
{
    for (int32_t i = 0; i < run.numEdges(); ++i) {
        if (!run.isEdgeSlotEmpty(i)) {
            return &run.getLine(i);
        }
    }
    return nullptr;
}

bool moldingEdgesInLine(const Line& a, const Line& b)
{
    if (a.isArc() || b.isArc()) {
        return false;
    }
    const pvector line = a.getBox();
    const Vector2 d = line.getDirection(STARTV);
    const auto off = [&](const Location2& p) {
        return std::fabs((p.x - line.getStart().x) * d.dy - (p.y - line.getStart().y) * d.dx);
    };
    const Vector2 e = b.getDirection(STARTV);
    return d.dx * e.dx + d.dy * e.dy > 0.0 && off(b.getStart()) <= kMoldingCollinear &&
           off(b.getEndPoint(ENDV)) <= kMoldingCollinear;
}

// Moves the edges of the other run onto the end of the run, leaving the
// other empty; with merge its first edge lengthens the run's last one
// instead of following it.
void appendMoldingRun(polyLine& run, polyLine& other, bool merge)
{
    bool first = true;
    for (Line* edge : other.takeAllEdges()) {
        if (first && merge) {
            if (Line* last = moldingLastEdge(run)) {
                last->setEndPoint(ENDV, edge->getEndPoint(ENDV));
            }
            delete edge;
        } else {
            run.appendEdge(edge);
        }
        first = false;
    }
    other.clearCache();
    run.clearCache();
}

// The starts of the open runs of a list, found by the cell of a square
// grid that holds them. The cells are four join distances wide, so that
// everything within one join distance of a point lies in the point's cell
// or in the neighbours on its nearer sides: four cells to look in, with the
// start points kept beside the list places so that only the runs that
// start near enough are looked at. The cells live in an open-addressed
// table and their starts in one array, cell by cell, each cell's in list
// order: finding the starts near a point costs the same however many runs
// there are.
class MoldingStartGrid {
public:
    MoldingStartGrid(const cabinet::MoldingRunList& runs, double join) : mJoin(join), mCell(4.0 * join)
    {
        struct Pending {
            Location2 start;
            size_t run;
            uint32_t slot;
        };
        std::vector<Pending> pending;
        pending.reserve(runs.size());
        size_t capacity = 16;
        while (capacity < 2 * runs.size()) {
            capacity *= 2;
        }
        mSlots.assign(capacity, Slot{});
        for (size_t k = 0; k < runs.size(); ++k) {
            if (runs[k].run == nullptr || runs[k].run->isClosed()) {
                continue;
            }
            if (const Line* first = moldingFirstEdge(*runs[k].run)) {
                const Location2 start = first->getStart();
                const auto [cx, cy] = cellOf(start);
                const uint32_t slot = addSlot(cx, cy);
                ++mSlots[slot].end;
                pending.push_back(Pending{start, k, slot});
            }
        }
        // Each cell's share of the array, then its starts in list order.
        uint32_t total = 0;
        for (Slot& slot : mSlots) {
            const uint32_t count = slot.end;
            slot.begin = total;
            slot.end = total;
            total += count;
        }
        mStarts.resize(total);
        for (const Pending& each : pending) {
            mStarts[mSlots[each.slot].end++] = Start{each.start, each.run};
        }
    }

    // The list places of the runs that started within the join distance of
    // the point, in list order.
    void collectNear(const Location2& p, std::vector<size_t>& out) const
    {
        out.clear();
        const auto [cx, cy] = cellOf(p);
        const int64_t nx = p.x - double(cx) * mCell < 0.5 * mCell ? cx - 1 : cx + 1;
        const int64_t ny = p.y - double(cy) * mCell < 0.5 * mCell ? cy - 1 : cy + 1;
        for (const int64_t x : {cx, nx}) {
            for (const int64_t y : {cy, ny}) {
                const uint32_t slot = findSlot(x, y);
                if (slot == kNoSlot) {
                    continue;
                }
                for (uint32_t k = mSlots[slot].begin; k < mSlots[slot].end; ++k) {
                    if (p.distanceTo(mStarts[k].start) <= mJoin) {
                        out.push_back(mStarts[k].run);
                    }
                }
            }
        }
        std::sort(out.begin(), out.end());
    }

private:
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    struct Slot {
        int64_t cx = 0;
        int64_t cy = 0;
        bool used = false;
        uint32_t begin = 0;
        // While the grid is made, the number of starts in the cell.
        uint32_t end = 0;
    };
    struct Start {
        Location2 start;
        size_t run = 0;
    };

    std::pair<int64_t, int64_t> cellOf(const Location2& p) const
    {
        return {static_cast<int64_t>(std::floor(p.x / mCell)), static_cast<int64_t>(std::floor(p.y / mCell))};
    }

    // The slot of a cell, taken when the cell is not yet held.
    uint32_t addSlot(int64_t cx, int64_t cy)
    {
        const uint32_t slot = probe(cx, cy);
        if (!mSlots[slot].used) {
            mSlots[slot].used = true;
            mSlots[slot].cx = cx;
            mSlots[slot].cy = cy;
        }
        return slot;
    }
    // The slot of a cell, kNoSlot when no start lies in it.
    uint32_t findSlot(int64_t cx, int64_t cy) const
    {
        const uint32_t slot = probe(cx, cy);
        return mSlots[slot].used ? slot : kNoSlot;
    }
    // The slot holding the cell, or the unused one where it would go: the
    // table is never more than half full, so there is always one.
    uint32_t probe(int64_t cx, int64_t cy) const
    {
        uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(cy);
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBULL;
        h ^= h >> 31;
        const size_t mask = mSlots.size() - 1;
        size_t slot = size_t(h) & mask;
        while (mSlots[slot].used && (mSlots[slot].cx != cx || mSlots[slot].cy != cy)) {
            slot = (slot + 1) & mask;
        }
        return static_cast<uint32_t>(slot);
    }

    double mJoin;
    double mCell;
    std::vector<Slot> mSlots;
    std::vector<Start> mStarts;
};

bool isMoldingEdgeSkipped(const Line& edge)
{
    return (edge.getTag() & (cabinet::kEdgeCovered | cabinet::kEdgeAgainstWall)) != 0 ||
           (edge.getLineFlags() & Line::kNoMerge) != 0;
}

} // namespace

bool cabinet::hasMatchingMolding(const moldingObject& molding) const
{
    if (mSubObjects == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < mSubObjects->size(); ++i) {
        const auto* own = dynamic_cast<const moldingObject*>(mSubObjects->getAt(i));
        if (own != nullptr && own->isEqualObject(molding)) {
            return true;
        }
    }
    return false;
}

void cabinet::addMoldingRuns(MoldingRunList& runs) const
{
    if (mSubObjects == nullptr) {
        return;
    }
    for (int32_t i = 0; i < mSubObjects->size(); ++i) {
        if (const auto* molding = dynamic_cast<const moldingObject*>(mSubObjects->getAt(i))) {
            addMoldingRun(runs, *molding, i);
        }
    }
}

void cabinet::addMoldingRun(MoldingRunList& runs, const moldingObject& molding, int32_t index) const
{
    const double height = molding.getHeight();
    const int32_t h = static_cast<int32_t>(std::lround(height / gFineIncrement));
    const int32_t w = static_cast<int32_t>(std::lround(molding.getProjection() / gFineIncrement));
    if (h < 1 || w < 1) {
        return;
    }
    const int32_t o = static_cast<int32_t>(std::lround(molding.getElevation() / gFineIncrement));
    if (o < -h || o > getTopHeight() - getBottomHeight()) {
        return;
    }
    const bool fromBottom = molding.getElevationReference() == 1;
    int32_t kind = kSurfaceBox;
    const double elevation = getMoldingElevation(molding.getElevation(), fromBottom, kind);
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    std::unique_ptr<CounterTop> outline = getOutline(kind, frontStart, frontCount, nullptr);
    if (outline == nullptr) {
        return;
    }
    const double low = fromBottom ? elevation : elevation - height;
    const double high = fromBottom ? elevation + height : elevation;
    const double floorElevation = getFloorElevation();
    markJoinedOutlineEdges(*outline, low - floorElevation, high - floorElevation);
    fitOutlineToNeighbours(*outline, kind, elevation, kFitHeightTest | kFitMarkCovered, nullptr);
    if (getFlatCornerWidth(false) > 0 && getResolvedPullKind(kMoldingCornerSlot, true) == 0) {
        insertCornerPieces(*outline, false);
    }
    const auto makeRun = [&]() {
        auto run = std::make_unique<ExtrusionPolyLine>();
        run->setClosed(false);
        auto* copy = new moldingObject(molding);
        copy->setElevation(elevation);
        // The outline runs clockwise: the molding stands out on its left.
        copy->setSideFlag(0);
        run->addMolding(copy);
        return run;
    };
    const size_t before = runs.size();
    std::unique_ptr<ExtrusionPolyLine> current;
    for (int32_t i = 0; i < outline->numEdges(); ++i) {
        if (outline->isEdgeSlotEmpty(i) || isMoldingEdgeSkipped(outline->getLine(i))) {
            continue;
        }
        const Line& edge = outline->getLine(i);
        if (current != nullptr) {
            const Line* last = moldingLastEdge(*current);
            if (last != nullptr && last->getEndPoint(ENDV).distanceTo(edge.getStart()) <= kMoldingRunContinues) {
                current->appendEdge(edge.copyLine());
                continue;
            }
            runs.push_back(MoldingRun{std::move(current), this, index});
        }
        current = makeRun();
        current->appendEdge(edge.copyLine());
    }
    if (current == nullptr) {
        return;
    }
    // The last run ends where the first starts: it takes the first's edges
    // and place; a run round the whole outline is closed.
    const Location2 end = moldingLastEdge(*current)->getEndPoint(ENDV);
    if (runs.size() > before && runs[before].run != nullptr &&
        end.distanceTo(moldingFirstEdge(*runs[before].run)->getStart()) <= kMoldingRunContinues) {
        appendMoldingRun(*current, *runs[before].run, false);
        runs[before].run = std::move(current);
        return;
    }
    if (current->numEdges() > 2 && end.distanceTo(moldingFirstEdge(*current)->getStart()) <= kMoldingRunContinues) {
        current->setClosed(true);
    }
    runs.push_back(MoldingRun{std::move(current), this, index});
}

void cabinet::joinMoldingRuns(MoldingRunList& runs)
{
    const double join = 0.5 * gRoundUnitsPerInch;
    // The runs that start near an end are tried in list order. A run's
    // start stays where it was while the run is open: only a run that
    // closes, or that another takes in, has its first edge cut.
    const MoldingStartGrid starts(runs, join);
    std::vector<size_t> near;
    for (size_t i = 0; i < runs.size(); ++i) {
        bool joined = true;
        while (joined) {
            joined = false;
            ExtrusionPolyLine* run = runs[i].run.get();
            if (run == nullptr || run->isClosed()) {
                break;
            }
            const moldingObject* molding = moldingOfRun(*run);
            Line* last = moldingLastEdge(*run);
            if (molding == nullptr || last == nullptr) {
                break;
            }
            const Location2 p = last->getEndPoint(ENDV);
            starts.collectNear(p, near);
            for (const size_t j : near) {
                if (joined) {
                    break;
                }
                ExtrusionPolyLine* other = runs[j].run.get();
                if (other == nullptr || other->isClosed()) {
                    continue;
                }
                const moldingObject* theirs = moldingOfRun(*other);
                Line* first = moldingFirstEdge(*other);
                if (theirs == nullptr || first == nullptr || !molding->isEqualObject(*theirs)) {
                    continue;
                }
                bool parallel = true;
                Location2 meet;
                if (!last->isArc() && !first->isArc()) {
                    meet = last->getBox().intersect(first->getBox(), parallel, 0.0001);
                }
                if (!parallel && meet.distanceTo(p) <= 2.0 * join) {
                    last->setEndPoint(ENDV, meet);
                    first->setEndPoint(STARTV, meet);
                    if (j == i) {
                        run->setClosed(true);
                        break;
                    }
                    appendMoldingRun(*run, *other, false);
                } else if (moldingEdgesInLine(*last, *first)) {
                    if (j == i) {
                        // A run round free-standing cabinets whose ends meet
                        // in line closes with the two end edges made one.
                        if (last != first) {
                            first->setEndPoint(STARTV, last->getStart());
                            run->deleteEdge(last);
                            run->setClosed(true);
                        }
                        break;
                    }
                    appendMoldingRun(*run, *other, true);
                } else {
                    continue;
                }
                runs[j].run.reset();
                joined = true;
            }
        }
    }
    for (MoldingRun& entry : runs) {
        if (entry.run != nullptr) {
            entry.run->removeRedundantEdges(0.1 * gRoundUnitsPerInch, 0.0001, 0.0);
        }
    }
}

void cabinet::collectMoldingGroup(const moldingObject& molding, std::vector<const cabinet*>& list,
                                  const cabinet* exclude) const
{
    list.clear();
    if (exclude != this) {
        list.push_back(this);
        if (hasOption(kMoldingOwnGroup)) {
            return;
        }
    }
    const auto next = [](const cabinet& current, int16_t tried) -> const cabinet* {
        return tried < ALLSIDES ? current.getAgainstCabinet(tried)
                                : current.getSideNeighbour(static_cast<int16_t>(tried - ALLSIDES));
    };
    cabinet3d::walkNeighbours(*this, next, [&](const cabinet* candidate) {
        if (candidate == exclude || candidate->hasOption(kMoldingOwnGroup) ||
            std::find(list.begin(), list.end(), candidate) != list.end() || !candidate->hasMatchingMolding(molding)) {
            return cabinet3d::WalkStep::kPass;
        }
        list.push_back(candidate);
        return cabinet3d::WalkStep::kEnter;
    });
}

void cabinet::buildMoldings(plan3D& model)
{
    if (mSubObjects == nullptr) {
        return;
    }
    // The runs of every cabinet that continues one of this cabinet's
    // moldings, made and joined in plan order, so that each cabinet of the
    // group joins them alike and builds the runs it owns.
    std::vector<const cabinet*> group;
    for (int32_t i = 0; i < mSubObjects->size(); ++i) {
        const auto* molding = dynamic_cast<const moldingObject*>(mSubObjects->getAt(i));
        if (molding == nullptr) {
            continue;
        }
        std::vector<const cabinet*> continuing;
        collectMoldingGroup(*molding, continuing, nullptr);
        for (const cabinet* member : continuing) {
            if (std::find(group.begin(), group.end(), member) == group.end()) {
                group.push_back(member);
            }
        }
    }
    std::stable_sort(group.begin(), group.end(), [](const cabinet* a, const cabinet* b) {
        return a->getSequenceNumber() < b->getSequenceNumber();
    });
    MoldingRunList runs;
    for (const cabinet* member : group) {
        member->addMoldingRuns(runs);
    }
    joinMoldingRuns(runs);
    const int32_t planIndex = getSequenceNumber() >= 0 ? getSequenceNumber() : -100;
    for (MoldingRun& entry : runs) {
        if (entry.owner != this || entry.run == nullptr) {
            continue;
        }
        const size_t before = model.getFaces().size();
        entry.run->build3DFaces(model);
        std::vector<std::unique_ptr<Face>>& faces = model.getFaces();
        for (size_t k = before; k < faces.size(); ++k) {
            if (faces[k] != nullptr) {
                faces[k]->setOwner(this);
                faces[k]->mObjectNumber = planIndex;
            }
        }
    }
}
