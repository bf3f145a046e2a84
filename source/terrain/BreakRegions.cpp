// Break regions of the nonlinear interpolators: the breaks partition the
// site into a tree of sides, each side interpolated from its own samples.
#include <algorithm>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/TickCount.h"
#include "terrain/Break.h"
#include "terrain/Interpolator.h"
#include "terrain/TerrainElevationSource.h"

namespace TerrainSpace {

namespace {

// The break regions were not built in time.
constexpr int kRegionsNotBuiltInTime = 272032197;

// One trial split: a break and the other breaks found on each of its sides. The pointers lead back
// to BreakEntry objects owned by buildRegions, so they hold only while that call runs.
struct RegionCandidate {
    const void* entry;
    std::vector<const void*> sides[2];
};

} // namespace

void NonlinearInterpolator::buildRegions(TerrainElevationSource& data)
{
    std::vector<BreakEntry> entries;
    entries.reserve(data.getBreaks().size());
    for (const Break* brk : data.getBreaks()) {
        if (brk == nullptr) {
            continue;
        }
        BreakEntry entry;
        entry.outline.getVertices() = brk->getSampled().getPoints();
        entry.outline.setClosed(brk->isClosed());
        entry.width = brk->getWidth();
        const TerrainBox box = entry.outline.getBox();
        // The longer side of the bounding box: a box 30 wide and 12 high gives 30.
        entry.extent = std::max(box.xTo - box.xFrom, box.yTo - box.yFrom);
        entries.push_back(std::move(entry));
    }
    // Largest extent first; equal extents keep the data's order.
    std::vector<const BreakEntry*> set;
    // Addresses are taken only once entries is full, since growth could move its elements.
    for (const BreakEntry& entry : entries) {
        set.push_back(&entry);
    }
    std::stable_sort(set.begin(), set.end(),
                     [](const BreakEntry* a, const BreakEntry* b) { return a->extent > b->extent; });
    setProgressRange(0, 100);
    RegionTimer timer{host::getTickCount(), kRegionBudget};
    if (partitionRegions(*this, set, timer)) {
        // Running out of time unwinds the whole recursion; the half-built tree is then dropped.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kRegionsNotBuiltInTime, nullptr, {});
        mRegions.clear();
    }
}

// Tries the breaks as dividers of the others, adds a region for each candidate kept and recurses
// into its two children with the breaks on that side. A side's set leaves out the divider, so the
// recursion ends. True means time ran out and must be passed up at once.
bool NonlinearInterpolator::partitionRegions(NonlinearInterpolator& interpolator,
                                             const std::vector<const BreakEntry*>& set, RegionTimer& timer)
{
    if (set.empty()) {
        return false;
    }
    const uint32_t now = host::getTickCount();
    // One timer serves the whole recursion. A tick count below the start also counts as time up.
    if (static_cast<int32_t>(now - timer.start) > timer.budget || now < timer.start) {
        timer.start = now;
        return true;
    }
    std::vector<RegionCandidate> candidates;
    for (const BreakEntry* g : set) {
        RegionCandidate candidate{g, {}};
        bool clean = true;
        for (const BreakEntry* h : set) {
            if (h == g) {
                continue;
            }
            bool onSide[2] = {false, false};
            for (const Location3& vertex : h->outline.getVertices()) {
                int side = 0;
                double weight = 0.0;
                g->outline.sideAndWeight(Location2(vertex.x, vertex.y), h->width, side, weight);
                // Weight 0 puts the vertex on both sides, so its break goes to both children and
                // the divider is not clean.
                if (weight == 0.0) {
                    onSide[0] = onSide[1] = true;
                } else {
                    onSide[side] = true;
                }
            }
            for (int side = 0; side < 2; ++side) {
                if (onSide[side]) {
                    candidate.sides[side].push_back(h);
                }
            }
            if (onSide[0] && onSide[1]) {
                clean = false;
            }
        }
        // A divider that no other break straddles is enough alone, so earlier candidates are
        // dropped. If B straddles A but nothing straddles B, only B is kept. Without such a
        // divider all candidates stay, and the branching multiplies at each level.
        if (clean) {
            candidates.clear();
            candidates.push_back(std::move(candidate));
            break;
        }
        candidates.push_back(std::move(candidate));
    }

    const int32_t mid = (interpolator.mProgressStart + interpolator.mProgressEnd) / 2;
    // A set that is not empty gives at least one candidate to divide by. The division is between
    // integers: a range of 0 to 100 with 3 candidates gives mid 50 and step 16.0.
    const double step = double((interpolator.mProgressEnd - mid) / int32_t(candidates.size()));
    for (size_t k = 0; k < candidates.size(); ++k) {
        const auto* entry = static_cast<const BreakEntry*>(candidates[k].entry);
        interpolator.mRegions.emplace_back();
        const size_t index = interpolator.mRegions.size() - 1;
        {
            BreakRegion& region = interpolator.mRegions[index];
            region.outline = entry->outline;
            region.width = entry->width;
            interpolator.createRegionInterpolators(region);
        }
        BreakRegion region = interpolator.mRegions[index]; // shares the children
        // With mid 50 and step 16, candidate 1 gives its children 66 to 74 and 74 to 82.
        const double base = mid + double(k) * step;
        region.children[0]->setProgressRange(int32_t(base), int32_t(base + 0.5 * step));
        region.children[1]->setProgressRange(int32_t(base + 0.5 * step), int32_t(base + step));
        // mid and step were fixed before the loop, so this change does not shift later candidates.
        interpolator.mProgressEnd = region.children[0]->getProgressStart();
        for (int side = 0; side < 2; ++side) {
            std::vector<const BreakEntry*> sideSet;
            for (const void* h : candidates[k].sides[side]) {
                sideSet.push_back(static_cast<const BreakEntry*>(h));
            }
            if (partitionRegions(*region.children[side], sideSet, timer)) {
                return true;
            }
        }
        region.children[0]->resetPointTree();
        region.children[1]->resetPointTree();
    }
    return false;
}

} // namespace TerrainSpace
