// Custom counter tops sit on the cabinets under them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/CounterTop.h"
#include "document/PlanCounterTops.h"
#include "cabinets/cabinet.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

// A library symbol (a sink, a cooktop) that cuts its outline out of the
// counter top over its cabinet.
constexpr uint32_t kSymbolCutsCounterTop = 0x400;

// The counter tops of a block, nested blocks first.
void gatherBlockCounterTops(ArchitecturalBlock& block, std::vector<CounterTop*>& out)
{
    for (cabinet* member : block.getMembers()) {
        if (auto* nested = dynamic_cast<ArchitecturalBlock*>(member)) {
            gatherBlockCounterTops(*nested, out);
        }
    }
    for (lobject* item : block.getComponents()) {
        if (auto* top = dynamic_cast<CounterTop*>(item)) {
            out.push_back(top);
        }
    }
}

// Flattens blocks, however deeply nested, into their single cabinets; a block itself is not added,
// and a null entry fails the cast and is skipped.
void gatherCabinets(cabinet* candidate, std::vector<cabinet*>& out)
{
    if (auto* block = dynamic_cast<ArchitecturalBlock*>(candidate)) {
        for (cabinet* member : block->getMembers()) {
            gatherCabinets(member, out);
        }
    } else if (candidate != nullptr) {
        out.push_back(candidate);
    }
}

// The outline holds the footprint: each corner, moved a hair towards the
// middle so that a shared edge counts as inside.
bool holdsFootprint(const CounterTop& top, const std::vector<Location2>& footprint)
{
    Location2 middle(0.0, 0.0);
    for (const Location2& corner : footprint) {
        middle.x += corner.x / static_cast<double>(footprint.size());
        middle.y += corner.y / static_cast<double>(footprint.size());
    }
    for (const Location2& corner : footprint) {
        // A millionth of the way to the middle: a corner at x 100 with the middle at 50 is tested
        // at 99.99995.
        const Location2 inner(corner.x + (middle.x - corner.x) * 1e-6, corner.y + (middle.y - corner.y) * 1e-6);
        if (!top.isInsideRegion(inner)) {
            return false;
        }
    }
    // Without corners the loops have nothing to reject, so an empty footprint must be refused
    // here.
    return !footprint.empty();
}

} // namespace

// Returns 0 when nothing was dirty, not the count of the last fit. The flag is cleared after
// fitting, so an exception leaves the floor marked for another try.
int32_t plan::fitCounterTopsIfDirty()
{
    if (!mCounterTopsDirty) {
        return 0;
    }
    const int32_t fitted = fitCounterTops(nullptr, nullptr);
    mCounterTopsDirty = false;
    return fitted;
}

// A null counter top stands for those of the floor's blocks and picture, a null cabinet for all
// cabinets, blocks opened. Tops are reset first, then each cabinet is matched to a top and may set
// its index, thickness and elevation; cut-outs come last. Returns how many cabinets carry a custom
// top. Both early returns come before anything is changed.
int32_t plan::fitCounterTops(CounterTop* counterTop, cabinet* underCabinet)
{
    if (counterTop != nullptr && counterTop->isExcludedFromFitting()) {
        return 0;
    }
    if (underCabinet != nullptr && underCabinet->getSequenceNumber() == -1) {
        return 0;
    }

    std::vector<CounterTop*> tops;
    if (counterTop != nullptr) {
        tops.push_back(counterTop);
    } else {
        // Tops from blocks go in ahead of the picture's, and the matching below stops at the first
        // that holds the footprint, so this order decides which of two overlapping tops a cabinet
        // gets.
        for (int32_t i = 0; i < mCabinets.size(); ++i) {
            if (auto* block = dynamic_cast<ArchitecturalBlock*>(mCabinets.getAt(i))) {
                gatherBlockCounterTops(*block, tops);
            }
        }
        const SparsePtrArray<lobject*>& objects = mPicture->getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* top = dynamic_cast<CounterTop*>(objects.getAt(i));
            if (top != nullptr && !top->isExcludedFromFitting()) {
                tops.push_back(top);
            }
        }
    }
    // Runs parallel to tops: the highest elevation accepted so far. The lowest double lets the
    // first accepted cabinet win.
    std::vector<double> recorded(tops.size(), -std::numeric_limits<double>::max());
    // Old results must go first, or a top left without a cabinet would keep the index of its
    // former one.
    for (CounterTop* top : tops) {
        top->setCabinetIndex(-1);
        top->clearCutOuts();
    }

    std::vector<cabinet*> cabinets;
    if (underCabinet != nullptr) {
        cabinets.push_back(underCabinet);
    } else {
        for (int32_t i = 0; i < mCabinets.size(); ++i) {
            gatherCabinets(mCabinets.getAt(i), cabinets);
        }
    }

    const double step = gFineIncrement;
    const auto* defaultCabinet = dynamic_cast<const cabinet*>(getDocument() != nullptr && getGenInfo() != nullptr
                                                                  ? getDefaultObject(5)
                                                                  : nullptr);
    int32_t carrying = 0;
    for (cabinet* cab : cabinets) {
        // Cleared ahead of the test, so a cabinet that has stopped taking a counter top loses the
        // flag as well.
        cab->setCabinetFlags(cab->getCabinetFlags() & ~cabinet::kCustomCounterTop);
        if (!cab->takesCounterTop()) {
            continue;
        }
        const std::vector<Location2> footprint = cab->getFootprint();
        size_t which = 0;
        while (which < tops.size() && !holdsFootprint(*tops[which], footprint)) {
            ++which;
        }
        if (which == tops.size()) {
            continue;
        }
        CounterTop& top = *tops[which];
        // Cabinet heights and thicknesses count in fine increments. The top height includes the
        // slab: with a step of 1, floor elevation 0, top height 36 and thickness 2, the base is
        // 34. With thickness 0 the base is the full 36, and the default cabinet only supplies how
        // thick the slab is.
        double thicknessT = cab->getCounterTopThickness() * step;
        const double cabinetTop = cab->getFloorElevation() + cab->getTopHeight() * step;
        double base = cabinetTop - thicknessT;
        if (cab->getCounterTopThickness() == 0) {
            thicknessT = defaultCabinet != nullptr ? defaultCabinet->getCounterTopThickness() * step : 0.0;
            base = cabinetTop;
        }
        const uint8_t options = top.getFitOptions();
        const double thickness = (options & CounterTop::kThicknessFollowsCabinets) != 0 ? thicknessT : top.getThickness();
        const double elevation =
            (options & CounterTop::kElevationFollowsCabinets) != 0 ? base + thickness : top.getElevation();
        // The slab's underside must lie close to the base. A top whose elevation follows the
        // cabinets meets this by construction, so the test sorts out tops of fixed height; being
        // negated, it also skips a cabinet whose figures give NaN.
        if (!(std::fabs(elevation - thickness - base) < 3.0 * gRoundUnitsPerInch)) {
            continue;
        }
        cab->setCabinetFlags(cab->getCabinetFlags() | cabinet::kCustomCounterTop);
        ++carrying;
        // The highest cabinet sets the top, and on a tie the later one: after elevations 34, 36
        // and 36 the index is the third cabinet's. Lower cabinets still carry the flag and count.
        if (elevation >= recorded[which]) {
            recorded[which] = elevation;
            top.setCabinetIndex(cab->getSequenceNumber());
            if ((options & CounterTop::kThicknessFollowsCabinets) != 0) {
                top.setThickness(thickness);
            }
            if ((options & CounterTop::kElevationFollowsCabinets) != 0) {
                top.setElevation(elevation);
            }
        }
    }

    // The cut-outs go into every counter top that holds the cabinet's plan
    // box, which stands for its symbol's outline.
    std::vector<cabinet*> everyCabinet;
    // The whole floor again, even when a single cabinet was asked for, because the reset above
    // emptied the tops' cut-outs and the other cabinets' symbols must be cut anew.
    for (int32_t i = 0; i < mCabinets.size(); ++i) {
        gatherCabinets(mCabinets.getAt(i), everyCabinet);
    }
    for (cabinet* cab : everyCabinet) {
        const baseSymbol* symbol = cab->getLibrarySymbol();
        if (symbol == nullptr || (symbol->getSymbolFlags() & kSymbolCutsCounterTop) == 0) {
            continue;
        }
        const std::vector<Location2> outline = cab->getFootprint();
        for (CounterTop* top : tops) {
            if (holdsFootprint(*top, outline)) {
                top->addCutOut(outline);
            }
        }
    }
    return carrying;
}

std::unique_ptr<CounterTop> makeCountertopLike(const polyLine& piece, const CounterTop& settings)
{
    // The union gives plain polylines; the slab keeps the group's height,
    // layer and fill.
    auto top = std::make_unique<CounterTop>();
    top->copyEdgesFrom(piece);
    top->setClosed(true);
    top->setElevation(settings.getElevation());
    top->setThickness(settings.getThickness());
    LayerID layer;
    settings.getLayerId(layer);
    top->setLayerId(layer);
    top->setFill(settings.getFill());
    top->setCabinetIndex(settings.getCabinetIndex());
    return top;
}

// Elevation and thickness are compared exactly, without tolerance, so matching carries over from
// one top to the next and mergeCountertops need only compare with a group's leader.
bool countertopsMatch(const polyLine& a, const polyLine& b)
{
    if (dynamic_cast<const CounterTop*>(&a) == nullptr || dynamic_cast<const CounterTop*>(&b) == nullptr) {
        return false;
    }
    if (a.getElevation() != b.getElevation() || a.getThickness() != b.getThickness()) {
        return false;
    }
    const fillStyle& fa = a.getFill();
    const fillStyle& fb = b.getFill();
    if (fa.getPattern() != fb.getPattern()) {
        return false;
    }
    return fa.getPattern() == 0 || fa.getStoredColor() == fb.getStoredColor();
}

namespace {

// How far apart two countertops' boxes may lie and still be united
// together: more than the polygon engine's own closeness, so that splitting
// a group by it never separates two tops that the union would join.
constexpr double kMergeClusterSlack = 0.1;

// The members of a group split into clusters whose boxes touch, directly or
// through others. Only tops of one cluster can join, so each cluster is
// united on its own: the union of a plan's tops then grows with the size of
// its runs, not with the number of tops in the plan.
std::vector<std::vector<size_t>> touchingCountertopClusters(const std::vector<std::unique_ptr<CounterTop>>& work,
                                                            const std::vector<size_t>& members)
{
    struct Box {
        double left, low, right, high;
    };
    std::vector<Box> boxes(members.size());
    for (size_t k = 0; k < members.size(); ++k) {
        Box& b = boxes[k];
        work[members[k]]->getBox2D(b.left, b.low, b.right, b.high);
        if (b.low > b.high) {
            std::swap(b.low, b.high);
        }
        if (b.left > b.right) {
            std::swap(b.left, b.right);
        }
    }
    std::vector<size_t> parent(members.size());
    for (size_t k = 0; k < parent.size(); ++k) {
        parent[k] = k;
    }
    // Union-find: each step also points k at its grandparent, which shortens later walks.
    auto root = [&parent](size_t k) {
        while (parent[k] != k) {
            parent[k] = parent[parent[k]];
            k = parent[k];
        }
        return k;
    };
    // A sweep from left to right over the boxes: each meets only those still
    // open when it starts.
    std::vector<size_t> order(members.size());
    for (size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
    }
    // Sorting by left edge is what lets the sweep drop a box for good: later boxes start no
    // further left.
    std::sort(order.begin(), order.end(), [&boxes](size_t a, size_t b) { return boxes[a].left < boxes[b].left; });
    std::vector<size_t> open;
    for (const size_t k : order) {
        const Box& b = boxes[k];
        size_t kept = 0;
        for (const size_t other : open) {
            const Box& o = boxes[other];
            // A right edge at 10.0 stays open for a left edge at 10.05, as 10.0 is not below 9.95,
            // but is dropped for one at 10.2.
            if (o.right < b.left - kMergeClusterSlack) {
                continue;
            }
            // Compacts in place; kept never passes the entry being read, so nothing unread is
            // overwritten.
            open[kept++] = other;
            if (o.low <= b.high + kMergeClusterSlack && b.low <= o.high + kMergeClusterSlack) {
                parent[root(k)] = root(other);
            }
        }
        open.resize(kept);
        open.push_back(k);
    }
    // The clusters in the order of their first member.
    std::vector<std::vector<size_t>> clusters;
    // The member count marks a root without a cluster, as no cluster index can reach it.
    std::vector<size_t> slot(members.size(), members.size());
    for (size_t k = 0; k < members.size(); ++k) {
        const size_t r = root(k);
        if (slot[r] == members.size()) {
            slot[r] = clusters.size();
            clusters.emplace_back();
        }
        clusters[slot[r]].push_back(members[k]);
    }
    return clusters;
}

} // namespace

// Groups the tops that match their leader, the first ungrouped one, splits the group into clusters
// and unites each. The list is rebuilt from new objects, so pointers to the old tops dangle
// afterwards; a list of fewer than two is left untouched.
void mergeCountertops(std::vector<std::unique_ptr<CounterTop>>& tops)
{
    if (tops.size() < 2) {
        return;
    }
    std::vector<std::unique_ptr<CounterTop>> work = std::move(tops);
    tops.clear();
    std::vector<bool> grouped(work.size(), false);
    for (size_t leader = 0; leader < work.size(); ++leader) {
        if (grouped[leader]) {
            continue;
        }
        grouped[leader] = true;
        std::vector<size_t> members{leader};
        for (size_t other = leader + 1; other < work.size(); ++other) {
            if (!grouped[other] && countertopsMatch(*work[leader], *work[other])) {
                grouped[other] = true;
                members.push_back(other);
            }
        }
        for (const std::vector<size_t>& cluster : touchingCountertopClusters(work, members)) {
            PolyLineSPtrList group;
            for (const size_t member : cluster) {
                group.push_back(std::make_shared<CounterTop>(*work[member]));
            }
            PolyLineSPtrList merged;
            // A lone top or a failed union passes its members on unmerged, so no top is lost; the
            // assignment also replaces whatever the failed call left in merged.
            if (group.size() < 2 || !unitePolyLines(group, merged)) {
                merged = group;
            }
            for (const std::shared_ptr<polyLineS>& piece : merged) {
                tops.push_back(makeCountertopLike(*piece, *work[leader]));
            }
        }
    }
}
