// A cabinet's moldings in 3D: each molding runs along the outline edges at
// its elevation that are neither against a wall nor covered by a neighbour;
// the runs of neighbouring cabinets with the same molding are joined end to
// end, and each joined run is built once, by the cabinet that owns it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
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

// Appends the edges of the other run to the run; with merge its first edge
// lengthens the run's last one instead of following it.
void appendMoldingRun(polyLine& run, polyLine& other, bool merge)
{
    bool first = true;
    for (int32_t i = 0; i < other.numEdges(); ++i) {
        if (other.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = other.getLine(i);
        if (first && merge) {
            if (Line* last = moldingLastEdge(run)) {
                last->setEndPoint(ENDV, edge.getEndPoint(ENDV));
            }
        } else {
            run.appendEdge(edge.copyLine());
        }
        first = false;
    }
    run.clearCache();
}

// The hash of a grid cell of run starts.
struct MoldingCellHash {
    size_t operator()(const std::pair<int64_t, int64_t>& cell) const
    {
        const uint64_t x = static_cast<uint64_t>(cell.first) * 0x9E3779B97F4A7C15ULL;
        return std::hash<uint64_t>{}(x ^ (static_cast<uint64_t>(cell.second) + 0x7F4A7C159E3779B9ULL + (x << 6) + (x >> 2)));
    }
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
    // The runs by the cell of a grid as fine as the join distance that
    // holds their start, so that the runs near an end are found without
    // looking at every run; they are tried in list order.
    const auto cellOf = [join](const Location2& p) {
        return std::make_pair(static_cast<int64_t>(std::floor(p.x / join)), static_cast<int64_t>(std::floor(p.y / join)));
    };
    // A hashed grid: looking up the cells round each end costs the same
    // however many runs there are.
    std::unordered_map<std::pair<int64_t, int64_t>, std::vector<size_t>, MoldingCellHash> starts;
    starts.reserve(runs.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].run != nullptr && !runs[k].run->isClosed()) {
            if (const Line* first = moldingFirstEdge(*runs[k].run)) {
                starts[cellOf(first->getStart())].push_back(k);
            }
        }
    }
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
            near.clear();
            const auto [cx, cy] = cellOf(p);
            for (int64_t dx = -1; dx <= 1; ++dx) {
                for (int64_t dy = -1; dy <= 1; ++dy) {
                    const auto found = starts.find(std::make_pair(cx + dx, cy + dy));
                    if (found != starts.end()) {
                        near.insert(near.end(), found->second.begin(), found->second.end());
                    }
                }
            }
            std::sort(near.begin(), near.end());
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
                if (theirs == nullptr || first == nullptr || !molding->isEqualObject(*theirs) ||
                    p.distanceTo(first->getStart()) > join) {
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
